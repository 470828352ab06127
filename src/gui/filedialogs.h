#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The platform's file dialog for choosing where a file is saved. Tests install a handler that
// answers in place of the dialog.
namespace FileDialogs {

struct SaveRequest {
    QString caption;
    // The folder and the file name the dialog opens with.
    QString suggestedPath;
    // The file types offered, as QFileDialog reads them: "PDF (*.pdf)".
    QString filter;
    // Added to a name typed without one: "pdf".
    QString defaultSuffix;
};

// Answers for the dialog: the chosen path, or an empty string for a cancel.
using Handler = std::function<QString(const SaveRequest &request, QWidget *parent)>;

// Replaces the handler; an empty handler restores the real dialog (QFileDialog).
void setHandler(Handler handler);

// Shows the dialog; the path chosen, empty when the user cancelled. A file already at the path
// has been confirmed for replacing.
QString saveFileName(const SaveRequest &request, QWidget *parent);

// The folder an export (and Print to File) offers: the one a file was last written to, while it
// exists; otherwise the user's documents folder, or the home folder when there is none.
QString exportFolder();
// Remembers the folder of a file just written, with the windows' state (not among the settings).
void rememberExportFolder(const QString &filePath);

// The platform's dialogs for choosing files to read, or a folder. Tests install a handler that
// answers in their place.
struct OpenRequest {
    QString caption;
    // The folder the dialog opens in.
    QString folder;
    // The file types offered, as QFileDialog reads them; the first is chosen.
    QStringList filters;
    // A folder is chosen, not files.
    bool folderOnly = false;
};

// Answers for the dialog: the files (or the folder) chosen, none for a cancel.
using OpenHandler = std::function<QStringList(const OpenRequest &request, QWidget *parent)>;

// Replaces the handler; an empty handler restores the real dialog.
void setOpenHandler(OpenHandler handler);

// Shows the dialog: several files may be chosen, or one folder. Empty when the user cancelled.
QStringList openFileNames(const OpenRequest &request, QWidget *parent);

// The folder an import offers: the one files were last imported from, while it exists; otherwise
// as exportFolder.
QString importFolder();
// Remembers the folder of a file or folder just imported from, with the windows' state.
void rememberImportFolder(const QString &folder);

} // namespace FileDialogs

#include "gui/filedialogs.h"

#include "core/settingsstore.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace FileDialogs {

namespace {
Handler &currentHandler()
{
    static Handler handler;
    return handler;
}

const QString exportSection = QStringLiteral("Export");
const QString folderKey = QStringLiteral("Folder");
} // namespace

void setHandler(Handler handler)
{
    currentHandler() = std::move(handler);
}

QString saveFileName(const SaveRequest &request, QWidget *parent)
{
    if (const Handler &handler = currentHandler())
        return handler(request, parent);
    QFileDialog dialog(parent, request.caption, request.suggestedPath, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString openFileName(SaveRequest request, QWidget *parent)
{
    request.forOpening = true;
    if (const Handler &handler = currentHandler())
        return handler(request, parent);
    QFileDialog dialog(parent, request.caption, request.suggestedPath, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString exportFolder()
{
    const QString remembered = SettingsStore::windowState().value(exportSection, folderKey, QString());
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    // A documents folder that does not exist would send the file dialog to the working folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void rememberExportFolder(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (folder != SettingsStore::windowState().value(exportSection, folderKey, QString()))
        SettingsStore::windowState().setValue(exportSection, folderKey, folder);
}

} // namespace FileDialogs

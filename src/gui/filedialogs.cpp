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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

namespace {

OpenHandler &currentOpenHandler()
{
    static OpenHandler handler;
    return handler;
}

const QString importSection = QStringLiteral("Import");

QString rememberedFolder(const QString &section)
{
    const QString remembered = SettingsStore::windowState().value(section, folderKey, QString());
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    // A documents folder that does not exist would send the file dialog to the working folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void rememberFolder(const QString &section, const QString &folder)
{
    if (folder != SettingsStore::windowState().value(section, folderKey, QString()))
        SettingsStore::windowState().setValue(section, folderKey, folder);
}

} // namespace

QString exportFolder()
{
    return rememberedFolder(exportSection);
}

void rememberExportFolder(const QString &filePath)
{
    rememberFolder(exportSection, QFileInfo(filePath).absolutePath());
}

void setOpenHandler(OpenHandler handler)
{
    currentOpenHandler() = std::move(handler);
}

QStringList openFileNames(const OpenRequest &request, QWidget *parent)
{
    if (const OpenHandler &handler = currentOpenHandler())
        return handler(request, parent);
    QFileDialog dialog(parent, request.caption, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.folderOnly) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilters(request.filters);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString importFolder()
{
    return rememberedFolder(importSection);
}

void rememberImportFolder(const QString &folder)
{
    rememberFolder(importSection, QFileInfo(folder).absoluteFilePath());
}

} // namespace FileDialogs

#include "gui/filedialogs.h"

#include <QFileDialog>

namespace FileDialogs {

namespace {
Handler &currentHandler()
{
    static Handler handler;
    return handler;
}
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

} // namespace FileDialogs

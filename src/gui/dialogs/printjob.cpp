#include "gui/dialogs/printjob.h"

#include "print/paintersurface.h"

#include <QPrintDialog>
#include <QPrinter>

namespace PrintJob {

namespace {
Handler &currentHandler()
{
    static Handler handler;
    return handler;
}
} // namespace

QAbstractPrintDialog::PrintDialogOptions options()
{
    return QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
        | QAbstractPrintDialog::PrintCollateCopies;
}

void setHandler(Handler handler)
{
    currentHandler() = std::move(handler);
}

bool exec(QPrinter &printer, QWidget *parent)
{
    if (const Handler &handler = currentHandler())
        return handler(printer, parent);
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(options());
    return dialog.exec() == QDialog::Accepted;
}

bool printCopies(QPrinter &printer, const std::function<void(PrinterSurface &)> &printDocument)
{
    int documents = 1;
    if (!printer.supportsMultipleCopies()) {
        // The device would print one copy only (a PDF file, for one): draw every copy into the
        // one output instead of letting a second run overwrite the first.
        documents = qMax(1, printer.copyCount());
        printer.setCopyCount(1);
    }
    printer.setResolution(PainterSurface::twipsPerInch);
    PainterSurface surface(printer);
    try {
        for (int copy = 0; copy < documents; ++copy)
            printDocument(surface);
    } catch (const PrintFailure &) {
        printer.abort();
        surface.finish();
        return false;
    }
    return surface.finish();
}

} // namespace PrintJob

#pragma once

#include <QAbstractPrintDialog>

#include <functional>

class PrinterSurface;
class QPrinter;
class QWidget;

// The platform's printer dialog and the print run on the printer it chose. Tests install a
// handler that answers in place of the dialog, for instance with a PDF file as the printer.
namespace PrintJob {

// What the dialog offers. The journal is always printed whole, so neither a selection nor a
// page range is offered.
QAbstractPrintDialog::PrintDialogOptions options();

// Answers for the dialog: sets up the printer as the user would and returns false for a cancel.
using Handler = std::function<bool(QPrinter &printer, QWidget *parent)>;

// Replaces the handler; an empty handler restores the real dialog (QPrintDialog).
void setHandler(Handler handler);

// Shows the dialog for the printer; false when the user cancelled.
bool exec(QPrinter &printer, QWidget *parent);

// Prints on the printer in twips: the document once when the printer makes the copies itself,
// otherwise once per copy, all copies in one print run (so a PDF file holds every copy, each
// numbered from page 1). A PrintFailure abandons the run. True when the output was handed over.
bool printCopies(QPrinter &printer, const std::function<void(PrinterSurface &)> &printDocument);

} // namespace PrintJob

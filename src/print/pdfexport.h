#pragma once

#include "core/language.h"

#include "print/exportresult.h"
#include "print/reportheader.h"
#include "print/tripreport.h"

#include <QDate>
#include <QLocale>
#include <QString>

class Journal;

// The printed driver's journal as a PDF file: the pages the printer gets, drawn by the same report
// at 1440 dpi (one device unit is one twip), with the PDF printer's margins of 10 points.

enum class PdfPaper { A4, Letter };

// Letter where the locale measures in US units, A4 everywhere else.
PdfPaper pdfPaperFor(const QLocale &locale);

// What the file tells about itself (a PDF reader's document properties).
struct PdfDocumentInfo {
    QString title;
    QString author; // empty: the file names none
    QString subject; // the interval
    QString creator;
};

// The report's title in the program's language, the employee's name as author when one is set,
// the interval as "2004-01-01 – 2004-03-31", and the program with its version as creator.
PdfDocumentInfo pdfDocumentInfo(
    const ReportHeader &header, const QDate &fromDate, const QDate &toDate, Language language);

// Prints the journal of the interval into a PDF file at the path, with pdfDocumentInfo. The file
// appears only once it is complete.
ExportResult writePdfFile(const QString &path, const Journal &journal, const ReportHeader &header,
    const QDate &fromDate, const QDate &toDate, const QString &unitWord, Language language, PdfPaper paper,
    ReportRows rows = ReportRows::PerDay);

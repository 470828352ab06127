#pragma once

#include "core/language.h"
#include "journal/allowance.h"
#include "print/printersurface.h"
#include "print/reportheader.h"

class Journal;

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

// The printed driver's journal: a header block with the employee's details, one table row for
// every date of a closed interval with the week number on Mondays, weekend shading and the route
// broken into lines, page breaks with a footer and repeated column headings, the interval's total
// and a signature block. Everything is in twips from the top-left corner of the printable area.
// The positions are fixed and fit A4 portrait; on shorter paper (Letter) the footer, the signature
// block and the last row's limit move up, so that the whole page stays on the paper.
//
// A failing printer operation throws PrintFailure out of these functions.
namespace JournalReport {

// The light grey of weekend date cells (the classic Windows button face, #D4D0C8).
QColor buttonFaceColour();

enum class Status {
    Printed,
    // The printable area is lower than minimumPrintableHeight; nothing was drawn.
    PaperTooSmall,
};

// The lowest printable area the page fits on: Letter less half an inch at the top and the bottom.
inline constexpr double minimumPrintableHeight = 14400;

// Prints one complete document: header, table, total (with the allowance line when the header's
// allowance has a rate), signature, footer and the end of the document, its texts in the
// language and the distances headed by the unit word.
[[nodiscard]] Status printJournal(PrinterSurface &printer, const Journal &journal, const ReportHeader &header,
    const QDate &fromDate, const QDate &toDate, const QString &unitWord, Language language);

// Under the total, the number of corrections made to the interval's days after they were saved
// and, when the header asks for it, an appendix listing them on pages of their own. Nothing when
// the interval has none.
void printCorrections(
    PrinterSurface &printer, const ReportHeader &header, const QDate &fromDate, const QDate &toDate, Language language);

// The dotted signature rules and their captions on the current page.
void printSignature(PrinterSurface &printer, Language language);

// The footer rule and the centred page number of the current page.
void printPageFooter(PrinterSurface &printer, Language language);

// Column headings, one row per date from fromDate to toDate, page breaks and the total, from the
// current position on, and under the total the allowance line when the allowance has a rate.
// Leaves a 10-point regular font, solid lines of width 1 and no box fill.
void printDayTable(PrinterSurface &printer, const Journal &journal, const QDate &fromDate, const QDate &toDate,
    const QString &unitWord, Language language, const Allowance &allowance = {},
    Calendar::WeekNumbering weeks = Calendar::WeekNumbering::FirstOfJanuary);

// The framed column headings at the current y; leaves y where the first row's top rule goes.
void printTableHeader(PrinterSurface &printer, int rowHeight, const QString &unitWord, Language language);

// The framed total one line below the current position; leaves the position at the frame's bottom.
void printTotal(PrinterSurface &printer, double total, int rowHeight, Language language);

// "Allowance: 1 013 km × 2.50 kr/km = 2 532.50 kr" under the total that printTotal has just framed;
// nothing without a rate.
void printAllowanceLine(
    PrinterSurface &printer, double total, const QString &unitWord, const Allowance &allowance, Language language);

// What the lines under the total say. Without rates in the journal's vehicle, the one rate's line
// (none without a rate). With them, a line for each rate used, the amount in all when there are
// several, the tax-free and the taxable part when part of it is taxable, and the distance that no
// rate applies to; the allowance gives the currency only.
QStringList allowanceLines(const Journal &journal, const QDate &fromDate, const QDate &toDate, double total,
    const QString &unitWord, const Allowance &allowance, Language language);

// The odometer of a whole year: its readings on 1 January and 31 December and the distance between
// them that no day holds. None for an interval that is not one calendar year, a year without a
// reading, or a journal without a vehicle.
QStringList yearReadingLines(
    const Journal &journal, const QDate &fromDate, const QDate &toDate, const QString &unitWord, Language language);

// Lines of 10-point text at the total's caption, one under the other, a gap below the current
// position (the table's end, or the bottom of the total's frame); nothing for none.
void printNoteLines(PrinterSurface &printer, const QStringList &lines);
// Their height on the page, for the room a table keeps above the signature block.
double noteLinesDepth(const QStringList &lines);

} // namespace JournalReport

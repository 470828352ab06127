#pragma once

#include "core/language.h"
#include "print/printersurface.h"
#include "print/reportheader.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

// The page layout that the printed journals share: the fixed page coordinates in twips, the
// header block, the week and date cells of a table row with their rules, and the page breaks of
// a table. The day table and the trip table are built from these, so both journals place their
// pages alike.
namespace ReportLayout {

// Page coordinates.
inline constexpr double margin = 800; // left edge, and distance of the right edge from the right
inline constexpr double signatureRuleY = 14900;
inline constexpr double footerRuleY = 15350;

// The week and date columns that open every table.
inline constexpr double weekLeft = 800;
inline constexpr double weekTextX = 830;
inline constexpr double dateLeft = 1400;
inline constexpr double dateTextX = 1430;
inline constexpr double dateRight = 2700;
inline constexpr double dateHeadingX = 1450;

inline constexpr int tableRowHeight = 266;
// A row's text starts this far below its top rule.
inline constexpr double textOffset = 30;
// The first row's top rule lies this far below the headings' frame.
inline constexpr double headingGap = 12;
inline constexpr double continuationTop = 900;

// The total's frame.
inline constexpr double totalCaptionX = 1000;
inline constexpr double totalNumberEnd = 3650;
inline constexpr double totalDivider = 2300;
inline constexpr double totalRight = 3830;

inline constexpr int thickLine = 10;
inline constexpr int thinLine = 1;

// Half to the even neighbour, as every rounding of the layout (the default floating-point
// rounding mode).
double roundEven(double value);
double rightEdge(const PrinterSurface &printer);
// How far the footer, the signature block and the page-break limit move up from their fixed
// positions: nothing where the printable area holds the footer whole (A4 and taller), the part
// of the footer that would fall below it otherwise (Letter).
double bottomRaise(const PrinterSurface &printer);

// An odometer reading in km as the printed journals show it, always with its tenths, so that
// readings line up: "4750.0", Swedish "4750,0".
QString odometerReadingText(qint64 tenths);

// The date as "yyyy-MM-dd".
QString dateText(const QDate &date);
// The value a printed distance stands for: the digits of its general number text, so a total
// adds what the page shows rather than a stored value's further digits.
double printedValue(double distance);

// Where a line too wide for its column may break: after any character (the day table's route),
// or at the last blank that fits, so that narrow columns keep their words whole.
enum class Breaks { Anywhere, AtBlanks };

// The printed lines of a text: a new line at each line break, and each piece broken into lines
// of at most 70 characters and no wider than the width.
QStringList wrappedLines(
    const PrinterSurface &printer, const QString &text, double width, Breaks breaks = Breaks::Anywhere);

// A caption line of the header block: bold caption, then the value.
struct CaptionLine {
    QString caption;
    QString value;
};

// The document's first drawing: the fonts and lines it starts with, the company and the title,
// the rules and the caption lines (refer to, name, the number when shown, then the extra lines).
// Leaves thin solid lines and the 12-point font one line below the second rule.
void printHeaderBlock(
    PrinterSurface &printer, const ReportHeader &header, Language language, const QList<CaptionLine> &extraLines = {});

// Where a row lies, as beginRow finds it.
struct RowTop {
    double top; // the row's top rule
    double textY; // its first line of text
};

// Opens the row of a date: the week number (when weekCell and the date is a Monday) or the
// shading of a weekend date cell, then the date. The current y is the previous row's bottom.
RowTop beginRow(PrinterSurface &printer, const QDate &date, int rowHeight, bool weekCell,
    Calendar::WeekNumbering weeks = Calendar::WeekNumbering::FirstOfJanuary);
// Closes the row whose last line of text stands at the current y: its top and bottom rules, the
// vertical lines at the x given (in that order) and, with weekRule, the week cell's top rule.
// Leaves the position at the row's bottom.
void endRow(PrinterSurface &printer, const RowTop &row, int rowHeight, const QList<double> &verticals, bool weekRule);

// The short line at the current y that closes the week column.
void closeWeekColumn(PrinterSurface &printer);

// The page breaks of a table: a row that would run into the footer goes to the next page whole
// unless it starts a page, and a row ending below the page-break limit is the last of its page.
// Every page after a break repeats the headings while rows are left.
class TablePages
{
public:
    TablePages(PrinterSurface &printer, Language language, std::function<void()> printHeadings);

    // Before a row of that many lines.
    void beforeRow(qsizetype lines);
    // After a row; moreRows tells whether another row follows.
    void afterRow(bool moreRows);
    // A new page without headings when the height does not fit above the signature block.
    void keepAboveSignature(double height);

private:
    void breakPage(bool headings);

    PrinterSurface &m_printer;
    Language m_language;
    std::function<void()> m_printHeadings;
    double m_rowLimit;
    double m_footerTop;
    bool m_firstRowOfPage = true;
};

} // namespace ReportLayout

#include "print/journalreport.h"

#include "journal/allowance.h"
#include "journal/calendar.h"
#include "journal/journal.h"
#include "journal/numberformat.h"
#include "print/historyrows.h"
#include "texts/catalogue.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace JournalReport {

using PrintEnd = PrinterSurface::PrintEnd;
using LineShape = PrinterSurface::LineShape;
using LineStyle = PrinterSurface::LineStyle;
using FillStyle = PrinterSurface::FillStyle;

namespace {

// Page coordinates in twips.
constexpr double margin = 800; // left edge, and distance of the right edge from the right
constexpr double companyTop = 800;
constexpr double gapAboveFirstRule = 100;
constexpr double gapAboveSecondRule = 200;
constexpr double signatureRuleY = 14900;
constexpr double signatureCaptionY = 14980;
constexpr double signatureDateX = 1500;
constexpr double signatureDateEndX = 4000;
constexpr double signatureNameX = 4300;
constexpr double signatureNameEndInset = 1500;
constexpr double footerRuleY = 15350;
// The footer rule, the line end below it and the page number with its descenders (two 10-point
// lines).
constexpr double footerDepth = 500;

// Columns of the day table.
constexpr double weekLeft = 800;
constexpr double weekTextX = 830;
constexpr double dateLeft = 1400;
constexpr double dateTextX = 1430;
constexpr double distanceLeft = 2700;
constexpr double distanceTextEnd = 3750;
constexpr double routeLeft = 3830;
constexpr double routeTextX = 3900;
constexpr double routeWidthInset = 4700; // W = printable width - this
constexpr double dateHeadingX = 1450;
constexpr double unitHeadingX = 3000;
constexpr double routeHeadingX = 6700;

constexpr int tableRowHeight = 266;
constexpr double textOffset = 30;
constexpr double headingGap = 12;
constexpr double pageBreakLimit = 13500;
constexpr double continuationTop = 900;
constexpr qsizetype wrapStart = 70;

// Total box.
constexpr double totalCaptionX = 1000;
constexpr double totalNumberEnd = 3650;
constexpr double totalDivider = 2300;
constexpr double totalRaise = 55;
// The allowance line stands this far below the total's frame, level with the total's caption.
constexpr double allowanceGap = 100;

constexpr int thickLine = 10;
constexpr int thinLine = 1;

// Half to the even neighbour, as every rounding of the layout (the default floating-point
// rounding mode).
double roundEven(double value)
{
    return std::nearbyint(value);
}

double rightEdge(const PrinterSurface &printer)
{
    return printer.printableWidth() - margin;
}

// How far the footer, the signature block and the page-break limit move up from their fixed
// positions: nothing where the printable area holds the footer whole (A4), the part of the footer
// that would fall below it otherwise (Letter).
double bottomRaise(const PrinterSurface &printer)
{
    return std::max(0.0, std::ceil(footerRuleY + footerDepth - printer.printableHeight()));
}

// A full-width thick rule at the current y (x is 0 after the line end before it), then an empty
// line.
void headerRule(PrinterSurface &printer)
{
    printer.drawLine(LinePoint::step(margin, 0), LinePoint::step(printer.printableWidth() - 2 * margin, 0));
    printer.printItems({}, PrintEnd::LineEnd);
}

void captionLine(PrinterSurface &printer, TextId captionId, const QString &value, Language language)
{
    printer.setBold(true);
    printer.printItems({ PrintItem::spaces(10), catalogueText(captionId, language) }, PrintEnd::Open);
    printer.setBold(false);
    printer.printItems({ PrintItem::spaces(2), value }, PrintEnd::LineEnd);
}

void closeWeekColumn(PrinterSurface &printer)
{
    printer.drawLine(LinePoint::at(weekLeft, printer.posY()), LinePoint::at(dateLeft, printer.posY()));
}

// The parts of a route between its line breaks (CR LF, CR or LF), empty ones included.
QStringList routePieces(const QString &route)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < route.size(); ++i) {
        const QChar c = route.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        pieces.append(route.mid(start, i - start));
        if (c == u'\r' && i + 1 < route.size() && route.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    pieces.append(route.mid(start));
    return pieces;
}

// The date as "yyyy-MM-dd", without reading a format for every row.
QString dateText(const QDate &date)
{
    const int year = date.year();
    if (year < 1 || year > 9999)
        return date.toString(u"yyyy-MM-dd");
    const auto digit = [](int value) { return QChar(u'0' + value % 10); };
    const int month = date.month();
    const int day = date.day();
    const QChar text[] = { digit(year / 1000), digit(year / 100), digit(year / 10), digit(year), u'-',
        digit(month / 10), digit(month), u'-', digit(day / 10), digit(day) };
    return QString(text, std::size(text));
}

// The printed lines of a route: a new line at each line break, and each piece broken into lines
// of at most wrapStart characters and no wider than the route column.
QStringList routeLines(const PrinterSurface &printer, const QString &route, double width)
{
    QStringList lines;
    for (QString piece : routePieces(route)) {
        while (piece.size() > 1 && printer.textWidth(piece) > width) {
            qsizetype n = qMin(wrapStart, piece.size());
            // At least one character a line, so a column narrower than a character still ends.
            while (n > 1 && printer.textWidth(piece.left(n)) > width)
                --n;
            if (n < piece.size() && piece.at(n - 1).isHighSurrogate())
                n += n > 1 ? -1 : 1; // never split a character in two
            lines.append(piece.left(n));
            piece = piece.mid(n);
        }
        lines.append(piece);
    }
    return lines;
}

// The row of one date with its record and route lines; returns the distance it adds to the total.
double printRow(PrinterSurface &printer, const QDate &date, const JournalDay &record, const QStringList &lines, int h)
{
    printer.setPosY(printer.posY() + textOffset);
    const double rowY = roundEven(printer.posY());
    const double rowTop = rowY - textOffset;
    const bool monday = date.dayOfWeek() == Qt::Monday;

    if (monday) {
        printer.setPosX(weekTextX);
        printer.printItems({ QString(u"v " + QString::number(Calendar::weekNumber(date))) }, PrintEnd::Open);
    } else if (date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday) {
        printer.setDrawColour(buttonFaceColour());
        printer.setFillStyle(FillStyle::Solid);
        printer.drawLine(LinePoint::at(dateLeft, rowTop), LinePoint::at(distanceLeft, rowTop + h), LineShape::Box);
        printer.setFillStyle(FillStyle::Transparent);
        printer.setDrawColour(Qt::black);
        printer.setPosY(rowY);
    }

    printer.setTransparentText(true);
    printer.setPosX(dateTextX);
    printer.printItems({ dateText(date) }, PrintEnd::Open);

    double added = 0;
    if (record.distance >= 0) {
        const QString distance = NumberFormat::toString(record.distance);
        printer.setPosX(distanceTextEnd - printer.textWidth(distance));
        printer.printItems({ distance }, PrintEnd::Open);
        // The total adds what is printed, not the stored value's further digits; read from the
        // same digits without the locale, so that a distance printed with an exponent counts too.
        char digits[NumberFormat::charsCapacity];
        const qsizetype length = NumberFormat::toChars(record.distance, digits);
        std::from_chars(digits, digits + length, added);
    }

    // Every line of the route after the first makes the row one row height taller.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            printer.setPosY(printer.posY() + h);
        printer.setPosX(routeTextX);
        printer.printItems({ lines.at(i) }, PrintEnd::Open);
    }

    printer.setPosY(printer.posY() + h - textOffset);
    const double rowBottom = roundEven(printer.posY());
    const double right = rightEdge(printer);
    printer.drawLine(LinePoint::at(dateLeft, rowTop), LinePoint::at(right, rowTop));
    printer.drawLine(LinePoint::at(dateLeft, rowBottom), LinePoint::at(right, rowBottom));
    for (const double x : { dateLeft, right, weekLeft, distanceLeft, routeLeft })
        printer.drawLine(LinePoint::at(x, rowTop), LinePoint::at(x, rowBottom));
    if (monday) {
        // The week column's cells run from one Monday to the next.
        printer.drawLine(LinePoint::at(weekLeft, rowTop), LinePoint::at(dateLeft, rowTop));
        printer.setPosY(rowBottom);
    }
    return added;
}

} // namespace

QColor buttonFaceColour()
{
    return QColor(0xD4, 0xD0, 0xC8);
}

Status printJournal(PrinterSurface &printer, const Journal &journal, const ReportHeader &header, const QDate &fromDate,
    const QDate &toDate, const QString &unitWord, Language language)
{
    if (printer.printableHeight() < minimumPrintableHeight)
        return Status::PaperTooSmall;

    printer.setLineWidth(thickLine);
    printer.setLineStyle(LineStyle::Solid);
    printer.setTransparentText(true);
    printer.setFontFace(QStringLiteral("Arial"));
    printer.setFillColour(buttonFaceColour());

    // Company and title share the first line; the title ends at the right margin.
    printer.setPosY(companyTop);
    printer.setFontSize(20);
    printer.setBold(true);
    printer.setPosX(margin);
    printer.printItems({ header.company }, PrintEnd::Open);
    const QString title = catalogueText(TextId::ReportTitle, language);
    printer.setPosX(printer.printableWidth() - printer.textWidth(title) - margin);
    printer.printItems({ title }, PrintEnd::LineEnd);

    printer.setFontSize(12);
    printer.setPosY(printer.posY() + gapAboveFirstRule);
    headerRule(printer);

    captionLine(printer, TextId::ReportReferTo, header.heading, language);
    captionLine(printer, TextId::ReportName, header.firstName + u' ' + header.surname, language);
    if (header.socialSecurityNumberShown)
        captionLine(printer, TextId::ReportNumber, header.socialSecurityNumber, language);

    printer.setPosY(printer.posY() + gapAboveSecondRule);
    headerRule(printer);

    printer.setLineWidth(thinLine);
    printer.setLineStyle(LineStyle::Solid);

    printDayTable(printer, journal, fromDate, toDate, unitWord, language, header.allowance);
    printCorrections(printer, header, fromDate, toDate, language);
    printSignature(printer, language);
    printPageFooter(printer, language);
    printer.endDocument();
    return Status::Printed;
}

void printCorrections(
    PrinterSurface &printer, const ReportHeader &header, const QDate &fromDate, const QDate &toDate, Language language)
{
    const int count = correctionCount(header.history, fromDate, toDate);
    if (count == 0)
        return;
    // Level with the total's caption, below the total or the allowance line; the last row's
    // limit leaves room for it above the signature block.
    printer.setFontSize(10);
    printer.setBold(false);
    printer.setPosY(printer.posY() + allowanceGap);
    printer.setPosX(totalCaptionX);
    printer.printItems({ catalogueText(TextId::PrintCorrectionsLine, language).arg(count) }, PrintEnd::LineEnd);
    if (!header.correctionsAppendix)
        return;

    // The appendix on pages of its own; the signature block ends its last page.
    const double rowLimit = pageBreakLimit - bottomRaise(printer);
    const double valueX = totalCaptionX + 600;
    auto startPage = [&] {
        printPageFooter(printer, language);
        printer.newPage();
        printer.setPosY(continuationTop);
        printer.setFontSize(12);
        printer.setBold(true);
        printer.setPosX(margin);
        printer.printItems({ catalogueText(TextId::AppendixTitle, language) }, PrintEnd::LineEnd);
        printer.setBold(false);
        printer.setFontSize(10);
        printer.printItems({}, PrintEnd::LineEnd);
    };
    startPage();
    const double valueWidth = printer.printableWidth() - valueX - margin;
    for (const HistoryRow &row : historyRows(header.history, fromDate, toDate, language)) {
        if (!row.correction)
            continue;
        const QStringList before = routeLines(printer,
            catalogueText(TextId::HistoryBeforeHeading, language) + QStringLiteral(": ") + row.before, valueWidth);
        const QStringList after = row.after.isEmpty()
            ? QStringList()
            : routeLines(printer,
                catalogueText(TextId::HistoryAfterHeading, language) + QStringLiteral(": ") + row.after, valueWidth);
        if (printer.posY() > rowLimit)
            startPage();
        printer.setBold(true);
        printer.setPosX(margin);
        printer.printItems(
            { QString(row.time + QStringLiteral("   ") + row.entry + QStringLiteral("   ") + row.change) },
            PrintEnd::LineEnd);
        printer.setBold(false);
        for (const QStringList *lines : { &before, &after }) {
            for (const QString &line : *lines) {
                printer.setPosX(valueX);
                printer.printItems({ line }, PrintEnd::LineEnd);
            }
        }
    }
}

void printSignature(PrinterSurface &printer, Language language)
{
    const double raise = bottomRaise(printer);
    const double ruleY = signatureRuleY - raise;
    printer.setPosY(ruleY);
    printer.setLineStyle(LineStyle::Dotted);
    printer.drawLine(LinePoint::at(signatureDateX, ruleY), LinePoint::at(signatureDateEndX, ruleY));
    printer.drawLine(
        LinePoint::at(signatureNameX, ruleY), LinePoint::at(printer.printableWidth() - signatureNameEndInset, ruleY));

    printer.setPosY(signatureCaptionY - raise);
    printer.setItalic(true);
    printer.setPosX(signatureDateX);
    printer.printItems({ catalogueText(TextId::ReportDate, language) }, PrintEnd::Open);
    printer.setPosX(signatureNameX);
    printer.printItems({ catalogueText(TextId::ReportSignature, language) }, PrintEnd::LineEnd);
    printer.setItalic(false);
}

void printPageFooter(PrinterSurface &printer, Language language)
{
    printer.setLineStyle(LineStyle::Solid);
    printer.setPosY(footerRuleY - bottomRaise(printer));
    printer.setPosX(0);
    printer.drawLine(LinePoint::step(margin, 0), LinePoint::step(printer.printableWidth() - 2 * margin, 0));
    printer.printItems({}, PrintEnd::LineEnd);

    printer.setFontSize(10);
    const QString text = catalogueText(TextId::ReportPage, language) + u' ' + QString::number(printer.pageNumber());
    printer.setPosX(printer.printableWidth() / 2 - printer.textWidth(text) / 2);
    printer.printItems({ text }, PrintEnd::Open);
}

void printDayTable(PrinterSurface &printer, const Journal &journal, const QDate &fromDate, const QDate &toDate,
    const QString &unitWord, Language language, const Allowance &allowance)
{
    double total = 0;
    QDate date = fromDate;
    const double raise = bottomRaise(printer);
    const double rowLimit = pageBreakLimit - raise;
    const double footerTop = footerRuleY - raise;

    printer.printItems({}, PrintEnd::LineEnd);
    printTableHeader(printer, tableRowHeight, unitWord, language);
    printer.setFillStyle(FillStyle::Transparent);

    auto breakPage = [&] {
        closeWeekColumn(printer);
        printPageFooter(printer, language);
        printer.newPage();
        printer.setPosY(continuationTop);
        if (date <= toDate)
            printTableHeader(printer, tableRowHeight, unitWord, language);
    };
    bool firstRowOfPage = true;
    while (date.isValid() && date <= toDate) {
        // A row of many route lines that would run into the footer goes to the next page whole,
        // unless it already starts a page. Rows that fit keep to the test below.
        // A date without a day prints as a day without distance and route.
        const std::optional<JournalDay> stored = journal.day(
            static_cast<qint16>(date.year()), static_cast<qint16>(date.month()), static_cast<qint16>(date.day()));
        const JournalDay record = stored.value_or(JournalDay {});
        const QStringList lines = routeLines(printer, record.route, printer.printableWidth() - routeWidthInset);
        if (!firstRowOfPage && printer.posY() + double(lines.size()) * tableRowHeight > footerTop) {
            breakPage();
            firstRowOfPage = true;
        }
        total += printRow(printer, date, record, lines, tableRowHeight);
        firstRowOfPage = false;
        date = date.addDays(1);
        // A row is never split: the test follows the whole row.
        if (printer.posY() > rowLimit) {
            breakPage();
            firstRowOfPage = true;
        }
    }

    if (printer.posY() != continuationTop)
        closeWeekColumn(printer);
    printer.setLineStyle(LineStyle::Solid);
    printTotal(printer, total, tableRowHeight, language);
    // The last row ends at the page-break limit at the latest, so the total and this line still
    // end well above the signature block.
    printAllowanceLine(printer, total, unitWord, allowance, language);
}

void printTableHeader(PrinterSurface &printer, int rowHeight, const QString &unitWord, Language language)
{
    const double frameHeight = rowHeight + 50;
    printer.setBold(true);
    printer.setLineWidth(thickLine);
    printer.setFontSize(12);
    printer.setFillStyle(FillStyle::Transparent);

    printer.setPosX(dateHeadingX);
    printer.printItems({ catalogueText(TextId::DateHeading, language) }, PrintEnd::Open);
    printer.setPosX(unitHeadingX);
    printer.printItems({ unitWord }, PrintEnd::Open);
    printer.setPosX(routeHeadingX);
    printer.printItems({ catalogueText(TextId::RouteHeading, language) }, PrintEnd::Open);

    const double y = roundEven(printer.posY());
    const double bottom = y + frameHeight;
    const double right = rightEdge(printer);
    printer.drawLine(LinePoint::at(weekLeft, y), LinePoint::at(right, y));
    printer.drawLine(LinePoint::at(weekLeft, bottom), LinePoint::at(right, bottom));
    for (const double x : { weekLeft, right, distanceLeft, routeLeft })
        printer.drawLine(LinePoint::at(x, y), LinePoint::at(x, bottom));

    printer.setBold(false);
    printer.setLineWidth(thinLine);
    printer.setPosY(bottom + headingGap);
    printer.setFontSize(10);
}

void printTotal(PrinterSurface &printer, double total, int rowHeight, Language language)
{
    printer.setBold(true);
    printer.setLineWidth(thickLine);
    printer.setLineStyle(LineStyle::Solid);
    printer.setFontSize(12);
    printer.printItems({}, PrintEnd::LineEnd);

    const double frameHeight = rowHeight + 100;
    printer.setPosX(totalCaptionX);
    printer.printItems({ catalogueText(TextId::ReportSum, language) }, PrintEnd::Open);
    printer.setPosX(totalNumberEnd - printer.textWidth(NumberFormat::toString(total)));
    printer.printItems({ PrintItem::number(total) }, PrintEnd::Open);

    const double y = roundEven(printer.posY() - totalRaise);
    printer.setFillStyle(FillStyle::Transparent);
    printer.drawLine(LinePoint::at(weekLeft, y), LinePoint::at(routeLeft, y + frameHeight), LineShape::Box);
    printer.drawLine(LinePoint::at(totalDivider, y), LinePoint::at(totalDivider, y + frameHeight));

    printer.setLineStyle(LineStyle::Solid);
    printer.setLineWidth(thinLine);
    printer.setBold(false);
    printer.setFontSize(10);
}

void printAllowanceLine(
    PrinterSurface &printer, double total, const QString &unitWord, const Allowance &allowance, Language language)
{
    const QString line
        = allowanceLine(catalogueText(TextId::AllowanceLineCaption, language), total, unitWord, allowance);
    if (line.isEmpty())
        return;
    // printTotal draws the frame's divider last, down to the frame's bottom, where the current
    // position stays.
    const double frameBottom = printer.posY();
    printer.setFontSize(10);
    printer.setBold(false);
    printer.setPosY(frameBottom + allowanceGap);
    printer.setPosX(totalCaptionX);
    printer.printItems({ line }, PrintEnd::LineEnd);
}

} // namespace JournalReport

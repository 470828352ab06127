#include "print/journalreport.h"
#include "print/reportlayout.h"

#include "journal/allowance.h"
#include "journal/distancesum.h"
#include "journal/journal.h"
#include "journal/numberformat.h"
#include "journal/odometeryears.h"
#include "journal/rates.h"
#include "print/historyrows.h"
#include "texts/catalogue.h"

#include <QStringList>

namespace JournalReport {

using namespace ReportLayout;
using PrintEnd = PrinterSurface::PrintEnd;
using LineShape = PrinterSurface::LineShape;
using LineStyle = PrinterSurface::LineStyle;
using FillStyle = PrinterSurface::FillStyle;

namespace {

// Page coordinates in twips.
constexpr double signatureCaptionY = 14980;
constexpr double signatureDateX = 1500;
constexpr double signatureDateEndX = 4000;
constexpr double signatureNameX = 4300;
constexpr double signatureNameEndInset = 1500;

// Columns of the day table.
constexpr double distanceLeft = dateRight;
constexpr double distanceTextEnd = 3750;
constexpr double routeLeft = 3830;
constexpr double routeTextX = 3900;
constexpr double routeWidthInset = 4700; // W = printable width - this
constexpr double unitHeadingX = 3000;
constexpr double routeHeadingX = 6700;

// Total box.
constexpr double totalRaise = 55;
// The allowance line stands this far below the total's frame, level with the total's caption.
constexpr double allowanceGap = 100;
// The height of a 10-point line, and the room the total takes with its frame: what a table
// keeps free above the signature block for the lines around the total.
constexpr double smallLineDepth = 240;
constexpr double totalDepth = 700;

// The row of one date with its record and route lines; returns the distance it adds to the total.
double printRow(PrinterSurface &printer, const QDate &date, const JournalDay &record, const QStringList &lines, int h,
    Calendar::WeekNumbering weeks)
{
    const RowTop row = beginRow(printer, date, h, true, weeks);

    double added = 0;
    if (record.distance >= 0) {
        const QString distance = NumberFormat::toString(record.distance);
        printer.setPosX(distanceTextEnd - printer.textWidth(distance));
        printer.printItems({ distance }, PrintEnd::Open);
        // The total adds what is printed, not the stored value's further digits.
        added = printedValue(record.distance);
    }

    // Every line of the route after the first makes the row one row height taller.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            printer.setPosY(printer.posY() + h);
        printer.setPosX(routeTextX);
        printer.printItems({ lines.at(i) }, PrintEnd::Open);
    }

    endRow(printer, row, h, { dateLeft, rightEdge(printer), weekLeft, distanceLeft, routeLeft },
        date.dayOfWeek() == Qt::Monday);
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

    printHeaderBlock(printer, header, language);
    printDayTable(printer, journal, fromDate, toDate, unitWord, language, header.allowance, header.weekNumbering);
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
    // The day table's page-break limit.
    constexpr double appendixRowLimit = 13500;
    const double rowLimit = appendixRowLimit - bottomRaise(printer);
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
        const QStringList before = wrappedLines(printer,
            catalogueText(TextId::HistoryBeforeHeading, language) + QStringLiteral(": ") + row.before, valueWidth);
        const QStringList after = row.after.isEmpty()
            ? QStringList()
            : wrappedLines(printer,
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
    const QString &unitWord, Language language, const Allowance &allowance, Calendar::WeekNumbering weeks)
{
    DistanceSum sum;
    QDate date = fromDate;

    printer.printItems({}, PrintEnd::LineEnd);
    printTableHeader(printer, tableRowHeight, unitWord, language);
    printer.setFillStyle(FillStyle::Transparent);

    TablePages pages(printer, language, [&] { printTableHeader(printer, tableRowHeight, unitWord, language); });
    while (date.isValid() && date <= toDate) {
        // A date without a day prints as a day without distance and route.
        const std::optional<JournalDay> stored = journal.day(
            static_cast<qint16>(date.year()), static_cast<qint16>(date.month()), static_cast<qint16>(date.day()));
        const JournalDay record = stored.value_or(JournalDay {});
        const QStringList lines = wrappedLines(printer, record.route, printer.printableWidth() - routeWidthInset);
        pages.beforeRow(lines.size());
        sum.add(printRow(printer, date, record, lines, tableRowHeight, weeks));
        date = date.addDays(1);
        pages.afterRow(date <= toDate);
    }

    if (printer.posY() != continuationTop)
        closeWeekColumn(printer);
    printer.setLineStyle(LineStyle::Solid);
    const double total = sum.value();
    const QStringList readings = yearReadingLines(journal, fromDate, toDate, unitWord, language);
    const QStringList allowances = allowanceLines(journal, fromDate, toDate, total, unitWord, allowance, language);
    // The last row ends at the page-break limit at the latest, so the total and one line under it
    // still end well above the signature block; more lines may need a page of their own.
    if (!readings.isEmpty() || allowances.size() > 1)
        pages.keepAboveSignature(noteLinesDepth(readings) + totalDepth + noteLinesDepth(allowances));
    printNoteLines(printer, readings);
    printTotal(printer, total, tableRowHeight, language);
    printNoteLines(printer, allowances);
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

QStringList allowanceLines(const Journal &journal, const QDate &fromDate, const QDate &toDate, double total,
    const QString &unitWord, const Allowance &allowance, Language language)
{
    const QString caption = catalogueText(TextId::AllowanceLineCaption, language);
    if (journal.vehicle().rates.isEmpty()) {
        const QString line = allowanceLine(caption, total, unitWord, allowance);
        return line.isEmpty() ? QStringList() : QStringList { line };
    }
    const AllowanceValuation valuation = allowanceValuation(journal, fromDate, toDate, distanceUnitOf(unitWord));
    if (!valuation.valid)
        return {};
    QStringList lines;
    for (const RatedDistance &part : valuation.parts) {
        Allowance rate = allowance;
        rate.rate = part.paidPerUnit;
        lines.append(allowanceLine(caption, part.distance, unitWord, rate));
    }
    if (valuation.parts.size() > 1)
        lines.append(
            catalogueText(TextId::AllowanceInAll, language).arg(amountText(valuation.cents, allowance.currency)));
    if (valuation.taxableCents() > 0)
        lines.append(catalogueText(TextId::AllowanceTaxSplit, language)
                         .arg(amountText(valuation.taxFreeCents, allowance.currency),
                             amountText(valuation.taxableCents(), allowance.currency)));
    if (valuation.unrated > 0)
        lines.append(catalogueText(TextId::AllowanceUnrated, language)
                         .arg(NumberFormat::toString(valuation.unrated), unitWord.trimmed()));
    return lines;
}

void printNoteLines(PrinterSurface &printer, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    // Below the current position (the total frame's bottom, where printTotal leaves it, or the
    // table's end), level with the total's caption.
    printer.setFontSize(10);
    printer.setBold(false);
    printer.setPosY(printer.posY() + allowanceGap);
    for (const QString &line : lines) {
        printer.setPosX(totalCaptionX);
        printer.printItems({ line }, PrintEnd::LineEnd);
    }
}

double noteLinesDepth(const QStringList &lines)
{
    return lines.isEmpty() ? 0 : allowanceGap + double(lines.size()) * smallLineDepth;
}

QStringList yearReadingLines(
    const Journal &journal, const QDate &fromDate, const QDate &toDate, const QString &unitWord, Language language)
{
    // A journal without a vehicle prints as it always has.
    if (!journal.vehicle().hasCar())
        return {};
    const bool wholeYear = fromDate.isValid() && fromDate.month() == 1 && fromDate.day() == 1
        && toDate == QDate(fromDate.year(), 12, 31);
    if (!wholeYear)
        return {};
    for (const OdometerYearSummary &year : odometerYears(journal, distanceUnitOf(unitWord))) {
        if (year.year != fromDate.year())
            continue;
        if (!year.start && !year.end)
            return {};
        const auto reading = [](const std::optional<qint64> &tenths) {
            return tenths ? odometerReadingText(*tenths) : QStringLiteral("\u2013");
        };
        QStringList lines { catalogueText(TextId::PrintYearOdometer, language)
                                .arg(reading(year.start), reading(year.end),
                                    catalogueText(TextId::Kilometres, language)) };
        if (year.unlogged) {
            const QString word = unitWord.trimmed();
            lines.append(*year.unlogged >= 0
                    ? catalogueText(TextId::CheckUnloggedYear, language)
                          .arg(NumberFormat::toString(*year.unlogged), word, QString::number(year.year))
                    : catalogueText(TextId::PrintYearOverLogged, language)
                          .arg(NumberFormat::toString(-*year.unlogged), word, QString::number(year.year)));
        }
        return lines;
    }
    return {};
}

} // namespace JournalReport

#include "print/tripreport.h"

#include "journal/distancesum.h"
#include "journal/journal.h"
#include "journal/numberformat.h"
#include "journal/trip.h"
#include "print/reportlayout.h"
#include "texts/catalogue.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace TripReport {

using namespace ReportLayout;
using PrintEnd = PrinterSurface::PrintEnd;
using LineShape = PrinterSurface::LineShape;
using LineStyle = PrinterSurface::LineStyle;
using FillStyle = PrinterSurface::FillStyle;

namespace {

// Columns after the week and date columns, each from its left x to the next one's; the last
// runs to the right edge. On A4 portrait they take the 10-point row font, as the day table.
constexpr double timeLeft = dateRight;
constexpr double startLeft = 3300;
constexpr double endLeft = 4250;
constexpr double distanceLeft = 5200;
constexpr double kindLeft = 5950;
constexpr double placesLeft = 7000;
constexpr double purposeLeft = 8850;
// Texts start this far right of their column's rule; numbers end this far left of the next.
constexpr double textInset = 70;
constexpr double numberInset = 80;

// The kind totals stand this far below the table, and the total and the allowance line need
// this much room under them above the signature block.
constexpr double kindTotalsGap = 200;
constexpr double totalDepth = 700;
constexpr double allowanceDepth = 350;

constexpr std::array kinds { TripKind::Business, TripKind::Private, TripKind::Commute };

TextId kindText(TripKind kind)
{
    switch (kind) {
    case TripKind::Private:
        return TextId::PrintPrivate;
    case TripKind::Commute:
        return TextId::PrintCommute;
    case TripKind::Business:
        break;
    }
    return TextId::PrintBusiness;
}

std::size_t kindIndex(TripKind kind)
{
    return std::size_t(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
}

QList<double> columnRules(const PrinterSurface &printer)
{
    return { dateLeft, rightEdge(printer), weekLeft, timeLeft, startLeft, endLeft, distanceLeft, kindLeft, placesLeft,
        purposeLeft };
}

double placesWidth()
{
    return purposeLeft - placesLeft - 2 * textInset;
}

double purposeWidth(const PrinterSurface &printer)
{
    return rightEdge(printer) - purposeLeft - 2 * textInset;
}

// What one row shows after its date.
struct RowCells {
    QString time;
    QString startReading;
    QString endReading;
    QString distance;
    QString kind;
    QStringList places;
    QStringList purposes;

    qsizetype lineCount() const { return std::max({ places.size(), purposes.size(), qsizetype(1) }); }
};

RowCells tripCells(const PrinterSurface &printer, const Trip &trip, DistanceUnit unit, Language language)
{
    RowCells cells;
    if (trip.start.isValid())
        cells.time = trip.start.toString(u"hh:mm");
    cells.startReading = odometerReadingText(trip.startReading);
    cells.endReading = odometerReadingText(trip.endReading);
    cells.distance = NumberFormat::toString(distanceInUnit(trip.distanceTenths(), unit));
    cells.kind = catalogueText(kindText(trip.kind), language);
    cells.places = wrappedLines(printer, tripPlaces(trip), placesWidth(), Breaks::AtBlanks);
    QStringList errand;
    for (const QString &part : { trip.purpose, trip.visited }) {
        if (!part.isEmpty())
            errand.append(part);
    }
    cells.purposes = wrappedLines(printer, errand.join(QStringLiteral(" / ")), purposeWidth(printer), Breaks::AtBlanks);
    return cells;
}

void printRow(
    PrinterSurface &printer, const QDate &date, const RowCells &cells, bool firstOfDate, Calendar::WeekNumbering weeks)
{
    const int h = tableRowHeight;
    const RowTop row = beginRow(printer, date, h, firstOfDate, weeks);
    const auto leftText = [&](double columnLeft, const QString &text) {
        printer.setPosX(columnLeft + textInset);
        printer.printItems({ text }, PrintEnd::Open);
    };
    const auto rightText = [&](double nextColumnLeft, const QString &text) {
        printer.setPosX(nextColumnLeft - numberInset - printer.textWidth(text));
        printer.printItems({ text }, PrintEnd::Open);
    };
    leftText(timeLeft, cells.time);
    rightText(endLeft, cells.startReading);
    rightText(distanceLeft, cells.endReading);
    rightText(kindLeft, cells.distance);
    leftText(kindLeft, cells.kind);
    // Every line after the first makes the row one row height taller.
    for (qsizetype i = 0; i < cells.lineCount(); ++i) {
        if (i > 0)
            printer.setPosY(printer.posY() + h);
        if (i < cells.places.size())
            leftText(placesLeft, cells.places.at(i));
        if (i < cells.purposes.size())
            leftText(purposeLeft, cells.purposes.at(i));
    }
    endRow(printer, row, h, columnRules(printer), firstOfDate && date.dayOfWeek() == Qt::Monday);
}

void printHeadings(PrinterSurface &printer, const QString &unitWord, Language language)
{
    const double frameHeight = tableRowHeight + 50;
    printer.setBold(true);
    printer.setLineWidth(thickLine);
    // The day table's 12 points would not fit the narrow columns.
    printer.setFontSize(10);
    printer.setFillStyle(FillStyle::Transparent);

    const std::array<std::pair<double, QString>, 8> headings { {
        { dateHeadingX, catalogueText(TextId::DateHeading, language) },
        { timeLeft + textInset, catalogueText(TextId::PrintTimeHeading, language) },
        { startLeft + textInset, catalogueText(TextId::PrintStartReadingHeading, language) },
        { endLeft + textInset, catalogueText(TextId::PrintEndReadingHeading, language) },
        { distanceLeft + textInset, unitWord },
        { kindLeft + textInset, catalogueText(TextId::PrintKindHeading, language) },
        { placesLeft + textInset, catalogueText(TextId::PrintPlacesHeading, language) },
        { purposeLeft + textInset, catalogueText(TextId::PrintPurposeHeading, language) },
    } };
    for (const auto &[x, text] : headings) {
        printer.setPosX(x);
        printer.printItems({ text }, PrintEnd::Open);
    }

    // The first heading spans the week and date columns, as in the day table.
    const double y = roundEven(printer.posY());
    const double bottom = y + frameHeight;
    const double right = rightEdge(printer);
    printer.drawLine(LinePoint::at(weekLeft, y), LinePoint::at(right, y));
    printer.drawLine(LinePoint::at(weekLeft, bottom), LinePoint::at(right, bottom));
    for (const double x :
        { weekLeft, right, timeLeft, startLeft, endLeft, distanceLeft, kindLeft, placesLeft, purposeLeft })
        printer.drawLine(LinePoint::at(x, y), LinePoint::at(x, bottom));

    printer.setBold(false);
    printer.setLineWidth(thinLine);
    printer.setPosY(bottom + headingGap);
    printer.setFontSize(10);
}

struct KindTotal {
    QString caption;
    double distance;
};

// One framed line for each total, divided like the total's frame below them.
void printKindTotals(PrinterSurface &printer, const QList<KindTotal> &totals)
{
    const int h = tableRowHeight;
    printer.setFontSize(10);
    printer.setBold(false);
    printer.setLineWidth(thinLine);
    printer.setLineStyle(LineStyle::Solid);
    printer.setFillStyle(FillStyle::Transparent);
    double y = roundEven(printer.posY() + kindTotalsGap);
    for (const KindTotal &total : totals) {
        printer.setPosY(y + textOffset);
        printer.setPosX(totalCaptionX);
        printer.printItems({ total.caption }, PrintEnd::Open);
        printer.setPosX(totalNumberEnd - printer.textWidth(NumberFormat::toString(total.distance)));
        printer.printItems({ PrintItem::number(total.distance) }, PrintEnd::Open);
        printer.drawLine(LinePoint::at(weekLeft, y), LinePoint::at(totalRight, y + h), LineShape::Box);
        printer.drawLine(LinePoint::at(totalDivider, y), LinePoint::at(totalDivider, y + h));
        y += h;
    }
    printer.setPosY(y);
}

// The start reading of the interval's first trip and the end reading of its last; looks at the
// interval's dates only, from each end until a day with trips.
std::pair<std::optional<qint64>, std::optional<qint64>> intervalReadings(
    const Journal &journal, const QDate &fromDate, const QDate &toDate)
{
    const auto tripsOf = [&](const QDate &date) {
        const std::optional<JournalDay> day
            = journal.day(qint16(date.year()), qint16(date.month()), qint16(date.day()));
        return day ? day->trips : QList<Trip>();
    };
    std::optional<qint64> first;
    for (QDate date = fromDate; date.isValid() && date <= toDate; date = date.addDays(1)) {
        if (const QList<Trip> trips = tripsOf(date); !trips.isEmpty()) {
            first = trips.front().startReading;
            break;
        }
    }
    if (!first)
        return {};
    std::optional<qint64> last;
    for (QDate date = toDate; date.isValid() && date >= fromDate; date = date.addDays(-1)) {
        if (const QList<Trip> trips = tripsOf(date); !trips.isEmpty()) {
            last = trips.back().endReading;
            break;
        }
    }
    return { first, last };
}

} // namespace

JournalReport::Status printTripJournal(PrinterSurface &printer, const Journal &journal, const ReportHeader &header,
    const QDate &fromDate, const QDate &toDate, const QString &unitWord, Language language)
{
    if (printer.printableHeight() < JournalReport::minimumPrintableHeight)
        return JournalReport::Status::PaperTooSmall;

    const auto [first, last] = intervalReadings(journal, fromDate, toDate);
    const auto readingLine = [&](const std::optional<qint64> &reading) {
        // An interval without trips has no readings to show.
        return reading ? odometerReadingText(*reading) + u' ' + catalogueText(TextId::Kilometres, language)
                       : QStringLiteral("\u2013");
    };
    printHeaderBlock(printer, header, language,
        { { catalogueText(TextId::PrintOdometerStart, language), readingLine(first) },
            { catalogueText(TextId::PrintOdometerEnd, language), readingLine(last) } });
    printTripTable(printer, journal, fromDate, toDate, unitWord, language, header.allowance, header.weekNumbering);
    JournalReport::printCorrections(printer, header, fromDate, toDate, language);
    JournalReport::printSignature(printer, language);
    JournalReport::printPageFooter(printer, language);
    printer.endDocument();
    return JournalReport::Status::Printed;
}

void printTripTable(PrinterSurface &printer, const Journal &journal, const QDate &fromDate, const QDate &toDate,
    const QString &unitWord, Language language, const Allowance &allowance, Calendar::WeekNumbering weeks)
{
    const DistanceUnit unit = distanceUnitOf(unitWord);
    // Exact sums of the trips, in tenths of a km; the distances of days without trips as printed.
    std::array<qint64, kinds.size()> kindTenths {};
    DistanceSum withoutTrips;
    bool anyWithoutTrips = false;

    printer.printItems({}, PrintEnd::LineEnd);
    printHeadings(printer, unitWord, language);
    printer.setFillStyle(FillStyle::Transparent);

    TablePages pages(printer, language, [&] { printHeadings(printer, unitWord, language); });
    QDate date = fromDate;
    while (date.isValid() && date <= toDate) {
        const std::optional<JournalDay> stored
            = journal.day(qint16(date.year()), qint16(date.month()), qint16(date.day()));
        const QDate next = date.addDays(1);
        const bool moreDates = next <= toDate;
        if (stored && !stored->trips.isEmpty()) {
            const QList<Trip> &trips = stored->trips;
            for (qsizetype i = 0; i < trips.size(); ++i) {
                const RowCells cells = tripCells(printer, trips.at(i), unit, language);
                pages.beforeRow(cells.lineCount());
                printRow(printer, date, cells, i == 0, weeks);
                kindTenths.at(kindIndex(trips.at(i).kind)) += trips.at(i).distanceTenths();
                pages.afterRow(i + 1 < trips.size() || moreDates);
            }
        } else {
            // A day without trips, or a date without a day: one row with its distance and route.
            const JournalDay record = stored.value_or(JournalDay {});
            RowCells cells;
            if (record.distance >= 0) {
                cells.distance = NumberFormat::toString(record.distance);
                withoutTrips.add(printedValue(record.distance));
                anyWithoutTrips = true;
            }
            cells.places = wrappedLines(printer, record.route, placesWidth(), Breaks::AtBlanks);
            pages.beforeRow(cells.lineCount());
            printRow(printer, date, cells, true, weeks);
            pages.afterRow(moreDates);
        }
        date = next;
    }

    if (printer.posY() != continuationTop)
        closeWeekColumn(printer);

    QList<KindTotal> totals;
    qint64 tripTenths = 0;
    for (const TripKind kind : kinds) {
        const qint64 tenths = kindTenths.at(kindIndex(kind));
        tripTenths += tenths;
        totals.append({ catalogueText(kindText(kind), language), distanceInUnit(tenths, unit) });
    }
    // Only then do the kinds not add up to the total.
    if (anyWithoutTrips)
        totals.append({ catalogueText(TextId::PrintWithoutTrips, language), withoutTrips.value() });
    DistanceSum sum = withoutTrips;
    sum.add(printedValue(distanceInUnit(tripTenths, unit)));
    const double total = sum.value();

    const QStringList readings = JournalReport::yearReadingLines(journal, fromDate, toDate, unitWord, language);
    const QStringList allowances
        = JournalReport::allowanceLines(journal, fromDate, toDate, total, unitWord, allowance, language);
    // One allowance line keeps the room it always had; more lines take theirs.
    const double allowanceRoom = allowances.size() > 1 ? JournalReport::noteLinesDepth(allowances)
        : allowances.isEmpty()                         ? 0
                                                       : allowanceDepth;
    pages.keepAboveSignature(JournalReport::noteLinesDepth(readings) + kindTotalsGap
        + double(totals.size()) * tableRowHeight + totalDepth + allowanceRoom);
    JournalReport::printNoteLines(printer, readings);
    printKindTotals(printer, totals);
    JournalReport::printTotal(printer, total, tableRowHeight, language);
    JournalReport::printNoteLines(printer, allowances);
}

} // namespace TripReport

JournalReport::Status printReport(PrinterSurface &printer, const Journal &journal, const ReportHeader &header,
    const QDate &fromDate, const QDate &toDate, const QString &unitWord, Language language, ReportRows rows)
{
    if (rows == ReportRows::PerTrip)
        return TripReport::printTripJournal(printer, journal, header, fromDate, toDate, unitWord, language);
    return JournalReport::printJournal(printer, journal, header, fromDate, toDate, unitWord, language);
}

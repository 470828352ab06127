// The printed journal with one row per trip, read from the recording surface (every character 10
// twips wide per point, a line end 23 twips per point, printable width 11500 unless a test says
// otherwise), and once from a real PDF printer through pdftotext.
#include "common/testsupport.h"
#include "journal/journal.h"
#include "print/paintersurface.h"
#include "print/recordingsurface.h"
#include "print/tripreport.h"

#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using Op = RecordingSurface::Operation;
using Kind = Op::Kind;

namespace {

Trip trip(const QString &time, double start, double end, TripKind kind, const QString &from, const QString &to,
    const QString &purpose = {}, const QString &visited = {})
{
    Trip t;
    t.start = QTime::fromString(time, u"hh:mm");
    t.startReading = qRound64(start * 10);
    t.endReading = qRound64(end * 10);
    t.kind = kind;
    t.from = from;
    t.to = to;
    t.purpose = purpose;
    t.visited = visited;
    return t;
}

// A day of trips with the distance and route they give, as the day dialog stores it.
void addTrips(Journal &journal, const QDate &date, const QList<Trip> &trips, const QString &unitWord = u"km"_s)
{
    journal.add({ qint16(date.year()), qint16(date.month()), qint16(date.day()),
        tripsDistance(trips, distanceUnitOf(unitWord)), tripsRoute(trips), trips });
}

void addDay(Journal &journal, const QDate &date, double distance, const QString &route)
{
    journal.add({ qint16(date.year()), qint16(date.month()), qint16(date.day()), distance, route });
}

void printTrips(RecordingSurface &surface, const Journal &journal, const QDate &from, const QDate &to,
    const QString &unitWord = u"km"_s, Language language = Language::English, const ReportHeader &header = {})
{
    if (TripReport::printTripJournal(surface, journal, header, from, to, unitWord, language)
        != JournalReport::Status::Printed)
        QTest::qFail("the journal was not printed", __FILE__, __LINE__);
}

// A trip table drawn on its own from a chosen y, in the 12-point font the header block leaves.
void tableFrom(RecordingSurface &surface, const Journal &journal, double y, const QDate &from, const QDate &to)
{
    surface.setFontSize(12);
    surface.setPosY(y);
    TripReport::printTripTable(surface, journal, from, to, u"km"_s, Language::English);
}

QList<Op> ofKind(const RecordingSurface &surface, Kind kind, int page = 0)
{
    QList<Op> result;
    for (const Op &op : surface.operations())
        if (op.kind == kind && (page == 0 || op.page == page))
            result.append(op);
    return result;
}

std::optional<Op> findText(const RecordingSurface &surface, const QString &text, int page = 0)
{
    for (const Op &op : ofKind(surface, Kind::Text, page))
        if (op.text == text)
            return op;
    return std::nullopt;
}

// The texts that start at x, in the order printed.
QList<Op> textsAt(const RecordingSurface &surface, double x, int page = 0)
{
    QList<Op> result;
    for (const Op &op : ofKind(surface, Kind::Text, page))
        if (op.from.x() == x)
            result.append(op);
    return result;
}

// The text's operation, or one on no page when nothing has that text.
Op found(const RecordingSurface &surface, const QString &text, int page = 0)
{
    Op none;
    none.page = 0;
    return findText(surface, text, page).value_or(none);
}

bool hasLine(const RecordingSurface &surface, QPointF from, QPointF to)
{
    for (const Op &op : ofKind(surface, Kind::Line))
        if (op.from == from && op.to == to)
            return true;
    return false;
}

int pageCount(const RecordingSurface &surface)
{
    return surface.operations().isEmpty() ? 0 : surface.operations().back().page;
}

// Column x of the recording surface on A4.
constexpr double dateX = 1430;
constexpr double timeX = 2770;
constexpr double startEnd = 4170;
constexpr double endEnd = 5120;
constexpr double distanceEnd = 5870;
constexpr double kindX = 6020;
constexpr double placesX = 7070;
constexpr double purposeX = 8920;
constexpr double rowHeight = 266;
constexpr double footerTop = 15350;

const QDate wednesday(2026, 3, 4);

} // namespace

class TestTripReport : public QObject
{
    Q_OBJECT

private slots:
    void headingsAndTripRow_data();
    void headingsAndTripRow();
    void mondayWeekAndWeekendShading();
    void wordsKeptWhole_data();
    void wordsKeptWhole();
    void daysWithoutTrips();
    void totalsPerKind_data();
    void totalsPerKind();
    void headerReadings_data();
    void headerReadings();
    void multiLineRowsBreakPagesWhole();
    void rowRunningIntoFooterMovesWhole();
    void totalsMoveToNewPageWhenTheyDoNotFit();
    void pageBottomFollowsPrintableHeight_data();
    void pageBottomFollowsPrintableHeight();
    void readBackFromPdfPrinter_data();
    void readBackFromPdfPrinter();
    void yearReadingsAndRatesOfBusinessTrips();
};

void TestTripReport::headingsAndTripRow_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("unitWord");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("kind");

    // Odometers read km in every unit; the distance follows the journal's unit (mil = km / 10).
    QTest::newRow("English, km") << Language::English << u"km"_s
                                 << QStringList { u"date"_s, u"time"_s, u"start km"_s, u"end km"_s, u"km"_s, u"kind"_s,
                                        u"from – to"_s, u"purpose / visited"_s }
                                 << u"54.4"_s << u"Business"_s;
    QTest::newRow("English, miles") << Language::English << u"miles"_s
                                    << QStringList { u"date"_s, u"time"_s, u"start km"_s, u"end km"_s, u"miles"_s,
                                           u"kind"_s, u"from – to"_s, u"purpose / visited"_s }
                                    << u"5.44"_s << u"Business"_s;
    QTest::newRow("Swedish, mil") << Language::Swedish << u"mil"_s
                                  << QStringList { u"Datum"_s, u"Tid"_s, u"Start km"_s, u"Slut km"_s, u"mil"_s,
                                         u"Typ"_s, u"Från – till"_s, u"Ärende / besökt"_s }
                                  << u"5.44"_s << u"Tjänst"_s;
}

void TestTripReport::headingsAndTripRow()
{
    QFETCH(Language, language);
    QFETCH(QString, unitWord);
    QFETCH(QStringList, headings);
    QFETCH(QString, distance);
    QFETCH(QString, kind);
    TestEnvironment env;
    Journal journal;
    addTrips(journal, wednesday,
        { trip(u"08:15"_s, 12345.6, 12400, TripKind::Business, u"Office"_s, u"Volvo"_s, u"Demo"_s, u"Anna Berg"_s) },
        unitWord);
    RecordingSurface surface;
    printTrips(surface, journal, wednesday, wednesday, unitWord, language);

    // Headings, bold 10 points, in one line of the frame, each at its column.
    const QList<double> headingX { 1450, timeX, 3370, 4320, 5270, kindX, placesX, purposeX };
    const std::optional<Op> first = findText(surface, headings.front());
    QVERIFY(first);
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const std::optional<Op> heading = findText(surface, headings.at(i));
        QVERIFY2(heading, qPrintable(headings.at(i)));
        QCOMPARE(heading->from, QPointF(headingX.at(i), first->from.y()));
        QVERIFY(heading->bold);
        QCOMPARE(heading->fontSize, 10.0);
    }

    const std::optional<Op> date = findText(surface, u"2026-03-04"_s);
    QVERIFY(date);
    const double y = date->from.y();
    QCOMPARE(date->from.x(), dateX);
    QCOMPARE(found(surface, u"08:15"_s).from, QPointF(timeX, y));
    QCOMPARE(found(surface, u"12345.6"_s).to, QPointF(startEnd, y));
    QCOMPARE(found(surface, u"12400.0"_s).to, QPointF(endEnd, y));
    QCOMPARE(found(surface, distance).to, QPointF(distanceEnd, y));
    QCOMPARE(found(surface, kind).from, QPointF(kindX, y));
    QCOMPARE(found(surface, u"Office – Volvo"_s).from, QPointF(placesX, y));
    QCOMPARE(found(surface, u"Demo / Anna Berg"_s).from, QPointF(purposeX, y));

    // Every column is ruled from the row's top to its bottom.
    const double top = y - 30;
    for (const double x : { 800.0, 1400.0, 2700.0, 3300.0, 4250.0, 5200.0, 5950.0, 7000.0, 8850.0, 10700.0 })
        QVERIFY2(hasLine(surface, { x, top }, { x, top + rowHeight }), qPrintable(QString::number(x)));
}

void TestTripReport::mondayWeekAndWeekendShading()
{
    TestEnvironment env;
    Journal journal;
    const QDate monday(2026, 3, 2);
    const QDate saturday(2026, 3, 7);
    const QList<Trip> two { trip(u"08:00"_s, 100, 110, TripKind::Commute, u"Home"_s, u"Office"_s),
        trip(u"17:00"_s, 110, 120, TripKind::Commute, u"Office"_s, u"Home"_s) };
    addTrips(journal, monday, two);
    addTrips(journal, saturday, two);
    RecordingSurface surface;
    printTrips(surface, journal, monday, saturday);

    // Every row carries its date; only a Monday's first row its week, whose cell starts there.
    const QList<Op> dates = textsAt(surface, dateX);
    QCOMPARE(dates.size(), 2 + 4 + 2);
    QCOMPARE(dates.at(0).text, u"2026-03-02"_s);
    QCOMPARE(dates.at(1).text, u"2026-03-02"_s);
    const QList<Op> weeks = textsAt(surface, 830);
    QCOMPARE(weeks.size(), 1);
    QCOMPARE(weeks.front().text, u"v 10"_s);
    QCOMPARE(weeks.front().from.y(), dates.at(0).from.y());
    // With ISO weeks, the Monday after New Year 2027 is week 1 (week 2 counted from Sunday).
    ReportHeader iso;
    iso.weekNumbering = Calendar::WeekNumbering::Iso8601;
    RecordingSurface isoSurface;
    addTrips(journal, QDate(2027, 1, 4), two);
    printTrips(isoSurface, journal, QDate(2027, 1, 4), QDate(2027, 1, 4), u"km"_s, Language::English, iso);
    QCOMPARE(textsAt(isoSurface, 830).size(), 1);
    QCOMPARE(textsAt(isoSurface, 830).front().text, u"v 1"_s);
    QVERIFY(hasLine(surface, { 800, dates.at(0).from.y() - 30 }, { 1400, dates.at(0).from.y() - 30 }));
    QVERIFY(!hasLine(surface, { 800, dates.at(1).from.y() - 30 }, { 1400, dates.at(1).from.y() - 30 }));

    // Both of Saturday's rows have their date cell shaded; no other row.
    QList<double> shadedTops;
    for (const Op &box : ofKind(surface, Kind::Box))
        if (box.fillStyle == PrinterSurface::FillStyle::Solid)
            shadedTops.append(box.from.y());
    QCOMPARE(shadedTops, (QList<double> { dates.at(6).from.y() - 30, dates.at(7).from.y() - 30 }));
}

void TestTripReport::wordsKeptWhole_data()
{
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QStringList>("lines");

    // The column holds 17 characters of the recording surface.
    QTest::newRow("fits") << u"Service"_s << QStringList { u"Service"_s };
    QTest::newRow("blank right after a full line")
        << u"Customer meetings at Volvo"_s << QStringList { u"Customer meetings"_s, u"at Volvo"_s };
    QTest::newRow("at the last blank that fits")
        << u"Demo of the new model"_s << QStringList { u"Demo of the new"_s, u"model"_s };
    QTest::newRow("a word longer than the column is cut")
        << u"Kundbesöksplanering"_s << QStringList { u"Kundbesöksplaneri"_s, u"ng"_s };
    QTest::newRow("line breaks kept") << u"Demo\nService"_s << QStringList { u"Demo"_s, u"Service"_s };
}

void TestTripReport::wordsKeptWhole()
{
    QFETCH(QString, purpose);
    QFETCH(QStringList, lines);
    TestEnvironment env;
    Journal journal;
    addTrips(journal, wednesday, { trip({}, 1, 2, TripKind::Business, u"A"_s, u"B"_s, purpose) });
    RecordingSurface surface;
    printTrips(surface, journal, wednesday, wednesday);

    QStringList printed;
    for (const Op &op : textsAt(surface, purposeX).mid(1))
        printed.append(op.text);
    QCOMPARE(printed, lines);
}

void TestTripReport::daysWithoutTrips()
{
    TestEnvironment env;
    Journal journal;
    const QDate first(2026, 3, 3);
    addDay(journal, first, 12.5, u"Office – Depot\nDepot – Office"_s);
    // The 4th has no day at all.
    addDay(journal, first.addDays(2), noDistance, u"Walked"_s);
    RecordingSurface surface;
    printTrips(surface, journal, first, first.addDays(2));

    const QList<Op> dates = textsAt(surface, dateX);
    QCOMPARE(dates.size(), 3);
    // One row each: the distance where there is one, the route in the places column, line by line.
    QCOMPARE(found(surface, u"12.5"_s).to, QPointF(distanceEnd, dates.at(0).from.y()));
    const QList<Op> places = textsAt(surface, placesX);
    QCOMPARE(places.size(), 1 + 2 + 1); // the heading, two route lines, and the last day's route
    QCOMPARE(places.at(1).text, u"Office – Depot"_s);
    QCOMPARE(places.at(2).from.y(), dates.at(0).from.y() + rowHeight);
    QCOMPARE(places.at(3).text, u"Walked"_s);
    QCOMPARE(dates.at(1).from.y(), dates.at(0).from.y() + 2 * rowHeight);
    QCOMPARE(dates.at(2).from.y(), dates.at(1).from.y() + rowHeight);
    // No time, readings or kind on such rows.
    QCOMPARE(textsAt(surface, timeX).size(), 1);
    QCOMPARE(textsAt(surface, kindX).size(), 1);
}

void TestTripReport::totalsPerKind_data()
{
    QTest::addColumn<QString>("unitWord");
    QTest::addColumn<bool>("dayWithoutTrips");
    QTest::addColumn<QStringList>("totals"); // business, private, commute, [without trips,] sum

    QTest::newRow("km") << u"km"_s << false << QStringList { u"15.6"_s, u"3.2"_s, u"0"_s, u"18.8"_s };
    // Tenths are summed exactly, then divided once.
    QTest::newRow("mil") << u"mil"_s << false << QStringList { u"1.56"_s, u"0.32"_s, u"0"_s, u"1.88"_s };
    QTest::newRow("with a day of distance alone")
        << u"km"_s << true << QStringList { u"15.6"_s, u"3.2"_s, u"0"_s, u"4"_s, u"22.8"_s };
}

void TestTripReport::totalsPerKind()
{
    QFETCH(QString, unitWord);
    QFETCH(bool, dayWithoutTrips);
    QFETCH(QStringList, totals);
    TestEnvironment env;
    Journal journal;
    addTrips(journal, wednesday,
        { trip(u"08:00"_s, 1000.1, 1010.2, TripKind::Business, u"A"_s, u"B"_s),
            trip(u"12:00"_s, 1010.2, 1013.4, TripKind::Private, u"B"_s, u"C"_s) },
        unitWord);
    addTrips(journal, wednesday.addDays(1),
        { trip({}, 1013.4, 1018.9, TripKind::Business, u"C"_s, u"A"_s, u"Service"_s) }, unitWord);
    if (dayWithoutTrips)
        addDay(journal, wednesday.addDays(2), 4, u"Somewhere"_s);
    RecordingSurface surface;
    printTrips(surface, journal, wednesday, wednesday.addDays(2), unitWord);

    // Each total on a framed line of its own, the sum last in the thick frame.
    QStringList captions { u"Business"_s, u"Private"_s, u"Commute"_s };
    if (dayWithoutTrips)
        captions.append(u"Without trips"_s);
    captions.append(u"Sum:"_s);
    QStringList printed;
    QList<double> ys;
    for (const Op &op : textsAt(surface, 1000)) {
        printed.append(op.text);
        ys.append(op.from.y());
    }
    QCOMPARE(printed, captions);
    for (qsizetype i = 0; i < totals.size(); ++i) {
        const std::optional<Op> number = findText(surface, u' ' + totals.at(i) + u' ');
        QVERIFY2(number, qPrintable(totals.at(i)));
        QCOMPARE(number->from.y(), ys.at(i));
        QCOMPARE(number->bold, i == totals.size() - 1);
    }
    for (qsizetype i = 1; i + 1 < ys.size(); ++i)
        QCOMPARE(ys.at(i) - ys.at(i - 1), rowHeight);
}

void TestTripReport::headerReadings_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("lines"); // caption, value, caption, value

    // Trips on the 3rd, 5th and 9th; the readings are those of the interval's own trips.
    QTest::newRow("whole") << Language::English << QDate(2026, 3, 1) << QDate(2026, 3, 31)
                           << QStringList { u"Odometer at start:"_s, u"1000.0 km"_s, u"Odometer at end:"_s,
                                  u"1234.5 km"_s };
    QTest::newRow("inner") << Language::English << QDate(2026, 3, 4) << QDate(2026, 3, 8)
                           << QStringList { u"Odometer at start:"_s, u"1100.0 km"_s, u"Odometer at end:"_s,
                                  u"1150.5 km"_s };
    QTest::newRow("Swedish") << Language::Swedish << QDate(2026, 3, 1) << QDate(2026, 3, 31)
                             << QStringList { u"Mätarställning vid start:"_s, u"1000.0 km"_s,
                                    u"Mätarställning vid slut:"_s, u"1234.5 km"_s };
    QTest::newRow("no trips") << Language::English << QDate(2026, 3, 10) << QDate(2026, 3, 12)
                              << QStringList { u"Odometer at start:"_s, u"–"_s, u"Odometer at end:"_s, u"–"_s };
}

void TestTripReport::headerReadings()
{
    QFETCH(Language, language);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, lines);
    TestEnvironment env;
    Journal journal;
    addTrips(journal, QDate(2026, 3, 3), { trip({}, 1000, 1100, TripKind::Business, u"A"_s, u"B"_s) });
    addTrips(journal, QDate(2026, 3, 5),
        { trip(u"07:00"_s, 1100, 1120, TripKind::Commute, u"B"_s, u"C"_s),
            trip(u"16:00"_s, 1120, 1150.5, TripKind::Commute, u"C"_s, u"B"_s) });
    addTrips(journal, QDate(2026, 3, 9), { trip({}, 1150.5, 1234.5, TripKind::Private, u"B"_s, u"D"_s) });
    addDay(journal, QDate(2026, 3, 11), 5, u"No readings"_s);
    RecordingSurface surface;
    ReportHeader header;
    header.firstName = u"Ann"_s;
    printTrips(surface, journal, from, to, u"km"_s, language, header);

    // Two caption lines under the name line, bold caption and plain value on one line each.
    const std::optional<Op> name = findText(surface, language == Language::English ? u"Name:"_s : u"Namn:"_s);
    QVERIFY(name);
    for (int i = 0; i < 2; ++i) {
        const Op caption = found(surface, lines.at(2 * i));
        QCOMPARE(caption.from.y(), name->from.y() + (i + 1) * 276);
        QVERIFY(caption.bold);
        const auto value = std::find_if(surface.operations().begin(), surface.operations().end(),
            [&](const Op &op) { return op.from.y() == caption.from.y() && op.from.x() > caption.from.x(); });
        QVERIFY(value != surface.operations().end());
        QCOMPARE(value->text, lines.at(2 * i + 1));
        QVERIFY(!value->bold);
    }
}

void TestTripReport::multiLineRowsBreakPagesWhole()
{
    TestEnvironment env;
    Journal journal;
    const QDate first(2026, 1, 1);
    const QDate last(2026, 1, 31);
    // Two trips a day whose purpose takes three lines of the column (17 characters a line).
    qint64 reading = 10000;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        QList<Trip> trips;
        for (int i = 0; i < 2; ++i) {
            trips.append(trip({}, double(reading), double(reading + 12), TripKind::Business, u"Office"_s, u"Customer"_s,
                u"P%1-"_s.arg(d.day() * 10 + i).leftJustified(40, u'x')));
            reading += 12;
        }
        addTrips(journal, d, trips);
    }
    RecordingSurface surface;
    printTrips(surface, journal, first, last);

    const int pages = pageCount(surface);
    QVERIFY(pages >= 3);
    for (int page = 1; page <= pages; ++page) {
        const QList<Op> dates = textsAt(surface, dateX, page);
        const QList<Op> purposes = textsAt(surface, purposeX, page);
        if (dates.isEmpty())
            continue;
        // The headings repeat at the top of every page of rows.
        QVERIFY(findText(surface, u"purpose / visited"_s, page));
        if (page > 1)
            QCOMPARE(found(surface, u"purpose / visited"_s, page).from.y(), 900.0);
        // Each row has its three lines on its own page, and ends above the footer.
        for (const Op &date : dates) {
            int lines = 0;
            for (const Op &purpose : purposes)
                lines += purpose.from.y() >= date.from.y() && purpose.from.y() < date.from.y() + 3 * rowHeight;
            QCOMPARE(lines, 3);
            QVERIFY(date.from.y() - 30 + 3 * rowHeight <= footerTop);
        }
        // A page ends with the first row that ends below 13500.
        const double lastBottom = dates.back().from.y() - 30 + 3 * rowHeight;
        if (page < pages && !textsAt(surface, dateX, page + 1).isEmpty())
            QVERIFY(lastBottom > 13500 && lastBottom - 3 * rowHeight <= 13500);
    }
    // Every row printed once, in order.
    const QList<Op> dates = textsAt(surface, dateX);
    QCOMPARE(dates.size(), 62);
    QCOMPARE(dates.back().text, u"2026-01-31"_s);
}

void TestTripReport::rowRunningIntoFooterMovesWhole()
{
    TestEnvironment env;
    Journal journal;
    addTrips(journal, wednesday, { trip({}, 1, 2, TripKind::Private, u"A"_s, u"B"_s) });
    // Eight lines of places (17 characters a line) and a purpose of two.
    addTrips(journal, wednesday.addDays(1),
        { trip({}, 2, 3, TripKind::Business, QString(120, u'p'), u"B"_s, QString(20, u'u')) });
    RecordingSurface surface;
    tableFrom(surface, journal, 12500, wednesday, wednesday.addDays(1));

    // The first row ends at 13370, within the limit; the next one would end at 15498.
    QCOMPARE(textsAt(surface, dateX, 1).size(), 1);
    const QList<Op> moved = textsAt(surface, dateX, 2);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.front().text, u"2026-03-05"_s);
    QCOMPARE(textsAt(surface, placesX, 2).size(), 1 + 8);
    QCOMPARE(textsAt(surface, purposeX, 2).size(), 1 + 2);
}

void TestTripReport::totalsMoveToNewPageWhenTheyDoNotFit()
{
    TestEnvironment env;
    Journal journal;
    addTrips(journal, wednesday, { trip({}, 1, 2, TripKind::Private, u"A"_s, u"B"_s) });
    RecordingSurface surface;
    // The row ends at 13400, within the limit, but the totals under it would reach the signature
    // block.
    tableFrom(surface, journal, 12530, wednesday, wednesday);
    QCOMPARE(found(surface, u"2026-03-04"_s).page, 1);
    QCOMPARE(found(surface, u"Page 1"_s).page, 1);
    QCOMPARE(found(surface, u"Business"_s).page, 2);
    QCOMPARE(found(surface, u"Sum:"_s).page, 2);
    QCOMPARE(found(surface, u"Business"_s).from.y(), 900 + 200 + 30);
    // The new page holds no headings.
    QVERIFY(!findText(surface, u"time"_s, 2));

    // Higher up they stay under the table, above the signature block.
    RecordingSurface higher;
    tableFrom(higher, journal, 9000, wednesday, wednesday);
    QCOMPARE(found(higher, u"Sum:"_s).page, 1);
    QVERIFY(found(higher, u"Sum:"_s).from.y() + 366 < 14900);
}

void TestTripReport::pageBottomFollowsPrintableHeight_data()
{
    QTest::addColumn<double>("printableHeight");
    QTest::addColumn<double>("footerY");

    // Letter moves the bottom up as the day journal does; A4 and taller paper keep it.
    QTest::newRow("Letter") << 15440.0 << 14940.0;
    QTest::newRow("A4") << RecordingSurface::a4PrintableHeight << 15350.0;
    QTest::newRow("Legal") << 19760.0 << 15350.0;
}

void TestTripReport::pageBottomFollowsPrintableHeight()
{
    QFETCH(double, printableHeight);
    QFETCH(double, footerY);
    TestEnvironment env;
    Journal journal;
    const QDate first(2026, 1, 1);
    for (QDate d = first; d < first.addDays(60); d = d.addDays(1))
        addTrips(journal, d, { trip({}, 1, 2, TripKind::Business, u"A"_s, u"B"_s) });
    RecordingSurface surface(RecordingSurface::a4PrintableWidth, printableHeight);
    printTrips(surface, journal, first, first.addDays(59));

    QVERIFY(pageCount(surface) >= 2);
    const double raise = 15350 - footerY;
    for (int page = 1; page <= pageCount(surface); ++page) {
        QCOMPARE(found(surface, u"Page %1"_s.arg(page), page).from.y(), footerY + 230);
        for (const Op &date : textsAt(surface, dateX, page))
            QVERIFY(date.from.y() - 30 <= 13500 - raise);
    }
    QCOMPARE(found(surface, u"Signature"_s).from.y(), 14980 - raise);

    RecordingSurface tooLow(RecordingSurface::a4PrintableWidth, 14000);
    QCOMPARE(TripReport::printTripJournal(tooLow, journal, {}, first, first, u"km"_s, Language::English),
        JournalReport::Status::PaperTooSmall);
    QVERIFY(tooLow.operations().isEmpty());
}

void TestTripReport::readBackFromPdfPrinter_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("English") << Language::English
                             << QStringList { u"Driver's journal"_s, u"Odometer at start:"_s, u"12000.0 km"_s,
                                    u"Odometer at end:"_s, u"purpose / visited"_s, u"Business"_s, u"Private"_s,
                                    u"Borås – Kungälv"_s, u"Demo / Åsa Öberg"_s, u"Sum:"_s, u"Page 2"_s };
    QTest::newRow("Swedish") << Language::Swedish
                             << QStringList { u"Körjournal"_s, u"Mätarställning vid start:"_s, u"12000.0 km"_s,
                                    u"Ärende / besökt"_s, u"Tjänst"_s, u"Privat"_s, u"Borås – Kungälv"_s, u"Totalt:"_s,
                                    u"Sida 2"_s };
}

void TestTripReport::readBackFromPdfPrinter()
{
    QFETCH(Language, language);
    QFETCH(QStringList, texts);
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        QSKIP("poppler-utils (pdftotext) is not installed");
    TestEnvironment env;
    Journal journal;
    const QDate first(2026, 3, 1);
    const QDate last(2026, 4, 30);
    double reading = 12000;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        if (d.dayOfWeek() == Qt::Sunday)
            continue;
        addTrips(journal, d,
            { trip(u"08:00"_s, reading, reading + 41.3, TripKind::Business, u"Borås"_s, u"Kungälv"_s, u"Demo"_s,
                  u"Åsa Öberg"_s),
                trip(u"18:00"_s, reading + 41.3, reading + 50, TripKind::Private, u"Kungälv"_s, u"Ytterby"_s) });
        reading += 50;
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(u"trips.pdf"_s);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setResolution(PainterSurface::twipsPerInch);
        PainterSurface surface(printer);
        QCOMPARE(TripReport::printTripJournal(surface, journal, {}, first, last, u"km"_s, language),
            JournalReport::Status::Printed);
        QVERIFY(surface.finish());
    }

    QProcess process;
    process.start(pdftotext, { u"-enc"_s, u"UTF-8"_s, path, u"-"_s });
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString &expected : texts)
        QVERIFY2(text.contains(expected), qPrintable(expected));
    // The last trip's end reading.
    const QString lastReading = QString::number(reading, 'f', 1) + u" km";
    QVERIFY2(text.contains(lastReading), qPrintable(lastReading));
}

void TestTripReport::yearReadingsAndRatesOfBusinessTrips()
{
    TestEnvironment env;
    Journal journal;
    addTrips(journal, QDate(2026, 3, 2),
        { trip(u"07:30"_s, 4750, 4762.5, TripKind::Business, u"Home"_s, u"Office"_s, u"Meeting"_s),
            trip(u"17:00"_s, 4762.5, 4800, TripKind::Private, u"Office"_s, u"Shop"_s) });
    addDay(journal, QDate(2026, 3, 3), 10, u"Depot"_s);
    Vehicle vehicle;
    vehicle.registration = u"ABC 123"_s;
    vehicle.rates = { { QDate(2023, 1, 1), Vehicle::Kind::OwnCar, std::nullopt, 2.5, 2.5 } };
    journal.setVehicle(vehicle);
    RecordingSurface surface;
    printTrips(surface, journal, QDate(2026, 1, 1), QDate(2026, 12, 31));

    // The year's readings from its trips, above the totals by kind: 50 km driven, 60 logged.
    const Op readings = found(surface, u"Odometer on 1 January: 4750.0 km, on 31 December: 4800.0 km"_s);
    const Op over = found(surface, u"10 km more in the journal than the odometer shows for 2026"_s);
    QVERIFY(readings.from.y() < over.from.y());
    QVERIFY(over.from.y() < found(surface, u"Business"_s).from.y());
    // The business trip and the day without trips are paid; the private trip is not.
    const Op allowance = found(surface, u"Allowance: 22.5 km \u00D7 2.50 kr/km = 56.25 kr"_s);
    QVERIFY(allowance.from.y() > found(surface, u"Sum:"_s).from.y());
    QVERIFY(allowance.from.y() + 230 <= 14900);
}

QTEST_MAIN(TestTripReport)
#include "tst_tripreport.moc"

/*
 * Checks what checkJournal finds in a journal and the order tripOrder gives to a day's trips.
 * Journals are written as short texts: journalOf and tripOf turn them into a Journal in memory,
 * and describe turns each finding back into a text, so that a row can be read at a glance. The
 * lists are compared in order, which makes the order of the findings part of what is tested. No
 * file or application object is involved.
 */
#include "journal/journal.h"
#include "journal/journalcheck.h"

#include <QTest>

namespace {

// A trip as "[hh:mm ]start-end kind": readings in km, kind B (business with a purpose),
// b (business without one), P or C.
Trip tripOf(const QString &text)
{
    // "08:00 1000-1010 B" splits into three parts and "1000-1010 B" into two; the number of parts
    // alone tells whether there is a time.
    QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    Trip trip;
    // takeFirst removes the time, so the readings are at 0 and the kind at 1 in both forms.
    // Without a time, start keeps its default.
    if (parts.size() == 3)
        trip.start = QTime::fromString(parts.takeFirst(), QStringLiteral("hh:mm"));
    // The hyphen divides the two readings, so a negative reading cannot be written. An end below
    // the start, as in 1000-990, can.
    const QStringList readings = parts.at(0).split(u'-');
    // The rows must hold readings that parseReading accepts, as its result is used without asking
    // whether there is one.
    trip.startReading = *parseReading(readings.at(0));
    trip.endReading = *parseReading(readings.at(1));
    const QChar kind = parts.at(1).at(0);
    // Anything but P and C becomes business, so B and b give the same kind and differ in the
    // purpose alone.
    trip.kind = kind == u'P' ? TripKind::Private : kind == u'C' ? TripKind::Commute : TripKind::Business;
    if (kind == u'B')
        trip.purpose = QStringLiteral("Customer visit");
    // The places are the same for every trip; no row looks at them.
    trip.from = QStringLiteral("A");
    trip.to = QStringLiteral("B");
    return trip;
}

// Days as "yyyy-mm-dd distance; trip; trip", kept in the order given. A distance of "=" is the
// trips' sum in the unit, as the program stores it.
Journal journalOf(const QStringList &days, DistanceUnit unit)
{
    // "2026-12-16 13; 1000-1012.5 B" becomes one day with the distance 13 and one trip. The part
    // before the first semicolon is the day, each later part a trip.
    QList<JournalDay> stored;
    for (const QString &text : days) {
        const QStringList parts = text.split(u';');
        const QStringList head = parts.at(0).split(u' ', Qt::SkipEmptyParts);
        const QStringList date = head.at(0).split(u'-');
        // The distance is 0 for now, since "=" can be worked out only once the trips have been
        // read.
        JournalDay day { qint16(date.at(0).toInt()), qint16(date.at(1).toInt()), qint16(date.at(2).toInt()), 0,
            QStringLiteral("Route") };
        for (const QString &trip : parts.mid(1))
            day.trips.append(tripOf(trip));
        // For "=" a trip of 12.5 km gives 12.5 in kilometres and 1.25 in mil, so such a day adds
        // up in either unit.
        day.distance = head.at(1) == u"=" ? tripsDistance(day.trips, unit) : head.at(1).toDouble();
        stored.append(day);
    }
    Journal journal;
    // setDays and not add, because add places a day by its date, and some rows need days out of
    // order or a date twice.
    journal.setDays(stored);
    return journal;
}

// Pads with zeros, so the text has the form used for dates in the rows.
QString dateText(const JournalDate &date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year, date.month, date.day);
}

// "gap 2026-12-16>2026-12-17 12", "overlap ... 0.5", "reversed 2026-12-17#0 120<100",
// "purpose 2026-12-17#1", "sum 2026-12-17 13!=12.5"; a trip finding names the trip's index.
QString describe(const JournalFinding &f)
{
    // The number after "#" is the trip's index as stored in the day, not its place in time order.
    const QString trip = dateText(f.date) + u'#' + QString::number(f.trip);
    switch (f.kind) {
    case JournalFinding::Kind::Gap:
    case JournalFinding::Kind::Overlap:
        // The distance goes through readingText: from 2000 to 2000.5 the text ends in 0.5. It is
        // in kilometres whatever the journal's unit.
        return (f.kind == JournalFinding::Kind::Gap ? QStringLiteral("gap ") : QStringLiteral("overlap "))
            + dateText(f.previousDate) + u'>' + trip + u' ' + readingText(f.tenths);
    case JournalFinding::Kind::ReversedReadings:
        // 1000-990 as the first trip of 16 December gives "reversed 2026-12-16#0 1000>990".
        return QStringLiteral("reversed ") + trip + u' ' + readingText(f.startReading) + u'>'
            + readingText(f.endReading);
    case JournalFinding::Kind::BusinessWithoutPurpose:
        return QStringLiteral("purpose ") + trip;
    case JournalFinding::Kind::DayNotAddingUp:
        // The stored distance comes first and the trips' sum second. Both are in the journal's
        // unit, written with a decimal point.
        return QStringLiteral("sum ") + dateText(f.date) + u' ' + QString::number(f.dayDistance) + QStringLiteral("!=")
            + QString::number(f.tripsDistance);
    }
    // A kind without a case above gives an empty text, which equals none of the expected ones, so
    // the row fails.
    return {};
}

} // namespace

class TestJournalCheck : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void intervalBounds_data();
    void intervalBounds();
    void tripOrderByTime_data();
    void tripOrderByTime();
    void firstDayOfADateIsChecked();
};

// Rows run from no finding, through one kind at a time, to several at once. Unless a row is about
// the day's sum, its days mostly use "=", so that no sum finding gets in the way.
void TestJournalCheck::findings_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<DistanceUnit>("unit");
    QTest::addColumn<QStringList>("expected");

    const DistanceUnit km = DistanceUnit::Kilometre;
    const DistanceUnit mil = DistanceUnit::SwedishMile;
    QTest::newRow("empty journal") << QStringList {} << km << QStringList {};
    // A distance without trips has nothing to be compared with, so it is no finding.
    QTest::newRow("days without trips") << QStringList { "2026-12-17 40", "2026-12-16 12.5" } << km << QStringList {};
    // The readings join up at 1000, 1050 and 1100. Dates without a day in the journal do not break
    // the chain.
    QTest::newRow("clean chain over days, months and years") << QStringList { "2027-01-02 =; 08:00 1100-1120 B",
        "2026-12-31 =; 07:00 1000-1050 P; 17:30 1050-1100 C", "2026-11-30 =; 900-1000 B" }
                                                             << km << QStringList {};
    QTest::newRow("gap between days, in km") << QStringList { "2026-12-17 =; 1012-1020 B", "2026-12-16 =; 990-1000 B" }
                                             << km << QStringList { "gap 2026-12-16>2026-12-17#0 12" };
    QTest::newRow("gap between days, in mil: the unit does not change the finding")
        << QStringList { "2026-12-17 =; 1012-1020 B", "2026-12-16 =; 990-1000 B" } << mil
        << QStringList { "gap 2026-12-16>2026-12-17#0 12" };
    // The day without trips is passed over: the gap is measured from 30 December, the last day
    // with a trip, and names that date.
    QTest::newRow("gap across a year's end, a day without trips between")
        << QStringList { "2027-01-01 =; 2000.5-2010 C", "2026-12-31 7", "2026-12-30 =; 1990-2000 C" } << km
        << QStringList { "gap 2026-12-30>2027-01-01#0 0.5" };
    // The month began at 995 though the last trip ended at 1000, an overlap of 5.
    QTest::newRow("overlap across a month's end") << QStringList { "2026-12-01 =; 995-1010 B",
        "2026-11-30 =; 990-1000 B" } << km << QStringList { "overlap 2026-11-30>2026-12-01#0 5" };
    // In time order the trips are 1, 2 and 0. From 1010 to 1015 and from 1025 to 1030 are 5 km
    // each, and the findings name trips 2 and 0, the later trip of each pair.
    QTest::newRow("gap and overlap within a day, in time order")
        << QStringList { "2026-12-16 =; 16:00 1030-1040 P; 08:00 1000-1010 B; 12:00 1015-1025 B" } << km
        << QStringList { "gap 2026-12-16>2026-12-16#2 5", "gap 2026-12-16>2026-12-16#0 5" };
    QTest::newRow("overlap within a day") << QStringList { "2026-12-16 =; 08:00 1000-1010 B; 09:00 1008-1020 B" } << km
                                          << QStringList { "overlap 2026-12-16>2026-12-16#1 2" };
    // The chain goes on from the end reading even when it is the lower one. Going on from 1000
    // would add an overlap of 10.
    QTest::newRow("end below start: the next trip chains on from its end")
        << QStringList { "2026-12-16 =; 08:00 1000-990 B; 09:00 990-1000 B" } << km
        << QStringList { "reversed 2026-12-16#0 1000>990" };
    QTest::newRow("business without purpose; private and commute need none")
        << QStringList { "2026-12-16 =; 08:00 1000-1010 b; 09:00 1010-1020 P; 10:00 1020-1030 C" } << km
        << QStringList { "purpose 2026-12-16#0" };
    QTest::newRow("day line not adding up, in km")
        << QStringList { "2026-12-16 13; 1000-1012.5 B" } << km << QStringList { "sum 2026-12-16 13!=12.5" };
    // 12.5 km is 1.25 mil, so the figure that is right in kilometres is a finding in mil.
    QTest::newRow("day line not adding up, in mil")
        << QStringList { "2026-12-16 12.5; 1000-1012.5 B" } << mil << QStringList { "sum 2026-12-16 12.5!=1.25" };
    QTest::newRow("day line in mil adds up")
        << QStringList { "2026-12-16 1.25; 1000-1012.5 B" } << mil << QStringList {};
    // The gap is 1005 less 1000. The trip itself counts 1000 less 1005, so the sum is -5 against
    // the stored 1. The order is gap, readings, purpose and then the day.
    QTest::newRow("every finding of one day, trip by trip, the day last")
        << QStringList { "2026-12-17 1; 08:00 1005-1000 b", "2026-12-16 =; 990-1000 B" } << km
        << QStringList { "gap 2026-12-16>2026-12-17#0 5", "reversed 2026-12-17#0 1005>1000", "purpose 2026-12-17#0",
               "sum 2026-12-17 1!=-5" };
    // In the order stored, the check would see a gap of 0 to 20 km and overlaps. By date the
    // readings join at 1000 and 1020.
    QTest::newRow("hand-edited file out of date order is checked in date order")
        << QStringList { "2026-12-16 =; 990-1000 B", "2026-12-18 =; 1020-1030 B", "2026-12-17 =; 1000-1020 B" } << km
        << QStringList {};
}

// The interval is wide enough to take in every date used in the rows, so the bounds play no part
// here.
void TestJournalCheck::findings()
{
    QFETCH(QStringList, days);
    QFETCH(DistanceUnit, unit);
    QFETCH(QStringList, expected);
    const Journal journal = journalOf(days, unit);
    QStringList found;
    for (const JournalFinding &finding : checkJournal(journal, QDate(1950, 1, 1), QDate(2100, 12, 31), unit))
        found.append(describe(finding));
    QCOMPARE(found, expected);
}

// The rows share the journal built in intervalBounds and vary the dates alone.
void TestJournalCheck::intervalBounds_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");
    // A gap into the 17th and one into the 19th; the 18th lacks a purpose.
    QTest::newRow("whole") << QDate(2026, 12, 16) << QDate(2026, 12, 19)
                           << QStringList { "gap 2026-12-16>2026-12-17#0 12", "purpose 2026-12-18#0",
                                  "gap 2026-12-18>2026-12-19#0 1" };
    // The 16th lies outside, so the first trip of the 17th has nothing before it and the gap of 12
    // is not reported.
    QTest::newRow("the chain begins at the interval's first trip") << QDate(
        2026, 12, 17) << QDate(2026, 12, 19) << QStringList { "purpose 2026-12-18#0", "gap 2026-12-18>2026-12-19#0 1" };
    // An interval of one day takes in that day. The gap of 1 belongs to the 19th, the day it leads
    // into, and stays out.
    QTest::newRow("both ends included") << QDate(2026, 12, 18) << QDate(2026, 12, 18)
                                        << QStringList { "purpose 2026-12-18#0" };
    // Dates the wrong way round give an empty interval; they are not swapped.
    QTest::newRow("from after to") << QDate(2026, 12, 19) << QDate(2026, 12, 16) << QStringList {};
}

void TestJournalCheck::intervalBounds()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    // Stored newest first. The readings leave 1000 to 1012 open before the 17th and 1040 to 1041
    // before the 19th.
    const Journal journal = journalOf({ "2026-12-19 =; 1041-1050 B", "2026-12-18 =; 1020-1040 b",
                                          "2026-12-17 =; 1012-1020 B", "2026-12-16 =; 990-1000 B" },
        DistanceUnit::Kilometre);
    QStringList found;
    for (const JournalFinding &finding : checkJournal(journal, from, to, DistanceUnit::Kilometre))
        found.append(describe(finding));
    QCOMPARE(found, expected);
}

// The expected list holds stored indices in the order they are to be checked. The readings are all
// 1-2 because tripOrder is called alone and no chain is checked.
void TestJournalCheck::tripOrderByTime_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("by time") << "2026-12-16 =; 16:00 1-2 B; 08:00 1-2 B; 12:00 1-2 B" << QList<int> { 1, 2, 0 };
    QTest::newRow("equal times keep their order") << "2026-12-16 =; 08:00 1-2 B; 08:00 1-2 P" << QList<int> { 0, 1 };
    QTest::newRow("no times: as stored") << "2026-12-16 =; 1-2 B; 1-2 P; 1-2 C" << QList<int> { 0, 1, 2 };
    // The trip without a time moves along with the 16:00 trip stored before it, so both come after
    // 08:00.
    QTest::newRow("a trip without a time follows the one stored before it")
        << "2026-12-16 =; 16:00 1-2 B; 1-2 P; 08:00 1-2 C" << QList<int> { 2, 0, 1 };
    // With no trip before it to follow, the one without a time stays ahead even of 08:00.
    QTest::newRow("stored first without a time: first")
        << "2026-12-16 =; 1-2 P; 16:00 1-2 B; 08:00 1-2 C" << QList<int> { 0, 2, 1 };
}

void TestJournalCheck::tripOrderByTime()
{
    QFETCH(QString, day);
    QFETCH(QList<int>, order);
    const Journal journal = journalOf({ day }, DistanceUnit::Kilometre);
    QCOMPARE(tripOrder(journal.days().first()), order);
}

// If the second entry for the 17th were checked, it would give a gap of 990, from 1010 to 2000,
// and a missing purpose.
void TestJournalCheck::firstDayOfADateIsChecked()
{
    // A hand-edited file holds the 17th twice; the main window lists the first, and so does the check.
    const Journal journal
        = journalOf({ "2026-12-17 =; 1000-1010 B", "2026-12-17 =; 2000-2010 b", "2026-12-16 =; 990-1000 B" },
            DistanceUnit::Kilometre);
    QCOMPARE(checkJournal(journal, QDate(2026, 12, 1), QDate(2026, 12, 31), DistanceUnit::Kilometre),
        QList<JournalFinding> {});
}

// Runs without an application object, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestJournalCheck)
#include "tst_journalcheck.moc"

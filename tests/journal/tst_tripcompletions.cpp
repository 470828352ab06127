/*
 * Checks what is worked out from the trips already in a journal: places and purposes to offer, the
 * last distance between two places, and the reading at which a new trip would start. Most tests
 * fill a Journal through setDays, build a TripCompletions from it and then query that object. The
 * last test needs no journal and checks whether a day's distance agrees with the sum of its trips.
 * Distances and readings of trips are in tenths of a kilometre.
 */
#include "journal/calendar.h"
#include "journal/journal.h"
#include "journal/journalcheck.h"
#include "journal/tripcompletions.h"

#include <QTest>

#include <optional>

// Lets the expected result, including "none", be a column of the data table. It has to stand at
// global scope.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

Trip trip(qint64 start, qint64 end, const QString &from = {}, const QString &to = {}, const QString &purpose = {},
    QTime at = {})
{
    // The values follow the order of Trip's members, so a change of that order has to be followed
    // here.
    return Trip { at, TripKind::Business, start, end, from, to, purpose, {} };
}

// Distance and route are derived from the trips, so such a day always agrees with them, in
// kilometres.
JournalDay dayWith(int year, int month, int day, const QList<Trip> &trips)
{
    return JournalDay { qint16(year), qint16(month), qint16(day), tripsDistance(trips, DistanceUnit::Kilometre),
        tripsRoute(trips), trips };
}

int key(int year, int month, int day)
{
    return Calendar::dateKey(year, month, day);
}

} // namespace

class TestTripCompletions : public QObject
{
    Q_OBJECT
private slots:
    void offersMostUsedFirst();
    void lastDistanceBetweenPlaces();
    void endReadingBefore_data();
    void endReadingBefore();
    void endReadingOfHandEditedOrder();
    void tripsAddUp_data();
    void tripsAddUp();
};

void TestTripCompletions::offersMostUsedFirst()
{
    Journal journal;
    // "Office" three times, "Home" twice, "Depot" and "Port" once each: the newer of those first.
    journal.setDays({
        dayWith(
            2026, 3, 2, { trip(0, 100, QStringLiteral("Home"), QStringLiteral("Office"), QStringLiteral("Audit")) }),
        dayWith(2026, 3, 1,
            { trip(0, 100, QStringLiteral("Office"), QStringLiteral("Port"), QStringLiteral("Delivery")),
                trip(100, 200, QStringLiteral(" Office "), QStringLiteral("Home"), QStringLiteral("Audit")) }),
        dayWith(2025, 1, 1, { trip(0, 100, QStringLiteral("Depot"), QStringLiteral(""), QStringLiteral("")) }),
    });
    // " Office " has to count as "Office" without its blanks; otherwise both it and "Home" would
    // have two uses. The empty destination and purpose of the oldest trip add no entry.
    const TripCompletions completions(journal);
    QCOMPARE(completions.places(),
        QStringList(
            { QStringLiteral("Office"), QStringLiteral("Home"), QStringLiteral("Port"), QStringLiteral("Depot") }));
    QCOMPARE(completions.purposes(), QStringList({ QStringLiteral("Audit"), QStringLiteral("Delivery") }));
    QVERIFY(completions.visited().isEmpty());
}

void TestTripCompletions::lastDistanceBetweenPlaces()
{
    Journal journal;
    const QString home = QStringLiteral("Home");
    const QString office = QStringLiteral("Office");
    journal.setDays({
        // The newest trip Home to Office, by time within its day.
        dayWith(2026, 5, 2,
            { trip(0, 123, home, office, {}, QTime(7, 0)), trip(123, 250, home, office, {}, QTime(17, 0)) }),
        dayWith(2026, 5, 1, { trip(0, 999, home, office) }),
        // Driven only the other way.
        dayWith(2026, 4, 1, { trip(0, 77, QStringLiteral("Port"), home) }),
    });
    const TripCompletions completions(journal);
    // The 17:00 trip wins, with 250 - 123 = 127 tenths. The 7:00 trip would give 123 and the older
    // day 999.
    QCOMPARE(completions.lastDistance(home, office), std::optional<qint64>(127));
    // No trip runs from Home to Port, so the 77 tenths driven from Port to Home are used instead.
    QCOMPARE(completions.lastDistance(home, QStringLiteral("Port")), std::optional<qint64>(77));
    QCOMPARE(completions.lastDistance(office, QStringLiteral("Port")), std::nullopt);
    QCOMPARE(completions.lastDistance(home, QString()), std::nullopt);
}

void TestTripCompletions::endReadingBefore_data()
{
    QTest::addColumn<int>("dateKey");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<std::optional<qint64>>("expected");
    // The result is the end reading of the last trip on the nearest earlier day that has trips. A
    // skipped key of 0 leaves no day out.
    QTest::newRow("same month, earlier day") << key(2026, 2, 10) << 0 << std::optional<qint64>(5200);
    // "Before" is strict, so the 9th itself does not count. The 5th has no trips and is passed
    // over, which leads back to 31 January and 4100.
    QTest::newRow("day itself not before itself") << key(2026, 2, 9) << 0 << std::optional<qint64>(4100);
    QTest::newRow("across a month") << key(2026, 2, 1) << 0 << std::optional<qint64>(4100);
    QTest::newRow("across a year") << key(2026, 1, 1) << 0 << std::optional<qint64>(3000);
    QTest::newRow("the edited day skipped") << key(2026, 2, 10) << key(2026, 2, 9) << std::optional<qint64>(4100);
    QTest::newRow("none before") << key(2025, 12, 31) << 0 << std::optional<qint64>();
    // A key with day 0 sorts after all of February and before 1 March, so it asks for the state at
    // the start of a month.
    QTest::newRow("month before, no day chosen") << key(2026, 3, 0) << 0 << std::optional<qint64>(5200);
}

void TestTripCompletions::endReadingBefore()
{
    QFETCH(int, dateKey);
    QFETCH(int, skipped);
    QFETCH(std::optional<qint64>, expected);
    Journal journal;
    journal.setDays({
        // The day's last trip counts, not its highest reading.
        dayWith(2026, 2, 9, { trip(4100, 5000), trip(5000, 5200) }),
        JournalDay { 2026, 2, 5, 12, QStringLiteral("no trips") },
        dayWith(2026, 1, 31, { trip(4000, 4100) }),
        dayWith(2025, 12, 31, { trip(2000, 3000) }),
    });
    QCOMPARE(TripCompletions(journal).endReadingBefore(dateKey, skipped), expected);
}

void TestTripCompletions::endReadingOfHandEditedOrder()
{
    // Out of date order and one date twice: date order counts, and the first day of a date.
    Journal journal;
    journal.setDays({
        dayWith(2026, 1, 1, { trip(100, 200) }),
        dayWith(2026, 6, 1, { trip(900, 1000) }),
        dayWith(2026, 1, 1, { trip(300, 400) }),
    });
    // Before March both entries for 1 January qualify, and the first one listed gives 200, not
    // 400. Before July, June gives 1000 although an older day is listed after it.
    const TripCompletions completions(journal);
    QCOMPARE(completions.endReadingBefore(key(2026, 3, 1)), std::optional<qint64>(200));
    QCOMPARE(completions.endReadingBefore(key(2026, 7, 1)), std::optional<qint64>(1000));
}

void TestTripCompletions::tripsAddUp_data()
{
    QTest::addColumn<double>("distance");
    // The unit travels through the table as an int and is cast back in the test, so the enum needs
    // no metatype of its own.
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("expected");
    // Trips of 12.3 km and 0.4 km: 12.7 km, 1.27 mil.
    QTest::newRow("km, equal") << 12.7 << int(DistanceUnit::Kilometre) << true;
    QTest::newRow("mil, equal") << 1.27 << int(DistanceUnit::SwedishMile) << true;
    // The same number in the other unit must not pass: 12.7 mil would be 127 km.
    QTest::newRow("km read as mil") << 12.7 << int(DistanceUnit::SwedishMile) << false;
    QTest::newRow("changed by hand") << 13.0 << int(DistanceUnit::Kilometre) << false;
    QTest::newRow("no distance on the line") << noDistance << int(DistanceUnit::Kilometre) << false;
}

void TestTripCompletions::tripsAddUp()
{
    QFETCH(double, distance);
    QFETCH(int, unit);
    QFETCH(bool, expected);
    // The trips cover 123 and 4 tenths, 127 together, which is 12.7 km or 1.27 mil.
    const JournalDay day { 2026, 1, 1, distance, QString(), { trip(1000, 1123), trip(1123, 1127) } };
    // The leading :: is needed because the test slot has the same name and would hide the free
    // function.
    QCOMPARE(::tripsAddUp(day, DistanceUnit(unit)), expected);
    // A day without trips has nothing to add up.
    QVERIFY(::tripsAddUp(JournalDay { 2026, 1, 1, distance, QString() }, DistanceUnit(unit)));
}

QTEST_GUILESS_MAIN(TestTripCompletions)
#include "tst_tripcompletions.moc"

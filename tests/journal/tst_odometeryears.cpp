#include "common/testsupport.h"

#include "journal/journal.h"
#include "journal/odometeryears.h"

#include <QTest>

namespace {

Trip trip(qint64 start, qint64 end)
{
    Trip t;
    t.startReading = start;
    t.endReading = end;
    return t;
}

JournalDay tripDay(qint16 year, qint16 month, qint16 day, QList<Trip> trips, DistanceUnit unit)
{
    return { year, month, day, tripsDistance(trips, unit), tripsRoute(trips), trips };
}

// The journal of a car driven across New Year: trips in December 2025 and January 2026, a year
// 2024 logged by day distances with readings typed by hand, and 2023 with only a start reading.
Journal journalOfYears(DistanceUnit unit)
{
    Journal journal;
    const double perUnit = unit == DistanceUnit::Kilometre ? 1 : 0.1;
    journal.add({ 2024, 3, 1, 400 * perUnit, QStringLiteral("Depot"), {} });
    journal.add({ 2024, 12, 31, 50.5 * perUnit, QStringLiteral("Depot"), {} });
    journal.add({ 2023, 6, 1, 10 * perUnit, QStringLiteral("Depot"), {} });
    journal.add(tripDay(2025, 12, 31, { trip(100000, 100125), trip(100200, 100300) }, unit));
    journal.add(tripDay(2026, 1, 1, { trip(100300, 100350) }, unit));
    Vehicle vehicle;
    vehicle.years = { { 2023, 4000, std::nullopt }, { 2024, 5000, 10000 }, { 2026, 1, 2 } };
    journal.setVehicle(vehicle);
    return journal;
}

} // namespace

// The odometer at each year's start and end, from trips or typed by hand, and the distance it
// shows that the journal does not hold.
class TestOdometerYears : public QObject
{
    Q_OBJECT

private slots:
    void readingsAndUnloggedDistance_data();
    void readingsAndUnloggedDistance();
};

void TestOdometerYears::readingsAndUnloggedDistance_data()
{
    QTest::addColumn<DistanceUnit>("unit");
    QTest::addRow("km") << DistanceUnit::Kilometre;
    QTest::addRow("mil") << DistanceUnit::SwedishMile;
}

void TestOdometerYears::readingsAndUnloggedDistance()
{
    QFETCH(DistanceUnit, unit);
    TestEnvironment env;
    const QList<OdometerYearSummary> years = odometerYears(journalOfYears(unit), unit);
    const double perUnit = unit == DistanceUnit::Kilometre ? 1 : 0.1;
    QCOMPARE(years.size(), 4);

    // Only a start reading: nothing to compare.
    QCOMPARE(years[0].year, 2023);
    QCOMPARE(years[0].start, 4000);
    QVERIFY(!years[0].end && !years[0].unlogged);
    QCOMPARE(years[0].logged, 10 * perUnit);

    // By hand: 500 km on the odometer, 450.5 km logged.
    QCOMPARE(years[1].year, 2024);
    QVERIFY(!years[1].fromTrips);
    QCOMPARE(years[1].start, 5000);
    QCOMPARE(years[1].end, 10000);
    QCOMPARE(years[1].logged, 450.5 * perUnit);
    QCOMPARE(*years[1].unlogged, 49.5 * perUnit);

    // From the trips; the gap between them (7.5 km) is unlogged. The last trip of 2025 ends
    // where the first of 2026 begins.
    QCOMPARE(years[2].year, 2025);
    QVERIFY(years[2].fromTrips);
    QCOMPARE(years[2].start, 100000);
    QCOMPARE(years[2].end, 100300);
    QCOMPARE(*years[2].unlogged, 7.5 * perUnit);
    // Trips hold over readings typed by hand for the same year.
    QCOMPARE(years[3].year, 2026);
    QCOMPARE(years[3].start, 100300);
    QCOMPARE(years[3].end, 100350);
    QCOMPARE(*years[3].unlogged, 0.0);

    // A few years alone: a year by hand and a year of trips that begins where the year before
    // ends, each as in the whole list.
    const QList<OdometerYearSummary> some = odometerYears(journalOfYears(unit), unit, 2024, 2025);
    QCOMPARE(some.size(), 2);
    QCOMPARE(some[0].year, 2024);
    QCOMPARE(some[0].end, years[1].end);
    QCOMPARE(*some[0].unlogged, *years[1].unlogged);
    QCOMPARE(some[1].year, 2025);
    QCOMPARE(some[1].start, years[2].start);
    QCOMPARE(*some[1].unlogged, *years[2].unlogged);
    QVERIFY(odometerYears(journalOfYears(unit), unit, 2027, 2030).isEmpty());

    // Trips stored out of the order of their times read in that order: the year begins with the
    // morning's trip and ends with the evening's; a trip without a time goes with the one before.
    Journal outOfOrder;
    Trip evening = trip(200300, 200400);
    evening.start = QTime(17, 0);
    Trip untimed = trip(200400, 200450);
    Trip morning = trip(200000, 200100);
    morning.start = QTime(7, 30);
    outOfOrder.add(tripDay(2030, 5, 2, { evening, untimed, morning }, unit));
    const QList<OdometerYearSummary> ordered = odometerYears(outOfOrder, unit);
    QCOMPARE(ordered.size(), 1);
    QCOMPARE(ordered[0].start, 200000);
    QCOMPARE(ordered[0].end, 200450);
}

QTEST_GUILESS_MAIN(TestOdometerYears)
#include "tst_odometeryears.moc"

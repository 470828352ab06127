#include "common/testsupport.h"

#include "journal/journaldisplay.h"
#include "journal/unitconversion.h"

#include <QTest>

// Day distances converted between km and Swedish mil on a change of the unit.
class TestUnitConversion : public QObject
{
    Q_OBJECT

private slots:
    void exactInDecimal_data();
    void exactInDecimal();
    void daysWithTripsFollowTheirTrips();
    void distancesThatDoNotFitStopTheConversion();
};

void TestUnitConversion::exactInDecimal_data()
{
    QTest::addColumn<double>("km");
    QTest::addColumn<double>("mil");

    QTest::newRow("half") << 0.5 << 0.05;
    QTest::newRow("five decimals in mil") << 9.9999 << 0.99999;
    QTest::newRow("whole") << 125.0 << 12.5;
    QTest::newRow("0.3 (binary division is off)") << 0.3 << 0.03;
    QTest::newRow("large") << 99999.0 << 9999.9;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("no distance") << noDistance << noDistance;
    QTest::newRow("hand-edited exponent") << 1e-5 << 1e-6;
}

void TestUnitConversion::exactInDecimal()
{
    QFETCH(double, km);
    QFETCH(double, mil);
    QCOMPARE(convertedDistance(km, DistanceUnit::Kilometre, DistanceUnit::SwedishMile), mil);
    QCOMPARE(convertedDistance(mil, DistanceUnit::SwedishMile, DistanceUnit::Kilometre), km);
    QCOMPARE(convertedDistance(km, DistanceUnit::Kilometre, DistanceUnit::Kilometre), km);
    // What the file writes is the decimal typed.
    if (mil >= 0)
        QCOMPARE(journalDistanceText(convertedDistance(km, DistanceUnit::Kilometre, DistanceUnit::SwedishMile), u'.'),
            journalDistanceText(mil, u'.'));
}

void TestUnitConversion::daysWithTripsFollowTheirTrips()
{
    TestEnvironment env;
    Trip trip;
    trip.startReading = 47500;
    trip.endReading = 47625; // 12.5 km
    // A day line edited by hand to 99 still follows its trips: the readings are in km.
    const QList<JournalDay> days { { 2026, 12, 16, 99, QStringLiteral("A – B"), { trip } },
        { 2026, 12, 15, 0.5, QStringLiteral("Depot"), {} } };
    const UnitConversion toMil = convertedDays(days, DistanceUnit::Kilometre, DistanceUnit::SwedishMile);
    QVERIFY(toMil.tooWide.isEmpty());
    QCOMPARE(toMil.days[0].distance, 1.25);
    QCOMPARE(toMil.days[0].route, days[0].route);
    QCOMPARE(toMil.days[0].trips, days[0].trips);
    QCOMPARE(toMil.days[1].distance, 0.05);
    const UnitConversion back = convertedDays(toMil.days, DistanceUnit::SwedishMile, DistanceUnit::Kilometre);
    QCOMPARE(back.days[0].distance, 12.5);
    QCOMPARE(back.days[1].distance, 0.5);
}

void TestUnitConversion::distancesThatDoNotFitStopTheConversion()
{
    TestEnvironment env;
    const QList<JournalDay> days { { 2026, 12, 16, 0.99999, QString(), {} }, { 2026, 12, 15, 12.5, QString(), {} },
        { 2026, 12, 14, 123456, QString(), {} } };
    const UnitConversion toMil = convertedDays(days, DistanceUnit::Kilometre, DistanceUnit::SwedishMile);
    // .099999 and 12345.6 need seven columns.
    QCOMPARE(toMil.tooWide.size(), 2);
    QCOMPARE(toMil.tooWide[0].day, 16);
    QCOMPARE(toMil.tooWide[1].day, 14);
    const UnitConversion toKm = convertedDays(days, DistanceUnit::SwedishMile, DistanceUnit::Kilometre);
    QCOMPARE(toKm.tooWide.size(), 1);
    QCOMPARE(toKm.tooWide[0].day, 14);
}

QTEST_GUILESS_MAIN(TestUnitConversion)
#include "tst_unitconversion.moc"

#include "journal/import/importplan.h"

#include "journal/import/importbatch.h"

#include "journal/journal.h"

#include <QTest>

// Which imported days are new, which add trips to a day, which are there already and which
// clash with another entry of their date.
class TestImportPlan : public QObject
{
    Q_OBJECT

private slots:
    void daysSortedByWhatTheJournalHolds();
    void applyAddsAndExtends();
    void filesChainedTogetherInTimeOrder();
    void chainEndsAtTheHighestReading();
    void nextReadingFromTripsOrTheVehicle();
};

namespace {

Trip trip(int hour, qint64 start, qint64 end)
{
    Trip t;
    t.start = QTime(hour, 0);
    t.startReading = start;
    t.endReading = end;
    t.from = QStringLiteral("A");
    t.to = QStringLiteral("B");
    return t;
}

JournalDay day(int dayOfMonth, QList<Trip> trips)
{
    JournalDay d { 2026, 3, qint16(dayOfMonth) };
    d.trips = std::move(trips);
    d.distance = tripsDistance(d.trips, DistanceUnit::Kilometre);
    d.route = tripsRoute(d.trips);
    return d;
}

Journal journal()
{
    Journal j;
    j.setDays({ day(20, { trip(8, 1000, 1100) }), { 2026, 3, 19, 25, QStringLiteral("typed") },
        day(18, { trip(8, 800, 900) }) });
    return j;
}

} // namespace

void TestImportPlan::daysSortedByWhatTheJournalHolds()
{
    const QList<JournalDay> imported {
        day(18, { trip(8, 5000, 5100) }), // same time and distance, other readings: there already
        day(18, { trip(17, 900, 1000) }), // same distance at another time: another trip
        day(20, { trip(8, 1000, 1100), trip(12, 1100, 1150) }), // one more trip: extends
        { 2026, 3, 19, 25, QStringLiteral("csv") }, // same distance
        { 2026, 3, 19, 26, QStringLiteral("csv") }, // a typed day of another distance: clashes
        day(21, { trip(7, 2000, 2050) }), // new
        day(21, { trip(7, 2000, 2050) }), // the same again within the import
        day(21, { trip(17, 2050, 2090) }), // more of that new day
    };
    const ImportPlan plan = planImport(journal(), imported, DistanceUnit::Kilometre);
    QCOMPARE(plan.duplicates.size(), 3);
    QCOMPARE(plan.duplicates[0].day, 18);
    QCOMPARE(plan.duplicates[1].day, 19);
    QCOMPARE(plan.duplicates[2].day, 21);
    QCOMPARE(plan.conflicts.size(), 1);
    QCOMPARE(plan.conflicts[0].distance, 26.0);
    QCOMPARE(plan.extended.size(), 2);
    QCOMPARE(plan.extended[0].day, 18);
    QCOMPARE(plan.extended[0].trips.size(), 2);
    QCOMPARE(plan.extended[0].distance, 20.0);
    // The trip it holds already is not added twice.
    QCOMPARE(plan.extended[1].trips.size(), 2);
    QCOMPARE(plan.extended[1].trips[1].start, QTime(12, 0));
    QCOMPARE(plan.extended[1].distance, 15.0);
    QCOMPARE(plan.added.size(), 1);
    QCOMPARE(plan.added[0].trips.size(), 2);
    QCOMPARE(plan.added[0].distance, 9.0);
    QCOMPARE(plan.added[0].route, QStringLiteral("A – B\nA – B"));
}

void TestImportPlan::applyAddsAndExtends()
{
    Journal j = journal();
    QCOMPARE(lastReading(j), 1100);
    const ImportPlan plan = planImport(j,
        { day(20, { trip(12, 1100, 1150) }), day(22, { trip(7, 1150, 1200) }), { 2026, 3, 1, 3, QString() } },
        DistanceUnit::Kilometre);
    QVERIFY(applyImport(j, plan));
    QCOMPARE(j.count(), 5);
    QCOMPARE(j.days()[0].day, 22);
    QCOMPARE(j.day(2026, 3, 20)->trips.size(), 2);
    QCOMPARE(j.day(2026, 3, 1)->distance, 3.0);
    QCOMPARE(lastReading(j), 1200);
    // Nothing of it twice, also when read again with readings chained from further on.
    for (const qint64 start : { 1100, 1200 }) {
        const ImportPlan again = planImport(j, { day(20, { trip(12, start, start + 50) }) }, DistanceUnit::Kilometre);
        QVERIFY(again.added.isEmpty() && again.extended.isEmpty());
        QCOMPARE(again.duplicates.size(), 1);
    }
}

// Tracks of several files: their trips' readings follow each other in time order across the
// files, from the journal's highest reading, without gaps where a day was left out; readings a
// file holds stay as written.
void TestImportPlan::filesChainedTogetherInTimeOrder()
{
    const auto source = [](bool chained, QList<JournalDay> days) {
        ImportSource s { QStringLiteral("f"), {}, chained };
        s.result.days = std::move(days);
        return s;
    };
    const QList<ImportSource> sources {
        // As the readers give them: chained from 0 within the file.
        source(true, { day(18, { trip(8, 0, 100) }), day(25, { trip(9, 100, 150) }), day(27, { trip(9, 150, 170) }) }),
        source(true, { day(26, { trip(7, 0, 30), trip(16, 30, 35) }) }),
        source(false, { day(28, { trip(8, 7000, 7010) }) }),
    };
    const ImportPlan plan = planSources(journal(), sources, 1100, DistanceUnit::Kilometre);
    // 2026-03-18 at 8:00 over 100 is the journal's trip: left out, and the chain goes on without it.
    QCOMPARE(plan.duplicates.size(), 1);
    QCOMPARE(plan.added.size(), 4);
    QList<qint64> readings;
    for (const JournalDay &d : plan.added) {
        for (const Trip &t : d.trips)
            readings << t.startReading << t.endReading;
    }
    QCOMPARE(readings, (QList<qint64> { 1100, 1150, 1150, 1180, 1180, 1185, 1185, 1205, 7000, 7010 }));
    QCOMPARE(plan.added[1].distance, 3.5);
    // The sources are left as read.
    QCOMPARE(sources[1].result.days[0].trips[0].startReading, 0);
}

void TestImportPlan::chainEndsAtTheHighestReading()
{
    ImportSource source { QStringLiteral("f"), {}, true };
    source.result.days = { day(25, { trip(8, 0, 5), trip(9, 5, 15) }), day(26, { trip(8, 15, 20) }) };
    QList<ImportSource> sources { source };
    chainReadings(sources, maximumReading - 10, DistanceUnit::Kilometre);
    const ImportResult &result = sources[0].result;
    QCOMPARE(result.days.size(), 2);
    QCOMPARE(result.days[0].trips.size(), 1);
    QCOMPARE(result.days[0].trips[0].endReading, maximumReading - 5);
    QCOMPARE(result.days[0].distance, 0.5);
    QCOMPARE(result.days[1].trips[0].endReading, maximumReading);
    QCOMPARE(result.problems.size(), 1);
    QCOMPARE(result.problems[0].reason, ImportProblem::Reason::BadReadings);
}

void TestImportPlan::nextReadingFromTripsOrTheVehicle()
{
    Journal empty;
    QCOMPARE(lastReading(empty), 0);
    Vehicle vehicle;
    vehicle.startReading = 5000;
    empty.setVehicle(vehicle);
    QCOMPARE(lastReading(empty), 5000);
    Journal withTrips = journal();
    QCOMPARE(lastReading(withTrips), 1100);
    vehicle.startReading = 500;
    withTrips.setVehicle(vehicle);
    QCOMPARE(lastReading(withTrips), 1100);
}

QTEST_GUILESS_MAIN(TestImportPlan)
#include "tst_importplan.moc"

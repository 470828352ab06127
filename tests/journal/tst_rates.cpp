/*
 * Checks the table of mileage rates that a vehicle carries, from single lines to the value of a
 * whole period. Rates are written and parsed as lines, looked up by date, kind and fuel in the
 * Swedish preset, and then applied to journals built from rows of dates and distances. The last
 * tests keep the table in a data file, with and without a car and with a damaged line. Rates are
 * per kilometre throughout, while distances follow the unit of the journal, so expected amounts
 * depend on both.
 */
#include "common/testsupport.h"

#include "journal/journal.h"
#include "journal/journalfile.h"
#include "journal/rates.h"

#include <QTest>

namespace {

using Kind = Vehicle::Kind;
using Fuel = Vehicle::Fuel;

// An empty fuel makes the rate apply to every fuel. The two amounts are per kilometre, what is
// paid first and what is tax-free second; swapping them would still compile.
Rate rate(const char *from, Kind kind, std::optional<Fuel> fuel, double paid, double taxFree)
{
    return { QDate::fromString(QLatin1String(from), Qt::ISODate), kind, fuel, paid, taxFree };
}

// Readings are in tenths of a kilometre, so 10000 to 10125 is 12.5 km. Places and time are left
// empty, since the value depends on length and kind.
Trip trip(qint64 start, qint64 end, TripKind kind)
{
    Trip t;
    t.startReading = start;
    t.endReading = end;
    t.kind = kind;
    return t;
}

// Takes the first preset whose name starts with Sweden, and gives an empty list if there is none.
// swedishPreset() checks that the list is not empty, so a renamed preset shows up there.
QList<Rate> swedenRates()
{
    for (const RatePreset &preset : ratePresets()) {
        if (preset.name.startsWith(u"Sweden"))
            return preset.rates;
    }
    return {};
}

// One day of a valuation row. The date is ISO text and points to a string literal, so it stays
// valid however often the row is copied.
struct DayDistance {
    const char *date;
    double distance;
};

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Fuel)
Q_DECLARE_METATYPE(DistanceUnit)
Q_DECLARE_METATYPE(QList<Rate>)
Q_DECLARE_METATYPE(QList<DayDistance>)

// A journal's table of rates: its data lines, the rate in force on a date for a car, the presets
// the program carries, and what a period comes to, split into its tax-free and taxable parts.
class TestRates : public QObject
{
    Q_OBJECT

private slots:
    void lineRoundTrips();
    void linesThatDoNotRead_data();
    void linesThatDoNotRead();
    void swedishPreset_data();
    void swedishPreset();
    void valuation_data();
    void valuation();
    void tripsCountBusinessOnly();
    void presetsThatDoNotRead();
    void keptInTheDataFile();
    void damagedRateLineIsReportedAndKept();
};

// Covers a rate for every fuel, one for a single fuel, and one with many decimals and a tax-free
// part of 0. Two lines are then compared literally, since a round trip alone would not notice a
// format changed in both writer and parser.
void TestRates::lineRoundTrips()
{
    for (const Rate &r : { rate("2023-01-01", Kind::OwnCar, std::nullopt, 3, 2.5),
             rate("2024-07-01", Kind::BenefitCar, Fuel::Electric, 0.95, 0.95),
             rate("2025-02-28", Kind::CompanyCar, Fuel::Other, 0.123456, 0) }) {
        const QString line = rateLine(r);
        // A number written with an exponent would contain a small e. The letters for kind and fuel
        // seen here are capitals, so they do not disturb the check.
        QVERIFY2(!line.contains(u'e'), qPrintable(line));
        QCOMPARE(parseRateLine(line), r);
    }
    // A rate for every fuel leaves the fuel field empty but keeps its tab, so the amounts stay in
    // the same fields.
    QCOMPARE(rateLine(rate("2023-01-01", Kind::OwnCar, std::nullopt, 3, 2.5)),
        QStringLiteral("'R\t2023-01-01\tO\t\t3\t2.5"));
    QCOMPARE(rateLine(rate("2023-01-01", Kind::BenefitCar, Fuel::PlugInHybrid, 1.2, 1.2)),
        QStringLiteral("'R\t2023-01-01\tB\tH\t1.2\t1.2"));
}

// None of these lines gives a rate. The second column tells a damaged rate from a comment that
// merely begins with the same letter, and it turns on the number of fields, five after the letter.
void TestRates::linesThatDoNotRead_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("rateForm"); // counted as the table's (and so damaged), not a plain comment
    // An empty date still leaves five fields, so the line belongs to the table and is damaged.
    QTest::newRow("no date") << QStringLiteral("'R\t\tO\t\t2.5\t2.5") << true;
    QTest::newRow("impossible date") << QStringLiteral("'R\t2023-02-30\tO\t\t2.5\t2.5") << true;
    QTest::newRow("unknown kind") << QStringLiteral("'R\t2023-01-01\tQ\t\t2.5\t2.5") << true;
    QTest::newRow("unknown fuel") << QStringLiteral("'R\t2023-01-01\tB\tZ\t2.5\t2.5") << true;
    // Only a point is taken as the decimal sign, so the file reads the same whatever language the
    // computer uses.
    QTest::newRow("comma") << QStringLiteral("'R\t2023-01-01\tO\t\t2,5\t2.5") << true;
    QTest::newRow("negative") << QStringLiteral("'R\t2023-01-01\tO\t\t-1\t2.5") << true;
    // A missing amount is damage and not a rate of 0, which would silently value the distance at
    // nothing.
    QTest::newRow("empty rate") << QStringLiteral("'R\t2023-01-01\tO\t\t\t2.5") << true;
    QTest::newRow("a note") << QStringLiteral("'R\tremember the receipts") << false;
    QTest::newRow("six fields") << QStringLiteral("'R\t2023-01-01\tO\t\t2.5\t2.5\tx") << false;
}

// Both answers matter: taking a note for a rate would report damage where there is none, and
// taking a damaged rate for a note would hide it.
void TestRates::linesThatDoNotRead()
{
    QFETCH(QString, line);
    QFETCH(bool, rateForm);
    QCOMPARE(isRateLine(line), rateForm);
    QVERIFY(!parseRateLine(line));
}

// Rates are given per Swedish mile, 10 km, so 25.0 here is 2.50 per kilometre in the preset.
void TestRates::swedishPreset_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Fuel>("fuel");
    QTest::addColumn<double>("perMil"); // -1: no rate
    QTest::newRow("own petrol") << Kind::OwnCar << Fuel::PetrolOrDiesel << 25.0;
    QTest::newRow("own electric") << Kind::OwnCar << Fuel::Electric << 25.0;
    QTest::newRow("benefit petrol") << Kind::BenefitCar << Fuel::PetrolOrDiesel << 12.0;
    QTest::newRow("benefit hybrid") << Kind::BenefitCar << Fuel::PlugInHybrid << 12.0;
    QTest::newRow("benefit electric") << Kind::BenefitCar << Fuel::Electric << 9.5;
    QTest::newRow("benefit other") << Kind::BenefitCar << Fuel::Other << 12.0;
    QTest::newRow("company car") << Kind::CompanyCar << Fuel::PetrolOrDiesel << -1.0;
}

// Looks up each kind and fuel just before the table begins, on its first day and several years
// later.
void TestRates::swedishPreset()
{
    QFETCH(Kind, kind);
    QFETCH(Fuel, fuel);
    QFETCH(double, perMil);
    const QList<Rate> rates = swedenRates();
    QVERIFY(!rates.isEmpty());
    // From 2023 on; nothing before.
    QVERIFY(!rateOn(rates, QDate(2022, 12, 31), kind, fuel));
    // The date a rate starts from is included, so New Year's Day already has it.
    const std::optional<Rate> found = rateOn(rates, QDate(2023, 1, 1), kind, fuel);
    // The -1 of the company car row stands for no rate at all; a rate of 0 would count as found.
    QCOMPARE(found.has_value(), perMil >= 0);
    if (found) {
        QCOMPARE(ratePerUnit(found->paidPerKm, DistanceUnit::SwedishMile), perMil);
        // In this preset the whole payment is tax-free, so valuations that use it expect the same
        // amount in both columns.
        QCOMPARE(found->taxFreePerKm, found->paidPerKm);
        // The whole rate is compared, its starting date too, so a newer entry added to the preset
        // before 2027 fails here even with the same amounts.
        QCOMPARE(rateOn(rates, QDate(2026, 12, 31), kind, fuel), found);
    }
}

// Each row holds a table, a car, the unit of the distances, the days, and what they should come
// to. Days are given without trips, so their whole distance counts.
void TestRates::valuation_data()
{
    QTest::addColumn<QList<Rate>>("rates");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Fuel>("fuel");
    QTest::addColumn<DistanceUnit>("unit");
    QTest::addColumn<QList<DayDistance>>("days");
    // One part for each rate that was used, not for each day or year. Distance without a rate
    // makes no part, so the number can be 0.
    QTest::addColumn<int>("parts");
    // Amounts are whole hundredths, so they are compared exactly and a rounding that goes one off
    // is seen.
    QTest::addColumn<qint64>("cents");
    // The tax-free amount does not exceed what is paid: 10 km paid at 2.00 with 2.50 tax-free
    // gives 2000 in both columns, not 2500.
    QTest::addColumn<qint64>("taxFreeCents");
    // Distance that no rate covers, in the unit of the row. It is reported apart so that it is not
    // mistaken for distance worth nothing.
    QTest::addColumn<double>("unrated");

    // Rows that use this table follow the preset, so new Swedish rates can change what they should
    // expect. Rows with a table of their own do not depend on it.
    const QList<Rate> sweden = swedenRates();
    const auto km = DistanceUnit::Kilometre;
    const auto mil = DistanceUnit::SwedishMile;
    // 112.3 km × 2.50 = 280.75, two years at the same rate in one part.
    QTest::newRow("own car, km") << sweden << Kind::OwnCar << Fuel::PetrolOrDiesel << km
                                 << QList<DayDistance> { { "2023-06-01", 100 }, { "2024-02-01", 12.3 } } << 1
                                 << qint64(28075) << qint64(28075) << 0.0;
    // 12.34 mil × 9.50 = 117.23
    QTest::newRow("benefit electric, mil")
        << sweden << Kind::BenefitCar << Fuel::Electric << mil << QList<DayDistance> { { "2023-05-05", 12.34 } } << 1
        << qint64(11723) << qint64(11723) << 0.0;
    // 10.05 km × 1.20 = 12.06
    QTest::newRow("benefit hybrid, km") << sweden << Kind::BenefitCar << Fuel::PlugInHybrid << km
                                        << QList<DayDistance> { { "2025-01-31", 10.05 } } << 1 << qint64(1206)
                                        << qint64(1206) << 0.0;
    // 0.3 km × 0.95 = 0.285 exactly, rounded half away from zero: 0.29 (the binary product is
    // 0.28499999...).
    QTest::newRow("half up in decimal") << sweden << Kind::BenefitCar << Fuel::Electric << km
                                        << QList<DayDistance> { { "2023-01-01", 0.3 } } << 1 << qint64(29) << qint64(29)
                                        << 0.0;
    // Before the first rate: unvalued.
    QTest::newRow("before the table") << sweden << Kind::OwnCar << Fuel::Electric << km
                                      << QList<DayDistance> { { "2022-12-31", 50 }, { "2023-01-01", 4 } } << 1
                                      << qint64(1000) << qint64(1000) << 50.0;
    // The table has rates for this date, but none for a company car, so all 7.5 km are left
    // unvalued.
    QTest::newRow("no rate for the kind")
        << sweden << Kind::CompanyCar << Fuel::Electric << km << QList<DayDistance> { { "2023-03-01", 7.5 } } << 0
        << qint64(0) << qint64(0) << 7.5;
    // The employer pays 30 kr/mil: 100 km are 300.00, 250.00 of them tax-free.
    QTest::newRow("employer above tax-free")
        << QList<Rate> { rate("2023-01-01", Kind::OwnCar, std::nullopt, 3, 2.5) } << Kind::OwnCar << Fuel::Other << km
        << QList<DayDistance> { { "2023-09-09", 100 } } << 1 << qint64(30000) << qint64(25000) << 0.0;
    // 3.3 mil × 30.50 = 100.65, × 25 = 82.50: 18.15 taxable.
    QTest::newRow("employer above tax-free, mil")
        << QList<Rate> { rate("2023-01-01", Kind::OwnCar, std::nullopt, 3.05, 2.5) } << Kind::OwnCar << Fuel::Other
        << mil << QList<DayDistance> { { "2023-09-09", 3.3 } } << 1 << qint64(10065) << qint64(8250) << 0.0;
    // Paid below the tax-free rate: all of it tax-free.
    QTest::newRow("employer below tax-free")
        << QList<Rate> { rate("2023-01-01", Kind::OwnCar, std::nullopt, 2, 2.5) } << Kind::OwnCar << Fuel::Other << km
        << QList<DayDistance> { { "2023-09-09", 10 } } << 1 << qint64(2000) << qint64(2000) << 0.0;
    // The rate of each day's date: 10 km × 1.85 on New Year's Eve, 10 km × 2.50 the next day.
    QTest::newRow("rate changes on a date") << QList<Rate> { rate("2023-01-01", Kind::OwnCar, std::nullopt, 2.5, 2.5),
        rate("2009-01-01", Kind::OwnCar, std::nullopt, 1.85, 1.85) }
                                            << Kind::OwnCar << Fuel::PetrolOrDiesel << km
                                            << QList<DayDistance> { { "2022-12-31", 10 }, { "2023-01-01", 10 } } << 2
                                            << qint64(4350) << qint64(4350) << 0.0;
    // On the same date the car's own fuel wins over every fuel.
    QTest::newRow("own fuel wins") << QList<Rate> { rate("2023-01-01", Kind::BenefitCar, Fuel::Electric, 0.95, 0.95),
        rate("2023-01-01", Kind::BenefitCar, std::nullopt, 1.2, 1.2) }
                                   << Kind::BenefitCar << Fuel::Electric << km
                                   << QList<DayDistance> { { "2023-02-01", 100 } } << 1 << qint64(9500) << qint64(9500)
                                   << 0.0;
    // A day without a distance counts nothing.
    QTest::newRow("day without distance")
        << sweden << Kind::OwnCar << Fuel::Electric << km << QList<DayDistance> { { "2023-02-01", noDistance } } << 0
        << qint64(0) << qint64(0) << 0.0;
}

// Builds a journal and a vehicle from the row, values a long interval and checks the totals as
// well as the parts they consist of.
void TestRates::valuation()
{
    QFETCH(QList<Rate>, rates);
    QFETCH(Kind, kind);
    QFETCH(Fuel, fuel);
    QFETCH(DistanceUnit, unit);
    QFETCH(QList<DayDistance>, days);
    QFETCH(int, parts);
    QFETCH(qint64, cents);
    QFETCH(qint64, taxFreeCents);
    QFETCH(double, unrated);

    Journal journal;
    for (const DayDistance &d : days) {
        const QDate date = QDate::fromString(QLatin1String(d.date), Qt::ISODate);
        // The casts are needed because an initialiser in braces does not accept narrowing from int
        // to qint16.
        journal.add({ qint16(date.year()), qint16(date.month()), qint16(date.day()), d.distance, QString(), {} });
    }
    Vehicle vehicle;
    vehicle.kind = kind;
    vehicle.fuel = fuel;
    // The table goes in just as the row lists it, sometimes with the newest rate first. The
    // valuation must find the right one without relying on the order.
    vehicle.rates = rates;
    journal.setVehicle(vehicle);

    // The interval is far wider than the dates in the rows, so a day left unvalued is due to the
    // rates and not to the limits.
    const AllowanceValuation value = allowanceValuation(journal, QDate(2000, 1, 1), QDate(2030, 12, 31), unit);
    QVERIFY(value.valid);
    QCOMPARE(value.parts.size(), parts);
    QCOMPARE(value.cents, cents);
    QCOMPARE(value.taxFreeCents, taxFreeCents);
    QCOMPARE(value.taxableCents(), cents - taxFreeCents);
    QCOMPARE(value.unrated, unrated);
    qint64 sum = 0;
    // The total must be the sum of the rounded parts, so that a report listing them adds up to the
    // cent.
    for (const RatedDistance &part : value.parts)
        sum += part.cents;
    QCOMPARE(sum, cents);
}

// Shows that a day with trips counts by the kind of each trip, while a day without any counts in
// full.
void TestRates::tripsCountBusinessOnly()
{
    Journal journal;
    // 12.5 km of business, 5 km private and 2.5 km of commuting, each trip starting where the one
    // before ended. Only the first is to be paid for.
    const QList<Trip> trips { trip(10000, 10125, TripKind::Business), trip(10125, 10175, TripKind::Private),
        trip(10175, 10200, TripKind::Commute) };
    journal.add({ 2023, 4, 3, tripsDistance(trips, DistanceUnit::Kilometre), tripsRoute(trips), trips });
    // A day logged without trips is valued whole.
    journal.add({ 2023, 4, 4, 10, QStringLiteral("Depot"), {} });
    Vehicle vehicle;
    // Kind and fuel keep their defaults. The 2.50 per km expected below is the preset's rate for
    // an own car, so another default kind would break the sums.
    vehicle.rates = swedenRates();
    journal.setVehicle(vehicle);

    // 12.5 km of business and 10 km: 22.5 × 2.50 = 56.25.
    const AllowanceValuation value
        = allowanceValuation(journal, QDate(2023, 4, 1), QDate(2023, 4, 30), DistanceUnit::Kilometre);
    QCOMPARE(value.cents, 5625);
    QCOMPARE(value.parts.size(), 1);
    // Both days fall under the same rate and are gathered in one part: 12.5 + 10 = 22.5.
    QCOMPARE(value.parts[0].distance, 22.5);
    // Outside the interval nothing counts.
    QCOMPARE(allowanceValuation(journal, QDate(2023, 4, 4), QDate(2023, 4, 4), DistanceUnit::Kilometre).cents, 2500);
}

// A preset is a line with its name, a tab and the Swedish name, followed by rate lines. The first
// case is the valid one, and each case after it takes away or spoils one thing.
void TestRates::presetsThatDoNotRead()
{
    QVERIFY(parseRatePreset("Name\tX\n'R\t2023-01-01\tO\t\t2.5\t2.5\n"));
    QCOMPARE(parseRatePreset("Name\tX\n'R\t2023-01-01\tO\t\t2.5\t2.5\n")->swedishName, QStringLiteral("X"));
    QVERIFY(!parseRatePreset("'R\t2023-01-01\tO\t\t2.5\t2.5\n")); // no name
    QVERIFY(!parseRatePreset("Name\tX\n")); // no rate
    // One bad rate rejects the whole preset. A data file is treated more mildly: there the good
    // rates are kept and the bad line is reported.
    QVERIFY(!parseRatePreset("Name\tX\n'R\t2023-01-01\tO\t\t2,5\t2.5\n")); // a rate that does not read
}

// Follows one file through three saves: rates without a car, rates with a car, and neither. Each
// save is compared byte for byte, so the place and order of the lines count as well as their
// contents.
void TestRates::keptInTheDataFile()
{
    TestEnvironment env;
    // The saved file ends its lines with a carriage return and line feed, so the expected bytes
    // spell them out.
    const QByteArray header = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n";
    const QByteArray day = "2026-12-16     25 Home - Office\r\n";
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure."),
        QStringLiteral("2026-12-16     25 Home - Office") });
    JournalFile file(env.dataFile());
    Journal journal;
    file.load(journal);

    // Rates without a car: their lines alone, in the order the table holds them.
    Vehicle vehicle;
    // The newer rate is put first on purpose for the comparison: saving keeps this order, while
    // loading gives the table sorted.
    vehicle.rates = { rate("2024-01-01", Kind::OwnCar, std::nullopt, 3, 2.5),
        rate("2023-01-01", Kind::BenefitCar, Fuel::Electric, 0.95, 0.95) };
    journal.setVehicle(vehicle);
    QVERIFY(file.save(journal).saved());
    QCOMPARE(env.readDataFile(), header + "'R\t2024-01-01\tO\t\t3\t2.5\r\n'R\t2023-01-01\tB\tE\t0.95\t0.95\r\n" + day);
    Journal loaded;
    JournalFile again(env.dataFile());
    QVERIFY(again.load(loaded).damagedLines.isEmpty());
    // The loaded table is sorted, so the one in memory has to be sorted the same way before they
    // can be equal. That also makes the next save write 2023 before 2024.
    sortRates(vehicle.rates);
    QCOMPARE(loaded.vehicle().rates, vehicle.rates);
    // Rates alone do not make a car, even though they are kept in the vehicle.
    QVERIFY(!loaded.vehicle().hasCar());

    // With a car, after its line; read back whole.
    vehicle.registration = QStringLiteral("ABC 123");
    loaded.setVehicle(vehicle);
    QVERIFY(again.save(loaded).saved());
    QCOMPARE(env.readDataFile(),
        header + vehicleLine(vehicle).toUtf8()
            + "\r\n'R\t2023-01-01\tB\tE\t0.95\t0.95\r\n'R\t2024-01-01\tO\t\t3\t2.5\r\n" + day);
    Journal third;
    JournalFile thirdFile(env.dataFile());
    thirdFile.load(third);
    // Compares the whole vehicle, so the registration and every rate must have come back.
    QCOMPARE(third.vehicle(), vehicle);

    // No rates and no car: the file as it always was.
    third.setVehicle(Vehicle());
    QVERIFY(thirdFile.save(third).saved());
    QCOMPARE(env.readDataFile(), header + day);
}

void TestRates::damagedRateLineIsReportedAndKept()
{
    TestEnvironment env;
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure."),
        QStringLiteral("'R\t2023-01-01\tO\t\t2.5\t2.5"), QStringLiteral("'R\t2023-13-01\tO\t\t2.5\t2.5"),
        QStringLiteral("2026-12-16     25 Home - Office") });
    // Taken before loading and saving, as the bytes that the kept copy is compared with at the
    // end.
    const QByteArray original = env.readDataFile();
    JournalFile file(env.dataFile(), env.programFolder() + QStringLiteral("/backups"));
    Journal journal;
    const LoadReport report = file.load(journal);
    QCOMPARE(journal.vehicle().rates.size(), 1);
    QCOMPARE(report.damagedLines.size(), 1);
    // Lines are counted from 1 and the two header lines are included, so the second rate is number
    // 4.
    QCOMPARE(report.damagedLines[0].number, 4);
    QCOMPARE(report.damagedLines[0].reason, DamagedLine::Reason::Rate);
    verifySaveKeepsDamagedCopy(file, journal, original);
}

QTEST_GUILESS_MAIN(TestRates)
#include "tst_rates.moc"

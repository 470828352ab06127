#include "common/testsupport.h"

#include "core/clock.h"
#include "journal/journal.h"
#include "journal/journalfile.h"
#include "journal/vehicle.h"

#include <QTest>

namespace {

const QByteArray header = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n";

Vehicle volvo()
{
    Vehicle v;
    v.registration = QStringLiteral("ABC 123");
    v.makeAndModel = QStringLiteral("Volvo V70");
    v.kind = Vehicle::Kind::BenefitCar;
    v.fuel = Vehicle::Fuel::PlugInHybrid;
    v.startReading = 47500;
    v.years = { { 2025, 47500, std::nullopt }, { 2026, std::nullopt, 59905 } };
    return v;
}

} // namespace

Q_DECLARE_METATYPE(Vehicle)

// The journal's car in its data file: one comment line after the two the program always writes,
// kept through load, save, restore and the change history's seal, absent when there is no car.
class TestVehicle : public QObject
{
    Q_OBJECT

private slots:
    void lineRoundTrips_data();
    void lineRoundTrips();
    void linesThatDoNotRead_data();
    void linesThatDoNotRead();
    void fileWithoutVehicleIsUnchanged();
    void vehicleKeptThroughSaveLoadAndRestore();
    void damagedOrSecondVehicleLineIsReportedAndKept();
    void sealCoversTheVehicleLine();
};

void TestVehicle::lineRoundTrips_data()
{
    QTest::addColumn<Vehicle>("vehicle");
    QTest::addColumn<QString>("line");

    QTest::newRow("full") << volvo() << QStringLiteral("'C\tABC 123\tVolvo V70\tB\tH\t4750\t2025=4750/\t2026=/5990.5");
    Vehicle bare;
    bare.registration = QStringLiteral("XYZ 987");
    QTest::newRow("registration only") << bare << QStringLiteral("'C\tXYZ 987\t\tO\tP\t");
    Vehicle electric;
    electric.kind = Vehicle::Kind::CompanyCar;
    electric.fuel = Vehicle::Fuel::Electric;
    QTest::newRow("kind and fuel only") << electric << QStringLiteral("'C\t\t\tC\tE\t");
    Vehicle other;
    other.fuel = Vehicle::Fuel::Other;
    other.makeAndModel = QStringLiteral("Saab\t9-3\nAero"); // written as blanks
    QTest::newRow("blanks for tabs and breaks") << other << QStringLiteral("'C\t\tSaab 9-3 Aero\tO\tX\t");
}

void TestVehicle::lineRoundTrips()
{
    QFETCH(Vehicle, vehicle);
    QFETCH(QString, line);
    QCOMPARE(vehicleLine(vehicle), line);
    QVERIFY(isVehicleLine(line));
    const std::optional<Vehicle> read = parseVehicleLine(line);
    QVERIFY(read);
    QCOMPARE(vehicleLine(*read), line);
}

void TestVehicle::linesThatDoNotRead_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("vehicleForm"); // false: a plain comment

    QTest::newRow("a note") << QStringLiteral("'C note") << false;
    QTest::newRow("too few fields") << QStringLiteral("'C\tABC\tVolvo\tO\tP") << false;
    QTest::newRow("unknown kind") << QStringLiteral("'C\tABC\tVolvo\tZ\tP\t") << true;
    QTest::newRow("unknown fuel") << QStringLiteral("'C\tABC\tVolvo\tO\tD\t") << true;
    QTest::newRow("reading not a number") << QStringLiteral("'C\tABC\tVolvo\tO\tP\t12a") << true;
    QTest::newRow("year without readings mark") << QStringLiteral("'C\tABC\tVolvo\tO\tP\t\t2026") << true;
    QTest::newRow("year twice") << QStringLiteral("'C\tABC\tVolvo\tO\tP\t\t2026=1/2\t2026=3/4") << true;
    QTest::newRow("years out of order") << QStringLiteral("'C\tABC\tVolvo\tO\tP\t\t2026=1/2\t2025=3/4") << true;
    QTest::newRow("empty year field") << QStringLiteral("'C\tABC\tVolvo\tO\tP\t\t") << true;
}

void TestVehicle::linesThatDoNotRead()
{
    QFETCH(QString, line);
    QFETCH(bool, vehicleForm);
    QCOMPARE(isVehicleLine(line), vehicleForm);
    QVERIFY(!parseVehicleLine(line));
    // A reader that knows only days takes it for a comment.
    QCOMPARE(parseJournalLine(line).kind, ParsedLine::Kind::Comment);
}

void TestVehicle::fileWithoutVehicleIsUnchanged()
{
    TestEnvironment env;
    const QByteArray bytes = header + "2026-12-16     25 Home - Office\r\n";
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure."),
        QStringLiteral("2026-12-16     25 Home - Office") });
    JournalFile file(env.dataFile());
    Journal journal;
    const LoadReport report = file.load(journal);
    QVERIFY(report.vehicle.isEmpty());
    journal.add({ 2026, 12, 17, 5, QStringLiteral("Depot") });
    journal.remove(2026, 12, 17);
    QVERIFY(file.save(journal).saved());
    QCOMPARE(env.readDataFile(), bytes);
}

void TestVehicle::vehicleKeptThroughSaveLoadAndRestore()
{
    TestEnvironment env;
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure."),
        QStringLiteral("2026-12-16     25 Home - Office") });
    JournalFile file(env.dataFile());
    Journal journal;
    file.load(journal);
    QVERIFY(!journal.isChanged());
    journal.setVehicle(volvo());
    QVERIFY(journal.isChanged());
    QVERIFY(file.save(journal).saved());
    QCOMPARE(
        env.readDataFile(), header + vehicleLine(volvo()).toUtf8() + "\r\n" + "2026-12-16     25 Home - Office\r\n");

    Journal loaded;
    JournalFile again(env.dataFile());
    const LoadReport report = again.load(loaded);
    QVERIFY(report.damagedLines.isEmpty());
    QCOMPARE(loaded.vehicle(), volvo());
    QVERIFY(!loaded.isChanged());
    // Setting the same car again changes nothing.
    loaded.setVehicle(volvo());
    QVERIFY(!loaded.isChanged());

    // A backup brings its own car, as an unsaved change.
    const QString backup = env.programFolder() + QStringLiteral("/backup.rvk");
    QVERIFY(QFile::copy(env.dataFile(), backup));
    Journal other;
    JournalFile otherFile(env.programFolder() + QStringLiteral("/other.rvk"));
    otherFile.load(other);
    QVERIFY(other.vehicle().isEmpty());
    otherFile.restore(other, backup);
    QCOMPARE(other.vehicle(), volvo());
    QVERIFY(other.isChanged());

    // Removed again, no line at all.
    loaded.setVehicle(Vehicle());
    QVERIFY(again.save(loaded).saved());
    QCOMPARE(env.readDataFile(), header + "2026-12-16     25 Home - Office\r\n");
}

void TestVehicle::damagedOrSecondVehicleLineIsReportedAndKept()
{
    TestEnvironment env;
    const QString first = vehicleLine(volvo());
    const QString broken = QStringLiteral("'C\tDEF 456\tSaab\tQ\tP\t");
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure."), first, broken, first,
        QStringLiteral("2026-12-16     25 Home - Office") });
    const QByteArray original = env.readDataFile();
    const QString backups = env.programFolder() + QStringLiteral("/backups");
    JournalFile file(env.dataFile(), backups);
    Journal journal;
    const LoadReport report = file.load(journal);
    QCOMPARE(journal.vehicle(), volvo());
    QCOMPARE(journal.count(), 1);
    QCOMPARE(report.damagedLines.size(), 2);
    QCOMPARE(report.damagedLines[0].number, 4);
    QCOMPARE(report.damagedLines[0].reason, DamagedLine::Reason::Vehicle);
    QCOMPARE(report.damagedLines[1].number, 5);
    // The first save keeps the file as it was loaded, so the lines it drops are not lost.
    verifySaveKeepsDamagedCopy(file, journal, original);
}

void TestVehicle::sealCoversTheVehicleLine()
{
    TestEnvironment env;
    Clock::setNow(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    const QByteArray saved = savedSealed(env, [](Journal &journal) { journal.setVehicle(volvo()); });
    QVERIFY(!saved.isEmpty());
    QVERIFY(saved.startsWith(QByteArray(header + vehicleLine(volvo()).toUtf8() + "\r\n")));
    auto load = [&](const QByteArray &bytes) {
        Journal journal;
        // Loaded first: a function's arguments are evaluated in no fixed order.
        LoadReport report = loadBytes(env, bytes, journal);
        return std::pair(std::move(report), journal.vehicle());
    };
    const auto [clean, vehicle] = load(saved);
    QVERIFY(clean.history.present);
    QVERIFY(!clean.history.finding);
    QCOMPARE(vehicle, volvo());

    // The registration changed by another program shows as the days changed outside.
    const auto [edited, editedVehicle] = load(QByteArray(saved).replace("ABC 123", "ABC 124"));
    QVERIFY(edited.history.finding);
    QCOMPARE(edited.history.finding->reason, HistoryFinding::Reason::Days);
    QCOMPARE(editedVehicle.registration, QStringLiteral("ABC 124"));
    Clock::reset();
}

QTEST_GUILESS_MAIN(TestVehicle)
#include "tst_vehicle.moc"

#include "common/testsupport.h"

#include "journal/journal.h"
#include "journal/journalformat.h"
#include "journal/recoveryfile.h"
#include "journal/recoverykeeper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QByteArray header = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n";

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void setModified(const QString &path, const QDateTime &at)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(at, QFileDevice::FileModificationTime));
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Days that test the format: a fraction, no distance, a route with a line break and a backslash.
const QList<JournalDay> someDays { JournalDay { 2024, 5, 20, 40, QStringLiteral("Home-Office") },
    JournalDay { 2024, 5, 2, 12.5, QStringLiteral("Office\nDepot \\ back") },
    JournalDay { 2023, 1, 10, noDistance, QString() } };

// A journal with something of everything the data file holds besides days.
Journal fullJournal()
{
    Journal journal;
    journal.setDays(someDays);
    Vehicle vehicle;
    vehicle.registration = QStringLiteral("ABC 123");
    vehicle.startReading = 120000;
    journal.setVehicle(vehicle);
    journal.setPlaces({ Place { QStringLiteral("Office"), QStringLiteral("Main street 2") } });
    journal.setTemplates({ DayTemplate { QStringLiteral("Office"), {}, QStringLiteral("Home-Office"), 40 } });
    return journal;
}

QByteArray fileBytes(const Journal &journal)
{
    QByteArray bytes;
    [&] {
        QVERIFY(
            journalFileBytes(journal.days(), journal.vehicle(), journal.placesAndTemplates(), nullptr, bytes).saved());
    }();
    return bytes;
}

} // namespace

// The recovery file of a data file, and the keeper that writes it while changes are unsaved.
class TestRecoveryFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneNamePerDataFile();
    void keepsDaysInDataFileFormat();
    void pendingWhileItHoldsOtherDays_data();
    void pendingWhileItHoldsOtherDays();
    void damagedRecoveryFollowsLoadRules();
    void missingRecoveryIsNotCreatedByReading();
    void keepsWholeJournal_data();
    void keepsWholeJournal();
    void daysOnlyFileOfEarlierVersion();

    void keeperWritesOnceAfterChanges();
    void keeperWaitsForPause();
    void keeperRewritesEveryInterval();
    void keeperRemovesFileOnceNothingIsUnsaved();
    void keeperLeavesEarlierRunsFile();
    void heldKeeperTouchesNothing();
    void keeperFollowsMovedDataFile();

private:
    QString dataFile() const { return m_root->filePath(QStringLiteral("program/datasource.rvk")); }
    QString recoveryFolder() const { return m_root->filePath(QStringLiteral("data")); }
    RecoveryFile recovery() const { return RecoveryFile(dataFile(), recoveryFolder()); }

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<TestEnvironment> m_env;
};

void TestRecoveryFile::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("program")));
    writeBytes(dataFile(), header);
}

void TestRecoveryFile::cleanup()
{
    m_root.reset();
    m_env.reset();
}

// The same data file reached another way has the same recovery file; another data file has its own.
void TestRecoveryFile::oneNamePerDataFile()
{
    QVERIFY(QFile::link(m_root->filePath(QStringLiteral("program")), m_root->filePath(QStringLiteral("alias"))));
    const RecoveryFile direct = recovery();
    const RecoveryFile throughLink(m_root->filePath(QStringLiteral("alias/./datasource.rvk")), recoveryFolder());
    QCOMPARE(throughLink.path(), direct.path());
    QCOMPARE(QFileInfo(direct.path()).absolutePath(), recoveryFolder());
    QVERIFY(QFileInfo(direct.path()).fileName().startsWith(QStringLiteral("datasource.rvk-")));

    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("other")));
    const RecoveryFile other(m_root->filePath(QStringLiteral("other/datasource.rvk")), recoveryFolder());
    QVERIFY(other.path() != direct.path());
    // A data file that does not exist yet is named as it will be once made.
    const QString later = m_root->filePath(QStringLiteral("other/datasource.rvk"));
    const QString before = journalKeyName(later);
    writeBytes(later, header);
    QCOMPARE(journalKeyName(later), before);
}

void TestRecoveryFile::keepsDaysInDataFileFormat()
{
    const RecoveryFile file = recovery();
    QVERIFY(!QFileInfo::exists(recoveryFolder()));
    QVERIFY(file.write(someDays).saved()); // the folder is made on the way
    QVERIFY(file.exists());

    // The data file's own format, byte for byte.
    const QString copy = m_root->filePath(QStringLiteral("copy.rvk"));
    QVERIFY(writeJournalFile(copy, someDays).saved());
    QCOMPARE(readBytes(file.path()), readBytes(copy));

    const LoadReport report = file.read();
    QVERIFY(!report.failure);
    QVERIFY(report.damagedLines.isEmpty());
    QCOMPARE(report.days, someDays);
    QCOMPARE(readBytes(dataFile()), header); // the data file is never touched

    QVERIFY(file.remove());
    QVERIFY(!file.exists());
    QVERIFY(file.remove()); // nothing left is what was asked
}

void TestRecoveryFile::pendingWhileItHoldsOtherDays_data()
{
    QTest::addColumn<bool>("keepsOtherDays"); // false: the recovery file holds the data file's days
    QTest::addColumn<QString>("dataFile"); // what became of the data file after the recovery file
    QTest::addColumn<bool>("pending");

    QTest::newRow("older data file") << true << "older" << true;
    // A touch, or a program that writes the same bytes again, changes no day.
    QTest::newRow("data file touched") << true << "touched" << true;
    QTest::newRow("same bytes rewritten") << true << "rewritten" << true;
    QTest::newRow("data file gone") << true << "gone" << true;
    // A save after the recovery file was written holds everything it held, whatever the times.
    QTest::newRow("saved since") << false << "touched" << false;
    QTest::newRow("saved, then its time set back") << false << "older" << false;
}

// Decided by the days alone, never by the files' times.
void TestRecoveryFile::pendingWhileItHoldsOtherDays()
{
    QFETCH(bool, keepsOtherDays);
    QFETCH(QString, dataFile);
    QFETCH(bool, pending);
    QVERIFY(!recovery().isPending()); // no recovery file
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray dataBytes = header + "2024-05-20     40 Home-Office\r\n";
    writeBytes(this->dataFile(), dataBytes);
    const RecoveryFile file = recovery();
    QVERIFY(file.write(keepsOtherDays ? someDays : readJournalBytes(dataBytes).days).saved());
    setModified(file.path(), now.addSecs(-30));
    if (dataFile == QLatin1String("older")) {
        setModified(this->dataFile(), now.addSecs(-60));
    } else if (dataFile == QLatin1String("touched")) {
        setModified(this->dataFile(), now);
    } else if (dataFile == QLatin1String("rewritten")) {
        writeBytes(this->dataFile(), dataBytes);
    } else {
        QVERIFY(QFile::remove(this->dataFile()));
    }
    QCOMPARE(file.isPending(), pending);
}

// A recovery file is read as a data file is: a damaged line is skipped and reported, its
// neighbours are kept.
void TestRecoveryFile::damagedRecoveryFollowsLoadRules()
{
    const RecoveryFile file = recovery();
    QVERIFY(QDir().mkpath(recoveryFolder()));
    writeBytes(
        file.path(), header + "2024-05-20     40 Home-Office\r\n2024-0\xff-02 garbage\r\n2023-01-10     10 A-B\r\n");
    const LoadReport report = file.read();
    QVERIFY(!report.failure);
    QCOMPARE(report.damagedLines.size(), 1);
    QCOMPARE(report.damagedLines.front().number, 4);
    QCOMPARE(report.days,
        (QList<JournalDay> { JournalDay { 2024, 5, 20, 40, QStringLiteral("Home-Office") },
            JournalDay { 2023, 1, 10, 10, QStringLiteral("A-B") } }));
}

void TestRecoveryFile::missingRecoveryIsNotCreatedByReading()
{
    const RecoveryFile file = recovery();
    const LoadReport report = file.read();
    QVERIFY(report.failure);
    QVERIFY(report.days.isEmpty());
    QVERIFY(!file.exists());
}

void TestRecoveryFile::keepsWholeJournal_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("vehicle changed, with rates and year readings") << "vehicle";
    QTest::newRow("place added") << "place added";
    // Nothing of them left: not to be told from a file of days alone but by its base.
    QTest::newRow("places removed") << "places removed";
    QTest::newRow("template saved") << "template";
    QTest::newRow("day added") << "day";
}

// Whatever the journal holds is kept as a save writes it, is pending while the data file holds
// something else, and restored whole after the run that kept it ended.
void TestRecoveryFile::keepsWholeJournal()
{
    QFETCH(QString, change);
    writeBytes(dataFile(), fileBytes(fullJournal()));
    Journal journal;
    {
        JournalFile data(dataFile());
        QVERIFY(!data.load(journal).failure);
        QCOMPARE(journal.vehicle(), fullJournal().vehicle());
        if (change == QLatin1String("vehicle")) {
            Vehicle vehicle = journal.vehicle();
            vehicle.kind = Vehicle::Kind::CompanyCar;
            vehicle.years = { OdometerYear { 2023, 120000, 150000 } };
            vehicle.rates = { Vehicle::Rate {
                QDate(2024, 1, 1), Vehicle::Kind::CompanyCar, Vehicle::Fuel::Electric, 1.2, 0.95 } };
            journal.setVehicle(vehicle);
        } else if (change == QLatin1String("place added")) {
            journal.setPlaces(journal.places() + QList<Place> { Place { QStringLiteral("Depot"), QString() } });
        } else if (change == QLatin1String("places removed")) {
            journal.setPlaces({});
        } else if (change == QLatin1String("template")) {
            journal.setTemplates(journal.templates()
                + QList<DayTemplate> {
                    DayTemplate { QStringLiteral("Depot"), {}, QStringLiteral("Home-Depot"), 12.5 } });
        } else {
            QCOMPARE(journal.add(JournalDay { 2024, 6, 1, 7, QStringLiteral("Home-Depot") }), Journal::Status::Ok);
        }
        QVERIFY(journal.isChanged());
        RecoveryKeeper keeper(journal, data, recoveryFolder());
        keeper.setDelays(10ms, 50ms);
        keeper.journalChanged();
        QTRY_VERIFY(keeper.file().exists());
        QVERIFY(keeper.lastResult().saved());
        keeper.hold(); // the run ends
    }
    const RecoveryFile file = recovery();
    QCOMPARE(readBytes(file.path()), fileBytes(journal));
    QCOMPARE(file.content(), RecoveredContent::WholeJournal);
    QVERIFY(file.isPending());

    Journal next;
    JournalFile data(dataFile());
    QVERIFY(!data.load(next).failure);
    const LoadReport kept = file.read();
    QVERIFY(!kept.failure);
    data.restoreKept(next, kept, file.content(), file.baseDigest());
    QCOMPARE(next.days(), journal.days());
    QCOMPARE(next.vehicle(), journal.vehicle());
    QCOMPARE(next.placesAndTemplates(), journal.placesAndTemplates());
    QVERIFY(next.isChanged());

    // Once the data file holds all of it, nothing is left to offer.
    writeBytes(dataFile(), fileBytes(journal));
    QVERIFY(!file.isPending());
}

// A file an earlier version kept holds days alone, which are compared and restored as before;
// the vehicle, places and templates stay as loaded.
void TestRecoveryFile::daysOnlyFileOfEarlierVersion()
{
    const Journal loaded = fullJournal();
    writeBytes(dataFile(), fileBytes(loaded));
    const RecoveryFile file = recovery();
    QVERIFY(file.write(someDays, QByteArray("digest")).saved());
    QCOMPARE(file.content(), RecoveredContent::DaysOnly);
    QCOMPARE(file.baseDigest(), QByteArray("digest"));
    QVERIFY(!file.isPending()); // the data file holds its days

    const QList<JournalDay> fewer = someDays.mid(1);
    QVERIFY(file.write(fewer).saved());
    QVERIFY(file.isPending());
    Journal next;
    JournalFile data(dataFile());
    QVERIFY(!data.load(next).failure);
    data.restoreKept(next, file.read(), file.content(), file.baseDigest());
    QCOMPARE(next.days(), fewer);
    QCOMPARE(next.vehicle(), loaded.vehicle());
    QCOMPARE(next.placesAndTemplates(), loaded.placesAndTemplates());
    QVERIFY(next.isChanged());
}

// A change is not written by the command that made it but once the event loop runs, and the
// changes that came before that are one write.
void TestRecoveryFile::keeperWritesOnceAfterChanges()
{
    Journal journal;
    const JournalFile data(dataFile());
    RecoveryKeeper keeper(journal, data, recoveryFolder());
    QSignalSpy written(&keeper, &RecoveryKeeper::written);
    for (const JournalDay &day : someDays) {
        QCOMPARE(journal.add(day), Journal::Status::Ok);
        keeper.journalChanged();
    }
    QCOMPARE(written.count(), 0);
    QVERIFY(!keeper.file().exists());

    QTRY_COMPARE(written.count(), 1);
    QVERIFY(keeper.lastResult().saved());
    QCOMPARE(keeper.file().read().days, journal.days());
    QTest::qWait(100);
    QCOMPARE(written.count(), 1);

    // The next change is written again.
    QCOMPARE(journal.remove(2023, 1, 10), Journal::Status::Ok);
    keeper.journalChanged();
    QTRY_COMPARE(written.count(), 2);
    QCOMPARE(keeper.file().read().days, journal.days());
}

// Written once the user pauses, not while changes come: each change starts the wait again, and
// changes that never pause are written after the longest delay all the same.
void TestRecoveryFile::keeperWaitsForPause()
{
    Journal journal;
    const JournalFile data(dataFile());
    RecoveryKeeper keeper(journal, data, recoveryFolder());
    keeper.setDelays(400ms, 1200ms);
    QSignalSpy written(&keeper, &RecoveryKeeper::written);
    QElapsedTimer sinceLast;
    for (const JournalDay &day : someDays) {
        QCOMPARE(journal.add(day), Journal::Status::Ok);
        keeper.journalChanged();
        sinceLast.start();
        QTest::qWait(100);
    }
    QCOMPARE(written.count(), 0);
    QVERIFY(keeper.isWritePending());
    QTRY_COMPARE(written.count(), 1);
    QVERIFY(sinceLast.elapsed() >= 400);
    QCOMPARE(keeper.file().read().days, journal.days());
    QVERIFY(!keeper.isWritePending());

    // A change every 100 ms for 2 s: written after the longest delay, the last change included
    // once they stop.
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; burst.elapsed() < 2000; ++i) {
        QCOMPARE(journal.add(JournalDay { 2030, 1, qint16(1 + i), 1, QStringLiteral("burst") }), Journal::Status::Ok);
        keeper.journalChanged();
        QTest::qWait(100);
    }
    QVERIFY(written.count() >= 2);
    QTRY_COMPARE(keeper.file().read().days, journal.days());
}

void TestRecoveryFile::keeperRewritesEveryInterval()
{
    Journal journal;
    const JournalFile data(dataFile());
    RecoveryKeeper keeper(journal, data, recoveryFolder(), 50ms);
    QSignalSpy written(&keeper, &RecoveryKeeper::written);
    QCOMPARE(journal.add(someDays.front()), Journal::Status::Ok);
    keeper.journalChanged();
    QTRY_VERIFY(written.count() >= 3);
    // Removed by someone else meanwhile: the next round puts it back.
    QVERIFY(QFile::remove(keeper.file().path()));
    QTRY_VERIFY(keeper.file().exists());
}

void TestRecoveryFile::keeperRemovesFileOnceNothingIsUnsaved()
{
    Journal journal;
    const JournalFile data(dataFile());
    RecoveryKeeper keeper(journal, data, recoveryFolder(), 50ms);
    QSignalSpy written(&keeper, &RecoveryKeeper::written);
    QCOMPARE(journal.add(someDays.front()), Journal::Status::Ok);
    keeper.journalChanged();
    QTRY_VERIFY(keeper.file().exists());

    // Saved (or reverted, or the changes dropped): the flag is clear.
    journal.clearChanged();
    keeper.journalChanged();
    QVERIFY(!keeper.file().exists());
    const auto writes = written.count();
    QTest::qWait(200);
    QCOMPARE(written.count(), writes); // and no round writes it again
    QVERIFY(!keeper.file().exists());

    // A change scheduled but not yet written when the journal is saved is not written at all.
    QCOMPARE(journal.add(someDays.back()), Journal::Status::Ok);
    keeper.journalChanged();
    journal.clearChanged();
    keeper.journalChanged();
    QTest::qWait(100);
    QCOMPARE(written.count(), writes);
    QVERIFY(!keeper.file().exists());
}

// The file of an earlier run stays until this run writes its own: the user has not yet been
// offered its days.
void TestRecoveryFile::keeperLeavesEarlierRunsFile()
{
    QVERIFY(recovery().write(someDays).saved());
    Journal journal;
    const JournalFile data(dataFile());
    RecoveryKeeper keeper(journal, data, recoveryFolder());
    keeper.journalChanged(); // nothing unsaved
    QVERIFY(keeper.file().exists());
    QCOMPARE(keeper.file().read().days, someDays);
    // Nor is it written over by this run's changes before its days were offered.
    const QByteArray kept = readBytes(keeper.file().path());
    QCOMPARE(journal.add(JournalDay { 2025, 1, 1, 1, QStringLiteral("new") }), Journal::Status::Ok);
    keeper.journalChanged();
    QVERIFY(!keeper.writeNow().saved());
    QCOMPARE(readBytes(keeper.file().path()), kept);
    journal.clearChanged();

    // Taken over (its days restored), it goes once they are saved, written again or not.
    keeper.takeOver();
    keeper.journalChanged();
    QVERIFY(!keeper.file().exists());
}

void TestRecoveryFile::heldKeeperTouchesNothing()
{
    Journal journal;
    const JournalFile data(dataFile());
    RecoveryKeeper keeper(journal, data, recoveryFolder());
    QSignalSpy written(&keeper, &RecoveryKeeper::written);
    QCOMPARE(journal.add(someDays.front()), Journal::Status::Ok);
    keeper.journalChanged();
    QVERIFY(keeper.writeNow().saved()); // at once, without the event loop
    QCOMPARE(written.count(), 1);

    keeper.hold();
    QCOMPARE(journal.add(someDays.back()), Journal::Status::Ok);
    keeper.journalChanged();
    journal.clearChanged();
    keeper.journalChanged();
    QTest::qWait(100);
    QCOMPARE(written.count(), 1);
    QCOMPARE(keeper.file().read().days, QList<JournalDay> { someDays.front() });
}

// A save that moves the data file (to the user's data folder) takes its recovery file along:
// the next start looks for the one named after the new path.
void TestRecoveryFile::keeperFollowsMovedDataFile()
{
    Journal journal;
    JournalFile data(dataFile());
    RecoveryKeeper keeper(journal, data, recoveryFolder());
    QCOMPARE(journal.add(someDays.front()), Journal::Status::Ok);
    QVERIFY(keeper.writeNow().saved());
    const RecoveryFile before = recovery();
    QVERIFY(before.exists());

    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("moved")));
    const QString movedPath = m_root->filePath(QStringLiteral("moved/datasource.rvk"));
    QVERIFY(data.moveTo(movedPath).moved);
    QCOMPARE(keeper.file().path(), RecoveryFile(movedPath, recoveryFolder()).path());
    QCOMPARE(journal.add(someDays.back()), Journal::Status::Ok);
    keeper.journalChanged();
    QTRY_VERIFY(keeper.file().exists());
    QVERIFY(!before.exists());
    QCOMPARE(keeper.file().read().days, journal.days());

    journal.clearChanged();
    keeper.journalChanged();
    QVERIFY(!keeper.file().exists());
}

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "tst_recoveryfile.moc"

#include "core/clock.h"
#include "journal/journal.h"
#include "journal/journalfile.h"
#include "journal/journalmerge.h"

#include "common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFiles;

namespace {

// As a sync engine brings a file in: a new file put in the old one's place.
void bringIn(const QString &from, const QString &to)
{
    const QString incoming = to + QStringLiteral(".incoming");
    QFile::remove(incoming);
    QVERIFY(QFile::copy(from, incoming));
    QVERIFY(!QFile::exists(to) || QFile::remove(to));
    QVERIFY(QFile::rename(incoming, to));
}

QDateTime at(const QString &time)
{
    return QDateTime(QDate(2026, 12, 18), QTime::fromString(time, QStringLiteral("hh:mm")));
}

Trip trip(const QString &from, const QString &to, qint64 startKm, qint64 km)
{
    Trip t;
    t.start = QTime(8, 0);
    t.startReading = startKm * 10;
    t.endReading = (startKm + km) * 10;
    t.from = from;
    t.to = to;
    t.purpose = QStringLiteral("Meeting");
    return t;
}

JournalDay withTrips(qint16 day, const QList<Trip> &trips)
{
    return { 2026, 12, day, tripsDistance(trips, DistanceUnit::Kilometre), tripsRoute(trips), trips };
}

// One computer's copy of the journal: its own folder, data file and backups.
struct Computer {
    Computer()
        : file(folder.filePath(QStringLiteral("datasource.rvk")), folder.filePath(QStringLiteral("backups")))
    {
        file.setHistoryEnabled(true);
    }

    QString path() const { return file.path(); }
    SaveReport save(const QString &time)
    {
        Clock::setNow(at(time));
        return file.save(journal);
    }
    // The version on disk merged with this computer's days; the merged days are unsaved.
    JournalMerge mergeOnDisk(const QList<MergeChoice> &choices = {})
    {
        const OnDiskVersion version = file.readOnDisk();
        const JournalMerge merge = mergeJournals(file.savedDays(), journal.days(), version.report.days);
        if (!file.adoptOnDisk(version))
            qFatal("the version on disk did not read");
        journal.setDays(merge.days(choices));
        journal.markChanged();
        return merge;
    }

    QTemporaryDir dir;
    QDir folder { dir.path() };
    JournalFile file;
    Journal journal;
};

QStringList corrections(const QList<HistoryEntry> &history)
{
    QStringList out;
    for (const HistoryEntry &entry : history) {
        out.append(entry.when.mid(11, 5) + u' ' + entry.kindLetter + u' ' + entry.date
            + (entry.trip > 0 ? u'#' + QString::number(entry.trip) : QString()));
    }
    return out;
}

} // namespace

// The data file changed by another program while the journal is open: noticed, read without
// being taken over, merged with this computer's days and saved with the history going on.
class TestOutsideVersion : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::reset(); }
    void changeNoticed();
    void missingFileNotCreated();
    void historiesOfTwoComputers();
    void historyGoesOnOverVersionWithout();
};

void TestOutsideVersion::changeNoticed()
{
    TestEnvironment env;
    Computer here;
    here.file.setHistoryEnabled(false);
    here.file.load(here.journal);
    QVERIFY(!here.file.changedOnDisk());
    here.journal.add({ 2026, 12, 16, 25, QStringLiteral("Office") });
    QVERIFY(here.save(QStringLiteral("09:00")).saved());
    QVERIFY(!here.file.changedOnDisk());

    // Touched but not changed: nothing to merge.
    QFile touched(here.path());
    QVERIFY(touched.open(QIODevice::ReadWrite));
    QVERIFY(touched.setFileTime(at(QStringLiteral("10:00")), QFileDevice::FileModificationTime));
    touched.close();
    QVERIFY(!here.file.changedOnDisk());

    Computer there;
    there.file.setHistoryEnabled(false);
    bringIn(here.path(), there.path());
    there.file.load(there.journal);
    there.journal.add({ 2026, 12, 17, 30, QStringLiteral("Airport") });
    QVERIFY(there.save(QStringLiteral("10:00")).saved());
    bringIn(there.path(), here.path());
    QVERIFY(here.file.changedOnDisk());

    // Read, the version is not taken over until it is adopted: a save still stops at it.
    const OnDiskVersion version = here.file.readOnDisk();
    QCOMPARE(version.report.days.size(), 2);
    QVERIFY(here.file.changedOnDisk());
    here.journal.add({ 2026, 12, 18, 5, QStringLiteral("Shop") });
    QCOMPARE(here.save(QStringLiteral("11:00")).status, SaveResult::Status::OutsideChange);

    const JournalMerge merge = mergeJournals(here.file.savedDays(), here.journal.days(), version.report.days);
    QCOMPARE(merge.added(), 1);
    QVERIFY(here.file.adoptOnDisk(version));
    QVERIFY(!here.file.changedOnDisk());
    here.journal.setDays(merge.days());
    here.journal.markChanged();
    const SaveReport saved = here.save(QStringLiteral("11:00"));
    QVERIFY(saved.saved());
    // The version it replaced is kept as every save keeps one, not as a stranger's.
    QVERIFY(saved.outsideCopyPath.isEmpty());
    QCOMPARE(readBytes(saved.backupPath), readBytes(there.path()));
    Journal reloaded;
    JournalFile(here.path()).load(reloaded);
    QCOMPARE(reloaded.count(), 3);
}

void TestOutsideVersion::missingFileNotCreated()
{
    TestEnvironment env;
    Computer here;
    here.file.load(here.journal);
    here.journal.add({ 2026, 12, 16, 25, QStringLiteral("Office") });
    QVERIFY(here.save(QStringLiteral("09:00")).saved());

    // A sync engine that removes the file before it puts the new one in its place.
    QVERIFY(QFile::remove(here.path()));
    QVERIFY(here.file.changedOnDisk());
    const OnDiskVersion gone = here.file.readOnDisk();
    QVERIFY(gone.report.failure);
    QVERIFY(!QFile::exists(here.path()));
    // Not taken for the journal's file: a save still asks first, as for any change outside.
    QVERIFY(!here.file.adoptOnDisk(gone));
    QCOMPARE(here.file.savedDays().size(), 1);
    here.journal.add({ 2026, 12, 17, 30, QStringLiteral("Airport") });
    QCOMPARE(here.save(QStringLiteral("10:00")).status, SaveResult::Status::OutsideChange);
}

void TestOutsideVersion::historiesOfTwoComputers()
{
    TestEnvironment env;
    Computer laptop;
    laptop.file.load(laptop.journal);
    laptop.journal.add({ 2026, 12, 14, 12.5, QStringLiteral("Office - Depot") });
    laptop.journal.add(withTrips(15, { trip(u"Home"_qs, u"Office"_qs, 4750, 20) }));
    laptop.journal.add({ 2026, 12, 16, 30, QStringLiteral("Home - Airport") });
    QVERIFY(laptop.save(QStringLiteral("09:00")).saved());

    Computer desktop;
    bringIn(laptop.path(), desktop.path());
    desktop.file.load(desktop.journal);
    // The desktop corrects the 14th, removes the 16th and enters the 17th, and saves.
    desktop.journal.update({ 2026, 12, 14, 13.5, QStringLiteral("Office - Depot") });
    desktop.journal.remove(2026, 12, 16);
    desktop.journal.add({ 2026, 12, 17, 8, QStringLiteral("Shop") });
    QVERIFY(desktop.save(QStringLiteral("10:00")).saved());

    // Meanwhile the laptop, unsaved, adds a trip to the 15th and enters the 18th.
    laptop.journal.update(
        withTrips(15, { trip(u"Home"_qs, u"Office"_qs, 4750, 20), trip(u"Office"_qs, u"Client"_qs, 4770, 5) }));
    laptop.journal.add({ 2026, 12, 18, 40, QStringLiteral("Depot") });

    bringIn(desktop.path(), laptop.path());
    QVERIFY(laptop.file.changedOnDisk());
    const JournalMerge merge = laptop.mergeOnDisk();
    QVERIFY(merge.conflicts().isEmpty());
    QVERIFY(laptop.save(QStringLiteral("11:00")).saved());

    // Every day entered on either computer, with the other's corrections.
    Journal reloaded;
    JournalFile reader(laptop.path());
    const LoadReport report = reader.load(reloaded);
    QVERIFY(!report.history.finding);
    QCOMPARE(reloaded.count(), 4);
    QCOMPARE(reloaded.day(2026, 12, 14)->distance, 13.5);
    QCOMPARE(reloaded.day(2026, 12, 15)->trips.size(), 2);
    QVERIFY(reloaded.day(2026, 12, 17));
    QVERIFY(reloaded.day(2026, 12, 18));
    QVERIFY(!reloaded.day(2026, 12, 16));
    // The desktop's corrections with their time, then the laptop's merge as its own: the trip
    // added to a day saved before is a correction of that day.
    QCOMPARE(corrections(reader.history()),
        QStringList({ u"09:00 B "_qs, u"10:00 C 2026-12-14"_qs, u"10:00 D 2026-12-16"_qs, u"11:00 C 2026-12-15"_qs }));
    QCOMPARE(verifyHistoryScript(laptop.path()), 0);

    // Back on the desktop, which changed nothing since: the merge is the laptop's version.
    bringIn(laptop.path(), desktop.path());
    QVERIFY(desktop.file.changedOnDisk());
    const JournalMerge back = desktop.mergeOnDisk();
    QVERIFY(back.conflicts().isEmpty());
    QCOMPARE(desktop.journal.days(), reloaded.days());
}

void TestOutsideVersion::historyGoesOnOverVersionWithout()
{
    TestEnvironment env;
    Computer here;
    here.file.load(here.journal);
    here.journal.add({ 2026, 12, 14, 12.5, QStringLiteral("Office - Depot") });
    here.journal.add({ 2026, 12, 16, 30, QStringLiteral("Home - Airport") });
    QVERIFY(here.save(QStringLiteral("09:00")).saved());
    here.journal.update({ 2026, 12, 14, 13, QStringLiteral("Office - Depot") });
    QVERIFY(here.save(QStringLiteral("09:30")).saved());
    const QList<DayStamps> stampsBefore = here.file.stamps();

    // A program that keeps day lines only saved the file on the other computer, with the 16th
    // changed and every comment line gone.
    QByteArray dayLines;
    for (const QByteArray &line : readBytes(here.path()).split('\n')) {
        if (!line.startsWith('\'') && !line.isEmpty())
            dayLines += line + '\n';
    }
    dayLines.replace("2026-12-16     30", "2026-12-16     31");
    QFile other(here.dir.filePath(QStringLiteral("other.rvk")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(dayLines);
    other.close();
    bringIn(other.fileName(), here.path());

    here.journal.add({ 2026, 12, 18, 40, QStringLiteral("Depot") });
    here.mergeOnDisk();
    QVERIFY(here.save(QStringLiteral("11:00")).saved());

    JournalFile reader(here.path());
    Journal reloaded;
    QVERIFY(!reader.load(reloaded).history.finding);
    QCOMPARE(reloaded.day(2026, 12, 16)->distance, 31);
    QCOMPARE(reloaded.count(), 3);
    // The history before goes on, with the change made outside.
    QCOMPARE(corrections(reader.history()), QStringList({ u"09:00 B "_qs, u"09:30 C 2026-12-14"_qs, u"11:00 O "_qs }));
    // The 14th, unchanged there, keeps when it was entered and corrected.
    QCOMPARE(reader.stamps().value(2).day(), stampsBefore.value(1).day());
    QCOMPARE(verifyHistoryScript(here.path()), 0);
}

QTEST_GUILESS_MAIN(TestOutsideVersion)
#include "tst_outsideversion.moc"

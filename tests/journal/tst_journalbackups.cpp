/*
 * Runs JournalBackups against real files in temporary folders and checks which copies it makes,
 * how it names and orders them, and which ones it removes again. Most tests write a data file,
 * call backUp with a chosen moment, then compare the result, the list and the folder's raw
 * contents. Others fill a folder with invented names and call prune directly, so age is set by the
 * names alone. The current time is passed in, mostly derived from one fixed moment, so month
 * limits don't shift with the day the tests run.
 */
#include "common/testsupport.h"
#include "common/unwritablepath.h"
#include "journal/backupsummary.h"
#include "journal/journalbackups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

#include <unistd.h>

using Kind = JournalBackups::Kind;
using Status = JournalBackups::BackupResult::Status;

using namespace TestFiles;

namespace {

// The name of a normal backup of that moment, spelt out here so that the tests also pin the names.
QString normalName(const QDateTime &moment)
{
    // Whole seconds only: 14:30:05 on 18 December 2026 gives datasource-20261218-143005.rvk, and a
    // moment 400 ms later gives the same name. Callers that need distinct names must pass moments
    // at least a second apart.
    return QStringLiteral("datasource-") + moment.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".rvk");
}

// The names of count normal backups, one an hour back from last (last first).
QStringList hourly(const QDateTime &last, int count)
{
    // Index 0 is the newest, so mid(0, 20) takes the twenty newest names and last() is the oldest.
    // The steps cross midnight where needed: 21 names back from 14:30:05 end at 18:30:05 the day
    // before.
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(normalName(last.addSecs(-3600 * i)));
    return names;
}

// Everything in the folder, files and folders, sorted.
QStringList folderContents(const QString &folder)
{
    // Hidden and system entries are included so that a leftover temporary file with a leading dot
    // would show up too. Sorting makes the result comparable with expected lists, which must be
    // sorted the same way.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Keeps the order of the list, so comparing the result also checks that the newest comes first.
QStringList fileNames(const QList<JournalBackups::Backup> &backups)
{
    QStringList names;
    for (const JournalBackups::Backup &backup : backups)
        names.append(QFileInfo(backup.path).fileName());
    return names;
}

// Asks for the effective user, since permission checks go by that one and not by the user who
// started the process.
bool isRoot()
{
    return ::geteuid() == 0;
}

// The "now" that the tests build on. It has no milliseconds, so it equals the moment read back
// from a backup's name, which holds whole seconds.
const QDateTime saveMoment(QDate(2026, 12, 18), QTime(14, 30, 5));

} // namespace

// Each slot makes its own temporary folder, so the tests share no files and can run in any order
// or alone. A slot ending in _data supplies the rows for the slot of the same name.
class TestJournalBackups : public QObject
{
    Q_OBJECT

private slots:
    void copiesAreNamedAfterTheSaveAndNeverOverwritten();
    void missingDataFileIsNothingToCopy();
    void copyKeepsWhenItsVersionWasSaved();
    void copyJustMadeSurvivesAClockSetBack();
    void failsWhenNoCopyCanBeWritten_data();
    void failsWhenNoCopyCanBeWritten();
    void pruneKeepsNewestAndOnePerMonth_data();
    void pruneKeepsNewestAndOnePerMonth();
    void pruneReportsWhatItCannotRemove();
    void rotationOverTwoYears();
};

// Walks through five saves within two seconds, so that names collide both within a kind and
// between kinds.
void TestJournalBackups::copiesAreNamedAfterTheSaveAndNeverOverwritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString dataFile = dir.filePath(QStringLiteral("datasource.rvk"));
    // The folder does not exist yet, nor its parent: both are made.
    const JournalBackups backups(dir.filePath(QStringLiteral("data/backups")));

    // One save: the kind and moment handed to backUp, what the data file holds then, and the name
    // the copy must get.
    struct Step {
        Kind kind;
        QDateTime now;
        QByteArray content;
        QString name;
    };
    // The number counts the copies of one second across all kinds. The third copy of 14:30:05 is
    // therefore damaged-3 although it is the first damaged one, and the normal copy at 14:30:06
    // gets -2 because an outside copy already took that second. The first copy of a second has no
    // number.
    const QList<Step> steps {
        { Kind::Normal, saveMoment, "first\r\n", QStringLiteral("datasource-20261218-143005.rvk") },
        { Kind::Normal, saveMoment.addMSecs(400), "second\r\n", QStringLiteral("datasource-20261218-143005-2.rvk") },
        { Kind::Damaged, saveMoment, "damaged\r\n", QStringLiteral("datasource-20261218-143005-damaged-3.rvk") },
        { Kind::Outside, saveMoment.addSecs(1), "outside\r\n",
            QStringLiteral("datasource-20261218-143006-outside.rvk") },
        { Kind::Normal, saveMoment.addSecs(1), QByteArray(200000, 'x'),
            QStringLiteral("datasource-20261218-143006-2.rvk") },
    };
    for (const Step &step : steps) {
        writeBytes(dataFile, step.content);
        const JournalBackups::BackupResult result = backups.backUp(dataFile, step.now, step.kind);
        QVERIFY2(result.ok(), qPrintable(result.errorString));
        QCOMPARE(result.status, Status::Copied);
        QCOMPARE(QFileInfo(result.path).fileName(), step.name);
        // backUp prunes as well, but five copies are far below the twenty that stay regardless of
        // age.
        QVERIFY(result.prune.removed.isEmpty());
        QCOMPARE(readBytes(result.path), step.content);
    }

    // Newest first, every copy still holding what the data file held at its save.
    const QList<JournalBackups::Backup> listed = backups.list();
    QCOMPARE(listed.size(), steps.size());
    for (qsizetype i = 0; i < listed.size(); ++i) {
        // The list runs newest first and the steps oldest first, so entry 0 belongs to step 4.
        // Within one second the higher number counts as newer.
        const Step &step = steps.at(steps.size() - 1 - i);
        const JournalBackups::Backup &backup = listed.at(i);
        QCOMPARE(QFileInfo(backup.path).fileName(), step.name);
        QCOMPARE(backup.kind, step.kind);
        // The expected time is rebuilt from whole seconds, because the 400 ms of the second step
        // can't be recovered from the name.
        QCOMPARE(backup.savedAt, QDateTime(step.now.date(), QTime(14, 30, step.now.time().second())));
        QCOMPARE(backup.size, step.content.size());
        QCOMPARE(readBytes(backup.path), step.content);
    }
    // No temporary file is left behind.
    QCOMPARE(folderContents(backups.folder()).size(), steps.size());
}

// The list of backups shows when each version was saved, not when the next save copied it.
void TestJournalBackups::copyKeepsWhenItsVersionWasSaved()
{
    QTemporaryDir dir;
    const QString dataFile = dir.filePath(QStringLiteral("datasource.rvk"));
    writeBytes(dataFile, "'Source file for Rallo Vimsa\r\n2026-11-30     12 A\r\n");
    const QDateTime saved(QDate(2026, 12, 1), QTime(10, 0, 0));
    {
        // The time can only be set on an open file. The block closes it again before backUp reads
        // it, so no later write or close can touch the time.
        QFile file(dataFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(saved, QFileDevice::FileModificationTime));
    }
    const JournalBackups backups(dir.filePath(QStringLiteral("backups")));
    QVERIFY(backups.backUp(dataFile, saveMoment, Kind::Normal).ok());
    const QList<BackupSummary> summaries = summarizeBackups(backups);
    QCOMPARE(summaries.size(), 1);
    // Two times are kept apart: the version dates from 1 December, taken from the data file's
    // modification time, while the copy itself is dated 18 December by its name.
    QCOMPARE(summaries.front().versionSavedAt, saved);
    QCOMPARE(summaries.front().backup.savedAt, saveMoment.addMSecs(-saveMoment.time().msec()));
    // The content has a heading line and a single entry, so one day is counted.
    QCOMPARE(summaries.front().days, 1);
}

// A first save has no earlier file to copy. That counts as success with its own status and an
// empty path, and the backup folder isn't created for it.
void TestJournalBackups::missingDataFileIsNothingToCopy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("backups"));
    const JournalBackups backups(folder);
    const JournalBackups::BackupResult result
        = backups.backUp(dir.filePath(QStringLiteral("datasource.rvk")), saveMoment);
    QVERIFY(result.ok());
    QCOMPARE(result.status, Status::NothingToCopy);
    QVERIFY(result.path.isEmpty());
    QVERIFY(backups.list().isEmpty());
    QVERIFY(!QFileInfo::exists(folder));
}

// With the clock set back, twenty copies of later today are newer than the one being made; the
// new copy is still the file as it was before this save and must stay.
// A clock set back (a dead battery, a restored virtual machine): the copies made now are the
// newest, whatever the names of the 20 made before say, and each save keeps its own.
void TestJournalBackups::copyJustMadeSurvivesAClockSetBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList later;
    for (int minute = 1; minute <= JournalBackups::keptNewest; ++minute) {
        // Minutes 1 to 20 past the save moment, a year ahead. Prepending keeps the newest first,
        // so takeLast below yields the oldest.
        later.prepend(normalName(saveMoment.addYears(1).addSecs(60 * minute)));
        writeBytes(dir.filePath(later.first()), "later");
    }
    const QString dataFile = dir.filePath(QStringLiteral("datasource.rvk"));
    // The backups lie in the same folder as the data file here. Its plain name has no date, so it
    // must not turn up in the list.
    const JournalBackups backups(dir.path());
    QStringList made;
    for (int save = 1; save <= 3; ++save) {
        const QByteArray content = "save " + QByteArray::number(save);
        writeBytes(dataFile, content);
        const JournalBackups::BackupResult result = backups.backUp(dataFile, saveMoment.addSecs(save));
        QCOMPARE(result.status, Status::Copied);
        QCOMPARE(readBytes(result.path), content);
        // Prepended for the same reason as above: made and later together must read as the list
        // does, newest first.
        made.prepend(QFileInfo(result.path).fileName());
        // The 20 newest stay: the oldest made of the future-dated copies goes, one a save.
        QCOMPARE(result.prune.removed, QStringList { dir.filePath(later.takeLast()) });
    }
    // After three saves 3 new and 17 future-dated copies remain, twenty in all. The new ones come
    // first although their names are a year older, so the order can't rest on the dates in the
    // names.
    QCOMPARE(fileNames(backups.list()), made + later);
    for (const QString &name : made)
        QVERIFY(QFileInfo::exists(dir.filePath(name)));
}

// Each row blocks the copy at another point: making the folder, making its parent, writing into
// it, or reading the data file.
void TestJournalBackups::failsWhenNoCopyCanBeWritten_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("blocker");
    // A path ending in "*" is matched only up to the star, for a copy whose file name inside the
    // folder isn't fixed by the test.
    QTest::addColumn<QString>("failedPath");
    QTest::addColumn<bool>("needsPermissions");

    // blocker is a file put in place of a folder, or a folder made read-only (ending in "/").
    QTest::newRow("file in place of the folder") << "backups"
                                                 << "backups"
                                                 << "backups" << false;
    QTest::newRow("file in place of its parent") << "data/backups"
                                                 << "data"
                                                 << "data/backups" << false;
    QTest::newRow("read-only folder") << "backups"
                                      << "backups/"
                                      << "backups/*" << true;
    // The parent allows no new entry, so making the folder fails and the path reported is the
    // folder that couldn't be made, not the parent.
    QTest::newRow("read-only parent") << "data/backups"
                                      << "data/"
                                      << "data/backups" << true;
    QTest::newRow("unreadable data file") << "backups"
                                          << "datasource.rvk"
                                          << "datasource.rvk" << true;
}

// Sets up the row's obstacle, expects a failure that names the path and the reason, and then
// checks that the data file is unchanged and that no partial copy remains.
void TestJournalBackups::failsWhenNoCopyCanBeWritten()
{
    QFETCH(QString, folder);
    QFETCH(QString, blocker);
    QFETCH(QString, failedPath);
    QFETCH(bool, needsPermissions);
    // Root is not stopped by permissions: for root, a read-only folder is made immutable and the
    // unreadable data file is a folder in its place, which cannot be read as a file either.
    const bool asRoot = needsPermissions && isRoot();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString dataFile = dir.filePath(QStringLiteral("datasource.rvk"));
    const QByteArray journal = "'Source file for Rallo Vimsa\r\n";
    writeBytes(dataFile, journal);
    const QString blockerPath = dir.filePath(blocker);
    // Optional because only one branch needs it, yet it must outlast that branch and still hold
    // during backUp. Being declared after dir, it is destroyed before dir removes the folder.
    std::optional<UnwritablePath> immutable;
    if (blocker == QLatin1String("datasource.rvk") && asRoot) {
        QVERIFY(QFile::remove(dataFile));
        QVERIFY(QDir().mkpath(dataFile));
    } else if (blocker == QLatin1String("datasource.rvk")) {
        QVERIFY(QFile::setPermissions(dataFile, QFileDevice::WriteOwner));
    } else if (blocker.endsWith(QLatin1Char('/')) && asRoot) {
        QVERIFY(QDir().mkpath(blockerPath));
        immutable.emplace(blockerPath);
        QVERIFY2(immutable->ok(), "this file system has no immutable flag");
    } else if (blocker.endsWith(QLatin1Char('/'))) {
        // Read and execute without write: the folder can be listed and entered, but no file can be
        // created in it.
        QVERIFY(QDir().mkpath(blockerPath));
        QVERIFY(QFile::setPermissions(blockerPath, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else {
        writeBytes(blockerPath, "not a folder");
    }
    // Gives the owner full access again. Running it twice does no harm, which matters because it
    // is called once below and once more by the guard.
    const auto restorePermissions = [&] {
        QFile::setPermissions(blockerPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // A failing QVERIFY or QCOMPARE returns from the function at once, skipping the call below.
    // The guard still runs then, and before dir is destroyed, which couldn't empty a folder it may
    // not write to.
    const auto restoreOnFailure = qScopeGuard(restorePermissions);

    const JournalBackups backups(dir.filePath(folder));
    const JournalBackups::BackupResult result = backups.backUp(dataFile, saveMoment);
    QVERIFY(!result.ok());
    QCOMPARE(result.status, Status::Failed);
    QVERIFY(result.path.isEmpty());
    QVERIFY(result.error != QFileDevice::NoError);
    QVERIFY2(!result.errorString.isEmpty(), "the caller needs the reason to show");
    if (failedPath.endsWith(QLatin1Char('*')))
        QVERIFY2(result.failedPath.startsWith(dir.filePath(failedPath.chopped(1))), qPrintable(result.failedPath));
    else
        QCOMPARE(result.failedPath, dir.filePath(failedPath));
    qInfo("%s: %s", qPrintable(QDir(dir.path()).relativeFilePath(result.failedPath)), qPrintable(result.errorString));

    // Must come before the checks below: the data file made write-only for its row can't be read
    // back until then.
    restorePermissions();
    // For root the unreadable data file is a folder, which has no content to compare.
    if (QFileInfo(dataFile).isFile())
        QCOMPARE(readBytes(dataFile), journal);
    QVERIFY(backups.list().isEmpty());
    // In the rows where a plain file blocks the way there is no backup folder to look into. Where
    // there is one, it must be empty, without even a temporary file.
    if (QFileInfo(backups.folder()).isDir())
        QVERIFY(folderContents(backups.folder()).isEmpty());
}

// Every row gives the names present and those that prune must remove; whatever isn't named as
// removed must stay. A name ending in "/" stands for a folder.
void TestJournalBackups::pruneKeepsNewestAndOnePerMonth_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("removed");

    // Saves an hour apart on 18 December 2026, the day of "now".
    const QStringList today = hourly(QDateTime(saveMoment.date(), QTime(23, 0)), 22);
    // The 22 names run from 23:00 back to 02:00, so the twenty newest end at 04:00, and 03:00 and
    // 02:00 are left over. December's newest is among the twenty already, so neither is kept for
    // its month. The 20 and 22 are spelt out here and must follow any change of
    // JournalBackups::keptNewest.
    const QStringList newest = today.mid(0, 20);
    const QStringList olderToday = today.mid(20);

    // Seventeen recent names and three very old ones make exactly twenty, so the limit on months
    // never comes into play.
    QTest::newRow("twenty or fewer stay however old") << (QStringList(newest.mid(0, 17))
        << "datasource-20150101-120000.rvk"
        << "datasource-20100630-235959.rvk"
        << "datasource-20000101-000000.rvk") << QStringList();
    // November keeps its copy of the 30th and loses that of the 1st. In March three copies lie a
    // second or less apart, and only 10:10:10 stays.
    QTest::newRow("past twenty only a month's newest stays")
        << (QStringList(today) << "datasource-20261130-235959.rvk"
                               << "datasource-20261101-000000.rvk"
                               << "datasource-20260301-101010.rvk"
                               << "datasource-20260301-101009-2.rvk"
                               << "datasource-20260301-101009.rvk")
        << (QStringList(olderToday) << "datasource-20261101-000000.rvk"
                                    << "datasource-20260301-101009-2.rvk"
                                    << "datasource-20260301-101009.rvk");
    // Numbers compare as numbers: as text "-10" would sort before "-2", and the wrong copy would
    // be kept.
    QTest::newRow("a same-second copy is newer than the one without number")
        << (QStringList(newest) << "datasource-20260301-101009.rvk"
                                << "datasource-20260301-101009-2.rvk"
                                << "datasource-20260301-101009-10.rvk")
        << QStringList { "datasource-20260301-101009.rvk", "datasource-20260301-101009-2.rvk" };
    // The current month counts as the first of the 24. From December 2026 that reaches back to
    // January 2025, whose very first second still counts, while the last second of December 2024
    // is already too old.
    QTest::newRow("the twenty-fourth month back is the last kept")
        << (QStringList(newest) << "datasource-20250101-000000.rvk"
                                << "datasource-20241231-235959.rvk"
                                << "datasource-20230615-120000.rvk")
        << QStringList { "datasource-20241231-235959.rvk", "datasource-20230615-120000.rvk" };
    // Special copies don't use up a place among the twenty either. If the damaged copy of 08:00
    // today did, the normal one of 04:00 would be removed as well.
    QTest::newRow("special copies are never removed") << (QStringList(today)
        << "datasource-20261218-080000-damaged.rvk"
        << "datasource-20190101-120000-damaged.rvk"
        << "datasource-20190101-120000-outside-2.rvk"
        << "datasource-20200101-120000-outside.rvk") << olderToday;
    // Near misses of the name pattern: other endings and letter case, a thirteenth month, 30
    // February, hour 24, a misplaced dash, the numbers 1 and 02, an unknown word, and a number
    // before the kind. The last entry has a valid name but is a folder.
    QTest::newRow("files that are not backups are left alone") << (QStringList(today)
        << "notes.txt"
        << "datasource.rvk"
        << "datasource-20190101-120000.rvk.Ab12Cd"
        << "datasource-20190101-120000.rvk~"
        << ".datasource-20190101-120000.rvk"
        << "Datasource-20190101-120000.rvk"
        << "datasource-20190101-120000.RVK"
        << "datasource-20191301-120000.rvk"
        << "datasource-20190230-120000.rvk"
        << "datasource-20190101-246000.rvk"
        << "datasource-2019010-1120000.rvk"
        << "datasource-20190101-120000-1.rvk"
        << "datasource-20190101-120000-02.rvk"
        << "datasource-20190101-120000-old.rvk"
        << "datasource-20190101-120000-2-damaged.rvk"
        << "datasource-20190102-120000.rvk/") << olderToday;
}

void TestJournalBackups::pruneKeepsNewestAndOnePerMonth()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, removed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &name : present) {
        if (name.endsWith(QLatin1Char('/')))
            QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
        else
            writeBytes(dir.filePath(name), name.toUtf8());
    }

    // Half an hour after the newest name, so nothing present lies in the future and December 2026
    // is the current month.
    const JournalBackups::PruneResult result
        = JournalBackups(dir.path()).prune(QDateTime(saveMoment.date(), QTime(23, 30)));
    QVERIFY(result.failures.isEmpty());
    QStringList removedNames;
    for (const QString &path : result.removed)
        removedNames.append(QFileInfo(path).fileName());
    removedNames.sort();
    removed.sort();
    QCOMPARE(removedNames, removed);

    // Checks the folder itself and not only the report, so a file removed without being reported
    // would be noticed. The slash is chopped off because folderContents gives folder names without
    // it.
    QStringList kept;
    for (const QString &name : present) {
        if (!removed.contains(name))
            kept.append(name.endsWith(QLatin1Char('/')) ? name.chopped(1) : name);
    }
    kept.sort();
    QCOMPARE(folderContents(dir.path()), kept);
}

// A copy that can't be removed is reported with its path and reason, and is not counted as
// removed.
void TestJournalBackups::pruneReportsWhatItCannotRemove()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One more than stays, all in December, so exactly the last name is due for removal and
    // exactly one failure is expected.
    const QStringList names = hourly(saveMoment, 21);
    for (const QString &name : names)
        writeBytes(dir.filePath(name), "copy");
    // By its permissions, or for root, whom they do not stop, by the immutable flag.
    const UnwritablePath readOnly(dir.path());
    QVERIFY2(readOnly.ok(), "this file system cannot make a folder read-only for this user");

    const JournalBackups::PruneResult result = JournalBackups(dir.path()).prune(saveMoment);
    QVERIFY(result.removed.isEmpty());
    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures.first().path, dir.filePath(names.last()));
    QVERIFY(!result.failures.first().errorString.isEmpty());
    QCOMPARE(folderContents(dir.path()).size(), names.size());
}

// Three saves a day for two years, each pruning as the program would. At the end exactly the
// newest 20 remain plus the last save of each of the 23 months before the current one; each
// copy still holds what the data file held at its save. The kept set is printed for reading.
void TestJournalBackups::rotationOverTwoYears()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString dataFile = dir.filePath(QStringLiteral("datasource.rvk"));
    const JournalBackups backups(dir.filePath(QStringLiteral("backups")));
    const QDate lastDay = saveMoment.date();
    const QList<QTime> saveTimes { QTime(8, 15), QTime(12, 30), QTime(18, 45) };

    QList<QDateTime> moments;
    qsizetype removed = 0;
    // 729 days back plus the last day itself makes 730 days, from 19 December 2024 on, and 2190
    // saves.
    for (QDate day = lastDay.addDays(-729); day <= lastDay; day = day.addDays(1)) {
        for (const QTime &time : saveTimes) {
            const QDateTime now(day, time);
            // The content is the moment of the save, so each copy can later be checked against its
            // own name.
            writeBytes(dataFile, now.toString(Qt::ISODate).toUtf8());
            const JournalBackups::BackupResult result = backups.backUp(dataFile, now);
            QVERIFY2(result.status == Status::Copied, qPrintable(result.errorString));
            QVERIFY(result.prune.failures.isEmpty());
            removed += result.prune.removed.size();
            moments.append(now);
        }
    }

    // The moments were added in rising order, so the newest twenty are at the end. At three a day
    // they reach back to 12:30 on 12 December and never into November, so no moment is expected
    // twice.
    QList<QDateTime> expected = moments.mid(moments.size() - JournalBackups::keptNewest);
    // Starts at 1 because the current month is covered by the newest twenty. The 23 earlier months
    // each add the 18:45 save of their last day, which makes 43 copies in all.
    for (int back = 1; back < JournalBackups::keptMonths; ++back) {
        const QDate month = lastDay.addMonths(-back);
        expected.append(QDateTime(QDate(month.year(), month.month(), month.daysInMonth()), saveTimes.last()));
    }
    std::sort(expected.begin(), expected.end(), std::greater<>());

    const QList<JournalBackups::Backup> kept = backups.list();
    QList<QDateTime> keptMoments;
    for (const JournalBackups::Backup &backup : kept) {
        keptMoments.append(backup.savedAt);
        QCOMPARE(QFileInfo(backup.path).fileName(), normalName(backup.savedAt));
        QCOMPARE(readBytes(backup.path), backup.savedAt.toString(Qt::ISODate).toUtf8());
    }
    QCOMPARE(keptMoments, expected);
    // Each save made one copy, so those removed and those kept must add up to the saves: 2190 - 43
    // = 2147.
    QCOMPARE(removed, moments.size() - kept.size());
    // The list is ordered newest first and the folder contents by name, so the names are sorted
    // before comparing. Equality also rules out stray files.
    QCOMPARE(folderContents(backups.folder()), [&] {
        QStringList names = fileNames(kept);
        names.sort();
        return names;
    }());

    qInfo("%lld saves from %s to %s, %lld backups removed, %lld kept:", qlonglong(moments.size()),
        qPrintable(moments.first().toString(Qt::ISODate)), qPrintable(moments.last().toString(Qt::ISODate)),
        qlonglong(removed), qlonglong(kept.size()));
    for (const JournalBackups::Backup &backup : kept)
        qInfo("  %s", qPrintable(QFileInfo(backup.path).fileName()));
}

// Runs the slots without a graphical application. The include after it is needed because a class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestJournalBackups)
#include "tst_journalbackups.moc"

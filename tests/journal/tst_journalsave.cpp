#include "common/testsupport.h"
#include "common/unwritablepath.h"

#include "core/clock.h"
#include "journal/backupsummary.h"
#include "journal/journal.h"
#include "journal/journaldisplay.h"
#include "journal/journalfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Status = SaveResult::Status;

using namespace TestFiles;

namespace {

const QByteArray header = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n";
const QByteArray twoDays = header + "2004-03-08     20 Depot\r\n2004-03-01      1 Office\r\n";
const QByteArray damagedFile
    = header + "2004-03-08     20 Depot\r\nabcd-03-07    125 A-B\r\n2004-03-01      1 Office\r\n";
const QByteArray outsideVersion = header + "2005-01-02      7 Written elsewhere\r\n";
// The moment of every save here: the clock is fixed to 2026-12-18, 12:00.
const QString stamp = QStringLiteral("20261218-120000");

QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

const JournalDay added { 2004, 3, 15, 5, QStringLiteral("Added") };
const QByteArray twoDaysAndAdded
    = header + "2004-03-15      5 Added\r\n2004-03-08     20 Depot\r\n2004-03-01      1 Office\r\n";

} // namespace

// The data file, its backups folder and the user's data folder, all temporary; the clock fixed.
struct SaveFixture {
    explicit SaveFixture(const QByteArray &bytes, bool withBackups = true)
        : backupFolder(withBackups ? backupRoot.filePath(QStringLiteral("backups")) : QString())
        , previousDataHome(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        Clock::setToday(QDate(2026, 12, 18));
        writeBytes(env.dataFile(), bytes);
        file = std::make_unique<JournalFile>(env.dataFile(), backupFolder);
        report = file->load(journal);
    }
    ~SaveFixture() { qputenv("XDG_DATA_HOME", previousDataHome); }

    QString backup(const QString &name) const { return backupFolder + u'/' + name; }
    QString beside(const QString &name) const { return env.programFolder() + u'/' + name; }

    TestEnvironment env;
    QTemporaryDir backupRoot;
    QTemporaryDir dataHome;
    const QString backupFolder;
    const QByteArray previousDataHome;
    Journal journal;
    std::unique_ptr<JournalFile> file;
    LoadReport report;
};

// Saving through JournalFile: the file it replaces is kept first, a file changed by another
// program is not overwritten unasked, the original of a damaged file survives, a read-only
// program folder, and restoring a backup as unsaved changes.
class TestJournalSave : public QObject
{
    Q_OBJECT

private slots:
    void saveBacksUpTheFileItReplaces();
    void backupThatCannotBeWrittenStopsTheSave();
    void outsideChange_data();
    void outsideChange();
    void damagedOriginalKeptAtFirstSave_data();
    void damagedOriginalKeptAtFirstSave();
    void writableFileInReadOnlyFolderIsWrittenInPlace();
    void unwritableFileMovesToDataFolder();
    void moveOntoAnotherJournalAsks();
    void journalBesideProgramIsTheJournal_data();
    void journalBesideProgramIsTheJournal();
    void restoreIsAnUnsavedChange_data();
    void restoreIsAnUnsavedChange();
    void backupsAreSummarised();
};

void TestJournalSave::saveBacksUpTheFileItReplaces()
{
    SaveFixture f(twoDays);
    f.journal.add(added);
    const SaveReport first = f.file->save(f.journal);
    QCOMPARE(first.status, Status::Saved);
    QCOMPARE(first.backupPath, f.backup("datasource-" + stamp + ".rvk"));
    QCOMPARE(readBytes(first.backupPath), twoDays);
    QCOMPARE(readBytes(f.env.dataFile()), twoDaysAndAdded);
    QVERIFY(!f.journal.isChanged());
    QVERIFY(first.damagedCopyPaths.isEmpty() && first.outsideCopyPath.isEmpty());

    // Each save keeps the file as the one before it left it.
    QCOMPARE(f.journal.remove(2004, 3, 15), Journal::Status::Ok);
    const SaveReport second = f.file->save(f.journal);
    QCOMPARE(second.status, Status::Saved);
    QCOMPARE(second.backupPath, f.backup("datasource-" + stamp + "-2.rvk"));
    QCOMPARE(readBytes(second.backupPath), twoDaysAndAdded);
    QCOMPARE(readBytes(f.env.dataFile()), twoDays);

    // Without a backups folder nothing is kept and nothing else is written.
    SaveFixture plain(twoDays, false);
    plain.journal.add(added);
    const SaveReport unkept = plain.file->save(plain.journal);
    QCOMPARE(unkept.status, Status::Saved);
    QVERIFY(unkept.backupPath.isEmpty());
    QCOMPARE(entries(plain.env.programFolder()), QStringList { "datasource.rvk" });
}

void TestJournalSave::backupThatCannotBeWrittenStopsTheSave()
{
    SaveFixture f(twoDays);
    // A file where the backups folder should be: no folder can be made there, as root neither.
    writeBytes(f.backupFolder, "not a folder");
    f.journal.add(added);

    const SaveReport refused = f.file->save(f.journal);
    QCOMPARE(refused.status, Status::CopyFailed);
    QCOMPARE(refused.failedCopyKind, JournalBackups::Kind::Normal);
    QCOMPARE(refused.failedPath, f.backupFolder);
    QVERIFY(!refused.errorString.isEmpty());
    QCOMPARE(readBytes(f.env.dataFile()), twoDays);
    QVERIFY(f.journal.isChanged());

    SaveOptions withoutBackup;
    withoutBackup.withoutBackup = true;
    const SaveReport saved = f.file->save(f.journal, withoutBackup);
    QCOMPARE(saved.status, Status::Saved);
    QVERIFY(saved.backupPath.isEmpty());
    QCOMPARE(readBytes(f.env.dataFile()), twoDaysAndAdded);
    QVERIFY(!f.journal.isChanged());
}

void TestJournalSave::outsideChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("withBackups");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("copyName"); // empty: no copy

    QTest::newRow("rewritten, backups folder") << "rewrite" << true << true << "datasource-" + stamp + "-outside.rvk";
    QTest::newRow("rewritten, no backups folder") << "rewrite" << false << true << "datasource.rvk.outside-" + stamp;
    QTest::newRow("removed") << "remove" << true << true << QString();
    // Touched but not changed: nothing to lose, nothing to ask.
    QTest::newRow("touched only") << "touch" << true << false << QString();
}

void TestJournalSave::outsideChange()
{
    QFETCH(QString, change);
    QFETCH(bool, withBackups);
    QFETCH(bool, asks);
    QFETCH(QString, copyName);
    SaveFixture f(twoDays, withBackups);
    f.journal.add(added);
    if (change == QLatin1String("rewrite")) {
        writeBytes(f.env.dataFile(), outsideVersion);
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(f.env.dataFile()));
    } else {
        QFile file(f.env.dataFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    }
    const QByteArray onDisk = readBytes(f.env.dataFile());

    const SaveReport first = f.file->save(f.journal);
    if (!asks) {
        QCOMPARE(first.status, Status::Saved);
        return;
    }
    QCOMPARE(first.status, Status::OutsideChange);
    QCOMPARE(first.failedPath, f.env.dataFile());
    QCOMPARE(readBytes(f.env.dataFile()), onDisk);
    QVERIFY(f.journal.isChanged());
    // Asking again without an answer changes nothing.
    QCOMPARE(f.file->save(f.journal).status, Status::OutsideChange);

    SaveOptions overwrite;
    overwrite.overwriteOutsideChange = true;
    const SaveReport saved = f.file->save(f.journal, overwrite);
    QCOMPARE(saved.status, Status::Saved);
    QCOMPARE(readBytes(f.env.dataFile()), twoDaysAndAdded);
    if (copyName.isEmpty()) {
        QVERIFY(saved.outsideCopyPath.isEmpty());
    } else {
        QCOMPARE(saved.outsideCopyPath, withBackups ? f.backup(copyName) : f.beside(copyName));
        QCOMPARE(readBytes(saved.outsideCopyPath), onDisk);
        // The outside version stands for the backup of this save.
        QVERIFY(saved.backupPath.isEmpty());
    }

    // The file is this program's again: the next save asks nothing.
    f.journal.add({ 2004, 3, 16, 1, QStringLiteral("x") });
    QCOMPARE(f.file->save(f.journal).status, Status::Saved);
}

void TestJournalSave::damagedOriginalKeptAtFirstSave_data()
{
    QTest::addColumn<QString>("backups"); // "folder", "none", "broken"
    QTest::addColumn<QString>("copyName");
    QTest::newRow("backups folder") << "folder"
                                    << "datasource-" + stamp + "-damaged.rvk";
    QTest::newRow("no backups folder") << "none"
                                       << "datasource.rvk.damaged-" + stamp;
    // The original is worth more than a backup: it goes beside the journal when the folder fails.
    QTest::newRow("backups folder cannot be written") << "broken"
                                                      << "datasource.rvk.damaged-" + stamp;
}

void TestJournalSave::damagedOriginalKeptAtFirstSave()
{
    QFETCH(QString, backups);
    QFETCH(QString, copyName);
    SaveFixture f(damagedFile, backups != QLatin1String("none"));
    QCOMPARE(f.report.damagedLines.size(), 1);
    QCOMPARE(f.journal.count(), 2);
    if (backups == QLatin1String("broken"))
        writeBytes(f.backupFolder, "not a folder");

    // Saved unchanged, the file loses its damaged line; its original is kept whole.
    const SaveReport first = f.file->save(f.journal);
    QCOMPARE(first.status, Status::Saved);
    QCOMPARE(first.damagedCopyPaths,
        QStringList { backups == QLatin1String("folder") ? f.backup(copyName) : f.beside(copyName) });
    QCOMPARE(readBytes(first.damagedCopyPaths.front()), damagedFile);
    QVERIFY(first.backupPath.isEmpty());
    QCOMPARE(readBytes(f.env.dataFile()), twoDays);

    // Only the first save after that load keeps it.
    f.journal.add(added);
    const SaveReport second = f.file->save(f.journal);
    QCOMPARE(second.status, backups == QLatin1String("broken") ? Status::CopyFailed : Status::Saved);
    QVERIFY(second.damagedCopyPaths.isEmpty());
    if (backups == QLatin1String("folder"))
        QCOMPARE(readBytes(second.backupPath), twoDays);
}

void TestJournalSave::writableFileInReadOnlyFolderIsWrittenInPlace()
{
    SaveFixture f(twoDays);
    f.journal.add(added);
    const UnwritablePath folder(f.env.programFolder());
    if (!folder.ok())
        QSKIP("this system cannot make a folder unwritable for this user");

    const SaveReport saved = f.file->save(f.journal);
    QCOMPARE(saved.status, Status::Saved);
    QCOMPARE(readBytes(saved.backupPath), twoDays);
    QCOMPARE(readBytes(f.env.dataFile()), twoDaysAndAdded);
    QCOMPARE(entries(f.env.programFolder()), QStringList { "datasource.rvk" });

    // A shorter journal is cut to its length; the next save finds the file as it left it.
    QCOMPARE(f.journal.remove(2004, 3, 15), Journal::Status::Ok);
    QCOMPARE(f.journal.remove(2004, 3, 8), Journal::Status::Ok);
    QCOMPARE(f.file->save(f.journal).status, Status::Saved);
    QCOMPARE(readBytes(f.env.dataFile()), header + "2004-03-01      1 Office\r\n");

    // A distance that cannot be written leaves the file as it is.
    f.journal.add({ 2004, 3, 20, 1e10, QString() });
    QCOMPARE(f.file->save(f.journal).status, Status::DistanceTooWide);
    QCOMPARE(readBytes(f.env.dataFile()), header + "2004-03-01      1 Office\r\n");
}

void TestJournalSave::unwritableFileMovesToDataFolder()
{
    SaveFixture f(damagedFile);
    f.journal.add(added);
    const QString target = dataFolderJournalPath();
    QVERIFY(target.startsWith(f.dataHome.path()));
    {
        const UnwritablePath file(f.env.dataFile());
        if (!file.ok())
            QSKIP("this system cannot make a file unwritable for this user");
        const SaveReport refused = f.file->save(f.journal);
        QCOMPARE(refused.status, Status::NotWritable);
        QCOMPARE(refused.failedPath, f.env.dataFile());
        QVERIFY(!refused.errorString.isEmpty());
        QVERIFY(f.journal.isChanged());
        QVERIFY(f.backupFolder.isEmpty() || entries(f.backupFolder).isEmpty());

        const MoveResult moved = f.file->moveTo(target);
        QVERIFY2(moved.moved, qPrintable(moved.errorString));
        QCOMPARE(f.file->path(), target);
        QCOMPARE(readBytes(target), damagedFile);

        // The first save there keeps the damaged original, as it would have in the old place.
        const SaveReport saved = f.file->save(f.journal);
        QCOMPARE(saved.status, Status::Saved);
        QCOMPARE(saved.damagedCopyPaths.size(), 1);
        QCOMPARE(readBytes(saved.damagedCopyPaths.front()), damagedFile);
        QCOMPARE(readBytes(target), twoDaysAndAdded);
        QCOMPARE(readBytes(f.env.dataFile()), damagedFile);
    }
    // From now on, the journal is the one in the data folder, whether the settings remember it
    // or not (they may be read-only too): then the start says which journal it opened.
    QCOMPARE(defaultJournalPath(f.env.programFolder(), true), target);
    const JournalChoice remembered = chooseJournal(f.env.programFolder(), true);
    QCOMPARE(remembered.path, target);
    QVERIFY(!remembered.foundByMarker);
    const JournalChoice found = chooseJournal(f.env.programFolder(), false);
    QCOMPARE(found.path, target);
    QVERIFY(found.foundByMarker);
    // Another program folder's journal is not this one.
    QTemporaryDir otherProgram;
    QCOMPARE(chooseJournal(otherProgram.path(), false).path, otherProgram.filePath(QStringLiteral("datasource.rvk")));
}

// A journal in the data folder already (moved there by an earlier run whose move the settings
// forgot) is never replaced unasked: the save finds it changed outside, and an overwrite keeps it.
void TestJournalSave::moveOntoAnotherJournalAsks()
{
    SaveFixture f(twoDays);
    f.journal.add(added);
    const QString target = dataFolderJournalPath();
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    writeBytes(target, outsideVersion);
    const MoveResult moved = f.file->moveTo(target);
    QVERIFY2(moved.moved, qPrintable(moved.errorString));
    QCOMPARE(readBytes(target), outsideVersion);

    const SaveReport refused = f.file->save(f.journal);
    QCOMPARE(refused.status, Status::OutsideChange);
    QCOMPARE(refused.failedPath, target);
    QCOMPARE(readBytes(target), outsideVersion);
    QVERIFY(f.journal.isChanged());

    const SaveReport saved = f.file->save(f.journal, SaveOptions { true, false });
    QCOMPARE(saved.status, Status::Saved);
    QCOMPARE(readBytes(saved.outsideCopyPath), outsideVersion);
    QCOMPARE(readBytes(target), twoDaysAndAdded);
    QCOMPARE(readBytes(f.env.dataFile()), twoDays);
}

void TestJournalSave::journalBesideProgramIsTheJournal_data()
{
    QTest::addColumn<bool>("journalBeside");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("keptInDataFolder");
    QTest::addColumn<bool>("journalInDataFolder");
    QTest::addColumn<bool>("usesDataFolder");
    QTest::newRow("writable folder") << false << true << false << false << false;
    QTest::newRow("read-only folder holding the journal") << true << false << false << true << false;
    QTest::newRow("read-only folder without a journal") << false << false << false << false << true;
    QTest::newRow("kept in the data folder") << true << false << true << true << true;
    QTest::newRow("kept in the data folder, gone from there") << true << false << true << false << false;
}

void TestJournalSave::journalBesideProgramIsTheJournal()
{
    QFETCH(bool, journalBeside);
    QFETCH(bool, folderWritable);
    QFETCH(bool, keptInDataFolder);
    QFETCH(bool, journalInDataFolder);
    QFETCH(bool, usesDataFolder);
    SaveFixture f(twoDays);
    if (!journalBeside)
        QVERIFY(QFile::remove(f.env.dataFile()));
    if (journalInDataFolder) {
        QVERIFY(QDir().mkpath(QFileInfo(dataFolderJournalPath()).path()));
        writeBytes(dataFolderJournalPath(), outsideVersion);
    }
    std::unique_ptr<UnwritablePath> readOnly;
    if (!folderWritable) {
        readOnly = std::make_unique<UnwritablePath>(f.env.programFolder());
        if (!readOnly->ok())
            QSKIP("this system cannot make a folder unwritable for this user");
    }
    const QString path = defaultJournalPath(f.env.programFolder(), keptInDataFolder);
    QCOMPARE(path, usesDataFolder ? dataFolderJournalPath() : f.env.dataFile());
    QVERIFY(QFileInfo(QFileInfo(path).path()).isDir());
}

void TestJournalSave::restoreIsAnUnsavedChange_data()
{
    QTest::addColumn<QByteArray>("dataBytes");
    QTest::addColumn<QByteArray>("backupBytes");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("damagedLines");
    // What the first save keeps as damaged originals, in order.
    QTest::addColumn<QList<QByteArray>>("damagedCopies");
    QTest::newRow("good backup") << twoDays << outsideVersion << 1 << 0 << QList<QByteArray> {};
    QTest::newRow("damaged backup") << twoDays << damagedFile << 2 << 1 << QList<QByteArray> { damagedFile };
    // Restoring does not make the data file's own damaged lines any less worth keeping.
    QTest::newRow("good backup over a damaged data file")
        << damagedFile << outsideVersion << 1 << 0 << QList<QByteArray> { damagedFile };
}

void TestJournalSave::restoreIsAnUnsavedChange()
{
    QFETCH(QByteArray, dataBytes);
    QFETCH(QByteArray, backupBytes);
    QFETCH(int, days);
    QFETCH(int, damagedLines);
    QFETCH(QList<QByteArray>, damagedCopies);
    SaveFixture f(dataBytes);
    QVERIFY(QDir().mkpath(f.backupFolder));
    const QString backup = f.backup(QStringLiteral("datasource-20261201-080000.rvk"));
    writeBytes(backup, backupBytes);

    const LoadReport report = f.file->restore(f.journal, backup);
    QVERIFY(!report.failure);
    QCOMPARE(report.damagedLines.size(), damagedLines);
    QCOMPARE(f.journal.count(), days);
    QVERIFY(f.journal.isChanged());
    // Nothing is written until the journal is saved.
    QCOMPARE(readBytes(f.env.dataFile()), dataBytes);
    QCOMPARE(entries(f.backupFolder), QStringList { "datasource-20261201-080000.rvk" });

    const SaveReport saved = f.file->save(f.journal);
    QCOMPARE(saved.status, Status::Saved);
    QList<QByteArray> kept;
    for (const QString &path : saved.damagedCopyPaths) {
        QVERIFY2(QFileInfo(path).fileName().contains(QLatin1String("-damaged")), qPrintable(path));
        kept.append(readBytes(path));
    }
    // Damaged originals outlive the rotation of normal backups.
    QCOMPARE(kept, damagedCopies);
    // The data file is kept whole, as a damaged original or as the backup of this save.
    if (dataBytes == twoDays)
        QCOMPARE(readBytes(saved.backupPath), twoDays);
    else
        QVERIFY(saved.backupPath.isEmpty());
    QCOMPARE(readBytes(f.env.dataFile()),
        backupBytes == damagedFile ? header + "2004-03-08     20 Depot\r\n2004-03-01      1 Office\r\n" : backupBytes);
}

void TestJournalSave::backupsAreSummarised()
{
    SaveFixture f(twoDays);
    QVERIFY(QDir().mkpath(f.backupFolder));
    // Out of date order, as a hand-edited file may be: the newest day is the latest date.
    writeBytes(f.backup(QStringLiteral("datasource-20261201-080000.rvk")),
        header + "2004-03-01      1 a\r\n2006-07-08      2 b\r\n2005-01-01      3 c\r\n");
    writeBytes(f.backup(QStringLiteral("datasource-20261202-080000-damaged.rvk")), damagedFile);
    writeBytes(f.backup(QStringLiteral("datasource-20261203-080000.rvk")), header);
    QVERIFY(QDir(f.backupFolder).mkdir(QStringLiteral("datasource-20261204-080000.rvk")));

    const QList<BackupSummary> summaries = summarizeBackups(JournalBackups(f.backupFolder));
    QCOMPARE(summaries.size(), 3); // a folder of that name is no backup
    QCOMPARE(QFileInfo(summaries[0].backup.path).fileName(), QStringLiteral("datasource-20261203-080000.rvk"));
    QVERIFY(summaries[0].readable);
    QCOMPARE(summaries[0].days, 0);
    QVERIFY(!summaries[0].newestDay);
    QCOMPARE(summaries[1].backup.kind, JournalBackups::Kind::Damaged);
    QCOMPARE(summaries[1].days, 2);
    QCOMPARE(summaries[1].damagedLines, 1);
    QCOMPARE(summaries[2].days, 3);
    QVERIFY(summaries[2].newestDay);
    QCOMPARE(journalDateText(*summaries[2].newestDay), QStringLiteral("2006-07-08"));

    // A backup that has gone is reported as one that cannot be opened, and the journal stays.
    const QString gone = f.backup(QStringLiteral("datasource-20261130-080000.rvk"));
    const LoadReport report = f.file->restore(f.journal, gone);
    QVERIFY(report.failure);
    QCOMPARE(report.failure->action, FileFailure::Action::Open);
    QVERIFY(!QFileInfo::exists(gone));
    QCOMPARE(f.journal.count(), 2);
    QVERIFY(!f.journal.isChanged());
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vimsa"));
    QCoreApplication::setApplicationName(QStringLiteral("Rallo"));
    TestJournalSave test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_journalsave.moc"

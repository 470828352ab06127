#include "app/singleinstance.h"
#include "common/unwritablepath.h"
#include "journal/journal.h"
#include "journal/journalfile.h"
#include "journal/recoveryfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

// Starts the real program (copies of it): one copy at a time works on a data file, whichever
// session starts it; a copy that was killed does not stop the next start; SIGTERM, SIGHUP and
// SIGINT end it as a close does. The lock itself is also checked in this process.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test and each data row, so no files or processes
    // carry over.
    void init();
    void cleanup();

    void secondCopyEndsAtOnce_data();
    void secondCopyEndsAtOnce();
    void otherJournalIsNotBlocked();
    void linkedDataFilesAreOneJournal();
    void killedCopyDoesNotBlockNextStart();
    void staleLockDoesNotStopStart_data();
    void staleLockDoesNotStopStart();
    void otherComputersLockDoesNotStop();
    void movedJournalFoundWithReadOnlySettings();
    void signalEndsProgramNormally_data();
    void signalEndsProgramNormally();
    void signalLeavesOfferedChangesKept();

    void lockLiesBesideCanonicalDataFile();
    void lockGoesToDataFolderWhenNotBeside_data();
    void lockGoesToDataFolderWhenNotBeside();
    void lockFollowsMovedJournal();
    void noLockAnywhereStillRuns();

private:
    // A copy of the program in its own folder, so that its data file is the test's.
    QString installCopy(const QString &folder);
    // Starts the copy in that folder with the session's runtime and data folders.
    QProcess *start(const QString &folder, const QString &runtime = QStringLiteral("runtime-a"),
        const QString &data = QStringLiteral("data-a"));
    QString path(const QString &relative) const { return m_root->filePath(relative); }
    // The process id written in the lock file, or 0.
    static qint64 lockOwner(const QString &lockFile);
    static QByteArray readBytes(const QString &file);
    static void writeBytes(const QString &file, const QByteArray &bytes);

    // Held by pointer so that cleanup can delete the whole tree and init can make a new one.
    std::unique_ptr<QTemporaryDir> m_root;
    // Owns the started processes; the raw pointers that start returns are valid until cleanup.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

namespace {

// A small journal with one day and CRLF line ends. Tests compare the data file with it byte by
// byte to show that the program left it unchanged.
const QByteArray journalBytes = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n"
                                "2004-05-20     40 Home-Office\r\n";

} // namespace

void TestSingleInstance::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    for (const char *folder : { "runtime-a", "runtime-b", "data-a", "data-b", "config", "tmp" })
        QVERIFY(QDir(m_root->path()).mkpath(QLatin1String(folder)));
    // The XDG base directory specification asks that a runtime folder be open to its owner alone,
    // and Qt checks this.
    for (const char *folder : { "runtime-a", "runtime-b" }) {
        QVERIFY(QFile::setPermissions(
            path(QLatin1String(folder)), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    installCopy(QStringLiteral("program"));
}

QString TestSingleInstance::installCopy(const QString &folder)
{
    QDir(m_root->path()).mkpath(folder);
    const QString program = path(folder + QStringLiteral("/rallo-vimsa"));
    // QFile::copy does not overwrite an existing file, so a folder can be installed into once per
    // test.
    if (!QFile::copy(QStringLiteral(RALLO_PROGRAM), program))
        qWarning("cannot copy the program to %s", qPrintable(program));
    return program;
}

// Returns without waiting for the process, so the caller has to wait for its start, its lock or
// its end.
QProcess *TestSingleInstance::start(const QString &folder, const QString &runtime, const QString &data)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(runtime));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(data));
    // Configuration and temporary folders are shared by all copies; sessions differ in their
    // runtime and data folders only.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
    // The offscreen platform lets the program open its windows without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    // What the program writes to its error output appears in the test's own.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(path(folder + QStringLiteral("/rallo-vimsa")), {});
    // Taken before the move below, which leaves the unique_ptr empty.
    QProcess *raw = process.get();
    m_processes.push_back(std::move(process));
    return raw;
}

// Takes the first line of the lock file as a process id. A missing file, or a line that is no
// number, gives 0, so a polling comparison goes on until the owner has been written.
qint64 TestSingleInstance::lockOwner(const QString &lockFile)
{
    QFile file(lockFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().trimmed().toLongLong();
}

// A missing or unreadable file gives an empty array, the same as an empty file.
QByteArray TestSingleInstance::readBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestSingleInstance::writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

void TestSingleInstance::cleanup()
{
    // Never leave a copy running, whatever failed.
    for (const auto &process : m_processes) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    // The processes go before the folder tree, so that none is still writing there while it is
    // removed.
    m_processes.clear();
    m_root.reset();
}

// The lock lies beside the data file, so the second copy must be stopped whichever runtime and
// data folders its session uses.
void TestSingleInstance::secondCopyEndsAtOnce_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("data");
    QTest::newRow("same session") << "runtime-a"
                                  << "data-a";
    QTest::newRow("another runtime folder") << "runtime-b"
                                            << "data-a";
    QTest::newRow("another runtime and data folder") << "runtime-b"
                                                     << "data-b";
}

void TestSingleInstance::secondCopyEndsAtOnce()
{
    QFETCH(QString, runtime);
    QFETCH(QString, data);
    const QString lock = path(QStringLiteral("program/datasource.rvk.lock"));
    QProcess *first = start(QStringLiteral("program"));
    // processId() is 0 while no process runs, which is also what lockOwner gives for a missing
    // file, so the start is checked before the two are compared.
    QVERIFY(first->waitForStarted(10000));
    // Without this wait the second copy could reach the lock first and the roles would be swapped.
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lock), first->processId(), 20000);

    QProcess *second = start(QStringLiteral("program"), runtime, data);
    QVERIFY(second->waitForFinished(20000));
    // The exit code means something only after a normal exit, so the status is checked first.
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    // The second copy must neither remove nor rewrite the lock it was refused.
    QCOMPARE(lockOwner(lock), first->processId());
}

// Both copies share the same session folders here; having separate data files is enough to let
// them run side by side.
void TestSingleInstance::otherJournalIsNotBlocked()
{
    installCopy(QStringLiteral("other"));
    QProcess *first = start(QStringLiteral("program"));
    QTRY_COMPARE_WITH_TIMEOUT(
        lockOwner(path(QStringLiteral("program/datasource.rvk.lock"))), first->processId(), 20000);
    QProcess *second = start(QStringLiteral("other"));
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(path(QStringLiteral("other/datasource.rvk.lock"))), second->processId(), 20000);
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(second->state(), QProcess::Running);
}

// Two program folders whose data files are links to one file hold one journal.
void TestSingleInstance::linkedDataFilesAreOneJournal()
{
    installCopy(QStringLiteral("other"));
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("shared")));
    QFile journal(path(QStringLiteral("shared/journal.rvk")));
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.write(journalBytes);
    journal.close();
    QVERIFY(QFile::link(journal.fileName(), path(QStringLiteral("program/datasource.rvk"))));
    QVERIFY(QFile::link(journal.fileName(), path(QStringLiteral("other/datasource.rvk"))));

    QProcess *first = start(QStringLiteral("program"));
    // The lock is expected beside the file the links lead to and under that file's name, which is
    // the one place both copies have in common.
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(path(QStringLiteral("shared/journal.rvk.lock"))), first->processId(), 20000);
    QProcess *second = start(QStringLiteral("other"), QStringLiteral("runtime-b"));
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
}

void TestSingleInstance::killedCopyDoesNotBlockNextStart()
{
    const QString lock = path(QStringLiteral("program/datasource.rvk.lock"));
    QProcess *first = start(QStringLiteral("program"));
    QVERIFY(first->waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lock), first->processId(), 20000);
    first->kill(); // SIGKILL: the lock file stays behind
    // Waiting also collects the ended child. Until then its process id would still exist and the
    // lock's owner could look alive.
    QVERIFY(first->waitForFinished(10000));
    QVERIFY(QFile::exists(lock));

    // The lock file still names the killed process, so the new copy has to find out that its owner
    // is gone and take it over.
    QProcess *next = start(QStringLiteral("program"), QStringLiteral("runtime-b"));
    QVERIFY(next->waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lock), next->processId(), 20000);
    // Here false is the good answer: half a second after taking the lock the copy still runs,
    // instead of ending as a refused copy does.
    QVERIFY(!next->waitForFinished(500));
    QCOMPARE(next->state(), QProcess::Running);
}

void TestSingleInstance::staleLockDoesNotStopStart_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("folderReadOnly");
    // A power cut right after the lock was made leaves it empty.
    QTest::newRow("empty lock") << true << false;
    QTest::newRow("empty lock, folder read-only") << true << true;
    // A copy killed before the folder became read-only: its lock cannot be removed.
    QTest::newRow("killed copy, folder read-only") << false << true;
}

// A lock that cannot be read, or whose process is gone and that cannot be removed, is stale:
// the program starts and holds the journal, beside it or in the user's data folder.
void TestSingleInstance::staleLockDoesNotStopStart()
{
    QFETCH(bool, empty);
    QFETCH(bool, folderReadOnly);
    const QString dataFile = path(QStringLiteral("program/datasource.rvk"));
    writeBytes(dataFile, journalBytes);
    const QString lock = dataFile + QStringLiteral(".lock");
    if (empty) {
        writeBytes(lock, QByteArray());
    } else {
        QProcess *killed = start(QStringLiteral("program"));
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lock), killed->processId(), 20000);
        killed->kill();
        QVERIFY(killed->waitForFinished(10000));
    }
    const QByteArray staleLock = readBytes(lock);
    std::unique_ptr<UnwritablePath> readOnly;
    if (folderReadOnly) {
        readOnly = std::make_unique<UnwritablePath>(path(QStringLiteral("program")));
        QVERIFY(readOnly->ok());
    }

    QProcess *next = start(QStringLiteral("program"), QStringLiteral("runtime-b"));
    QVERIFY(next->waitForStarted(10000));
    const QString held = folderReadOnly
        ? path(QStringLiteral("data-a/Vimsa/Rallo/")) + journalKeyName(dataFile) + QStringLiteral(".lock")
        : lock;
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(held), next->processId(), 20000);
    QVERIFY(!next->waitForFinished(500));
    if (folderReadOnly)
        QCOMPARE(readBytes(lock), staleLock);

    // The copy that runs now is not stale: a second start still ends at once.
    QProcess *second = start(QStringLiteral("program"));
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(next->state(), QProcess::Running);
}

// A lock written on another computer (brought in by a sync engine, or the folder on a shared
// drive) does not keep this computer out, and is left exactly as it is, so that no sync engine
// carries this computer's lock back in its place. This computer's lock lies in its data folder
// and still keeps a second copy here out.
void TestSingleInstance::otherComputersLockDoesNotStop()
{
    const QString dataFile = path(QStringLiteral("program/datasource.rvk"));
    writeBytes(dataFile, journalBytes);
    const QString lock = dataFile + QStringLiteral(".lock");
    const QByteArray otherLock = "31337\nrallo-vimsa\nother-laptop\n";
    writeBytes(lock, otherLock);
    const QDateTime since(QDate(2026, 12, 18), QTime(10, 10));
    {
        QFile file(lock);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(since, QFileDevice::FileModificationTime));
    }

    // The real program opens the journal and holds it in its own data folder.
    QProcess *program = start(QStringLiteral("program"));
    QVERIFY(program->waitForStarted(10000));
    const QString programLock = path(QStringLiteral("data-a/Vimsa/Rallo/")) + journalKeyName(dataFile) + ".lock";
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(programLock), program->processId(), 10000);
    QCOMPARE(program->state(), QProcess::Running);
    QProcess *second = start(QStringLiteral("program"));
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(readBytes(lock), otherLock);
    program->kill();
    QVERIFY(program->waitForFinished(10000));

    SingleInstance instance(dataFile, path(QStringLiteral("data-b")));
    QVERIFY(instance.acquire());
    QCOMPARE(instance.otherComputer(), QStringLiteral("other-laptop"));
    QCOMPARE(instance.lockedSince(), since);
    QCOMPARE(instance.lockPath(), path(QStringLiteral("data-b/")) + journalKeyName(dataFile) + ".lock");
    QCOMPARE(readBytes(lock), otherLock);
    SingleInstance another(dataFile, path(QStringLiteral("data-b")));
    QVERIFY(!another.acquire());
    QCOMPARE(another.holder(), SingleInstance::Holder::ThisComputer);
}

// The journal was moved to the data folder while the program folder and the settings were
// read-only, so the settings could not remember it: the next start opens the moved journal all
// the same (and holds it), not the old one beside the program.
void TestSingleInstance::movedJournalFoundWithReadOnlySettings()
{
    const QString beside = path(QStringLiteral("program/datasource.rvk"));
    writeBytes(beside, journalBytes);
    const QString moved = path(QStringLiteral("data-a/Vimsa/Rallo/datasource.rvk"));
    {
        Journal journal;
        JournalFile file(beside);
        file.load(journal);
        QVERIFY(file.moveTo(moved).moved);
        QVERIFY(journal.add(JournalDay { 2004, 5, 21, 12.5, QStringLiteral("Depot") }) == Journal::Status::Ok);
        QVERIFY(file.save(journal).saved());
    }
    const QByteArray movedBytes = readBytes(moved);
    const UnwritablePath programFolder(path(QStringLiteral("program")));
    const UnwritablePath settings(path(QStringLiteral("config")));
    QVERIFY(programFolder.ok() && settings.ok());

    QProcess *program = start(QStringLiteral("program"));
    QVERIFY(program->waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(moved + QStringLiteral(".lock")), program->processId(), 20000);
    QCOMPARE(readBytes(beside), journalBytes);
    QCOMPARE(readBytes(moved), movedBytes);
}

void TestSingleInstance::signalEndsProgramNormally_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

// Nothing unsaved: the program closes, lets go of its journal and leaves no recovery file.
void TestSingleInstance::signalEndsProgramNormally()
{
    QFETCH(int, signalNumber);
    const QString dataFile = path(QStringLiteral("program/datasource.rvk"));
    QFile journal(dataFile);
    // The journal exists before the start, so its bytes can be compared once the program has
    // ended.
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.write(journalBytes);
    journal.close();
    const QString lock = dataFile + QStringLiteral(".lock");

    QProcess *program = start(QStringLiteral("program"));
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lock), program->processId(), 20000);
    QTest::qWait(300); // most often the window is up by now; either way the signal must end it
    QCOMPARE(::kill(pid_t(program->processId()), signalNumber), 0);
    QVERIFY(program->waitForFinished(20000));
    // A signal that is not handled ends a process as QProcess::CrashExit; a normal exit therefore
    // shows that the program caught it and closed by itself.
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 0);
    QVERIFY(!QFile::exists(lock));
    QCOMPARE(readBytes(dataFile), journalBytes);
    // start uses data-a by default, so the recovery file is looked for in Vimsa/Rallo below it.
    QVERIFY(!RecoveryFile(dataFile, path(QStringLiteral("data-a/Vimsa/Rallo"))).exists());
}

// Started after a run that ended with unsaved changes, the program offers them; a signal that
// comes before the user answers leaves them for the next start.
void TestSingleInstance::signalLeavesOfferedChangesKept()
{
    const QString dataFile = path(QStringLiteral("program/datasource.rvk"));
    QFile journal(dataFile);
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.write(journalBytes);
    // Flushed before the time is set, because bytes still buffered would be written on close and
    // make the file look new again.
    QVERIFY(journal.flush());
    // Dated a minute back, so that the recovery file written next is clearly the newer of the two.
    QVERIFY(journal.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    journal.close();
    const RecoveryFile recovery(dataFile, path(QStringLiteral("data-a/Vimsa/Rallo")));
    QVERIFY(recovery.write({ JournalDay { 2004, 5, 21, 12.5, QStringLiteral("Depot") } }).saved());
    // Without a pending recovery file the program would have nothing to offer, and the checks at
    // the end would prove little.
    QVERIFY(recovery.isPending());
    const QByteArray kept = readBytes(recovery.path());

    QProcess *program = start(QStringLiteral("program"));
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(dataFile + QStringLiteral(".lock")), program->processId(), 20000);
    // Gives the program time to show its offer, which nothing here answers.
    QTest::qWait(300);
    QCOMPARE(::kill(pid_t(program->processId()), SIGTERM), 0);
    QVERIFY(program->waitForFinished(20000));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 0);
    // The same bytes as before: the changes were neither dropped nor rewritten, and the checks
    // below show that they were not put into the journal either.
    QCOMPARE(readBytes(recovery.path()), kept);
    QVERIFY(recovery.isPending());
    QCOMPARE(readBytes(dataFile), journalBytes);
}

// One file reached through a linked folder is one journal.
void TestSingleInstance::lockLiesBesideCanonicalDataFile()
{
    QVERIFY(QFile::link(path(QStringLiteral("program")), path(QStringLiteral("alias"))));
    auto first = std::make_unique<SingleInstance>(
        path(QStringLiteral("program/datasource.rvk")), path(QStringLiteral("data-a")));
    QVERIFY(first->acquire());
    // Built from the folder because the data file does not exist here, and canonicalFilePath() of
    // a missing file is empty. Resolving links also matters when the temporary folder itself is
    // reached through one.
    const QString lock
        = QFileInfo(path(QStringLiteral("program"))).canonicalFilePath() + QStringLiteral("/datasource.rvk.lock");
    QCOMPARE(first->lockPath(), lock);

    // The two instances have different data folders, so only the lock beside the data file can
    // make them meet.
    SingleInstance second(path(QStringLiteral("alias/datasource.rvk")), path(QStringLiteral("data-b")));
    QVERIFY(!second.acquire());
    // A refused instance holds nothing and reports no path.
    QCOMPARE(second.lockPath(), QString());
    // Once it is let go, the next copy takes it.
    first.reset();
    // An instance that was refused may try again.
    QVERIFY(second.acquire());
    QCOMPARE(second.lockPath(), lock);
}

void TestSingleInstance::lockGoesToDataFolderWhenNotBeside_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("folder missing") << false;
    QTest::newRow("folder cannot be written") << true;
}

// No lock can be made beside the data file: the user's data folder holds it, named after the
// data file's canonical path.
void TestSingleInstance::lockGoesToDataFolderWhenNotBeside()
{
    QFETCH(bool, folderExists);
    const QString folder = path(folderExists ? QStringLiteral("program") : QStringLiteral("missing"));
    const QString journal = folder + QStringLiteral("/datasource.rvk");
    // init makes data-a only, so acquire() has to create the folders below it before it can put a
    // lock there.
    const QString dataFolder = path(QStringLiteral("data-a/Vimsa/Rallo"));
    // Declared outside the block so that it lives through all the checks below.
    std::unique_ptr<UnwritablePath> readOnly;
    if (folderExists) {
        QFile file(journal);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(journalBytes);
        file.close();
        // The journal is written first, as no file can be made in the folder afterwards.
        readOnly = std::make_unique<UnwritablePath>(folder);
        if (!readOnly->ok())
            QSKIP("this system cannot make a folder unwritable for this user");
    }

    auto first = std::make_unique<SingleInstance>(journal, dataFolder);
    QVERIFY(first->acquire());
    // The name comes from the journal's path and not just its file name, so that journals from
    // different folders get different locks in this one folder.
    QCOMPARE(first->lockPath(), dataFolder + u'/' + journalKeyName(journal) + QStringLiteral(".lock"));
    QVERIFY(!QFile::exists(journal + QStringLiteral(".lock")));
    // The lock in the data folder must keep others out just as one beside the file does.
    QVERIFY(!SingleInstance(journal, dataFolder).acquire());
    first.reset();
    QVERIFY(SingleInstance(journal, dataFolder).acquire());
}

// A save moved the journal to the user's data folder: a copy started now finds it held there.
void TestSingleInstance::lockFollowsMovedJournal()
{
    // lockPath() gives a path with links resolved, and the temporary folder may lie behind one.
    const QString canonicalRoot = QFileInfo(m_root->path()).canonicalFilePath();
    SingleInstance instance(path(QStringLiteral("program/datasource.rvk")), path(QStringLiteral("data-a")));
    QVERIFY(instance.acquire());
    QVERIFY(QDir().mkpath(path(QStringLiteral("data-a/Vimsa/Rallo"))));
    const QString moved = path(QStringLiteral("data-a/Vimsa/Rallo/datasource.rvk"));
    QVERIFY(instance.follow(moved));
    QCOMPARE(instance.lockPath(), canonicalRoot + QStringLiteral("/data-a/Vimsa/Rallo/datasource.rvk.lock"));
    // data-b could take a lock, yet acquire() must fail: a lock held by another is a refusal, not
    // a reason to fall back to the data folder.
    QVERIFY(!SingleInstance(moved, path(QStringLiteral("data-b"))).acquire());
    // The old path is let go.
    QVERIFY(SingleInstance(path(QStringLiteral("program/datasource.rvk")), path(QStringLiteral("data-b"))).acquire());

    // A journal another copy holds is not taken, and this copy keeps what it holds.
    QVERIFY(QDir().mkpath(path(QStringLiteral("other"))));
    SingleInstance other(path(QStringLiteral("other/datasource.rvk")), path(QStringLiteral("data-b")));
    QVERIFY(other.acquire());
    // The new lock has to be won before the old one is let go; otherwise a refusal here would
    // leave the instance with none.
    QVERIFY(!instance.follow(path(QStringLiteral("other/datasource.rvk"))));
    QCOMPARE(instance.lockPath(), canonicalRoot + QStringLiteral("/data-a/Vimsa/Rallo/datasource.rvk.lock"));
}

void TestSingleInstance::noLockAnywhereStillRuns()
{
    // A plain file where a folder is needed: nothing can be created below it, so the data folder
    // fails as well as the missing program folder.
    QFile blocker(path(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SingleInstance instance(path(QStringLiteral("missing/datasource.rvk")), path(QStringLiteral("blocker/data")));
    // Success with an empty path means running without a lock. A refused instance has an empty
    // path too, so only the result of acquire() tells the two apart.
    QVERIFY(instance.acquire());
    QCOMPARE(instance.lockPath(), QString());
}

// The windows belong to the started copies, so this process needs no GUI application.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

// The journal's lock and QLockFile, which earlier versions of the program take: each keeps the
// other out and reads the other's owner.
#include "app/journallock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

class TestJournalLock : public QObject
{
    Q_OBJECT
private slots:
    void keepsQLockFileOutAndNamesItsOwner();
    void qLockFileKeepsItOut();
    void staleLockIsRemovedAndTaken();
};

void TestJournalLock::keepsQLockFileOutAndNamesItsOwner()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.rvk.lock"));
    {
        JournalLock lock(path);
        QVERIFY(lock.tryLock());
        QVERIFY(lock.tryLock()); // held already: still held
        QLockFile other(path);
        QVERIFY(!other.tryLock(0));
        QCOMPARE(other.error(), QLockFile::LockFailedError);
        qint64 pid = 0;
        QString host;
        QString application;
        QVERIFY(other.getLockInfo(&pid, &host, &application));
        QCOMPARE(pid, QCoreApplication::applicationPid());
        QCOMPARE(host, QSysInfo::machineHostName());
        QCOMPARE(application, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        // A second lock of this program's kind is kept out too, and reads the same owner.
        JournalLock second(path);
        QVERIFY(!second.tryLock());
        QCOMPARE(second.error(), JournalLock::Error::Held);
        QVERIFY(!second.removeStaleLockFile());
        qint64 secondPid = 0;
        QVERIFY(second.getLockInfo(&secondPid, &host, &application));
        QCOMPARE(secondPid, pid);
    }
    // Let go: the file is gone, and the next one takes it.
    QVERIFY(!QFile::exists(path));
    QLockFile next(path);
    QVERIFY(next.tryLock(0));
}

void TestJournalLock::qLockFileKeepsItOut()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.rvk.lock"));
    QLockFile held(path);
    QVERIFY(held.tryLock(0));
    JournalLock lock(path);
    QVERIFY(!lock.tryLock());
    QCOMPARE(lock.error(), JournalLock::Error::Held);
    // Held natively: not stale, whatever its file says.
    QVERIFY(!lock.removeStaleLockFile());
    qint64 pid = 0;
    QString host;
    QString application;
    QVERIFY(lock.getLockInfo(&pid, &host, &application));
    QCOMPARE(pid, QCoreApplication::applicationPid());
    QCOMPARE(host, QSysInfo::machineHostName());
}

void TestJournalLock::staleLockIsRemovedAndTaken()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.rvk.lock"));
    // Left by a copy that is gone (or empty after a power cut): no process holds it.
    for (const QByteArray &left : { QByteArray("999999\nrallo-vimsa\nsomewhere\n"), QByteArray() }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(left);
        file.close();
        JournalLock lock(path);
        QVERIFY(!lock.tryLock());
        qint64 pid = 0;
        QString host;
        QString application;
        QCOMPARE(lock.getLockInfo(&pid, &host, &application), !left.isEmpty());
        QVERIFY(lock.removeStaleLockFile());
        QVERIFY(lock.tryLock());
        QVERIFY(!lock.removeStaleLockFile());
    }
    // A folder that cannot be written.
    JournalLock nowhere(QStringLiteral("/proc/journal.rvk.lock"));
    QVERIFY(!nowhere.tryLock());
    QVERIFY(nowhere.error() != JournalLock::Error::Held);
}

QTEST_GUILESS_MAIN(TestJournalLock)
#include "tst_journallock.moc"

#include "journal/filefingerprint.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// A save compares the data file by its status alone only when that cannot miss a change.
class TestFileFingerprint : public QObject
{
    Q_OBJECT

private slots:
    void statusTellsEveryWrite();
    void freshFingerprintNeedsTheBytes();
    void bytesKnownTellEveryByte();
};

void TestFileFingerprint::statusTellsEveryWrite()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("datasource.rvk"));
    write(path, "2026-12-17     10 A\r\n");
    QThread::msleep(150);
    const FileFingerprint known = FileFingerprint::of(path);
    QVERIFY(known.unchangedSince(FileFingerprint::statusOf(path)));

    // The same size written in place, at once: the status-change time tells.
    write(path, "2026-12-17     11 A\r\n");
    QVERIFY(!known.unchangedSince(FileFingerprint::statusOf(path)));
    QVERIFY(!known.sameContent(FileFingerprint::of(path)));

    // Another file of the same bytes put in its place: another file, compared by its bytes.
    QThread::msleep(150);
    const FileFingerprint second = FileFingerprint::of(path);
    const QString other = folder.filePath(QStringLiteral("other"));
    write(other, "2026-12-17     11 A\r\n");
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(other, path));
    QVERIFY(!second.unchangedSince(FileFingerprint::statusOf(path)));
    QVERIFY(second.sameContent(FileFingerprint::of(path)));
}

void TestFileFingerprint::freshFingerprintNeedsTheBytes()
{
    // Taken right after a write, a fingerprint cannot vouch for a write in the same clock tick.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("datasource.rvk"));
    const QByteArray bytes = "2026-12-17     10 A\r\n";
    write(path, bytes);
    const FileFingerprint fresh = FileFingerprint::of(path, bytes);
    QVERIFY(!fresh.unchangedSince(FileFingerprint::statusOf(path)));
    QVERIFY(fresh.sameContent(FileFingerprint::of(path)));
    QVERIFY(!FileFingerprint::unknown().unchangedSince(FileFingerprint::statusOf(path)));
}

void TestFileFingerprint::bytesKnownTellEveryByte()
{
    // The bytes a load read or a save wrote give the fingerprint reading the file gives; a byte
    // changed anywhere, in a history's seal too, is a change.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("datasource.rvk"));
    const QByteArray bytes
        = "'Source file for Rallo Vimsa\r\n2026-12-17     10 A\r\n'V\t2026-12-17T10:00:00\t0\tabc\r\n";
    write(path, bytes);
    const FileFingerprint known = FileFingerprint::of(path, bytes);
    QVERIFY(known.sameContent(FileFingerprint::of(path)));
    for (const QByteArray &other : { QByteArray(bytes).replace("10 A", "11 A"), QByteArray(bytes).replace("abc", "abd"),
             QByteArray(bytes).replace("'V\t", "'W\t") }) {
        write(path, other);
        QVERIFY(!known.sameContent(FileFingerprint::of(path)));
    }
}

QTEST_APPLESS_MAIN(TestFileFingerprint)
#include "tst_filefingerprint.moc"

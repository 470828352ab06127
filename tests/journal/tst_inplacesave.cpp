#include "common/testsupport.h"
#include "common/unwritablepath.h"

#include "journal/journal.h"
#include "journal/journalfile.h"
#include "journal/savesteps.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFiles;

namespace {

// A journal of count days with routes long enough that a save spans several pieces.
QList<JournalDay> daysOf(int count, const QString &route)
{
    QList<JournalDay> days;
    for (int i = 0; i < count; ++i)
        days.append(JournalDay { qint16(2026 - i / 300), qint16(12 - i / 25 % 12), qint16(28 - i % 25), 10.5 + i,
            route + QString::number(i) });
    return days;
}

} // namespace

// A save that must write the data file in place (its folder takes no new file) is killed at
// chosen points in a real process. The next load tells a torn file from a whole one and offers
// the complete content, which then saves whole.
class TestInPlaceSave : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveIsFoundAndOffered_data();
    void killedSaveIsFoundAndOffered();
};

void TestInPlaceSave::killedSaveIsFoundAndOffered_data()
{
    QTest::addColumn<qint64>("killAt"); // bytes written in place; -1: never killed
    QTest::addColumn<bool>("torn");
    QTest::newRow("before the first byte") << qint64(0) << true;
    QTest::newRow("after one piece") << qint64(4096) << true;
    QTest::newRow("after three pieces") << qint64(12288) << true;
    // Every byte written, not yet synced: the file is whole and nothing is offered.
    QTest::newRow("after the last piece") << std::numeric_limits<qint64>::max() / 2 << false;
    QTest::newRow("not killed") << qint64(-1) << false;
}

void TestInPlaceSave::killedSaveIsFoundAndOffered()
{
    QFETCH(qint64, killAt);
    QFETCH(bool, torn);
    TestEnvironment env;
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("program")));
    const QString dataFile = root.filePath(QStringLiteral("program/datasource.rvk"));
    const QString backups = root.filePath(QStringLiteral("backups"));
    const QString target = root.filePath(QStringLiteral("target.rvk"));

    QByteArray before;
    QVERIFY(journalFileBytes(daysOf(400, QStringLiteral("Göteborg – Borås, kund ")), before).saved());
    writeBytes(dataFile, before);
    // What the save writes: other routes, and more days, so that it is longer than the file.
    const QList<JournalDay> wanted = daysOf(450, QStringLiteral("Malmö – Lund via Åkarp, möte "));
    QByteArray after;
    QVERIFY(journalFileBytes(wanted, after).saved());
    QVERIFY(after.size() > before.size() && after.size() > 3 * 4096);
    writeBytes(target, after);

    UnwritablePath readOnly(root.filePath(QStringLiteral("program")));
    QVERIFY(readOnly.ok());
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(IN_PLACE_SAVE_HELPER),
        { dataFile, backups, target, QString::number(killAt < 0 ? -1 : std::min<qint64>(killAt, after.size())) });
    QVERIFY(helper.waitForFinished(30000));
    if (killAt >= 0) {
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
    }
    const QByteArray left = readBytes(dataFile);
    if (torn)
        QVERIFY(left != after);
    else
        QCOMPARE(left, after);

    Journal journal;
    JournalFile file(dataFile, backups);
    const LoadReport report = file.load(journal);
    const SaveSteps::UnfinishedSave unfinished(dataFile, backups);
    if (!torn) {
        QCOMPARE(report.unfinishedSavePath, QString());
        QVERIFY(!unfinished.exists());
        QVERIFY(!QFile::exists(unfinished.copyPath()));
        return;
    }
    QCOMPARE(report.unfinishedSavePath, unfinished.copyPath());
    QCOMPARE(readBytes(report.unfinishedSavePath), after);
    // Restored, the complete content saves whole (in place again), and the copy goes.
    QVERIFY(!file.restore(journal, report.unfinishedSavePath).failure);
    QCOMPARE(journal.days(), wanted);
    QVERIFY(file.save(journal, SaveOptions { true, false }).saved());
    QCOMPARE(readBytes(dataFile), after);
    QVERIFY(!unfinished.exists());
    QVERIFY(!QFile::exists(unfinished.copyPath()));
    QCOMPARE(file.load(journal).unfinishedSavePath, QString());
}

QTEST_GUILESS_MAIN(TestInPlaceSave)
#include "tst_inplacesave.moc"

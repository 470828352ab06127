// A data file read in chunks on several threads gives the report that reading its lines in
// order gives: the chunk size is forced down so that every kind of line meets a chunk's edge.

#include "common/testsupport.h"
#include "journal/journal.h"
#include "journal/journalfile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray header = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n";
const QByteArray trip = "'T\t07:30\t4750\t4762.5\tB\tHome\tOffice\tMeeting\tAB Volvo\r\n";
const QByteArray badTrip = "'T\t07:30\t4750\tfar\tB\tHome\tOffice\t\t\r\n";
const QByteArray stamp = "'S\t2026-12-16T18:02:11\t\t2026-12-16T18:02:11\t\r\n";
const QByteArray otherStamp = "'S\t2026-12-17T09:00:00\t2026-12-17T09:30:00\r\n";

// Where two reports differ, for the failure message.
QByteArray difference(const LoadReport &chunked, const LoadReport &inOrder)
{
    if (chunked.days != inOrder.days)
        return "days: " + QByteArray::number(chunked.days.size()) + " against "
            + QByteArray::number(inOrder.days.size());
    if (chunked.damagedLines != inOrder.damagedLines) {
        QByteArray text = "damaged lines:";
        for (const LoadReport *report : { &chunked, &inOrder }) {
            text += " [";
            for (const DamagedLine &line : report->damagedLines)
                text += QByteArray::number(line.number) + ' ';
            text += ']';
        }
        return text;
    }
    if (chunked.history.stamps != inOrder.history.stamps)
        return "stamps";
    if (!(chunked.history == inOrder.history))
        return "history";
    if (!(chunked.vehicle == inOrder.vehicle) || !(chunked.placesAndTemplates == inOrder.placesAndTemplates))
        return "vehicle, places or templates";
    return "flags";
}

QByteArray days(int from, int count, const QByteArray &after = {});

// A journal with trips, a corrected day and a deleted one, saved with its history.
QByteArray sealedJournal()
{
    JournalFile file { QString() };
    file.setHistoryEnabled(true);
    Journal journal;
    QByteArray text = header;
    for (int day = 1; day <= 12; ++day) {
        text += "2026-11-" + QByteArray::number(day).rightJustified(2, '0');
        text += day % 3 ? QByteArray("   10.5 Göteborg – Borås\r\n")
                        : QByteArray("     25 Home – Office – Home\r\n" + trip + trip);
    }
    file.loadBytes(journal, text);
    QByteArray bytes;
    file.saveBytes(journal, bytes, QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    journal.update({ 2026, 11, 4, 12, QStringLiteral("Göteborg – Alingsås") });
    journal.remove(2026, 11, 5);
    journal.update(readJournalBytes(QByteArray(header + "2026-11-09     25 Home – Depot\r\n" + trip)).days.front());
    file.saveBytes(journal, bytes, QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
    return bytes;
}

QByteArray days(int from, int count, const QByteArray &after)
{
    QByteArray bytes;
    for (int i = from; i < from + count; ++i)
        bytes += "2004-03-" + QByteArray::number(10 + i % 18) + "   12.5 Office-Depot " + QByteArray::number(i) + "\r\n"
            + after;
    return bytes;
}

} // namespace

class TestJournalRead : public QObject
{
    Q_OBJECT

private slots:
    void chunkedReadIsReadInOrder_data();
    void chunkedReadIsReadInOrder();
    void dayLimitMetInAChunk_data();
    void dayLimitMetInAChunk();
    void readAheadTakenOnlyForTheSameFile();
};

void TestJournalRead::chunkedReadIsReadInOrder_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray sealed = sealedJournal();
    QVERIFY(sealed.contains("'V\t") && sealed.contains("'T\t") && sealed.contains("'S\t"));
    QTest::newRow("sealed history") << sealed;
    // A day changed outside: the seal no longer holds and the chain tells which lines.
    QTest::newRow("seal broken") << QByteArray(sealed).replace("Borås", "Boras");
    QTest::newRow("entry changed") << QByteArray(sealed).replace("\tAlingsås", "\tLerum");
    QTest::newRow("line after the seal") << sealed + days(0, 2);
    // Lines that belong to what came before, among the entries: a comment ends the last day's
    // trips, and a trip or stamp after an entry still belongs to that day.
    const qsizetype firstEntry = sealed.indexOf("'H\t");
    QTest::newRow("comment before the entries") << QByteArray(sealed).insert(firstEntry, "'a note\r\n" + trip);
    QTest::newRow("trips among the entries")
        << QByteArray(sealed).insert(sealed.indexOf("'H\t", firstEntry + 1), trip + stamp + badTrip);
    QTest::newRow("days among the entries") << QByteArray(sealed).replace("'V\t", QByteArray(days(0, 3) + "'V\t"));
    QTest::newRow("trips and stamps") << header + days(0, 9, trip + trip + stamp) + days(9, 3, stamp + otherStamp)
            + days(12, 2, trip);
    // Trips and stamps follow no day: at the start, after a damaged line, after a comment and
    // after the vehicle.
    QTest::newRow("trips that follow no day") << header + trip + stamp + trip + days(0, 3, trip) + "not a day\r\n"
            + trip + badTrip + stamp + days(3, 2) + "'a note\r\n" + trip + stamp + stamp + trip + days(5, 1, trip)
            + "'C\tABC 123\tVolvo V70\tB\tH\t4750\r\n" + trip + stamp + days(6, 2, badTrip + trip);
    QTest::newRow("vehicle, rates, places and templates between days") << header + days(0, 2)
            + "'C\tABC 123\tVolvo V70\tB\tH\t4750\t2025=4750/\r\n" + days(2, 2, trip)
            + "'R\t2023-01-01\tO\t\t2.5\t2.5\r\n" + "'P\tHome\tStorgatan 1\t57.7089\t11.9746\t150\tH\r\n"
            + "'M\tTwo customers\t\t\r\n'N\t07:30\t12.5\tB\tHome\tAB Volvo\tMeeting\t\r\n" + days(4, 1)
            + "'N\t\t12.5\tB\tAB Volvo\tHome\tMeeting\t\r\n" + "'C\tXYZ 9\tSaab\tB\tH\t10\r\n"
            + "'R\t2024-01-01\tB\tE\t0.95\t0.95\r\n" + days(5, 3);
    QTest::newRow("damaged and blank lines")
        << header + days(0, 3) + "\r\n   \r\n2004-13\r\n2004-03-07   far away\r\n" + days(3, 2) + "x\r\n";
    QTest::newRow("line ends") << header + days(0, 2).replace("\r\n", "\n") + days(2, 2).replace("\r\n", "\r")
            + days(4, 2).replace("\r\n", "\r\r\n") + days(6, 2) + "2004-03-07   12.5 no line end";
    QTest::newRow("routes beyond ASCII") << "\xEF\xBB\xBF" + header
            + "2004-03-07   12.5 Ærø – Straße \xE2\x80\xA8 second line\r\n" + days(0, 2, trip)
            + "2004-03-08   1 日本\r\n" + days(2, 2);
    QTest::newRow("marked twice") << "\xEF\xBB\xBF\xEF\xBB\xBF" + header + days(0, 4);
    // Other encodings are read in order however they are split.
    QTest::newRow("Windows-1252") << header + days(0, 3) + "2004-03-07   12.5 G\xF6teborg \x80\r\n" + days(3, 3);
    QTest::newRow("one line not UTF-8") << header + days(0, 3, trip) + "2004-03-07   12.5 G\xF6teborg\r\n" + days(3, 3)
            + "2004-03-08   1 Borås\r\n";
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE")
            + QByteArray(reinterpret_cast<const char *>(QString::fromUtf8(header + days(0, 4, trip)).utf16()),
                (header.size() + days(0, 4, trip).size()) * 2);
    QTest::newRow("NUL") << header + days(0, 2) + QByteArray("2004-03-07   1 a\0b\r\n", 20) + days(2, 2);
}

void TestJournalRead::chunkedReadIsReadInOrder()
{
    QFETCH(QByteArray, bytes);
    const LoadReport inOrder = readJournalBytes(bytes, 0);
    QVERIFY(!inOrder.days.isEmpty());
    for (const qsizetype chunk : { 1, 7, 40, 97, 300 }) {
        const LoadReport chunked = readJournalBytes(bytes, chunk);
        QVERIFY2(chunked == inOrder,
            QByteArray("chunks of " + QByteArray::number(chunk) + ", " + difference(chunked, inOrder)).constData());
    }
}

void TestJournalRead::dayLimitMetInAChunk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("chunk");
    const QByteArray full = header + days(0, Journal::maximumDays - 3, trip);
    // The limit in a later chunk, and in a first chunk that alone holds more than a journal.
    QTest::newRow("at a chunk's edge") << full + days(0, 2, stamp) + days(0, 4, trip) << qsizetype(50'000);
    const QByteArray over = full + days(0, 9, trip);
    QTest::newRow("in the first chunk") << over << over.size() - 60;
    QTest::newRow("only just fits") << full + days(0, 3, stamp) + "'a note\r\n" << qsizetype(9'000);
}

void TestJournalRead::dayLimitMetInAChunk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, chunk);
    const LoadReport inOrder = readJournalBytes(bytes, 0);
    const LoadReport chunked = readJournalBytes(bytes, chunk);
    QVERIFY2(chunked == inOrder, difference(chunked, inOrder).constData());
    QCOMPARE(inOrder.days.size(), Journal::maximumDays);
    QCOMPARE(chunked == readJournalBytes(bytes), true);
}

// A file read ahead is what the load takes only while it is that file, unchanged: one rewritten
// meanwhile, or another file, is read by the load; a missing one is not created early.
void TestJournalRead::readAheadTakenOnlyForTheSameFile()
{
    using TestFiles::writeBytes;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("datasource.rvk"));
    const QString other = folder.filePath(QStringLiteral("other.rvk"));
    const QByteArray bytes = header + days(0, 3, trip);
    const QByteArray rewritten = header + days(7, 4);
    const QByteArray otherBytes = header + days(5, 2);
    writeBytes(path, bytes);
    writeBytes(other, otherBytes);
    auto loaded = [](const QString &file, JournalReadAhead *ahead) {
        Journal journal;
        return JournalFile(file).load(journal, ahead);
    };
    const LoadReport expected = loaded(path, nullptr);
    QCOMPARE(expected.days.size(), 3);
    {
        JournalReadAhead ahead(path);
        QVERIFY(loaded(path, &ahead) == expected);
        QVERIFY(!ahead.take(path)); // taken once
    }
    {
        JournalReadAhead ahead(path);
        QVERIFY(ahead.take(path));
    }
    {
        // Rewritten after the read or before it: the load has the new days either way.
        JournalReadAhead ahead(path);
        writeBytes(path, rewritten);
        QCOMPARE(loaded(path, &ahead).days, readJournalBytes(rewritten).days);
        writeBytes(path, bytes);
    }
    {
        JournalReadAhead ahead(path);
        QCOMPARE(loaded(other, &ahead).days, readJournalBytes(otherBytes).days);
        QVERIFY(!ahead.take(path));
    }
    const QString missing = folder.filePath(QStringLiteral("missing.rvk"));
    {
        JournalReadAhead ahead(missing);
    }
    QVERIFY(!QFileInfo::exists(missing));
    JournalReadAhead ahead(missing);
    QVERIFY(loaded(missing, &ahead).days.isEmpty());
    QVERIFY(QFileInfo::exists(missing));
}

QTEST_GUILESS_MAIN(TestJournalRead)
#include "tst_journalread.moc"

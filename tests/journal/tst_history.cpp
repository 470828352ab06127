#include "common/testsupport.h"

#include "core/clock.h"
#include "journal/history.h"
#include "journal/journal.h"
#include "journal/journalfile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace TestFiles;

namespace {

const QByteArray header = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n";

QDateTime at(const QString &time)
{
    return QDateTime(QDate(2026, 12, 17), QTime::fromString(time, u"hh:mm"));
}

Trip trip(const QString &from, const QString &to, qint64 startKm)
{
    Trip t;
    t.start = QTime(8, 0);
    t.startReading = startKm * 10;
    t.endReading = startKm * 10 + 125;
    t.from = from;
    t.to = to;
    return t;
}

// The day as the day dialog makes it from its trips.
JournalDay withTrips(qint16 dayOfMonth, QList<Trip> trips)
{
    JournalDay day { 2026, 12, dayOfMonth, tripsDistance(trips, DistanceUnit::Kilometre), tripsRoute(trips), trips };
    return day;
}

// "11:00 C 2026-12-16: 25 A -> 30 B", "C 2026-12-16 #2" for a trip.
QString described(const HistoryEntry &entry)
{
    QString text = entry.when.mid(11, 5) + u' ' + entry.kindLetter + u' ' + entry.date;
    if (entry.trip > 0)
        text += QStringLiteral(" #") + QString::number(entry.trip);
    return text + QStringLiteral(": ") + entry.before + QStringLiteral(" -> ") + entry.after;
}

QStringList corrections(const QList<HistoryEntry> &history)
{
    QStringList list;
    for (const HistoryEntry &entry : history) {
        if (entry.isCorrection())
            list.append(described(entry));
    }
    return list;
}

QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    return lines;
}

QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + '\n';
    return bytes;
}

qsizetype indexOfLine(const QList<QByteArray> &lines, const QByteArray &start, int nth = 0)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(start) && nth-- == 0)
            return i;
    }
    return -1;
}

// A data file, a journal loaded from it with the history on, and the clock set for each save.
struct HistoryFixture {
    explicit HistoryFixture(const QByteArray &bytes = header)
    {
        writeBytes(env.dataFile(), bytes);
        file.setHistoryEnabled(true);
        report = file.load(journal);
    }
    ~HistoryFixture() { Clock::reset(); }

    SaveResult::Status save(const QString &time)
    {
        Clock::setNow(at(time));
        return file.save(journal).status;
    }
    LoadReport reload()
    {
        JournalFile again(env.dataFile());
        Journal loaded;
        return again.load(loaded);
    }

    TestEnvironment env;
    JournalFile file { env.dataFile() };
    Journal journal;
    LoadReport report;
};

// A journal with a history of corrections and trips, saved by the program.
QByteArray savedJournalWithHistory()
{
    HistoryFixture f;
    f.journal.add({ 2026, 12, 14, 12.5, QStringLiteral("Office - Depot") });
    f.journal.add(withTrips(15,
        { trip(QStringLiteral("Home"), QStringLiteral("Office"), 4750),
            trip(QStringLiteral("Office"), QStringLiteral("Client"), 4770) }));
    f.journal.add({ 2026, 12, 16, 30, QStringLiteral("Home - Airport") });
    f.save(QStringLiteral("09:00"));
    f.journal.update({ 2026, 12, 14, 13.5, QStringLiteral("Office - Depot") });
    f.journal.update(withTrips(15,
        { trip(QStringLiteral("Home"), QStringLiteral("Office"), 4750),
            trip(QStringLiteral("Office"), QStringLiteral("Bank"), 4770) }));
    f.save(QStringLiteral("10:00"));
    f.journal.remove(2026, 12, 16);
    f.save(QStringLiteral("11:00"));
    return readBytes(f.env.dataFile());
}

QString verifyScript()
{
    return QStringLiteral(RV_SOURCE_DIR "/scripts/verify-history");
}

// The lines with their entries' hashes and the seal made again, as a program that knows the
// rule (a later version of this one) writes them. Lines end with CR, as linesOf leaves them.
QByteArray resealed(QList<QByteArray> lines)
{
    QByteArray hash = historyChainStart();
    qsizetype entries = 0;
    QByteArray bytes;
    for (QByteArray &line : lines) {
        if (line.startsWith("'H\t")) {
            const QByteArray text = line.first(line.lastIndexOf('\t'));
            hash = historyEntryHash(hash, text);
            line = text + '\t' + hash + '\r';
            ++entries;
        } else if (line.startsWith("'V\t")) {
            const QByteArray time = line.split('\t')[1];
            line = "'V\t" + time + '\t' + QByteArray::number(entries) + '\t'
                + historySeal(historyDataDigest(bytes), hash, time) + '\r';
        }
        bytes += line + '\n';
    }
    return bytes;
}

// The script's exit status for the file, or -1 without python3.
int scriptVerdict(const QString &path)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return -1;
    QProcess script;
    script.start(python, { verifyScript(), path });
    return script.waitForFinished(30000) ? script.exitCode() : -2;
}

} // namespace

// The change history kept in the data file: corrections of saved entries, stamps of when each
// entry was entered and changed, and the chain that shows a change made by another program.
class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void editSequences_data();
    void editSequences();
    void stampsTellWhenEntriesWereEnteredAndChanged();
    void stampTimesAreKeptAsTheyAre_data();
    void stampTimesAreKeptAsTheyAre();
    void historyIsKeptWhenAskedOrStarted();
    void failedSaveRecordsNothing();
    void outsideChangesAreFound_data();
    void outsideChangesAreFound();
    void overwritingAnotherProgramsVersionIsRecorded();
    void entriesNotUnderstoodAreKeptAsTheyAre_data();
    void entriesNotUnderstoodAreKeptAsTheyAre();
};

void TestHistory::editSequences_data()
{
    // Steps: "add D KM ROUTE", "edit D KM ROUTE", "del D", "trip D FROM TO" (adds a trip),
    // "retrip D N TO" (trip N goes elsewhere), "untrip D N", "undo", "save HH:MM". D is a day of
    // December 2026.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("added and saved") << QStringList { "add 16 25 A", "save 10:00" } << QStringList {};
    QTest::newRow("changed after its save") << QStringList { "add 16 25 A", "save 10:00", "edit 16 30 B", "save 11:00" }
                                            << QStringList { "11:00 C 2026-12-16: 25 A -> 30 B" };
    QTest::newRow("deleted after its save") << QStringList { "add 16 25 A", "save 10:00", "del 16", "save 11:00" }
                                            << QStringList { "11:00 D 2026-12-16: 25 A -> " };
    QTest::newRow("added, changed, deleted, saved in between")
        << QStringList { "add 16 25 A", "save 10:00", "edit 16 30 B", "save 11:00", "del 16", "save 12:00" }
        << QStringList { "11:00 C 2026-12-16: 25 A -> 30 B", "12:00 D 2026-12-16: 30 B -> " };
    QTest::newRow("changed before its first save")
        << QStringList { "add 16 25 A", "edit 16 30 B", "save 10:00" } << QStringList {};
    QTest::newRow("deleted before its first save")
        << QStringList { "add 16 25 A", "save 10:00", "add 17 5 C", "del 17", "save 11:00" } << QStringList {};
    QTest::newRow("change undone before the save")
        << QStringList { "add 16 25 A", "save 10:00", "edit 16 30 B", "undo", "save 11:00" } << QStringList {};
    QTest::newRow("deletion undone before the save")
        << QStringList { "add 16 25 A", "save 10:00", "del 16", "undo", "save 11:00" } << QStringList {};
    QTest::newRow("undo of a saved change is a change")
        << QStringList { "add 16 25 A", "save 10:00", "edit 16 30 B", "save 11:00", "undo", "save 12:00" }
        << QStringList { "11:00 C 2026-12-16: 25 A -> 30 B", "12:00 C 2026-12-16: 30 B -> 25 A" };
    QTest::newRow("two changes between saves are one") << QStringList { "add 16 25 A", "save 10:00", "edit 16 30 B",
        "edit 16 35 C", "save 11:00" } << QStringList { "11:00 C 2026-12-16: 25 A -> 35 C" };
    QTest::newRow("other days untouched") << QStringList { "add 15 1 X", "add 16 25 A", "add 17 2 Y", "save 10:00",
        "edit 16 30 B", "save 11:00" } << QStringList { "11:00 C 2026-12-16: 25 A -> 30 B" };
    QTest::newRow("days added around a change") << QStringList { "add 15 1 X", "add 17 2 Y", "save 10:00", "add 18 3 Z",
        "add 14 4 W", "edit 15 9 Q", "save 11:00" }
                                                << QStringList { "11:00 C 2026-12-15: 1 X -> 9 Q" };
    // A hand-edited journal may hold a date twice; the nth day of a date is the nth saved.
    QTest::newRow("first of a date twice deleted")
        << QStringList { "add 16 25 A", "add 16 30 B", "add 10 5 X", "save 10:00", "del 16", "save 11:00" }
        << QStringList { "11:00 C 2026-12-16: 25 A -> 30 B", "11:00 D 2026-12-16: 30 B -> " };
    QTest::newRow("trip changed")
        << QStringList { "trip 16 Home Office", "trip 16 Office Client", "save 10:00", "retrip 16 2 Bank",
               "save 11:00" }
        << QStringList { QStringLiteral("11:00 C 2026-12-16: 25 Home – Office\u2028Office – Client -> 25 Home – "
                                        "Office\u2028Office – Bank"),
               "11:00 C 2026-12-16 #2: 08:00 | 1001 | 1013.5 | B | Office | Client |  |  -> 08:00 | 1001 | "
               "1013.5 | B | Office | Bank |  | " };
    QTest::newRow("trip deleted")
        << QStringList { "trip 16 Home Office", "trip 16 Office Client", "save 10:00", "untrip 16 1", "save 11:00" }
        << QStringList { QStringLiteral(
                             "11:00 C 2026-12-16: 25 Home – Office\u2028Office – Client -> 12.5 Office – Client"),
               "11:00 D 2026-12-16 #1: 08:00 | 1000 | 1012.5 | B | Home | Office |  |  -> " };
    QTest::newRow("trip added to a saved day changes the day only")
        << QStringList { "trip 16 Home Office", "save 10:00", "trip 16 Office Client", "save 11:00" }
        << QStringList { QStringLiteral("11:00 C 2026-12-16: 12.5 Home – Office -> 25 Home – Office\u2028Office – "
                                        "Client") };
}

void TestHistory::editSequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    HistoryFixture f;
    QList<QList<JournalDay>> undo;
    auto dayOf = [&](const QString &text) { return *f.journal.day(2026, 12, qint16(text.toInt())); };
    for (const QString &step : std::as_const(steps)) {
        const QStringList w = step.split(u' ');
        if (w[0] != u"undo" && w[0] != u"save")
            undo.append(f.journal.days());
        if (w[0] == u"add") {
            f.journal.add({ 2026, 12, qint16(w[1].toInt()), w[2].toDouble(), w[3] });
        } else if (w[0] == u"edit") {
            f.journal.update({ 2026, 12, qint16(w[1].toInt()), w[2].toDouble(), w[3] });
        } else if (w[0] == u"del") {
            f.journal.remove(2026, 12, qint16(w[1].toInt()));
        } else if (w[0] == u"trip" || w[0] == u"retrip" || w[0] == u"untrip") {
            const bool exists = f.journal.day(2026, 12, qint16(w[1].toInt())).has_value();
            QList<Trip> trips = exists ? dayOf(w[1]).trips : QList<Trip>();
            if (w[0] == u"trip")
                trips.append(trip(w[2], w[3], 1000 + trips.size()));
            else if (w[0] == u"retrip")
                trips[w[2].toInt() - 1].to = w[3];
            else
                trips.removeAt(w[2].toInt() - 1);
            const JournalDay day = withTrips(qint16(w[1].toInt()), trips);
            exists ? f.journal.update(day) : f.journal.add(day);
        } else if (w[0] == u"undo") {
            f.journal.setDays(undo.takeLast());
        } else {
            QCOMPARE(f.save(w[1]), SaveResult::Status::Saved);
        }
    }
    QCOMPARE(corrections(f.file.history()), expected);
    // The file holds what the program holds.
    const LoadReport reloaded = f.reload();
    QCOMPARE(reloaded.history.entries, f.file.history());
    QVERIFY(!reloaded.history.finding);
    QCOMPARE(reloaded.history.entries.front().kind, HistoryEntry::Kind::Began);
}

void TestHistory::stampsTellWhenEntriesWereEnteredAndChanged()
{
    // A journal from before the history: its day was entered before the history began.
    HistoryFixture f(header + "2026-12-01     10 Old\r\n");
    f.journal.add(withTrips(16, { trip(QStringLiteral("Home"), QStringLiteral("Office"), 10) }));
    f.save(QStringLiteral("10:00"));
    f.journal.update({ 2026, 12, 1, 11, QStringLiteral("Old") });
    f.journal.update(withTrips(16,
        { trip(QStringLiteral("Home"), QStringLiteral("Office"), 10),
            trip(QStringLiteral("Office"), QStringLiteral("Home"), 30) }));
    f.save(QStringLiteral("11:00"));

    const LoadReport reloaded = f.reload();
    QCOMPARE(reloaded.days.size(), 2);
    QCOMPARE(reloaded.days[0].trips.size(), 2); // the stamp line does not cut the day's trips off
    const QString ten = QStringLiteral("2026-12-17T10:00:00");
    const QString eleven = QStringLiteral("2026-12-17T11:00:00");
    QList<DayStamps> expected {
        DayStamps { { ten, eleven }, { { ten, {} }, { eleven, {} } } },
        DayStamps { { {}, eleven }, {} },
    };
    QCOMPARE(reloaded.history.stamps, expected);
    // The lines stand beside their day, after its trips.
    const QList<QByteArray> lines = linesOf(readBytes(f.env.dataFile()));
    QVERIFY(lines[2].startsWith("2026-12-16"));
    QVERIFY(lines[3].startsWith("'T\t") && lines[4].startsWith("'T\t"));
    QCOMPARE(lines[5], "'S\t2026-12-17T10:00:00\t2026-12-17T11:00:00\t2026-12-17T10:00:00\t\t2026-12-17T11:00:00\t\r");
    QVERIFY(lines[6].startsWith("2026-12-01"));
    QCOMPARE(lines[7], "'S\t\t2026-12-17T11:00:00\r");
}

void TestHistory::stampTimesAreKeptAsTheyAre_data()
{
    QTest::addColumn<QByteArray>("fields"); // of a day of two trips, after "'S\t"
    QTest::newRow("as the program writes them")
        << QByteArray("2026-12-10T08:00:00\t2026-12-11T09:30:05\t2026-12-10T08:00:00\t\t2026-12-10T08:00:00\t");
    QTest::newRow("digits of no real time") << QByteArray("2026-13-45T99:99:99\t\t0000-00-00T00:00:00\t\t\t");
    QTest::newRow("the day's alone") << QByteArray("\t2026-12-10T08:00:00");
    QTest::newRow("more than the trips") << QByteArray("2026-12-10T08:00:00\t\t2026-12-10T08:00:00\t\t2026-12-10T08:00:"
                                                       "00\t\t2026-12-10T08:00:00\t2026-12-10T08:00:00");
}

void TestHistory::stampTimesAreKeptAsTheyAre()
{
    // Days entered in one save have the same stamp line. A change of one of them changes its own
    // stamp alone, and every other field goes back byte for byte.
    QFETCH(QByteArray, fields);
    QByteArray bytes = header;
    for (const char *date : { "2026-12-16", "2026-12-15", "2026-12-14" })
        bytes += QByteArray(date) + "      2 Home – Office Office – Home\r\n'T\t08:00\t10\t11\tB\tHome\tOffice\t\t\r\n"
            + "'T\t\t11\t12\tB\tOffice\tHome\t\t\r\n'S\t" + fields + "\r\n";
    HistoryFixture f(bytes);
    QCOMPARE(f.journal.count(), 3);
    QCOMPARE(f.save(QStringLiteral("12:00")), SaveResult::Status::Saved);
    const QList<QByteArray> unchanged = linesOf(readBytes(f.env.dataFile()));
    for (const int line : { 5, 9, 13 })
        QCOMPARE(unchanged[line], "'S\t" + fields + '\r');

    JournalDay day = f.journal.days()[1];
    day.trips[1].to = QStringLiteral("Shop");
    day.route = tripsRoute(day.trips);
    f.journal.update(day);
    QCOMPARE(f.save(QStringLiteral("13:00")), SaveResult::Status::Saved);
    const QList<QByteArray> lines = linesOf(readBytes(f.env.dataFile()));
    QCOMPARE(lines[5], "'S\t" + fields + '\r');
    QCOMPARE(lines[13], "'S\t" + fields + '\r');
    QList<QByteArray> changed = fields.split('\t');
    changed.resize(6);
    changed[1] = changed[5] = "2026-12-17T13:00:00";
    QCOMPARE(lines[9], "'S\t" + changed.join('\t') + '\r');
    QCOMPARE(f.reload().history.stamps, f.file.stamps());
}

void TestHistory::historyIsKeptWhenAskedOrStarted()
{
    const QByteArray plain = header + "2026-12-01     10 Old\r\n";
    {
        // Not asked for: the file is written as ever.
        HistoryFixture f(plain);
        f.file.setHistoryEnabled(false);
        f.journal.update({ 2026, 12, 1, 11, QStringLiteral("Old") });
        f.save(QStringLiteral("10:00"));
        QCOMPARE(readBytes(f.env.dataFile()), header + "2026-12-01     11 Old\r\n");
        QVERIFY(f.file.history().isEmpty());
    }
    // A file that holds a history keeps it, the setting off, and it begins only once.
    HistoryFixture f(savedJournalWithHistory());
    f.file.setHistoryEnabled(false);
    QVERIFY(f.file.historyInFile() && f.file.keepsHistory());
    const QStringList before = corrections(f.file.history());
    QCOMPARE(before.size(), 4);
    f.journal.update({ 2026, 12, 14, 14, QStringLiteral("Office - Depot") });
    f.save(QStringLiteral("12:00"));
    QCOMPARE(corrections(f.file.history()),
        before + QStringList { "12:00 C 2026-12-14: 13.5 Office - Depot -> 14 Office - Depot" });
    const LoadReport reloaded = f.reload();
    QVERIFY(!reloaded.history.finding);
    QCOMPARE(std::count_if(reloaded.history.entries.cbegin(), reloaded.history.entries.cend(),
                 [](const HistoryEntry &e) { return e.kind == HistoryEntry::Kind::Began; }),
        1);
}

void TestHistory::failedSaveRecordsNothing()
{
    HistoryFixture f(savedJournalWithHistory());
    const QByteArray onDisk = readBytes(f.env.dataFile());
    const QList<HistoryEntry> history = f.file.history();
    f.journal.update({ 2026, 12, 14, 1234567, QStringLiteral("Too far") });
    QCOMPARE(f.save(QStringLiteral("12:00")), SaveResult::Status::DistanceTooWide);
    QCOMPARE(f.file.history(), history);
    QCOMPARE(readBytes(f.env.dataFile()), onDisk);
    // Corrected, the save records the change from the saved value once.
    f.journal.update({ 2026, 12, 14, 20, QStringLiteral("Office - Depot") });
    QCOMPARE(f.save(QStringLiteral("12:05")), SaveResult::Status::Saved);
    QCOMPARE(corrections(f.file.history()).last(), "12:05 C 2026-12-14: 13.5 Office - Depot -> 20 Office - Depot");
}

void TestHistory::outsideChangesAreFound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("finding"); // "clean", "days" or "history"

    const QByteArray saved = savedJournalWithHistory();
    const QList<QByteArray> lines = linesOf(saved);
    auto changed = [&](auto edit) {
        QList<QByteArray> copy = lines;
        edit(copy);
        return joined(copy);
    };
    const qsizetype firstDay = 2;
    const qsizetype firstTrip = indexOfLine(lines, "'T\t");
    const qsizetype firstStamp = indexOfLine(lines, "'S\t");
    const qsizetype firstEntry = indexOfLine(lines, "'H\t");
    const qsizetype lastEntry = indexOfLine(lines, "'V\t") - 1;
    QVERIFY(firstTrip > 0 && firstStamp > 0 && firstEntry > 0 && lastEntry > firstEntry + 2);

    QTest::newRow("as saved") << saved << "clean";
    QTest::newRow("day line edited") << changed([&](auto &l) { l[firstDay].replace("Office", "Offics"); }) << "days";
    QTest::newRow("distance edited") << changed([&](auto &l) { l[firstDay].replace(" 25 ", " 26 "); }) << "days";
    QTest::newRow("trip line removed") << changed([&](auto &l) { l.removeAt(firstTrip); }) << "days";
    QTest::newRow("stamp line edited") << changed([&](auto &l) { l[firstStamp].replace("09:00", "08:00"); }) << "days";
    QTest::newRow("day lines reordered") << changed([&](auto &l) { l.move(indexOfLine(l, "2026-12-14"), firstDay); })
                                         << "days";
    QTest::newRow("day added") << changed([&](auto &l) { l.insert(firstDay, "2026-12-31      5 Added\r"); }) << "days";
    QTest::newRow("day after the history")
        << changed([&](auto &l) { l.append("2026-12-31      5 Added\r"); }) << "days";
    QTest::newRow("line ends converted") << QByteArray(saved).replace("\r\n", "\n") << "days";
    QTest::newRow("history line edited") << changed([&](auto &l) { l[firstEntry + 1].replace("10:00:00", "10:01:00"); })
                                         << "history";
    QTest::newRow("history line removed") << changed([&](auto &l) { l.removeAt(firstEntry + 1); }) << "history";
    QTest::newRow("last history line removed") << changed([&](auto &l) { l.removeAt(lastEntry); }) << "history";
    QTest::newRow("history lines reordered")
        << changed([&](auto &l) { l.swapItemsAt(firstEntry + 1, firstEntry + 2); }) << "history";
    QTest::newRow("seal removed") << changed([&](auto &l) { l.removeLast(); }) << "history";
    QTest::newRow("history removed, stamps kept")
        << changed([&](auto &l) { l.erase(l.begin() + firstEntry, l.end()); }) << "history";
    QTest::newRow("history moved before the days") << changed([&](auto &l) { l.move(firstEntry, firstDay); }) << "days";
}

void TestHistory::outsideChangesAreFound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, finding);
    HistoryFixture f(bytes);
    const std::optional<HistoryFinding> found = f.report.history.finding;
    if (finding == u"clean") {
        QVERIFY(!found);
    } else {
        QVERIFY(found);
        QCOMPARE(found->reason, finding == u"days" ? HistoryFinding::Reason::Days : HistoryFinding::Reason::History);
        // The history's last save; its last entry when the seal is gone, its newest stamp when
        // only the stamps are left.
        QCOMPARE(found->savedAt,
            QTest::currentDataTag() == QByteArray("history removed, stamps kept")
                ? QStringLiteral("2026-12-17T10:00:00")
                : QStringLiteral("2026-12-17T11:00:00"));
    }
    // No day is lost to the check.
    QCOMPARE(f.report.damagedLines.size(), 0);

    // The script reads the same file the same way.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!python.isEmpty()) {
        QProcess script;
        script.start(python, { verifyScript(), f.env.dataFile() });
        QVERIFY(script.waitForFinished(30000));
        const QString said = QString::fromUtf8(script.readAllStandardOutput());
        QCOMPARE(script.exitCode(), finding == u"clean" ? 0 : 1);
        if (finding != u"clean")
            QVERIFY2(said.contains(u'(' + finding + u':'), qPrintable(said));
    }

    // The next save records the finding and seals the file again.
    QCOMPARE(f.save(QStringLiteral("13:00")), SaveResult::Status::Saved);
    const HistoryEntry last = f.file.history().last();
    if (finding == u"clean") {
        QVERIFY(last.kind != HistoryEntry::Kind::ChangedOutside);
    } else {
        QCOMPARE(last.kind, HistoryEntry::Kind::ChangedOutside);
        QCOMPARE(last.before, found->savedAt);
        QCOMPARE(last.after, finding);
    }
    QVERIFY(!f.reload().history.finding);
}

void TestHistory::overwritingAnotherProgramsVersionIsRecorded()
{
    HistoryFixture f(savedJournalWithHistory());
    // Another program writes the file while the journal is open here.
    writeBytes(f.env.dataFile(), readBytes(f.env.dataFile()).replace("Office - Depot", "Office - Store"));
    Clock::setNow(at(QStringLiteral("12:00")));
    QCOMPARE(f.file.save(f.journal).status, SaveResult::Status::OutsideChange);
    SaveOptions overwrite;
    overwrite.overwriteOutsideChange = true;
    QCOMPARE(f.file.save(f.journal, overwrite).status, SaveResult::Status::Saved);
    const HistoryEntry last = f.file.history().last();
    QCOMPARE(last.kind, HistoryEntry::Kind::ChangedOutside);
    QCOMPARE(last.before, QStringLiteral("2026-12-17T11:00:00"));
    QVERIFY(!f.reload().history.finding);
}

void TestHistory::entriesNotUnderstoodAreKeptAsTheyAre_data()
{
    QTest::addColumn<QByteArray>("entry"); // an 'H line without its hash field
    QTest::newRow("kind of several letters")
        << QByteArray("'H\t2026-12-17T11:30:00\tCx\t2026-12-15\t\t10 A-B\t12.5 Office-Depot-Office");
    QTest::newRow("kind unknown") << QByteArray("'H\t2026-12-17T11:30:00\tZ\t2026-12-15\t\t10 A-B\t12 C");
    QTest::newRow("trip number negative") << QByteArray("'H\t2026-12-17T11:30:00\tC\t2026-12-15\t-2\t10 A-B\t12 C");
    QTest::newRow("trip number not a number") << QByteArray("'H\t2026-12-17T11:30:00\tC\t2026-12-15\tx\t10 A-B\t12 C");
    QTest::newRow("trip number with a leading zero")
        << QByteArray("'H\t2026-12-17T11:30:00\tC\t2026-12-15\t01\t10 A-B\t12 C");
    QTest::newRow("a field more") << QByteArray("'H\t2026-12-17T11:30:00\tC\t2026-12-15\t\t10 A-B\t12 C\tnote");
}

void TestHistory::entriesNotUnderstoodAreKeptAsTheyAre()
{
    QFETCH(QByteArray, entry);
    // A sealed journal that holds the entry, as a later version would write it.
    QList<QByteArray> lines = linesOf(savedJournalWithHistory());
    lines.insert(indexOfLine(lines, "'V\t"), entry + "\t-\r");
    const QByteArray bytes = resealed(lines);
    HistoryFixture f(bytes);
    QVERIFY2(!f.report.history.finding, "the later version's file reads as changed outside");

    // Saved unchanged and then with a change, the line stays byte for byte with its hash, and the
    // chain holds: the seal and the script agree, and an edit by hand is found in the days.
    const QByteArray kept = linesOf(bytes)[indexOfLine(lines, entry)];
    QCOMPARE(f.save(QStringLiteral("12:00")), SaveResult::Status::Saved);
    f.journal.update({ 2026, 12, 14, 14, QStringLiteral("Office - Depot") });
    QCOMPARE(f.save(QStringLiteral("13:00")), SaveResult::Status::Saved);
    const QList<QByteArray> savedLines = linesOf(readBytes(f.env.dataFile()));
    QVERIFY(savedLines.contains(kept));
    QVERIFY(!f.reload().history.finding);
    QCOMPARE(
        corrections(f.reload().history.entries).last(), "13:00 C 2026-12-14: 13.5 Office - Depot -> 14 Office - Depot");
    QVERIFY(scriptVerdict(f.env.dataFile()) <= 0);

    writeBytes(f.env.dataFile(), readBytes(f.env.dataFile()).replace("2026-12-14     14 ", "2026-12-14     15 "));
    const std::optional<HistoryFinding> found = f.reload().history.finding;
    QVERIFY(found);
    QCOMPARE(found->reason, HistoryFinding::Reason::Days);
    QVERIFY(scriptVerdict(f.env.dataFile()) == 1 || scriptVerdict(f.env.dataFile()) == -1);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"

#include "common/testsupport.h"

#include "journal/journal.h"
#include "journal/journalfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <limits>

#include <unistd.h>

Q_DECLARE_METATYPE(DamagedLine::Reason)

namespace {

const QByteArray header = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n";

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Nothing went wrong: no failure, no damaged line, every day of the file read.
bool clean(const LoadReport &report)
{
    return !report.failure && report.damagedLines.isEmpty() && !report.limitReached && !report.partial;
}

JournalDay parsedDay(const QString &line)
{
    const ParsedLine parsed = parseJournalLine(line);
    if (parsed.kind != ParsedLine::Kind::Day)
        qWarning("not a day: %s", qPrintable(line));
    return parsed.day;
}

bool reachFailure(QFileDevice::FileError error)
{
    return error == QFileDevice::OpenError || error == QFileDevice::PermissionsError;
}

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);

} // namespace

class TestJournalFile : public QObject
{
    Q_OBJECT

private slots:
    void writesGoldenLines_data();
    void writesGoldenLines();
    void readsFields_data();
    void readsFields();
    void refusesDamagedLines_data();
    void refusesDamagedLines();
    void missingFileIsCreatedEmpty();
    void savesHeaderAndDaysWithCrLf();
    void damagedLineIsReportedAndNeighboursLoad();
    void keepsFileOrderAndDropsForeignComments();
    void readsLfAndStrayCrEndings();
    void routeLineBreaksAndBackslashesSurvive();
    void windowsRouteLineBreakIsOneLineBreak();
    void readsWindows1252AndWritesUtf8();
    void wideDistanceRefusesSave_data();
    void wideDistanceRefusesSave();
    void failedSaveKeepsFileJournalAndFlag();
    void unreadableFileLoadsNothingAndBlocksSave_data();
    void unreadableFileLoadsNothingAndBlocksSave();
    void folderInPlaceOfFileIsReported();
    void oversizedFileLoadsFirstDaysAndBlocksSave();
    void dataFileFollowsWritableProgramFolder();
};

void TestJournalFile::writesGoldenLines_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<JournalDay>("day");
    QTest::addColumn<QString>("line");

    QTest::newRow("example") << english << JournalDay { 2004, 3, 7, 12.5, QStringLiteral("Office-Depot-Office") }
                             << QStringLiteral("2004-03-07   12.5 Office-Depot-Office");
    QTest::newRow("whole") << english << JournalDay { 2004, 3, 7, 125, QStringLiteral("A-B") }
                           << QStringLiteral("2004-03-07    125 A-B");
    QTest::newRow("six wide") << english << JournalDay { 2004, 3, 7, 1234.5, QStringLiteral("A-B") }
                              << QStringLiteral("2004-03-07 1234.5 A-B");
    QTest::newRow("empty route") << english << JournalDay { 2004, 3, 7, 125, QString() }
                                 << QStringLiteral("2004-03-07    125 ");
    QTest::newRow("no distance") << english << JournalDay { 2004, 12, 31, -2, QStringLiteral("x") }
                                 << QStringLiteral("2004-12-31     -2 x");
    QTest::newRow("zero") << english << JournalDay { 2004, 1, 1, 0, QStringLiteral("x") }
                          << QStringLiteral("2004-01-01      0 x");
    QTest::newRow("comma locale") << swedish << JournalDay { 2004, 3, 7, 12.5, QStringLiteral("A") }
                                  << QStringLiteral("2004-03-07   12,5 A");
    QTest::newRow("swedish minus") << swedish << JournalDay { 2004, 3, 7, -2, QStringLiteral("A") }
                                   << QStringLiteral("2004-03-07     -2 A");
    QTest::newRow("swedish no grouping") << swedish << JournalDay { 2004, 3, 7, 123456, QStringLiteral("A") }
                                         << QStringLiteral("2004-03-07 123456 A");
    // Fractions that fit six columns only without the leading zero (a hand-edited ".02001").
    QTest::newRow("fraction") << english << JournalDay { 2004, 3, 7, 0.02001, QStringLiteral("A") }
                              << QStringLiteral("2004-03-07 .02001 A");
    QTest::newRow("tiny fraction") << english << JournalDay { 2004, 3, 7, 0.00001, QStringLiteral("A") }
                                   << QStringLiteral("2004-03-07 .00001 A");
    QTest::newRow("negative fraction") << swedish << JournalDay { 2004, 3, 7, -0.0001, QStringLiteral("A") }
                                       << QStringLiteral("2004-03-07 -,0001 A");
    // Years below 1000 keep four columns, so that the line reads back.
    QTest::newRow("short year") << english << JournalDay { 999, 3, 7, 1, QStringLiteral("A") }
                                << QStringLiteral("0999-03-07      1 A");
}

void TestJournalFile::writesGoldenLines()
{
    QFETCH(QLocale, locale);
    QFETCH(JournalDay, day);
    QFETCH(QString, line);
    TestEnvironment env(locale);
    QCOMPARE(journalLine(day), line);
    QCOMPARE(journalDateText(day), line.left(10));

    // And the line reads back as the same day.
    QCOMPARE(parsedDay(line), day);
}

void TestJournalFile::readsFields_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<JournalDay>("day");

    QTest::newRow("example") << english << QStringLiteral("2004-03-07    125 A-B")
                             << JournalDay { 2004, 3, 7, 125, QStringLiteral("A-B") };
    QTest::newRow("separators ignored") << english << QStringLiteral("2004/03/07    125 A-B")
                                        << JournalDay { 2004, 3, 7, 125, QStringLiteral("A-B") };
    QTest::newRow("short line") << english << QStringLiteral("2004-03-07 125")
                                << JournalDay { 2004, 3, 7, 125, QString() };
    QTest::newRow("ends at column 18") << english << QStringLiteral("2004-03-07    125 ")
                                       << JournalDay { 2004, 3, 7, 125, QString() };
    QTest::newRow("route keeps blanks") << english << QStringLiteral("2004-03-07    125  A  B ")
                                        << JournalDay { 2004, 3, 7, 125, QStringLiteral(" A  B ") };
    QTest::newRow("left-aligned distance")
        << english << QStringLiteral("2004-03-07 12.5   x") << JournalDay { 2004, 3, 7, 12.5, QStringLiteral("x") };
    QTest::newRow("comma locale") << swedish << QStringLiteral("2004-03-07   12,5 x")
                                  << JournalDay { 2004, 3, 7, 12.5, QStringLiteral("x") };
    // Written under the other regional settings: the day still loads.
    QTest::newRow("point under comma locale")
        << swedish << QStringLiteral("2004-03-07   12.5 x") << JournalDay { 2004, 3, 7, 12.5, QStringLiteral("x") };
    QTest::newRow("comma under point locale")
        << english << QStringLiteral("2004-03-07   12,5 x") << JournalDay { 2004, 3, 7, 12.5, QStringLiteral("x") };
    QTest::newRow("negative") << english << QStringLiteral("2004-03-07     -2 x")
                              << JournalDay { 2004, 3, 7, -2, QStringLiteral("x") };
    // A character outside the basic plane is one column.
    QTest::newRow("wide separator") << english
                                    << QStringLiteral("2004\U0001F697"
                                                      "03-07      1 x")
                                    << JournalDay { 2004, 3, 7, 1, QStringLiteral("x") };
    QTest::newRow("wide route start") << english << QStringLiteral("2004-03-07      1\U0001F697x")
                                      << JournalDay { 2004, 3, 7, 1, QStringLiteral("x") };
}

void TestJournalFile::readsFields()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    QFETCH(JournalDay, day);
    TestEnvironment env(locale);
    const ParsedLine parsed = parseJournalLine(line);
    QCOMPARE(parsed.kind, ParsedLine::Kind::Day);
    QCOMPARE(parsed.day, day);
}

void TestJournalFile::refusesDamagedLines_data()
{
    using Reason = DamagedLine::Reason;
    QTest::addColumn<QString>("line");
    QTest::addColumn<Reason>("reason");
    QTest::newRow("letters in year") << QStringLiteral("abcd-03-07    125 A-B") << Reason::Year;
    QTest::newRow("blank line") << QString() << Reason::Blank;
    QTest::newRow("blanks only") << QStringLiteral("   \r") << Reason::Blank;
    QTest::newRow("year only") << QStringLiteral("2004") << Reason::Month;
    QTest::newRow("day letters") << QStringLiteral("2004-03-x7    125 x") << Reason::Day;
    QTest::newRow("no distance") << QStringLiteral("2004-03-07") << Reason::Distance;
    QTest::newRow("grouped distance") << QStringLiteral("2004-03-07  1 000 x") << Reason::Distance;
    QTest::newRow("exponent") << QStringLiteral("2004-03-07    1e5 x") << Reason::Distance;
    QTest::newRow("two separators") << QStringLiteral("2004-03-07  1.2,5 x") << Reason::Distance;
    QTest::newRow("month letters") << QStringLiteral("2004-ab-07    125 x") << Reason::Month;
}

void TestJournalFile::refusesDamagedLines()
{
    QFETCH(QString, line);
    QFETCH(DamagedLine::Reason, reason);
    TestEnvironment env;
    const ParsedLine parsed = parseJournalLine(line);
    QCOMPARE(parsed.kind, ParsedLine::Kind::Damaged);
    QCOMPARE(parsed.reason, reason);
    QCOMPARE(parseJournalLine(QStringLiteral("'comment")).kind, ParsedLine::Kind::Comment);
}

void TestJournalFile::missingFileIsCreatedEmpty()
{
    TestEnvironment env;
    QVERIFY(!QFile::exists(env.dataFile()));
    Journal journal;
    JournalFile file(env.dataFile());
    const LoadReport report = file.load(journal);
    QCOMPARE(report.path, env.dataFile());
    QVERIFY(clean(report));
    QVERIFY(QFileInfo(env.dataFile()).isFile());
    QCOMPARE(QFileInfo(env.dataFile()).size(), 0);
    QCOMPARE(journal.count(), 0);

    // Only the two comment lines: still no day.
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure.") });
    QVERIFY(clean(file.load(journal)));
    QCOMPARE(journal.count(), 0);
}

void TestJournalFile::savesHeaderAndDaysWithCrLf()
{
    TestEnvironment env;
    Journal journal;
    JournalFile file(env.dataFile());
    QVERIFY(clean(file.load(journal)));
    QVERIFY(file.save(journal).saved());
    QCOMPARE(env.readDataFile(), header);

    journal.add({ 2004, 3, 7, 12.5, QStringLiteral("Office-Depot-Office") });
    journal.add({ 2004, 3, 8, 125, QString() });
    QVERIFY(journal.isChanged());
    QVERIFY(file.save(journal).saved());
    QVERIFY(!journal.isChanged());
    QCOMPARE(env.readDataFile(), header + "2004-03-08    125 \r\n2004-03-07   12.5 Office-Depot-Office\r\n");

    // Reverting throws away what was not saved.
    journal.remove(2004, 3, 8);
    journal.add({ 2005, 1, 1, 1, QStringLiteral("unsaved") });
    const LoadReport report = file.load(journal);
    QVERIFY(clean(report));
    QVERIFY(!journal.isChanged());
    const QList<JournalDay> saved { { 2004, 3, 8, 125, QString() },
        { 2004, 3, 7, 12.5, QStringLiteral("Office-Depot-Office") } };
    QCOMPARE(journal.days(), saved);
    QCOMPARE(report.days, saved);
}

void TestJournalFile::damagedLineIsReportedAndNeighboursLoad()
{
    TestEnvironment env;
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"), QStringLiteral("2004-03-10      1 a"),
        QStringLiteral("abcd-03-07    125 A-B"), QString(), QStringLiteral("2004-03-01      3 c") });
    Journal journal;
    JournalFile file(env.dataFile());
    const LoadReport report = file.load(journal);
    QCOMPARE(journal.days(),
        (QList<JournalDay> { { 2004, 3, 10, 1, QStringLiteral("a") }, { 2004, 3, 1, 3, QStringLiteral("c") } }));
    // The report leads the user to the lines.
    QCOMPARE(report.damagedLines.size(), 2);
    QCOMPARE(report.damagedLines[0].number, 3);
    QCOMPARE(report.damagedLines[0].text, QStringLiteral("abcd-03-07    125 A-B"));
    QCOMPARE(report.damagedLines[0].reason, DamagedLine::Reason::Year);
    QCOMPARE(report.damagedLines[1].number, 4);
    QCOMPARE(report.damagedLines[1].reason, DamagedLine::Reason::Blank);
    QVERIFY(!report.failure && !report.partial && !report.limitReached);
    QVERIFY(!journal.isChanged());
    // Damaged lines do not block saving; they are gone after it.
    QVERIFY(file.save(journal).saved());
    QCOMPARE(env.readDataFile(), header + "2004-03-10      1 a\r\n2004-03-01      3 c\r\n");
}

void TestJournalFile::keepsFileOrderAndDropsForeignComments()
{
    TestEnvironment env;
    env.writeDataFile({ QStringLiteral("'my own note"), QStringLiteral("2003-01-01      1 old"),
        QStringLiteral("2004-06-01      2 new"), QStringLiteral("'another") });
    Journal journal;
    JournalFile file(env.dataFile());
    QVERIFY(clean(file.load(journal)));
    QCOMPARE(journal.count(), 2);
    journal.add({ 2004, 1, 1, 3, QStringLiteral("added") });
    // The added day goes before the first day with an earlier date.
    QCOMPARE(journal.days(),
        (QList<JournalDay> { { 2004, 1, 1, 3, QStringLiteral("added") }, { 2003, 1, 1, 1, QStringLiteral("old") },
            { 2004, 6, 1, 2, QStringLiteral("new") } }));
    QVERIFY(file.save(journal).saved());
    QCOMPARE(
        env.readDataFile(), header + "2004-01-01      3 added\r\n2003-01-01      1 old\r\n2004-06-01      2 new\r\n");
}

void TestJournalFile::readsLfAndStrayCrEndings()
{
    TestEnvironment env;
    writeBytes(env.dataFile(), "'c\n2004-03-10      1 a\n2004-03-09      2 b\r\r\n2004-03-08      3 c");
    const LoadReport report = readJournalFile(env.dataFile());
    QVERIFY(clean(report));
    QCOMPARE(report.days,
        (QList<JournalDay> { { 2004, 3, 10, 1, QStringLiteral("a") }, { 2004, 3, 9, 2, QStringLiteral("b") },
            { 2004, 3, 8, 3, QStringLiteral("c") } }));
}

void TestJournalFile::routeLineBreaksAndBackslashesSurvive()
{
    TestEnvironment env;
    Journal journal;
    JournalFile file(env.dataFile());
    file.load(journal);
    const QString route = QStringLiteral("Home\nC:\\new\\\\path\\\nend\\");
    journal.add({ 2004, 3, 7, 1, route });
    QVERIFY(file.save(journal).saved());
    QCOMPARE(env.readDataFile(), header + "2004-03-07      1 Home\\nC:\\\\new\\\\\\\\path\\\\\\nend\\\\\r\n");
    QVERIFY(clean(file.load(journal)));
    QCOMPARE(journal.day(2004, 3, 7)->route, route);

    // A backslash before anything but n or a backslash stays as it stands.
    QCOMPARE(parsedDay(QStringLiteral("2004-03-06      1 C:\\temp\\x")).route, QStringLiteral("C:\\temp\\x"));
}

void TestJournalFile::windowsRouteLineBreakIsOneLineBreak()
{
    TestEnvironment env;
    Journal journal;
    JournalFile file(env.dataFile());
    file.load(journal);
    journal.add({ 2004, 3, 7, 1, QStringLiteral("a\r\nb\rc") });
    QVERIFY(file.save(journal).saved());
    QCOMPARE(env.readDataFile(), header + "2004-03-07      1 a\\nb\\nc\r\n");
    file.load(journal);
    QCOMPARE(journal.day(2004, 3, 7)->route, QStringLiteral("a\nb\nc"));

    // A carriage return inside a hand-edited line is a line break of the route, never a CR.
    writeBytes(env.dataFile(), "2004-03-07      1 a\rb\r\n");
    file.load(journal);
    QCOMPARE(journal.day(2004, 3, 7)->route, QStringLiteral("a\nb"));
}

void TestJournalFile::readsWindows1252AndWritesUtf8()
{
    TestEnvironment env;
    // "Färdväg – 5 €" in Windows-1252.
    writeBytes(env.dataFile(), "2004-03-07      1 F\xe4rdv\xe4g \x96 5 \x80\r\n");
    Journal journal;
    JournalFile file(env.dataFile());
    QVERIFY(clean(file.load(journal)));
    const QString route = QStringLiteral("Färdväg – 5 €");
    QCOMPARE(journal.day(2004, 3, 7)->route, route);
    journal.add({ 2004, 3, 8, 1, QStringLiteral("Åre") });
    QVERIFY(file.save(journal).saved());
    QCOMPARE(
        env.readDataFile(), header + "2004-03-08      1 \xc3\x85re\r\n2004-03-07      1 " + route.toUtf8() + "\r\n");

    // A UTF-8 file, with or without a byte-order mark, reads as UTF-8.
    writeBytes(env.dataFile(),
        "\xef\xbb\xbf"
        "2004-03-07      1 F\xc3\xa4rdv\xc3\xa4g\r\n");
    QVERIFY(clean(file.load(journal)));
    QCOMPARE(journal.days(), (QList<JournalDay> { { 2004, 3, 7, 1, QStringLiteral("Färdväg") } }));
}

void TestJournalFile::wideDistanceRefusesSave_data()
{
    QTest::addColumn<double>("distance");
    QTest::newRow("exponent") << 1e10;
    QTest::newRow("seven digits") << 1234567.0;
    QTest::newRow("long fraction") << 12.34567;
    QTest::newRow("too small") << 0.000001;
    QTest::newRow("negative fraction") << -0.12345;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
}

void TestJournalFile::wideDistanceRefusesSave()
{
    QFETCH(double, distance);
    TestEnvironment env;
    env.writeDataFile({ QStringLiteral("2004-03-01      1 a") });
    Journal journal;
    JournalFile file(env.dataFile());
    file.load(journal);
    const QByteArray before = env.readDataFile();
    journal.add({ 2004, 3, 7, distance, QStringLiteral("x") });
    const SaveResult result = file.save(journal);
    QCOMPARE(result.status, SaveResult::Status::DistanceTooWide);
    QCOMPARE(journalDateText(result.day), QStringLiteral("2004-03-07"));
    QCOMPARE(result.day.route, QStringLiteral("x"));
    QVERIFY(journal.isChanged());
    QCOMPARE(journal.count(), 2);
    QCOMPARE(env.readDataFile(), before);
}

void TestJournalFile::failedSaveKeepsFileJournalAndFlag()
{
    TestEnvironment env;
    QVERIFY(QDir(env.programFolder()).mkdir(QStringLiteral("locked")));
    const QString folder = env.programFolder() + QStringLiteral("/locked");
    const QString path = folder + QStringLiteral("/datasource.rvk");
    writeBytes(path, header + "2004-03-01      1 a\r\n");
    Journal journal;
    QVERIFY(clean(JournalFile(path).load(journal)));
    journal.add({ 2004, 3, 7, 1, QStringLiteral("x") });

    // A save fails when no file can be made at its path: one under a file cannot. (A folder
    // that cannot be written takes the file in place, as the save tests show.)
    const QString target = path + QStringLiteral("/below-a-file");
    const SaveResult result = JournalFile(target).save(journal);
    QCOMPARE(result.status, SaveResult::Status::WriteFailed);
    QVERIFY(!result.errorString.isEmpty());
    QVERIFY(journal.isChanged());
    QCOMPARE(journal.count(), 2);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), header + "2004-03-01      1 a\r\n");
}

void TestJournalFile::unreadableFileLoadsNothingAndBlocksSave_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("accessKind");
    QTest::newRow("cannot open") << QStringLiteral("open") << true;
    QTest::newRow("cannot read") << QStringLiteral("read") << false;
}

void TestJournalFile::unreadableFileLoadsNothingAndBlocksSave()
{
    QFETCH(QString, failure);
    QFETCH(bool, accessKind);
    TestEnvironment env;
    env.writeDataFile({ QStringLiteral("2004-03-01      1 a") });
    const QString kept = env.programFolder() + QStringLiteral("/kept.rvk");
    QVERIFY(QFile::rename(env.dataFile(), kept));

    // Root opens every file whatever its permissions, so the data file stands for a file of the
    // system that cannot be opened (write-only) or read (an I/O error on the first read).
    const bool root = ::geteuid() == 0;
    if (failure == QLatin1String("open") && !root) {
        QVERIFY(QFile::copy(kept, env.dataFile()));
        QVERIFY(QFile::setPermissions(env.dataFile(), QFileDevice::WriteOwner));
    } else {
        const QString target = failure == QLatin1String("open") ? QStringLiteral("/proc/sys/vm/compact_memory")
                                                                : QStringLiteral("/proc/self/mem");
        if (!QFileInfo(target).isFile())
            QSKIP("this system has no file that fails that way");
        QVERIFY(QFile::link(target, env.dataFile()));
    }
    Journal journal;
    journal.setDays({ { 2005, 1, 1, 1, QStringLiteral("from before") } });
    JournalFile file(env.dataFile());
    const LoadReport report = file.load(journal);
    QCOMPARE(journal.count(), 0);
    QVERIFY(report.failure);
    QCOMPARE(report.failure->action,
        failure == QLatin1String("open") ? FileFailure::Action::Open : FileFailure::Action::Read);
    QCOMPARE(reachFailure(report.failure->error), accessKind);
    QVERIFY(!report.failure->errorString.isEmpty());
    QVERIFY(report.partial);
    QVERIFY(report.days.isEmpty() && report.damagedLines.isEmpty() && !report.limitReached);

    // Saving the empty journal would wipe the journal that could not be read.
    journal.add({ 2004, 3, 7, 1, QStringLiteral("x") });
    QCOMPARE(file.save(journal).status, SaveResult::Status::RefusedPartialLoad);
    QVERIFY(journal.isChanged());

    // Once the file reads again, saving works again.
    QVERIFY(QFile::remove(env.dataFile()));
    QVERIFY(QFile::rename(kept, env.dataFile()));
    QVERIFY(clean(file.load(journal)));
    QCOMPARE(journal.count(), 1);
    QVERIFY(file.save(journal).saved());
}

void TestJournalFile::folderInPlaceOfFileIsReported()
{
    TestEnvironment env;
    QVERIFY(QDir(env.programFolder()).mkdir(QStringLiteral("datasource.rvk")));
    Journal journal;
    const LoadReport report = JournalFile(env.dataFile()).load(journal);
    QCOMPARE(journal.count(), 0);
    QVERIFY(report.failure);
    QCOMPARE(report.failure->action, FileFailure::Action::Create);
    QVERIFY(reachFailure(report.failure->error));
    // Nothing was read that saving could lose.
    QVERIFY(!report.partial);
    QVERIFY(QFileInfo(env.dataFile()).isDir());
}

void TestJournalFile::oversizedFileLoadsFirstDaysAndBlocksSave()
{
    TestEnvironment env;
    QByteArray bytes = header;
    const int lines = Journal::maximumDays + 5;
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray::number(2100 - i / 366) + "-01-01      " + QByteArray::number(i % 10) + " r"
            + QByteArray::number(i) + "\r\n";
    writeBytes(env.dataFile(), bytes);
    Journal journal;
    JournalFile file(env.dataFile());
    const LoadReport report = file.load(journal);
    QCOMPARE(journal.count(), Journal::maximumDays);
    QCOMPARE(journal.days().back().route, QStringLiteral("r%1").arg(Journal::maximumDays - 1));
    QVERIFY(report.limitReached);
    QVERIFY(report.partial);
    QVERIFY(!report.failure && report.damagedLines.isEmpty());

    QCOMPARE(file.save(journal).status, SaveResult::Status::RefusedPartialLoad);
    QCOMPARE(env.readDataFile(), bytes);

    // A file that fits lifts the refusal.
    env.writeDataFile({ QStringLiteral("2004-03-01      1 a") });
    QVERIFY(clean(file.load(journal)));
    QVERIFY(file.save(journal).saved());
}

void TestJournalFile::dataFileFollowsWritableProgramFolder()
{
    TestEnvironment env;
    QCOMPARE(defaultJournalPath(env.programFolder()), env.dataFile());

    // A program folder that cannot be written: the user's data folder, made when missing.
    QTemporaryDir dataHome;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    const QString path = defaultJournalPath(env.programFolder() + QStringLiteral("/not-there"));
    qputenv("XDG_DATA_HOME", previous);
    QCOMPARE(path, dataHome.path() + QStringLiteral("/Vimsa/Rallo/datasource.rvk"));
    QVERIFY(QFileInfo(QFileInfo(path).path()).isDir());
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vimsa"));
    QCoreApplication::setApplicationName(QStringLiteral("Rallo"));
    TestJournalFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_journalfile.moc"

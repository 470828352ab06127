/*
 * Checks how a journal of days is read from and written to a text file of fixed columns, down to
 * the exact bytes. Line-level tests call the parser and the line writer directly, while file-level
 * tests put bytes at a temporary path, load them into a Journal through a JournalFile, and compare
 * the days, the report and the bytes of the next save. Loading and saving share state: a load that
 * got only part of a file makes the same JournalFile refuse to save until a later load succeeds.
 * Number formatting follows the locale handed to the test environment, so that environment has to
 * exist before a line is read or written.
 */
#include "common/testsupport.h"
#include "goldenjournal.h"

#include "journal/journal.h"
#include "journal/journaldisplay.h"
#include "journal/journalfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>

#include <sys/resource.h>
#include <unistd.h>

// The data tables of Qt Test carry values as meta types, so these two enums have to be declared
// before a column or a QFETCH can use them.
Q_DECLARE_METATYPE(DamagedLine::Reason)
Q_DECLARE_METATYPE(FileEncoding)

using namespace TestFiles;

namespace {

// Expected start of a saved file: two comment lines with CR LF ends. Tests append day lines to it
// and compare whole files, so a change of one byte here must match the writer.
const QByteArray header = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n";

// Nothing went wrong: no failure, no damaged line, every day of the file read.
bool clean(const LoadReport &report)
{
    // Encoding, windows1252Lines, binary and history are not looked at, so a file read wholly as
    // Windows-1252 still passes. A blank line does not pass, because it is listed among the
    // damaged lines.
    return !report.failure && report.damagedLines.isEmpty() && !report.limitReached && !report.partial;
}

// Gives back the day even when the line did not parse as one. The warning only explains the log;
// the comparison in the caller is what has to fail the test.
JournalDay parsedDay(const QString &line)
{
    const ParsedLine parsed = parseJournalLine(line);
    if (parsed.kind != ParsedLine::Kind::Day)
        qWarning("not a day: %s", qPrintable(line));
    return parsed.day;
}

// Qt can report a file that will not open under either of these codes, so tests accept both and
// tell them apart from a failure while reading.
bool reachFailure(QFileDevice::FileError error)
{
    return error == QFileDevice::OpenError || error == QFileDevice::PermissionsError;
}

// Fixed locales, so that results do not depend on the machine. One writes a decimal point, the
// other a decimal comma and, in its own number format, a minus sign that is not the ASCII hyphen.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);

// Reads without text mode, so CR and LF arrive as stored. A fixture that cannot be opened ends the
// whole run, since empty bytes could otherwise be compared as if they were the fixture.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(RV_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// The bytes a save writes after loading these bytes.
QByteArray savedAfterLoading(const TestEnvironment &env, const QByteArray &bytes, LoadReport *report = nullptr)
{
    // Load and save go through one JournalFile, because save looks at how that object's last load
    // went. The report is handed out before saving, so a caller has it even if the save is
    // refused, and "<not saved>" then shows up in the failed comparison.
    writeBytes(env.dataFile(), bytes);
    Journal journal;
    JournalFile file(env.dataFile());
    const LoadReport loaded = file.load(journal);
    if (report)
        *report = loaded;
    if (!file.save(journal).saved())
        return "<not saved>";
    return env.readDataFile();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// that its namesake runs through row by row. Each test makes its own TestEnvironment, so no test
// depends on a file that another one left behind.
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
    void commentLines_data();
    void commentLines();
    void lineEnds_data();
    void lineEnds();
    void encodings_data();
    void encodings();
    void readsWindows1252AndWritesUtf8();
    void lineThatIsNotUtf8IsReadAlone();
    void linesComeBackByteForByte_data();
    void linesComeBackByteForByte();
    void routeLineBreaksSurvive_data();
    void routeLineBreaksSurvive();
    void exponentDistancesLoad_data();
    void exponentDistancesLoad();
    void distanceTextFitsSixCharacters_data();
    void distanceTextFitsSixCharacters();
    void savedBytesAreUnchanged_data();
    void savedBytesAreUnchanged();
    void notAJournal_data();
    void notAJournal();
    void wideDistanceRefusesSave_data();
    void wideDistanceRefusesSave();
    void failedSaveKeepsFileJournalAndFlag();
    void shortWriteNamesTheReason();
    void unreadableFileLoadsNothingAndBlocksSave_data();
    void unreadableFileLoadsNothingAndBlocksSave();
    void folderInPlaceOfFileIsReported();
    void oversizedFileLoadsFirstDaysAndBlocksSave();
    void dataFileFollowsWritableProgramFolder();
};

// Counting from 0, the date fills columns 0 to 9, the distance is right-aligned in columns 11 to
// 16, and the route starts at column 18. For 12.5 the four characters get two blanks in front, so
// three blanks follow the date.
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
    // -2 gets no special treatment in the file: it is written as an ordinary number, padded to six
    // columns.
    QTest::newRow("no distance") << english << JournalDay { 2004, 12, 31, -2, QStringLiteral("x") }
                                 << QStringLiteral("2004-12-31     -2 x");
    QTest::newRow("zero") << english << JournalDay { 2004, 1, 1, 0, QStringLiteral("x") }
                          << QStringLiteral("2004-01-01      0 x");
    QTest::newRow("comma locale") << swedish << JournalDay { 2004, 3, 7, 12.5, QStringLiteral("A") }
                                  << QStringLiteral("2004-03-07   12,5 A");
    // Expects the ASCII hyphen, not the minus sign U+2212 of Swedish number formatting.
    QTest::newRow("swedish minus") << swedish << JournalDay { 2004, 3, 7, -2, QStringLiteral("A") }
                                   << QStringLiteral("2004-03-07     -2 A");
    // Six digits fill the field exactly. A group separator, as in 123 456, would need a seventh
    // column and push the route to the right.
    QTest::newRow("swedish no grouping") << swedish << JournalDay { 2004, 3, 7, 123456, QStringLiteral("A") }
                                         << QStringLiteral("2004-03-07 123456 A");
    // Fractions that fit six columns only without the leading zero (a hand-edited ".02001").
    QTest::newRow("fraction") << english << JournalDay { 2004, 3, 7, 0.02001, QStringLiteral("A") }
                              << QStringLiteral("2004-03-07 .02001 A");
    // General number formatting would give 1e-05 here. The row asks for plain decimals, and with
    // the leading zero dropped 0.00001 shrinks from seven characters to six.
    QTest::newRow("tiny fraction") << english << JournalDay { 2004, 3, 7, 0.00001, QStringLiteral("A") }
                                   << QStringLiteral("2004-03-07 .00001 A");
    QTest::newRow("negative fraction") << swedish << JournalDay { 2004, 3, 7, -0.0001, QStringLiteral("A") }
                                       << QStringLiteral("2004-03-07 -,0001 A");
    // Years below 1000 keep four columns, so that the line reads back.
    QTest::newRow("short year") << english << JournalDay { 999, 3, 7, 1, QStringLiteral("A") }
                                << QStringLiteral("0999-03-07      1 A");
}

// Tests both directions on one table: the day gives the line, and the line gives the day. A row
// therefore needs a distance that survives its own text form.
void TestJournalFile::writesGoldenLines()
{
    QFETCH(QLocale, locale);
    QFETCH(JournalDay, day);
    QFETCH(QString, line);
    // Neither journalLine nor parseJournalLine takes a locale, so the environment must be in place
    // before they are called.
    TestEnvironment env(locale);
    QCOMPARE(journalLine(day), line);
    QCOMPARE(journalDateText(day), line.left(10));

    // And the line reads back as the same day.
    QCOMPARE(parsedDay(line), day);
}

// Lines a user or another program may have edited. Reading is more lenient than writing, so
// several of these would not come back from a save unchanged.
void TestJournalFile::readsFields_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<JournalDay>("day");

    QTest::newRow("example") << english << QStringLiteral("2004-03-07    125 A-B")
                             << JournalDay { 2004, 3, 7, 125, QStringLiteral("A-B") };
    // Columns 4 and 7 are passed over without a look, so slashes do as well as hyphens.
    QTest::newRow("separators ignored") << english << QStringLiteral("2004/03/07    125 A-B")
                                        << JournalDay { 2004, 3, 7, 125, QStringLiteral("A-B") };
    // The line ends at 14 characters, inside the distance field. What is there is still read as
    // the distance, and the route is empty.
    QTest::newRow("short line") << english << QStringLiteral("2004-03-07 125")
                                << JournalDay { 2004, 3, 7, 125, QString() };
    QTest::newRow("ends at column 18") << english << QStringLiteral("2004-03-07    125 ")
                                       << JournalDay { 2004, 3, 7, 125, QString() };
    // One blank after the distance belongs to the layout; the next one, in column 18, is already
    // part of the route and is kept, like the blank at the end.
    QTest::newRow("route keeps blanks") << english << QStringLiteral("2004-03-07    125  A  B ")
                                        << JournalDay { 2004, 3, 7, 125, QStringLiteral(" A  B ") };
    // Blanks may stand on either side of the number: columns 11 to 16 hold "12.5" and two blanks,
    // column 17 is the separator, and x sits in column 18.
    QTest::newRow("left-aligned distance")
        << english << QStringLiteral("2004-03-07 12.5   x") << JournalDay { 2004, 3, 7, 12.5, QStringLiteral("x") };
    QTest::newRow("comma locale") << swedish << QStringLiteral("2004-03-07   12,5 x")
                                  << JournalDay { 2004, 3, 7, 12.5, QStringLiteral("x") };
    // Written under the other regional settings: the day still loads.
    QTest::newRow("point under comma locale")
        << swedish << QStringLiteral("2004-03-07   12.5 x") << JournalDay { 2004, 3, 7, 12.5, QStringLiteral("x") };
    // Under the point locale a comma could pass for a thousands mark. It has to be read as a
    // decimal separator, giving 12.5 and not 125.
    QTest::newRow("comma under point locale")
        << english << QStringLiteral("2004-03-07   12,5 x") << JournalDay { 2004, 3, 7, 12.5, QStringLiteral("x") };
    QTest::newRow("negative") << english << QStringLiteral("2004-03-07     -2 x")
                              << JournalDay { 2004, 3, 7, -2, QStringLiteral("x") };
    // A character outside the basic plane is one column.
    QTest::newRow("wide separator") << english
                                    << QStringLiteral("2004\U0001F697"
                                                      "03-07      1 x")
                                    << JournalDay { 2004, 3, 7, 1, QStringLiteral("x") };
    // The character stands in column 17, the separator, so it is dropped and the route is "x".
    // Counted in UTF-16 units it would take two places, and its second half would land in the
    // route.
    QTest::newRow("wide route start") << english << QStringLiteral("2004-03-07      1\U0001F697x")
                                      << JournalDay { 2004, 3, 7, 1, QStringLiteral("x") };
}

// The kind is compared before the day, so a refused line fails as a refused line and not as a
// puzzling difference between two days.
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

// The reason names the first field that does not read, going from left to right: year, month, day,
// distance. A line with nothing but white space is its own case and gets Blank.
void TestJournalFile::refusesDamagedLines_data()
{
    using Reason = DamagedLine::Reason;
    QTest::addColumn<QString>("line");
    QTest::addColumn<Reason>("reason");
    QTest::newRow("letters in year") << QStringLiteral("abcd-03-07    125 A-B") << Reason::Year;
    QTest::newRow("blank line") << QString() << Reason::Blank;
    // The CR counts as white space here, so the line is Blank and not a bad year.
    QTest::newRow("blanks only") << QStringLiteral("   \r") << Reason::Blank;
    // The year reads, and then there is nothing in the month's columns, so Month is the first
    // field to fail.
    QTest::newRow("year only") << QStringLiteral("2004") << Reason::Month;
    QTest::newRow("day letters") << QStringLiteral("2004-03-x7    125 x") << Reason::Day;
    QTest::newRow("no distance") << QStringLiteral("2004-03-07") << Reason::Distance;
    // The distance field is " 1 000". A blank between digits is not taken as a thousands
    // separator, so the line is refused instead of being read as 1 or 1000.
    QTest::newRow("grouped distance") << QStringLiteral("2004-03-07  1 000 x") << Reason::Distance;
    QTest::newRow("exponent without digits") << QStringLiteral("2004-03-07    1e- x") << Reason::Distance;
    // Point and comma are both accepted as decimal separators, but one number can have just one of
    // them.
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
    // An apostrophe at the start decides the kind before any column is read, so a comment is not
    // reported as a line with a bad year.
    QCOMPARE(parseJournalLine(QStringLiteral("'comment")).kind, ParsedLine::Kind::Comment);
}

void TestJournalFile::missingFileIsCreatedEmpty()
{
    TestEnvironment env;
    // Precondition of the test: a new environment comes without a data file.
    QVERIFY(!QFile::exists(env.dataFile()));
    Journal journal;
    JournalFile file(env.dataFile());
    const LoadReport report = file.load(journal);
    QCOMPARE(report.path, env.dataFile());
    QVERIFY(clean(report));
    QVERIFY(QFileInfo(env.dataFile()).isFile());
    // Loading creates the file but does not write the two header lines; those come with the first
    // save.
    QCOMPARE(QFileInfo(env.dataFile()).size(), 0);
    QCOMPARE(journal.count(), 0);

    // Only the two comment lines: still no day.
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure.") });
    // The same Journal and JournalFile load a second time, so this also shows that a file changed
    // on disk is read anew.
    QVERIFY(clean(file.load(journal)));
    QCOMPARE(journal.count(), 0);
}

// Follows one journal through an empty save, a save with days and a reload that discards edits,
// checking the changed flag at each turn.
void TestJournalFile::savesHeaderAndDaysWithCrLf()
{
    TestEnvironment env;
    Journal journal;
    JournalFile file(env.dataFile());
    QVERIFY(clean(file.load(journal)));
    // An empty journal can be saved and gives the header alone.
    QVERIFY(file.save(journal).saved());
    QCOMPARE(env.readDataFile(), header);

    journal.add({ 2004, 3, 7, 12.5, QStringLiteral("Office-Depot-Office") });
    journal.add({ 2004, 3, 8, 125, QString() });
    QVERIFY(journal.isChanged());
    QVERIFY(file.save(journal).saved());
    QVERIFY(!journal.isChanged());
    // The later date is written first although it was added last, because add places a day before
    // the first one with an earlier date. The line without a route keeps its blank before the CR
    // LF.
    QCOMPARE(env.readDataFile(), header + "2004-03-08    125 \r\n2004-03-07   12.5 Office-Depot-Office\r\n");

    // Reverting throws away what was not saved.
    journal.remove(2004, 3, 8);
    journal.add({ 2005, 1, 1, 1, QStringLiteral("unsaved") });
    // Loading replaces the days in the journal instead of merging: the removed day is back and the
    // unsaved one of 2005 is gone. It also clears the changed flag.
    const LoadReport report = file.load(journal);
    QVERIFY(clean(report));
    QVERIFY(!journal.isChanged());
    const QList<JournalDay> saved { { 2004, 3, 8, 125, QString() },
        { 2004, 3, 7, 12.5, QStringLiteral("Office-Depot-Office") } };
    QCOMPARE(journal.days(), saved);
    QCOMPARE(report.days, saved);
}

// A bad line costs only itself. Its neighbours load, and neither failure nor partial is set, which
// is what leaves saving open.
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
    // Dropping damaged lines does not mark the journal as changed, even though the next save will
    // write a file without them.
    QVERIFY(!journal.isChanged());
    // Damaged lines do not block saving; they are gone after it.
    QVERIFY(file.save(journal).saved());
    QCOMPARE(env.readDataFile(), header + "2004-03-10      1 a\r\n2004-03-01      3 c\r\n");
}

// Days stay in the order of the file, which need not be by date. Code that sorted them on load or
// save would rewrite a user's file and break this test.
void TestJournalFile::keepsFileOrderAndDropsForeignComments()
{
    TestEnvironment env;
    env.writeDataFile({ QStringLiteral("'my own note"), QStringLiteral("2003-01-01      1 old"),
        QStringLiteral("2004-06-01      2 new"), QStringLiteral("'another") });
    Journal journal;
    JournalFile file(env.dataFile());
    QVERIFY(clean(file.load(journal)));
    QCOMPARE(journal.count(), 2);
    // The search for a place stops at the first day, since 2003-01-01 is earlier than 2004-01-01.
    // The day of June 2004 further down is not considered, so the list stays unsorted.
    journal.add({ 2004, 1, 1, 3, QStringLiteral("added") });
    // The added day goes before the first day with an earlier date.
    QCOMPARE(journal.days(),
        (QList<JournalDay> { { 2004, 1, 1, 3, QStringLiteral("added") }, { 2003, 1, 1, 1, QStringLiteral("old") },
            { 2004, 6, 1, 2, QStringLiteral("new") } }));
    QVERIFY(file.save(journal).saved());
    QCOMPARE(
        env.readDataFile(), header + "2004-01-01      3 added\r\n2003-01-01      1 old\r\n2004-06-01      2 new\r\n");
}

// A letter and a tab after the apostrophe are not enough to make a line one of the program's own.
// The fields after them decide, so that a handwritten note is skipped quietly instead of being
// reported as damaged.
void TestJournalFile::commentLines_data()
{
    // The test function repeats this enum, and the value travels between the two as an int. Both
    // lists must keep the same names in the same order.
    enum { Comment, Trip, Damaged, History };
    QTest::addColumn<QString>("line"); // right after the day line
    QTest::addColumn<int>("read");
    const QString trip = QStringLiteral("'T\t07:30\t4750\t4762.5\tB\tHome\tOffice\tMeeting\tAB Volvo");
    const QString time = QStringLiteral("2026-12-17T14:02:05");
    const QString hash(64, u'0');
    // Notes written by hand, whatever letter they begin with.
    QTest::newRow("trip note") << QStringLiteral("'T\tnote") << int(Comment);
    QTest::newRow("stamp note") << QStringLiteral("'S\tnote") << int(Comment);
    QTest::newRow("history note") << QStringLiteral("'H\tnote") << int(Comment);
    QTest::newRow("seal note") << QStringLiteral("'V\tnote") << int(Comment);
    QTest::newRow("mark alone") << QStringLiteral("'H\t") << int(Comment);
    QTest::newRow("no tab") << QStringLiteral("'Trip to Oslo") << int(Comment);
    QTest::newRow("note with non-ASCII") << QStringLiteral("'S\tÅmål – möte") << int(Comment);
    // The full line has nine tab-separated fields, counting the mark. Keeping fields 0 to 7 leaves
    // eight, one too few for a trip, so the line is a note.
    QTest::newRow("trip short of a field") << QString(trip).section(u'\t', 0, 7) << int(Comment);
    // Differs from the valid stamp further down only by the tab after the time. That tab opens a
    // third, empty field, which has to be there.
    QTest::newRow("stamp of odd fields") << "'S\t" + time << int(Comment);
    // A blank stands where the time needs its T, so the field is not a time and the line is a
    // note.
    QTest::newRow("stamp time misshapen") << "'S\t2026-12-17 14:02:05\t" << int(Comment);
    // Has the same eight fields as the valid entry further down, but the one after the time is
    // empty.
    QTest::newRow("entry without kind") << "'H\t" + time + "\t\t\t\t\t\t" + hash << int(Comment);
    // The field before the hash has to be a number; the valid seal has 0 there.
    QTest::newRow("seal without count") << "'V\t" + time + "\tmany\t" + hash << int(Comment);
    // Lines of the program's form keep their rules.
    QTest::newRow("trip") << trip << int(Trip);
    // All nine fields are present, so this counts as a trip line. With x in place of a number it
    // cannot be read and is reported as damaged, not passed over as a note.
    QTest::newRow("trip that does not read")
        << QString(trip).replace(QStringLiteral("4750"), QStringLiteral("x")) << int(Damaged);
    QTest::newRow("stamp") << "'S\t" + time + "\t" << int(History);
    QTest::newRow("entry") << "'H\t" + time + "\tO\t\t\t\tdays\t" + hash << int(History);
    // One field shorter than the entry above, seven instead of eight, and still taken as history.
    QTest::newRow("entry without its hash") << "'H\t" + time + "\tB\t\t\t\t" << int(History);
    QTest::newRow("seal") << "'V\t" + time + "\t0\t" + hash << int(History);
}

void TestJournalFile::commentLines()
{
    enum { Comment, Trip, Damaged, History };
    QFETCH(QString, line);
    QFETCH(int, read);
    // The header is plain ASCII, so fromLatin1 gives the same text. The UTF-16 variant below
    // copies the string's units from memory, two bytes each, and marks them FF FE, which fits a
    // little-endian machine.
    const QString text = QString::fromLatin1(header) + "2004-03-07     25 Home-Office\r\n" + line + "\r\n";
    // Read from bytes, and as text (the way a UTF-16 file is read).
    for (const QByteArray &bytes : { text.toUtf8(),
             QByteArray(QByteArray("\xFF\xFE")
                 + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)) }) {
        TestEnvironment env;
        writeBytes(env.dataFile(), bytes);
        Journal journal;
        JournalFile file(env.dataFile());
        const LoadReport report = file.load(journal);
        QVERIFY(!report.failure);
        // Whatever the extra line is, it does not add a day. A trip is attached to the day line
        // above it, which is why the trips of the first day are counted.
        QCOMPARE(journal.count(), 1);
        QCOMPARE(report.damagedLines.size(), read == Damaged ? 1 : 0);
        QCOMPARE(journal.days().front().trips.size(), read == Trip ? 1 : 0);
        QCOMPARE(report.history.present, read == History);
        // Trips, damaged lines and history are done here. Only the notes go on to the save, where
        // they have to vanish without a trace.
        if (read != Comment)
            continue;
        QVERIFY(!report.history.finding);
        // Skipped, and gone after the next save, which writes no history.
        QVERIFY(file.save(journal).saved());
        QCOMPARE(env.readDataFile(), header + "2004-03-07     25 Home-Office\r\n");
    }
}

// CR LF, LF and CR alone all end a line, even mixed in one file. blankLines holds the line
// numbers, from 1, that should be reported as blank.
void TestJournalFile::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("routes");
    QTest::addColumn<QList<qsizetype>>("blankLines");

    const QStringList abc { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    const QByteArray a = "2004-03-10      1 a";
    const QByteArray b = "2004-03-09      2 b";
    const QByteArray c = "2004-03-08      3 c";
    QTest::newRow("CR LF") << "'c\r\n" + a + "\r\n" + b + "\r\n" + c + "\r\n" << abc << QList<qsizetype> {};
    QTest::newRow("LF") << "'c\n" + a + "\n" + b + "\n" + c + "\n" << abc << QList<qsizetype> {};
    // Saved by an old editor: before, the whole file was one comment line.
    QTest::newRow("CR alone") << "'c\r" + a + "\r" + b + "\r" + c + "\r" << abc << QList<qsizetype> {};
    // The last line has no line end and must still be read.
    QTest::newRow("mixed, no end at the end") << "'c\r" + a + "\n" + b + "\r\n" + c << abc << QList<qsizetype> {};
    // Line ends converted twice: the CRs before an LF are one line end.
    QTest::newRow("CR CR LF") << a + "\r\r\n" + b + "\r\r\r\n" + c << abc << QList<qsizetype> {};
    // Without an LF behind them, two CRs are two line ends. The lines are a, blank, b, blank, c,
    // so the blank ones are numbers 2 and 4.
    QTest::newRow("CR CR is a blank line") << a + "\r\r" + b + "\n\n" + c << abc << QList<qsizetype> { 2, 4 };
    QTest::newRow("CR inside a route ends the line")
        << QByteArray("2004-03-10      1 a\r2004-03-09      2 b")
        << QStringList { QStringLiteral("a"), QStringLiteral("b") } << QList<qsizetype> {};
}

// Uses readJournalFile, which needs no Journal, and compares routes and blank lines separately: a
// wrongly split line shows in the first, a wrongly counted one in the second.
void TestJournalFile::lineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, routes);
    QFETCH(QList<qsizetype>, blankLines);
    TestEnvironment env;
    writeBytes(env.dataFile(), bytes);
    const LoadReport report = readJournalFile(env.dataFile());
    QStringList read;
    for (const JournalDay &day : report.days)
        read.append(day.route);
    QCOMPARE(read, routes);
    QList<qsizetype> blanks;
    for (const DamagedLine &line : report.damagedLines) {
        QCOMPARE(line.reason, DamagedLine::Reason::Blank);
        blanks.append(line.number);
    }
    QCOMPARE(blanks, blankLines);
    QVERIFY(!report.failure && !report.partial);
}

// The fixtures hold one and the same journal in different encodings and line ends, so a single set
// of expected days serves every row.
void TestJournalFile::encodings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<FileEncoding>("encoding");
    QTest::newRow("UTF-8") << QStringLiteral("utf8.rvk") << FileEncoding::Utf8;
    QTest::newRow("UTF-8 with BOM") << QStringLiteral("utf8-bom.rvk") << FileEncoding::Utf8;
    QTest::newRow("UTF-16 LE with BOM") << QStringLiteral("utf16le-bom.rvk") << FileEncoding::Utf16LittleEndian;
    QTest::newRow("UTF-16 BE with BOM") << QStringLiteral("utf16be-bom.rvk") << FileEncoding::Utf16BigEndian;
    QTest::newRow("CR alone") << QStringLiteral("cr-only.rvk") << FileEncoding::Utf8;
    QTest::newRow("Windows-1252, CR alone") << QStringLiteral("cr-only-1252.rvk") << FileEncoding::Windows1252;
}

// Whatever the source encoding, the saved bytes must equal the plain UTF-8 fixture. The encoding
// is therefore known only from the report, not from the file after a save.
void TestJournalFile::encodings()
{
    QFETCH(QString, file);
    QFETCH(FileEncoding, encoding);
    TestEnvironment env;
    LoadReport report;
    // The next save writes the same journal in UTF-8 with CR LF line ends, whatever was read.
    QCOMPARE(savedAfterLoading(env, fixture(qPrintable(file)), &report), fixture("utf8.rvk"));
    QVERIFY(clean(report));
    QCOMPARE(report.encoding, encoding);
    QCOMPARE(report.days,
        (QList<JournalDay> { { 2004, 3, 9, 12.5, QStringLiteral("Göteborg – Borås 5 €") },
            { 2004, 3, 8, 125, QStringLiteral("Office\\Depot") }, { 2004, 3, 7, -2, QString() } }));

    // A file marked twice loses both marks, as it always did.
    const LoadReport twice = readJournalBytes("\xEF\xBB\xBF\xEF\xBB\xBF"
                                              "2004-03-07      1 a\r\n");
    // If just one mark were removed, the other would sit in column 0 as U+FEFF, and the year would
    // move one column to the right and fail to read.
    QVERIFY(clean(twice));
    QCOMPARE(twice.days.size(), 1);
}

void TestJournalFile::readsWindows1252AndWritesUtf8()
{
    TestEnvironment env;
    // "Färdväg – 5 €" in Windows-1252.
    writeBytes(env.dataFile(), "2004-03-07      1 F\xe4rdv\xe4g \x96 5 \x80\r\n");
    Journal journal;
    JournalFile file(env.dataFile());
    // E4 followed by an ordinary letter is not valid UTF-8, which gives the encoding away. Bytes
    // 96 and 80 are a dash and the euro sign in Windows-1252 but control characters in Latin-1, so
    // the route also tells those two apart.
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

// One byte that is not UTF-8 in a UTF-8 journal is read as Windows-1252 in its own line only; a
// Windows-1252 journal reads as before. The next save writes UTF-8 and keeps the mixed original.
void TestJournalFile::lineThatIsNotUtf8IsReadAlone()
{
    TestEnvironment env;
    const QByteArray windows = fixture("windows1252.rvk");
    const QByteArray utf8 = fixture("windows1252-in-utf8.rvk");
    LoadReport report;
    QCOMPARE(savedAfterLoading(env, windows, &report), utf8);
    QVERIFY(clean(report));
    QCOMPARE(report.encoding, FileEncoding::Windows1252);
    // Counts lines rescued one by one inside a UTF-8 file. When the whole file is Windows-1252,
    // the count stays at 0 and the encoding tells the story.
    QCOMPARE(report.windows1252Lines, 0);

    QTemporaryDir backups;
    QVERIFY(backups.isValid());
    const QByteArray oneBadByte = fixture("utf8-one-bad-byte.rvk");
    writeBytes(env.dataFile(), oneBadByte);
    Journal journal;
    // The second argument is the folder that receives the copy of a file whose bytes a save would
    // not reproduce.
    JournalFile file(env.dataFile(), backups.path());
    report = file.load(journal);
    QVERIFY(clean(report));
    QCOMPARE(report.encoding, FileEncoding::Utf8);
    QCOMPARE(report.windows1252Lines, 1);
    // Every other route is as in the Windows file read right; the bad byte is a character of its own.
    const LoadReport right = readJournalBytes(utf8);
    QCOMPARE(journal.days().size(), right.days.size());
    for (qsizetype i = 0; i < right.days.size(); ++i) {
        JournalDay expected = right.days[i];
        // The bad byte is FF, which cannot occur in UTF-8. In Windows-1252 it is U+00FF, and the
        // next save writes that as the two bytes C3 BF.
        if (expected.route == QLatin1String("Office"))
            expected.route = QStringLiteral("Off\u00FFice");
        QCOMPARE(journal.days()[i], expected);
    }
    // Kept as a SaveReport because the paths of the copies are needed; other tests store what save
    // returns as a SaveResult.
    const SaveReport saved = file.save(journal);
    QVERIFY(saved.saved());
    QByteArray written = utf8;
    // This replaces each "Office" in the bytes, while the loop above changes only a route equal to
    // that word. The two agree as long as the fixture has the word solely as a whole route.
    written.replace("Office", "Off\xC3\xBFice");
    QCOMPARE(env.readDataFile(), written);
    QCOMPARE(saved.damagedCopyPaths.size(), 1);
    QFile kept(saved.damagedCopyPaths.front());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The copy must hold the file as it was before the save, bad byte included, since the journal
    // itself is now written in UTF-8.
    QCOMPARE(kept.readAll(), oneBadByte);
    // Kept once: the file now reads as UTF-8 throughout.
    QCOMPARE(file.load(journal).windows1252Lines, 0);
}

// Each line is already in the form the writer produces, with the distance right-aligned and in its
// shortest text. A line that is merely readable would come back changed and does not belong here.
void TestJournalFile::linesComeBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("backslashes") << QByteArray("2004-03-07      5 C:\\new\\temp a\\\\b \\");
    // These are backslashes followed by letters, not line breaks. Reading them as escapes would
    // turn a Windows path such as C:\new into two lines.
    QTest::newRow("\\n as text") << QByteArray("2004-03-07      5 one\\ntwo \\r \\\\n");
    QTest::newRow("tabs") << QByteArray("2004-03-07      5 \tA\tB\t");
    // E2 80 A8 is U+2028, which stands for a line break within a route. It must not end the line
    // of the file.
    QTest::newRow("line separator") << QByteArray("2004-03-07      5 first\xE2\x80\xA8second\xE2\x80\xA8");
    // Byte-order marks are removed at the start of a file. Inside a route they are ordinary
    // characters and stay.
    QTest::newRow("byte-order mark in a route")
        << QByteArray("2004-03-07      5 \xEF\xBB\xBF\xEF\xBB\xBFx\xEF\xBB\xBF");
    // U+2029 does not end a line either. The literal is split because b is a hexadecimal digit and
    // would otherwise be taken into the escape before it.
    QTest::newRow("paragraph separator") << QByteArray("2004-03-07      5 a\xE2\x80\xA9"
                                                       "b");
    // The characters Windows-1252 adds to Latin-1, and Latin-1's own, in the UTF-8 the program writes.
    QTest::newRow("Windows-1252 characters")
        << QStringLiteral("2004-03-07   12.5 €‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ åäö ÅÄÖ ÿ ¤").toUtf8();
    QTest::newRow("blanks at both ends") << QByteArray("2004-03-07      5   x  ");
    QTest::newRow("empty route") << QByteArray("2004-03-07      5 ");
    // An apostrophe marks a comment only in the first column, and %1 must not be taken for a
    // placeholder when the line is put together.
    QTest::newRow("quotes and marks") << QByteArray("2004-03-07      5 'a' \"b\" #; = %1 \x7F");
    QTest::newRow("outside the basic plane") << QStringLiteral("2004-03-07      5 \U0001F697 \U0001F6B2").toUtf8();
    QTest::newRow("fraction") << QByteArray("2004-03-07 .99999 x");
    QTest::newRow("tiny fraction") << QByteArray("2004-03-07 .00001 x");
    QTest::newRow("no distance") << QByteArray("2004-03-07     -2 x");
    // A million characters in one route: neither reading nor writing may cut a line at some buffer
    // size.
    QTest::newRow("longest route") << "2004-03-07  12345 " + QByteArray(1000000, 'r');
}

void TestJournalFile::linesComeBackByteForByte()
{
    QFETCH(QByteArray, line);
    TestEnvironment env;
    const QByteArray bytes = header + line + "\r\n";
    LoadReport report;
    QCOMPARE(savedAfterLoading(env, bytes, &report), bytes);
    QVERIFY(clean(report));
    QCOMPARE(report.days.size(), 1);
}

// A day has to stay on one line of the file, so a line break in a route is written as U+2028 and
// turned back into LF on loading. Three breaks in a row give three separators.
void TestJournalFile::routeLineBreaksSurvive_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("readBack");
    const QByteArray separator = "\xE2\x80\xA8";
    QTest::newRow("one break") << QStringLiteral("Home\nWork") << "Home" + separator + "Work"
                               << QStringLiteral("Home\nWork");
    QTest::newRow("breaks at the ends") << QStringLiteral("\nx\n") << separator + "x" + separator
                                        << QStringLiteral("\nx\n");
    QTest::newRow("empty lines") << QStringLiteral("a\n\n\nb") << "a" + separator + separator + separator + "b"
                                 << QStringLiteral("a\n\n\nb");
    // A Windows line break is one line break, and so is a CR alone.
    QTest::newRow("Windows and old Mac breaks")
        << QStringLiteral("a\r\nb\rc") << "a" + separator + "b" + separator + "c" << QStringLiteral("a\nb\nc");
    // Backslashes next to a break are left alone; the separator needs no escaping of its
    // surroundings.
    QTest::newRow("backslashes beside breaks")
        << QStringLiteral("C:\\new\n\\temp\\") << "C:\\new" + separator + "\\temp\\"
        << QStringLiteral("C:\\new\n\\temp\\");
}

// Saves twice, before and after reading back. The second save must give the same bytes, so that a
// route does not drift a little with every round.
void TestJournalFile::routeLineBreaksSurvive()
{
    QFETCH(QString, route);
    QFETCH(QByteArray, written);
    QFETCH(QString, readBack);
    TestEnvironment env;
    Journal journal;
    JournalFile file(env.dataFile());
    file.load(journal);
    journal.add({ 2004, 3, 7, 1, route });
    QVERIFY(file.save(journal).saved());
    // One day, one line.
    QCOMPARE(env.readDataFile(), header + "2004-03-07      1 " + written + "\r\n");
    QVERIFY(clean(file.load(journal)));
    QCOMPARE(journal.days(), (QList<JournalDay> { { 2004, 3, 7, 1, readBack } }));
    QVERIFY(file.save(journal).saved());
    QCOMPARE(env.readDataFile(), header + "2004-03-07      1 " + written + "\r\n");
}

void TestJournalFile::exponentDistancesLoad_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("distance");
    for (const QLocale &locale : { english, swedish }) {
        const QString name = locale == english ? QStringLiteral("point, ") : QStringLiteral("comma, ");
        // Starts a row with the locale filled in and returns it by reference, so that the caller
        // can stream in the other two columns. The locale's name goes in front, which keeps the
        // row names of the two passes apart.
        auto row = [&](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(name + QLatin1String(what))) << locale;
        };
        // As other programs write 0.00001.
        row("upper case") << QStringLiteral(" 1E-05") << 0.00001;
        row("lower case") << QStringLiteral("  1e-5") << 0.00001;
        row("plus sign") << QStringLiteral("+1E-05") << 0.00001;
        row("negative") << QStringLiteral("-1E-05") << -0.00001;
        row("positive exponent") << QStringLiteral(" 1E+05") << 100000.0;
        row("bare exponent") << QStringLiteral("   1e5") << 100000.0;
        // Both separators are tried under both locales, combined with an exponent: 1.5e-5 and
        // 1,5E-5 are both 0.000015.
        row("point fraction") << QStringLiteral("1.5e-5") << 0.000015;
        row("comma fraction") << QStringLiteral("1,5E-5") << 0.000015;
        row("no digit before the point") << QStringLiteral(" .5E-4") << 0.00005;
    }
}

void TestJournalFile::exponentDistancesLoad()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, field);
    QFETCH(double, distance);
    TestEnvironment env(locale);
    // Each field in the table is exactly six characters, blanks included, so the route lands in
    // column 18.
    env.writeDataFile({ QStringLiteral("2004-03-07 ") + field + QStringLiteral(" Tiny") });
    const LoadReport report = readJournalFile(env.dataFile());
    QVERIFY(clean(report));
    QCOMPARE(report.days, (QList<JournalDay> { { 2004, 3, 7, distance, QStringLiteral("Tiny") } }));

    // Not numbers, in the file either.
    for (const char *damaged : { "    1e", "    e5", "   1e-", " 1e5e5", "1e+-5 ", " 1 e5 ", "1e5.5 ", " 1E400" }) {
        // These fields are six characters wide as well, so the date reads and the distance alone
        // is at fault. " 1E400" is well formed but beyond the range of a double, and is refused
        // instead of loading as infinity.
        const ParsedLine parsed = parseJournalLine(QString(QStringLiteral("2004-03-07 ") + QLatin1String(damaged)));
        QCOMPARE(parsed.kind, ParsedLine::Kind::Damaged);
        QCOMPARE(parsed.reason, DamagedLine::Reason::Distance);
    }
}

void TestJournalFile::distanceTextFitsSixCharacters_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("text");
    QTest::newRow("fraction") << english << 0.99999 << QStringLiteral(".99999");
    QTest::newRow("tiny") << english << 0.00001 << QStringLiteral(".00001");
    // The leading zero is given up only when the text would not fit otherwise; 0.5 is three
    // characters and keeps it.
    QTest::newRow("short fraction keeps its zero") << english << 0.5 << QStringLiteral("0.5");
    QTest::newRow("comma") << swedish << 0.99999 << QStringLiteral(",99999");
    QTest::newRow("negative fraction") << swedish << -0.0001 << QStringLiteral("-,0001");
    QTest::newRow("six digits") << english << 123456.0 << QStringLiteral("123456");
    // The sum is 0.30000000000000004 as a double. The text is rounded so that such noise does not
    // make a simple distance too wide.
    QTest::newRow("sum of tenths") << english << 0.1 + 0.2 << QStringLiteral("0.3");
    // No six-character form: given whole.
    QTest::newRow("too wide") << english << 99999.9 << QStringLiteral("99999.9");
    // Plain decimals would need seven characters even without the zero, .000001. The text given is
    // five long, so the check through journalLine still runs, yet a save refuses this distance, as
    // wideDistanceRefusesSave shows.
    QTest::newRow("too small") << english << 0.000001 << QStringLiteral("1e-06");
}

void TestJournalFile::distanceTextFitsSixCharacters()
{
    QFETCH(QLocale, locale);
    QFETCH(double, distance);
    QFETCH(QString, text);
    TestEnvironment env(locale);
    QCOMPARE(journalDistanceText(distance), text);
    // arg pads on the left to six columns but does not shorten. A longer text would push the route
    // past column 18, so there is no valid line to compare with.
    if (text.size() <= 6)
        QCOMPARE(journalLine({ 2004, 3, 7, distance, QString() }), QStringLiteral("2004-03-07 %1 ").arg(text, 6));
}

// One journal, two locales: the files differ in how distances are written, so each locale has its
// own golden file.
void TestJournalFile::savedBytesAreUnchanged_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("file");
    QTest::newRow("point") << english << QStringLiteral("golden-point.rvk");
    QTest::newRow("comma") << swedish << QStringLiteral("golden-comma.rvk");
}

void TestJournalFile::savedBytesAreUnchanged()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, file);
    TestEnvironment env(locale);
    Journal journal;
    journal.setDays(goldenJournal());
    // Saves through a JournalFile that has loaded nothing. The refusal needs a load that went
    // wrong, so a new object can save at once.
    QVERIFY(JournalFile(env.dataFile()).save(journal).saved());
    // Written by the program before its writer was rebuilt for speed.
    QCOMPARE(env.readDataFile(), fixture(qPrintable(file)));
}

// binary and notAJournal are separate verdicts, and the rows show that either can be true without
// the other.
void TestJournalFile::notAJournal_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<bool>("notAJournal");
    QTest::newRow("binary") << fixture("binary.rvk") << true << true;
    QTest::newRow("more damaged lines than days") << fixture("damaged.rvk") << false << true;
    const QString utf16 = QStringLiteral("2004-03-07      1 a\r\n2004-03-06      1 b\r\n");
    // In UTF-16 each of these ASCII characters brings a zero byte along, for example 32 00 for the
    // digit 2. Without the mark those zeros make the bytes look binary.
    QTest::newRow("UTF-16 without its mark")
        << QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2) << true << true;
    QTest::newRow("a journal with one damaged line")
        << header + "2004-03-08      1 a\r\nabcd-03-07    125 A-B\r\n2004-03-07      1 b\r\n"
        << false << false;
    // Three blank lines and no day, yet this is not called a foreign file: blank lines do not
    // weigh against it the way other damaged lines do.
    QTest::newRow("blank lines only") << QByteArray("\r\n\r\n  \r\n") << false << false;
    // The length 23 is given because the text would otherwise end at the NUL: 19 characters up to
    // a, then the NUL, b, CR and LF.
    QTest::newRow("a NUL in a journal's route")
        << header + QByteArray("2004-03-07      1 a\0b\r\n", 23) << true << false;
}

void TestJournalFile::notAJournal()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, binary);
    QFETCH(bool, notAJournal);
    TestEnvironment env;
    const LoadReport report = readJournalBytes(bytes);
    QCOMPARE(report.binary, binary);
    QCOMPARE(report.notAJournal(), notAJournal);
}

// Distances that six columns cannot hold exactly. Saving must refuse them, because a rounded value
// would quietly change the journal.
void TestJournalFile::wideDistanceRefusesSave_data()
{
    QTest::addColumn<double>("distance");
    // General formatting gives 1e+10, which is short enough for the field, so the length of that
    // text alone does not decide.
    QTest::newRow("exponent") << 1e10;
    QTest::newRow("seven digits") << 1234567.0;
    QTest::newRow("long fraction") << 12.34567;
    QTest::newRow("too small") << 0.000001;
    // Seven characters even after the leading zero is dropped: -.12345.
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
    // The result carries the day that stopped the save, so the user can be led to it. One such day
    // holds back the whole file, and nothing is written.
    QCOMPARE(journalDateText(result.day), QStringLiteral("2004-03-07"));
    QCOMPARE(result.day.route, QStringLiteral("x"));
    // The flag and both days stay, so the user can correct the distance and save again.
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
    // A separate JournalFile does the loading here. The one that saves below has its own path and
    // no earlier load, so the failure comes from writing and not from a refusal.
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
    // The original is read again in binary to show that the failed attempt did not touch it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), header + "2004-03-01      1 a\r\n");
}

void TestJournalFile::shortWriteNamesTheReason()
{
    // A file size limit cuts the write short, as a full disk does; the next write gives the reason.
    TestEnvironment env;
    env.writeDataFile({ QStringLiteral("2004-03-01      1 a") });
    const QByteArray before = env.readDataFile();
    Journal journal;
    JournalFile file(env.dataFile());
    QVERIFY(clean(file.load(journal)));
    // Each of the 27 lines takes 18 + 200 + 2 = 220 bytes, 5940 together, which is well above the
    // limit of 4096 set below.
    for (qint16 day = 2; day <= 28; ++day)
        journal.add({ 2004, 3, day, 1, QString(200, u'x') });

    rlimit previous {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit is lowered. With the hard limit unchanged, the process may raise the
    // soft one again without special rights.
    small.rlim_cur = 4096;
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond the
    // limit fails with EFBIG instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // No checking macro stands between setting the limit and lifting it. A failing one would
    // return from the function and leave the limit in force for the tests that follow.
    const SaveResult result = file.save(journal);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(result.status, SaveResult::Status::WriteFailed);
    // Looks for the system's own text for EFBIG, so the reason must be the real cause and not a
    // general message about a short write.
    QVERIFY2(result.errorString.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(result.errorString));
    QVERIFY(journal.isChanged());
    QCOMPARE(env.readDataFile(), before);
}

// The second column tells whether the error should be one of the codes for a file that will not
// open. A read error on an open file must not be mistaken for those.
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
    // The readable journal is moved aside, so that it can be put back at the end to show that
    // saving recovers.
    QVERIFY(QFile::rename(env.dataFile(), kept));

    // Root opens every file whatever its permissions, so the data file stands for a file of the
    // system that cannot be opened (write-only) or read (an I/O error on the first read).
    const bool root = ::geteuid() == 0;
    if (failure == QLatin1String("open") && !root) {
        // A copy gets the restricted permissions, which leaves the original untouched.
        QVERIFY(QFile::copy(kept, env.dataFile()));
        QVERIFY(QFile::setPermissions(env.dataFile(), QFileDevice::WriteOwner));
    } else {
        const QString target = failure == QLatin1String("open") ? QStringLiteral("/proc/sys/vm/compact_memory")
                                                                : QStringLiteral("/proc/self/mem");
        if (!QFileInfo(target).isFile())
            QSKIP("this system has no file that fails that way");
        // A symbolic link at the data file's path. Opening /proc/self/mem works, but a read at its
        // start fails, since nothing is mapped at address 0.
        QVERIFY(QFile::link(target, env.dataFile()));
    }
    Journal journal;
    // A day from earlier, to show that a failed load empties the journal instead of leaving old
    // days that could pass for the file's content.
    journal.setDays({ { 2005, 1, 1, 1, QStringLiteral("from before") } });
    JournalFile file(env.dataFile());
    const LoadReport report = file.load(journal);
    QCOMPARE(journal.count(), 0);
    QVERIFY(report.failure);
    QCOMPARE(report.failure->action,
        failure == QLatin1String("open") ? FileFailure::Action::Open : FileFailure::Action::Read);
    QCOMPARE(reachFailure(report.failure->error), accessKind);
    QVERIFY(!report.failure->errorString.isEmpty());
    // partial is what the later save goes by; the failure says why it was set.
    QVERIFY(report.partial);
    QVERIFY(report.days.isEmpty() && report.damagedLines.isEmpty() && !report.limitReached);

    // Saving the empty journal would wipe the journal that could not be read.
    journal.add({ 2004, 3, 7, 1, QStringLiteral("x") });
    // The refusal holds even though the journal now has a day of its own, and the changed flag
    // stays on.
    QCOMPARE(file.save(journal).status, SaveResult::Status::RefusedPartialLoad);
    QVERIFY(journal.isChanged());

    // Once the file reads again, saving works again.
    QVERIFY(QFile::remove(env.dataFile()));
    QVERIFY(QFile::rename(kept, env.dataFile()));
    QVERIFY(clean(file.load(journal)));
    QCOMPARE(journal.count(), 1);
    QVERIFY(file.save(journal).saved());
}

// With a folder at the path, the load ends in a failed attempt to create the file. Unlike a file
// that cannot be read, this does not set partial.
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

// The days beyond the limit are left out, and saving is blocked because it would delete them from
// the file.
void TestJournalFile::oversizedFileLoadsFirstDaysAndBlocksSave()
{
    TestEnvironment env;
    QByteArray bytes = header;
    const int lines = Journal::maximumDays + 5;
    // Each run of 366 lines shares one date, so equal dates count as separate days here. i % 10 is
    // a single digit and keeps the columns in place, and the year stays at four digits while i /
    // 366 is at most 1100.
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray::number(2100 - i / 366) + "-01-01      " + QByteArray::number(i % 10) + " r"
            + QByteArray::number(i) + "\r\n";
    writeBytes(env.dataFile(), bytes);
    Journal journal;
    JournalFile file(env.dataFile());
    const LoadReport report = file.load(journal);
    QCOMPARE(journal.count(), Journal::maximumDays);
    // The routes are numbered from r0, so the last day kept is number maximumDays - 1. The first
    // days in file order stay and the last five are left out.
    QCOMPARE(journal.days().back().route, QStringLiteral("r%1").arg(Journal::maximumDays - 1));
    QVERIFY(report.limitReached);
    QVERIFY(report.partial);
    QVERIFY(!report.failure && report.damagedLines.isEmpty());

    QCOMPARE(file.save(journal).status, SaveResult::Status::RefusedPartialLoad);
    // The refused save must leave all lines in the file, including those that were not loaded.
    QCOMPARE(env.readDataFile(), bytes);

    // A file that fits lifts the refusal.
    env.writeDataFile({ QStringLiteral("2004-03-01      1 a") });
    QVERIFY(clean(file.load(journal)));
    QVERIFY(file.save(journal).saved());
}

// Covers both choices of the default path: next to the program when that folder can be written,
// and otherwise under the user's data folder.
void TestJournalFile::dataFileFollowsWritableProgramFolder()
{
    TestEnvironment env;
    QCOMPARE(defaultJournalPath(env.programFolder()), env.dataFile());

    // A program folder that cannot be written: the user's data folder, made when missing.
    QTemporaryDir dataHome;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // QStandardPaths takes the user's data folder from this variable on Linux, which keeps the
    // test out of the real one.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    const QString path = defaultJournalPath(env.programFolder() + QStringLiteral("/not-there"));
    // Put back before the first comparison, because a failing comparison leaves the function at
    // once.
    qputenv("XDG_DATA_HOME", previous);
    // The two folder names are the organization and application names that main sets.
    QCOMPARE(path, dataHome.path() + QStringLiteral("/Vimsa/Rallo/datasource.rvk"));
    // The folder has to exist by the time the path is returned, so that a load can create the file
    // in it.
    QVERIFY(QFileInfo(QFileInfo(path).path()).isDir());
}

// Written out instead of using a QTEST macro, because the names must be set before the tests run:
// the default data folder is built from them. The return value of qExec becomes the exit code, so
// failures reach the caller, and the moc file included below is needed because the test class is
// declared in a source file.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vimsa"));
    QCoreApplication::setApplicationName(QStringLiteral("Rallo"));
    TestJournalFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_journalfile.moc"

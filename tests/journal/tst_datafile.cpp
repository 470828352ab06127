/*
 * Checks the journal's data file from single lines up to whole load and save cycles. Most tests
 * write a file into the folder of a TestEnvironment, load it into the store with initJournal,
 * change it with addDay, save it, and then compare the bytes, the records and the recorded
 * messages. The store is shared by the whole process, so each test sets up its environment before
 * it touches the journal and counts on starting with no records. A load also decides whether a
 * later save is allowed, which several tests follow through.
 */
#include "common/testsupport.h"

#include "core/appinfo.h"
#include "journal/datainterface.h"
#include "journal/journalstate.h"
#include "texts/catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <limits>

#include <unistd.h>

using namespace DataInterface;

namespace {

// The two comment lines that a save puts before the records. Expected files are built as this plus
// the record lines, byte for byte, including the CR LF.
const QByteArray header = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n";

// Gives the records in store order, which looking them up by date could not show. The container
// may hold more entries than are in use, so the copy stops at count().
QList<DayRecord> storedRecords()
{
    QList<DayRecord> records;
    for (const DayRecord &r : detail::store().records) {
        if (records.size() == count())
            break;
        records.append(r);
    }
    return records;
}

// Opened without text mode, so line ends and encodings reach the disk as given. A failed check
// leaves this helper but not the test that called it. The file is closed, and so flushed, on
// return.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);

} // namespace

class tst_DataFile : public QObject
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
    void savesHeaderAndRecordsWithCrLf();
    void damagedLineIsReportedAndNeighboursLoad();
    void keepsFileOrderAndDropsForeignComments();
    void readsLfAndStrayCrEndings();
    void routeLineBreaksAndBackslashesSurvive();
    void windowsRouteLineBreakIsOneLineBreak();
    void readsWindows1252AndWritesUtf8();
    void wideDistanceRefusesSave_data();
    void wideDistanceRefusesSave();
    void failedSaveKeepsFileStoreAndFlag();
    void unreadableFileLoadsNothingAndBlocksSave_data();
    void unreadableFileLoadsNothingAndBlocksSave();
    void folderInPlaceOfFileIsReported();
    void oversizedFileLoadsFirstRecordsAndBlocksSave();
    void dataFileFollowsWritableProgramFolder();
};

void tst_DataFile::writesGoldenLines_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<DayRecord>("record");
    QTest::addColumn<QString>("line");

    // The layout of a line: ten columns of date, a blank, six columns with the distance aligned
    // right, a blank, and the route from column 19 on.
    QTest::newRow("example") << english << DayRecord{2004, 3, 7, 12.5, QStringLiteral("Office-Depot-Office")}
                             << QStringLiteral("2004-03-07   12.5 Office-Depot-Office");
    QTest::newRow("whole") << english << DayRecord{2004, 3, 7, 125, QStringLiteral("A-B")} << QStringLiteral("2004-03-07    125 A-B");
    QTest::newRow("six wide") << english << DayRecord{2004, 3, 7, 1234.5, QStringLiteral("A-B")} << QStringLiteral("2004-03-07 1234.5 A-B");
    // The blank in column 18 is written even when no route follows.
    QTest::newRow("empty route") << english << DayRecord{2004, 3, 7, 125, QString()} << QStringLiteral("2004-03-07    125 ");
    QTest::newRow("no distance") << english << DayRecord{2004, 12, 31, -2, QStringLiteral("x")} << QStringLiteral("2004-12-31     -2 x");
    QTest::newRow("zero") << english << DayRecord{2004, 1, 1, 0, QStringLiteral("x")} << QStringLiteral("2004-01-01      0 x");
    // The decimal sign follows the locale of the environment, so the same record gives different
    // bytes under different settings.
    QTest::newRow("comma locale") << swedish << DayRecord{2004, 3, 7, 12.5, QStringLiteral("A")} << QStringLiteral("2004-03-07   12,5 A");
    // The Swedish locale has its own minus sign, U+2212. The file holds the plain hyphen instead.
    QTest::newRow("swedish minus") << swedish << DayRecord{2004, 3, 7, -2, QStringLiteral("A")} << QStringLiteral("2004-03-07     -2 A");
    // Six digits fill the distance columns exactly, so a group separator would push the route out
    // of its place.
    QTest::newRow("swedish no grouping") << swedish << DayRecord{2004, 3, 7, 123456, QStringLiteral("A")} << QStringLiteral("2004-03-07 123456 A");
    // Fractions that fit six columns only without the leading zero (a hand-edited ".02001").
    QTest::newRow("fraction") << english << DayRecord{2004, 3, 7, 0.02001, QStringLiteral("A")} << QStringLiteral("2004-03-07 .02001 A");
    // "0.00001" takes seven columns and ".00001" takes six.
    QTest::newRow("tiny fraction") << english << DayRecord{2004, 3, 7, 0.00001, QStringLiteral("A")} << QStringLiteral("2004-03-07 .00001 A");
    QTest::newRow("negative fraction") << swedish << DayRecord{2004, 3, 7, -0.0001, QStringLiteral("A")} << QStringLiteral("2004-03-07 -,0001 A");
    // Years below 1000 keep four columns, so that the line reads back.
    QTest::newRow("short year") << english << DayRecord{999, 3, 7, 1, QStringLiteral("A")} << QStringLiteral("0999-03-07      1 A");
}

void tst_DataFile::writesGoldenLines()
{
    QFETCH(QLocale, locale);
    QFETCH(DayRecord, record);
    QFETCH(QString, line);
    // Must exist before journalLine is called: the function takes no locale and writes with the
    // one set here.
    TestEnvironment env(locale);
    QCOMPARE(journalLine(record), line);

    // And the line reads back as the same record.
    QVERIFY(parseJournalLine(line));
    QCOMPARE(count(), 1);
    // Looks the day up by its date and compares the whole record, so a field that went astray in
    // writing or reading shows.
    QCOMPARE(getDayRecord(record.aret, record.manad, record.dag), record);
}

void tst_DataFile::readsFields_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<DayRecord>("record");

    QTest::newRow("example") << english << QStringLiteral("2004-03-07    125 A-B") << DayRecord{2004, 3, 7, 125, QStringLiteral("A-B")};
    // The columns between the date parts are skipped without a look at what they hold.
    QTest::newRow("separators ignored") << english << QStringLiteral("2004/03/07    125 A-B") << DayRecord{2004, 3, 7, 125, QStringLiteral("A-B")};
    // The line ends inside the distance columns. What is there is read, and the route is empty.
    QTest::newRow("short line") << english << QStringLiteral("2004-03-07 125") << DayRecord{2004, 3, 7, 125, QString()};
    QTest::newRow("ends at column 18") << english << QStringLiteral("2004-03-07    125 ") << DayRecord{2004, 3, 7, 125, QString()};
    // The first blank after 125 is column 18 and belongs to the layout. The blanks after it are
    // part of the route and are not trimmed.
    QTest::newRow("route keeps blanks") << english << QStringLiteral("2004-03-07    125  A  B ") << DayRecord{2004, 3, 7, 125, QStringLiteral(" A  B ")};
    // The number may stand anywhere within its six columns, since the blanks around it are
    // dropped.
    QTest::newRow("left-aligned distance") << english << QStringLiteral("2004-03-07 12.5   x") << DayRecord{2004, 3, 7, 12.5, QStringLiteral("x")};
    QTest::newRow("comma locale") << swedish << QStringLiteral("2004-03-07   12,5 x") << DayRecord{2004, 3, 7, 12.5, QStringLiteral("x")};
    // Written under the other regional settings: the day still loads.
    QTest::newRow("point under comma locale") << swedish << QStringLiteral("2004-03-07   12.5 x") << DayRecord{2004, 3, 7, 12.5, QStringLiteral("x")};
    QTest::newRow("comma under point locale") << english << QStringLiteral("2004-03-07   12,5 x") << DayRecord{2004, 3, 7, 12.5, QStringLiteral("x")};
    QTest::newRow("negative") << english << QStringLiteral("2004-03-07     -2 x") << DayRecord{2004, 3, 7, -2, QStringLiteral("x")};
    // A character outside the basic plane is one column.
    QTest::newRow("wide separator") << english << QStringLiteral("2004\U0001F697" "03-07      1 x") << DayRecord{2004, 3, 7, 1, QStringLiteral("x")};
    // The character stands in column 18 but takes two UTF-16 units. Counting units instead of
    // characters would start the route with half of it.
    QTest::newRow("wide route start") << english << QStringLiteral("2004-03-07      1\U0001F697x") << DayRecord{2004, 3, 7, 1, QStringLiteral("x")};
}

void tst_DataFile::readsFields()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    QFETCH(DayRecord, record);
    TestEnvironment env(locale);
    QVERIFY(parseJournalLine(line));
    QCOMPARE(storedRecords(), QList<DayRecord>{record});
    // Reading a line is not an edit, so it must not mark the journal as unsaved.
    QVERIFY(!isChanged());
}

void tst_DataFile::refusesDamagedLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("letters in year") << QStringLiteral("abcd-03-07    125 A-B");
    // The parser refuses a blank line like any damaged one, which is why a blank line within a
    // file gets reported on loading.
    QTest::newRow("blank line") << QString();
    QTest::newRow("year only") << QStringLiteral("2004");
    QTest::newRow("no distance") << QStringLiteral("2004-03-07");
    // The distance columns hold "1 000". Reading it as 1 or as 1000 would both be guesses, so the
    // line is refused.
    QTest::newRow("grouped distance") << QStringLiteral("2004-03-07  1 000 x");
    // Number parsers commonly take 1e5 as 100000, so the exponent has to be ruled out on purpose.
    QTest::newRow("exponent") << QStringLiteral("2004-03-07    1e5 x");
    // Point and comma are each accepted as the decimal sign, but not both in one number.
    QTest::newRow("two separators") << QStringLiteral("2004-03-07  1.2,5 x");
    QTest::newRow("month letters") << QStringLiteral("2004-ab-07    125 x");
}

void tst_DataFile::refusesDamagedLines()
{
    QFETCH(QString, line);
    TestEnvironment env;
    MessageRecorder messages;
    QVERIFY(!parseJournalLine(line));
    QCOMPARE(count(), 0);
    // The parser stays silent and just returns false. The message comes when a whole file is
    // loaded, where the position of the line is known.
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataFile::missingFileIsCreatedEmpty()
{
    TestEnvironment env;
    MessageRecorder messages;
    QVERIFY(!QFile::exists(env.dataFile()));
    initJournal();
    QCOMPARE(journalPath(), env.dataFile());
    QVERIFY(fileExists(env.dataFile()));
    // A missing file is created without the two comment lines. They appear with the first save,
    // even when there are no records.
    QCOMPARE(QFileInfo(env.dataFile()).size(), 0);
    QCOMPARE(count(), 0);
    QVERIFY(messages.texts().isEmpty());

    // Only the two comment lines: still no record.
    env.writeDataFile({QStringLiteral("'Source file for Rallo Vimsa"), QStringLiteral("'Do not change this file unless absolutely sure.")});
    initJournal();
    QCOMPARE(count(), 0);
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataFile::savesHeaderAndRecordsWithCrLf()
{
    TestEnvironment env;
    MessageRecorder messages;
    initJournal();
    QVERIFY(saveAll());
    QCOMPARE(env.readDataFile(), header);

    addDay(2004, 3, 7, 12.5, QStringLiteral("Office-Depot-Office"));
    addDay(2004, 3, 8, 125, QString());
    QVERIFY(isChanged());
    QVERIFY(saveAll());
    QVERIFY(!isChanged());
    // The later date comes first although it was added last: addDay places a record by its date,
    // newest at the top.
    QCOMPARE(env.readDataFile(), header + "2004-03-08    125 \r\n2004-03-07   12.5 Office-Depot-Office\r\n");

    // Reverting throws away what was not saved.
    deleteDay(2004, 3, 8);
    addDay(2005, 1, 1, 1, QStringLiteral("unsaved"));
    // Loading again replaces the whole store with the file, so both the deletion and the added day
    // above are undone.
    initJournal();
    QVERIFY(!isChanged());
    QCOMPARE(storedRecords(), (QList<DayRecord>{{2004, 3, 8, 125, QString()}, {2004, 3, 7, 12.5, QStringLiteral("Office-Depot-Office")}}));
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataFile::damagedLineIsReportedAndNeighboursLoad()
{
    TestEnvironment env;
    MessageRecorder messages;
    // The damaged line is the third and the blank one the fourth. The comment line counts too, so
    // the numbers in the messages match what a text editor shows.
    env.writeDataFile({QStringLiteral("'Source file for Rallo Vimsa"), QStringLiteral("2004-03-10      1 a"),
                       QStringLiteral("abcd-03-07    125 A-B"), QString(), QStringLiteral("2004-03-01      3 c")});
    initJournal();
    QCOMPARE(storedRecords(), (QList<DayRecord>{{2004, 3, 10, 1, QStringLiteral("a")}, {2004, 3, 1, 3, QStringLiteral("c")}}));
    const QStringList texts = messages.texts();
    // One message for each refused line, with none for the comment line.
    QCOMPARE(texts.size(), 2);
    for (const QString &text : texts)
        QVERIFY2(text.startsWith(QLatin1String("error")), qPrintable(text));
    // The message leads the user to the line.
    QVERIFY2(texts[0].contains(QLatin1String("line 3")) && texts[0].contains(QLatin1String("abcd-03-07    125 A-B")), qPrintable(texts[0]));
    QVERIFY2(texts[1].contains(QLatin1String("line 4")), qPrintable(texts[1]));
    // The store now differs from the file by the dropped lines, yet it does not count as changed.
    QVERIFY(!isChanged());
    // Damaged lines do not block saving; they are gone after it.
    QVERIFY(saveAll());
    QCOMPARE(env.readDataFile(), header + "2004-03-10      1 a\r\n2004-03-01      3 c\r\n");
}

void tst_DataFile::keepsFileOrderAndDropsForeignComments()
{
    TestEnvironment env;
    MessageRecorder messages;
    env.writeDataFile({QStringLiteral("'my own note"), QStringLiteral("2003-01-01      1 old"), QStringLiteral("2004-06-01      2 new"),
                       QStringLiteral("'another")});
    initJournal();
    QCOMPARE(count(), 2);
    // The file is out of order, with 2003 before June 2004. The new day lands in front of 2003,
    // the first earlier date it meets, and the loaded records keep their places. A binary search
    // or a sort on loading would break this.
    addDay(2004, 1, 1, 3, QStringLiteral("added"));
    // The added day goes before the first record with an earlier date.
    QCOMPARE(storedRecords(), (QList<DayRecord>{{2004, 1, 1, 3, QStringLiteral("added")},
                                                {2003, 1, 1, 1, QStringLiteral("old")},
                                                {2004, 6, 1, 2, QStringLiteral("new")}}));
    QVERIFY(saveAll());
    // The user's own comment lines are gone and the standard two stand at the top. The records
    // follow in store order.
    QCOMPARE(env.readDataFile(), header + "2004-01-01      3 added\r\n2003-01-01      1 old\r\n2004-06-01      2 new\r\n");
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataFile::readsLfAndStrayCrEndings()
{
    TestEnvironment env;
    MessageRecorder messages;
    // Mixes bare LF, a doubled CR before an LF, and a last line with no line end at all.
    writeBytes(env.dataFile(), "'c\n2004-03-10      1 a\n2004-03-09      2 b\r\r\n2004-03-08      3 c");
    initJournal();
    // The stray CRs at the end of the second record are dropped and do not become line breaks in
    // its route.
    QCOMPARE(storedRecords(), (QList<DayRecord>{{2004, 3, 10, 1, QStringLiteral("a")},
                                                {2004, 3, 9, 2, QStringLiteral("b")},
                                                {2004, 3, 8, 3, QStringLiteral("c")}}));
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataFile::routeLineBreaksAndBackslashesSurvive()
{
    TestEnvironment env;
    MessageRecorder messages;
    initJournal();
    // The route holds two line breaks, a single backslash before an n, a doubled backslash, and a
    // backslash at its very end.
    const QString route = QStringLiteral("Home\nC:\\new\\\\path\\\nend\\");
    addDay(2004, 3, 7, 1, route);
    QVERIFY(saveAll());
    // A line break is written as a backslash and an n, and each backslash is doubled. Without the
    // doubling, the "\new" in the path would read back as a line break followed by "ew".
    QCOMPARE(env.readDataFile(), header + "2004-03-07      1 Home\\nC:\\\\new\\\\\\\\path\\\\\\nend\\\\\r\n");
    initJournal();
    QCOMPARE(getDayRecord(2004, 3, 7).stracka, route);

    // A backslash before anything but n or a backslash stays as it stands.
    QVERIFY(parseJournalLine(QStringLiteral("2004-03-06      1 C:\\temp\\x")));
    // Lines typed by hand may hold single backslashes, and these must not be lost on reading.
    QCOMPARE(getDayRecord(2004, 3, 6).stracka, QStringLiteral("C:\\temp\\x"));
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataFile::windowsRouteLineBreakIsOneLineBreak()
{
    TestEnvironment env;
    MessageRecorder messages;
    initJournal();
    // A CR LF pair counts as one break and a lone CR as one, so the route is stored with two
    // breaks, not three.
    addDay(2004, 3, 7, 1, QStringLiteral("a\r\nb\rc"));
    QVERIFY(saveAll());
    QCOMPARE(env.readDataFile(), header + "2004-03-07      1 a\\nb\\nc\r\n");
    initJournal();
    QCOMPARE(getDayRecord(2004, 3, 7).stracka, QStringLiteral("a\nb\nc"));

    // A carriage return inside a hand-edited line is a line break of the route, never a CR.
    writeBytes(env.dataFile(), "2004-03-07      1 a\rb\r\n");
    initJournal();
    QCOMPARE(getDayRecord(2004, 3, 7).stracka, QStringLiteral("a\nb"));
}

void tst_DataFile::readsWindows1252AndWritesUtf8()
{
    TestEnvironment env;
    MessageRecorder messages;
    // "Färdväg – 5 €" in Windows-1252.
    writeBytes(env.dataFile(), "2004-03-07      1 F\xe4rdv\xe4g \x96 5 \x80\r\n");
    // A byte e4 followed by a plain letter is not valid UTF-8, so the file is read as
    // Windows-1252. The bytes 96 and 80 show that it is not Latin-1, where they are control
    // characters and not a dash and a euro sign.
    initJournal();
    const QString route = QStringLiteral("Färdväg – 5 €");
    QCOMPARE(getDayRecord(2004, 3, 7).stracka, route);
    addDay(2004, 3, 8, 1, QStringLiteral("Åre"));
    QVERIFY(saveAll());
    // Saving writes the whole file as UTF-8 without a byte-order mark, the route read from the old
    // encoding included.
    QCOMPARE(env.readDataFile(), header + "2004-03-08      1 \xc3\x85re\r\n2004-03-07      1 " + route.toUtf8() + "\r\n");

    // A UTF-8 file, with or without a byte-order mark, reads as UTF-8.
    writeBytes(env.dataFile(), "\xef\xbb\xbf" "2004-03-07      1 F\xc3\xa4rdv\xc3\xa4g\r\n");
    // The byte-order mark has to be removed before the columns are counted, or it would shift the
    // year.
    initJournal();
    QCOMPARE(storedRecords(), (QList<DayRecord>{{2004, 3, 7, 1, QStringLiteral("Färdväg")}}));
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataFile::wideDistanceRefusesSave_data()
{
    QTest::addColumn<double>("distance");
    QTest::newRow("exponent") << 1e10;
    QTest::newRow("seven digits") << 1234567.0;
    // Eight characters for six columns. The value is refused, since rounding it to fit would
    // change the user's figure without a word.
    QTest::newRow("long fraction") << 12.34567;
    QTest::newRow("too small") << 0.000001;
    // Even without its zero, "-.12345" takes seven columns, one too many.
    QTest::newRow("negative fraction") << -0.12345;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
}

void tst_DataFile::wideDistanceRefusesSave()
{
    QFETCH(double, distance);
    TestEnvironment env;
    MessageRecorder messages;
    env.writeDataFile({QStringLiteral("2004-03-01      1 a")});
    initJournal();
    // Taken after loading, so the comparison at the end shows that the refused save did not touch
    // the file.
    const QByteArray before = env.readDataFile();
    addDay(2004, 3, 7, distance, QStringLiteral("x"));
    QVERIFY(!saveAll());
    // The date on the second line of the message leads the user to the day whose distance must be
    // changed.
    QCOMPARE(messages.texts(),
        QStringList { catalogueText(TextId::DistanceTooWide, Language::English) + QStringLiteral("\n2004-03-07") });
    // A single distance that does not fit stops the save of all records. The journal stays unsaved
    // with both days in the store, so the user can correct the day and save again.
    QVERIFY(isChanged());
    QCOMPARE(count(), 2);
    QCOMPARE(env.readDataFile(), before);
}

void tst_DataFile::failedSaveKeepsFileStoreAndFlag()
{
    TestEnvironment env;
    MessageRecorder messages;
    // A folder of its own, so the permissions of the program folder itself stay as they are.
    QVERIFY(QDir(env.programFolder()).mkdir(QStringLiteral("locked")));
    const QString folder = env.programFolder() + QStringLiteral("/locked");
    const QString path = folder + QStringLiteral("/datasource.rvk");
    writeBytes(path, header + "2004-03-01      1 a\r\n");
    fillJournal(path);
    addDay(2004, 3, 7, 1, QStringLiteral("x"));

    // A save fails when the folder cannot take the new file; as root, a path under a file does.
    const bool root = ::geteuid() == 0;
    const QString target = root ? path + QStringLiteral("/below-a-file") : path;
    if (!root)
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The result is kept and the permissions are given back before the first check. A failed check
    // leaves the function at once, and a folder still locked could not be cleaned up.
    const bool saved = saveJournal(target);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!saved);
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts()[0].startsWith(catalogueText(TextId::SaveFailed, Language::English) + u'\n'));
    // At least one character must follow the line break: the message has to give a reason and not
    // just the general text.
    QVERIFY(messages.texts()[0].size() > catalogueText(TextId::SaveFailed, Language::English).size() + 1);
    QVERIFY(isChanged());
    QCOMPARE(count(), 2);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), header + "2004-03-01      1 a\r\n");
}

void tst_DataFile::unreadableFileLoadsNothingAndBlocksSave_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("accessKind");
    // Tells the two failures apart by their messages: a file that cannot be opened gives a second
    // message, one that opens but cannot be read does not.
    QTest::newRow("cannot open") << QStringLiteral("open") << true;
    QTest::newRow("cannot read") << QStringLiteral("read") << false;
}

void tst_DataFile::unreadableFileLoadsNothingAndBlocksSave()
{
    QFETCH(QString, failure);
    QFETCH(bool, accessKind);
    TestEnvironment env;
    MessageRecorder messages;
    env.writeDataFile({QStringLiteral("2004-03-01      1 a")});
    const QString kept = env.programFolder() + QStringLiteral("/kept.rvk");
    // The real journal is moved aside and not deleted, so the end of the test can put it back and
    // show that saving recovers.
    QVERIFY(QFile::rename(env.dataFile(), kept));

    // Root opens every file whatever its permissions, so the data file stands for a file of the
    // system that cannot be opened (write-only) or read (an I/O error on the first read).
    const bool root = ::geteuid() == 0;
    if (failure == QLatin1String("open") && !root) {
        // The copy exists but its owner may only write to it, so opening it for reading fails.
        QVERIFY(QFile::copy(kept, env.dataFile()));
        QVERIFY(QFile::setPermissions(env.dataFile(), QFileDevice::WriteOwner));
    } else {
        // The second target opens normally, but reading begins at address 0 of the process, which
        // is not mapped, so the first read fails.
        const QString target = failure == QLatin1String("open") ? QStringLiteral("/proc/sys/vm/compact_memory") : QStringLiteral("/proc/self/mem");
        if (!QFileInfo(target).isFile())
            QSKIP("this system has no file that fails that way");
        // A symbolic link, so removing the data file later removes the link and leaves the
        // system's file alone.
        QVERIFY(QFile::link(target, env.dataFile()));
    }
    initJournal();
    QCOMPARE(count(), 0);
    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), accessKind ? 2 : 1);
    QVERIFY2(texts[0].startsWith(QLatin1String("error")), qPrintable(texts[0]));
    if (accessKind)
        QCOMPARE(texts[1], QStringLiteral("What"));

    // Saving the empty store would wipe the journal that could not be read.
    messages.clear();
    addDay(2004, 3, 7, 1, QStringLiteral("x"));
    QVERIFY(!saveAll());
    QCOMPARE(messages.texts(), QStringList { catalogueText(TextId::SaveRefusedPartialLoad, Language::English) });
    QVERIFY(isChanged());

    // Once the file reads again, saving works again.
    QVERIFY(QFile::remove(env.dataFile()));
    // QFile::rename does not replace an existing file, so the data file had to be removed first.
    QVERIFY(QFile::rename(kept, env.dataFile()));
    messages.clear();
    // The block on saving lasts until a load succeeds. Putting the file back is not enough without
    // this call.
    initJournal();
    QCOMPARE(count(), 1);
    QVERIFY(saveAll());
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataFile::folderInPlaceOfFileIsReported()
{
    TestEnvironment env;
    MessageRecorder messages;
    QVERIFY(QDir(env.programFolder()).mkdir(QStringLiteral("datasource.rvk")));
    // A folder of that name does not count as the file, though the path exists.
    QVERIFY(!fileExists(env.dataFile()));
    initJournal();
    QCOMPARE(count(), 0);
    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[0].startsWith(QLatin1String("error")), qPrintable(texts[0]));
    QCOMPARE(texts[1], QStringLiteral("What"));
    // The folder is still there: loading neither removes it nor puts a file in its place.
    QVERIFY(QFileInfo(env.dataFile()).isDir());
}

void tst_DataFile::oversizedFileLoadsFirstRecordsAndBlocksSave()
{
    TestEnvironment env;
    MessageRecorder messages;
    QByteArray bytes = header;
    // Five more than the store takes, so the limit is passed by a few lines and not just met.
    const int lines = maximumRecords + 5;
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray::number(2100 - i / 366) + "-01-01      " + QByteArray::number(i % 10) + " r" + QByteArray::number(i) + "\r\n";
    // The years fall by one every 366 lines, so many lines share a date. They still load as
    // separate records, with no merging by date. The year keeps its four columns as long as i /
    // 366 stays at or below 1100.
    writeBytes(env.dataFile(), bytes);
    initJournal();
    QCOMPARE(count(), maximumRecords);
    // Each route carries the index of its line, so this shows that the first records were kept and
    // the surplus fell off the end.
    QCOMPARE(detail::store().records[maximumRecords - 1].stracka, QStringLiteral("r%1").arg(maximumRecords - 1));
    // One message for the whole file, not one for each line left out.
    QCOMPARE(messages.texts(), QStringList { catalogueText(TextId::FileTooLarge, Language::English) });

    messages.clear();
    QVERIFY(!saveAll());
    QCOMPARE(messages.texts(), QStringList { catalogueText(TextId::SaveRefusedPartialLoad, Language::English) });
    // The lines that did not fit exist nowhere but in the file, so a save from the store would
    // lose them.
    QCOMPARE(env.readDataFile(), bytes);

    // A file that fits lifts the refusal.
    env.writeDataFile({QStringLiteral("2004-03-01      1 a")});
    messages.clear();
    initJournal();
    QVERIFY(saveAll());
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataFile::dataFileFollowsWritableProgramFolder()
{
    TestEnvironment env;
    // As long as the program folder can be written, the data file lies there.
    QCOMPARE(defaultJournalPath(), env.dataFile());

    // A program folder that cannot be written: the user's data folder, made when missing.
    QTemporaryDir dataHome;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    // A folder that does not exist cannot be written either, so this works for root too, whom
    // permissions would not stop.
    AppInfo::setProgramFolder(env.programFolder() + QStringLiteral("/not-there"));
    const QString path = defaultJournalPath();
    // Put back before the checks, so a failed one does not leave later code with a deleted folder.
    qputenv("XDG_DATA_HOME", previous);
    QCOMPARE(path, dataHome.path() + QStringLiteral("/Vimsa/Rallo/datasource.rvk"));
    // Asking for the path also creates the folder, but not the file in it, so a first save has a
    // place to go.
    QVERIFY(QFileInfo(QFileInfo(path).path()).isDir());
}

// Written out instead of using a QtTest macro because the two names must be set before the tests
// run: they form the last folders of the user's data path that
// dataFileFollowsWritableProgramFolder expects.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vimsa"));
    QCoreApplication::setApplicationName(QStringLiteral("Rallo"));
    tst_DataFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_datafile.moc"

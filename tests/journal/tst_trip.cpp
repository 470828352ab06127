/*
 * Checks that trips survive the journal's text form, from a single trip line up to whole files in
 * which trip lines follow the line of their day. The line tests send a Trip through tripLine and
 * parseTripLine, the file tests send days through journalFileBytes and readJournalBytes, and
 * fileBytesReadAsText holds both routes against each other. A slot ending in _data fills a table,
 * and the slot without that ending runs once for each of its rows. Readings are whole tenths of a
 * kilometre, so 123456 stands for 12345.6 km. The slots share no state and depend on no order.
 */
#include "journal/journalformat.h"
#include "journal/trip.h"

#include <QDate>
#include <QTest>

// QTest's data table stores its values by metatype, so addColumn<Trip> and QFETCH(Trip, ...) need
// this. The macro has to stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Trip)

namespace {

// Saved files are compared with this byte for byte, so it has to match what journalFileBytes
// writes, CRLF ends included. It takes up two lines, which puts the first line after it at number
// 3 in damage reports.
const QByteArray header = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n";

// What loading makes of a line that starts with the trip mark.
constexpr int Read = 0, Damaged = 1, Comment = 2;

// Readings are in tenths of a kilometre: trip(100, 250) runs from 10 km to 25 km. Start time,
// purpose and visited keep the defaults of a new Trip, and tests that need them set them
// afterwards.
Trip trip(qint64 start, qint64 end, TripKind kind = TripKind::Business, QString from = QStringLiteral("Home"),
    QString to = QStringLiteral("Office"))
{
    Trip t;
    t.startReading = start;
    t.endReading = end;
    t.kind = kind;
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

} // namespace

class TestTrip : public QObject
{
    Q_OBJECT

private slots:
    void lineRoundTrip_data();
    void lineRoundTrip();
    void badLines_data();
    void badLines();
    void readings_data();
    void readings();
    void derivedDay();
    void fileKeepsTripsWithTheirDay();
    void dayOnlyFileUnchanged();
    void strayTripLinesAreReported();
    void tripsInOtherEncodings();
    void fileBytesReadAsText_data();
    void fileBytesReadAsText();
    void repeatedTextsShared();
    void fullJournalWrittenAsLineByLine();
};

void TestTrip::lineRoundTrip_data()
{
    QTest::addColumn<Trip>("trip");
    QTest::addColumn<QString>("line");

    // The fields follow the mark in the order time, start, end, kind, from, to, purpose, visited,
    // with one tab before each. The hour and minute are padded to two digits, and 123456 tenths is
    // written as 12345.6.
    Trip full = trip(123456, 123789, TripKind::Private, QStringLiteral("Göteborg"), QStringLiteral("Borås"));
    full.start = QTime(7, 5);
    full.purpose = QStringLiteral("Möte");
    full.visited = QStringLiteral("AB Volvo");
    QTest::newRow("every field") << full
                                 << QStringLiteral("'T\t07:05\t12345.6\t12378.9\tP\tGöteborg\tBorås\tMöte\tAB Volvo");
    // A field without a value still keeps its tab, so each line has eight. Whole kilometres get no
    // decimal: 100 tenths is written as 10, while 5 tenths in the next row becomes 0.5.
    QTest::newRow("no time, whole km") << trip(100, 250, TripKind::Commute)
                                       << QStringLiteral("'T\t\t10\t25\tC\tHome\tOffice\t\t");
    QTest::newRow("empty places") << trip(0, 5, TripKind::Business, {}, {})
                                  << QStringLiteral("'T\t\t0\t0.5\tB\t\t\t\t");
}

void TestTrip::lineRoundTrip()
{
    QFETCH(Trip, trip);
    QFETCH(QString, line);
    QCOMPARE(tripLine(trip), line);
    const std::optional<Trip> read = parseTripLine(line);
    // A failed QVERIFY leaves the function, so the optional is never dereferenced while empty.
    QVERIFY(read);
    QCOMPARE(*read, trip);
}

// Each row has one fault, so a row that starts to parse points at the check that was lost. The
// first two have seven and nine tabs where eight are needed.
void TestTrip::badLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("too few fields") << QStringLiteral("'T\t\t10\t25\tB\ta\tb\tc");
    QTest::newRow("too many fields") << QStringLiteral("'T\t\t10\t25\tB\ta\tb\tc\td\te");
    QTest::newRow("bad time") << QStringLiteral("'T\t25:00\t10\t25\tB\t\t\t\t");
    QTest::newRow("bad reading") << QStringLiteral("'T\t\t1x\t25\tB\t\t\t\t");
    // A reading holds tenths, so a second decimal could not be kept. The line is refused rather
    // than rounded.
    QTest::newRow("two decimals") << QStringLiteral("'T\t\t10.25\t25\tB\t\t\t\t");
    QTest::newRow("negative reading") << QStringLiteral("'T\t\t-10\t25\tB\t\t\t\t");
    QTest::newRow("unknown kind") << QStringLiteral("'T\t\t10\t25\tX\t\t\t\t");
    QTest::newRow("not a trip") << QStringLiteral("'Source file for Rallo Vimsa");
}

void TestTrip::badLines()
{
    QFETCH(QString, line);
    QVERIFY(!parseTripLine(line));
}

// Point and comma both serve as the decimal separator, and the result is in tenths: "12345,6"
// gives 123456 and "7." gives 70. The value -1 marks text that must be refused.
void TestTrip::readings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("tenths");
    QTest::newRow("whole") << QStringLiteral("12345") << qint64(123450);
    QTest::newRow("point") << QStringLiteral("12345.6") << qint64(123456);
    QTest::newRow("comma") << QStringLiteral("12345,6") << qint64(123456);
    QTest::newRow("trailing separator") << QStringLiteral("7.") << qint64(70);
    QTest::newRow("blanks") << QStringLiteral(" 7 ") << qint64(70);
    QTest::newRow("empty") << QString() << qint64(-1);
    QTest::newRow("too large") << QStringLiteral("100000000") << qint64(-1);
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << qint64(-1);
}

void TestTrip::readings()
{
    QFETCH(QString, text);
    QFETCH(qint64, tenths);
    const std::optional<qint64> read = parseReading(text);
    // Folding "no reading" into -1 is unambiguous because a reading with a minus sign is itself
    // refused, as badLines checks.
    QCOMPARE(read.value_or(-1), tenths);
    // Only the value has to survive being written and read again, not the spelling, since
    // "12345,6" and "12345.6" give the same 123456.
    if (read)
        QCOMPARE(parseReading(readingText(*read)), read);
}

void TestTrip::derivedDay()
{
    // Two trips of 125 tenths make 250, which is 25.0 km or 2.5 mil at 10 km to the mil. The
    // second trip has no destination, so its route line is just "Office" without a dash.
    const QList<Trip> trips { trip(1000, 1125), trip(1125, 1250, TripKind::Private, QStringLiteral("Office"), {}) };
    QCOMPARE(tripsDistance(trips, DistanceUnit::Kilometre), 25.0);
    QCOMPARE(tripsDistance(trips, DistanceUnit::SwedishMile), 2.5);
    QCOMPARE(tripsRoute(trips), QStringLiteral("Home – Office\nOffice"));
    QCOMPARE(tripsDistance({}, DistanceUnit::Kilometre), 0.0);
    // The sum is divided once: 0.1 + 0.2 km in mil is exactly what the file reads back.
    QCOMPARE(tripsDistance({ trip(0, 1), trip(1, 3) }, DistanceUnit::SwedishMile), 0.03);
    // Of these three texts only "km" gives kilometres; the unfamiliar "miles" falls back to the
    // Swedish mile just as "mil" does.
    QCOMPARE(distanceUnitOf(QStringLiteral("km")), DistanceUnit::Kilometre);
    QCOMPARE(distanceUnitOf(QStringLiteral("mil")), DistanceUnit::SwedishMile);
    QCOMPARE(distanceUnitOf(QStringLiteral("miles")), DistanceUnit::SwedishMile);
}

void TestTrip::fileKeepsTripsWithTheirDay()
{
    // A tab or line break inside a place would split the field or the line, so writing has to
    // replace each with a blank.
    Trip withTab = trip(5000, 5100, TripKind::Business, QStringLiteral("A\tB"), QStringLiteral("C\nD"));
    withTab.start = QTime(23, 59);
    withTab.purpose = QStringLiteral("Kund");
    QList<JournalDay> days { { 2026, 12, 17, 10, QStringLiteral("A B – C D"), { withTab } },
        { 2026, 12, 16, 25, QStringLiteral("Home – Office\nOffice – Home"),
            { trip(4750, 4875),
                trip(4875, 5000, TripKind::Commute, QStringLiteral("Office"), QStringLiteral("Home")) } },
        { 2026, 12, 15, 3, QStringLiteral("no trips") } };
    QByteArray bytes;
    QVERIFY(journalFileBytes(days, bytes).saved());
    // The trip line must come directly after its day's line, since that position is what ties the
    // two together on loading.
    QVERIFY(bytes.contains("2026-12-17     10 A B – C D\r\n'T\t23:59\t500\t510\tB\tA B\tC D\tKund\t\r\n"));

    const LoadReport report = readJournalBytes(bytes);
    QVERIFY(report.damagedLines.isEmpty());
    // The blanks written in place of the tab and the line break cannot be told from real ones, so
    // the expected places change before the comparison.
    days[0].trips[0].from = QStringLiteral("A B");
    days[0].trips[0].to = QStringLiteral("C D");
    QCOMPARE(report.days, days);

    // Saving what was loaded must give the same bytes again, so that repeated loading and saving
    // does not slowly alter a file.
    QByteArray again;
    QVERIFY(journalFileBytes(report.days, again).saved());
    QCOMPARE(again, bytes);
}

void TestTrip::dayOnlyFileUnchanged()
{
    // Other comments still go, and nothing new is written for days without trips.
    const QByteArray file = header + "'a note\r\n2026-12-17     10 Home\r\n";
    const LoadReport report = readJournalBytes(file);
    QCOMPARE(report.days.size(), 1);
    QVERIFY(report.days[0].trips.isEmpty());
    QByteArray bytes;
    QVERIFY(journalFileBytes(report.days, bytes).saved());
    // Only the days are passed on to the save, which writes the header itself. That is why it
    // appears once here and the note is gone.
    QCOMPARE(bytes, header + "2026-12-17     10 Home\r\n");
}

void TestTrip::strayTripLinesAreReported()
{
    // A damaged trip line is reported but does not end its day's run, so the good line right after
    // it still belongs to the day. The note does end the run.
    const QByteArray file = header
        + "'T\t\t1\t2\tB\t\t\t\t\r\n" // before any day
          "2026-12-17     10 Home\r\n"
          "'T\t\t1\t2\tQ\t\t\t\t\r\n" // does not read
          "'T\t\t1\t2\tB\t\t\t\t\r\n" // the day's
          "'a note\r\n"
          "'T\t\t2\t3\tB\t\t\t\t\r\n"; // after a note: no longer the day's
    const LoadReport report = readJournalBytes(file);
    QCOMPARE(report.days.size(), 1);
    QCOMPARE(report.days[0].trips.size(), 1);
    QCOMPARE(report.damagedLines.size(), 3);
    for (const DamagedLine &line : report.damagedLines)
        QCOMPARE(line.reason, DamagedLine::Reason::Trip);
    QCOMPARE(report.damagedLines[0].number, 3);
    QCOMPARE(report.damagedLines[1].number, 5);
    QCOMPARE(report.damagedLines[2].number, 8);
    QCOMPARE(report.damagedLines[2].text, QStringLiteral("'T\t\t2\t3\tB\t\t\t\t"));
}

void TestTrip::tripsInOtherEncodings()
{
    // Every character here exists in Latin-1, so toLatin1 loses nothing. In that form the bytes
    // are not valid UTF-8, which makes loading tell the two apart.
    const QString text = QStringLiteral("2026-12-17     10 Växjö\r\n'T\t\t0.1\t10.1\tB\tVäxjö\tÄlmhult\t\t\r\n");
    const Trip expected = trip(1, 101, TripKind::Business, QStringLiteral("Växjö"), QStringLiteral("Älmhult"));
    // These two bytes are the little-endian byte-order mark. The text after it is copied in the
    // machine's own byte order, so the two agree on a little-endian machine.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    for (const QByteArray &bytes : { text.toUtf8(), text.toLatin1(), utf16 }) {
        const LoadReport report = readJournalBytes(bytes);
        QVERIFY(report.damagedLines.isEmpty());
        QCOMPARE(report.days.size(), 1);
        QCOMPARE(report.days[0].trips, QList<Trip> { expected });
    }
}

void TestTrip::fileBytesReadAsText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<Trip>("expected");

    Trip full = trip(123456, 123789, TripKind::Private, QStringLiteral("Göteborg"), QStringLiteral("Borås"));
    full.start = QTime(7, 5);
    full.purpose = QStringLiteral("Möte");
    full.visited = QStringLiteral("AB Volvo");
    QTest::newRow("every field") << QStringLiteral("'T\t07:05\t12345.6\t12378.9\tP\tGöteborg\tBorås\tMöte\tAB Volvo")
                                 << Read << full;
    QTest::newRow("no time") << QStringLiteral("'T\t\t10\t25\tC\tHome\tOffice\t\t") << Read
                             << trip(100, 250, TripKind::Commute);
    Trip late = trip(10, 20, TripKind::Business, {}, {});
    late.start = QTime(23, 59);
    QTest::newRow("last minute") << QStringLiteral("'T\t23:59\t1\t2\tB\t\t\t\t") << Read << late;
    // Blanks around a reading are dropped, including the vertical tab, no-break space and em
    // space, so the two fields read as 10.5 and 25 km, that is 105 and 250 tenths.
    QTest::newRow("blanks and separators around readings")
        << QStringLiteral("'T\t\t \v10,5 \t\u00a025.\u2003\tB\t\t\t\t") << Read
        << trip(105, 250, TripKind::Business, {}, {});
    // Text fields are not trimmed as readings are: outer blanks and the byte-order mark stay. Only
    // the line separator U+2028 turns into a plain blank.
    Trip odd = trip(10, 20, TripKind::Business, QStringLiteral("Upper Lower"), QStringLiteral("\uFEFFHome"));
    odd.purpose = QStringLiteral("  blanks kept ");
    QTest::newRow("line separator, byte-order mark, blanks in fields")
        << QStringLiteral("'T\t\t1\t2\tB\tUpper\u2028Lower\t\uFEFFHome\t  blanks kept \t") << Read << odd;
    const Trip none;
    // The time must be exactly two ASCII digits, a colon and two ASCII digits, up to 23:59. The
    // last entry uses full-width digits, which look right but must be refused.
    for (const char *time : { "24:00", "7:30", " 07:30", "07:30 ", "07.30", "07:3", "0730", "\uFF10\uFF17:30" })
        QTest::addRow("time %s", time) << QStringLiteral("'T\t%1\t1\t2\tB\t\t\t\t").arg(QString::fromUtf8(time))
                                       << Damaged << none;
    // Not of a trip line's shape: a comment of someone's, which loading skips.
    QTest::newRow("too few fields") << QStringLiteral("'T\t\t1\t2\tB\t\t\t") << Comment << none;
    QTest::newRow("too many fields") << QStringLiteral("'T\t\t1\t2\tB\t\t\t\t\t") << Comment << none;
    QTest::newRow("digits of another script") << QStringLiteral("'T\t\t\u0661\t2\tB\t\t\t\t") << Damaged << none;
    QTest::newRow("empty reading") << QStringLiteral("'T\t\t\t2\tB\t\t\t\t") << Damaged << none;
    QTest::newRow("lower-case kind") << QStringLiteral("'T\t\t1\t2\tb\t\t\t\t") << Damaged << none;
    QTest::newRow("kind of two letters") << QStringLiteral("'T\t\t1\t2\tBP\t\t\t\t") << Damaged << none;
    // This letter is one UTF-16 unit but two UTF-8 bytes, so reading from bytes and reading from
    // text meet it in different shapes and must both refuse it.
    QTest::newRow("kind not ASCII") << QStringLiteral("'T\t\t1\t2\tÉ\t\t\t\t") << Damaged << none;
}

void TestTrip::fileBytesReadAsText()
{
    // A UTF-8 file's trip lines are read from its bytes; a UTF-16 file's from its text. Both
    // must read every line alike, and a save must write back what it read.
    QFETCH(QString, line);
    QFETCH(int, outcome);
    QFETCH(Trip, expected);
    const QString text = QStringLiteral("2026-12-17     10 Home\r\n") + line + QStringLiteral("\r\n");
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    for (const QByteArray &bytes : { QByteArray(header + text.toUtf8()), utf16 }) {
        const LoadReport report = readJournalBytes(bytes);
        QCOMPARE(report.days.size(), 1);
        if (outcome == Comment) {
            QVERIFY(report.days[0].trips.isEmpty());
            QVERIFY(report.damagedLines.isEmpty());
            continue;
        }
        if (outcome == Damaged) {
            QVERIFY(report.days[0].trips.isEmpty());
            QCOMPARE(report.damagedLines.size(), 1);
            QCOMPARE(report.damagedLines[0].text, line);
            // Only the UTF-8 copy starts with the two header lines: there the trip line is number
            // 4, after header and day, while in the UTF-16 copy it is number 2.
            QCOMPARE(report.damagedLines[0].number, bytes == utf16 ? 2 : 4);
            continue;
        }
        QVERIFY(report.damagedLines.isEmpty());
        QCOMPARE(report.days[0].trips, QList<Trip> { expected });
        QCOMPARE(parseTripLine(line), std::optional<Trip>(expected));

        QByteArray saved;
        QVERIFY(journalFileBytes(report.days, saved).saved());
        // Whatever encoding was read, the save gives UTF-8 with the header. The day keeps the 10
        // from its own line even where the trips differ: the "every field" trip covers 33.3 km.
        QCOMPARE(saved, QByteArray(header + "2026-12-17     10 Home\r\n" + tripLine(expected).toUtf8() + "\r\n"));
        QCOMPARE(readJournalBytes(saved).days, report.days);
    }
    // A line in the program's own form is written back byte for byte.
    if (QTest::currentDataTag() == QByteArray("every field"))
        QCOMPARE(tripLine(expected), line);
}

void TestTrip::repeatedTextsShared()
{
    // A journal of trips names the same places again and again: each text is held once, and an
    // empty field holds nothing.
    const QByteArray bytes = header
        + "2026-12-17     20 Home – Office\r\n'T\t\t1\t101\tB\tHome\tOffice\t\t\r\n"
          "'T\t\t101\t201\tB\tOffice\tHome\t\t\r\n2026-12-16     10 Home – Office\r\n"
          "'T\t\t0\t100\tB\tHome\tOffice\t\t\r\n";
    const LoadReport report = readJournalBytes(bytes);
    QCOMPARE(report.days.size(), 2);
    const QList<Trip> &first = report.days[0].trips;
    const Trip &other = report.days[1].trips[0];
    QCOMPARE(first.size(), 2);
    QCOMPARE(first[0].from, QStringLiteral("Home"));
    // Comparing addresses shows that both fields use one buffer; comparing the strings would also
    // pass for separate copies. Sharing must hold between from and to, and across days.
    QCOMPARE(first[0].from.text().constData(), first[1].to.text().constData());
    QCOMPARE(first[0].from.text().constData(), other.from.text().constData());
    QCOMPARE(first[1].from.text().constData(), other.to.text().constData());
    // A null string owns no buffer, which is a stricter demand than being empty.
    QVERIFY(other.purpose.text().isNull() && other.visited.text().isNull());
    // So is the route of days of trips.
    QCOMPARE(report.days[0].route, QStringLiteral("Home – Office"));
    QCOMPARE(report.days[0].route.constData(), report.days[1].route.constData());
}

void TestTrip::fullJournalWrittenAsLineByLine()
{
    // A full journal is written in parts; the bytes must be those of one line after another.
    QList<JournalDay> days;
    QDate date(2026, 12, 31);
    for (int i = 0; i < 20480; ++i, date = date.addDays(-1)) {
        // The remainder is taken before the division, so distances run from 0 to 24 in quarters,
        // which a double holds exactly.
        JournalDay day { qint16(date.year()), qint16(date.month()), qint16(date.day()), i % 97 / 4.0,
            QStringLiteral("Route %1 – Växjö\nBorås").arg(i) };
        // Every seventh day gets two trips, so days with and without trips are mixed throughout
        // the journal.
        if (i % 7 == 0)
            day.trips = { trip(i * 10, i * 10 + 55), trip(i * 10 + 55, i * 10 + 60, TripKind::Private) };
        days.append(day);
    }
    QByteArray expected = header;
    for (const JournalDay &day : days) {
        expected += journalLine(day).toUtf8() + "\r\n";
        for (const Trip &t : day.trips)
            expected += tripLine(t).toUtf8() + "\r\n";
    }
    QByteArray bytes;
    QVERIFY(journalFileBytes(days, bytes).saved());
    // Comparing the sizes first makes a failure show two useful numbers, where the check of the
    // bytes only says that they differ.
    QCOMPARE(bytes.size(), expected.size());
    QVERIFY(bytes == expected);

    // The first day that does not fit is the one named, whichever part holds it.
    days[15000].distance = 1234567;
    // Both days are too wide, and the earlier one in the list must be named even if a later part
    // finds its own first.
    days[19000].distance = 7654321;
    const SaveResult refused = journalFileBytes(days, bytes);
    QCOMPARE(refused.status, SaveResult::Status::DistanceTooWide);
    QCOMPARE(refused.day, days[15000]);
    // The buffer still held the whole journal from the save above, so a refused save has to clear
    // it rather than leave old bytes behind.
    QVERIFY(bytes.isEmpty());
}

// No application object is created, so tests added here must not need an event loop. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestTrip)
#include "tst_trip.moc"

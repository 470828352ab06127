#include "journal/import/csvreader.h"
#include "journal/import/importplan.h"

#include "journal/journal.h"
#include "print/csvexport.h"

#include <QTest>

// CSV into days: this program's export back byte for byte, other programs' through a mapping.
class TestCsvReader : public QObject
{
    Q_OBJECT

private slots:
    void ownExportRoundTripsByteForByte_data();
    void ownExportRoundTripsByteForByte();
    void ownExportTakesOffTheFormulaGuard_data();
    void ownExportTakesOffTheFormulaGuard();
    void ownExportInOtherUnit();
    void ownDistanceAsTheDataFileKeepsIt();
    void mappedForeignFile();
    void mappedReadingsAndTwoDigitYears();
    void recordsFollowRfc4180_data();
    void recordsFollowRfc4180();
};

namespace {

CsvRequest request(const QLocale &numbers, const QString &unitWord, QLocale language = QLocale(QLocale::English))
{
    CsvRequest r;
    r.fromDate = QDate(1950, 1, 1);
    r.toDate = QDate(2100, 12, 31);
    r.headings = { QStringLiteral("Date"), QStringLiteral("Weekday"), QStringLiteral("Week"),
        QStringLiteral("Distance"), QStringLiteral("Unit"), QStringLiteral("Route") };
    r.unitWord = unitWord;
    r.language = language;
    r.numberLocale = numbers;
    return r;
}

} // namespace

void TestCsvReader::ownExportRoundTripsByteForByte_data()
{
    QTest::addColumn<QLocale>("numbers");
    QTest::addColumn<QString>("unitWord");
    QTest::addColumn<bool>("perTrip");
    QTest::addColumn<QLocale>("language");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    QTest::newRow("per day, point, km") << english << QStringLiteral("km") << false << english;
    QTest::newRow("per day, comma, mil") << swedish << QStringLiteral("mil") << false << swedish;
    QTest::newRow("per trip, point, km") << english << QStringLiteral("km") << true << english;
    QTest::newRow("per trip, comma, mil, Swedish") << swedish << QStringLiteral("mil") << true << swedish;
}

void TestCsvReader::ownExportRoundTripsByteForByte()
{
    QFETCH(QLocale, numbers);
    QFETCH(QString, unitWord);
    QFETCH(bool, perTrip);
    QFETCH(QLocale, language);
    const DistanceUnit unit = distanceUnitOf(unitWord);
    const QList<Trip> trips {
        { QTime(7, 5), TripKind::Business, 123450, 123619, QStringLiteral("Home"), QStringLiteral("=Depot; \"North\""),
            QStringLiteral("Meeting, board"), QStringLiteral("-Bexmark AB") },
        { QTime(), TripKind::Commute, 123619, 123619, QStringLiteral("Depot"), QString(), QString(), QString() },
        { QTime(23, 59), TripKind::Private, 123619, 124000, QStringLiteral("'Göteborg"), QStringLiteral("Malmö"),
            QString(), QString() },
    };
    JournalDay withTrips { 2026, 12, 29, tripsDistance(trips.mid(0, 2), unit), tripsRoute(trips.mid(0, 2)),
        trips.mid(0, 2) };
    JournalDay oneTrip { 2026, 1, 1, tripsDistance(trips.mid(2), unit), tripsRoute(trips.mid(2)), trips.mid(2) };
    Journal journal;
    journal.setDays({
        { 2026, 12, 31, 12.5, QStringLiteral("Office; Depot, \"North\"\nand back") },
        { 2026, 12, 30, noDistance, QStringLiteral("no distance") },
        withTrips,
        { 2026, 2, 3, 0.02001, QString() },
        oneTrip,
        { 2004, 3, 7, 123456, QStringLiteral("  blanks kept  ") },
        { 1999, 1, 1, 0, QStringLiteral("Göteborg – Malmö, 'quoted'") },
    });
    CsvRequest r = request(numbers, unitWord, language);
    if (perTrip) {
        const bool sv = language.language() == QLocale::Swedish;
        r.trips = CsvTripTexts { QStringList(11, QStringLiteral("h")),
            sv ? QStringLiteral("Tjänst") : QStringLiteral("Business"),
            sv ? QStringLiteral("Privat") : QStringLiteral("Private"),
            sv ? QStringLiteral("Pendling") : QStringLiteral("Commute") };
    }
    const QByteArray exported = csvBytes(journal, r);
    QCOMPARE(CsvReader::ownLayout(exported), perTrip ? CsvReader::OwnLayout::PerTrip : CsvReader::OwnLayout::PerDay);
    ImportOptions options;
    options.unit = unit;
    const ImportResult result = CsvReader::readOwn(exported, options);
    QCOMPARE(result.problems, QList<ImportProblem>());
    QCOMPARE(result.days.size(), 7);
    Journal imported;
    imported.setDays(result.days);
    QCOMPARE(csvBytes(imported, r), exported);
    if (perTrip) {
        // The trips themselves come back, each field as it was.
        const auto back = imported.day(2026, 12, 29);
        QVERIFY(back);
        QCOMPARE(back->trips, withTrips.trips);
        QCOMPARE(back->distance, withTrips.distance);
        QCOMPARE(imported.day(2026, 1, 1)->trips, oneTrip.trips);
    }
    if (perTrip) {
        // A hand-edited file with a trip of one date moved below other dates: still one day for
        // the date, with both trips, and the days in date order.
        QList<QByteArray> rows = exported.split('\n');
        const qsizetype moved = std::find_if(rows.begin() + 1, rows.end(), [](const QByteArray &row) {
            return row.startsWith("2026-12-29");
        }) - rows.begin();
        rows.append(rows.takeAt(moved));
        const ImportResult edited = CsvReader::readOwn(rows.join('\n'), options);
        QCOMPARE(edited.days.size(), 7);
        QVERIFY(std::is_sorted(edited.days.begin(), edited.days.end(), [](const JournalDay &a, const JournalDay &b) {
            return QDate(a.year, a.month, a.day) < QDate(b.year, b.month, b.day);
        }));
        const auto day = std::find_if(
            edited.days.begin(), edited.days.end(), [](const JournalDay &d) { return d.month == 12 && d.day == 29; });
        QCOMPARE(day->trips.size(), 2);

        // A row without readings added for a date that has trips: the trips come first, and the
        // import shows the row beside them rather than a second day of the date.
        const QByteArray plain = *std::find_if(rows.begin() + 1, rows.end(), [](const QByteArray &row) {
            const QList<QByteArray> fields = row.split(row.contains(';') ? ';' : ',');
            return fields.size() > 3 && fields[2].isEmpty() && fields[3].isEmpty();
        });
        rows.insert(1, "2026-12-29" + plain.mid(10));
        const ImportResult twice = CsvReader::readOwn(rows.join('\n'), options);
        QCOMPARE(twice.days.size(), 8);
        const auto first = std::find_if(
            twice.days.begin(), twice.days.end(), [](const JournalDay &d) { return d.month == 12 && d.day == 29; });
        QCOMPARE(first->trips.size(), 2);
        QVERIFY((first + 1)->trips.isEmpty());
        const ImportPlan plan = planImport(Journal(), twice.days, unit);
        QCOMPARE(plan.added.size(), 7);
        QCOMPARE(plan.conflicts.size() + plan.duplicates.size(), 1);
    }
    // An empty journal's export, its header alone, reads as one too.
    QVERIFY(CsvReader::isOwnExport(csvBytes(Journal(), r)));
    QVERIFY(CsvReader::readOwn(csvBytes(Journal(), r), options).days.isEmpty());
}

void TestCsvReader::ownExportTakesOffTheFormulaGuard_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("route");
    QTest::newRow("formula") << QStringLiteral("'=SUM(A1)") << QStringLiteral("=SUM(A1)");
    QTest::newRow("plus") << QStringLiteral("'+46 31") << QStringLiteral("+46 31");
    QTest::newRow("at") << QStringLiteral("'@home") << QStringLiteral("@home");
    QTest::newRow("apostrophe") << QStringLiteral("''quoted'") << QStringLiteral("'quoted'");
    QTest::newRow("tab") << QStringLiteral("'\tx") << QStringLiteral("\tx");
    QTest::newRow("only one taken") << QStringLiteral("''=x") << QStringLiteral("'=x");
    QTest::newRow("not guarded") << QStringLiteral("'Office") << QStringLiteral("'Office");
    QTest::newRow("apostrophe alone") << QStringLiteral("'") << QStringLiteral("'");
}

void TestCsvReader::ownExportTakesOffTheFormulaGuard()
{
    QFETCH(QString, field);
    QFETCH(QString, route);
    // The field as the file holds it: csvTableBytes would put a guard of its own in front.
    const QByteArray bytes = "\xEF\xBB\xBF"
        + (QStringLiteral("Date,Weekday,Week,Distance,Unit,Route\r\n2026-01-05,Monday,2,12,km,") + field
            + QStringLiteral("\r\n"))
              .toUtf8();
    const ImportResult result = CsvReader::readOwn(bytes, ImportOptions());
    QCOMPARE(result.days.size(), 1);
    QCOMPARE(result.days[0].route, route);
}

void TestCsvReader::ownExportInOtherUnit()
{
    Journal journal;
    journal.setDays({ { 2026, 5, 4, 12.5, QStringLiteral("A") }, { 2026, 5, 3, 40, QStringLiteral("B") } });
    const QByteArray exported = csvBytes(journal, request(QLocale(QLocale::English), QStringLiteral("km")));
    ImportOptions options;
    options.unit = DistanceUnit::SwedishMile;
    const ImportResult result = CsvReader::readOwn(exported, options);
    QCOMPARE(result.days.size(), 2);
    // In date order, as exported.
    QCOMPARE(result.days[0].distance, 4.0);
    QCOMPARE(result.days[1].distance, 1.25);
}

// A hand-edited distance with more decimals than the data file keeps is read as a save will
// write it, so that the preview shows what the journal will hold.
void TestCsvReader::ownDistanceAsTheDataFileKeepsIt()
{
    const QByteArray bytes = "Date,Weekday,Week,Distance,Unit,Route\r\n"
                             "2026-12-31,Thursday,53,12.99999999999998,km,x\r\n"
                             "2026-12-30,Wednesday,53,0.02001,km,y\r\n";
    const ImportResult result = CsvReader::readOwn(bytes, ImportOptions());
    QCOMPARE(result.problems, QList<ImportProblem>());
    QCOMPARE(result.days.size(), 2);
    QCOMPARE(result.days[0].distance, 0.02001);
    QCOMPARE(result.days[1].distance, 13.0);
}

void TestCsvReader::mappedForeignFile()
{
    // A spreadsheet's export: BOM, ';' with decimal commas, a quoted purpose over two lines, a
    // row whose date does not read and one whose distance does not, in miles.
    const QByteArray bytes = "\xEF\xBB\xBF"
                             "Datum;Start;Till;Från;Syfte;Miles;Typ\r\n"
                             "12.03.2026;07:45;Depot;Home;\"Meeting\r\nwith the board\";10,5;Tjänst\r\n"
                             "Totals;;;;;;\r\n"
                             "12.03.2026;16:10;Home;Depot;;10,5;privat\r\n"
                             "13.03.2026;08:00;Depot;Home;;ten;\r\n"
                             "13.03.2026;;Site;Home;;1,25;\r\n";
    CsvReader::Mapping mapping;
    mapping.date = 0;
    mapping.time = 1;
    mapping.to = 2;
    mapping.from = 3;
    mapping.purpose = 4;
    mapping.distance = 5;
    mapping.kind = 6;
    mapping.dateFormat = QStringLiteral("dd.MM.yyyy");
    mapping.decimalSeparator = u',';
    mapping.unit = CsvReader::Mapping::Unit::Mile;
    ImportOptions options;
    options.startReading = 1000;
    options.defaultKind = TripKind::Commute;
    const ImportResult result = CsvReader::readMapped(bytes, mapping, options);

    QCOMPARE(result.problems.size(), 2);
    QCOMPARE(result.problems[0].reason, ImportProblem::Reason::BadDate);
    QCOMPARE(result.problems[0].line, 4); // the quoted line break counts
    QCOMPARE(result.problems[1].reason, ImportProblem::Reason::BadNumber);
    QCOMPARE(result.problems[1].line, 6);
    QCOMPARE(result.problems[1].column, 6);
    QCOMPARE(result.problems[1].detail, QStringLiteral("ten"));

    QCOMPARE(result.days.size(), 2);
    const QList<Trip> &trips = result.days[0].trips;
    QCOMPARE(trips.size(), 2);
    QCOMPARE(trips[0].start, QTime(7, 45));
    QCOMPARE(trips[0].from, QStringLiteral("Home"));
    QCOMPARE(trips[0].to, QStringLiteral("Depot"));
    QCOMPARE(trips[0].purpose, QStringLiteral("Meeting\nwith the board"));
    QCOMPARE(trips[0].kind, TripKind::Business);
    QCOMPARE(trips[1].kind, TripKind::Private);
    // 10.5 miles are 16.898 km.
    QCOMPARE(trips[0].startReading, 1000);
    QCOMPARE(trips[0].endReading, 1169);
    QCOMPARE(trips[1].startReading, 1169);
    QCOMPARE(result.days[0].distance, 33.8);
    // Without a time the trip has none, and no kind takes the default.
    QCOMPARE(result.days[1].trips[0].start, QTime());
    QCOMPARE(result.days[1].trips[0].kind, TripKind::Commute);
    QCOMPARE(result.days[1].trips[0].distanceTenths(), 20);
}

void TestCsvReader::mappedReadingsAndTwoDigitYears()
{
    const QByteArray bytes = "START_DATE,ODO_START,ODO_END,PURPOSE\n"
                             "1/2/16 21:11,4750,4762.5,Meeting\n"
                             "12/31/49 08:00,5000,4990,backwards\n"
                             "1/13/2016 13:54,4762.5,4800,four digits\n"
                             "12/31/49 09:00,5000,\n";
    CsvReader::Mapping mapping;
    mapping.date = 0;
    mapping.startReading = 1;
    mapping.endReading = 2;
    mapping.purpose = 3;
    mapping.dateFormat = QStringLiteral("M/d/yy H:mm");
    const ImportResult result = CsvReader::readMapped(bytes, mapping, ImportOptions());
    QCOMPARE(result.days.size(), 2);
    QCOMPARE(QDate(result.days[0].year, result.days[0].month, result.days[0].day), QDate(2016, 1, 2));
    QCOMPARE(QDate(result.days[1].year, result.days[1].month, result.days[1].day), QDate(2016, 1, 13));
    const Trip &trip = result.days[0].trips[0];
    QCOMPARE(trip.start, QTime(21, 11));
    QCOMPARE(trip.startReading, 47500);
    QCOMPARE(trip.endReading, 47625);
    QCOMPARE(result.problems.size(), 2);
    QCOMPARE(result.problems[0].reason, ImportProblem::Reason::BadReadings);
    QCOMPARE(result.problems[1].reason, ImportProblem::Reason::MissingField);
    QCOMPARE(result.problems[1].line, 5);
}

void TestCsvReader::recordsFollowRfc4180_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("expected");
    QTest::addColumn<int>("problems");
    QTest::newRow("quotes, separators, blank line, no last line end")
        << QStringLiteral("a,\"b,\"\"c\"\"\",\r\n\r\n\"\",x")
        << QList<QStringList> { { u"a"_qs, u"b,\"c\""_qs, QString() }, { QString(), u"x"_qs } } << 0;
    QTest::newRow("line ends CR, LF and CR LF inside and out")
        << QStringLiteral("\"1\r2\n3\r\n4\"\r5\n6")
        << QList<QStringList> { { u"1\n2\n3\n4"_qs }, { u"5"_qs }, { u"6"_qs } } << 0;
    QTest::newRow("an empty quoted field is a record")
        << QStringLiteral("\"\"\nx") << QList<QStringList> { { QString() }, { u"x"_qs } } << 0;
    QTest::newRow("unclosed quote drops its record")
        << QStringLiteral("a,b\n\"c,d\ne") << QList<QStringList> { { u"a"_qs, u"b"_qs } } << 1;
}

void TestCsvReader::recordsFollowRfc4180()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, expected);
    QFETCH(int, problems);
    ImportResult result;
    const QList<CsvReader::Record> records = CsvReader::records(text, u',', result);
    QList<QStringList> fields;
    for (const CsvReader::Record &record : records)
        fields.append(record.fields);
    QCOMPARE(fields, expected);
    QCOMPARE(result.problems.size(), problems);
}

QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"

#include "journal/import/csvmapping.h"

#include <QTest>

// The start of a foreign CSV file's column choice: the guess from names and values, the key of a
// layout and the choice kept as text.
class TestCsvMapping : public QObject
{
    Q_OBJECT

private slots:
    void guessFromNamesAndValues_data();
    void guessFromNamesAndValues();
    void sampleHoldsWholeRecords();
    void layoutKeyFollowsTheFirstLine();
    void textRoundTripsAndRefusesWhatDoesNotFit_data();
    void textRoundTripsAndRefusesWhatDoesNotFit();
};

using Mapping = CsvReader::Mapping;
Q_DECLARE_METATYPE(Mapping::Unit)

void TestCsvMapping::guessFromNamesAndValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // date, time, start, end, distance, from, to, purpose, kind
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<Mapping::Unit>("unit");
    QTest::addColumn<bool>("header");
    QTest::newRow("a mileage app, US dates in miles")
        << QByteArray("START_DATE*,END_DATE*,CATEGORY*,START*,STOP*,MILES*,PURPOSE*\n"
                      "1/1/16 21:11,1/1/16 21:17,Business,Fort Pierce,Fort Pierce,5.1,Meal\n"
                      "1/13/16 8:01,1/13/16 8:17,Personal,Cary,Morrisville,15.2,\n")
        << QList<int> { 0, -1, -1, -1, 5, 3, 4, 6, 2 } << "M/d/yy H:mm" << QChar(u'.') << Mapping::Unit::Mile << true;
    QTest::newRow("Swedish logbook with readings")
        << QByteArray("Datum;Tid;Mätare start;Mätare slut;Från;Till;Ärende;Typ\n"
                      "13.03.2026;07:45;12345,6;12400;Hem;Kontor;;Tjänst\n")
        << QList<int> { 0, 1, 2, 3, -1, 4, 5, 6, 7 } << "d.M.yyyy" << QChar(u',') << Mapping::Unit::Kilometre << true;
    QTest::newRow("Swedish mil") << QByteArray("Dag,Mil\n2026-03-13,1.5\n")
                                 << QList<int> { 0, -1, -1, -1, 1, -1, -1, -1, -1 } << "yyyy-MM-dd" << QChar(u'.')
                                 << Mapping::Unit::SwedishMile << true;
    QTest::newRow("no names") << QByteArray("2026-03-13,Home,Depot,10\n2026-03-14,Depot,Home,10\n")
                              << QList<int> { 0, -1, -1, -1, -1, -1, -1, -1, -1 } << "yyyy-MM-dd" << QChar(u'.')
                              << Mapping::Unit::Kilometre << false;
}

void TestCsvMapping::guessFromNamesAndValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, columns);
    QFETCH(QString, dateFormat);
    QFETCH(QChar, decimal);
    QFETCH(Mapping::Unit, unit);
    QFETCH(bool, header);
    const Mapping mapping = CsvMapping::guess(CsvMapping::sample(bytes, 20));
    QCOMPARE((QList<int> { mapping.date, mapping.time, mapping.startReading, mapping.endReading, mapping.distance,
                 mapping.from, mapping.to, mapping.purpose, mapping.kind }),
        columns);
    QCOMPARE(mapping.dateFormat, dateFormat);
    QCOMPARE(mapping.decimalSeparator, decimal);
    QCOMPARE(mapping.unit, unit);
    QCOMPARE(mapping.header, header);
}

void TestCsvMapping::sampleHoldsWholeRecords()
{
    // A quoted field over the sample's last line ends the sample before its record; the bytes
    // read as the rows shown.
    const QByteArray bytes = "Date,Km,Note\n2026-01-01,5,\"one\ntwo\"\n2026-01-02,6,\"three\nfour\"\n2026-01-03,7,x\n";
    const CsvMapping::Sample sample = CsvMapping::sample(bytes, 4);
    QCOMPARE(sample.rows.size(), 2);
    QCOMPARE(sample.rows[1][2], QStringLiteral("one\ntwo"));
    Mapping mapping = CsvMapping::guess(sample);
    QCOMPARE(CsvReader::readMapped(sample.bytes, mapping, ImportOptions()).readCount, 1);
    QCOMPARE(CsvMapping::sample(bytes, 100).rows.size(), 4);
}

void TestCsvMapping::layoutKeyFollowsTheFirstLine()
{
    const auto key = [](const char *bytes) { return CsvMapping::layoutKey(CsvMapping::sample(bytes, 5)); };
    QCOMPARE(key("Date,Km\r\n2026-01-01,5\r\n"), key("Date,Km\n2027-05-05,7\n"));
    QCOMPARE(key("\xEF\xBB\xBF\"Date\",\"Km\"\n"), key("Date,Km\n"));
    QVERIFY(key("Date,Km\n") != key("Date,Miles\n"));
    QVERIFY(key("Date;Km\n") != key("Date,Km,Note\n"));
}

void TestCsvMapping::textRoundTripsAndRefusesWhatDoesNotFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    Mapping mapping;
    mapping.date = 0;
    mapping.distance = 3;
    mapping.kind = 5;
    mapping.dateFormat = QStringLiteral("d.M.yy;H=mm'%'");
    mapping.decimalSeparator = u',';
    mapping.unit = Mapping::Unit::SwedishMile;
    mapping.separator = u';';
    mapping.header = false;
    const QString text = CsvMapping::toText(mapping);
    QTest::newRow("as written") << text << true;
    QTest::newRow("a column the layout lacks")
        << QString(text).replace(QStringLiteral("kind=5"), QStringLiteral("kind=6")) << false;
    QTest::newRow("an unknown unit") << QString(text).replace(
        QStringLiteral("unit=mil"), QStringLiteral("unit=furlong"))
                                     << false;
    QTest::newRow("a field missing") << QString(text).remove(QStringLiteral(";header=0")) << false;
    QTest::newRow("hand-edited") << QStringLiteral("date=0,1") << false;
    QTest::newRow("nothing") << QString() << false;
}

void TestCsvMapping::textRoundTripsAndRefusesWhatDoesNotFit()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    const std::optional<Mapping> mapping = CsvMapping::fromText(text, 6);
    QCOMPARE(mapping.has_value(), read);
    if (!mapping)
        return;
    QCOMPARE(mapping->date, 0);
    QCOMPARE(mapping->distance, 3);
    QCOMPARE(mapping->kind, 5);
    QCOMPARE(mapping->time, -1);
    QCOMPARE(mapping->dateFormat, QStringLiteral("d.M.yy;H=mm'%'"));
    QCOMPARE(mapping->decimalSeparator, QChar(u','));
    QCOMPARE(mapping->unit, Mapping::Unit::SwedishMile);
    QCOMPARE(mapping->separator, QChar(u';'));
    QCOMPARE(mapping->header, false);
    QCOMPARE(CsvMapping::toText(*mapping), text);
}

QTEST_GUILESS_MAIN(TestCsvMapping)
#include "tst_csvmapping.moc"

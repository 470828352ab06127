#include "common/testsupport.h"

#include "texts/catalogue.h"

#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(TextId)

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void everyTextInBothLanguages();
    void spotTexts_data();
    void spotTexts();
    void unknownIdIsEmpty_data();
    void unknownIdIsEmpty();
    void unitWordsEndInDifferentLetters();
};

void TestCatalogue::everyTextInBothLanguages()
{
    int english = 0;
    for (int id = std::numeric_limits<qint16>::min(); id <= std::numeric_limits<qint16>::max(); ++id) {
        if (catalogueEntry(qint16(id)).isEmpty())
            continue;
        const int item = id % 200;
        QVERIFY2(id >= 1000 && id < 20000, qPrintable(QString::number(id)));
        const int partner = item < 100 ? id + 100 : id - 100;
        QVERIFY2(!catalogueEntry(qint16(partner)).isEmpty(),
            qPrintable(QStringLiteral("%1 has no partner %2").arg(id).arg(partner)));
        if (id % 200 < 100)
            ++english;
    }
    QVERIFY(english > 0);
}

void TestCatalogue::spotTexts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<TextId>("id");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("joins with blanks") << Language::English << TextId::IntervalJoin << 5011 << QStringLiteral(" to ");
    QTest::newRow("Swedish join") << Language::Swedish << TextId::IntervalJoin << 5111 << QStringLiteral(" till ");
    QTest::newRow("spelt as designed") << Language::English << TextId::IntervalCaption << 5000
                                       << QStringLiteral("Print inteval");
    QTest::newRow("first menu") << Language::English << TextId::FileMenu << 1000 << QStringLiteral("File");
    QTest::newRow("Swedish first menu") << Language::Swedish << TextId::FileMenu << 1100 << QStringLiteral("Arkiv");
    QTest::newRow("Swedish save") << Language::Swedish << TextId::Save << 1104 << QStringLiteral("Spara");
    QTest::newRow("Swedish settings") << Language::Swedish << TextId::SettingsCaption << 7100
                                      << QStringLiteral("Inställningar");
    QTest::newRow("apostrophe") << Language::English << TextId::ReportTitle << 5015
                                << QStringLiteral("Driver's journal");
    QTest::newRow("Å") << Language::Swedish << TextId::Revert << 1103 << QStringLiteral("Återgå");
    QTest::newRow("ä") << Language::Swedish << TextId::HelpMenu << 1102 << QStringLiteral("Hjälp");
    QTest::newRow("ö") << Language::Swedish << TextId::AddNegativeStart << 3109 << QStringLiteral("Antal körda");
    QTest::newRow("long Swedish") << Language::Swedish << TextId::BrowserFailed << 1134
                                  << QStringLiteral(
                                         "Kunde inte starta web-läsaren. Var vänlig gå till Internet-adressen");
    QTest::newRow("edit label differs from add")
        << Language::English << TextId::EditDistance << 4004 << QStringLiteral("Number of");
    QTest::newRow("last id") << Language::Swedish << TextId::EmployeeCancel << 8105 << QStringLiteral("Avbryt");
    QTest::newRow("export failure keeps its placeholders")
        << Language::Swedish << TextId::ExportWriteFailed << 10110 << QStringLiteral("Filen %1 kunde inte skrivas: %2");
    QTest::newRow("file name stem") << Language::Swedish << TextId::ExportFileStem << 10111
                                    << QStringLiteral("körjournal");
    QTest::newRow("printed allowance caption")
        << Language::English << TextId::AllowanceLineCaption << 12017 << QStringLiteral("Allowance:");
    QTest::newRow("Swedish allowance caption")
        << Language::Swedish << TextId::AllowanceLineCaption << 12117 << QStringLiteral("Ersättning:");
    QTest::newRow("rate per unit") << Language::Swedish << TextId::AllowanceRatePer << 12114
                                   << QStringLiteral("Ersättning per %1");
}

void TestCatalogue::spotTexts()
{
    QFETCH(Language, language);
    QFETCH(TextId, id);
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(catalogueText(id, language), text);
    QCOMPARE(catalogueEntry(qint16(number)), text);
}

void TestCatalogue::unknownIdIsEmpty_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("id");
    QTest::newRow("gap in a block") << Language::English << 1010;
    QTest::newRow("no such block") << Language::English << 6000;
    QTest::newRow("Swedish of a gap") << Language::Swedish << 1010;
    QTest::newRow("negative") << Language::English << -1;
    QTest::newRow("largest") << Language::English << 32767;
    // The 16-bit sum wraps, and still gives nothing.
    QTest::newRow("Swedish of the largest") << Language::Swedish << 32767;
}

void TestCatalogue::unknownIdIsEmpty()
{
    QFETCH(Language, language);
    QFETCH(int, id);
    QCOMPARE(catalogueText(static_cast<TextId>(id), language), QString());
}

void TestCatalogue::unitWordsEndInDifferentLetters()
{
    // The main window tells the unit word at the end of its total by the last letter.
    const QString km = catalogueText(TextId::Kilometres, Language::English);
    const QString miles = catalogueText(TextId::Miles, Language::English);
    const QString mil = catalogueText(TextId::Miles, Language::Swedish);
    QCOMPARE(catalogueText(TextId::Kilometres, Language::Swedish), km);
    QCOMPARE(QSet<QChar>({ km.back(), miles.back(), mil.back() }).size(), 3);
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"

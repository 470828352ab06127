#include "common/testsupport.h"

#include "app/module1.h"
#include "texts/catalogue.h"

#include <QTest>

#include <limits>

class tst_Catalogue : public QObject
{
    Q_OBJECT

private slots:
    void everyTextInBothLanguages();
    void spotTexts_data();
    void spotTexts();
    void unknownIdIsEmpty_data();
    void unknownIdIsEmpty();
    void followsLanguageAtEveryCall();
    void unitWordsEndInDifferentLetters();
};

void tst_Catalogue::everyTextInBothLanguages()
{
    int english = 0;
    for (int id = std::numeric_limits<qint16>::min(); id <= std::numeric_limits<qint16>::max(); ++id) {
        if (catalogueText(qint16(id)).isEmpty())
            continue;
        const int item = id % 1000;
        QVERIFY2(id >= 1000 && id < 11000 && item < 200, qPrintable(QString::number(id)));
        const int partner = item < 100 ? id + 100 : id - 100;
        QVERIFY2(!catalogueText(qint16(partner)).isEmpty(), qPrintable(QStringLiteral("%1 has no partner %2").arg(id).arg(partner)));
        if (item < 100)
            ++english;
    }
    QVERIFY(english > 0);
}

void tst_Catalogue::spotTexts_data()
{
    QTest::addColumn<int>("languageBase");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("joins with blanks") << 0 << 5011 << QStringLiteral(" to ");
    QTest::newRow("Swedish join") << 100 << 5011 << QStringLiteral(" till ");
    QTest::newRow("spelt as designed") << 0 << 5000 << QStringLiteral("Print inteval");
    QTest::newRow("first menu") << 0 << 1000 << QStringLiteral("File");
    QTest::newRow("Swedish first menu") << 100 << 1000 << QStringLiteral("Arkiv");
    QTest::newRow("apostrophe") << 0 << 5015 << QStringLiteral("Driver's journal");
    QTest::newRow("Å") << 100 << 1003 << QStringLiteral("Återgå");
    QTest::newRow("ä") << 100 << 1002 << QStringLiteral("Hjälp");
    QTest::newRow("ö") << 100 << 3009 << QStringLiteral("Antal körda");
    QTest::newRow("long Swedish") << 100 << 1034
                                  << QStringLiteral("Kunde inte starta web-läsaren. Var vänlig gå till Internet-adressen");
    QTest::newRow("edit label differs from add") << 0 << 4004 << QStringLiteral("Number of");
    QTest::newRow("last id of the original catalogue") << 100 << 8005 << QStringLiteral("Avbryt");
    QTest::newRow("export failure keeps its placeholders") << 100 << 10010 << QStringLiteral("Filen %1 kunde inte skrivas: %2");
    QTest::newRow("file name stem") << 100 << 10011 << QStringLiteral("körjournal");
}

void tst_Catalogue::spotTexts()
{
    QFETCH(int, languageBase);
    QFETCH(int, id);
    QFETCH(QString, text);
    TestEnvironment env;
    Module1::languageBase = qint16(languageBase);
    QCOMPARE(loadText(qint16(id)), text);
    QCOMPARE(catalogueText(qint16(id + languageBase)), text);
}

void tst_Catalogue::unknownIdIsEmpty_data()
{
    QTest::addColumn<int>("languageBase");
    QTest::addColumn<int>("id");
    QTest::newRow("gap in a block") << 0 << 1010;
    QTest::newRow("no such block") << 0 << 6000;
    QTest::newRow("Swedish of a gap") << 100 << 1010;
    QTest::newRow("negative") << 0 << -1;
    QTest::newRow("largest") << 0 << 32767;
    // A language offset from edited settings: the 16-bit sum wraps, and still gives nothing.
    QTest::newRow("wrapping offset") << 32000 << 8005;
    QTest::newRow("odd offset") << 50 << 1000;
}

void tst_Catalogue::unknownIdIsEmpty()
{
    QFETCH(int, languageBase);
    QFETCH(int, id);
    TestEnvironment env;
    Module1::languageBase = qint16(languageBase);
    QCOMPARE(loadText(qint16(id)), QString());
}

void tst_Catalogue::followsLanguageAtEveryCall()
{
    TestEnvironment env;
    QCOMPARE(loadText(1004), QStringLiteral("Save"));
    Module1::languageBase = 100;
    QCOMPARE(loadText(1004), QStringLiteral("Spara"));
    QCOMPARE(loadText(7000), QStringLiteral("Inställningar"));
    Module1::languageBase = 0;
    QCOMPARE(loadText(1004), QStringLiteral("Save"));
}

void tst_Catalogue::unitWordsEndInDifferentLetters()
{
    // The main window tells the unit word at the end of its total by the last letter.
    const QString km = catalogueText(1014);
    const QString miles = catalogueText(1015);
    const QString mil = catalogueText(1115);
    QCOMPARE(catalogueText(1114), km);
    QCOMPARE(QSet<QChar>({km.back(), miles.back(), mil.back()}).size(), 3);
}

QTEST_GUILESS_MAIN(tst_Catalogue)
#include "tst_catalogue.moc"

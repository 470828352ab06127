/*
 * Checks how distances and totals become text and are read back, and how the unit at the end of a
 * total is swapped. Qt Test calls a slot ending in _data first to fill a table, then runs the slot
 * of the same name once per row, so column names and types must agree between the two. The reading
 * and writing tests pass their locale explicitly and do not depend on the machine's settings. The
 * default locale test is the exception: it changes state shared by the whole process and has to
 * put it back.
 */
#include "journal/numberformat.h"

#include <QTest>

#include <limits>

namespace {
// English writes a decimal point, Swedish and German a comma, so the rows can tell a followed
// locale from a fixed separator.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
const QLocale german(QLocale::German, QLocale::Germany);
} // namespace

class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void writes_data();
    void writes();
    void reads_data();
    void reads();
    void readsBackWhatItWrites_data();
    void readsBackWhatItWrites();
    void followsDefaultLocale();
    void groupedTotal_data();
    void groupedTotal();
    void replaceUnitWord_data();
    void replaceUnitWord();
};

// The rows expect at most 15 significant digits, no grouping and an ASCII minus; the decimal
// separator is what the locale decides.
void TestNumberFormat::writes_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << english << 125.0 << QStringLiteral("125");
    QTest::newRow("fraction") << english << 12.5 << QStringLiteral("12.5");
    QTest::newRow("no distance") << english << -2.0 << QStringLiteral("-2");
    QTest::newRow("zero") << english << 0.0 << QStringLiteral("0");
    // Negative zero equals zero but carries a sign, so plain formatting could give "-0".
    QTest::newRow("negative zero") << english << -0.0 << QStringLiteral("0");
    QTest::newRow("no trailing zeros") << english << 1234.50 << QStringLiteral("1234.5");
    QTest::newRow("no grouping") << english << 1234567.0 << QStringLiteral("1234567");
    QTest::newRow("15 digits") << english << 1.0 / 3 << QStringLiteral("0.333333333333333");
    QTest::newRow("shortest") << english << 0.1 << QStringLiteral("0.1");
    // In doubles this sum is 0.30000000000000004. Rounded to 15 digits it is 0.3, so the noise of
    // adding does not show.
    QTest::newRow("sum noise rounded") << english << 0.1 + 0.2 << QStringLiteral("0.3");
    QTest::newRow("Swedish comma") << swedish << 12.5 << QStringLiteral("12,5");
    // Qt's Swedish locale would write U+2212 and a no-break space.
    QTest::newRow("Swedish ASCII minus, no grouping") << swedish << -1234.5 << QStringLiteral("-1234,5");
    // Germany's usual grouping would make this 1.000,25.
    QTest::newRow("German") << german << 1000.25 << QStringLiteral("1000,25");
}

void TestNumberFormat::writes()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberFormat::toString(value, locale), text);
}

// Rows marked false hold 0.0 as a filler, which reads() does not compare.
void TestNumberFormat::reads_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << english << QStringLiteral("125") << true << 125.0;
    QTest::newRow("fraction") << english << QStringLiteral("12.5") << true << 12.5;
    QTest::newRow("blanks around") << english << QStringLiteral("   12.5 ") << true << 12.5;
    QTest::newRow("minus") << english << QStringLiteral("-2") << true << -2.0;
    QTest::newRow("plus") << english << QStringLiteral("+3") << true << 3.0;
    QTest::newRow("leading separator") << english << QStringLiteral(".5") << true << 0.5;
    QTest::newRow("trailing separator") << english << QStringLiteral("5.") << true << 5.0;
    QTest::newRow("Swedish comma") << swedish << QStringLiteral("12,5") << true << 12.5;
    // The comma must be refused, not skipped as a grouping sign, which would turn 12,5 into 125.
    QTest::newRow("comma under point locale") << english << QStringLiteral("12,5") << false << 0.0;
    QTest::newRow("point under Swedish locale") << swedish << QStringLiteral("12.5") << false << 0.0;
    QTest::newRow("exponent") << english << QStringLiteral("1e5") << false << 0.0;
    QTest::newRow("grouping space") << english << QStringLiteral("1 000") << false << 0.0;
    QTest::newRow("Swedish grouping") << swedish << QStringLiteral("1\u00a0000") << false << 0.0;
    QTest::newRow("grouping comma") << english << QStringLiteral("1,000") << false << 0.0;
    QTest::newRow("Unicode minus") << swedish << QStringLiteral("\u22122") << false << 0.0;
    QTest::newRow("two separators") << english << QStringLiteral("1.2.3") << false << 0.0;
    QTest::newRow("two signs") << english << QStringLiteral("--1") << false << 0.0;
    QTest::newRow("sign inside") << english << QStringLiteral("1-2") << false << 0.0;
    QTest::newRow("empty") << english << QString() << false << 0.0;
    QTest::newRow("blanks") << english << QStringLiteral("   ") << false << 0.0;
    QTest::newRow("sign only") << english << QStringLiteral("-") << false << 0.0;
    QTest::newRow("separator only") << english << QStringLiteral(".") << false << 0.0;
    QTest::newRow("hexadecimal") << english << QStringLiteral("0x10") << false << 0.0;
    QTest::newRow("infinity") << english << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("not a number") << english << QStringLiteral("nan") << false << 0.0;
    // These are the Arabic-Indic digits one and two; being digits in Unicode is not enough to be
    // accepted.
    QTest::newRow("other digits") << english << QStringLiteral("\u0661\u0662") << false << 0.0;
    // 400 nines exceed the largest double, about 1.8e308. The reader must give no value rather
    // than infinity.
    QTest::newRow("out of range") << english << QString(400, u'9') << false << 0.0;
}

void TestNumberFormat::reads()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const std::optional<double> read = NumberFormat::toDouble(text, locale);
    // This has to come before the value is used: a failing QCOMPARE returns from the slot, so an
    // empty optional is not dereferenced below.
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(*read, value);
}

// Two locales times nine values give 18 rows.
void TestNumberFormat::readsBackWhatItWrites_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    for (const QLocale &locale : { english, swedish }) {
        const QString name = locale.name();
        // The row name shows the value with %g, six significant digits, so 99999.75 appears as
        // 99999.8. The row itself holds the full value.
        for (double value : { 0.0, 1.0, 12.5, -2.0, 999999.0, 0.001, 123.456, 1.0 / 3, 99999.75 })
            QTest::addRow("%s %g", qPrintable(name), value) << locale << value;
    }
}

void TestNumberFormat::readsBackWhatItWrites()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    const QString text = NumberFormat::toString(value, locale);
    const std::optional<double> read = NumberFormat::toDouble(text, locale);
    QVERIFY2(read.has_value(), qPrintable(text));
    // Texts are compared, not doubles: 1.0 / 3 is written with 15 digits and reads back as a
    // slightly different number, but writing that number must give the same text again.
    QCOMPARE(NumberFormat::toString(*read, locale), text);
}

void TestNumberFormat::followsDefaultLocale()
{
    // A default-constructed QLocale takes the current default, so it must be made before
    // setDefault() replaces it.
    const QLocale previous;
    QLocale::setDefault(swedish);
    const QString written = NumberFormat::toString(2.5);
    const std::optional<double> read = NumberFormat::toDouble(QStringLiteral("2,5"));
    const QChar separator = NumberFormat::decimalSeparator();
    // Restored before the comparisons, because a failing one returns at once and would leave
    // Swedish as the default for the tests that follow.
    QLocale::setDefault(previous);
    QCOMPARE(written, QStringLiteral("2,5"));
    QCOMPARE(read, std::optional<double>(2.5));
    QCOMPARE(separator, QChar(u','));
}

void TestNumberFormat::groupedTotal_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    // This is the largest double below 0.5. Adding 0.5 to it gives exactly 1.0, so rounding by
    // adding a half and cutting off would fail here.
    QTest::newRow("below one half") << 0.49999999999999994 << QStringLiteral("0");
    QTest::newRow("one half rounds up") << 0.5 << QStringLiteral("1");
    QTest::newRow("three digits, no space") << 999.0 << QStringLiteral("999");
    // Rounding comes before grouping: 999.5 has three digits before the point, but the rounded
    // 1000 has four and needs the space.
    QTest::newRow("rounds up into four digits") << 999.5 << QStringLiteral("1 000");
    // Rounding halves to the even neighbour would give 1 012.
    QTest::newRow("1012.5") << 1012.5 << QStringLiteral("1 013");
    QTest::newRow("1234.4") << 1234.4 << QStringLiteral("1 234");
    QTest::newRow("five digits") << 12345.0 << QStringLiteral("12 345");
    // The space goes before the last three digits and nowhere else, so the millions are not set
    // apart.
    QTest::newRow("only one space") << 1234567.0 << QStringLiteral("1234 567");
}

void TestNumberFormat::groupedTotal()
{
    QFETCH(double, total);
    // QTEST fetches the expected text from the named column itself.
    QTEST(NumberFormat::groupedTotal(total), "text");
}

// The last word is replaced and the number is not converted. The blank inside 1 013 must not be
// taken for the one before the unit.
void TestNumberFormat::replaceUnitWord_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("km to mil") << "Total: 1 013 km"
                               << "mil"
                               << "Total: 1 013 mil";
    QTest::newRow("mil to miles") << "Totalt: 1 013 mil"
                                  << "miles"
                                  << "Totalt: 1 013 miles";
    QTest::newRow("miles to km") << "Total: 5 miles"
                                 << "km"
                                 << "Total: 5 km";
    QTest::newRow("unchanged") << "Total: 5 km"
                               << "km"
                               << "Total: 5 km";
    // An empty total gets no unit appended.
    QTest::newRow("empty stays empty") << ""
                                       << "mil"
                                       << "";
}

void TestNumberFormat::replaceUnitWord()
{
    QFETCH(QString, total);
    QFETCH(QString, unit);
    QFETCH(QString, expected);
    QCOMPARE(NumberFormat::replaceUnitWord(total, unit), expected);
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"

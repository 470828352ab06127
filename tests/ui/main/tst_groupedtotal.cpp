/*
 * Checks the text groupedTotal() makes of a double: rounded to a whole number, halves upwards,
 * with one blank before the last three digits from 1000 on.
 */
#include "ui/main/groupedtotal.h"

#include <QtTest>

class tst_GroupedTotal : public QObject
{
    Q_OBJECT
private slots:
    void rounding_and_grouping_data();
    void rounding_and_grouping();
};

void tst_GroupedTotal::rounding_and_grouping_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    // The largest double below 0.5. Adding 0.5 to it gives exactly 1.0, so rounding by floor(x +
    // 0.5) would wrongly yield 1.
    QTest::newRow("below one half") << 0.49999999999999994 << QStringLiteral("0");
    QTest::newRow("one half rounds up") << 0.5 << QStringLiteral("1");
    QTest::newRow("three digits, no space") << 999.0 << QStringLiteral("999");
    QTest::newRow("rounds up into four digits") << 999.5 << QStringLiteral("1 000");
    QTest::newRow("1012.5") << 1012.5 << QStringLiteral("1 013");
    QTest::newRow("1234.4") << 1234.4 << QStringLiteral("1 234");
    QTest::newRow("five digits") << 12345.0 << QStringLiteral("12 345");
    // Millions get no blank of their own.
    QTest::newRow("only one space") << 1234567.0 << QStringLiteral("1234 567");
}

void tst_GroupedTotal::rounding_and_grouping()
{
    QFETCH(double, total);
    QTEST(groupedTotal(total), "text");
}

QTEST_GUILESS_MAIN(tst_GroupedTotal)
#include "tst_groupedtotal.moc"

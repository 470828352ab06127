/*
 * Checks allowance amounts, their texts, and the reading and storing of rates. QtTest runs each
 * slot ending in _data first, then calls the slot of the same name once per row, which fetches its
 * columns by name. Amounts are whole cents in a qint64, so they compare exactly. The locale is
 * handed to the functions that write or parse, so no result depends on the settings of the
 * machine. The slots share nothing but constants and one helper, so their order does not matter.
 */
#include "journal/allowance.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {
// One locale with a decimal point and one with a decimal comma. Both are named in full, since the
// default locale would differ from machine to machine.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
// Serves both as bad input and, in the expected column of parsesRate, as the sign for "no rate".
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
// No amount.
constexpr qint64 none = std::numeric_limits<qint64>::min();

// The default currency lets tests that care about the rate alone give one argument.
Allowance allowanceOf(double rate, const QString &currency = QStringLiteral("kr"))
{
    return Allowance { rate, currency };
}
} // namespace

class TestAllowance : public QObject
{
    Q_OBJECT

private slots:
    void cents_data();
    void cents();
    void groupedAmount_data();
    void groupedAmount();
    void texts_data();
    void texts();
    void noRateNoText_data();
    void noRateNoText();
    void parsesRate_data();
    void parsesRate();
    void storedRateReadsBack_data();
    void storedRateReadsBack();
};

void TestAllowance::cents_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("rate");
    QTest::addColumn<qint64>("cents");
    // 1013 x 2.5 = 2532.50, which is 253250 cents.
    QTest::newRow("issue example") << 1013.0 << 2.5 << qint64(253250);
    // 1012.5 x 2.5 = 2531.25. Rounding the distance to 1013 first would give the 253250 of the row
    // above.
    QTest::newRow("exact total, not the rounded one") << 1012.5 << 2.5 << qint64(253125);
    QTest::newRow("mil") << 43.6 << 25.0 << qint64(109000);
    QTest::newRow("nothing driven") << 0.0 << 2.5 << qint64(0);
    // A rate of 0 gives the amount 0, which is not the same as having no amount.
    QTest::newRow("rate 0") << 1013.0 << 0.0 << qint64(0);
    // The doubles nearest these amounts lie below the half; the decimal digits do not.
    QTest::newRow("0.005") << 1.0 << 0.005 << qint64(1);
    // The product of the row above with its factors swapped: the decimal digits of the distance
    // count just as those of the rate do.
    QTest::newRow("0.005 as distance") << 0.005 << 1.0 << qint64(1);
    QTest::newRow("1.005") << 1.0 << 1.005 << qint64(101);
    QTest::newRow("2.675") << 2.675 << 1.0 << qint64(268);
    // Both factors have decimals: the exact product is 126.5 cents, and the half goes up to 127.
    QTest::newRow("1.1 x 1.15 = 1.265") << 1.1 << 1.15 << qint64(127);
    QTest::newRow("3 x 0.335 = 1.005") << 3.0 << 0.335 << qint64(101);
    // 100.499 cents goes down to 100. Together with the 1.005 row this pins the rounding to the
    // exact half, so a tolerance added to rescue 1.005 must not lift this one.
    QTest::newRow("just below the half") << 1.0 << 1.00499 << qint64(100);
    QTest::newRow("below a cent") << 1.0 << 0.00499 << qint64(0);
    // 0.0001 x 50 = 0.005, a half cent made by a digit in the fourth decimal, so the distance may
    // not be cut to fewer decimals before multiplying.
    QTest::newRow("half of the smallest digit far down") << 0.0001 << 50.0 << qint64(1);
    // -100.5 cents becomes -101. Adding a half and rounding down would give -100.
    QTest::newRow("negative: away from zero") << -1.0 << 1.005 << qint64(-101);
    // A sum's last-bit noise is not part of the distance the program writes.
    QTest::newRow("sum noise") << 0.1 + 0.2 << 2.5 << qint64(75);
    QTest::newRow("large") << 123456789012.34 << 1.0 << qint64(12345678901234);
    QTest::newRow("largest amount") << 999999999999999.0 << 1.0 << qint64(99999999999999900);
    // In cents this is 1e17, which a qint64 would still hold. The refusal therefore comes from a
    // limit on the digits, not from the integer type, and the row above is the largest whole
    // distance at rate 1 that passes.
    QTest::newRow("15 digits before the point is too many") << 1e15 << 1.0 << none;
    QTest::newRow("huge rate") << 1000.0 << 1e300 << none;
    // A product far below a cent is a valid amount of 0, while the huge rate above yields no
    // amount at all.
    QTest::newRow("tiny rate") << 1000.0 << 1e-300 << qint64(0);
    QTest::newRow("NaN") << 1013.0 << notANumber << none;
    QTest::newRow("infinite total") << infinity << 2.5 << none;
}

void TestAllowance::cents()
{
    QFETCH(double, total);
    QFETCH(double, rate);
    QFETCH(qint64, cents);
    const std::optional<qint64> result = allowanceCents(total, rate);
    // An empty result turns into the sentinel, so rows with and without an amount share one
    // comparison. No row expects the sentinel as a real amount.
    QCOMPARE(result.value_or(none), cents);
}

void TestAllowance::groupedAmount_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << english << qint64(0) << QStringLiteral("0.00");
    // 5 cents needs a zero before the point and another in front of the 5, or it would read as
    // 0.5.
    QTest::newRow("one cent") << english << qint64(5) << QStringLiteral("0.05");
    QTest::newRow("below one") << english << qint64(99) << QStringLiteral("0.99");
    QTest::newRow("three digits") << english << qint64(99999) << QStringLiteral("999.99");
    // Groups are parted by a space even under the English locale, whose own group separator is a
    // comma. The locale decides the decimal sign.
    QTest::newRow("four digits") << english << qint64(253250) << QStringLiteral("2 532.50");
    QTest::newRow("every group") << english << qint64(123456789012) << QStringLiteral("1 234 567 890.12");
    QTest::newRow("Swedish comma") << swedish << qint64(253250) << QStringLiteral("2 532,50");
    QTest::newRow("negative") << english << qint64(-123456) << QStringLiteral("-1 234.56");
    // The smallest qint64 has no positive counterpart, so negating it as a qint64 to write the
    // digits would overflow.
    QTest::newRow("smallest") << english << std::numeric_limits<qint64>::min()
                              << QStringLiteral("-92 233 720 368 547 758.08");
}

void TestAllowance::groupedAmount()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, cents);
    QFETCH(QString, text);
    // The leading :: picks the free function. Without it the name would find this test slot, which
    // takes no arguments.
    QCOMPARE(::groupedAmount(cents, locale), text);
}

void TestAllowance::texts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("line");

    const QString en = QStringLiteral("Allowance:");
    const QString sv = QStringLiteral("Ersättning:");
    // The three numbers follow different rules: the distance has no decimals when whole (1 013),
    // the rate has at least two (2.50) and the amount has exactly two (2 532.50).
    QTest::newRow("issue example") << english << en << 1013.0 << "km" << 2.5 << "kr" << QStringLiteral(" · 2 532.50 kr")
                                   << QStringLiteral("Allowance: 1 013 km × 2.50 kr/km = 2 532.50 kr");
    QTest::newRow("Swedish, a fraction") << swedish << sv << 1012.5 << "km" << 2.5 << "kr"
                                         << QStringLiteral(" · 2 531,25 kr")
                                         << QStringLiteral("Ersättning: 1 012,5 km × 2,50 kr/km = 2 531,25 kr");
    // The caption is passed in as text, so its language and the locale of the numbers vary
    // independently.
    QTest::newRow("point locale, Swedish text")
        << english << sv << 1012.5 << "km" << 2.5 << "kr" << QStringLiteral(" · 2 531.25 kr")
        << QStringLiteral("Ersättning: 1 012.5 km × 2.50 kr/km = 2 531.25 kr");
    // The unit appears twice, after the distance and after the slash of the rate: 43.6 x 25 =
    // 1090.
    QTest::newRow("mil") << english << en << 43.6 << "mil" << 25.0 << "kr" << QStringLiteral(" · 1 090.00 kr")
                         << QStringLiteral("Allowance: 43.6 mil × 25.00 kr/mil = 1 090.00 kr");
    // 3 x 2.675 = 8.025, which rounds to 8.03. The rate is shown with its three decimals, for 2.68
    // would not lead to the amount beside it.
    QTest::newRow("rate keeps its decimals")
        << english << en << 3.0 << "km" << 2.675 << "kr" << QStringLiteral(" · 8.03 kr")
        << QStringLiteral("Allowance: 3 km × 2.675 kr/km = 8.03 kr");
    QTest::newRow("under a cent rounds up")
        << english << en << 1.0 << "miles" << 0.005 << "$" << QStringLiteral(" · 0.01 $")
        << QStringLiteral("Allowance: 1 miles × 0.005 $/miles = 0.01 $");
    // A distance of 0 still gives the full text, unlike a missing rate, which gives none.
    QTest::newRow("nothing driven") << english << en << 0.0 << "km" << 2.5 << "kr" << QStringLiteral(" · 0.00 kr")
                                    << QStringLiteral("Allowance: 0 km × 2.50 kr/km = 0.00 kr");
    // Every group of three gets its space, in the distance, the rate and the amount alike.
    QTest::newRow("large") << english << en << 1234567.0 << "km" << 1000.5 << "kr"
                           << QStringLiteral(" · 1 235 184 283.50 kr")
                           << QStringLiteral("Allowance: 1 234 567 km × 1 000.50 kr/km = 1 235 184 283.50 kr");
    // 0.00001 x 1000000 = 10. A general number format would write the distance as 1e-05, so both
    // factors need plain decimal notation.
    QTest::newRow("written without exponent")
        << english << en << 0.00001 << "km" << 1e6 << "kr" << QStringLiteral(" · 10.00 kr")
        << QStringLiteral("Allowance: 0.00001 km × 1 000 000.00 kr/km = 10.00 kr");
    // Without a currency the blank in front of it goes too, in the suffix as well as before the
    // slash.
    QTest::newRow("no currency") << english << en << 100.0 << "km" << 2.5 << "" << QStringLiteral(" · 250.00")
                                 << QStringLiteral("Allowance: 100 km × 2.50/km = 250.00");
    QTest::newRow("blank currency") << english << en << 100.0 << "km" << 2.5 << "  " << QStringLiteral(" · 250.00")
                                    << QStringLiteral("Allowance: 100 km × 2.50/km = 250.00");
    QTest::newRow("other currency, trimmed")
        << english << en << 100.0 << "km" << 0.5 << " EUR " << QStringLiteral(" · 50.00 EUR")
        << QStringLiteral("Allowance: 100 km × 0.50 EUR/km = 50.00 EUR");
}

void TestAllowance::texts()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, caption);
    QFETCH(double, total);
    QFETCH(QString, unit);
    QFETCH(double, rate);
    QFETCH(QString, currency);
    QFETCH(QString, suffix);
    QFETCH(QString, line);
    const Allowance allowance = allowanceOf(rate, currency);
    QCOMPARE(totalAllowanceSuffix(total, allowance, locale), suffix);
    QCOMPARE(allowanceLine(caption, total, unit, allowance, locale), line);
    // Ties the two short texts together: the suffix is the separator followed by the bare amount
    // text.
    QCOMPARE(QStringLiteral(" · ") + allowanceAmountText(total, allowance, locale), suffix);
}

void TestAllowance::noRateNoText_data()
{
    QTest::addColumn<Allowance>("allowance");
    QTest::addColumn<bool>("hasRate");
    // A default-constructed allowance counts as having no rate, so callers need not set a rate to
    // get empty texts.
    QTest::newRow("no rate") << Allowance() << false;
    QTest::newRow("negative") << allowanceOf(-2.5) << false;
    QTest::newRow("NaN") << allowanceOf(notANumber) << false;
    QTest::newRow("infinite") << allowanceOf(infinity) << false;
    // A rate whose amount has too many digits to write gives no text either.
    QTest::newRow("amount too large") << allowanceOf(1e300) << true;
}

void TestAllowance::noRateNoText()
{
    QFETCH(Allowance, allowance);
    QFETCH(bool, hasRate);
    // hasRate() looks at the rate alone. In the last row it is true while the texts below are
    // still empty, so a true answer does not promise a text.
    QCOMPARE(allowance.hasRate(), hasRate);
    QCOMPARE(totalAllowanceSuffix(1013, allowance, english), QString());
    QCOMPARE(allowanceAmountText(1013, allowance, english), QString());
    QCOMPARE(allowanceLine(QStringLiteral("Allowance:"), 1013, QStringLiteral("km"), allowance, english), QString());
}

void TestAllowance::parsesRate_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("rate"); // NaN: no rate
    QTest::newRow("point") << english << "2.5" << 2.5;
    QTest::newRow("Swedish comma") << swedish << "2,5" << 2.5;
    QTest::newRow("point in a comma locale") << swedish << "2.50" << 2.5;
    // Refused, though the row above accepts a point under a comma locale. Besides the point, only
    // the decimal sign of the locale itself is taken.
    QTest::newRow("comma in a point locale") << english << "2,5" << notANumber;
    QTest::newRow("whole, blanks around") << english << " 25 " << 25.0;
    QTest::newRow("three decimals") << english << "0.005" << 0.005;
    QTest::newRow("zero") << english << "0" << 0.0;
    // Must come back as plain zero, or a later text could show a minus sign. The comparison of
    // values cannot tell the two zeros apart, hence the signbit check in the test.
    QTest::newRow("minus zero") << english << "-0" << 0.0;
    QTest::newRow("empty") << english << "" << notANumber;
    QTest::newRow("blank") << english << "  " << notANumber;
    QTest::newRow("word") << english << "abc" << notANumber;
    QTest::newRow("trailing word") << english << "2.5 kr" << notANumber;
    QTest::newRow("negative") << english << "-2.5" << notANumber;
    QTest::newRow("NaN") << english << "nan" << notANumber;
    QTest::newRow("infinite") << english << "inf" << notANumber;
    QTest::newRow("exponent") << english << "1e3" << notANumber;
    // Grouping is refused on input even though the written texts use it, so a shown rate of a
    // thousand or more cannot be typed back as it stands.
    QTest::newRow("grouped") << swedish << "1 000,5" << notANumber;
    QTest::newRow("two separators") << english << "2.5.0" << notANumber;
    // 400 nines exceed the largest double, about 1.8e308. The text is refused, not turned into
    // infinity.
    QTest::newRow("too large for a double") << english << QString(400, u'9') << notANumber;
}

void TestAllowance::parsesRate()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(double, rate);
    const std::optional<double> parsed = parseAllowanceRate(text, locale);
    if (std::isnan(rate)) {
        QCOMPARE(parsed, std::nullopt);
    } else {
        QVERIFY(parsed);
        QCOMPARE(*parsed, rate);
        QVERIFY(!std::signbit(*parsed));
    }
}

void TestAllowance::storedRateReadsBack_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("stored");
    QTest::newRow("two decimals") << 2.5 << "2.5";
    QTest::newRow("whole") << 25.0 << "25";
    QTest::newRow("small") << 0.00001 << "0.00001";
    // Written out as 21 digits, because parseAllowanceRate refuses an exponent and could not read
    // 1e+20 back. Stored rates also get no padding: 2.5 stays 2.5, where the shown text has 2.50.
    QTest::newRow("large") << 1e20 << "100000000000000000000";
    QTest::newRow("zero") << 0.0 << "0";
}

void TestAllowance::storedRateReadsBack()
{
    QFETCH(double, rate);
    QFETCH(QString, stored);
    QCOMPARE(storedAllowanceRate(rate), stored);
    // Stored with a point, it reads back the same under every locale.
    for (const QLocale &locale : { english, swedish })
        QCOMPARE(parseAllowanceRate(stored, locale), std::optional<double>(rate));
}

// A core application is enough here, so the test runs without a display.
QTEST_GUILESS_MAIN(TestAllowance)
#include "tst_allowance.moc"

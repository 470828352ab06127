#include "journal/allowance.h"

#include "journal/numberformat.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A number as decimal digits: digits × 10^exponent. Zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits; // no leading zeros
    int exponent = 0;
};

// The number as the program writes it (15 significant digits), as exact decimal digits.
std::optional<Decimal> decimalOf(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    char buffer[NumberFormat::charsCapacity];
    const qsizetype length = NumberFormat::toChars(value, buffer);
    Decimal d;
    int fractionDigits = 0;
    bool afterPoint = false;
    qsizetype i = 0;
    if (i < length && buffer[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < length && buffer[i] != 'e'; ++i) {
        if (buffer[i] == '.') {
            afterPoint = true;
        } else {
            d.digits += buffer[i];
            if (afterPoint)
                ++fractionDigits;
        }
    }
    int power = 0;
    if (i < length) { // "e+20", "e-07"
        ++i;
        const bool negativePower = i < length && buffer[i] == '-';
        if (i < length && (buffer[i] == '-' || buffer[i] == '+'))
            ++i;
        std::from_chars(buffer + i, buffer + length, power);
        if (negativePower)
            power = -power;
    }
    d.exponent = power - fractionDigits;
    d.digits.erase(0, d.digits.find_first_not_of('0'));
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
    if (d.digits.empty())
        d = Decimal();
    return d;
}

Decimal product(const Decimal &a, const Decimal &b)
{
    if (a.digits.empty() || b.digits.empty())
        return Decimal();
    // Schoolbook multiplication, least significant digit first.
    std::vector<int> sum(a.digits.size() + b.digits.size(), 0);
    for (size_t i = 0; i < a.digits.size(); ++i) {
        for (size_t j = 0; j < b.digits.size(); ++j)
            sum[i + j] += (a.digits[a.digits.size() - 1 - i] - '0') * (b.digits[b.digits.size() - 1 - j] - '0');
    }
    for (size_t k = 0; k + 1 < sum.size(); ++k) {
        sum[k + 1] += sum[k] / 10;
        sum[k] %= 10;
    }
    Decimal p;
    p.negative = a.negative != b.negative;
    p.exponent = a.exponent + b.exponent;
    for (size_t k = sum.size(); k-- > 0;)
        p.digits += char('0' + sum[k]);
    p.digits.erase(0, p.digits.find_first_not_of('0'));
    return p;
}

// A space before each group of three digits, counted from the right.
QString grouped(const std::string &integerDigits)
{
    QString text;
    for (size_t i = 0; i < integerDigits.size(); ++i) {
        if (i > 0 && (integerDigits.size() - i) % 3 == 0)
            text += u' ';
        text += QChar(u'0' + (integerDigits[i] - '0'));
    }
    return text;
}

// The number without an exponent, with at least minimumDecimals decimals.
QString plainText(const Decimal &d, int minimumDecimals, QChar separator, bool groupDigits)
{
    std::string integer;
    std::string fraction;
    if (d.digits.empty()) {
        integer = "0";
    } else if (d.exponent >= 0) {
        integer = d.digits + std::string(size_t(d.exponent), '0');
    } else {
        const size_t decimals = size_t(-d.exponent);
        if (decimals >= d.digits.size()) {
            integer = "0";
            fraction = std::string(decimals - d.digits.size(), '0') + d.digits;
        } else {
            integer = d.digits.substr(0, d.digits.size() - decimals);
            fraction = d.digits.substr(d.digits.size() - decimals);
        }
    }
    if (fraction.size() < size_t(minimumDecimals))
        fraction.append(size_t(minimumDecimals) - fraction.size(), '0');
    QString text = d.negative && !d.digits.empty() ? QStringLiteral("-") : QString();
    text += groupDigits ? grouped(integer) : QString::fromLatin1(integer);
    if (!fraction.empty())
        text += separator + QString::fromLatin1(fraction);
    return text;
}

// " kr" before a unit or after an amount; nothing for an empty currency.
QString currencyText(const Allowance &allowance)
{
    const QString currency = allowance.currency.trimmed();
    return currency.isEmpty() ? QString() : QString(u' ' + currency);
}

} // namespace

bool Allowance::hasRate() const
{
    return rate && std::isfinite(*rate) && *rate >= 0;
}

std::optional<double> parseAllowanceRate(const QString &text, const QLocale &locale)
{
    const QChar separator = NumberFormat::decimalSeparator(locale);
    std::optional<double> rate = NumberFormat::toDouble(QStringView(text), separator);
    if (!rate && separator != u'.')
        rate = NumberFormat::toDouble(QStringView(text), QChar(u'.'));
    if (!rate || !std::isfinite(*rate) || *rate < 0)
        return std::nullopt;
    return *rate == 0 ? 0.0 : *rate; // "-0" is no negative rate
}

QString storedAllowanceRate(double rate)
{
    const std::optional<Decimal> d = decimalOf(rate);
    return d ? plainText(*d, 0, u'.', false) : QString();
}

std::optional<qint64> allowanceCents(double total, double rate)
{
    const std::optional<Decimal> a = decimalOf(total);
    const std::optional<Decimal> b = decimalOf(rate);
    if (!a || !b)
        return std::nullopt;
    const Decimal p = product(*a, *b);
    // p × 100 = digits × 10^shift.
    const int shift = p.exponent + 2;
    std::string integer;
    char firstDropped = '0';
    if (p.digits.empty()) {
        integer = "0";
    } else if (shift >= 0) {
        if (p.digits.size() + size_t(shift) > 17)
            return std::nullopt;
        integer = p.digits + std::string(size_t(shift), '0');
    } else {
        const size_t dropped = size_t(-shift);
        if (dropped < p.digits.size()) {
            integer = p.digits.substr(0, p.digits.size() - dropped);
            firstDropped = p.digits[p.digits.size() - dropped];
        } else if (dropped == p.digits.size()) {
            firstDropped = p.digits.front();
        }
    }
    // At most 15 digits before the point and two after it.
    constexpr qint64 limit = 100'000'000'000'000'000;
    if (integer.size() > 17)
        return std::nullopt;
    qint64 cents = 0;
    if (!integer.empty())
        std::from_chars(integer.data(), integer.data() + integer.size(), cents);
    if (firstDropped >= '5') // half away from zero: the magnitude rounds up
        ++cents;
    if (cents >= limit)
        return std::nullopt;
    return p.negative ? -cents : cents;
}

QString groupedAmount(qint64 cents, const QLocale &locale)
{
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    Decimal d;
    d.negative = cents < 0;
    d.digits = std::to_string(magnitude);
    d.exponent = -2;
    if (magnitude == 0)
        d.digits.clear();
    return plainText(d, 2, NumberFormat::decimalSeparator(locale), true);
}

QString amountText(qint64 cents, const QString &currency, const QLocale &locale)
{
    Allowance withCurrency;
    withCurrency.currency = currency;
    return groupedAmount(cents, locale) + currencyText(withCurrency);
}

QString allowanceAmountText(double total, const Allowance &allowance, const QLocale &locale)
{
    if (!allowance.hasRate())
        return QString();
    const std::optional<qint64> cents = allowanceCents(total, *allowance.rate);
    if (!cents)
        return QString();
    return groupedAmount(*cents, locale) + currencyText(allowance);
}

QString totalAllowanceSuffix(double total, const Allowance &allowance, const QLocale &locale)
{
    const QString amount = allowanceAmountText(total, allowance, locale);
    return amount.isEmpty() ? QString() : QStringLiteral(" \u00B7 ") + amount;
}

QString allowanceLine(
    const QString &caption, double total, const QString &unit, const Allowance &allowance, const QLocale &locale)
{
    const QString amount = allowanceAmountText(total, allowance, locale);
    if (amount.isEmpty())
        return QString();
    const QChar separator = NumberFormat::decimalSeparator(locale);
    // allowanceAmountText succeeded, so both numbers have their digits.
    const QString distance = plainText(*decimalOf(total), 0, separator, true);
    const QString rate = plainText(*decimalOf(*allowance.rate), 2, separator, true);
    return caption + u' ' + distance + u' ' + unit + QStringLiteral(" \u00D7 ") + rate + currencyText(allowance) + u'/'
        + unit + QStringLiteral(" = ") + amount;
}

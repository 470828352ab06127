#include "journal/numberformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace NumberFormat {

QChar decimalSeparator(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    return point.size() == 1 ? point.front() : QChar(u'.');
}

qsizetype toChars(double value, char (&buffer)[charsCapacity])
{
    if (value == 0)
        value = 0; // no "-0"
    // printf's %.15g in the C locale: no grouping, ASCII minus, '.' as separator.
    const auto [end, error] = std::to_chars(buffer, buffer + charsCapacity, value, std::chars_format::general, 15);
    return error == std::errc() ? end - buffer : 0;
}

QString toString(double value, const QLocale &locale)
{
    char buffer[charsCapacity];
    const qsizetype length = toChars(value, buffer);
    QString text = QString::fromLatin1(buffer, length);
    const QChar separator = decimalSeparator(locale);
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

std::optional<double> toDouble(const QString &text, const QLocale &locale)
{
    return toDouble(QStringView(text), decimalSeparator(locale));
}

std::optional<double> toDouble(QStringView text, QChar separator)
{
    const QStringView trimmed = text.trimmed();
    // Long digit strings are rare (typed text is at most a few characters); they take the slow road.
    std::string longPlain;
    char shortPlain[64];
    const bool isShort = trimmed.size() < qsizetype(sizeof shortPlain);
    if (!isShort)
        longPlain.resize(static_cast<size_t>(trimmed.size()));
    char *plain = isShort ? shortPlain : longPlain.data();
    qsizetype length = 0;
    qsizetype digits = 0;
    bool seenSeparator = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (i == 0 && (c == u'+' || c == u'-')) {
            if (c == u'-')
                plain[length++] = '-';
        } else if (c >= u'0' && c <= u'9') {
            plain[length++] = static_cast<char>(c.unicode());
            ++digits;
        } else if (c == separator && !seenSeparator) {
            plain[length++] = '.';
            seenSeparator = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain, plain + length, value);
    if (error != std::errc() || end != plain + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString groupedTotal(double total)
{
    // Only totals of 0 or more occur; std::round is half up there and, unlike floor(x + 0.5),
    // keeps 0.49999999999999994 at 0.
    const double rounded = total >= 0 ? std::round(total) : std::floor(total + 0.5);
    QString digits = QString::number(static_cast<qint64>(rounded));
    const qsizetype sign = digits.startsWith(u'-') ? 1 : 0;
    if (digits.size() - sign > 3)
        digits.insert(digits.size() - 3, u' ');
    return digits;
}

QString replaceUnitWord(const QString &totalText, const QString &unit)
{
    if (totalText.isEmpty())
        return totalText;
    qsizetype wordLength = 2;
    if (totalText.endsWith(u'l'))
        wordLength = 3;
    else if (totalText.endsWith(u's'))
        wordLength = 5;
    return totalText.left(std::max<qsizetype>(0, totalText.size() - wordLength)) + unit;
}

} // namespace NumberFormat

#include "journal/numbertext.h"

#include <charconv>
#include <cmath>

QChar decimalSeparator(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    return point.size() == 1 ? point.front() : QChar(u'.');
}

qsizetype generalNumberChars(double value, char (&buffer)[generalNumberCapacity])
{
    if (value == 0)
        value = 0; // no "-0"
    // printf's %.15g in the C locale: no grouping, ASCII minus, '.' as separator.
    const auto [end, error] = std::to_chars(buffer, buffer + generalNumberCapacity, value, std::chars_format::general, 15);
    return error == std::errc() ? end - buffer : 0;
}

QString generalNumberText(double value, const QLocale &locale)
{
    char buffer[generalNumberCapacity];
    const qsizetype length = generalNumberChars(value, buffer);
    QString text = QString::fromLatin1(buffer, length);
    const QChar separator = decimalSeparator(locale);
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

std::optional<double> parseNumberText(const QString &text, const QLocale &locale)
{
    return parseNumberText(QStringView(text), decimalSeparator(locale));
}

std::optional<double> parseNumberText(QStringView text, QChar separator)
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

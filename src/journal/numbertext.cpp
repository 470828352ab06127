#include "journal/numbertext.h"

#include <cmath>

QChar decimalSeparator(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    return point.size() == 1 ? point.front() : QChar(u'.');
}

QString generalNumberText(double value, const QLocale &locale)
{
    if (value == 0)
        value = 0; // no "-0"
    // QString::number works in the C locale: no grouping, ASCII minus, '.' as separator.
    QString text = QString::number(value, 'g', 15);
    const QChar separator = decimalSeparator(locale);
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

std::optional<double> parseNumberText(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    const QChar separator = decimalSeparator(locale);
    QString plain;
    plain.reserve(trimmed.size());
    qsizetype digits = 0;
    bool seenSeparator = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (i == 0 && (c == u'+' || c == u'-')) {
            plain.append(c);
        } else if (c >= u'0' && c <= u'9') {
            plain.append(c);
            ++digits;
        } else if (c == separator && !seenSeparator) {
            plain.append(u'.');
            seenSeparator = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

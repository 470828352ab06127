/*
 * Formats month totals as text and swaps the unit word that ends such a text.
 */
#include "ui/main/groupedtotal.h"

#include <algorithm>
#include <cmath>

QString groupedTotal(double total)
{
    // Only totals of 0 or more occur; std::round is half up there and, unlike floor(x + 0.5),
    // keeps 0.49999999999999994 at 0.
    const double rounded = total >= 0 ? std::round(total) : std::floor(total + 0.5);
    QString digits = QString::number(static_cast<qint64>(rounded));
    // A minus sign is no digit: -999 gets no space.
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
    // A lone "s" gives 1 - 5 = -4, and left() returns the whole text for a negative length.
    return totalText.left(std::max<qsizetype>(0, totalText.size() - wordLength)) + unit;
}

/*
 * Turns each kind of print item into the characters that the surface measures and draws.
 */
#include "print/printitem.h"

#include "journal/numberformat.h"

PrintItem PrintItem::spaces(int count)
{
    return PrintItem(Kind::Spaces, count);
}

PrintItem PrintItem::number(double value)
{
    return PrintItem(Kind::Number, value);
}

QString PrintItem::text() const
{
    switch (m_kind) {
    case Kind::Text:
        return m_text;
    case Kind::Spaces:
        // A negative count gives an empty text, which printItems skips.
        return QString(qMax(0, static_cast<int>(m_value)), u' ');
    case Kind::Number:
        return (m_value < 0 ? QString() : QStringLiteral(" ")) + NumberFormat::toString(m_value) + u' ';
    }
    return {};
}

#pragma once

#include <QString>

// One item of a print: a text drawn unchanged, a number of spaces, or a number drawn as its
// general number text with a space before it (when not negative) and one after it.
class PrintItem
{
public:
    enum class Kind { Text, Spaces, Number };

    // Implicit: a text is the common item.
    PrintItem(const QString &text)
        : m_kind(Kind::Text)
        , m_text(text)
    {
    }
    static PrintItem spaces(int count);
    static PrintItem number(double value);

    Kind kind() const { return m_kind; }
    // The characters the item puts on the page.
    QString text() const;

private:
    PrintItem(Kind kind, double value)
        : m_kind(kind)
        , m_value(value)
    {
    }

    Kind m_kind;
    QString m_text;
    double m_value = 0;
};

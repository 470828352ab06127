#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

// How the program writes and reads numbers.
namespace NumberFormat {

// The general number text: up to 15 significant digits, no grouping, no trailing zeros,
// ASCII "-" for negatives and the decimal separator of the locale (12.5 reads "12,5" in Swedish).
// Used wherever a number is shown or written.
QString toString(double value, const QLocale &locale = QLocale());
// The same text with '.' as separator, as Latin-1 characters; returns the length.
inline constexpr qsizetype charsCapacity = 32;
qsizetype toChars(double value, char (&buffer)[charsCapacity]);

// Reads text typed by the user: blanks around, an optional sign, digits and at most one decimal
// separator of the locale. No exponent, no digit grouping. Empty result when it is not a number.
std::optional<double> toDouble(const QString &text, const QLocale &locale = QLocale());
// The same rule with the separator given, for callers that read many numbers in a row.
std::optional<double> toDouble(QStringView text, QChar decimalSeparator);

// The locale's decimal separator as one character ('.' when the locale gives something longer).
QChar decimalSeparator(const QLocale &locale = QLocale());

// A month total as the main window shows it: rounded to a whole number (a half rounds up)
// and, above three digits, one space before the last three: 1234.4 -> "1 234",
// 1234567 -> "1234 567", 999 -> "999".
QString groupedTotal(double total);

// The total text with the unit word at its end replaced by unit. The old word is told by its
// last letter: "mil" ends in l, "miles" in s, anything else counts as "km". Empty stays empty.
QString replaceUnitWord(const QString &totalText, const QString &unit);

} // namespace NumberFormat

#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

// The general number text: up to 15 significant digits, no grouping, no trailing zeros,
// ASCII "-" for negatives and the decimal separator of the locale (12.5 reads "12,5" in Swedish).
// Used wherever a number is shown or written.
QString generalNumberText(double value, const QLocale &locale = QLocale());
// The same text with '.' as separator, as Latin-1 characters; returns the length.
inline constexpr qsizetype generalNumberCapacity = 32;
qsizetype generalNumberChars(double value, char (&buffer)[generalNumberCapacity]);

// Reads text typed by the user: blanks around, an optional sign, digits and at most one decimal
// separator of the locale. No exponent, no digit grouping. Empty result when it is not a number.
std::optional<double> parseNumberText(const QString &text, const QLocale &locale = QLocale());
// The same rule with the separator given, for callers that read many numbers in a row.
std::optional<double> parseNumberText(QStringView text, QChar decimalSeparator);

// The locale's decimal separator as one character ('.' when the locale gives something longer).
QChar decimalSeparator(const QLocale &locale = QLocale());

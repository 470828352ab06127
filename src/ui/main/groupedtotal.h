#pragma once

#include <QString>

// A month total as the main window shows it: rounded to a whole number (a half rounds up)
// and, above three digits, one space before the last three: 1234.4 -> "1 234",
// 1234567 -> "1234 567", 999 -> "999".
QString groupedTotal(double total);

// The total text with the unit word at its end replaced by unit. The old word is told by its
// last letter: "mil" ends in l, "miles" in s, anything else counts as "km". Empty stays empty.
QString replaceUnitWord(const QString &totalText, const QString &unit);

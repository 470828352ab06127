#pragma once

#include <QList>

class QComboBox;

// The month and day lists of the dialogs' date fields.
namespace DateCombos {

// The twelve full month names of the regional settings, January first; none is selected.
void fillMonths(QComboBox *combo);
// The given day numbers as plain decimal text, each with its number as item data; none is
// selected. The list's signals stay quiet while it is refilled.
void fillDays(QComboBox *combo, const QList<int> &days);
// The days 1 to last.
QList<int> dayRange(int last);
// The number of the chosen day; 0 when none is chosen.
int chosenDay(const QComboBox *combo);

} // namespace DateCombos

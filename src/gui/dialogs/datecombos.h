#pragma once

#include <QDate>
#include <QList>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;
class YearSpinBox;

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

// The year, month and day fields of one date in an interval's dialog, with their captions.
struct DateFields {
    QGroupBox *box = nullptr;
    YearSpinBox *year = nullptr;
    QComboBox *month = nullptr;
    QComboBox *day = nullptr;
    QLabel *yearLabel = nullptr;
    QLabel *monthLabel = nullptr;
    QLabel *dayLabel = nullptr;
};
// The fields in a box of the parent, named after the prefix ("startYearSpin", ...).
DateFields createDateFields(QWidget *parent, const QString &prefix);
// The days of the chosen month, keeping the chosen day, or the month's last when it is shorter.
void refillDays(const DateFields &fields);
QDate chosenDate(const DateFields &fields);

} // namespace DateCombos

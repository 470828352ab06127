#include "gui/dialogs/datecombos.h"

#include <QComboBox>
#include <QLocale>
#include <QSignalBlocker>

namespace DateCombos {

void fillMonths(QComboBox *combo)
{
    const QSignalBlocker blocker(combo);
    // From the regional settings, not from the catalogue.
    const QLocale locale;
    for (int month = 1; month <= 12; ++month)
        combo->addItem(locale.standaloneMonthName(month, QLocale::LongFormat));
    combo->setCurrentIndex(-1);
}

void fillDays(QComboBox *combo, const QList<int> &days)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const int day : days)
        combo->addItem(QString::number(day), day);
    combo->setCurrentIndex(-1);
}

QList<int> dayRange(int last)
{
    QList<int> days;
    for (int day = 1; day <= last; ++day)
        days.append(day);
    return days;
}

int chosenDay(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

} // namespace DateCombos

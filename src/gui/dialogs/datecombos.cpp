#include "gui/dialogs/datecombos.h"

#include "gui/dialogs/yearspinbox.h"
#include "gui/namedwidget.h"
#include "journal/calendar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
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

DateFields createDateFields(QWidget *parent, const QString &prefix)
{
    DateFields fields;
    fields.box = named<QGroupBox>(prefix + QStringLiteral("DateBox"), parent);
    fields.year = named<YearSpinBox>(prefix + QStringLiteral("YearSpin"), fields.box);
    fields.month = named<QComboBox>(prefix + QStringLiteral("MonthCombo"), fields.box);
    fields.day = named<QComboBox>(prefix + QStringLiteral("DayCombo"), fields.box);
    fields.yearLabel = named<QLabel>(prefix + QStringLiteral("YearLabel"), fields.box);
    fields.monthLabel = named<QLabel>(prefix + QStringLiteral("MonthLabel"), fields.box);
    fields.dayLabel = named<QLabel>(prefix + QStringLiteral("DayLabel"), fields.box);
    return fields;
}

void refillDays(const DateFields &fields)
{
    const int position = fields.day->currentIndex();
    fillDays(fields.day, dayRange(Calendar::daysInMonth(fields.year->value(), fields.month->currentIndex() + 1)));
    const int days = fields.day->count();
    fields.day->setCurrentIndex(position < days ? position : days - 1);
}

QDate chosenDate(const DateFields &fields)
{
    return QDate(fields.year->value(), fields.month->currentIndex() + 1, chosenDay(fields.day));
}

} // namespace DateCombos

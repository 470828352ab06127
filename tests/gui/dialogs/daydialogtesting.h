#pragma once

#include "common/modaldialogdriver.h"
#include "common/testsupport.h"
#include "dialogcontrols.h"
#include "gui/dialogs/daydialog.h"
#include "gui/dialogs/triptablemodel.h"
#include "journal/journal.h"

#include <QComboBox>
#include <QLocale>
#include <QTableView>

#include <functional>

// Helpers shared by the day dialog tests.
namespace DialogTesting {

inline JournalDay dayWith(int year, int month, int day, const QList<Trip> &trips)
{
    return JournalDay { qint16(year), qint16(month), qint16(day), tripsDistance(trips, DistanceUnit::Kilometre),
        tripsRoute(trips), trips };
}

// Calls show (which runs the dialog modally), then act once the dialog is the active modal
// widget. Whatever act leaves open is cancelled; the driver's safety timer closes a dialog that
// would otherwise hang the test. True when act ran and nothing timed out.
inline bool runModal(DayDialog &dialog, const std::function<void()> &show, const std::function<void()> &act)
{
    bool acted = false;
    ModalDialogDriver driver([&](QDialog *modal) {
        if (modal != &dialog)
            return;
        acted = true;
        act();
        if (dialog.isVisible())
            dialog.reject();
    });
    show();
    return acted && !driver.timedOut();
}

inline bool runAdd(DayDialog &dialog, qint16 year, qint16 month, const std::function<void()> &act)
{
    return runModal(
        dialog, [&] { dialog.showMeNow(year, month); }, act);
}

inline bool runEdit(DayDialog &dialog, const JournalDay &day, const std::function<void()> &act)
{
    return runModal(
        dialog, [&] { dialog.showMeNow(day.year, day.month, day.day, day.distance, day.route, day.trips); }, act);
}

inline void selectDay(QWidget &d, int day)
{
    auto *combo = control<QComboBox>(d, "dayCombo");
    combo->setCurrentIndex(combo->findText(QString::number(day)));
}

inline TripTableModel *tripModel(QWidget &d)
{
    return qobject_cast<TripTableModel *>(control<QTableView>(d, "tripView")->model());
}

// Switches the environment to Swedish texts, the unit "mil" and a Swedish locale.
inline void useSwedish(TestEnvironment &env)
{
    env.preferences().setLanguage(Language::Swedish);
    env.preferences().setUnitWord(QStringLiteral("mil"));
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
}

} // namespace DialogTesting

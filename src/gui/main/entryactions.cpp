#include "gui/main/entryactions.h"

#include "core/clock.h"
#include "core/preferences.h"
#include "document/journaldocument.h"
#include "gui/dialogs/copydaydialog.h"
#include "gui/dialogs/placesdialog.h"
#include "gui/journalmessages.h"
#include "gui/main/daylistview.h"
#include "gui/main/journalbrowser.h"
#include "gui/messages.h"
#include "gui/mnemonics.h"
#include "gui/uitext.h"
#include "journal/journaldisplay.h"

#include <QAction>
#include <QMenu>

namespace {

void insertAfter(QMenu &menu, QAction *anchor, QAction *action)
{
    const QList<QAction *> actions = menu.actions();
    const qsizetype at = actions.indexOf(anchor);
    if (at >= 0 && at + 1 < actions.size())
        menu.insertAction(actions[at + 1], action);
    else
        menu.addAction(action);
}

} // namespace

EntryActions::EntryActions(JournalDocument &document, Preferences &preferences, JournalBrowser &browser,
    QMenu &editMenu, QAction *copyAfter, QAction *placesAfter, QWidget *window)
    : QObject(window)
    , m_document(document)
    , m_preferences(preferences)
    , m_browser(browser)
    , m_window(window)
    , m_copyDayAction(new QAction(window))
    , m_placesAction(new QAction(window))
{
    m_copyDayAction->setObjectName(QStringLiteral("copyDayAction"));
    m_placesAction->setObjectName(QStringLiteral("placesAction"));
    insertAfter(editMenu, copyAfter, m_copyDayAction);
    insertAfter(editMenu, placesAfter, m_placesAction);
    connect(m_copyDayAction, &QAction::triggered, this, &EntryActions::copyDay);
    connect(m_placesAction, &QAction::triggered, this, &EntryActions::editPlaces);

    // The list holds its own commands already, for their keys; the menu shows them with Copy day.
    QAbstractItemView *list = m_browser.dayList();
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    list->addAction(separator);
    list->addAction(m_copyDayAction);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(&m_browser, &JournalBrowser::daySelected, this, &EntryActions::setDayCommandsEnabled);
    setDayCommandsEnabled(false);
    applyTexts();
}

void EntryActions::applyTexts()
{
    m_copyDayAction->setText(Mnemonics::marked(m_preferences, TextId::CopyDayMenuItem));
    m_placesAction->setText(Mnemonics::marked(m_preferences, TextId::PlacesMenuItem));
}

void EntryActions::setDayCommandsEnabled(bool enabled)
{
    m_copyDayAction->setEnabled(enabled);
}

void EntryActions::copyDay()
{
    const std::optional<JournalDay> listed = m_browser.selectedDay();
    if (!listed) {
        Messages::inform(uiText(m_preferences, TextId::ChooseDayToCopy));
        m_browser.dayList()->setFocus();
        return;
    }
    const DayDate from = DayDate::of(*listed);
    // The first free date after the day, which is what a day copied is most often for.
    QDate offered(from.year, from.month, from.day);
    offered = offered.isValid() ? offered.addDays(1) : Clock::today();
    for (int tries = 0;
         tries < 366 && m_document.isDateTaken(qint16(offered.year()), qint16(offered.month()), qint16(offered.day()));
         ++tries)
        offered = offered.addDays(1);
    CopyDayDialog dialog(journalDateText(*listed), offered, m_preferences, m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QDate to = dialog.date();
    const DayDate target { qint16(to.year()), qint16(to.month()), qint16(to.day()) };
    if (JournalMessages::showStoreStatus(m_document.copyDay(from, target), m_preferences.language()))
        m_browser.showDay(target.year, target.month, target.day);
}

void EntryActions::editPlaces()
{
    PlacesDialog dialog(m_document.journal().places(), m_preferences, m_window);
    if (dialog.exec() == QDialog::Accepted)
        m_document.setPlaces(dialog.places());
}

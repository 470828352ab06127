/*
 * Builds the main window around a journal document and its preferences, and turns menu items,
 * buttons, keys and double clicks into dialogs or calls on the document. Changes come back as
 * signals of the document, which switch Save, Revert, the title's mark and the history item. The
 * build steps depend on each other: the browser needs the year panel and the edit and delete
 * actions made before it. Closing, session end and a request from outside go through one
 * UnsavedChanges object. The captions are set by applyTexts, which runs again after the settings
 * dialog.
 */
#include "gui/main/mainwindow.h"

#include "core/appinfo.h"
#include "core/clock.h"
#include "core/preferences.h"
#include "document/journaldocument.h"
#include "gui/dialogs/aboutdialog.h"
#include "gui/dialogs/checkjournaldialog.h"
#include "gui/dialogs/daydialog.h"
#include "gui/dialogs/employeedialog.h"
#include "gui/dialogs/historydialog.h"
#include "gui/dialogs/printintervaldialog.h"
#include "gui/dialogs/restoredialog.h"
#include "gui/dialogs/settingsdialog.h"
#include "gui/dialogs/statisticsdialog.h"
#include "gui/dialogs/vehicledialog.h"
#include "gui/journalmessages.h"
#include "gui/main/daylistview.h"
#include "gui/main/entryactions.h"
#include "gui/main/importaction.h"
#include "gui/main/journalbrowser.h"
#include "gui/main/journalmenu.h"
#include "gui/main/mainlayout.h"
#include "gui/main/outsidechanges.h"
#include "gui/main/unsavedchanges.h"
#include "gui/messages.h"
#include "gui/mnemonics.h"
#include "gui/qtlanguage.h"
#include "gui/savequestions.h"
#include "gui/twips.h"
#include "gui/uitext.h"
#include "gui/webopener.h"
#include "gui/windowfit.h"
#include "journal/backupsummary.h"

#include <QApplication>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

MainWindow::MainWindow(JournalDocument &document, Preferences &preferences, QWidget *parent)
    : QMainWindow(parent)
    , m_document(document)
    , m_preferences(preferences)
    , m_unsaved(std::make_unique<UnsavedChanges>(document, preferences))
{
    setObjectName(QStringLiteral("MainWindow"));
    // The desktop's mark of unsaved changes stands in the placeholder.
    setWindowTitle(AppInfo::title() + QStringLiteral("[*]"));

    buildMenus();
    buildStatusBar();
    buildStatistics();
    buildBrowser();
    buildOutsideChanges();
    // Comes after the browser and the menus, since it is handed the browser, the edit menu and two
    // actions of that menu.
    m_entryActions
        = new EntryActions(m_document, m_preferences, *m_browser, *m_editMenu, m_deleteAction, m_vehicleAction, this);

    // Needs everything built above: it uses the actions, the browser and the journal menu without
    // a check, and tests only the entry actions for null.
    applyTexts();
    // No day counts as selected at the start; from here on the browser's daySelected signal
    // switches the commands.
    setDayCommandsEnabled(false);
    // A journal handed over with unsaved changes (a save cut short, restored at start-up, or a
    // finding of the history that waits to be recorded).
    setSaveEnabled(m_document.isModified());
    // A load gives another history, or none.
    connect(&m_document, &JournalDocument::reset, this, &MainWindow::showHistoryAction);
    // The signal tells only of later changes, so the state at the start had to be read by hand
    // above.
    connect(&m_document, &JournalDocument::modifiedChanged, this, &MainWindow::setSaveEnabled);

    // The layout's sizes are in twips, 1/1440 of an inch, so at 96 dpi 15 twips make one pixel.
    // Width and height are converted each with its own resolution, as the two may differ.
    const qreal dpiX = m_browser->logicalDpiX();
    const qreal dpiY = m_browser->logicalDpiY();
    const QSize minimumClient = MainLayout::clientFromOuter({ MainLayout::minimumWidth, MainLayout::minimumHeight });
    // The minimum is set on the browser, not on the window: the window's layout adds the menu bar
    // and the status bar to it, and resizeEvent reads the sum from there.
    m_browser->setMinimumSize(
        Twips::toPixels(minimumClient.width(), dpiX), Twips::toPixels(minimumClient.height(), dpiY));
    // The design size is that of the client area alone, so the heights of the menu bar and the
    // status bar are added to reach the window's height.
    resize(Twips::toPixels(MainLayout::designClient.width(), dpiX),
        menuBar()->sizeHint().height() + Twips::toPixels(MainLayout::designClient.height(), dpiY)
            + statusBar()->sizeHint().height());
    // Comes after the resize, so that a remembered geometry replaces the design size and is not
    // overwritten by it.
    restoreWindowGeometry();

    // Logging off or shutting down must not lose unsaved days without the user's answer.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &manager) { m_unsaved->commitData(manager); });
}

void MainWindow::buildMenus()
{
    // Names the object and returns the same pointer with its own type, so one helper serves menus
    // and actions. The names stay the same in every language, while the captions change.
    auto named = [](auto *object, const char *name) {
        object->setObjectName(QLatin1String(name));
        return object;
    };

    m_fileMenu = named(menuBar()->addMenu(QString()), "fileMenu");
    m_revertAction = named(m_fileMenu->addAction(QString()), "revertAction");
    m_saveAction = named(m_fileMenu->addAction(QString()), "saveAction");
    m_saveAction->setShortcut(QKeySequence::Save);
    m_restoreAction = named(m_fileMenu->addAction(QString()), "restoreAction");
    m_fileMenu->addSeparator();
    m_printAction = named(m_fileMenu->addAction(QString()), "printAction");
    m_printAction->setShortcut(QKeySequence::Print);
    m_exportPdfAction = named(m_fileMenu->addAction(QString()), "exportPdfAction");
    m_exportCsvAction = named(m_fileMenu->addAction(QString()), "exportCsvAction");
    m_importAction = named(m_fileMenu->addAction(QString()), "importAction");
    connect(m_importAction, &QAction::triggered, this, [this] { ImportAction::run(m_document, m_preferences, this); });
    m_fileMenu->addSeparator();
    m_exitAction = named(m_fileMenu->addAction(QString()), "exitAction");
    m_exitAction->setShortcut(QKeySequence::Quit);
    m_journalMenu = new JournalMenu(m_document, m_preferences, m_fileMenu, m_revertAction, this);

    m_editMenu = named(menuBar()->addMenu(QString()), "editMenu");
    // Called while the edit menu is still empty, so that Undo, Redo and their separator stand
    // first in it. Later calls only exchange the two actions in place.
    buildUndoActions();
    // The day commands of the buttons, with their keys (Enter and Delete in the day list).
    m_addAction = named(m_editMenu->addAction(QString()), "addAction");
    // The first key of a list is the one the menu shows; the others work as well.
    m_addAction->setShortcuts({ QKeySequence(Qt::Key_Insert), QKeySequence(QKeySequence::New) });
    m_editAction = named(m_editMenu->addAction(QString()), "editAction");
    // Qt tells the main Return key from the Enter key of the number pad, so both are listed.
    m_editAction->setShortcuts({ QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) });
    m_deleteAction = named(m_editMenu->addAction(QString()), "deleteAction");
    m_deleteAction->setShortcut(QKeySequence::Delete);
    m_editMenu->addSeparator();
    m_settingsAction = named(m_editMenu->addAction(QString()), "settingsAction");
    m_userInfoAction = named(m_editMenu->addAction(QString()), "userInfoAction");
    m_vehicleAction = named(m_editMenu->addAction(QString()), "vehicleAction");

    m_helpMenu = named(menuBar()->addMenu(QString()), "helpMenu");
    m_webMenu = named(m_helpMenu->addMenu(QString()), "webMenu");
    m_productPageAction = named(m_webMenu->addAction(AppInfo::title()), "productPageAction");
    m_makerPageAction = named(m_webMenu->addAction(QString()), "makerPageAction");
    m_helpMenu->addSeparator();
    m_aboutAction = named(m_helpMenu->addAction(QString()), "aboutAction");

    connect(m_addAction, &QAction::triggered, this, &MainWindow::addButtonClicked);
    connect(m_editAction, &QAction::triggered, this, &MainWindow::editButtonClicked);
    connect(m_deleteAction, &QAction::triggered, this, &MainWindow::deleteButtonClicked);
    connect(m_revertAction, &QAction::triggered, this, &MainWindow::revertClicked);
    // The outside changes object does not exist yet at this point; the lambda reads the member
    // only when Save is chosen. When beforeSave answers false, nothing is saved.
    connect(m_saveAction, &QAction::triggered, this, [this] {
        if (m_outside->beforeSave())
            saveAsking(m_document, m_preferences, true);
    });
    connect(m_restoreAction, &QAction::triggered, this, &MainWindow::restoreClicked);
    // Exit takes the same way as the window's own close button: through closeEvent, with its
    // question about unsaved changes.
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
    connect(m_printAction, &QAction::triggered, this, &MainWindow::printClicked);
    connect(m_exportPdfAction, &QAction::triggered, this, &MainWindow::exportPdfClicked);
    connect(m_exportCsvAction, &QAction::triggered, this, &MainWindow::exportCsvClicked);
    connect(m_userInfoAction, &QAction::triggered, this, &MainWindow::userInfoClicked);
    connect(m_vehicleAction, &QAction::triggered, this, &MainWindow::vehicleClicked);
    connect(m_settingsAction, &QAction::triggered, this, &MainWindow::settingsClicked);
    connect(m_aboutAction, &QAction::triggered, this, &MainWindow::aboutClicked);
    connect(m_productPageAction, &QAction::triggered, this, [this] { openWebPage(AppInfo::productPageAddress()); });
    connect(m_makerPageAction, &QAction::triggered, this, [this] { openWebPage(AppInfo::makerHomeAddress()); });
}

// Shares its dialog with the two exports, which name a purpose while printing uses the constructor
// without one. Printing and the PDF export also hand over the journal's history; the CSV export
// does not.
void MainWindow::printClicked()
{
    PrintIntervalDialog dialog(m_document.journal(), m_preferences, this);
    dialog.setHistory(m_document.file().history());
    dialog.exec();
}

void MainWindow::userInfoClicked()
{
    EmployeeDialog dialog(m_preferences, this);
    dialog.exec();
}

// The vehicle is kept in the document, not in the preferences. The dialog starts from the
// journal's vehicle, and only an accepted dialog is written back with setVehicle.
void MainWindow::vehicleClicked()
{
    const Journal &journal = m_document.journal();
    VehicleDialog dialog(
        journal.vehicle(), odometerYears(journal, distanceUnitOf(m_preferences.unitWord())), m_preferences, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_document.setVehicle(dialog.vehicle());
        // The totals' amounts follow the vehicle's rates.
        m_browser->applySettings();
    }
}

void MainWindow::settingsClicked()
{
    {
        // The braces end the dialog's life before the language and the texts are applied below.
        // The unit change has to be taken over inside them, as it reads the converted days from
        // the dialog.
        SettingsDialog dialog(m_preferences, this);
        dialog.setHistoryStarted(m_document.file().historyInFile());
        dialog.setJournal(&m_document.journal());
        if (dialog.exec() == QDialog::Accepted)
            applyUnitChange(dialog);
    }
    // Runs after Cancel too, and simply hands the document the preference as it now stands. The
    // menu item is brought in line afterwards, because it asks the document and not the
    // preferences.
    m_document.setHistoryEnabled(m_preferences.keepHistory());
    showHistoryAction();
    // Confirmed or cancelled, the window takes over the current language and unit word.
    applyQtLanguage(m_preferences.language());
    // The captions are set after Qt's own language, and the browser takes over the settings last.
    applyTexts();
    m_browser->applySettings();
}

void MainWindow::applyUnitChange(const SettingsDialog &dialog)
{
    // Without converted days there is nothing to replace, and no empty step is put before the user
    // to undo.
    if (dialog.convertedDays().isEmpty())
        return;
    // The command is named with the unit word of the day it was made.
    const QString unitWord = m_preferences.unitWord().trimmed();
    const TextId text = dialog.convertsEveryDay() ? TextId::ConvertDistancesCommand : TextId::TripDaysFollowCommand;
    // The name is handed over as a function of the language, not as finished text, so that the
    // step can be named again when the language changes. The unit word is copied into it: a step
    // made with the word " km " is named with "km", even when the preference holds another word
    // later.
    m_document.replaceDaysUndoable(dialog.convertedDays(),
        [text, unitWord](Language language) { return catalogueText(text, language).arg(unitWord); });
}

void MainWindow::aboutClicked()
{
    AboutDialog dialog(m_preferences, this);
    dialog.exec();
}

void MainWindow::openWebPage(const QString &address)
{
    // When no browser opens, the message carries the address, so that the user can still enter it
    // by hand.
    if (!WebOpener::open(address))
        Messages::inform(uiText(m_preferences, TextId::BrowserFailed) + QStringLiteral(":\n\n") + address);
}

QLabel *MainWindow::monthTotalLabel() const
{
    return m_browser->monthTotalLabel();
}

void MainWindow::buildBrowser()
{
    // The year panel must exist by now, as the browser is given the pointer itself;
    // buildStatistics makes it.
    m_browser = new JournalBrowser(m_document, m_preferences, m_yearTotalPanel, this);
    setCentralWidget(m_browser);
    connect(m_browser, &JournalBrowser::daySelected, this, &MainWindow::setDayCommandsEnabled);
    // A double click, the button and the menu item all end in the same method, so the check for a
    // selected day is written only once.
    connect(m_browser->dayList(), &QAbstractItemView::doubleClicked, this, &MainWindow::editButtonClicked);
    connect(m_browser->addButton(), &QPushButton::clicked, this, &MainWindow::addButtonClicked);
    connect(m_browser->editButton(), &QPushButton::clicked, this, &MainWindow::editButtonClicked);
    connect(m_browser->deleteButton(), &QPushButton::clicked, this, &MainWindow::deleteButtonClicked);
    // Enter and the Delete key act on the selected day while the day list has the focus, so that
    // on a button or in the tree they keep their own meaning.
    for (QAction *action : { m_editAction, m_deleteAction }) {
        // Both calls are needed: the context limits the keys to the widgets that hold the action,
        // and adding the action to the day list makes the list one of them.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_browser->dayList()->addAction(action);
    }
}

void MainWindow::buildOutsideChanges()
{
    m_outside = new OutsideChanges(m_document, m_preferences, this);
    m_outside->setObjectName(QStringLiteral("outsideChanges"));
    connect(
        m_outside, &OutsideChanges::note, statusBar(), [this](const QString &text) { statusBar()->showMessage(text); });
    // Gives the unsaved changes the same check the Save command makes, so that a save made while
    // closing does not pass by changes from outside.
    m_unsaved->setBeforeSave([this] { return m_outside->beforeSave(); });
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    m_datePanel = new QLabel(bar);
    m_datePanel->setObjectName(QStringLiteral("datePanel"));
    m_timePanel = new QLabel(bar);
    m_timePanel->setObjectName(QStringLiteral("timePanel"));
    // Permanent widgets stand at the right end of the bar and are not covered by the passing
    // messages that showMessage puts there.
    for (QLabel *panel : { m_datePanel, m_timePanel }) {
        panel->setContentsMargins(6, 0, 6, 0);
        bar->addPermanentWidget(panel);
    }
    // Fills the panels at once, since the timer's first tick comes only a second later.
    updateClock();
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("clockTimer"));
    // With a tick each second, a new minute or a new date shows about a second late at most.
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &MainWindow::updateClock);
    m_clockTimer->start();
}

// Safe to repeat: each caption is set anew, and Undo and Redo are replaced, not added. A new menu
// item needs its line here, or it stays without a caption.
void MainWindow::applyTexts()
{
    const auto marked = [this](TextId id) { return Mnemonics::marked(m_preferences, id); };
    m_fileMenu->setTitle(marked(TextId::FileMenu));
    m_editMenu->setTitle(marked(TextId::EditMenu));
    m_helpMenu->setTitle(marked(TextId::HelpMenu));
    m_revertAction->setText(marked(TextId::Revert));
    m_saveAction->setText(marked(TextId::Save));
    m_restoreAction->setText(marked(TextId::RestoreMenuItem));
    m_printAction->setText(marked(TextId::Print));
    m_exportPdfAction->setText(marked(TextId::ExportPdfMenuItem));
    m_exportCsvAction->setText(marked(TextId::ExportCsvMenuItem));
    m_importAction->setText(marked(TextId::ImportMenuItem));
    m_exitAction->setText(marked(TextId::Exit));
    m_addAction->setText(marked(TextId::AddButton));
    m_editAction->setText(marked(TextId::EditButton));
    m_deleteAction->setText(marked(TextId::Delete));
    m_settingsAction->setText(marked(TextId::Settings));
    m_userInfoAction->setText(marked(TextId::EmployeeInformation));
    m_vehicleAction->setText(marked(TextId::VehicleMenuItem));
    m_webMenu->setTitle(marked(TextId::OnTheWebMenu));
    // The ampersand in front makes the first letter of the title its key in the menu. The title
    // itself is escaped, so that an ampersand of its own is not taken for such a mark.
    m_productPageAction->setText(u'&' + Mnemonics::escaped(AppInfo::title()));
    m_makerPageAction->setText(marked(TextId::OtherPrograms));
    m_aboutAction->setText(
        marked(TextId::About) + u' ' + Mnemonics::escaped(AppInfo::fullProductName()) + QStringLiteral("..."));
    // The commands on the stack are named in the language, and Undo and Redo made again with it.
    m_document.setLanguage(m_preferences.language());
    // Must follow setLanguage: the new actions take the name of the command from the stack when
    // they are made, and it should be in the new language by then.
    buildUndoActions();
    m_statisticsAction->setText(Mnemonics::marked(m_preferences, TextId::StatisticsMenu));
    m_checkJournalAction->setText(Mnemonics::marked(m_preferences, TextId::CheckJournalMenu));
    m_historyAction->setText(Mnemonics::marked(m_preferences, TextId::HistoryMenu));
    m_browser->applyTexts();
    m_journalMenu->applyTexts();
    if (m_entryActions)
        m_entryActions->applyTexts();
}

// --- Commands ---

void MainWindow::addButtonClicked()
{
    // The month shown, or none (the dialog then starts at today's month).
    const auto [year, month] = m_browser->listedMonth();
    // The dialog is given the document itself, and nothing is taken back from it here.
    DayDialog dialog(m_document, DayDialog::Mode::Add, m_preferences, this);
    dialog.showMeNow(year, month);
}

// Reached from the menu, the button, the keys, a double click and the journal check, so it looks
// for a selected day itself and does not count on the commands being disabled.
void MainWindow::editButtonClicked()
{
    const std::optional<JournalDay> listed = m_browser->selectedDay();
    if (!listed) {
        Messages::inform(uiText(m_preferences, TextId::ChooseDayToEdit));
        m_browser->dayList()->setFocus();
        return;
    }
    // The listed line supplies only the date. The distance, the route and the trips come from the
    // store, or from an empty JournalDay when the store has no such day.
    const qint16 year = listed->year;
    const qint16 month = listed->month;
    const qint16 day = listed->day;
    // The store holds the exact distance and the route with its line breaks; the line shows
    // both only as text. A day without a distance is handed over as -2.
    const JournalDay stored = m_document.journal().day(year, month, day).value_or(JournalDay {});
    // Any distance below zero counts as none, while zero is a distance: -1 becomes noDistance, 0
    // stays 0 and 12.5 stays 12.5.
    const double distance = stored.distance < 0 ? noDistance : stored.distance;

    DayDialog dialog(m_document, DayDialog::Mode::Edit, m_preferences, this);
    dialog.showMeNow(year, month, day, distance, stored.route, stored.trips);
}

void MainWindow::deleteButtonClicked()
{
    const std::optional<JournalDay> listed = m_browser->selectedDay();
    if (!listed) {
        Messages::inform(uiText(m_preferences, TextId::ChooseDayToDelete));
        m_browser->dayList()->setFocus();
        return;
    }
    // Only a clear Yes goes on; any other answer leaves the day where it is.
    if (Messages::ask(uiText(m_preferences, TextId::ConfirmDelete), { Messages::Button::Yes, Messages::Button::No },
            Messages::Icon::Critical, Messages::Button::No)
        != Messages::Button::Yes)
        return;
    // The day is removed by its date alone, and the outcome the document reports is handed on to
    // be shown in the current language.
    JournalMessages::showStoreStatus(m_document.removeDay(DayDate::of(*listed)), m_preferences.language());
}

void MainWindow::revertClicked()
{
    // Asks without looking for unsaved changes first, since setSaveEnabled switches this command
    // together with Save.
    if (Messages::ask(uiText(m_preferences, TextId::ConfirmRevert), { Messages::Button::Yes, Messages::Button::No },
            Messages::Icon::Critical, Messages::Button::No)
        != Messages::Button::Yes)
        return;
    JournalMessages::showLoadReport(m_document.revert(), m_preferences.language());
}

void MainWindow::restoreClicked()
{
    const Language language = m_preferences.language();
    // An empty folder name means there is nowhere to look. It is treated like a folder without
    // backups, and no JournalBackups is made for it.
    const QString backupFolder = m_document.file().backupFolder();
    const QList<BackupSummary> backups
        = backupFolder.isEmpty() ? QList<BackupSummary>() : summarizeBackups(JournalBackups(backupFolder));
    if (backups.isEmpty()) {
        JournalMessages::showNoBackups(language);
        return;
    }
    // Declared outside the braces so that the path outlives the dialog, which is gone before the
    // question and the report below appear.
    QString chosen;
    {
        RestoreDialog dialog(backups, m_preferences, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        chosen = dialog.chosenPath();
    }
    // The order of the tests matters: without a chosen path the method ends silently, and the
    // question comes only when there are unsaved changes to lose.
    if (chosen.isEmpty() || (m_document.isModified() && !JournalMessages::confirmRestore(language)))
        return;
    // The backup is an unsaved change: Save writes it to the data file, Revert drops it.
    JournalMessages::showLoadReport(m_document.restoreBackup(chosen), language);
}

bool MainWindow::confirmClose()
{
    return m_unsaved->confirmClose();
}

bool MainWindow::sessionEnding(bool mayAsk)
{
    return m_unsaved->sessionEnding(mayAsk);
}

void MainWindow::offerRecovery()
{
    m_unsaved->offerRecovery();
}

bool MainWindow::closeOnRequest()
{
    // The changes have to be dealt with before close, because close runs closeEvent and with it
    // confirmClose. The answer returned is this one, not that of close: after false the window may
    // be closed or still open, as the user decided.
    const bool ended = m_unsaved->endOnRequest();
    close();
    return ended;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open. Nothing has been stored or closed at this point,
    // so the user goes on as before.
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Stored under the present arrangement of screens, the same key restoreWindowGeometry reads at
    // the next start.
    m_preferences.setMainWindowGeometry(saveGeometry(), WindowFit::screenArrangement());
    // The program ends with its main window.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    // Qt ends the program when its last visible window closes, so one left open would keep it
    // running. This window is passed over because it is already in the middle of closing.
    for (QWidget *window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
}

void MainWindow::setSaveEnabled(bool enabled)
{
    m_revertAction->setEnabled(enabled);
    m_saveAction->setEnabled(enabled);
    // Save is enabled exactly while there is something unsaved.
    setWindowModified(enabled);
}

// Keeps the buttons and the menu items in step. A disabled action does not answer its keys either,
// so Enter and Delete in the list rest together with the buttons.
void MainWindow::setDayCommandsEnabled(bool enabled)
{
    m_browser->editButton()->setEnabled(enabled);
    m_browser->deleteButton()->setEnabled(enabled);
    m_editAction->setEnabled(enabled);
    m_deleteAction->setEnabled(enabled);
}

void MainWindow::restoreWindowGeometry()
{
    // Each arrangement of screens (the laptop alone, or with its monitor) has a place of its own.
    WindowFit::restoreGeometry(this, m_preferences.mainWindowGeometry(WindowFit::screenArrangement()));
}

// --- Layout ---

bool MainWindow::event(QEvent *event)
{
    // The list's own font follows the desktop's (which only windows are told of); its columns,
    // the headings and the tree follow through columnsMoved.
    // Handled after the window's own handling, which gives the other controls the new font.
    const bool handled = QMainWindow::event(event);
    // Events can arrive while the window is still being built, before there is a browser; hence
    // the test of the pointer.
    if (event->type() == QEvent::ApplicationFontChange && m_browser)
        m_browser->dayList()->setFont(DayListView::listFont(QApplication::font()));
    return handled;
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Without a window manager to hold it, the window can be made smaller than its minimum;
    // it then springs back, as the resize rules ask.
    const QSize minimum = layout() ? layout()->minimumSize() : minimumSize();
    // The correction waits for the event loop, so that the window is not resized from within its
    // own resize event. Each side grows only where it is too small: with a minimum of 600 by 400,
    // a window of 500 by 450 becomes 600 by 450. The resize event that follows finds nothing left
    // to correct. A minimized window is left alone.
    if (!isMinimized() && (width() < minimum.width() || height() < minimum.height()))
        QTimer::singleShot(0, this, [this, minimum] { resize(size().expandedTo(minimum)); });
}

void MainWindow::updateClock()
{
    // Read once for both panels, so that the date and the time belong to the same moment even at
    // midnight.
    const QDateTime now = Clock::now();
    // Made anew at each tick, so it follows the application's default locale when that changes.
    const QLocale locale;
    m_datePanel->setText(locale.toString(now.date(), QLocale::ShortFormat));
    m_timePanel->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

// --- Undo and redo ---

MainWindow::~MainWindow() = default;

void MainWindow::buildUndoActions()
{
    // The stack's own actions name the command they undo or redo by its text; the prefix is in
    // the current language, so a change of language makes them again in place of the old ones.
    QUndoStack *stack = m_document.undoStack();
    // The action made by the stack follows it by itself: it is enabled only while there is
    // something to undo, and its text changes with the command.
    QAction *undo = stack->createUndoAction(this, Mnemonics::marked(m_preferences, TextId::UndoMenuItem));
    undo->setObjectName(QStringLiteral("undoAction"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction *redo = stack->createRedoAction(this, Mnemonics::marked(m_preferences, TextId::RedoMenuItem));
    redo->setObjectName(QStringLiteral("redoAction"));
    // The desktop's Redo first (shown in the menu), then both keys most programs take for it.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // Keys the desktop already lists are not added twice: if it gives only Ctrl+Y, the list
    // becomes Ctrl+Y and Ctrl+Shift+Z.
    for (const QKeySequence &keys :
        { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) }) {
        if (!redoKeys.contains(keys))
            redoKeys.append(keys);
    }
    redo->setShortcuts(redoKeys);
    // The old Undo marks the place, so the new pair is inserted before it first and the old one
    // deleted afterwards; a deleted action leaves its menu by itself. The first call finds no old
    // pair and adds the separator too, which later calls leave as it is.
    if (m_undoAction) {
        m_editMenu->insertActions(m_undoAction, { undo, redo });
        delete m_undoAction;
        delete m_redoAction;
    } else {
        m_editMenu->addActions({ undo, redo });
        m_editMenu->addSeparator();
    }
    // The old pointers are dangling after the deletes, and the next change of language uses these
    // members again.
    m_undoAction = undo;
    m_redoAction = redo;
}

// --- Export ---

void MainWindow::exportPdfClicked()
{
    PrintIntervalDialog dialog(m_document.journal(), m_preferences, PrintIntervalDialog::Purpose::ExportPdf, this);
    dialog.setHistory(m_document.file().history());
    dialog.exec();
}

void MainWindow::exportCsvClicked()
{
    PrintIntervalDialog dialog(m_document.journal(), m_preferences, PrintIntervalDialog::Purpose::ExportCsv, this);
    dialog.exec();
}

// --- Statistics, check and history ---

void MainWindow::buildStatistics()
{
    // Relies on buildMenus having made the edit menu; the new items follow the ones already there.
    m_editMenu->addSeparator();
    m_statisticsAction = m_editMenu->addAction(QString());
    m_statisticsAction->setObjectName(QStringLiteral("statisticsAction"));
    connect(m_statisticsAction, &QAction::triggered, this, &MainWindow::statisticsClicked);
    m_checkJournalAction = m_editMenu->addAction(QString());
    m_checkJournalAction->setObjectName(QStringLiteral("checkJournalAction"));
    connect(m_checkJournalAction, &QAction::triggered, this, &MainWindow::checkJournalClicked);
    // In the menu only while the journal keeps a history.
    m_historyAction = new QAction(this);
    m_historyAction->setObjectName(QStringLiteral("historyAction"));
    connect(m_historyAction, &QAction::triggered, this, &MainWindow::historyClicked);
    // Decides whether the item stands in the menu at the start. It is decided again when the
    // document is reset and after the settings dialog.
    showHistoryAction();

    // Left of the date and the time.
    m_yearTotalPanel = new QLabel(statusBar());
    m_yearTotalPanel->setObjectName(QStringLiteral("yearTotalPanel"));
    m_yearTotalPanel->setContentsMargins(6, 0, 6, 0);
    statusBar()->insertPermanentWidget(0, m_yearTotalPanel);
}

void MainWindow::statisticsClicked()
{
    StatisticsDialog dialog(m_document.journal(), m_preferences, statisticsYear(), this);
    dialog.exec();
}

// Compares the menu with the document and acts only where they differ, so it can be called at any
// time and as often as needed. The action itself lives on while it is out of the menu.
void MainWindow::showHistoryAction()
{
    const bool shown = m_editMenu->actions().contains(m_historyAction);
    if (m_document.file().keepsHistory() && !shown)
        m_editMenu->addAction(m_historyAction);
    else if (!m_document.file().keepsHistory() && shown)
        m_editMenu->removeAction(m_historyAction);
}

void MainWindow::historyClicked()
{
    HistoryDialog dialog(m_document.file().history(), m_preferences, this);
    dialog.exec();
}

void MainWindow::checkJournalClicked()
{
    CheckJournalDialog dialog(m_document.journal(), m_preferences, this);
    dialog.exec();
    // A finding opened: its day is shown in the list and opened for editing.
    if (const std::optional<QDate> date = dialog.openedDate()) {
        m_browser->showDay(qint16(date->year()), qint16(date->month()), qint16(date->day()));
        // The day may not be in the list after all. Then the commands are switched off and no
        // dialog opens, where editButtonClicked would ask the user to choose a day.
        const bool selected = m_browser->dayList()->selectionModel()->hasSelection();
        setDayCommandsEnabled(selected);
        if (selected)
            editButtonClicked();
    }
}

// A chosen year of 0 stands for no choice, which lets the test below pass on to the journal's
// years.
int MainWindow::statisticsYear() const
{
    // The year of the node the user chose, else the newest year of the journal, else this year.
    if (const qint16 chosen = m_browser->chosenYear())
        return chosen;
    // The order of the years is not relied on, so the largest is searched for: with 2021, 2023 and
    // 2022 and no year chosen, the answer is 2023. An empty journal gives the current year.
    const QList<qint16> years = m_document.journal().years();
    if (!years.isEmpty())
        return *std::max_element(years.begin(), years.end());
    return Clock::today().year();
}

#include "gui/main/mainwindow.h"

#include "core/appinfo.h"
#include "core/clock.h"
#include "core/messages.h"
#include "core/preferences.h"
#include "core/webopener.h"
#include "journal/journal.h"
#include "journal/journalfile.h"
#include "journal/journalstatistics.h"
#include "journal/numberformat.h"
#include "gui/dialogs/daydialog.h"
#include "gui/dialogs/aboutdialog.h"
#include "gui/dialogs/printintervaldialog.h"
#include "gui/dialogs/settingsdialog.h"
#include "gui/dialogs/employeedialog.h"
#include "gui/journalmessages.h"
#include "gui/main/mainlayout.h"
#include "gui/qtlanguage.h"
#include "gui/twips.h"
#include "gui/uitext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QSessionManager>
#include <QSet>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// Tree nodes keep their key, year and month (0 for a year node); day lines their date.
constexpr int keyRole = Qt::UserRole;
constexpr int yearRole = Qt::UserRole + 1;
constexpr int monthRole = Qt::UserRole + 2;
constexpr int dayRole = Qt::UserRole + 3;

// Columns of a day line, counted from 0: date 0-9, distance 11-16, route from 18.
constexpr int distanceColumn = 11;
constexpr int distanceWidth = 6;
constexpr int routeColumn = 18;

QString monthName(int month)
{
    // A month named on its own: the stand-alone form, which the day dialog lists too (Polish
    // "styczeń", where the form used inside a date is "stycznia").
    const QString name = QLocale().standaloneMonthName(month, QLocale::LongFormat);
    // A month outside 1-12 can only come from a hand-edited file; show its number then.
    return name.isEmpty() ? QString::number(month) : name;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A route may hold line breaks; the list shows each as a pilcrow so that a day keeps one line.
QString oneLine(QString route)
{
    route.replace(QLatin1String("\r\n"), QStringLiteral("\u00B6"));
    route.replace(QLatin1Char('\r'), QChar(0x00B6));
    route.replace(QLatin1Char('\n'), QChar(0x00B6));
    return route;
}

QString dayLine(const JournalDay &day, const QString &distance)
{
    return QString::number(day.year) + u'-' + twoDigits(day.month) + u'-' + twoDigits(day.day) + u' '
        + distance.rightJustified(distanceWidth, u' ') + u' ' + oneLine(day.route);
}

Messages::Button ask(
    const QString &text, const QList<Messages::Button> &buttons, Messages::Icon icon, Messages::Button defaultButton)
{
    Messages::Request request;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    request.defaultButton = defaultButton;
    return Messages::show(request);
}

QFrame *makeLine(const QString &name, QPalette::ColorRole role, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(role);
    return line;
}

} // namespace

MainWindow::MainWindow(Journal &journal, JournalFile &file, Preferences &preferences, QWidget *parent)
    : QMainWindow(parent)
    , m_journal(journal)
    , m_file(file)
    , m_preferences(preferences)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(AppInfo::title());

    buildMenus();
    buildControls();
    buildStatusBar();

    applyTexts();
    m_total->clear();
    refreshTree();
    setDayCommandsEnabled(false);
    setSaveEnabled(false);

    const qreal dpiX = m_client->logicalDpiX();
    const qreal dpiY = m_client->logicalDpiY();
    const QSize minimumClient = MainLayout::clientFromOuter({ MainLayout::minimumWidth, MainLayout::minimumHeight });
    m_client->setMinimumSize(
        Twips::toPixels(minimumClient.width(), dpiX), Twips::toPixels(minimumClient.height(), dpiY));
    resize(Twips::toPixels(MainLayout::designClient.width(), dpiX),
        menuBar()->sizeHint().height() + Twips::toPixels(MainLayout::designClient.height(), dpiY)
            + statusBar()->sizeHint().height());

    // Logging off or shutting down must not lose unsaved days without the user's answer.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &MainWindow::commitData);
}

void MainWindow::buildMenus()
{
    auto named = [](auto *object, const char *name) {
        object->setObjectName(QLatin1String(name));
        return object;
    };

    m_fileMenu = named(menuBar()->addMenu(QString()), "mnuFile");
    m_revertAction = named(m_fileMenu->addAction(QString()), "mnuRevert");
    m_saveAction = named(m_fileMenu->addAction(QString()), "mnuFileSaveAll");
    m_saveAction->setShortcut(QKeySequence::Save);
    named(m_fileMenu->addSeparator(), "mnuFileBar4");
    m_printAction = named(m_fileMenu->addAction(QString()), "mnuFilePrint");
    named(m_fileMenu->addSeparator(), "mnuFileBar1");
    m_exitAction = named(m_fileMenu->addAction(QString()), "mnuFileExit");
    m_exitAction->setShortcut(QKeySequence::Quit);

    m_editMenu = named(menuBar()->addMenu(QString()), "mnuEdit");
    m_settingsAction = named(m_editMenu->addAction(QString()), "mnuSettings");
    m_userInfoAction = named(m_editMenu->addAction(QString()), "mnuUserInfo");

    m_helpMenu = named(menuBar()->addMenu(QString()), "mnuHelp");
    m_webMenu = named(m_helpMenu->addMenu(QString()), "mnuWeb");
    m_productPageAction = named(m_webMenu->addAction(AppInfo::title()), "mnuRalloWeb");
    m_makerPageAction = named(m_webMenu->addAction(QString()), "mnuOther");
    named(m_helpMenu->addSeparator(), "mnuHelpBar1");
    m_aboutAction = named(m_helpMenu->addAction(QString()), "mnuHelpAbout");

    connect(m_revertAction, &QAction::triggered, this, &MainWindow::revertClicked);
    connect(m_saveAction, &QAction::triggered, this, &MainWindow::saveClicked);
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
    connect(m_printAction, &QAction::triggered, this, &MainWindow::printClicked);
    connect(m_userInfoAction, &QAction::triggered, this, &MainWindow::userInfoClicked);
    connect(m_settingsAction, &QAction::triggered, this, &MainWindow::settingsClicked);
    connect(m_aboutAction, &QAction::triggered, this, &MainWindow::aboutClicked);
    connect(m_productPageAction, &QAction::triggered, this, [this] { openWebPage(AppInfo::productPageAddress()); });
    connect(m_makerPageAction, &QAction::triggered, this, [this] { openWebPage(AppInfo::makerHomeAddress()); });
}

void MainWindow::printClicked()
{
    PrintIntervalDialog dialog(m_journal, m_preferences, this);
    dialog.exec();
}

void MainWindow::userInfoClicked()
{
    EmployeeDialog dialog(m_preferences, this);
    dialog.exec();
}

void MainWindow::settingsClicked()
{
    {
        SettingsDialog dialog(m_preferences, this);
        dialog.exec();
    }
    // Confirmed or cancelled, the window takes over the current language and unit word. The rest
    // of the total keeps its language until a month is listed again.
    applyQtLanguage(m_preferences.language());
    applyTexts();
    m_total->setText(NumberFormat::replaceUnitWord(m_total->text(), m_preferences.unitWord()));
}

void MainWindow::aboutClicked()
{
    AboutDialog dialog(m_preferences, this);
    dialog.exec();
}

void MainWindow::openWebPage(const QString &address)
{
    if (!WebOpener::open(address))
        Messages::inform(uiText(m_preferences, TextId::BrowserFailed) + QStringLiteral(":\n\n") + address);
}

void MainWindow::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    m_client->installEventFilter(this);

    m_upperLine = makeLine(QStringLiteral("Line3"), QPalette::Dark, m_client);
    m_lowerLine = makeLine(QStringLiteral("Line4"), QPalette::Base, m_client);

    m_tree = new QTreeWidget(m_client);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);

    m_dateHeading = new QLabel(m_client);
    m_dateHeading->setObjectName(QStringLiteral("Label6"));
    m_unitHeading = new QLabel(m_client);
    m_unitHeading->setObjectName(QStringLiteral("Label4"));
    // Distances stand right-aligned in their column, so their unit does too.
    m_unitHeading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_routeHeading = new QLabel(m_client);
    m_routeHeading->setObjectName(QStringLiteral("Label5"));

    m_list = new QListWidget(m_client);
    m_list->setObjectName(QStringLiteral("List1"));
    QFont fixed(QStringLiteral("Courier New"), 9);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    m_list->setFont(fixed);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);

    m_total = new QLabel(m_client);
    m_total->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);

    m_deleteButton = new QPushButton(m_client);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_editButton = new QPushButton(m_client);
    m_editButton->setObjectName(QStringLiteral("editButton"));
    m_addButton = new QPushButton(m_client);
    m_addButton->setObjectName(QStringLiteral("addButton"));

    // The user's clicks and arrow keys; selections made by the code are guarded.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { nodeClicked(node); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        if (!m_selectingNode)
            nodeClicked(node);
    });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &MainWindow::dayListClicked);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &MainWindow::editButtonClicked);
    connect(m_addButton, &QPushButton::clicked, this, &MainWindow::addButtonClicked);
    connect(m_editButton, &QPushButton::clicked, this, &MainWindow::editButtonClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &MainWindow::deleteButtonClicked);
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    m_datePanel = new QLabel(bar);
    m_datePanel->setObjectName(QStringLiteral("datePanel"));
    m_timePanel = new QLabel(bar);
    m_timePanel->setObjectName(QStringLiteral("timePanel"));
    for (QLabel *panel : { m_datePanel, m_timePanel }) {
        panel->setContentsMargins(6, 0, 6, 0);
        bar->addPermanentWidget(panel);
    }
    updateClock();
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("clockTimer"));
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &MainWindow::updateClock);
    m_clockTimer->start();
}

void MainWindow::applyTexts()
{
    m_fileMenu->setTitle(uiText(m_preferences, TextId::FileMenu));
    m_editMenu->setTitle(uiText(m_preferences, TextId::EditMenu));
    m_helpMenu->setTitle(uiText(m_preferences, TextId::HelpMenu));
    m_revertAction->setText(uiText(m_preferences, TextId::Revert));
    m_saveAction->setText(uiText(m_preferences, TextId::Save));
    m_printAction->setText(uiText(m_preferences, TextId::Print));
    m_exitAction->setText(uiText(m_preferences, TextId::Exit));
    m_settingsAction->setText(uiText(m_preferences, TextId::Settings));
    m_userInfoAction->setText(uiText(m_preferences, TextId::EmployeeInformation));
    m_webMenu->setTitle(uiText(m_preferences, TextId::OnTheWebMenu));
    m_makerPageAction->setText(uiText(m_preferences, TextId::OtherPrograms));
    m_aboutAction->setText(
        uiText(m_preferences, TextId::About) + u' ' + AppInfo::fullProductName() + QStringLiteral("..."));
    m_dateHeading->setText(uiText(m_preferences, TextId::DateHeading));
    m_unitHeading->setText(m_preferences.unitWord());
    m_routeHeading->setText(uiText(m_preferences, TextId::RouteHeading));
    m_deleteButton->setText(uiText(m_preferences, TextId::Delete));
    m_editButton->setText(uiText(m_preferences, TextId::EditButton));
    m_addButton->setText(uiText(m_preferences, TextId::AddButton));
    layoutControls(); // the buttons fit their captions
}

// --- Browser ---

void MainWindow::refreshTree()
{
    const QSignalBlocker listBlocker(m_list);
    m_list->clear();

    // Years the user had opened stay open through the rebuild.
    QSet<int> openYears;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *yearNode = m_tree->topLevelItem(i);
        if (yearNode->isExpanded())
            openYears.insert(yearNode->data(0, yearRole).toInt());
    }

    m_selectingNode = true;
    m_tree->clear();
    bool listed = false;
    for (const qint16 year : m_journal.years()) {
        auto *yearNode = new QTreeWidgetItem(m_tree, { QString::number(year) });
        yearNode->setData(0, keyRole, QString(QStringLiteral("ar") + QString::number(year)));
        yearNode->setData(0, yearRole, year);
        yearNode->setData(0, monthRole, 0);
        for (const qint16 month : m_journal.months(year)) {
            auto *monthNode = new QTreeWidgetItem(yearNode, { monthName(month) });
            monthNode->setData(
                0, keyRole, QString(QString::number(year) + u' ' + QString::number(month) + QStringLiteral("node")));
            monthNode->setData(0, yearRole, year);
            monthNode->setData(0, monthRole, month);
            if (!listed) {
                listed = true;
                yearNode->setExpanded(true);
                m_tree->setCurrentItem(monthNode);
                showMonth(year, month);
            }
        }
        if (openYears.contains(year))
            yearNode->setExpanded(true);
    }
    m_selectingNode = false;
    if (m_tree->currentItem())
        m_tree->scrollToItem(m_tree->currentItem());
    // An empty journal has no month to total; a total left from before would be wrong.
    if (!listed)
        m_total->clear();
}

void MainWindow::showMonth(qint16 year, qint16 month)
{
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    const QLocale locale;
    // Summed as the statistics sum a month, so that both show the same total.
    DistanceSummary summary;
    for (const JournalDay &day : m_journal.daysOfMonth(year, month)) {
        // Distance -1 without a route stands for no day (only a hand-edited file holds one).
        if (day.route.isEmpty() && day.distance == -1)
            continue;
        summary.add(day);
        QString distance;
        if (day.distance >= 0)
            distance = journalDistanceText(day.distance, NumberFormat::decimalSeparator(locale));
        auto *line = new QListWidgetItem(dayLine(day, distance), m_list);
        line->setData(yearRole, day.year);
        line->setData(monthRole, day.month);
        line->setData(dayRole, day.day);
    }
    if (m_list->count() == 0)
        m_total->clear();
    else
        m_total->setText(uiText(m_preferences, TextId::Total) + u' ' + NumberFormat::groupedTotal(summary.total) + u' '
            + m_preferences.unitWord());
}

void MainWindow::selectMonthNode(qint16 year, qint16 month)
{
    QTreeWidgetItem *match = nullptr;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        QTreeWidgetItem *node = *it;
        if (node->parent() && node->data(0, yearRole).toInt() == year && node->data(0, monthRole).toInt() == month)
            match = node;
    }
    m_selectingNode = true;
    if (match) {
        match->parent()->setExpanded(true);
        m_tree->setCurrentItem(match);
        m_tree->scrollToItem(match);
    } else {
        // The month is gone (its last day deleted): no node stands for what is listed.
        m_tree->setCurrentItem(nullptr);
        m_tree->clearSelection();
    }
    m_selectingNode = false;
}

void MainWindow::selectDay(qint16 day)
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *line = m_list->item(row);
        if (line->data(dayRole).toInt() == day) {
            m_list->setCurrentItem(line); // raises the list's selection behaviour
            m_list->scrollToItem(line);
            return;
        }
    }
}

void MainWindow::nodeClicked(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (!node->parent()) {
        // A year: nothing to list. Edit and Delete keep their state.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        m_total->clear();
        return;
    }
    showMonth(
        static_cast<qint16>(node->data(0, yearRole).toInt()), static_cast<qint16>(node->data(0, monthRole).toInt()));
    setDayCommandsEnabled(false);
}

void MainWindow::dayListClicked()
{
    setDayCommandsEnabled(!m_list->selectedItems().isEmpty());
}

// --- Commands ---

void MainWindow::addButtonClicked()
{
    // The month shown, or none (the dialog then starts at today's month).
    qint16 year = 0;
    qint16 month = 0;
    if (m_list->count() > 0) {
        const QListWidgetItem *first = m_list->item(0);
        year = static_cast<qint16>(first->data(yearRole).toInt());
        month = static_cast<qint16>(first->data(monthRole).toInt());
    }
    DayDialog dialog(m_journal, DayDialog::Mode::Add, m_preferences, this);
    dialog.showMeNow(year, month);
    if (dialog.hasChanged())
        dayStored(dialog.getYear(), dialog.getMonth(), dialog.getDay());
}

void MainWindow::editButtonClicked()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        Messages::inform(uiText(m_preferences, TextId::ChooseDayToEdit));
        m_list->setFocus();
        return;
    }
    const qint16 year = static_cast<qint16>(selected.front()->data(yearRole).toInt());
    const qint16 month = static_cast<qint16>(selected.front()->data(monthRole).toInt());
    const qint16 day = static_cast<qint16>(selected.front()->data(dayRole).toInt());
    // The store holds the exact distance and the route with its line breaks; the line shows
    // both only as text. A day without a distance is handed over as -2.
    const JournalDay stored = m_journal.day(year, month, day).value_or(JournalDay {});
    const double distance = stored.distance < 0 ? noDistance : stored.distance;

    DayDialog dialog(m_journal, DayDialog::Mode::Edit, m_preferences, this);
    dialog.showMeNow(year, month, day, distance, stored.route);
    if (dialog.hasChanged())
        dayStored(dialog.getYear(), dialog.getMonth(), dialog.getDay());
}

void MainWindow::deleteButtonClicked()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        Messages::inform(uiText(m_preferences, TextId::ChooseDayToDelete));
        m_list->setFocus();
        return;
    }
    if (ask(uiText(m_preferences, TextId::ConfirmDelete), { Messages::Button::Yes, Messages::Button::No },
            Messages::Icon::Critical, Messages::Button::No)
        != Messages::Button::Yes)
        return;
    const qint16 year = static_cast<qint16>(selected.front()->data(yearRole).toInt());
    const qint16 month = static_cast<qint16>(selected.front()->data(monthRole).toInt());
    const qint16 day = static_cast<qint16>(selected.front()->data(dayRole).toInt());
    JournalMessages::showStoreStatus(m_journal.remove(year, month, day), m_preferences.language());
    refreshTree();
    showMonth(year, month);
    selectMonthNode(year, month);
    setSaveEnabled(true);
}

bool MainWindow::saveClicked()
{
    // A failed save has shown its message; the changes stay and can be saved again.
    if (!JournalMessages::showSaveResult(m_file.save(m_journal), m_preferences.language()))
        return false;
    setSaveEnabled(false);
    return true;
}

void MainWindow::revertClicked()
{
    if (ask(uiText(m_preferences, TextId::ConfirmRevert), { Messages::Button::Yes, Messages::Button::No },
            Messages::Icon::Critical, Messages::Button::No)
        != Messages::Button::Yes)
        return;
    JournalMessages::showLoadReport(m_file.load(m_journal), m_preferences.language());
    refreshTree();
    setSaveEnabled(false);
}

void MainWindow::dayStored(qint16 year, qint16 month, qint16 day)
{
    refreshTree();
    showMonth(year, month);
    selectMonthNode(year, month);
    selectDay(day);
    setSaveEnabled(true);
}

bool MainWindow::confirmClose()
{
    if (!m_journal.isChanged())
        return true;
    switch (ask(uiText(m_preferences, TextId::SaveChanges),
        { Messages::Button::Yes, Messages::Button::No, Messages::Button::Cancel }, Messages::Icon::Question,
        Messages::Button::Cancel)) {
    case Messages::Button::Yes:
        return saveClicked();
    case Messages::Button::No:
        m_journal.clearChanged();
        return true;
    case Messages::Button::Cancel:
    case Messages::Button::Ok:
        break;
    }
    return false;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with its main window.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
}

void MainWindow::commitData(QSessionManager &manager)
{
    if (!m_journal.isChanged())
        return;
    const bool mayAsk = manager.allowsInteraction();
    const bool mayEnd = sessionEnding(mayAsk);
    if (mayAsk)
        manager.release();
    if (!mayEnd)
        manager.cancel();
}

bool MainWindow::sessionEnding(bool mayAsk)
{
    if (mayAsk)
        return confirmClose();
    // Not allowed to ask: keeping the days the user typed beats losing them.
    if (m_journal.isChanged())
        saveClicked();
    return true;
}

void MainWindow::setSaveEnabled(bool enabled)
{
    m_revertAction->setEnabled(enabled);
    m_saveAction->setEnabled(enabled);
}

void MainWindow::setDayCommandsEnabled(bool enabled)
{
    m_editButton->setEnabled(enabled);
    m_deleteButton->setEnabled(enabled);
}

// --- Layout ---

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutControls();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Without a window manager to hold it, the window can be made smaller than its minimum;
    // it then springs back, as the resize rules ask.
    const QSize minimum = layout() ? layout()->minimumSize() : minimumSize();
    if (!isMinimized() && (width() < minimum.width() || height() < minimum.height()))
        QTimer::singleShot(0, this, [this, minimum] { resize(size().expandedTo(minimum)); });
}

void MainWindow::layoutControls()
{
    if (isMinimized())
        return;
    const qreal dpiX = m_client->logicalDpiX();
    const qreal dpiY = m_client->logicalDpiY();
    const QSize client(Twips::toTwips(m_client->width(), dpiX), Twips::toTwips(m_client->height(), dpiY));
    const MainLayout::Geometry g = MainLayout::forWindow(MainLayout::outerFromClient(client));

    // Edges are converted rather than sizes, so that controls sharing an edge keep sharing it.
    auto place = [dpiX, dpiY](QWidget *widget, const QRect &twips) {
        const int left = Twips::toPixels(twips.left(), dpiX);
        const int top = Twips::toPixels(twips.top(), dpiY);
        widget->setGeometry(left, top, Twips::toPixels(twips.left() + twips.width(), dpiX) - left,
            Twips::toPixels(twips.top() + twips.height(), dpiY) - top);
    };
    place(m_tree, g.tree);
    place(m_dateHeading, g.dateHeading);
    place(m_unitHeading, g.unitHeading);
    place(m_routeHeading, g.routeHeading);
    place(m_list, g.list);
    place(m_total, g.total);
    place(m_deleteButton, g.deleteButton);
    place(m_editButton, g.editButton);
    place(m_addButton, g.addButton);
    // A caption in the platform's font can be wider than the designed button; such a button
    // grows to its caption and moves the next one along, keeping the designed gap.
    const int gap = m_editButton->x() - (m_deleteButton->x() + m_deleteButton->width());
    int buttonLeft = m_deleteButton->x();
    for (QPushButton *button : { m_deleteButton, m_editButton, m_addButton }) {
        const int caption = button->fontMetrics().horizontalAdvance(button->text())
            + 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
            + 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int width = std::max(button->width(), caption);
        button->setGeometry(buttonLeft, button->y(), width, button->height());
        buttonLeft += width + gap;
    }

    const int lineThickness = std::max(1, Twips::toPixels(15, dpiY));
    const QRect upper(g.lineLeft, g.upperLineTop, g.lineRight - g.lineLeft, 0);
    const QRect lower(g.lineLeft, g.lowerLineTop, g.lineRight - g.lineLeft, 0);
    place(m_upperLine, upper);
    place(m_lowerLine, lower);
    m_upperLine->resize(m_upperLine->width(), lineThickness);
    m_lowerLine->resize(m_lowerLine->width(), lineThickness);

    alignHeadings();
}

// The headings stand over the list's character columns, wherever the list's font and frame
// put them: the date over the first column, the unit right-aligned over the distances, the
// route over the routes.
void MainWindow::alignHeadings()
{
    const QFontMetricsF metrics(m_list->font());
    const qreal character = metrics.horizontalAdvance(QLatin1Char('0'));
    const int textMargin = m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
    const qreal textLeft = m_list->x() + m_list->frameWidth() + textMargin;
    auto column = [&](int index) { return qRound(textLeft + index * character); };

    const int listRight = m_list->geometry().right();
    m_dateHeading->setGeometry(
        column(0), m_dateHeading->y(), column(distanceColumn - 1) - column(0), m_dateHeading->height());
    m_unitHeading->setGeometry(column(distanceColumn - 1), m_unitHeading->y(),
        column(distanceColumn + distanceWidth) - column(distanceColumn - 1), m_unitHeading->height());
    m_routeHeading->setGeometry(column(routeColumn), m_routeHeading->y(),
        std::max(0, listRight + 1 - column(routeColumn)), m_routeHeading->height());
}

void MainWindow::updateClock()
{
    const QDateTime now = Clock::now();
    const QLocale locale;
    m_datePanel->setText(locale.toString(now.date(), QLocale::ShortFormat));
    m_timePanel->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

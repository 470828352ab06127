/*
 * Opens the main window on the fixture's journal and compares what it shows with fixed
 * expectations: object names for the menu structure, texts for the captions, and positions in
 * twips for the layout. Widgets are looked up by object name or through the fixture's members.
 * Each test creates the window itself, because some must set the application font or today's date
 * first. Changes made while the window is open, such as a new size, font or date, are awaited with
 * QTRY_COMPARE, as they take effect through the event loop.
 */
#include "common/testsupport.h"
#include "mainwindowtesting.h"

#include "core/appinfo.h"
#include "core/clock.h"
#include "gui/main/daylistview.h"
#include "gui/main/mainlayout.h"
#include "gui/main/mainwindow.h"
#include "gui/twips.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using namespace MainWindowTesting;

// The window's menus, captions in both languages, layout and status bar.
class TestMainWindow : public QObject, public MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void menusAndSeparators();
    void captions_data();
    void captions();
    void commandsDisabledAtLoad();
    void designSizeAndMinimum();
    void statusBarClock();
    void followsALargerDesktopFont();

private:
    // Kept out of init(), so that a test can prepare the font or the clock before the window is
    // built.
    void createWindow() { open(journalLines()); }
};

void TestMainWindow::initTestCase()
{
    // Without this, closing one test's window could make Qt quit the application before the next
    // test.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMainWindow::menusAndSeparators()
{
    createWindow();
    // Turns a menu into a list of names: "-" for a separator, the menu's name for an item that
    // opens a submenu, otherwise the action's own. Object names do not change with the language,
    // and comparing whole lists also catches a moved or extra item.
    auto names = [](const QList<QAction *> &actions) {
        QStringList result;
        for (const QAction *action : actions) {
            if (action->isSeparator())
                result.append(QStringLiteral("-"));
            else
                result.append(action->menu() ? action->menu()->objectName() : action->objectName());
        }
        return result;
    };
    QCOMPARE(names(m_window->menuBar()->actions()), (QStringList { "fileMenu", "editMenu", "helpMenu" }));
    QCOMPARE(names(child<QMenu>(m_window.get(), "fileMenu")->actions()),
        (QStringList { "revertAction", "saveAction", "restoreAction", "-", "printAction", "exportPdfAction",
            "exportCsvAction", "importAction", "-", "exitAction" }));
    QCOMPARE(names(child<QMenu>(m_window.get(), "editMenu")->actions()),
        (QStringList { "undoAction", "redoAction", "-", "addAction", "editAction", "deleteAction", "copyDayAction", "-",
            "settingsAction", "userInfoAction", "vehicleAction", "placesAction", "-", "statisticsAction",
            "checkJournalAction" }));
    // The submenu appears here under its menu name; its own items are compared next.
    QCOMPARE(
        names(child<QMenu>(m_window.get(), "helpMenu")->actions()), (QStringList { "webMenu", "-", "aboutAction" }));
    QCOMPARE(names(child<QMenu>(m_window.get(), "webMenu")->actions()),
        (QStringList { "productPageAction", "makerPageAction" }));

    // The items that open the other windows are reachable for the code that connects them.
    QCOMPARE(m_window->printAction(), action("printAction"));
    QCOMPARE(m_window->settingsAction(), action("settingsAction"));
    QCOMPARE(m_window->userInfoAction(), action("userInfoAction"));
    QCOMPARE(m_window->productPageAction(), action("productPageAction"));
    QCOMPARE(m_window->makerPageAction(), action("makerPageAction"));
    QCOMPARE(m_window->aboutAction(), action("aboutAction"));
    QCOMPARE(m_window->monthTotalLabel(), m_monthTotalLabel);
}

void TestMainWindow::captions_data()
{
    // captions() takes 100 as Swedish and any other value as English.
    QTest::addColumn<int>("languageBase");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("menus"); // File, Edit, Help, On the Web
    // Revert, Save, Restore, Print, Export PDF, Export CSV, Exit, Settings, Employee, Rallo, Other, About
    QTest::addColumn<QStringList>("items");
    // Texts are matched by position with the object names listed in captions(), so a new entry
    // must go to the same place in both.
    QTest::addColumn<QStringList>("controls"); // date, unit, route headings; Delete, Edit, Add

    // Begins with a blank because it is appended directly to "About" or "Om".
    const QString about = QStringLiteral(" ") + AppInfo::fullProductName() + QStringLiteral("...");
    QTest::newRow("English") << 0 << "miles" << QStringList { "File", "Edit", "Help", "On the Web" }
                             << QStringList { "Revert", "Save", "Restore from backup...", "Print...", "Export PDF...",
                                    "Export CSV...", "Exit", "Settings...", "Employee information...", "Rallo Vimsa",
                                    "Other program from Bexmark", "About" + about }
                             << QStringList { "date", "miles", "route", "Delete", "Edit...", "Add..." };
    QTest::newRow("Swedish") << 100 << "mil" << QStringList { "Arkiv", "Redigera", "Hjälp", "På Internet" }
                             << QStringList { "Återgå", "Spara", "Återställ från säkerhetskopia...", "Skriv ut...",
                                    "Exportera PDF...", "Exportera CSV...", "Avsluta", "Inställningar...",
                                    "Personinformation...", "Rallo Vimsa", "Andra program av Bexmark", "Om" + about }
                             << QStringList { "Datum", "mil", "Färdväg", "Ta bort", "Redigera...", "Lägg till..." };
}

void TestMainWindow::captions()
{
    QFETCH(int, languageBase);
    QFETCH(QString, unit);
    QFETCH(QStringList, menus);
    QFETCH(QStringList, items);
    QFETCH(QStringList, controls);

    // Built in English, then switched the way the settings dialog switches it.
    createWindow();
    // Language and unit word are both stored before applyTexts(), since the heading over the
    // distances shows the unit word along with the translated texts.
    m_env->preferences().setLanguage(languageBase == 100 ? Language::Swedish : Language::English);
    m_env->preferences().setUnitWord(unit);
    m_window->applyTexts();

    QStringList menuTitles;
    for (const char *name : { "fileMenu", "editMenu", "helpMenu", "webMenu" })
        menuTitles.append(child<QMenu>(m_window.get(), name)->title());
    QCOMPARE(shownTexts(menuTitles), menus);

    QStringList itemTexts;
    for (const char *name :
        { "revertAction", "saveAction", "restoreAction", "printAction", "exportPdfAction", "exportCsvAction",
            "exitAction", "settingsAction", "userInfoAction", "productPageAction", "makerPageAction", "aboutAction" })
        itemTexts.append(action(name)->text());
    QCOMPARE(shownTexts(itemTexts), items);

    QStringList controlTexts;
    for (const char *name : { "dateHeadingLabel", "unitHeadingLabel", "routeHeadingLabel" })
        controlTexts.append(child<QLabel>(m_window.get(), name)->text());
    for (const char *name : { "deleteButton", "editButton", "addButton" })
        controlTexts.append(child<QPushButton>(m_window.get(), name)->text());
    QCOMPARE(shownTexts(controlTexts), controls);

    // The placeholder shows the desktop's unsaved-changes mark, and nothing while all is saved.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Rallo Vimsa[*]"));
    // windowTitle() returns the raw text with its placeholder, so whether the mark is showing has
    // to be asked separately.
    QVERIFY(!m_window->isWindowModified());
}

void TestMainWindow::commandsDisabledAtLoad()
{
    createWindow();
    // Directly after loading, there is no change to save or revert and no step to undo or redo.
    // Adding a day needs none of this, so its button alone is expected to be enabled among the
    // three.
    QVERIFY(!m_editButton->isEnabled());
    QVERIFY(!m_deleteButton->isEnabled());
    // The name is passed as the failure message, which tells which of the actions was enabled.
    for (const char *name : { "revertAction", "saveAction", "undoAction", "redoAction" })
        QVERIFY2(!action(name)->isEnabled(), name);
    QVERIFY(m_addButton->isEnabled());
}

void TestMainWindow::designSizeAndMinimum()
{
    createWindow();
    // Positions are measured in the central widget, which leaves out the menu bar and the status
    // bar.
    QWidget *client = m_window->centralWidget();
    const qreal dpiX = client->logicalDpiX();
    const qreal dpiY = client->logicalDpiY();
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel, and the design area of 9720 by
    // 5040 comes to 648 by 336. The two directions are converted separately, as their resolutions
    // may differ.
    auto pxX = [dpiX](int twips) { return Twips::toPixels(twips, dpiX); };
    auto pxY = [dpiY](int twips) { return Twips::toPixels(twips, dpiY); };
    QTreeView *list = m_dayList;
    QTreeView *tree = m_yearMonthTree;
    QPushButton *add = m_addButton;
    auto *statusBar = child<QStatusBar>(m_window.get(), "statusBar");
    QCOMPARE(m_window->statusBar(), statusBar);

    // Opens at the design size: the controls' area is the design client area above the status bar.
    QCOMPARE(client->size(), QSize(pxX(9720), pxY(5040)));
    QCOMPARE(tree->geometry(), QRect(pxX(120), pxY(120), pxX(1815), pxY(4380)));
    // The list starts 240 twips below the top of the tree, under the headings, and ends at 4260,
    // 240 above the tree's end at 4500.
    QCOMPARE(list->y(), pxY(360));
    QCOMPARE(list->height(), pxY(3900));
    QCOMPARE(add->geometry(), QRect(pxX(4200), pxY(4560), pxX(975), pxY(375)));

    // Made as small as it goes, the window stops at 5700 x 4000 twips.
    m_window->resize(50, 50);
    // The limit of 5700 x 4000 is for more than the controls' area, which is left with 120 twips
    // less in width and 1015 less in height.
    QTRY_COMPARE(client->size(), QSize(pxX(5580), pxY(2985)));
    // The height lost goes entirely to the list: the area shrinks by 2055 twips, from 5040 to
    // 2985, the list from 3900 to 1845, and the buttons move up from 4560 to 2505.
    QCOMPARE(list->size(), QSize(pxX(3445), pxY(1845)));
    QCOMPARE(add->y(), pxY(2505));
    QCOMPARE(m_deleteButton->y(), pxY(2505));
    // The total stays directly under the list, 360 + 1845 = 2205, and is as wide as the list.
    QCOMPARE(m_monthTotalLabel->geometry(), QRect(pxX(2040), pxY(2205), pxX(3445), pxY(255)));

    // Larger, the list takes the room, and the route heading ends with it.
    m_window->resize(m_window->width() + 300, m_window->height() + 150);
    // The 300 and 150 are pixels, as resize() takes them, so they are added after the conversion
    // from twips.
    QTRY_COMPARE(list->width(), pxX(3445) + 300);
    QCOMPARE(list->height(), pxY(1845) + 150);
    // The tree stays 480 twips taller than the list at any height: 240 above it and 240 below, as
    // at the design size, where 3900 + 480 = 4380.
    QCOMPARE(tree->height(), list->height() + pxY(480));
    auto *route = child<QLabel>(m_window.get(), "routeHeadingLabel");
    QCOMPARE(route->geometry().right(), list->geometry().right());
    QCOMPARE(route->y(), pxY(120));
}

void TestMainWindow::followsALargerDesktopFont()
{
    // At the usual desktop font the list is Courier New 9 and the tree has its designed width.
    const QFont usual = QApplication::font();
    // The size is set to 10 points here, so the result does not depend on the machine's own font
    // size.
    QFont ten = usual;
    ten.setPointSizeF(10);
    QApplication::setFont(ten);
    createWindow();
    const int designedTree = Twips::toPixels(1815, m_window->centralWidget()->logicalDpiX());
    QCOMPARE(m_dayList->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(m_dayList->font().pointSizeF(), 9.0);
    QCOMPARE(m_yearMonthTree->width(), designedTree);

    // A larger one: the list's font grows with it, still fixed-pitch, its headings over its columns;
    // the tree is as wide as its month names.
    QFont larger = usual;
    larger.setPointSizeF(16);
    QApplication::setFont(larger);
    // The list keeps its proportion to the application font: 16 points against 10 is a factor of
    // 1.6, which takes 9 points to 14.4. The window is already open, so it has to react to the
    // change by itself.
    QTRY_COMPARE(m_dayList->font().pointSizeF(), 9.0 * 1.6);
    QVERIFY(m_dayList->font().fixedPitch());
    // The cast gives access to characterX(). It is unchecked, so it relies on the fixture's list
    // being a DayListView.
    auto *list = static_cast<DayListView *>(m_dayList);
    auto *date = child<QLabel>(m_window.get(), "dateHeadingLabel");
    // The heading's place is the list's left edge plus its frame plus the column's offset, rounded
    // once at the end so that fractions do not add up.
    QCOMPARE(date->x(), qRound(list->x() + list->frameWidth() + list->characterX(DayListView::dateStart)));
    QVERIFY(m_yearMonthTree->width() > designedTree);
    const QModelIndex year = m_yearMonthTree->model()->index(0, 0);
    // visualRect() gives an empty rectangle for items in a collapsed branch, so the year must be
    // open before its months are measured.
    m_yearMonthTree->expand(year);
    int widest = 0;
    // A month needs its indentation, which is the left edge of its rectangle, plus the width of
    // its text. The largest sum must fit in the viewport.
    for (int row = 0; row < m_yearMonthTree->model()->rowCount(year); ++row)
        widest = std::max(widest,
            m_yearMonthTree->visualRect(m_yearMonthTree->model()->index(row, 0, year)).left()
                + m_yearMonthTree->fontMetrics().horizontalAdvance(
                    m_yearMonthTree->model()->index(row, 0, year).data().toString()));
    QVERIFY2(widest <= m_yearMonthTree->viewport()->width(), qPrintable(QString::number(widest)));
    // The wider tree must push the list to the right instead of covering it.
    QVERIFY(m_dayList->x() > m_yearMonthTree->geometry().right());
    QApplication::setFont(usual);
}

void TestMainWindow::statusBarClock()
{
    // The date is set before the window is built, so the panels show it from the start.
    Clock::setToday(QDate(2004, 5, 20));
    createWindow();
    auto *date = child<QLabel>(m_window.get(), "datePanel");
    auto *time = child<QLabel>(m_window.get(), "timePanel");
    QVERIFY(date && time);
    QCOMPARE(date->parentWidget(), child<QStatusBar>(m_window.get(), "statusBar"));
    // The short en_US format has no leading zeros and a two-digit year. With just a day set, the
    // time panel is expected to read noon.
    QCOMPARE(date->text(), QStringLiteral("5/20/04"));
    // The short time format of en_US ("12:00 PM", the blank depending on the locale data).
    QVERIFY2(time->text().startsWith(QStringLiteral("12:00")) && time->text().endsWith(QStringLiteral("PM")),
        qPrintable(time->text()));
    // At the right end: right of the middle of the bar, time last.
    QVERIFY(date->x() > m_window->width() / 2);
    QVERIFY(time->x() > date->x());

    // Nothing tells the window about the new day; the panel has to pick it up on its own while
    // QTRY_COMPARE keeps looking.
    Clock::setToday(QDate(2004, 5, 21));
    QTRY_COMPARE(date->text(), QStringLiteral("5/21/04"));
}

// The moc code is included after this, since the Q_OBJECT class it refers to is declared above and
// not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

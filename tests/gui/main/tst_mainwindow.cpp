#include "common/testsupport.h"
#include "mainwindowtesting.h"

#include "core/appinfo.h"
#include "core/clock.h"
#include "gui/main/mainwindow.h"
#include "gui/main/mainlayout.h"
#include "gui/twips.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using namespace MainWindowTesting;

// The window's menus, captions in both languages, layout and status bar.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menusAndSeparators();
    void captions_data();
    void captions();
    void commandsDisabledAtLoad();
    void designSizeAndMinimum();
    void statusBarClock();

private:
    void createWindow();

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<LoadedJournal> m_journal;
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindow::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMainWindow::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_messages = std::make_unique<MessageRecorder>();
    m_env->writeDataFile(journalLines());
    m_journal = std::make_unique<LoadedJournal>(m_env->dataFile());
}

void TestMainWindow::createWindow()
{
    m_window = std::make_unique<MainWindow>(m_journal->journal, m_journal->file, m_env->preferences());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMainWindow::cleanup()
{
    m_window.reset();
    m_journal.reset();
    m_messages.reset();
    m_env.reset();
}

void TestMainWindow::menusAndSeparators()
{
    createWindow();
    auto names = [](const QList<QAction *> &actions) {
        QStringList result;
        for (const QAction *action : actions) {
            const QString name = action->menu() ? action->menu()->objectName() : action->objectName();
            result.append(action->isSeparator() ? name + QStringLiteral(" -") : name);
        }
        return result;
    };
    QCOMPARE(names(m_window->menuBar()->actions()), (QStringList { "mnuFile", "mnuEdit", "mnuHelp" }));
    QCOMPARE(names(child<QMenu>(m_window.get(), "mnuFile")->actions()),
        (QStringList { "mnuRevert", "mnuFileSaveAll", "mnuFileRestore", "mnuFileBar4 -", "mnuFilePrint",
            "mnuFileExportPdf", "mnuFileExportCsv", "mnuFileBar1 -", "mnuFileExit" }));
    QCOMPARE(names(child<QMenu>(m_window.get(), "mnuEdit")->actions()),
        (QStringList { "mnuEditUndo", "mnuEditRedo", "mnuEditBar1 -", "mnuSettings", "mnuUserInfo", "mnuEditBar2 -",
            "mnuStatistics" }));
    QCOMPARE(names(child<QMenu>(m_window.get(), "mnuHelp")->actions()),
        (QStringList { "mnuWeb", "mnuHelpBar1 -", "mnuHelpAbout" }));
    QCOMPARE(names(child<QMenu>(m_window.get(), "mnuWeb")->actions()), (QStringList { "mnuRalloWeb", "mnuOther" }));

    // The items that open the other windows are reachable for the code that connects them.
    QCOMPARE(m_window->printAction(), child<QAction>(m_window.get(), "mnuFilePrint"));
    QCOMPARE(m_window->settingsAction(), child<QAction>(m_window.get(), "mnuSettings"));
    QCOMPARE(m_window->userInfoAction(), child<QAction>(m_window.get(), "mnuUserInfo"));
    QCOMPARE(m_window->productPageAction(), child<QAction>(m_window.get(), "mnuRalloWeb"));
    QCOMPARE(m_window->makerPageAction(), child<QAction>(m_window.get(), "mnuOther"));
    QCOMPARE(m_window->aboutAction(), child<QAction>(m_window.get(), "mnuHelpAbout"));
    QCOMPARE(m_window->totalLabel(), child<QLabel>(m_window.get(), "Label1"));
}

void TestMainWindow::captions_data()
{
    QTest::addColumn<int>("languageBase");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("menus"); // File, Edit, Help, On the Web
    // Revert, Save, Restore, Print, Export PDF, Export CSV, Exit, Settings, Employee, Rallo, Other, About
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("controls"); // date, unit, route headings; Delete, Edit, Add

    const QString about = QStringLiteral(" ") + AppInfo::fullProductName() + QStringLiteral("...");
    QTest::newRow("English") << 0 << "miles" << QStringList { "File", "Edit", "Help", "On the Web" }
                             << QStringList { "Revert", "Save", "Restore from backup...", "Print...", "Export PDF...",
                                    "Export CSV...", "Exit",
                                    "Settings...", "Employee information...", "Rallo Vimsa",
                                    "Other program from Bexmark", "About" + about }
                             << QStringList { "date", "miles", "route", "Delete", "Edit...", "Add..." };
    QTest::newRow("Swedish") << 100 << "mil" << QStringList { "Arkiv", "Redigera", "Hjälp", "På Internet" }
                             << QStringList { "Återgå", "Spara", "Återställ från säkerhetskopia...", "Skriv ut...",
                                    "Exportera PDF...", "Exportera CSV...",
                                    "Avsluta", "Inställningar...", "Personinformation...", "Rallo Vimsa",
                                    "Andra program av Bexmark", "Om" + about }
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
    m_env->preferences().setLanguage(languageBase == 100 ? Language::Swedish : Language::English);
    m_env->preferences().setUnitWord(unit);
    m_window->applyTexts();

    QStringList menuTitles;
    for (const char *name : { "mnuFile", "mnuEdit", "mnuHelp", "mnuWeb" })
        menuTitles.append(child<QMenu>(m_window.get(), name)->title());
    QCOMPARE(menuTitles, menus);

    QStringList itemTexts;
    for (const char *name : { "mnuRevert", "mnuFileSaveAll", "mnuFileRestore", "mnuFilePrint", "mnuFileExportPdf",
             "mnuFileExportCsv", "mnuFileExit", "mnuSettings", "mnuUserInfo", "mnuRalloWeb", "mnuOther",
             "mnuHelpAbout" })
        itemTexts.append(child<QAction>(m_window.get(), name)->text());
    QCOMPARE(itemTexts, items);

    QStringList controlTexts;
    for (const char *name : { "Label6", "Label4", "Label5" })
        controlTexts.append(child<QLabel>(m_window.get(), name)->text());
    for (const char *name : { "deleteButton", "editButton", "addButton" })
        controlTexts.append(child<QPushButton>(m_window.get(), name)->text());
    QCOMPARE(controlTexts, controls);

    QCOMPARE(m_window->windowTitle(), QStringLiteral("Rallo Vimsa"));
}

void TestMainWindow::commandsDisabledAtLoad()
{
    createWindow();
    for (const char *name : { "editButton", "deleteButton" })
        QVERIFY2(!child<QPushButton>(m_window.get(), name)->isEnabled(), name);
    for (const char *name : { "mnuRevert", "mnuFileSaveAll", "mnuEditUndo", "mnuEditRedo" })
        QVERIFY2(!child<QAction>(m_window.get(), name)->isEnabled(), name);
    QVERIFY(child<QPushButton>(m_window.get(), "addButton")->isEnabled());
}

void TestMainWindow::designSizeAndMinimum()
{
    createWindow();
    QWidget *client = m_window->centralWidget();
    const qreal dpiX = client->logicalDpiX();
    const qreal dpiY = client->logicalDpiY();
    auto pxX = [dpiX](int twips) { return Twips::toPixels(twips, dpiX); };
    auto pxY = [dpiY](int twips) { return Twips::toPixels(twips, dpiY); };
    auto *list = child<QListWidget>(m_window.get(), "List1");
    auto *tree = child<QTreeWidget>(m_window.get(), "TreeView1");
    auto *add = child<QPushButton>(m_window.get(), "addButton");
    auto *statusBar = child<QStatusBar>(m_window.get(), "sbStatusBar");
    QCOMPARE(m_window->statusBar(), statusBar);

    // Opens at the design size: the controls' area is the design client area above the status bar.
    QCOMPARE(client->size(), QSize(pxX(9720), pxY(5040)));
    QCOMPARE(tree->geometry(), QRect(pxX(120), pxY(120), pxX(1815), pxY(4380)));
    QCOMPARE(list->y(), pxY(360));
    QCOMPARE(list->height(), pxY(3900));
    QCOMPARE(add->geometry(), QRect(pxX(4200), pxY(4560), pxX(975), pxY(375)));

    // Made as small as it goes, the window stops at 5700 x 4000 twips.
    m_window->resize(50, 50);
    QTRY_COMPARE(client->size(), QSize(pxX(5580), pxY(2985)));
    QCOMPARE(list->size(), QSize(pxX(3445), pxY(1845)));
    QCOMPARE(add->y(), pxY(2505));
    QCOMPARE(child<QPushButton>(m_window.get(), "deleteButton")->y(), pxY(2505));
    QCOMPARE(child<QLabel>(m_window.get(), "Label1")->geometry(), QRect(pxX(2040), pxY(2205), pxX(3445), pxY(255)));

    // Larger, the list takes the room, and the route heading ends with it.
    m_window->resize(m_window->width() + 300, m_window->height() + 150);
    QTRY_COMPARE(list->width(), pxX(3445) + 300);
    QCOMPARE(list->height(), pxY(1845) + 150);
    QCOMPARE(tree->height(), list->height() + pxY(480));
    auto *route = child<QLabel>(m_window.get(), "Label5");
    QCOMPARE(route->geometry().right(), list->geometry().right());
    QCOMPARE(route->y(), pxY(120));
}

void TestMainWindow::statusBarClock()
{
    Clock::setToday(QDate(2004, 5, 20));
    createWindow();
    auto *date = child<QLabel>(m_window.get(), "datePanel");
    auto *time = child<QLabel>(m_window.get(), "timePanel");
    QVERIFY(date && time);
    QCOMPARE(date->parentWidget(), child<QStatusBar>(m_window.get(), "sbStatusBar"));
    QCOMPARE(date->text(), QStringLiteral("5/20/04"));
    // The short time format of en_US ("12:00 PM", the blank depending on the locale data).
    QVERIFY2(time->text().startsWith(QStringLiteral("12:00")) && time->text().endsWith(QStringLiteral("PM")),
        qPrintable(time->text()));
    // At the right end: right of the middle of the bar, time last.
    QVERIFY(date->x() > m_window->width() / 2);
    QVERIFY(time->x() > date->x());

    Clock::setToday(QDate(2004, 5, 21));
    QTRY_COMPARE(date->text(), QStringLiteral("5/21/04"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

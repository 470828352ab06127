#include "common/testsupport.h"
#include "mainwindowtesting.h"

#include "gui/dialogs/daydialog.h"
#include "gui/main/mainwindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace MainWindowTesting;

// The tree of years and months, the day list and the month total, read from a real data file.
class TestJournalBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void startsAtNewestMonth();
    void monthAndYearClicks();
    void daysWithoutDistanceOrRoute();
    void emptyJournal();
    void swedishMonthsAndNumbers();
    void monthNamesStandAlone();
    void routeWithLineBreakStaysOneLine();

private:
    void open(const QStringList &dataLines, const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates));

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<LoadedJournal> m_journal;
    std::unique_ptr<MainWindow> m_window;
    QTreeWidget *m_tree = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
};

void TestJournalBrowser::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestJournalBrowser::open(const QStringList &dataLines, const QLocale &locale)
{
    m_env = std::make_unique<TestEnvironment>(locale);
    m_messages = std::make_unique<MessageRecorder>();
    m_env->writeDataFile(dataLines);
    m_journal = std::make_unique<LoadedJournal>(m_env->dataFile());
    m_window = std::make_unique<MainWindow>(m_journal->journal, m_journal->file, m_env->preferences());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_tree = child<QTreeWidget>(m_window.get(), "TreeView1");
    m_list = child<QListWidget>(m_window.get(), "List1");
    m_total = child<QLabel>(m_window.get(), "Label1");
    m_edit = child<QPushButton>(m_window.get(), "editButton");
    m_delete = child<QPushButton>(m_window.get(), "deleteButton");
    QVERIFY(m_tree && m_list && m_total && m_edit && m_delete);
}

void TestJournalBrowser::cleanup()
{
    if (m_window)
        m_journal->journal.clearChanged(); // nothing to ask about when the window goes
    m_window.reset();
    m_journal.reset();
    m_messages.reset();
    m_env.reset();
    QVERIFY(!QApplication::activeModalWidget());
}

void TestJournalBrowser::startsAtNewestMonth()
{
    open(journalLines());

    QCOMPARE(treeTexts(m_tree), (QStringList { "2004", "  May", "  March", "2003", "  January" }));
    QCOMPARE(m_tree->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("ar2004"));
    QCOMPARE(m_tree->topLevelItem(0)->child(1)->data(0, Qt::UserRole).toString(), QStringLiteral("2004 3node"));
    QCOMPARE(m_tree->topLevelItem(1)->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("2003 1node"));
    QCOMPARE(m_tree->currentItem(), node(m_tree, "2004/May"));

    QCOMPARE(lines(m_list), (QStringList { "2004-05-20     40 Home-Office", "2004-05-02   12.5 Office-Depot-Office" }));
    QVERIFY(m_list->selectedItems().isEmpty());
    QCOMPARE(m_total->text(), QStringLiteral("Total: 53 km")); // 52.5 rounds up
    QVERIFY(!m_edit->isEnabled());
    QVERIFY(!m_delete->isEnabled());
    QVERIFY(m_messages->requests().isEmpty());
}

void TestJournalBrowser::monthAndYearClicks()
{
    open(journalLines());

    // The store holds March out of order; the list is newest first all the same.
    clickNode(m_tree, "2004/March");
    QCOMPARE(lines(m_list),
        (QStringList { "2004-03-31   1000 Long trip", "2004-03-08        Office", "2004-03-01      0 " }));
    QCOMPARE(m_total->text(), QStringLiteral("Total: 1 000 km"));
    QVERIFY(!m_edit->isEnabled());

    clickLine(m_list, 1);
    QCOMPARE(selectedLines(m_list), QStringList { "2004-03-08        Office" });
    QVERIFY(m_edit->isEnabled());
    QVERIFY(m_delete->isEnabled());

    // A year lists nothing, and leaves the buttons as they were.
    clickNode(m_tree, "2003");
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(m_total->text(), QString());
    QVERIFY(m_edit->isEnabled());
    QVERIFY(m_delete->isEnabled());

    clickNode(m_tree, "2003/January");
    QCOMPARE(lines(m_list), QStringList { "2003-01-10     10 A-B" });
    QCOMPARE(m_total->text(), QStringLiteral("Total: 10 km"));
    QVERIFY(!m_edit->isEnabled());
    QVERIFY(!m_delete->isEnabled());

    // Arrow keys in the tree list what they reach, as clicks do.
    m_tree->setFocus();
    QTest::keyClick(m_tree, Qt::Key_Up);
    QCOMPARE(m_tree->currentItem(), node(m_tree, "2003"));
    QCOMPARE(m_list->count(), 0);
    QTest::keyClick(m_tree, Qt::Key_Up);
    QCOMPARE(m_tree->currentItem(), node(m_tree, "2004/March"));
    QCOMPARE(m_list->count(), 3);
}

void TestJournalBrowser::daysWithoutDistanceOrRoute()
{
    // -1 is the store's "no record" distance: with a route the day is still listed.
    open(commentLines
        + QStringList {
            "2004-03-09     -1 Route only", "2004-03-08      0 ", "2004-03-07     -2 ", "2004-03-06  999.5 X" });
    QCOMPARE(lines(m_list),
        (QStringList {
            "2004-03-09        Route only", "2004-03-08      0 ", "2004-03-07        ", "2004-03-06  999.5 X" }));
    QCOMPARE(m_total->text(), QStringLiteral("Total: 1 000 km"));
}

void TestJournalBrowser::emptyJournal()
{
    open(commentLines);
    QCOMPARE(m_tree->topLevelItemCount(), 0);
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(m_total->text(), QString());
    QVERIFY(m_messages->requests().isEmpty());
}

void TestJournalBrowser::swedishMonthsAndNumbers()
{
    open(commentLines + QStringList { "2004-05-20     40 Hem", "2004-05-02   12,5 Kontor", "2004-03-01      3 X" },
        QLocale(QLocale::Swedish, QLocale::Sweden));
    m_env->preferences().setLanguage(Language::Swedish);
    m_env->preferences().setUnitWord(QStringLiteral("mil"));
    m_window.reset();
    m_window = std::make_unique<MainWindow>(m_journal->journal, m_journal->file, m_env->preferences());
    m_tree = child<QTreeWidget>(m_window.get(), "TreeView1");
    m_list = child<QListWidget>(m_window.get(), "List1");
    m_total = child<QLabel>(m_window.get(), "Label1");

    QCOMPARE(treeTexts(m_tree), (QStringList { "2004", "  maj", "  mars" }));
    QCOMPARE(lines(m_list), (QStringList { "2004-05-20     40 Hem", "2004-05-02   12,5 Kontor" }));
    QCOMPARE(m_total->text(), QStringLiteral("Totalt: 53 mil"));

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    clickNode(m_tree, "2004/mars");
    QCOMPARE(lines(m_list), QStringList { "2004-03-01      3 X" });
}

// A month named alone takes the locale's stand-alone form (Polish "styczeń", not "stycznia"),
// the form the day dialog lists too.
void TestJournalBrowser::monthNamesStandAlone()
{
    open(commentLines + QStringList { "2003-01-10     10 A-B" }, QLocale(QLocale::Polish, QLocale::Poland));
    QCOMPARE(treeTexts(m_tree), (QStringList { "2003", QStringLiteral("  stycze\u0144") }));
    QCOMPARE(m_tree->currentItem(), node(m_tree, QStringLiteral("2003/stycze\u0144")));
    QUndoStack undoStack;
    QCOMPARE(DayDialog(m_journal->journal, undoStack, DayDialog::Mode::Add, m_env->preferences())
                 .findChild<QComboBox *>("monthCombo")
                 ->itemText(0),
        node(m_tree, QStringLiteral("2003/stycze\u0144"))->text(0));

    clickNode(m_tree, "2003");
    clickNode(m_tree, QStringLiteral("2003/stycze\u0144"));
    QCOMPARE(lines(m_list), QStringList { "2003-01-10     10 A-B" });
}

void TestJournalBrowser::routeWithLineBreakStaysOneLine()
{
    open(commentLines);
    m_journal->journal.add({ 2004, 5, 21, 5, QStringLiteral("Home\nOffice\r\nHome") });
    m_window.reset();
    m_window = std::make_unique<MainWindow>(m_journal->journal, m_journal->file, m_env->preferences());
    m_list = child<QListWidget>(m_window.get(), "List1");
    QCOMPARE(lines(m_list), QStringList { QStringLiteral("2004-05-21      5 Home\u00B6Office\u00B6Home") });
}

QTEST_MAIN(TestJournalBrowser)
#include "tst_journalbrowser.moc"

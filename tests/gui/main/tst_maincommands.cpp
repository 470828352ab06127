#include "common/testsupport.h"
#include "mainwindowtesting.h"

#include "core/clock.h"
#include "gui/main/mainwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace MainWindowTesting;
using Messages::Button;
using Messages::Icon;

Q_DECLARE_METATYPE(Messages::Button)

// Add, Edit, Delete, Save, Revert and closing, end to end through the data file and the day dialogs.
class TestMainCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void addStartsAtShownMonth_data();
    void addStartsAtShownMonth();
    void addSelectsNewDay();
    void changesKeepTheTreeAsTheUserLeftIt();
    void editChangesDistance();
    void editMovesDayToAnotherMonth();
    void editByDoubleClickKeepsWhatTheLineCannotShow();
    void unchangedDistanceListedAndEdited_data();
    void unchangedDistanceListedAndEdited();
    void distanceWithoutSixCharacterForm();
    void needsSelectedDay_data();
    void needsSelectedDay();
    void deleteAnsweredNo();
    void deleteLastDayOfMonth();
    void saveWritesFile();
    void failedSaveKeepsChanges();
    void revert();
    void revertToEmptyJournal();
    void closingPrompt_data();
    void closingPrompt();
    void sessionEnding_data();
    void sessionEnding();

private:
    void selectLine(const QString &monthPath, int row);
    void deleteSelectedDay();
};

using namespace TestFiles;

namespace {

template <typename T> T *field(QDialog *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

// Fills the day dialog the way a user does and presses OK.
void enterDay(QDialog *dialog, const QString &day, const QString &distance, const QString &route)
{
    auto *days = field<QComboBox>(dialog, "dayCombo");
    QVERIFY(days);
    const int index = days->findText(day);
    QVERIFY2(index >= 0, qPrintable(day));
    days->setCurrentIndex(index);
    field<QLineEdit>(dialog, "distanceEdit")->setText(distance);
    field<QPlainTextEdit>(dialog, "routeEdit")->setPlainText(route);
    field<QPushButton>(dialog, "okButton")->click();
}

} // namespace

void TestMainCommands::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMainCommands::selectLine(const QString &monthPath, int row)
{
    clickNode(m_yearMonthTree, monthPath);
    clickLine(m_dayList, row);
    QVERIFY(m_editButton->isEnabled());
}

void TestMainCommands::deleteSelectedDay()
{
    m_messages->queueAnswer(Button::Yes);
    m_deleteButton->click();
}

void TestMainCommands::addStartsAtShownMonth_data()
{
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QString>("clickFirst");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("monthIndex");

    QTest::newRow("month listed") << journalLines() << QString() << "2004" << 4;
    QTest::newRow("other month clicked") << journalLines() << "2003/January"
                                         << "2003" << 0;
    // With no month listed the dialog starts at today's month.
    QTest::newRow("year clicked") << journalLines() << "2003"
                                  << "2005" << 5;
    QTest::newRow("empty journal") << commentLines << QString() << "2005" << 5;
}

// The dialog opens at the listed month; cancelled, it changes nothing.
void TestMainCommands::addStartsAtShownMonth()
{
    QFETCH(QStringList, data);
    QFETCH(QString, clickFirst);
    QFETCH(QString, year);
    QFETCH(int, monthIndex);
    Clock::setToday(QDate(2005, 6, 15));
    open(data);
    if (!clickFirst.isEmpty())
        clickNode(m_yearMonthTree, clickFirst);
    const QStringList before = lines(m_dayList);

    QString shownYear;
    int shownMonth = -1;
    ModalDialogDriver driver([&](QDialog *dialog) {
        shownYear = field<QSpinBox>(dialog, "yearSpin")->text();
        shownMonth = field<QComboBox>(dialog, "monthCombo")->currentIndex();
        field<QPushButton>(dialog, "cancelButton")->click();
    });
    m_addButton->click();
    QCOMPARE(driver.dialogName(), QStringLiteral("addDayDialog"));
    QCOMPARE(shownYear, year);
    QCOMPARE(shownMonth, monthIndex);

    QCOMPARE(lines(m_dayList), before);
    QVERIFY(!m_journal->document.isModified());
    QVERIFY(!action("saveAction")->isEnabled());
    QVERIFY(!action("revertAction")->isEnabled());
    QVERIFY(!m_window->findChild<QDialog *>()); // destroyed after use
}

void TestMainCommands::addSelectsNewDay()
{
    open(journalLines());
    clickNode(m_yearMonthTree, "2003/January"); // the new day's month is listed afterwards, not this one

    ModalDialogDriver driver([](QDialog *dialog) {
        field<QComboBox>(dialog, "monthCombo")->setCurrentIndex(4); // May
        enterDay(dialog, QStringLiteral("15"), QStringLiteral("7"), QStringLiteral("Depot"));
    });
    m_addButton->click();
    QVERIFY(driver.ran());
    QVERIFY(!driver.timedOut());

    QCOMPARE(treeTexts(m_yearMonthTree), (QStringList { "2004", "  May", "  March", "2003", "  May", "  January" }));
    QCOMPARE(m_yearMonthTree->currentIndex(), node(m_yearMonthTree, "2003/May"));
    QCOMPARE(lines(m_dayList), QStringList { "2003-05-15      7 Depot" });
    QCOMPARE(selectedLines(m_dayList), QStringList { "2003-05-15      7 Depot" });
    QCOMPARE(m_monthTotalLabel->text(), QStringLiteral("Total: 7 km"));
    QVERIFY(m_editButton->isEnabled());
    QVERIFY(m_deleteButton->isEnabled());
    QVERIFY(action("saveAction")->isEnabled());
    QVERIFY(action("revertAction")->isEnabled());
    QVERIFY(m_messages->requests().isEmpty());
}

// A change inserts or removes only its own month and year: the years the user opened or closed
// stay so, and the nodes of other months are the same nodes as before.
void TestMainCommands::changesKeepTheTreeAsTheUserLeftIt()
{
    open(journalLines() + QStringList { QStringLiteral("2002-07-01      3 X") });
    m_yearMonthTree->collapse(node(m_yearMonthTree, "2004"));
    m_yearMonthTree->expand(node(m_yearMonthTree, "2002"));
    const QPersistentModelIndex january(node(m_yearMonthTree, "2003/January"));
    QSignalSpy resets(m_yearMonthTree->model(), &QAbstractItemModel::modelReset);

    selectLine("2003/January", 0);
    deleteSelectedDay();
    QCOMPARE(treeTexts(m_yearMonthTree), (QStringList { "2004", "  May", "  March", "2002", "  July" }));
    QVERIFY(!january.isValid());
    QVERIFY(!m_yearMonthTree->isExpanded(node(m_yearMonthTree, "2004")));
    QVERIFY(m_yearMonthTree->isExpanded(node(m_yearMonthTree, "2002")));

    const QPersistentModelIndex march(node(m_yearMonthTree, "2004/March"));
    ModalDialogDriver driver([](QDialog *dialog) {
        field<QSpinBox>(dialog, "yearSpin")->setValue(2003);
        field<QComboBox>(dialog, "monthCombo")->setCurrentIndex(1); // February
        enterDay(dialog, QStringLiteral("9"), QStringLiteral("4"), QStringLiteral("Y"));
    });
    m_addButton->click();
    QVERIFY(driver.ran());
    QCOMPARE(treeTexts(m_yearMonthTree),
        (QStringList { "2004", "  May", "  March", "2003", "  February", "2002", "  July" }));
    QCOMPARE(m_yearMonthTree->currentIndex(), node(m_yearMonthTree, "2003/February"));
    QCOMPARE(QModelIndex(march), node(m_yearMonthTree, "2004/March"));
    QVERIFY(!m_yearMonthTree->isExpanded(node(m_yearMonthTree, "2004")));
    QVERIFY(m_yearMonthTree->isExpanded(node(m_yearMonthTree, "2002")));
    QCOMPARE(resets.size(), 0);
}

void TestMainCommands::editChangesDistance()
{
    open(journalLines());
    selectLine("2004/May", 1);

    QStringList shown;
    ModalDialogDriver driver([&](QDialog *dialog) {
        shown = QStringList { field<QSpinBox>(dialog, "yearSpin")->text(),
            field<QComboBox>(dialog, "monthCombo")->currentText(), field<QComboBox>(dialog, "dayCombo")->currentText(),
            field<QLineEdit>(dialog, "distanceEdit")->text(),
            field<QPlainTextEdit>(dialog, "routeEdit")->toPlainText() };
        enterDay(dialog, QStringLiteral("2"), QStringLiteral("13"), QStringLiteral("Office-Depot"));
    });
    m_editButton->click();
    QCOMPARE(driver.dialogName(), QStringLiteral("editDayDialog"));
    QCOMPARE(shown, (QStringList { "2004", "May", "2", "12.5", "Office-Depot-Office" }));

    QCOMPARE(lines(m_dayList), (QStringList { "2004-05-20     40 Home-Office", "2004-05-02     13 Office-Depot" }));
    QCOMPARE(selectedLines(m_dayList), QStringList { "2004-05-02     13 Office-Depot" });
    QCOMPARE(m_monthTotalLabel->text(), QStringLiteral("Total: 53 km"));
    QVERIFY(action("saveAction")->isEnabled());
}

void TestMainCommands::editMovesDayToAnotherMonth()
{
    open(journalLines());
    selectLine("2004/May", 0);

    ModalDialogDriver driver([](QDialog *dialog) {
        field<QComboBox>(dialog, "monthCombo")->setCurrentIndex(3); // April
        enterDay(dialog, QStringLiteral("7"), QStringLiteral("40"), QStringLiteral("Home-Office"));
    });
    m_editButton->click();
    QVERIFY(driver.ran());
    QVERIFY(m_messages->requests().isEmpty());

    QCOMPARE(treeTexts(m_yearMonthTree), (QStringList { "2004", "  May", "  April", "  March", "2003", "  January" }));
    QCOMPARE(m_yearMonthTree->currentIndex(), node(m_yearMonthTree, "2004/April"));
    QCOMPARE(lines(m_dayList), QStringList { "2004-04-07     40 Home-Office" });
    QCOMPARE(selectedLines(m_dayList), QStringList { "2004-04-07     40 Home-Office" });

    clickNode(m_yearMonthTree, "2004/May");
    QCOMPARE(lines(m_dayList), QStringList { "2004-05-02   12.5 Office-Depot-Office" });
}

// A blank distance goes to the dialog as no distance; a route keeps the line breaks the list
// cannot show. Cancelled, nothing changes.
void TestMainCommands::editByDoubleClickKeepsWhatTheLineCannotShow()
{
    open(journalLines());
    m_journal->document.mutableJournal().add({ 2004, 3, 8, -2, QStringLiteral("Office\nDepot") });
    // the first day of that date goes; the new one stays
    m_journal->document.mutableJournal().remove(2004, 3, 8);
    clickNode(m_yearMonthTree, "2004/March");
    QCOMPARE(lines(m_dayList).value(1), QStringLiteral("2004-03-08        Office\u00B6Depot"));

    QString distance = QStringLiteral("unset");
    QString route;
    ModalDialogDriver driver([&](QDialog *dialog) {
        distance = field<QLineEdit>(dialog, "distanceEdit")->text();
        route = field<QPlainTextEdit>(dialog, "routeEdit")->toPlainText();
        dialog->reject();
    });
    doubleClickLine(m_dayList, 1);
    QCOMPARE(driver.dialogName(), QStringLiteral("editDayDialog"));
    QCOMPARE(distance, QString());
    QCOMPARE(route, QStringLiteral("Office\nDepot"));
    QVERIFY(!m_journal->document.isModified());
    QVERIFY(!action("saveAction")->isEnabled());
}

void TestMainCommands::unchangedDistanceListedAndEdited_data()
{
    QTest::addColumn<QString>("fileLine");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("shown"); // in the dialog's distance box
    QTest::addColumn<QString>("saved"); // the line after OK and Save
    QTest::newRow(".99999") << "2004-03-07 .99999 A"
                            << "2004-03-07 .99999 A"
                            << ".99999"
                            << "2004-03-07 .99999 A";
    QTest::newRow(".00001") << "2004-03-07 .00001 A"
                            << "2004-03-07 .00001 A"
                            << ".00001"
                            << "2004-03-07 .00001 A";
    QTest::newRow("exponent of another program") << "2004-03-07  1E-05 A"
                                                 << "2004-03-07 .00001 A"
                                                 << ".00001"
                                                 << "2004-03-07 .00001 A";
    QTest::newRow("six digits") << "2004-03-07 123456 A"
                                << "2004-03-07 123456 A"
                                << "123456"
                                << "2004-03-07 123456 A";
    QTest::newRow("no distance") << "2004-03-07     -2 A"
                                 << "2004-03-07        A"
                                 << ""
                                 << "2004-03-07     -2 A";
}

// The list keeps its six columns, and OK on an Edit that changes nothing is accepted.
void TestMainCommands::unchangedDistanceListedAndEdited()
{
    QFETCH(QString, fileLine);
    QFETCH(QString, listed);
    QFETCH(QString, shown);
    QFETCH(QString, saved);
    open(commentLines + QStringList { fileLine });
    const JournalDay before = *m_journal->document.journal().day(2004, 3, 7);
    QCOMPARE(lines(m_dayList), QStringList { listed });
    selectLine("2004/March", 0);

    QString distance;
    ModalDialogDriver driver([&](QDialog *dialog) {
        distance = field<QLineEdit>(dialog, "distanceEdit")->text();
        field<QPushButton>(dialog, "okButton")->click();
        if (dialog->isVisible())
            dialog->reject();
    });
    m_editButton->click();
    QCOMPARE(driver.dialogName(), QStringLiteral("editDayDialog"));
    QCOMPARE(distance, shown);
    QCOMPARE(m_messages->texts(), QStringList());
    QVERIFY(m_journal->document.isModified());
    QCOMPARE(*m_journal->document.journal().day(2004, 3, 7), before);
    QCOMPARE(lines(m_dayList), QStringList { listed });

    action("saveAction")->trigger();
    QCOMPARE(m_env->readDataFile(), fileText(commentLines + QStringList { saved }));
}

// A distance no file or dialog gives (only code can store it) is listed whole; the dialog's
// six-character check refuses it until it is typed anew.
void TestMainCommands::distanceWithoutSixCharacterForm()
{
    open(commentLines);
    m_journal->document.mutableJournal().add({ 2004, 3, 7, 99999.9, QStringLiteral("A") });
    reopen();
    show();
    QCOMPARE(lines(m_dayList), QStringList { "2004-03-07 99999.9 A" });
    selectLine("2004/March", 0);

    QString distance;
    ModalDialogDriver driver([&](QDialog *dialog) {
        distance = field<QLineEdit>(dialog, "distanceEdit")->text();
        field<QPushButton>(dialog, "okButton")->click();
        dialog->reject();
    });
    m_editButton->click();
    QCOMPARE(distance, QStringLiteral("99999.9"));
    QCOMPARE(m_messages->texts(),
        QStringList { "You can only specify the number of km with six (6) characters.\nYou have used 7." });
    QCOMPARE(m_journal->document.journal().day(2004, 3, 7)->distance, 99999.9);
    QVERIFY(!m_journal->document.isModified());
}

void TestMainCommands::needsSelectedDay_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("edit") << "editButton"
                          << "Choose day to edit.";
    QTest::newRow("delete") << "deleteButton"
                            << "Choose day to delete.";
}

void TestMainCommands::needsSelectedDay()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    open(journalLines());
    // A line clicked, then a year: the list is empty, the buttons are still enabled.
    selectLine("2004/May", 0);
    clickNode(m_yearMonthTree, "2003");
    m_window->setFocus();

    ModalDialogDriver driver([](QDialog *dialog) { dialog->reject(); });
    m_window->findChild<QPushButton *>(button)->click();
    QCOMPARE(m_messages->texts(), QStringList { message });
    QCOMPARE(m_messages->requests().front().buttons, QList<Button> { Button::Ok });
    QCOMPARE(m_messages->requests().front().icon, Icon::None);
    QVERIFY(!driver.ran());
    QCOMPARE(m_window->focusWidget(), m_dayList);
    QVERIFY(!m_journal->document.isModified());
}

void TestMainCommands::deleteAnsweredNo()
{
    open(journalLines());
    selectLine("2004/May", 1);
    m_messages->queueAnswer(Button::No);
    m_deleteButton->click();

    QCOMPARE(m_messages->requests().size(), 1);
    const Messages::Request &question = m_messages->requests().front();
    QCOMPARE(question.text, QStringLiteral("Do you want to delete selected day?"));
    QCOMPARE(question.buttons, (QList<Button> { Button::Yes, Button::No }));
    QCOMPARE(question.icon, Icon::Critical);
    QCOMPARE(question.defaultButton, Button::No);

    QCOMPARE(m_dayList->model()->rowCount(), 2);
    QCOMPARE(selectedLines(m_dayList), QStringList { "2004-05-02   12.5 Office-Depot-Office" });
    QVERIFY(!m_journal->document.isModified());
    QVERIFY(!action("saveAction")->isEnabled());
}

void TestMainCommands::deleteLastDayOfMonth()
{
    open(journalLines());
    selectLine("2003/January", 0);
    deleteSelectedDay();

    QCOMPARE(treeTexts(m_yearMonthTree), (QStringList { "2004", "  May", "  March" }));
    QCOMPARE(m_dayList->model()->rowCount(), 0); // the month it was deleted from, now empty
    QCOMPARE(m_monthTotalLabel->text(), QString());
    QVERIFY(!m_yearMonthTree->currentIndex().isValid());
    QVERIFY(action("saveAction")->isEnabled());
    QVERIFY(action("revertAction")->isEnabled());

    // The buttons stay enabled; with nothing selected they explain themselves.
    m_messages->clear();
    m_deleteButton->click();
    QCOMPARE(m_messages->texts(), QStringList { "Choose day to delete." });
}

void TestMainCommands::saveWritesFile()
{
    open(journalLines());
    selectLine("2004/March", 1); // 2004-03-08
    deleteSelectedDay();
    QCOMPARE(lines(m_dayList), (QStringList { "2004-03-31   1000 Long trip", "2004-03-01      0 " }));
    QVERIFY(!m_yearMonthTree->currentIndex().isValid()
        || m_yearMonthTree->currentIndex() == node(m_yearMonthTree, "2004/March"));

    action("saveAction")->trigger();
    QStringList expected = journalLines();
    expected.removeAll(QStringLiteral("2004-03-08     -2 Office"));
    QCOMPARE(m_env->readDataFile(), fileText(expected));
    QVERIFY(!m_journal->document.isModified());
    QVERIFY(!action("saveAction")->isEnabled());
    QVERIFY(!action("revertAction")->isEnabled());
    QCOMPARE(m_messages->requests().size(), 1); // the delete question only
}

void TestMainCommands::failedSaveKeepsChanges()
{
    open(journalLines());
    selectLine("2004/May", 0);
    deleteSelectedDay();
    // The data file's place is taken by a folder, so nothing can be written there.
    QVERIFY(QFile::remove(m_env->dataFile()));
    QVERIFY(QDir(m_env->programFolder()).mkdir(QStringLiteral("datasource.rvk")));
    m_messages->clear();

    action("saveAction")->trigger();
    QVERIFY(!m_messages->requests().isEmpty()); // the save reports its failure
    QVERIFY(m_journal->document.isModified());
    QVERIFY(action("saveAction")->isEnabled());
    QVERIFY(action("revertAction")->isEnabled());

    // Yes at the closing prompt with a save that fails keeps the window open.
    m_messages->clear();
    m_messages->queueAnswer(Button::Yes);
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_messages->texts().front(), QStringLiteral("Save last changes?"));
    QVERIFY(m_journal->document.isModified());
}

void TestMainCommands::revert()
{
    open(journalLines());
    selectLine("2004/May", 0);
    deleteSelectedDay();
    m_messages->clear();

    m_messages->queueAnswer(Button::No);
    action("revertAction")->trigger();
    QCOMPARE(m_messages->requests().size(), 1);
    const Messages::Request question = m_messages->requests().front();
    QCOMPARE(question.text, QStringLiteral("Revert to last time you saved?"));
    QCOMPARE(question.buttons, (QList<Button> { Button::Yes, Button::No }));
    QCOMPARE(question.icon, Icon::Critical);
    QCOMPARE(question.defaultButton, Button::No);
    QCOMPARE(lines(m_dayList), QStringList { "2004-05-02   12.5 Office-Depot-Office" });
    QVERIFY(action("revertAction")->isEnabled());

    m_messages->queueAnswer(Button::Yes);
    action("revertAction")->trigger();
    QCOMPARE(
        lines(m_dayList), (QStringList { "2004-05-20     40 Home-Office", "2004-05-02   12.5 Office-Depot-Office" }));
    QCOMPARE(m_yearMonthTree->currentIndex(), node(m_yearMonthTree, "2004/May"));
    QVERIFY(!m_journal->document.isModified());
    QVERIFY(!action("revertAction")->isEnabled());
    QVERIFY(!action("saveAction")->isEnabled());
    QCOMPARE(m_env->readDataFile(), fileText(journalLines()));
}

// The first day of a new journal reverted: no month is left, and no total either.
void TestMainCommands::revertToEmptyJournal()
{
    open(commentLines);
    ModalDialogDriver driver(
        [](QDialog *dialog) { enterDay(dialog, QStringLiteral("3"), QStringLiteral("25"), QStringLiteral("Depot")); });
    m_addButton->click();
    QCOMPARE(m_monthTotalLabel->text(), QStringLiteral("Total: 25 km"));

    m_messages->queueAnswer(Button::Yes);
    action("revertAction")->trigger();
    QCOMPARE(m_yearMonthTree->model()->rowCount(), 0);
    QCOMPARE(m_dayList->model()->rowCount(), 0);
    QCOMPARE(m_monthTotalLabel->text(), QString());
}

void TestMainCommands::closingPrompt_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("byExit");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("fileWritten");

    QTest::newRow("no changes: no question") << false << true << Button::Cancel << true << false;
    QTest::newRow("Exit, Cancel") << true << true << Button::Cancel << false << false;
    QTest::newRow("Exit, Yes") << true << true << Button::Yes << true << true;
    QTest::newRow("close box, No") << true << false << Button::No << true << false;
    QTest::newRow("close box, Cancel") << true << false << Button::Cancel << false << false;
}

void TestMainCommands::closingPrompt()
{
    QFETCH(bool, change);
    QFETCH(bool, byExit);
    QFETCH(Button, answer);
    QFETCH(bool, closes);
    QFETCH(bool, fileWritten);

    open(journalLines());
    const QByteArray original = m_env->readDataFile();
    if (change) {
        selectLine("2003/January", 0);
        deleteSelectedDay();
    }
    m_messages->clear();
    m_messages->queueAnswer(answer);

    if (byExit)
        action("exitAction")->trigger();
    else
        m_window->close();

    if (change) {
        QCOMPARE(m_messages->requests().size(), 1);
        const Messages::Request &question = m_messages->requests().front();
        QCOMPARE(question.text, QStringLiteral("Save last changes?"));
        QCOMPARE(question.buttons, (QList<Button> { Button::Yes, Button::No, Button::Cancel }));
        QCOMPARE(question.icon, Icon::Question);
        QCOMPARE(question.defaultButton, Button::Cancel);
    } else {
        QVERIFY(m_messages->requests().isEmpty());
    }
    QCOMPARE(m_window->isVisible(), !closes);
    QCOMPARE(m_env->readDataFile() != original, fileWritten);
    if (fileWritten)
        QVERIFY(!m_env->readDataFile().contains("2003-01-10"));
    // Cancel keeps the changes for later; Yes and No leave nothing to ask about.
    QCOMPARE(m_journal->document.isModified(), change && !closes);
}

void TestMainCommands::sessionEnding_data()
{
    QTest::addColumn<bool>("mayAsk");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("mayEnd");
    QTest::addColumn<bool>("fileWritten");
    QTest::newRow("asked, Cancel") << true << Button::Cancel << false << false;
    QTest::newRow("asked, Yes") << true << Button::Yes << true << true;
    QTest::newRow("asked, No") << true << Button::No << true << false;
    QTest::newRow("not allowed to ask") << false << Button::Cancel << true << true;
}

// Logging off with unsaved changes: the user's answer decides, and without one nothing is lost.
void TestMainCommands::sessionEnding()
{
    QFETCH(bool, mayAsk);
    QFETCH(Button, answer);
    QFETCH(bool, mayEnd);
    QFETCH(bool, fileWritten);
    open(journalLines());
    const QByteArray original = m_env->readDataFile();
    selectLine("2003/January", 0);
    deleteSelectedDay();
    m_messages->clear();
    m_messages->queueAnswer(answer);

    QCOMPARE(m_window->sessionEnding(mayAsk), mayEnd);
    QCOMPARE(m_messages->texts(), mayAsk ? QStringList { "Save last changes?" } : QStringList {});
    QCOMPARE(m_env->readDataFile() != original, fileWritten);
    QCOMPARE(m_journal->document.isModified(), !mayEnd);
    QVERIFY(m_window->isVisible()); // the session closes the window itself afterwards
}

QTEST_MAIN(TestMainCommands)
#include "tst_maincommands.moc"

/*
 * Plays short scripts of user steps against a real main window and checks that memory, data file
 * and menus agree afterwards. A script is a string of words such as "add move undo"; sequences()
 * splits it and hands the words one by one to run(), which works the buttons, dialogs and menu
 * items. The expected states are lists of file lines kept as constants, so a journal in memory and
 * a file on disk are compared in the same form. The tests call open() before the first step, as
 * the fixture's window and journal are used from then on.
 */
#include "common/testsupport.h"
#include "mainwindowtesting.h"

#include "gui/main/mainwindow.h"
#include "journal/journalformat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace MainWindowTesting;
using Messages::Button;

// Undo and redo from the Edit menu, end to end through the day dialogs and the data file.
class TestMainUndo : public QObject, public MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest calls init() and cleanup() around each data row as well as each plain test, so no
    // script sees the history or the file left by the one before.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // QtTest pairs a test with its rows by name: sequences_data() feeds sequences(). Renaming one
    // without the other cuts the link.
    void sequences_data();
    void sequences();
    void menuTexts_data();
    void menuTexts();
    void standardKeys();

private:
    // This open() hides the fixture's open() that takes the lines, hence the qualified call;
    // unqualified, the name would find this one, which takes no argument.
    void open() { MainWindowFixture::open(journalLines()); }
    void run(const QString &step);
    void selectDate(const QString &monthPath, const QString &date);
};

namespace {

// Null if the dialog has no child with both this type and this object name. The callers use the
// result directly, so the names must match those set in the dialog.
template <typename T> T *field(QDialog *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

// The fixture's days (journalLines() without its comments), in file order: March is out of
// date order, so that only a day put back at its exact place restores the file.
const QString may20 = QStringLiteral("2004-05-20     40 Home-Office");
// Distances are right-aligned to end in one column: 12.5 has three blanks before it, 40 has five.
// The comparisons are by exact text, so the blanks count.
const QString may2 = QStringLiteral("2004-05-02   12.5 Office-Depot-Office");
const QString march8 = QStringLiteral("2004-03-08     -2 Office");
// A day without a route still has the blank after its distance, so the trailing space belongs to
// the line.
const QString march1 = QStringLiteral("2004-03-01      0 ");
const QString march31 = QStringLiteral("2004-03-31   1000 Long trip");
const QString january10 = QStringLiteral("2003-01-10     10 A-B");
// What the steps make: the day added, and 20 May moved to 7 April.
const QString may15 = QStringLiteral("2004-05-15      7 Depot");
// Distance and route are those of 20 May, because the move changes nothing but the date.
const QString april7 = QStringLiteral("2004-04-07     40 Home-Office");

const QStringList original { may20, may2, march8, march1, march31, january10 };
// 15 May is expected between 20 May and 2 May, its place in newest-first order, although March
// itself is out of order.
const QStringList added { may20, may15, may2, march8, march1, march31, january10 };
// Builds on the list above: 20 May leaves the front and comes back as 7 April between 2 May and 8
// March.
const QStringList moved { may15, may2, april7, march8, march1, march31, january10 };
const QStringList deleted { may15, may2, april7, march8, march1, january10 };

// Keeps the journal's own order, so comparing the result checks the place of a day as well as its
// contents.
QStringList journalFileLines(const Journal &journal)
{
    QStringList lines;
    for (const JournalDay &day : journal.days())
        lines.append(journalLine(day));
    return lines;
}

// Gives the day lines of the file's raw bytes. Empty strings go first, such as the one split()
// leaves after a final line break, and then as many lines as there are comment lines. The cut is
// by count, so it relies on no comment line being empty.
QStringList dataFileDays(const QByteArray &file)
{
    QStringList lines = QString::fromUtf8(file).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines.mid(commentLines.size());
}

} // namespace

void TestMainUndo::initTestCase()
{
    // Tests close their windows one after another; by default Qt would take the last one closing
    // as a request to quit the application.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The month has to be clicked first, as the day is then looked up among the lines the list shows.
// A line matches by its leading date, so callers need not know distance or route.
void TestMainUndo::selectDate(const QString &monthPath, const QString &date)
{
    clickNode(m_yearMonthTree, monthPath);
    const QStringList shown = lines(m_dayList);
    const auto row
        = std::find_if(shown.begin(), shown.end(), [&](const QString &line) { return line.startsWith(date); });
    QVERIFY2(row != shown.end(), qPrintable(date));
    clickLine(m_dayList, int(row - shown.begin()));
}

// One step as the user takes it: "add" 15 May 2004, "move" 20 May to 7 April, "delete" 31 March,
// "undo", "redo", "save", "revert".
void TestMainUndo::run(const QString &step)
{
    // Adding and moving go through the same dialog fields, so they share a branch; the move first
    // selects the day that the edit button is to open.
    if (step == u"add" || step == u"move") {
        const bool add = step == u"add";
        if (!add)
            selectDate("2004/May", "2004-05-20");
        // The driver must exist before the click below: the dialog is filled in and closed while
        // click() is still running.
        ModalDialogDriver driver([add](QDialog *dialog) {
            field<QSpinBox>(dialog, "yearSpin")->setValue(2004);
            // Month indexes count from 0, so 4 is May and 3 is April.
            field<QComboBox>(dialog, "monthCombo")->setCurrentIndex(add ? 4 : 3);
            auto *days = field<QComboBox>(dialog, "dayCombo");
            // The day is found by its text, after year and month are set. A text that is not there
            // gives index -1, which would leave no day chosen.
            days->setCurrentIndex(days->findText(add ? "15" : "7"));
            if (add) {
                field<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("7"));
                field<QPlainTextEdit>(dialog, "routeEdit")->setPlainText(QStringLiteral("Depot"));
            }
            field<QPushButton>(dialog, "okButton")->click();
        });
        child<QPushButton>(m_window.get(), add ? "addButton" : "editButton")->click();
        QVERIFY(driver.ran() && !driver.timedOut());
    } else if (step == u"delete") {
        selectDate("2004/March", "2004-03-31");
        // The answer is queued before the click, because the question comes up during it.
        m_messages->queueAnswer(Button::Yes);
        child<QPushButton>(m_window.get(), "deleteButton")->click();
    } else if (step == u"undo") {
        // A script with one undo too many fails here, at the step itself, instead of in a later
        // comparison.
        QVERIFY(action("undoAction")->isEnabled());
        action("undoAction")->trigger();
    } else if (step == u"redo") {
        QVERIFY(action("redoAction")->isEnabled());
        action("redoAction")->trigger();
    } else if (step == u"save") {
        action("saveAction")->trigger();
    } else if (step == u"revert") {
        m_messages->queueAnswer(Button::Yes);
        action("revertAction")->trigger();
    } else {
        // An unknown word fails the test, so a misspelt step in a data row cannot pass as a step
        // that did nothing.
        QFAIL(qPrintable(step));
    }
}

void TestMainUndo::sequences_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("journal"); // as saving would write it
    QTest::addColumn<QStringList>("file"); // as the data file holds it afterwards
    QTest::addColumn<bool>("changed");
    // The bare texts "Undo" and "Redo" also stand for a disabled item: sequences() derives the
    // expected enabled state from them.
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("redo");
    QTest::addColumn<QString>("month"); // the tree's current node
    // An empty string means that no line is selected.
    QTest::addColumn<QString>("selected"); // the day list's selected line

    QTest::newRow("add") << "add" << added << original << true << "Undo add 2004-05-15"
                         << "Redo"
                         << "2004/May" << may15;
    QTest::newRow("add, undo") << "add undo" << original << original << false << "Undo"
                               << "Redo add 2004-05-15"
                               << "2004/May" << QString();
    QTest::newRow("add, undo, redo") << "add undo redo" << added << original << true << "Undo add 2004-05-15"
                                     << "Redo"
                                     << "2004/May" << may15;
    // The selection follows the day to April, while the undo text names the date it had before the
    // move.
    QTest::newRow("move") << "add move" << moved << original << true << "Undo edit 2004-05-20"
                          << "Redo"
                          << "2004/April" << april7;
    QTest::newRow("move undone") << "add move undo" << added << original << true << "Undo add 2004-05-15"
                                 << "Redo edit 2004-05-20"
                                 << "2004/May" << may20;
    QTest::newRow("delete") << "add move delete" << deleted << original << true << "Undo delete 2004-03-31"
                            << "Redo"
                            << "2004/March" << QString();
    // 31 March goes back behind 1 March, where the file had it.
    QTest::newRow("delete undone") << "delete undo" << original << original << false << "Undo"
                                   << "Redo delete 2004-03-31"
                                   << "2004/March" << march31;
    QTest::newRow("undo all") << "add move delete undo undo undo" << original << original << false << "Undo"
                              << "Redo add 2004-05-15"
                              << "2004/May" << QString();
    QTest::newRow("undo all, redo all") << "add move delete undo undo undo redo redo redo" << deleted << original
                                        << true << "Undo delete 2004-03-31"
                                        << "Redo"
                                        << "2004/March" << QString();
    QTest::newRow("saved") << "add move save" << moved << moved << false << "Undo edit 2004-05-20"
                           << "Redo"
                           << "2004/April" << april7;
    // The journal is back to what was first opened, yet counts as changed, because the file now
    // holds 15 May. "Changed" is measured from the last save.
    QTest::newRow("undo past the save") << "add save undo" << original << added << true << "Undo"
                                        << "Redo add 2004-05-15"
                                        << "2004/May" << QString();
    // The reverse case: there is still an add to undo, but the journal equals the file, so nothing
    // is left to save.
    QTest::newRow("undo to the saved state") << "add save move undo" << added << added << false << "Undo add 2004-05-15"
                                             << "Redo edit 2004-05-20"
                                             << "2004/May" << may20;
    QTest::newRow("redo to the saved state") << "add save undo redo" << added << added << false << "Undo add 2004-05-15"
                                             << "Redo"
                                             << "2004/May" << may15;
    // The delete takes the place of the undone add, so Redo goes bare and the expected journal
    // lacks both 15 May and 31 March.
    QTest::newRow("a new change drops the redo")
        << "add undo delete" << QStringList { may20, may2, march8, march1, january10 } << original << true
        << "Undo delete 2004-03-31"
        << "Redo"
        << "2004/March" << QString();
    QTest::newRow("revert clears the history") << "add move undo revert" << original << original << false << "Undo"
                                               << "Redo"
                                               << "2004/May" << QString();
    // Revert goes back to the save, not to the opening, so 15 May stays. The tree also leaves
    // March, where the delete took place, for May.
    QTest::newRow("revert after a save") << "add save delete revert" << added << added << false << "Undo"
                                         << "Redo"
                                         << "2004/May" << QString();
}

void TestMainUndo::sequences()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, journal);
    QFETCH(QStringList, file);
    QFETCH(bool, changed);
    QFETCH(QString, undo);
    QFETCH(QString, redo);
    QFETCH(QString, month);
    QFETCH(QString, selected);
    open();
    // Checks the starting point, so that a change to the fixture's lines shows up here and not as
    // a puzzling failure after the steps.
    QCOMPARE(dataFileDays(m_env->readDataFile()), original);

    for (const QString &step : steps.split(u' ')) {
        run(step);
        // A failed QVERIFY inside run() returns from run() alone; without this check the remaining
        // steps would go on in a wrong state.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(journalFileLines(m_journal->document.journal()), journal);
    QCOMPARE(dataFileDays(m_env->readDataFile()), file);
    QCOMPARE(m_journal->document.isModified(), changed);
    QCOMPARE(action("saveAction")->isEnabled(), changed);
    QCOMPARE(action("revertAction")->isEnabled(), changed);
    QCOMPARE(shownText(action("undoAction")->text()), undo);
    QCOMPARE(shownText(action("redoAction")->text()), redo);
    QCOMPARE(action("undoAction")->isEnabled(), undo != u"Undo");
    QCOMPARE(action("redoAction")->isEnabled(), redo != u"Redo");
    QCOMPARE(m_yearMonthTree->currentIndex(), node(m_yearMonthTree, month));
    QCOMPARE(selectedLines(m_dayList), selected.isEmpty() ? QStringList() : QStringList { selected });
    // One question is expected for each "delete" and "revert" in the script, and none for undoing
    // or redoing a delete. Deletes are listed before reverts, so a row with a delete after a
    // revert would need another expectation.
    QCOMPARE(m_messages->texts(),
        QStringList(steps.count(QStringLiteral("delete")), "Do you want to delete selected day?")
            + QStringList(steps.count(QStringLiteral("revert")), "Revert to last time you saved?"));
}

void TestMainUndo::menuTexts_data()
{
    QTest::addColumn<QString>("step");
    // menuTexts() reads the undo text with front() and the redo text with back(), so the order
    // within the pair matters.
    QTest::addColumn<QStringList>("english"); // undo after the step, redo after undoing it
    QTest::addColumn<QStringList>("swedish");

    QTest::newRow("add") << "add" << QStringList { "Undo add 2004-05-15", "Redo add 2004-05-15" }
                         << QStringList { "Ångra tillägg 2004-05-15", "Gör om tillägg 2004-05-15" };
    QTest::newRow("edit") << "move" << QStringList { "Undo edit 2004-05-20", "Redo edit 2004-05-20" }
                          << QStringList { "Ångra ändring 2004-05-20", "Gör om ändring 2004-05-20" };
    QTest::newRow("delete") << "delete" << QStringList { "Undo delete 2004-03-31", "Redo delete 2004-03-31" }
                            << QStringList { "Ångra borttagning 2004-03-31", "Gör om borttagning 2004-03-31" };
}

// The items follow a change of language, as the rest of the window does after the settings.
void TestMainUndo::menuTexts()
{
    QFETCH(QString, step);
    QFETCH(QStringList, english);
    QFETCH(QStringList, swedish);
    open();
    auto shown = [this] { return shownTexts({ action("undoAction")->text(), action("redoAction")->text() }); };
    // The language is stored first, and applyTexts() then brings the open window into it.
    auto switchTo = [this](Language language) {
        m_env->preferences().setLanguage(language);
        m_window->applyTexts();
    };
    QCOMPARE(shown(), (QStringList { "Undo", "Redo" }));
    switchTo(Language::Swedish);
    QCOMPARE(shown(), (QStringList { "Ångra", "Gör om" }));

    // The step is made in English and shown in Swedish afterwards, so the test covers the text of
    // a step already in the history, not just of one made after the switch.
    switchTo(Language::English);
    run(step);
    QCOMPARE(shownText(action("undoAction")->text()), english.front());
    switchTo(Language::Swedish);
    QCOMPARE(shownText(action("undoAction")->text()), swedish.front());
    run("undo");
    // The single step is undone, so Undo is bare again while Redo carries the step's name.
    QCOMPARE(shown(), (QStringList { "Ångra", swedish.back() }));
    switchTo(Language::English);
    QCOMPARE(shown(), (QStringList { "Undo", english.back() }));
}

void TestMainUndo::standardKeys()
{
    open();
    QCOMPARE(action("undoAction")->shortcut(), QKeySequence(QKeySequence::Undo));
    // Redo has several keys, and the platform's own is expected first, where a menu shows it.
    QCOMPARE(action("redoAction")->shortcuts().front(), QKeySequence(QKeySequence::Redo));
    run("delete");
    m_window->activateWindow();
    // Shortcuts reach the actions of an active window, so the key presses must wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    QTest::keySequence(m_window.get(), QKeySequence::Undo);
    QCOMPARE(journalFileLines(m_journal->document.journal()), original);
    QTest::keySequence(m_window.get(), QKeySequence::Redo);
    QVERIFY(!m_journal->document.journal().day(2004, 3, 31));

    // Redo is also Ctrl+Y and Ctrl+Shift+Z, whatever the desktop's own key for it.
    for (const QKeySequence &keys :
        { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) }) {
        // Each round begins with an undo, so that there is something to redo, and ends with 31
        // March gone again, ready for the next key.
        QTest::keySequence(m_window.get(), QKeySequence::Undo);
        QVERIFY(m_journal->document.journal().day(2004, 3, 31));
        QTest::keySequence(m_window.get(), keys);
        QVERIFY2(!m_journal->document.journal().day(2004, 3, 31), qPrintable(keys.toString()));
    }
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc code is included below, after the
// declaration it needs.
QTEST_MAIN(TestMainUndo)
#include "tst_mainundo.moc"

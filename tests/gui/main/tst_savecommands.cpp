/*
 * Drives a real main window through its save, revert and restore actions and compares the
 * questions asked, the bytes on disk and the days listed with what is expected. init() sets up
 * temporary folders, a message recorder and a fixed date; open() then writes the data file, loads
 * the document from it and builds the window on that document. A test queues its answers and sets
 * up its dialog driver before triggering an action, because the questions come up while trigger()
 * is still running. The fixture's members are shared by the helpers and tests, and cleanup()
 * releases them in dependency order, the window before the document.
 */
#include "common/messagerecorder.h"
#include "common/testsupport.h"
#include "common/unwritablepath.h"
#include "document/journaldocument.h"
#include "mainwindowtesting.h"

#include "core/clock.h"
#include "gui/main/mainwindow.h"
#include "texts/catalogue.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace MainWindowTesting;
using Messages::Button;

// Qt Test keeps the values of a data column as QVariants, so Button has to be a known metatype for
// addColumn<Button>() and QFETCH. The macro belongs at global scope, outside the anonymous
// namespace below.
Q_DECLARE_METATYPE(Messages::Button)

using namespace TestFiles;

namespace {

const QStringList outsideLines = commentLines + QStringList { QStringLiteral("2005-01-02      7 Written elsewhere") };
// The letters where the year should be make the load skip this line and report it, while the other
// days are still read.
const QString damagedLine = QStringLiteral("abcd-03-07    125 A-B");
// Saves happen at 2026-12-18 12:00, the test's clock.
const QString stamp = QStringLiteral("20261218-120000");

} // namespace

// Save, Revert and Restore from backup in the main window, with a backups folder: the questions
// a save asks and what each answer does to the data file, the copies and the journal shown.
class TestSaveCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveMakesBackup();
    // Qt Test pairs a _data slot with its test by name and runs init(), the test and cleanup()
    // once per row. Rename both together, or the test loses its rows.
    void backupFolderCannotBeWritten_data();
    void backupFolderCannotBeWritten();
    void outsideChange_data();
    void outsideChange();
    void damagedOriginalKeptAtFirstSave();
    void historyFindingWaitsToBeSaved();
    void unwritableJournal_data();
    void unwritableJournal();
    void restore_data();
    void restore();
    void restoreWithoutBackups();

private:
    void open(const QStringList &dataLines);
    void deleteNewestDay();
    QAction *action(const char *name) const { return child<QAction>(m_window.get(), name); }
    // Only puts the path together. The file need not exist, and some tests check that it does not.
    QString backup(const QString &name) const { return m_backupFolder + u'/' + name; }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QTemporaryDir> m_backupRoot;
    std::unique_ptr<QTemporaryDir> m_dataHome;
    // What the variable held before init() pointed it at a temporary folder; cleanup() puts it
    // back.
    QByteArray m_previousDataHome;
    QString m_backupFolder;
    std::unique_ptr<JournalDocument> m_document;
    // Declared after the document it is built on, so that members destroyed in reverse order also
    // take the window first.
    std::unique_ptr<MainWindow> m_window;
    // Belongs to the window and is looked up again for each one. It is valid only while m_window
    // lives.
    QTreeView *m_dayList = nullptr;
};

void TestSaveCommands::initTestCase()
{
    // Each test ends with its window gone. Without this, closing the last one could ask the
    // application to quit while tests are still to run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestSaveCommands::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_messages = std::make_unique<MessageRecorder>();
    m_backupRoot = std::make_unique<QTemporaryDir>();
    m_dataHome = std::make_unique<QTemporaryDir>();
    m_previousDataHome = qgetenv("XDG_DATA_HOME");
    // A save may move the journal to the user's data folder. With this variable redirected before
    // a document exists, that folder is a temporary one and not the real one of whoever runs the
    // tests.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome->path()));
    // Only the root exists at this point, the backups folder itself does not. The tests rely on
    // this: one puts a file in its place, one creates it, and one expects to hear that there are
    // no backups.
    m_backupFolder = m_backupRoot->filePath(QStringLiteral("backups"));
    Clock::setToday(QDate(2026, 12, 18));
}

void TestSaveCommands::cleanup()
{
    // The document is null when a test ended before making one. Several tests end on purpose with
    // unsaved changes, which are dropped here before the window goes.
    if (m_document)
        m_document->discardChanges();
    m_window.reset();
    m_document.reset();
    // A modal dialog still open would keep input from the next test's window, so it counts as a
    // failure of this test.
    QVERIFY(!QApplication::activeModalWidget());
    qputenv("XDG_DATA_HOME", m_previousDataHome);
    m_dataHome.reset();
    m_backupRoot.reset();
    m_messages.reset();
    m_env.reset();
}

void TestSaveCommands::open(const QStringList &dataLines)
{
    // The order matters: the file must be there before the document loads it, and the document
    // must be loaded before the window is built to show it.
    m_env->writeDataFile(dataLines);
    m_document = std::make_unique<JournalDocument>(m_env->dataFile(), m_backupFolder);
    // The report goes through the message recorder. A good file leaves nothing there; a damaged
    // one leaves a request that the test has to check or clear before it counts the messages of a
    // save.
    JournalMessages::showLoadReport(m_document->load(), Language::English);
    m_window = std::make_unique<MainWindow>(*m_document, m_env->preferences());
    m_window->show();
    // The helpers click on lines of the list, which needs a window that is really on screen and
    // laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_dayList = child<QTreeView>(m_window.get(), "dayList");
    QVERIFY(m_dayList);
}

// 2004-05-20, the first line of the month the window opens at.
void TestSaveCommands::deleteNewestDay()
{
    clickLine(m_dayList, 0);
    // Queued before the click, because click() does not return until the question has been
    // answered.
    m_messages->queueAnswer(Button::Yes);
    child<QPushButton>(m_window.get(), "deleteButton")->click();
    QVERIFY(m_document->isModified());
    // Drops the delete question, so that a test afterwards sees only the messages of the action it
    // triggers.
    m_messages->clear();
}

void TestSaveCommands::saveMakesBackup()
{
    open(journalLines());
    deleteNewestDay();
    action("saveAction")->trigger();
    QVERIFY(m_messages->requests().isEmpty());
    // Comparing the whole listing also shows that no second copy, such as a -damaged or -outside
    // one, was made.
    QCOMPARE(QDir(m_backupFolder).entryList(QDir::Files), QStringList { "datasource-" + stamp + ".rvk" });
    // The backup holds the file as it was before the save, with the deleted day still in it.
    QCOMPARE(readBytes(backup("datasource-" + stamp + ".rvk")), fileText(journalLines()));
    QVERIFY(!readBytes(m_env->dataFile()).contains("2004-05-20"));
    QVERIFY(!action("saveAction")->isEnabled());
}

void TestSaveCommands::backupFolderCannotBeWritten_data()
{
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Cancel") << Button::Cancel << false;
    QTest::newRow("Save without backup") << Button::Yes << true;
}

void TestSaveCommands::backupFolderCannotBeWritten()
{
    QFETCH(Button, answer);
    QFETCH(bool, saved);
    open(journalLines());
    // A file where the backups folder should be: nothing can be written there, as root neither.
    writeBytes(m_backupFolder, "not a folder");
    deleteNewestDay();

    m_messages->queueAnswer(answer);
    action("saveAction")->trigger();
    QCOMPARE(m_messages->requests().size(), 1);
    const Messages::Request &question = m_messages->requests().front();
    // The message says why: the folder and the operating system's reason.
    const QString head = text(TextId::BackupFailed).section(u'\n', 0, 0);
    // The first line is the fixed text, the second is the folder, a colon and a space, then the
    // reason.
    QVERIFY2(question.text.startsWith(head + u'\n' + native(m_backupFolder) + QStringLiteral(": ")),
        qPrintable(question.text));
    // The wording of the reason depends on the system, so only its presence is checked. For a
    // folder path of 20 characters, the colon and space make 22, and the line must be longer than
    // that.
    QVERIFY2(question.text.section(u'\n', 1, 1).size() > native(m_backupFolder).size() + 2, qPrintable(question.text));
    QCOMPARE(question.buttons, (QList<Button> { Button::Yes, Button::Cancel }));
    QCOMPARE(question.defaultButton, Button::Cancel);
    QCOMPARE(question.captions.value(Button::Yes), QStringLiteral("Save without backup"));

    // The bytes must differ from the original exactly when the row expects a save: for Cancel both
    // sides are false, for Save without backup both are true.
    QCOMPARE(readBytes(m_env->dataFile()) != fileText(journalLines()), saved);
    QCOMPARE(m_document->isModified(), !saved);
    QCOMPARE(action("saveAction")->isEnabled(), !saved);
}

void TestSaveCommands::outsideChange_data()
{
    // Given in the order the questions come: the first answers what to do with the other version,
    // the second confirms dropping the changes made here. Only Load other version leads to the
    // second question.
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<QString>("result"); // "ours", "theirs", "unchanged"
    QTest::newRow("Overwrite") << QList<Button> { Button::Yes } << "ours";
    QTest::newRow("Load other version, confirmed") << QList<Button> { Button::No, Button::Yes } << "theirs";
    QTest::newRow("Load other version, not confirmed") << QList<Button> { Button::No, Button::No } << "unchanged";
    QTest::newRow("Cancel") << QList<Button> { Button::Cancel } << "unchanged";
}

// The merge comes first; cancelled, the save asks what to do with the other version.
void TestSaveCommands::outsideChange()
{
    QFETCH(QList<Button>, answers);
    QFETCH(QString, result);
    open(journalLines());
    deleteNewestDay();
    // Removed here, changed there: the merge has a question.
    const QStringList outsideLines = commentLines + QStringList { QStringLiteral("2004-05-20     41 Elsewhere") };
    writeBytes(m_env->dataFile(), fileText(outsideLines));
    for (const Button answer : answers)
        m_messages->queueAnswer(answer);

    // Has to exist before trigger(), since the merge dialog runs modally inside it. Rejecting the
    // merge is what leads on to the question checked below.
    ModalDialogDriver merge([](QDialog *dialog) { dialog->reject(); });
    action("saveAction")->trigger();
    QCOMPARE(merge.dialogName(), QStringLiteral("MergeDialog"));
    QVERIFY(!m_messages->requests().isEmpty());
    const Messages::Request &question = m_messages->requests().front();
    QCOMPARE(question.text, text(TextId::OutsideChanged).arg(native(m_env->dataFile())));
    QCOMPARE(question.buttons, (QList<Button> { Button::Yes, Button::No, Button::Cancel }));
    QCOMPARE(question.defaultButton, Button::Cancel);
    QCOMPARE(question.captions.value(Button::Yes), QStringLiteral("Overwrite"));
    QCOMPARE(question.captions.value(Button::No), QStringLiteral("Load other version"));

    const QString outsideCopy = backup("datasource-" + stamp + "-outside.rvk");
    if (result == QLatin1String("ours")) {
        // The other program's version is kept, and the message says where.
        QCOMPARE(
            m_messages->texts(), (QStringList { question.text, text(TextId::OutsideKept).arg(native(outsideCopy)) }));
        QCOMPARE(readBytes(outsideCopy), fileText(outsideLines));
        // 2004-05-02 comes from the journal here, as the other version does not have it.
        // 2004-05-20 must be gone altogether: deleted here, and the other version's 41 was
        // overwritten.
        QVERIFY(readBytes(m_env->dataFile()).contains("2004-05-02"));
        QVERIFY(!readBytes(m_env->dataFile()).contains("2004-05-20"));
        QVERIFY(!m_document->isModified());
        QVERIFY(!action("saveAction")->isEnabled());
        return;
    }
    // From here on the result is "theirs" or "unchanged". Neither writes the data file, so no copy
    // of the other version is needed.
    QCOMPARE(readBytes(m_env->dataFile()), fileText(outsideLines));
    QVERIFY(!QFile::exists(outsideCopy));
    // Two answers mean that Load other version was chosen, so the second message must be the
    // confirmation.
    if (answers.size() == 2)
        QCOMPARE(m_messages->texts().at(1), text(TextId::ConfirmDropChanges));
    // One request for each queued answer: no question came up that the row does not foresee, and
    // none was left out.
    QCOMPARE(m_messages->requests().size(), answers.size());
    if (result == QLatin1String("theirs")) {
        QCOMPARE(lines(m_dayList), QStringList { "2004-05-20     41 Elsewhere" });
        QVERIFY(!m_document->isModified());
        QVERIFY(!action("saveAction")->isEnabled());
        QVERIFY(!action("revertAction")->isEnabled());
    } else {
        // Nothing was decided: the changes wait to be saved.
        QCOMPARE(lines(m_dayList), QStringList { "2004-05-02   12.5 Office-Depot-Office" });
        QVERIFY(m_document->isModified());
        QVERIFY(action("saveAction")->isEnabled());
    }
}

// A load that finds the journal changed outside the program has something to record: Save is
// offered at once, undoing back to the loaded days keeps it, and the save records the finding.
void TestSaveCommands::historyFindingWaitsToBeSaved()
{
    // A journal with a history, saved here, then one distance edited outside.
    {
        m_env->writeDataFile(journalLines());
        Journal journal;
        JournalFile file(m_env->dataFile());
        file.setHistoryEnabled(true);
        file.load(journal);
        // No day was edited after the load, so the journal is marked as changed by hand before the
        // save that writes the history.
        journal.markChanged();
        QVERIFY(file.save(journal).saved());
    }
    QByteArray bytes = readBytes(m_env->dataFile());
    // replace() does nothing when the text is absent. Without this check a changed fixture would
    // leave the file as saved, and the test would fail further down for a reason hard to see.
    QVERIFY(bytes.contains("2004-05-20     40 Home-Office"));
    // Only the day line changes from 40 to 44. The history in the file is left as it was, so the
    // two no longer agree, which is what the load has to find.
    bytes.replace("2004-05-20     40 Home-Office", "2004-05-20     44 Home-Office");
    writeBytes(m_env->dataFile(), bytes);

    // The steps of open() are repeated here without its first one, which would write the data file
    // anew and wipe out the edit just made.
    m_document = std::make_unique<JournalDocument>(m_env->dataFile(), m_backupFolder);
    JournalMessages::showLoadReport(m_document->load(), Language::English);
    m_window = std::make_unique<MainWindow>(*m_document, m_env->preferences());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_dayList = child<QTreeView>(m_window.get(), "dayList");
    QCOMPARE(m_messages->requests().size(), 1);
    QVERIFY(m_document->isModified());
    QVERIFY(action("saveAction")->isEnabled());
    QVERIFY(m_window->isWindowModified());

    deleteNewestDay();
    action("undoAction")->trigger();
    // Undo has brought back the loaded days, but the finding is still not recorded, so the
    // document must not count as unmodified.
    QVERIFY(m_document->isModified());
    QVERIFY(action("saveAction")->isEnabled());

    m_messages->clear();
    action("saveAction")->trigger();
    QVERIFY(!m_document->isModified());
    QVERIFY(!action("saveAction")->isEnabled());
    QVERIFY(readBytes(m_env->dataFile()).contains("\tO\t"));
    // Sealed again: the next load finds nothing.
    Journal reread;
    JournalFile again(m_env->dataFile());
    // A fresh JournalFile knows nothing of what the document remembers, so the result rests on the
    // saved bytes alone.
    QVERIFY(!again.load(reread).history.finding);
    QVERIFY(!reread.isChanged());
}

void TestSaveCommands::damagedOriginalKeptAtFirstSave()
{
    QStringList damaged = journalLines();
    // Index 4 makes it the fifth line of the file.
    damaged.insert(4, damagedLine);
    open(damaged);
    // The load says up front that the file will be kept.
    QCOMPARE(m_messages->requests().size(), 1);
    // The note stands last, after a blank line. The report on the skipped line before it is
    // spelled out in restore_data().
    QVERIFY2(m_messages->texts().front().endsWith(QStringLiteral("\n\n") + text(TextId::DamagedKeptAtSave)),
        qPrintable(m_messages->texts().front()));
    m_messages->clear();
    deleteNewestDay();

    action("saveAction")->trigger();
    const QString copy = backup("datasource-" + stamp + "-damaged.rvk");
    QCOMPARE(m_messages->texts(), QStringList { text(TextId::DamagedKept).arg(native(copy)) });
    // The copy is the damaged file byte for byte, skipped line included. The saved file is written
    // from the days that were read, so the line would otherwise be lost.
    QCOMPARE(readBytes(copy), fileText(damaged));
    QVERIFY(!readBytes(m_env->dataFile()).contains(damagedLine.toUtf8()));

    // Once kept, it is not kept again.
    m_messages->clear();
    // deleteNewestDay() clicks the first line of whatever month is shown, so May 2004 is picked
    // again before the second deletion.
    clickNode(child<QTreeView>(m_window.get(), "yearMonthTree"), QStringLiteral("2004/May"));
    deleteNewestDay();
    action("saveAction")->trigger();
    QVERIFY(m_messages->requests().isEmpty());
}

void TestSaveCommands::unwritableJournal_data()
{
    QTest::addColumn<Button>("answer");
    QTest::newRow("Cancel") << Button::Cancel;
    QTest::newRow("Use my data folder") << Button::Yes;
}

void TestSaveCommands::unwritableJournal()
{
    QFETCH(Button, answer);
    open(journalLines());
    deleteNewestDay();
    // Made only after open() has written the file. It stays in force to the end of the test, so
    // the later save shows that the old place is no longer needed.
    const UnwritablePath readOnly(m_env->dataFile());
    // For some users, such as root, permissions do not stop a write. The question would then never
    // come up, so the test is skipped rather than failed.
    if (!readOnly.ok())
        QSKIP("this system cannot make a file unwritable for this user");
    const QString dataFolderJournal = dataFolderJournalPath();

    m_messages->queueAnswer(answer);
    action("saveAction")->trigger();
    QCOMPARE(m_messages->requests().size(), 1);
    const Messages::Request &question = m_messages->requests().front();
    QVERIFY2(question.text.startsWith(text(TextId::NotWritable).section(u'\n', 0, 0) + u'\n' + native(m_env->dataFile())
                 + QStringLiteral(": ")),
        qPrintable(question.text));
    QVERIFY2(question.text.endsWith(u'\n' + native(dataFolderJournal)), qPrintable(question.text));
    QCOMPARE(question.buttons, (QList<Button> { Button::Yes, Button::Cancel }));
    QCOMPARE(question.defaultButton, Button::Cancel);
    QCOMPARE(question.captions.value(Button::Yes), QStringLiteral("Use my data folder"));
    // Checked before the answers part ways: whether cancelled or moved, the file that cannot be
    // written keeps its bytes.
    QCOMPARE(readBytes(m_env->dataFile()), fileText(journalLines()));

    if (answer == Button::Cancel) {
        QVERIFY(m_document->isModified());
        QVERIFY(!QFile::exists(dataFolderJournal));
        QVERIFY(!m_env->preferences().journalInDataFolder());
        return;
    }
    // The journal lives in the data folder from now on, also at the next start.
    QVERIFY(!m_document->isModified());
    QVERIFY(!readBytes(dataFolderJournal).contains("2004-05-20"));
    QVERIFY(readBytes(dataFolderJournal).contains("2004-05-02"));
    // The move also makes the usual backup, taken from the old file and so still holding the
    // deleted day.
    QCOMPARE(readBytes(backup("datasource-" + stamp + ".rvk")), fileText(journalLines()));
    QVERIFY(m_env->preferences().journalInDataFolder());
    // Works out the path from the stored preference as a new start would, instead of asking the
    // open document.
    QCOMPARE(defaultJournalPath(m_env->programFolder(), m_env->preferences().journalInDataFolder()), dataFolderJournal);
    // The next save goes there without a word.
    m_messages->clear();
    deleteNewestDay();
    action("saveAction")->trigger();
    QVERIFY(m_messages->requests().isEmpty());
    QVERIFY(!readBytes(dataFolderJournal).contains("2004-05-02"));
}

void TestSaveCommands::restore_data()
{
    QTest::addColumn<QStringList>("backupLines");
    QTest::addColumn<bool>("unsavedChanges");
    // Only the rows with unsaved changes ask this question. In the others the answer goes unused,
    // and Yes just tells the test that the restore goes through.
    QTest::addColumn<Button>("replaceAnswer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("listed"); // the month shown after the restore
    const QString skipped = QStringLiteral("error: line 4 of the data file is not a day (the year does not read as a "
                                           "number) and was skipped:\n")
        + damagedLine + QStringLiteral("\n\n") + text(TextId::DamagedKeptAtSave);
    QTest::newRow("good backup") << outsideLines << false << Button::Yes << QStringList {}
                                 << QStringList { "2005-01-02      7 Written elsewhere" };
    // The same messages as a damaged data file.
    QTest::newRow("damaged backup") << outsideLines + QStringList { damagedLine } << false << Button::Yes
                                    << QStringList { skipped } << QStringList { "2005-01-02      7 Written elsewhere" };
    QTest::newRow("over unsaved changes, replaced")
        << outsideLines << true << Button::Yes << QStringList { text(TextId::RestoreReplacesChanges) }
        << QStringList { "2005-01-02      7 Written elsewhere" };
    QTest::newRow("over unsaved changes, kept")
        << outsideLines << true << Button::No << QStringList { text(TextId::RestoreReplacesChanges) }
        << QStringList { "2004-05-02   12.5 Office-Depot-Office" };
}

void TestSaveCommands::restore()
{
    QFETCH(QStringList, backupLines);
    QFETCH(bool, unsavedChanges);
    QFETCH(Button, replaceAnswer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, listed);
    open(journalLines());
    QVERIFY(QDir().mkpath(m_backupFolder));
    // The older backup holds other days than the chosen one, so restoring the wrong file would
    // also show in the list.
    writeBytes(backup(QStringLiteral("datasource-20261201-080000.rvk")), fileText(journalLines()));
    const QString chosen = backup(QStringLiteral("datasource-20261210-080000.rvk"));
    writeBytes(chosen, fileText(backupLines));
    if (unsavedChanges)
        deleteNewestDay();
    const bool restored = replaceAnswer == Button::Yes;

    m_messages->queueAnswer(replaceAnswer);
    // The newest backup stands first and is chosen.
    QString dialogPath;
    // The path is copied out while the dialog is open, because the dialog may be gone once
    // trigger() returns. The button is clicked without selecting a line, which tests the
    // preselection too.
    ModalDialogDriver driver([&dialogPath](QDialog *dialog) {
        dialogPath = dialog->findChild<QTreeWidget *>(QStringLiteral("backupList"))
                         ->topLevelItem(0)
                         ->data(0, Qt::UserRole)
                         .toString();
        dialog->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
    });
    action("restoreAction")->trigger();
    QVERIFY(driver.ran());
    QCOMPARE(driver.dialogName(), QStringLiteral("RestoreDialog"));
    QCOMPARE(dialogPath, chosen);
    QCOMPARE(m_messages->texts(), messages);
    QCOMPARE(lines(m_dayList), listed);

    // An unsaved change: the data file is untouched until Save, and Revert takes it back.
    QCOMPARE(readBytes(m_env->dataFile()), fileText(journalLines()));
    // Either cause is enough: the restore itself, or the earlier deletion when the restore was
    // refused. In the row "kept" this is false or true, so Save stays on offer.
    QCOMPARE(m_document->isModified(), restored || unsavedChanges);
    QCOMPARE(action("saveAction")->isEnabled(), restored || unsavedChanges);
    if (!restored)
        return;
    m_messages->clear();
    m_messages->queueAnswer(Button::Yes);
    action("revertAction")->trigger();
    // Both days must be back, also in the row where 2004-05-20 was deleted before the restore.
    // Revert goes back to the data file, not just to the state before the restore.
    QCOMPARE(
        lines(m_dayList), (QStringList { "2004-05-20     40 Home-Office", "2004-05-02   12.5 Office-Depot-Office" }));
    QVERIFY(!m_document->isModified());

    // Restored and saved, the backup becomes the data file; the file it replaces is kept.
    QCOMPARE(readBytes(m_env->dataFile()), fileText(journalLines()));
    m_messages->clear();
    // Accepting without a choice takes the preselected first line, the same backup as before. The
    // revert left nothing unsaved, so no question about replacing changes needs an answer.
    ModalDialogDriver again([](QDialog *dialog) { dialog->accept(); });
    action("restoreAction")->trigger();
    action("saveAction")->trigger();
    QVERIFY(readBytes(m_env->dataFile()).contains("2005-01-02"));
    // A damaged backup is kept as a damaged original first, so the backup takes the next number.
    const QString suffix = backupLines.contains(damagedLine) ? QStringLiteral("-2.rvk") : QStringLiteral(".rvk");
    // With the damaged backup the name is datasource-20261218-120000-2.rvk, otherwise the same
    // without -2. In both cases it holds the data file as it was before this save.
    QCOMPARE(readBytes(backup("datasource-" + stamp + suffix)), fileText(journalLines()));
}

void TestSaveCommands::restoreWithoutBackups()
{
    open(journalLines());
    // No dialog driver is set up, because with no backups a message must come in place of the
    // dialog. A dialog opening here would have nobody to close it.
    action("restoreAction")->trigger();
    QCOMPARE(m_messages->texts(), QStringList { text(TextId::NoBackups) });
    QVERIFY(!m_document->isModified());
}

QTEST_MAIN(TestSaveCommands)
#include "tst_savecommands.moc"

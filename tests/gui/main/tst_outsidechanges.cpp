#include "common/messagerecorder.h"
#include "common/modaldialogdriver.h"
#include "common/testsupport.h"
#include "document/journaldocument.h"
#include "mainwindowtesting.h"

#include "core/clock.h"
#include "gui/main/mainwindow.h"
#include "texts/catalogue.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace MainWindowTesting;
using Messages::Button;

using namespace TestFiles;

namespace {

// As a sync engine brings a file in: complete beside it first, then put in the old one's place.
void bringIn(const QString &path, const QByteArray &bytes)
{
    const QString incoming = path + QStringLiteral(".syncing");
    writeBytes(incoming, bytes);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(incoming, path));
}

QStringList dates(const Journal &journal)
{
    QStringList out;
    for (const JournalDay &day : journal.days())
        out.append(journalLine(day).trimmed());
    out.sort();
    return out;
}

const QString base1 = QStringLiteral("2004-05-20     40 Home-Office");
const QString base2 = QStringLiteral("2004-05-02   12.5 Office-Depot-Office");
const QString base3 = QStringLiteral("2003-01-10     10 A-B");
const QStringList baseLines = commentLines + QStringList { base1, base2, base3 };

} // namespace

// The window on a journal that another program changes while it is open (a sync engine
// bringing in another computer's save, or leaving a conflict copy beside it): noticed at once,
// loaded or merged, nothing written until the next save, and the status bar says what happened.
class TestOutsideChanges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup();

    void loadedWhenNothingUnsaved();
    void loadedVersionWithoutHistoryKeepsIt();
    void mergedWhenUnsaved_data();
    void mergedWhenUnsaved();
    void conflictChosenInDialog_data();
    void conflictChosenInDialog();
    void mergeKeepsHistoryValid();
    void conflictCopiesTakenIn();
    void damagedCopyLeftWhereItIs();

private:
    void open(const QStringList &lines);
    QString statusText() const { return m_window->statusBar()->currentMessage(); }
    QStringList backups() const { return QDir(m_backupFolder).entryList(QDir::Files); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QTemporaryDir> m_backupRoot;
    QString m_backupFolder;
    std::unique_ptr<JournalDocument> m_document;
    std::unique_ptr<MainWindow> m_window;
};

void TestOutsideChanges::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_messages = std::make_unique<MessageRecorder>();
    m_backupRoot = std::make_unique<QTemporaryDir>();
    m_backupFolder = m_backupRoot->filePath(QStringLiteral("backups"));
    Clock::setToday(QDate(2026, 12, 18));
}

void TestOutsideChanges::cleanup()
{
    if (m_document)
        m_document->discardChanges();
    m_window.reset();
    m_document.reset();
    QVERIFY(!QApplication::activeModalWidget());
    m_backupRoot.reset();
    m_messages.reset();
    m_env.reset();
    Clock::reset();
}

void TestOutsideChanges::open(const QStringList &lines)
{
    m_env->writeDataFile(lines);
    m_document = std::make_unique<JournalDocument>(m_env->dataFile(), m_backupFolder);
    m_document->load();
    m_window = std::make_unique<MainWindow>(*m_document, m_env->preferences());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestOutsideChanges::loadedWhenNothingUnsaved()
{
    open(baseLines);
    const QByteArray theirs = fileText(baseLines + QStringList { QStringLiteral("2005-01-02      7 Elsewhere") });
    bringIn(m_env->dataFile(), theirs);
    QTRY_COMPARE(m_document->journal().count(), 4);
    QCOMPARE(statusText(), text(TextId::MergeReloadedNote));
    QVERIFY(!m_document->isModified());
    QCOMPARE(readBytes(m_env->dataFile()), theirs);
    QCOMPARE(m_messages->texts(), QStringList());
}

// A program that drops comment lines saved the journal elsewhere: loaded, the history kept here
// goes on, and the next save records the change made outside.
void TestOutsideChanges::loadedVersionWithoutHistoryKeepsIt()
{
    open(baseLines);
    m_document->setHistoryEnabled(true);
    QVERIFY(m_document->save().saved());
    bringIn(m_env->dataFile(), fileText(baseLines + QStringList { QStringLiteral("2005-01-02      7 Elsewhere") }));
    QTRY_COMPARE(m_document->journal().count(), 4);
    QVERIFY(m_document->file().historyInFile());
    QVERIFY(m_document->isModified());
    m_window->findChild<QAction *>(QStringLiteral("saveAction"))->trigger();
    QVERIFY(!m_document->isModified());
    QCOMPARE(verifyHistoryScript(m_env->dataFile()), 0);
    QVERIFY(readBytes(m_env->dataFile()).contains("\tO\t"));
}

void TestOutsideChanges::mergedWhenUnsaved_data()
{
    QTest::addColumn<QString>("noticedBy");
    QTest::newRow("watcher") << "watcher";
    QTest::newRow("focus") << "focus";
    QTest::newRow("save") << "save";
    QTest::newRow("close, saving") << "close";
}

// Removed here; added and changed there: both sides' changes, as one step to undo, written by
// the next save only (with a backup of the other computer's version).
void TestOutsideChanges::mergedWhenUnsaved()
{
    QFETCH(QString, noticedBy);
    open(baseLines);
    QCOMPARE(m_document->removeDay({ 2004, 5, 2 }), Journal::Status::Ok);
    const QByteArray theirs = fileText(commentLines
        + QStringList {
            QStringLiteral("2005-01-02      7 Elsewhere"), base1, base2, QStringLiteral("2003-01-10     11 A-B-C") });
    bringIn(m_env->dataFile(), theirs);

    const QStringList merged { QStringLiteral("2003-01-10     11 A-B-C"), base1,
        QStringLiteral("2005-01-02      7 Elsewhere") };
    if (noticedBy == QLatin1String("watcher")) {
        QTRY_COMPARE(dates(m_document->journal()), merged);
    } else if (noticedBy == QLatin1String("focus")) {
        // Before the watcher's notice has settled: the fingerprint alone finds it.
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(dates(m_document->journal()), merged);
    } else if (noticedBy == QLatin1String("save")) {
        m_window->findChild<QAction *>(QStringLiteral("saveAction"))->trigger();
        QCOMPARE(dates(m_document->journal()), merged);
    } else {
        // Yes, save: the window stays open on the merge, for the user to look at first.
        m_messages->queueAnswer(Button::Yes);
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        QCOMPARE(dates(m_document->journal()), merged);
        QCOMPARE(m_messages->texts(), QStringList { text(TextId::SaveChanges) });
        m_messages->clear();
    }
    QCOMPARE(statusText(), text(TextId::MergedNote).arg(1).arg(1).arg(0));
    QCOMPARE(readBytes(m_env->dataFile()), theirs);
    QVERIFY(m_document->isModified());
    QCOMPARE(m_messages->texts(), QStringList());

    // One step back is this computer's journal as it was, still unsaved.
    m_document->undoStack()->undo();
    QCOMPARE(dates(m_document->journal()), (QStringList { base3, base1 }));
    QVERIFY(m_document->isModified());
    m_document->undoStack()->redo();

    m_window->findChild<QAction *>(QStringLiteral("saveAction"))->trigger();
    QCOMPARE(m_messages->texts(), QStringList());
    QVERIFY(!m_document->isModified());
    Journal saved;
    JournalFile(m_env->dataFile()).load(saved);
    QCOMPARE(dates(saved), merged);
    QCOMPARE(backups().size(), 1);
    QCOMPARE(readBytes(m_backupFolder + u'/' + backups().front()), theirs);
}

void TestOutsideChanges::conflictChosenInDialog_data()
{
    QTest::addColumn<QString>("choice"); // the radio button, or empty to cancel
    QTest::addColumn<QString>("kept");
    QTest::newRow("this computer's") << "keepOurs"
                                     << "2004-05-20     41 Home-Office";
    QTest::newRow("the other") << "keepTheirs"
                               << "2004-05-20     42 Home-Office";
    QTest::newRow("cancelled") << ""
                               << "2004-05-20     41 Home-Office";
}

void TestOutsideChanges::conflictChosenInDialog()
{
    QFETCH(QString, choice);
    QFETCH(QString, kept);
    open(baseLines);
    QCOMPARE(m_document->changeDay({ 2004, 5, 20 }, { 2004, 5, 20, 41, QStringLiteral("Home-Office") }),
        Journal::Status::Ok);
    const QByteArray theirs
        = fileText(commentLines + QStringList { QStringLiteral("2004-05-20     42 Home-Office"), base2, base3 });
    ModalDialogDriver driver([&choice](QDialog *dialog) {
        if (choice.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->findChild<QRadioButton *>(choice)->click();
        dialog->findChild<QPushButton *>(QStringLiteral("mergeButton"))->click();
    });
    bringIn(m_env->dataFile(), theirs);
    QTRY_VERIFY(driver.ran());
    QCOMPARE(driver.dialogName(), QStringLiteral("MergeDialog"));
    QCOMPARE(dates(m_document->journal()), (QStringList { base3, base2, kept }));
    QVERIFY(m_document->isModified());
    QCOMPARE(readBytes(m_env->dataFile()), theirs);
    if (!choice.isEmpty()) {
        // A conflict's choice counts as the change it makes here.
        const int changed = choice == QLatin1String("keepTheirs") ? 1 : 0;
        QCOMPARE(statusText(), text(TextId::MergedNote).arg(0).arg(changed).arg(0));
        return;
    }
    // Cancelled: not asked again until the user saves, where the way back is the question
    // that keeps the other version as a copy.
    QTest::qWait(1500);
    QVERIFY(!QApplication::activeModalWidget());
    m_messages->queueAnswer(Button::Cancel);
    ModalDialogDriver atSave([](QDialog *dialog) { dialog->reject(); });
    m_window->findChild<QAction *>(QStringLiteral("saveAction"))->trigger();
    QVERIFY(atSave.ran());
    QCOMPARE(m_messages->requests().size(), 1);
    QCOMPARE(m_messages->requests().front().captions.value(Button::Yes), QStringLiteral("Overwrite"));
    QCOMPARE(readBytes(m_env->dataFile()), theirs);
}

// Two computers with one history: the merge is recorded as this computer's corrections at its
// save, after the other's, and the chain and seal stay whole.
void TestOutsideChanges::mergeKeepsHistoryValid()
{
    open(baseLines);
    m_document->setHistoryEnabled(true);
    Clock::setNow(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
    QVERIFY(m_document->save().saved());

    QTemporaryDir otherFolder;
    const QString otherPath = otherFolder.filePath(QStringLiteral("datasource.rvk"));
    QVERIFY(QFile::copy(m_env->dataFile(), otherPath));
    JournalFile other(otherPath);
    Journal otherJournal;
    other.load(otherJournal);
    QVERIFY(other.historyInFile());
    otherJournal.update({ 2003, 1, 10, 11, QStringLiteral("A-B-C") });
    Clock::setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    QVERIFY(other.save(otherJournal).saved());

    QCOMPARE(m_document->changeDay({ 2004, 5, 20 }, { 2004, 5, 20, 41, QStringLiteral("Home-Office") }),
        Journal::Status::Ok);
    bringIn(m_env->dataFile(), readBytes(otherPath));
    QTRY_VERIFY(m_document->journal().day(2003, 1, 10)->distance == 11);
    Clock::setNow(QDateTime(QDate(2026, 12, 18), QTime(11, 0)));
    m_window->findChild<QAction *>(QStringLiteral("saveAction"))->trigger();
    QVERIFY(!m_document->isModified());

    QCOMPARE(verifyHistoryScript(m_env->dataFile()), 0);
    JournalFile reader(m_env->dataFile());
    Journal reloaded;
    const LoadReport report = reader.load(reloaded);
    QVERIFY(!report.history.finding);
    QStringList corrections;
    for (const HistoryEntry &entry : reader.history())
        corrections.append(entry.when.mid(11, 5) + u' ' + entry.kindLetter + u' ' + entry.date);
    QCOMPARE(corrections, (QStringList { u"09:00 B "_qs, u"10:00 C 2003-01-10"_qs, u"11:00 C 2004-05-20"_qs }));
}

// Conflict copies there at load and one that comes later: merged as they are found, each moved
// into the backups folder; a date they differ on is asked in the merge dialog.
void TestOutsideChanges::conflictCopiesTakenIn()
{
    const QString folder = QFileInfo(m_env->dataFile()).absolutePath();
    const QString syncthing = folder + QStringLiteral("/datasource.sync-conflict-20261218-101010-ABCDEFG.rvk");
    const QByteArray syncthingBytes
        = fileText(baseLines + QStringList { QStringLiteral("2005-01-02      7 Elsewhere") });
    writeBytes(syncthing, syncthingBytes);
    open(baseLines);
    QTRY_VERIFY(!QFile::exists(syncthing));
    QVERIFY(m_document->journal().day(2005, 1, 2));
    QCOMPARE(readBytes(m_backupFolder + QStringLiteral("/datasource.sync-conflict-20261218-101010-ABCDEFG.rvk")),
        syncthingBytes);
    QCOMPARE(statusText(),
        text(TextId::CopyMergedNote)
            .arg(QFileInfo(syncthing).fileName(), u"1"_qs, u"0"_qs, u"0"_qs,
                QDir::toNativeSeparators(m_backupFolder + u'/' + QFileInfo(syncthing).fileName())));
    QVERIFY(m_document->isModified());

    // Later, a copy that holds another version of a day this journal has.
    const QString dropbox = folder + QStringLiteral("/datasource (Anna's conflicted copy 2026-12-18).rvk");
    ModalDialogDriver driver([](QDialog *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("keepTheirs"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("mergeButton"))->click();
    });
    writeBytes(dropbox, fileText(commentLines + QStringList { QStringLiteral("2004-05-20     45 Home-Office") }));
    QTRY_VERIFY(!QFile::exists(dropbox));
    QCOMPARE(driver.dialogName(), QStringLiteral("MergeDialog"));
    QCOMPARE(m_document->journal().day(2004, 5, 20)->distance, 45);
    QCOMPARE(m_document->journal().count(), 4);
    QVERIFY(QFile::exists(m_backupFolder + QStringLiteral("/datasource (Anna's conflicted copy 2026-12-18).rvk")));
    // The data file itself is written by the next save only.
    QCOMPARE(readBytes(m_env->dataFile()), fileText(baseLines));
    QCOMPARE(m_messages->texts(), QStringList());
}

void TestOutsideChanges::damagedCopyLeftWhereItIs()
{
    const QString copy = QFileInfo(m_env->dataFile()).absolutePath() + QStringLiteral("/datasource.rvk.orig");
    const QByteArray bytes = fileText(baseLines
        + QStringList { QStringLiteral("2005-01-02      7 Elsewhere"), QStringLiteral("abcd-03-07    125 A-B") });
    writeBytes(copy, bytes);
    open(baseLines);
    QTRY_COMPARE(m_messages->texts().size(), 1);
    QCOMPARE(m_messages->texts().front(),
        text(TextId::CopyNotTakenIn)
            .arg(QDir::toNativeSeparators(copy),
                text(TextId::CopyDamagedLine).arg(u"7"_qs, u"abcd-03-07    125 A-B"_qs)));
    QCOMPARE(readBytes(copy), bytes);
    QCOMPARE(m_document->journal().count(), 3);
    QVERIFY(!m_document->isModified());
    // Said once, not at every look.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(m_messages->texts().size(), 1);
}

QTEST_MAIN(TestOutsideChanges)
#include "tst_outsidechanges.moc"

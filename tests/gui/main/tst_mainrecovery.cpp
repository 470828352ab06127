#include "common/messagerecorder.h"
#include "common/testsupport.h"
#include "common/unwritablepath.h"
#include "mainwindowtesting.h"

#include "app/terminationwatcher.h"
#include "gui/main/mainwindow.h"
#include "journal/journalformat.h"
#include "journal/recoveryfile.h"
#include "texts/catalogue.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace MainWindowTesting;
using Messages::Button;
using Messages::Icon;

// The unsaved changes of a window that is ended from outside (a signal, a session end whose save
// fails) are kept in the recovery file, and the next start offers them.
class TestMainRecovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void signalKeepsChangesAndClosesWithoutAsking_data();
    void signalKeepsChangesAndClosesWithoutAsking();
    void signalWithoutChangesKeepsNothing();
    void signalWhileDialogIsOpen();
    void recoveryLastsWhileChangesAreUnsaved_data();
    void recoveryLastsWhileChangesAreUnsaved();
    void nextStartOffersKeptChanges_data();
    void nextStartOffersKeptChanges();
    void keptJournalIsRestoredWhole_data();
    void keptJournalIsRestoredWhole();
    void daysKeptByEarlierVersionAreRestored();
    void keptChangesSurviveDataFileTouched_data();
    void keptChangesSurviveDataFileTouched();
    void restoreOntoChangedFileMerges();
    void recoveryHoldingDataFileIsNotOffered();
    void damagedRecoveryLinesAreLeftOut();
    void sessionEndWithoutLeaveKeepsChangesWhenSaveFails();
    void endRequestRightAfterChangeKeepsIt();
    void movedJournalTakesRecoveryAlong();

private:
    // The journal loaded from the data file and the window shown, keeping the recovery file.
    void start();
    // The program ended; the next start finds what it left.
    void stop();
    void deleteOldestDay();
    // A run that deletes the oldest day and is ended by SIGTERM before it saves.
    void endWithOldestDayDeleted();
    // Ends the running window by SIGTERM before it saves.
    void endBySignal();
    RecoveryFile recovery() const { return RecoveryFile(m_env->dataFile(), m_dataFolder.path()); }
    QAction *action(const char *name) const { return child<QAction>(m_window.get(), name); }

    // Declared first and so destroyed last, after the window that keeps its recovery file here.
    QTemporaryDir m_dataFolder;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<LoadedJournal> m_journal;
    // The window works on the journal and file objects inside m_journal, so it is declared after
    // them and goes before them.
    std::unique_ptr<MainWindow> m_window;
};

namespace {

// Each line ends in CR LF, the last one too: "a" and "b" give "a\r\nb\r\n". The result is compared
// byte for byte with the data file.
QByteArray fileText(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

// The journal's lines without its oldest day, the one deleteOldestDay() removes.
QStringList linesWithoutOldestDay()
{
    // The list runs from the newest day to the oldest, so the oldest is the last entry.
    QStringList lines = journalLines();
    lines.removeLast();
    return lines;
}

QString offerText(const QDateTime &writtenAt)
{
    // The time is formatted with the default locale's short format, so the expected text holds on
    // any system, as long as writtenAt comes from the recovery file itself.
    return QStringLiteral("Rallo Vimsa ended before your last changes were saved. They were kept (%1).\n\n"
                          "Do you want to restore them? The data file stays as it is until you save.")
        .arg(QLocale().toString(writtenAt, QLocale::ShortFormat));
}

void setModified(const QString &path, const QDateTime &at)
{
    QFile file(path);
    // The file must be open for its time to be set. ReadWrite keeps the content, where WriteOnly
    // alone would empty it. A failed check returns from this helper only; the calling test goes
    // on.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(at, QFileDevice::FileModificationTime));
}

} // namespace

void TestMainRecovery::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_dataFolder.isValid());
}

void TestMainRecovery::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_messages = std::make_unique<MessageRecorder>();
    m_env->writeDataFile(journalLines());
}

void TestMainRecovery::cleanup()
{
    // The window goes first, so that it no longer works on the recovery file when that is removed.
    // The removal needs m_env for the path, which is why m_env is released last, and it must also
    // succeed when a test left no file.
    stop();
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(recovery().remove());
    m_messages.reset();
    m_env.reset();
}

void TestMainRecovery::start()
{
    m_journal = std::make_unique<LoadedJournal>(m_env->dataFile());
    m_window = std::make_unique<MainWindow>(m_journal->document, m_env->preferences());
    m_journal->document.keepRecoveryIn(m_dataFolder.path());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMainRecovery::stop()
{
    if (m_journal)
        m_journal->document.discardChanges();
    m_window.reset();
    m_journal.reset();
}

void TestMainRecovery::deleteOldestDay()
{
    auto *tree = child<QTreeView>(m_window.get(), "yearMonthTree");
    auto *list = child<QTreeView>(m_window.get(), "dayList");
    QVERIFY(tree && list);
    clickNode(tree, QStringLiteral("2003/January"));
    clickLine(list, 0);
    m_messages->queueAnswer(Button::Yes);
    child<QPushButton>(m_window.get(), "deleteButton")->click();
    QVERIFY(m_journal->document.isModified());
    m_messages->clear();
}

void TestMainRecovery::signalKeepsChangesAndClosesWithoutAsking_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestMainRecovery::signalKeepsChangesAndClosesWithoutAsking()
{
    QFETCH(int, signalNumber);
    start();
    deleteOldestDay();
    TerminationWatcher watcher;
    bool mayEnd = false;
    connect(&watcher, &TerminationWatcher::terminationRequested, m_window.get(),
        [&] { mayEnd = m_window->closeOnRequest(); });

    QCOMPARE(::raise(signalNumber), 0);
    QVERIFY(m_window->isVisible()); // nothing is done in the handler itself
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(mayEnd);
    QCOMPARE(m_messages->texts(), QStringList());
    QCOMPARE(m_env->readDataFile(), fileText(journalLines())); // the journal is not written
    QVERIFY(recovery().isPending());
    QCOMPARE(recovery().read().days, m_journal->document.journal().days());
}

void TestMainRecovery::signalWithoutChangesKeepsNothing()
{
    start();
    TerminationWatcher watcher;
    connect(&watcher, &TerminationWatcher::terminationRequested, m_window.get(),
        [this] { QVERIFY(m_window->closeOnRequest()); });
    QCOMPARE(::raise(SIGTERM), 0);
    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(m_messages->texts(), QStringList());
    QVERIFY(!recovery().exists());
}

// A shutdown while the user types a day: the changes made before are kept, the dialog goes.
void TestMainRecovery::signalWhileDialogIsOpen()
{
    start();
    deleteOldestDay();
    TerminationWatcher watcher;
    connect(&watcher, &TerminationWatcher::terminationRequested, m_window.get(),
        [this] { QVERIFY(m_window->closeOnRequest()); });
    ModalDialogDriver driver([](QDialog *) { QCOMPARE(::raise(SIGTERM), 0); });
    child<QPushButton>(m_window.get(), "addButton")->click();
    QVERIFY(driver.ran());
    QVERIFY(!driver.timedOut());
    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(m_messages->texts(), QStringList());
    QCOMPARE(recovery().read().days, m_journal->document.journal().days());
    QCOMPARE(m_env->readDataFile(), fileText(journalLines()));
}

void TestMainRecovery::recoveryLastsWhileChangesAreUnsaved_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("saved") << "save";
    QTest::newRow("reverted") << "revert";
    QTest::newRow("undone") << "undo";
    QTest::newRow("dropped at close") << "close";
    QTest::newRow("dropped at session end") << "session";
}

void TestMainRecovery::recoveryLastsWhileChangesAreUnsaved()
{
    QFETCH(QString, ending);
    start();
    deleteOldestDay();
    // Written soon after the change, without a word.
    QTRY_VERIFY(recovery().exists());
    QCOMPARE(recovery().read().days, m_journal->document.journal().days());
    QCOMPARE(m_messages->texts(), QStringList());

    if (ending == u"save") {
        action("saveAction")->trigger();
    } else if (ending == u"revert") {
        m_messages->queueAnswer(Button::Yes);
        action("revertAction")->trigger();
    } else if (ending == u"undo") {
        action("undoAction")->trigger();
    } else if (ending == u"close") {
        m_messages->queueAnswer(Button::No);
        QVERIFY(m_window->close());
    } else {
        m_messages->queueAnswer(Button::No);
        QVERIFY(m_window->sessionEnding(true));
    }
    QVERIFY(!m_journal->document.isModified());
    QVERIFY(!recovery().exists());
    QTest::qWait(50);
    QVERIFY(!recovery().exists()); // and nothing scheduled writes it again
}

void TestMainRecovery::nextStartOffersKeptChanges_data()
{
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<bool>("restored");
    // The first answer goes to the offer, the second to the confirmation that follows a No.
    // Refusing to confirm counts as restoring, so No and No end like a single Yes.
    QTest::newRow("restore") << QList<Button> { Button::Yes } << true;
    QTest::newRow("discard") << QList<Button> { Button::No, Button::Yes } << false;
    QTest::newRow("discard not confirmed") << QList<Button> { Button::No, Button::No } << true;
}

// Ended by a signal with a day deleted, then started again.
void TestMainRecovery::nextStartOffersKeptChanges()
{
    QFETCH(QList<Button>, answers);
    QFETCH(bool, restored);
    endWithOldestDayDeleted();
    QVERIFY(recovery().isPending());
    const QDateTime writtenAt = recovery().writtenAt();

    start();
    for (const Button answer : answers)
        m_messages->queueAnswer(answer);
    m_window->offerRecovery();

    QCOMPARE(m_messages->requests().size(), answers.size());
    const Messages::Request &offer = m_messages->requests().front();
    QCOMPARE(offer.text, offerText(writtenAt));
    QCOMPARE(offer.buttons, (QList<Button> { Button::Yes, Button::No }));
    QCOMPARE(offer.icon, Icon::Question);
    QCOMPARE(offer.defaultButton, Button::Yes);
    if (answers.size() > 1) {
        const Messages::Request &confirmation = m_messages->requests().back();
        QCOMPARE(confirmation.text, QStringLiteral("Discard the unsaved changes? They cannot be restored afterwards."));
        QCOMPARE(confirmation.buttons, (QList<Button> { Button::Yes, Button::No }));
        QCOMPARE(confirmation.icon, Icon::Critical);
        QCOMPARE(confirmation.defaultButton, Button::No);
    }
    // Restored as unsaved changes; the data file is untouched either way.
    QCOMPARE(m_env->readDataFile(), fileText(journalLines()));
    QCOMPARE(m_journal->document.isModified(), restored);
    QCOMPARE(action("saveAction")->isEnabled(), restored);
    QCOMPARE(action("revertAction")->isEnabled(), restored);
    QCOMPARE(treeTexts(child<QTreeView>(m_window.get(), "yearMonthTree")).contains(QStringLiteral("2003")), !restored);
    QCOMPARE(recovery().exists(), restored);
    if (!restored)
        return;

    m_messages->clear();
    action("saveAction")->trigger();
    QCOMPARE(m_messages->texts(), QStringList());
    QCOMPARE(m_env->readDataFile(), fileText(linesWithoutOldestDay()));
    QVERIFY(!recovery().exists());
}

void TestMainRecovery::endWithOldestDayDeleted()
{
    start();
    deleteOldestDay();
    endBySignal();
}

void TestMainRecovery::endBySignal()
{
    {
        TerminationWatcher watcher;
        connect(&watcher, &TerminationWatcher::terminationRequested, m_window.get(),
            [this] { m_window->closeOnRequest(); });
        QCOMPARE(::raise(SIGTERM), 0);
        QTRY_VERIFY(!m_window->isVisible());
    }
    stop();
}

void TestMainRecovery::keptJournalIsRestoredWhole_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("vehicle and rates") << "vehicle";
    QTest::newRow("place added") << "place";
    QTest::newRow("template saved") << "template";
    QTest::newRow("day added") << "day";
}

// Whatever the document's commands change is kept at an end by signal, and restored whole at the
// next start as one unsaved change.
void TestMainRecovery::keptJournalIsRestoredWhole()
{
    QFETCH(QString, change);
    start();
    JournalDocument &document = m_journal->document;
    if (change == QLatin1String("vehicle")) {
        Vehicle vehicle;
        vehicle.registration = QStringLiteral("ABC 123");
        vehicle.years = { OdometerYear { 2003, 10000, 25000 } };
        vehicle.rates = { Vehicle::Rate { QDate(2003, 1, 1), Vehicle::Kind::OwnCar, std::nullopt, 2.5, 1.85 } };
        document.setVehicle(vehicle);
    } else if (change == QLatin1String("place")) {
        document.setPlaces({ Place { QStringLiteral("Depot"), QStringLiteral("Harbour road 1") } });
    } else if (change == QLatin1String("template")) {
        document.saveTemplate(DayTemplate { QStringLiteral("Office"), {}, QStringLiteral("Home-Office"), 40 });
    } else {
        QCOMPARE(document.addDay({ 2004, 6, 1, 12.5, QStringLiteral("Home-Depot") }), Journal::Status::Ok);
    }
    QVERIFY(document.isModified());
    // The keeper writes after the change as after any day's.
    QTRY_VERIFY(recovery().exists());
    const Journal changed = document.journal();
    endBySignal();
    QCOMPARE(m_env->readDataFile(), fileText(journalLines()));
    QVERIFY(recovery().isPending());

    start();
    m_messages->queueAnswer(Button::Yes);
    m_window->offerRecovery();
    QCOMPARE(m_messages->requests().size(), 1);
    const Journal &restored = m_journal->document.journal();
    QCOMPARE(restored.days(), changed.days());
    QCOMPARE(restored.vehicle(), changed.vehicle());
    QCOMPARE(restored.placesAndTemplates(), changed.placesAndTemplates());
    QVERIFY(m_journal->document.isModified());
    QCOMPARE(m_journal->document.undoStack()->count(), 0);

    m_messages->clear();
    action("saveAction")->trigger();
    QCOMPARE(m_messages->texts(), QStringList());
    const LoadReport saved = readJournalBytes(m_env->readDataFile());
    QCOMPARE(saved.days, changed.days());
    QCOMPARE(saved.vehicle, changed.vehicle());
    QCOMPARE(saved.placesAndTemplates, changed.placesAndTemplates());
    QVERIFY(!recovery().exists());
}

// A recovery file of an earlier version holds days alone: they are restored, and the vehicle and
// places stay those of the data file.
void TestMainRecovery::daysKeptByEarlierVersionAreRestored()
{
    Journal journal;
    journal.setDays(readJournalBytes(fileText(journalLines())).days);
    Vehicle vehicle;
    vehicle.registration = QStringLiteral("ABC 123");
    journal.setVehicle(vehicle);
    journal.setPlaces({ Place { QStringLiteral("Depot"), QString() } });
    QByteArray bytes;
    QVERIFY(journalFileBytes(journal.days(), journal.vehicle(), journal.placesAndTemplates(), nullptr, bytes).saved());
    QFile data(m_env->dataFile());
    QVERIFY(data.open(QIODevice::WriteOnly));
    QCOMPARE(data.write(bytes), bytes.size());
    data.close();
    const QList<JournalDay> keptDays = readJournalBytes(fileText(linesWithoutOldestDay())).days;
    QVERIFY(recovery().write(keptDays).saved());
    QCOMPARE(recovery().content(), RecoveredContent::DaysOnly);
    QVERIFY(recovery().isPending());

    start();
    m_messages->queueAnswer(Button::Yes);
    m_window->offerRecovery();
    QCOMPARE(m_messages->requests().size(), 1);
    const Journal &restored = m_journal->document.journal();
    QCOMPARE(restored.days(), keptDays);
    QCOMPARE(restored.vehicle(), journal.vehicle());
    QCOMPARE(restored.placesAndTemplates(), journal.placesAndTemplates());
    QVERIFY(m_journal->document.isModified());
}

void TestMainRecovery::keptChangesSurviveDataFileTouched_data()
{
    QTest::addColumn<bool>("rewrite");
    QTest::newRow("touched") << false;
    QTest::newRow("same bytes written again") << true;
}

// The data file's time says nothing of its days: the kept changes are offered, no change of this
// run writes over them first, and restored onto the same days they save without a question.
void TestMainRecovery::keptChangesSurviveDataFileTouched()
{
    QFETCH(bool, rewrite);
    endWithOldestDayDeleted();
    const QByteArray kept = [this] {
        QFile file(recovery().path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(!kept.isEmpty());
    if (rewrite)
        m_env->writeDataFile(journalLines());
    setModified(m_env->dataFile(), QDateTime::currentDateTime().addSecs(60));

    start();
    m_messages->queueAnswer(Button::Yes);
    m_window->offerRecovery();
    QCOMPARE(m_messages->texts().size(), 1);
    QCOMPARE(m_messages->texts().front(), offerText(recovery().writtenAt()));
    QCOMPARE(m_journal->document.journal().days().size(), 5);
    m_messages->clear();
    action("saveAction")->trigger();
    QCOMPARE(m_messages->texts(), QStringList());
    QCOMPARE(m_env->readDataFile(), fileText(linesWithoutOldestDay()));
    QVERIFY(!recovery().exists());
}

// Another program added a day after the kept changes were made: restoring them and saving
// merges that version first, without a base (the version the changes began from is not known),
// so its day is never dropped; the merge is saved only by the next Save.
void TestMainRecovery::restoreOntoChangedFileMerges()
{
    endWithOldestDayDeleted();
    const QStringList outsideLines = journalLines() + QStringList { QStringLiteral("2002-06-01      7 Elsewhere") };
    m_env->writeDataFile(outsideLines);
    setModified(m_env->dataFile(), QDateTime::currentDateTime().addSecs(-3600));

    start();
    m_messages->queueAnswer(Button::Yes);
    m_window->offerRecovery();
    QVERIFY(m_journal->document.isModified());
    m_messages->clear();
    action("saveAction")->trigger();
    QCOMPARE(m_messages->texts(), QStringList());
    QCOMPARE(m_env->readDataFile(), fileText(outsideLines));
    QVERIFY(m_journal->document.journal().day(2002, 6, 1));
    QVERIFY(m_journal->document.isModified());

    action("saveAction")->trigger();
    QCOMPARE(m_messages->texts(), QStringList());
    QVERIFY(!m_journal->document.isModified());
    Journal saved;
    JournalFile(m_env->dataFile()).load(saved);
    QCOMPARE(saved.count(), int(outsideLines.size() - 2));
}

// A save after the recovery file was written holds everything it held: nothing is offered, and
// the file goes.
void TestMainRecovery::recoveryHoldingDataFileIsNotOffered()
{
    QVERIFY(recovery().write(readJournalBytes(fileText(journalLines())).days).saved());
    setModified(m_env->dataFile(), QDateTime::currentDateTime().addSecs(-60));
    start();
    m_window->offerRecovery();
    QCOMPARE(m_messages->texts(), QStringList());
    QVERIFY(!m_journal->document.isModified());
    QCOMPARE(m_journal->document.journal().count(), 6);
    QVERIFY(!recovery().exists());
}

void TestMainRecovery::damagedRecoveryLinesAreLeftOut()
{
    QVERIFY(QDir().mkpath(m_dataFolder.path()));
    QFile file(recovery().path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fileText(commentLines + QStringList { "2004-05-20     40 Home-Office", "20x4-05-02   12.5 damaged" }));
    file.close();
    setModified(m_env->dataFile(), QDateTime::currentDateTime().addSecs(-60));

    start();
    m_messages->queueAnswer(Button::Yes);
    m_window->offerRecovery();
    QCOMPARE(m_messages->texts().size(), 2);
    QCOMPARE(m_messages->texts().back(), QStringLiteral("1 damaged lines of the kept changes were left out."));
    QCOMPARE(m_journal->document.journal().days(),
        (QList<JournalDay> { JournalDay { 2004, 5, 20, 40, QStringLiteral("Home-Office") } }));
    QVERIFY(m_journal->document.isModified());
}

// No leave to ask and no way to save: the session is asked to go on, and the changes are kept
// should it end anyway. Nothing may be shown without leave.
void TestMainRecovery::sessionEndWithoutLeaveKeepsChangesWhenSaveFails()
{
    start();
    deleteOldestDay();
    QVERIFY(QFile::remove(m_env->dataFile()));
    QVERIFY(QDir(m_env->programFolder()).mkdir(QStringLiteral("datasource.rvk")));

    QVERIFY(!m_window->sessionEnding(false));
    QCOMPARE(m_messages->texts(), QStringList());
    QVERIFY(m_journal->document.isModified());
    QCOMPARE(recovery().read().days, m_journal->document.journal().days());
}

// The file is written once the user pauses; a request to end that comes first writes it at once,
// the change just made included.
void TestMainRecovery::endRequestRightAfterChangeKeepsIt()
{
    start();
    deleteOldestDay();
    QVERIFY(m_journal->document.recovery()->isWritePending());
    QVERIFY(!recovery().exists());

    QVERIFY(m_window->closeOnRequest());
    QVERIFY(recovery().isPending());
    QCOMPARE(recovery().read().days, m_journal->document.journal().days());
    QVERIFY(!m_journal->document.recovery()->isWritePending());
}

// Saved to the user's data folder because the data file cannot be written: the journal's new
// path is told (for the lock), and unsaved changes from then on are kept under its name.
void TestMainRecovery::movedJournalTakesRecoveryAlong()
{
    QTemporaryDir dataHome;
    const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    const auto restoreDataHome = qScopeGuard([&] { qputenv("XDG_DATA_HOME", previousDataHome); });
    start();
    deleteOldestDay();
    QTRY_VERIFY(recovery().exists());
    QSignalSpy moved(&m_journal->document, &JournalDocument::filePathChanged);
    {
        const UnwritablePath readOnly(m_env->dataFile());
        if (!readOnly.ok())
            QSKIP("this system cannot make a file unwritable for this user");
        m_messages->queueAnswer(Button::Yes); // keep the journal in the data folder
        action("saveAction")->trigger();
    }
    QVERIFY(!m_journal->document.isModified());
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.front().front().toString(), dataFolderJournalPath());
    QCOMPARE(m_journal->document.file().path(), dataFolderJournalPath());
    QVERIFY(!recovery().exists());

    auto *tree = child<QTreeView>(m_window.get(), "yearMonthTree");
    auto *list = child<QTreeView>(m_window.get(), "dayList");
    clickNode(tree, QStringLiteral("2004/May"));
    clickLine(list, 0);
    m_messages->queueAnswer(Button::Yes);
    child<QPushButton>(m_window.get(), "deleteButton")->click();
    const RecoveryFile movedRecovery(dataFolderJournalPath(), m_dataFolder.path());
    QTRY_VERIFY(movedRecovery.exists());
    QCOMPARE(movedRecovery.read().days, m_journal->document.journal().days());
    QVERIFY(!recovery().exists());
    QCOMPARE(moved.count(), 1);
    m_journal->document.discardChanges();
    QVERIFY(movedRecovery.remove());
}

QTEST_MAIN(TestMainRecovery)
#include "tst_mainrecovery.moc"

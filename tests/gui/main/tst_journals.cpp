#include "common/testsupport.h"
#include "mainwindowtesting.h"

#include "app/journalsession.h"
#include "app/singleinstance.h"
#include "gui/filedialogs.h"
#include "gui/main/daylistview.h"
#include "gui/main/journalbrowser.h"
#include "gui/main/journalmenu.h"
#include "gui/main/recentjournals.h"
#include "journal/journalbackups.h"
#include "journal/recoveryfile.h"
#include "texts/catalogue.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QtTest>

using namespace MainWindowTesting;
using Messages::Button;

using namespace TestFiles;

namespace {

QByteArray journalBytes(const QStringList &days)
{
    return fileText(commentLines + days);
}

// Whether a copy of the program could take the journal now.
bool lockFree(const QString &journal)
{
    QLockFile lock(canonicalJournalPath(journal) + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // This process holds the locks it took: another process's view of them is "held".
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application))
        return pid != QCoreApplication::applicationPid();
    return true;
}

QStringList recentPaths()
{
    QStringList paths;
    for (const RecentJournals::Entry &entry : RecentJournals::list())
        paths.append(entry.path);
    return paths;
}

qsizetype listedDays(const MainWindow *window)
{
    return window->browser()->dayList()->model()->rowCount();
}

} // namespace

class TestJournals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup();

    void ownJournalAloneWritesNothingNew();
    void openAsksAboutUnsavedChangesFirst();
    void newWindowObservesNewDocument();
    void openRefusesWhatIsNoJournal_data();
    void openRefusesWhatIsNoJournal();
    void journalOpenElsewhereIsNotOpened();
    void newJournal();
    void saveCopy();
    void backupsRecoveryAndHistoryPerJournal();
    void journalUsedLastOpensAtStart();
    void recentMenuShowsRegistrations();
    void commandLineJournal_data();
    void commandLineJournal();
    void laterStartsRequest();

private:
    JournalSession &startSession(const QString &path = QString());
    QString file(const QString &name) const { return m_folder->filePath(name); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<JournalSession> m_session;
    QString m_car;
    QString m_van;
};

void TestJournals::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_folder = std::make_unique<QTemporaryDir>();
    m_messages = std::make_unique<MessageRecorder>();
    QDir(m_folder->path()).mkpath(QStringLiteral("data"));
    m_env->writeDataFile(commentLines + QStringList { QStringLiteral("2004-05-20     40 Home-Office") });
    m_car = file(QStringLiteral("car.rvk"));
    m_van = file(QStringLiteral("van.rvk"));
    writeBytes(
        m_car, journalBytes({ QStringLiteral("2026-03-02     12 Car trip"), QStringLiteral("2026-03-01      8 A-B") }));
    writeBytes(m_van, journalBytes({ QStringLiteral("2025-07-01     30 Van trip") }));
}

void TestJournals::cleanup()
{
    FileDialogs::setHandler({});
    m_session.reset();
    m_messages.reset();
    m_folder.reset();
    m_env.reset();
}

JournalSession &TestJournals::startSession(const QString &path)
{
    m_session = std::make_unique<JournalSession>(m_env->preferences(),
        JournalSession::Places {
            m_env->programFolder(), file(QStringLiteral("data")), file(QStringLiteral("backups")) });
    if (!m_session->start(path))
        qWarning("the session did not start");
    return *m_session;
}

// With only the program's own journal, the window is as it always was and nothing is stored.
void TestJournals::ownJournalAloneWritesNothingNew()
{
    JournalSession &session = startSession();
    QVERIFY(session.window());
    QCOMPARE(session.document()->path(), m_env->dataFile());
    QCOMPARE(session.window()->windowTitle(), QStringLiteral("Rallo Vimsa[*]"));
    QCOMPARE(session.document()->file().backupFolder(), file(QStringLiteral("backups")));
    QVERIFY(!lockFree(m_env->dataFile()));
    QVERIFY(!session.window()->journalMenu()->recentMenu()->menuAction()->isEnabled());
    QVERIFY(m_messages->requests().isEmpty());
    m_session.reset();
    QVERIFY(!QFile::exists(m_env->settingsFile()));
    QVERIFY(!QFile::exists(QDir(m_env->settingsFolder()).filePath(QStringLiteral("Vimsa/Rallo-window.ini"))));
}

void TestJournals::openAsksAboutUnsavedChangesFirst()
{
    JournalSession &session = startSession();
    QCOMPARE(session.document()->addDay(JournalDay { 2004, 5, 21, 5, QStringLiteral("Unsaved") }), Journal::Status::Ok);

    // Cancel: the same journal, its change and its window stay, and the other journal is free.
    QPointer<MainWindow> first = session.window();
    m_messages->queueAnswer(Button::Cancel);
    QVERIFY(!session.open(m_car));
    QCOMPARE(m_messages->texts(), QStringList { text(TextId::SaveChanges) });
    QCOMPARE(session.window(), first.data());
    QVERIFY(session.document()->isModified());
    QVERIFY(lockFree(m_car));

    // No: the change is dropped, and the window is on the other journal with its lock.
    m_messages->clear();
    m_messages->queueAnswer(Button::No);
    QVERIFY(session.open(m_car));
    QCOMPARE(m_messages->texts(), QStringList { text(TextId::SaveChanges) });
    QVERIFY(first.isNull());
    QCOMPARE(session.document()->path(), m_car);
    QCOMPARE(session.window()->windowTitle(), QStringLiteral("car.rvk[*] - Rallo Vimsa"));
    QVERIFY(!session.window()->isWindowModified());
    QVERIFY(!lockFree(m_car));
    QVERIFY(lockFree(m_env->dataFile()));
    QVERIFY(!readBytes(m_env->dataFile()).contains("Unsaved"));
    // Recent: the journal open now first, then the one before, and the next start opens this one.
    QCOMPARE(recentPaths(), (QStringList { m_car, m_env->dataFile() }));
    QCOMPARE(RecentJournals::last(), m_car);

    // Back to the program's own journal: nothing asked (nothing unsaved); the next start opens it.
    m_messages->clear();
    QVERIFY(session.open(m_env->dataFile()));
    QVERIFY(m_messages->requests().isEmpty());
    QCOMPARE(session.window()->windowTitle(), QStringLiteral("Rallo Vimsa[*]"));
    QCOMPARE(RecentJournals::last(), QString());
    QCOMPARE(recentPaths(), (QStringList { m_env->dataFile(), m_car }));
}

// The new window's browser, Save and Undo follow the new document, and nothing of the old one.
void TestJournals::newWindowObservesNewDocument()
{
    JournalSession &session = startSession();
    QPointer<JournalDocument> old = session.document();
    QVERIFY(session.open(m_car));
    QVERIFY(old.isNull());
    MainWindow *window = session.window();
    QCOMPARE(listedDays(window), 2);
    QCOMPARE(session.document()->addDay(JournalDay { 2026, 3, 3, 4, QStringLiteral("New") }), Journal::Status::Ok);
    QCOMPARE(listedDays(window), 3);
    QVERIFY(window->isWindowModified());
    QVERIFY(child<QAction>(window, "saveAction")->isEnabled());
    QAction *undo = child<QAction>(window, "undoAction");
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(listedDays(window), 2);
    QVERIFY(!window->isWindowModified());
}

void TestJournals::openRefusesWhatIsNoJournal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: none written
    QTest::addColumn<int>("message");
    QTest::newRow("missing") << "missing.rvk" << QByteArray() << int(TextId::CommandLineNoJournal);
    QTest::newRow("folder") << "data" << QByteArray() << int(TextId::CommandLineNoJournal);
    QTest::newRow("not a journal") << "notes.rvk" << QByteArray("Shopping list\nmilk\neggs\nbread\n")
                                   << int(TextId::CommandLineNotAJournal);
    QTest::newRow("binary") << "picture.rvk" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                            << int(TextId::CommandLineNotAJournal);
}

void TestJournals::openRefusesWhatIsNoJournal()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, message);
    if (!bytes.isEmpty())
        writeBytes(file(name), bytes);
    JournalSession &session = startSession();
    QCOMPARE(session.document()->addDay(JournalDay { 2004, 5, 21, 5, QStringLiteral("Unsaved") }), Journal::Status::Ok);
    QPointer<MainWindow> first = session.window();
    QVERIFY(!session.open(file(name)));
    // Said before the unsaved changes are asked about, which then stay as they are.
    QCOMPARE(m_messages->texts(), QStringList { text(TextId(message)).arg(native(file(name))) });
    QCOMPARE(session.window(), first.data());
    QVERIFY(session.document()->isModified());
    QCOMPARE(readBytes(file(name)), bytes);
}

void TestJournals::journalOpenElsewhereIsNotOpened()
{
    // This process's own lock stands for the copy that holds the journal.
    SingleInstance other(m_car, file(QStringLiteral("data")));
    QVERIFY(other.acquire());
    JournalSession &session = startSession();
    QVERIFY(!session.open(m_car));
    QCOMPARE(m_messages->texts(), QStringList { text(TextId::CommandLineLocked).arg(native(m_car)) });
    QCOMPARE(session.document()->path(), m_env->dataFile());
    // Nor is a copy written over it.
    m_messages->clear();
    QVERIFY(!session.saveCopy(m_car));
    QCOMPARE(m_messages->texts(), QStringList { text(TextId::CommandLineLocked).arg(native(m_car)) });
}

void TestJournals::newJournal()
{
    JournalSession &session = startSession();
    QCOMPARE(session.document()->addDay(JournalDay { 2004, 5, 21, 5, QStringLiteral("Unsaved") }), Journal::Status::Ok);
    const QString made = file(QStringLiteral("bus.rvk"));

    // Cancel at the question: no file is left behind.
    m_messages->queueAnswer(Button::Cancel);
    QVERIFY(!session.open(made, true));
    QVERIFY(!QFile::exists(made));
    QVERIFY(session.document()->isModified());

    // Through the menu, as the user does it: the file dialog names the file, Yes saves first.
    FileDialogs::SaveRequest asked;
    FileDialogs::setHandler([&](const FileDialogs::SaveRequest &request, QWidget *) {
        asked = request;
        return made;
    });
    m_messages->clear();
    m_messages->queueAnswer(Button::Yes);
    session.window()->journalMenu()->newAction()->trigger();
    QTRY_COMPARE(session.document()->path(), made);
    QVERIFY(!asked.forOpening);
    QVERIFY(!asked.confirmOverwrite);
    QCOMPARE(asked.defaultSuffix, QStringLiteral("rvk"));
    QVERIFY(readBytes(m_env->dataFile()).contains("Unsaved"));
    QCOMPARE(readBytes(made), journalBytes({}));
    QCOMPARE(session.document()->journal().count(), 0);
    QCOMPARE(session.window()->windowTitle(), QStringLiteral("bus.rvk[*] - Rallo Vimsa"));

    // A new journal never replaces a file: not the one open, nor another.
    for (const QString &taken : { made, m_car }) {
        m_messages->clear();
        QVERIFY(!session.open(taken, true));
        QCOMPARE(m_messages->texts(), QStringList { text(TextId::NewJournalExists).arg(native(taken)) });
    }
    QCOMPARE(session.document()->path(), made);
    QCOMPARE(readBytes(m_car),
        journalBytes({ QStringLiteral("2026-03-02     12 Car trip"), QStringLiteral("2026-03-01      8 A-B") }));
}

void TestJournals::saveCopy()
{
    JournalSession &session = startSession(m_car);
    Vehicle vehicle;
    vehicle.registration = QStringLiteral("ABC 123");
    session.document()->setVehicle(vehicle);
    QCOMPARE(session.document()->addDay(JournalDay { 2026, 3, 3, 4, QStringLiteral("Unsaved") }), Journal::Status::Ok);
    const QByteArray carBefore = readBytes(m_car);

    // The copy holds the journal as shown, unsaved changes and vehicle included; the journal open
    // and its changes stay as they are.
    const QString copy = file(QStringLiteral("copy.rvk"));
    QVERIFY(session.saveCopy(copy));
    QCOMPARE(m_messages->texts(), QStringList { text(TextId::CopySaved).arg(native(copy)) });
    Journal copied;
    JournalFile(copy).load(copied);
    QCOMPARE(copied.days(), session.document()->journal().days());
    QCOMPARE(copied.vehicle(), vehicle);
    QCOMPARE(session.document()->path(), m_car);
    QVERIFY(session.document()->isModified());
    QCOMPARE(readBytes(m_car), carBefore);
    QVERIFY(lockFree(copy));

    // A file the copy replaces is kept first, among that journal's own backups.
    m_messages->clear();
    const QByteArray vanBefore = readBytes(m_van);
    QVERIFY(session.saveCopy(m_van));
    const QList<JournalBackups::Backup> kept = JournalBackups(session.backupFolderFor(m_van)).list();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readBytes(kept.front().path), vanBefore);
    QCOMPARE(m_messages->texts(),
        QStringList { text(TextId::CopySaved).arg(native(m_van)) + QStringLiteral("\n\n")
            + text(TextId::CopyReplacedKept).arg(native(kept.front().path)) });

    // Never over the journal it is made of, however the path is spelled.
    m_messages->clear();
    QVERIFY(!session.saveCopy(file(QStringLiteral("data/../car.rvk"))));
    QCOMPARE(m_messages->texts(), QStringList { text(TextId::CopyOverOpenJournal) });
    QCOMPARE(readBytes(m_car), carBefore);
}

void TestJournals::backupsRecoveryAndHistoryPerJournal()
{
    m_env->preferences().setKeepHistory(true);
    JournalSession &session = startSession();
    const QString backups = file(QStringLiteral("backups"));
    const QString ownRecovery = session.document()->recovery()->file().path();
    QCOMPARE(session.document()->addDay(JournalDay { 2004, 5, 21, 5, QStringLiteral("Own") }), Journal::Status::Ok);
    QVERIFY(session.document()->save().saved());

    QVERIFY(session.open(m_car));
    const QString carBackups = session.backupFolderFor(m_car);
    QCOMPARE(session.document()->file().backupFolder(), carBackups);
    QCOMPARE(QFileInfo(carBackups).absolutePath(), backups);
    QVERIFY(session.document()->recovery()->file().path() != ownRecovery);
    QCOMPARE(session.document()->addDay(JournalDay { 2026, 3, 3, 4, QStringLiteral("Car") }), Journal::Status::Ok);
    QVERIFY(session.document()->recovery()->writeNow().saved());
    QVERIFY(QFile::exists(session.document()->recovery()->file().path()));
    QVERIFY(!QFile::exists(ownRecovery));
    QVERIFY(session.document()->save().saved());

    // Each journal's backups in its own folder: restoring one never offers the other's days.
    const QList<JournalBackups::Backup> own = JournalBackups(backups).list();
    const QList<JournalBackups::Backup> car = JournalBackups(carBackups).list();
    QCOMPARE(own.size(), 1);
    QCOMPARE(car.size(), 1);
    QVERIFY(readBytes(own.front().path).contains("Home-Office"));
    QVERIFY(readBytes(car.front().path).contains("Car trip"));
    // Each journal's history in its own file.
    QVERIFY(session.document()->file().keepsHistory());
    QVERIFY(readBytes(m_car).contains("Car"));
    QCOMPARE(session.document()->file().history().isEmpty(), false);
    const QByteArray ownBytes = readBytes(m_env->dataFile());
    QVERIFY(!ownBytes.contains("Car"));
    QCOMPARE(readBytes(m_van), journalBytes({ QStringLiteral("2025-07-01     30 Van trip") }));

    // Unsaved changes of another journal, left by a run that ended, are offered when it opens.
    QCOMPARE(session.document()->addDay(JournalDay { 2026, 3, 4, 6, QStringLiteral("Kept") }), Journal::Status::Ok);
    QVERIFY(session.document()->recovery()->writeNow().saved());
    session.document()->recovery()->hold();
    m_session.reset();
    m_messages->clear();
    m_messages->queueAnswer(Button::Yes);
    JournalSession &next = startSession();
    QCOMPARE(next.document()->path(), m_car);
    QCOMPARE(m_messages->requests().size(), 1);
    QVERIFY(next.document()->journal().day(2026, 3, 4).has_value());
    QVERIFY(next.document()->isModified());
}

void TestJournals::journalUsedLastOpensAtStart()
{
    startSession();
    QVERIFY(m_session->open(m_car));
    m_session.reset();
    QCOMPARE(startSession().document()->path(), m_car);
    QVERIFY(m_messages->requests().isEmpty());

    // Gone (a drive not connected): said, and the program's own journal opens.
    m_session.reset();
    QVERIFY(QFile::rename(m_car, file(QStringLiteral("away.rvk"))));
    QCOMPARE(startSession().document()->path(), m_env->dataFile());
    QCOMPARE(m_messages->texts(), QStringList { text(TextId::LastJournalMissing).arg(native(m_car)) });
}

void TestJournals::recentMenuShowsRegistrations()
{
    JournalSession &session = startSession(m_car);
    Vehicle vehicle;
    vehicle.registration = QStringLiteral("ABC 123");
    session.document()->setVehicle(vehicle);
    QVERIFY(session.document()->save().saved());
    // Up to the maximum; the oldest go.
    QStringList opened { m_car };
    for (int i = 0; i < RecentJournals::maximum; ++i) {
        const QString path = file(QStringLiteral("journal-%1.rvk").arg(i));
        writeBytes(path, journalBytes({}));
        QVERIFY(session.open(path));
        opened.prepend(path);
    }
    QCOMPARE(recentPaths(), opened.mid(0, RecentJournals::maximum));
    QVERIFY(session.open(m_car));
    QMenu *menu = session.window()->journalMenu()->recentMenu();
    emit menu->aboutToShow();
    const QList<QAction *> entries = menu->actions();
    QCOMPARE(entries.size(), RecentJournals::maximum);
    // The journal open now is first, ticked and not opened again.
    QCOMPARE(entries.front()->text(), QStringLiteral("&1 ABC 123 \u2014 car.rvk \u2014 ") + native(m_folder->path()));
    QVERIFY(entries.front()->isChecked());
    QVERIFY(!entries.front()->isEnabled());
    QCOMPARE(entries[1]->text(), JournalMenu::recentText(1, opened.front(), QString()));
    // Picking an entry opens that journal.
    entries[1]->trigger();
    QTRY_COMPARE(session.document()->path(), opened.front());
    // A name with '&' is shown as it is; the home folder as "~".
    QCOMPARE(JournalMenu::recentText(0, QStringLiteral("/a/B&B.rvk"), QStringLiteral("X&Y")),
        QStringLiteral("&1 X&&Y \u2014 B&&B.rvk \u2014 ") + native(QStringLiteral("/a")));
    QCOMPARE(JournalMenu::recentText(7, QDir::home().filePath(QStringLiteral("Documents/car.rvk")), QString()),
        QStringLiteral("&8 car.rvk \u2014 ") + native(QStringLiteral("~/Documents")));
}

void TestJournals::commandLineJournal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opened"); // else the program's own journal
    QTest::addColumn<int>("messages");
    QTest::newRow("journal") << "car.rvk" << true << 0;
    QTest::newRow("new file in a folder") << "bus.rvk" << true << 0;
    // Opened as the program's own journal is: the load says what the file is, and a save keeps it.
    QTest::newRow("not a journal") << "notes.rvk" << true << 1;
    QTest::newRow("in no folder") << "nowhere/bus.rvk" << false << 1;
    QTest::newRow("a folder") << "data" << false << 1;
}

void TestJournals::commandLineJournal()
{
    QFETCH(QString, name);
    QFETCH(bool, opened);
    QFETCH(int, messages);
    if (name == u"notes.rvk")
        writeBytes(file(name), "Shopping list\nmilk\neggs\nbread\n");
    JournalSession &session = startSession(file(name));
    QCOMPARE(session.document()->path(), opened ? file(name) : m_env->dataFile());
    QCOMPARE(m_messages->requests().size(), messages);
    QCOMPARE(RecentJournals::last(), opened ? file(name) : QString());
}

void TestJournals::laterStartsRequest()
{
    JournalSession &session = startSession();
    // No journal named: the window comes to the front, on the journal it shows.
    session.window()->showMinimized();
    session.request(QString());
    QVERIFY(!session.window()->isMinimized());
    QCOMPARE(session.document()->path(), m_env->dataFile());

    // Another journal: opened there, but only once the dialog open now has closed.
    // Without a parent: the old window goes with the journal it showed.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
    session.request(m_car);
    QTest::qWait(400);
    QCOMPARE(session.document()->path(), m_env->dataFile());
    dialog.close();
    QTRY_COMPARE(session.document()->path(), m_car);

    // A path without a file is a new journal there, as on the command line.
    session.request(file(QStringLiteral("bus.rvk")));
    QCOMPARE(session.document()->path(), file(QStringLiteral("bus.rvk")));
    QCOMPARE(readBytes(file(QStringLiteral("bus.rvk"))), journalBytes({}));
}

QTEST_MAIN(TestJournals)
#include "tst_journals.moc"

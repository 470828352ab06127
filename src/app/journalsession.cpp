#include "app/journalsession.h"

#include "app/singleinstance.h"
#include "core/clock.h"
#include "core/preferences.h"
#include "document/journaldocument.h"
#include "gui/journalmessages.h"
#include "gui/main/journalmenu.h"
#include "gui/main/mainwindow.h"
#include "gui/main/recentjournals.h"
#include "gui/messages.h"
#include "gui/uitext.h"
#include "journal/journalbackups.h"
#include "journal/recoveryfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStatusBar>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

JournalSession::JournalSession(Preferences &preferences, Places places, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_places(std::move(places))
{
    // A journal asked for while a dialog is open waits until it has closed.
    m_pendingTimer.setInterval(300);
    connect(&m_pendingTimer, &QTimer::timeout, this, &JournalSession::openPending);
}

JournalSession::~JournalSession() = default;

bool JournalSession::isOwnJournal(const QString &path) const
{
    return canonicalJournalPath(path) == canonicalJournalPath(m_ownPath);
}

QString JournalSession::backupFolderFor(const QString &path) const
{
    if (m_places.backupFolder.isEmpty() || isOwnJournal(path))
        return m_places.backupFolder;
    return QDir(m_places.backupFolder).filePath(journalKeyName(path));
}

QString JournalSession::dataFolderPathFor(const QString &path) const
{
    const QString folder = QDir(m_places.userDataFolder).filePath(QStringLiteral("journals"));
    // Kept there already: no other place to go.
    if (canonicalJournalPath(path).startsWith(canonicalJournalPath(folder) + u'/'))
        return path;
    return QDir(folder).filePath(journalKeyName(path) + u'/' + QFileInfo(path).fileName());
}

bool JournalSession::takeLock(SingleInstance &lock, const QString &path, bool silentWhenHeld)
{
    if (lock.acquire())
        return true;
    if (!silentWhenHeld)
        Messages::inform(uiText(m_preferences, TextId::CommandLineLocked).arg(native(path)));
    return false;
}

std::unique_ptr<JournalDocument> JournalSession::load(const QString &path, JournalReadAhead *readAhead)
{
    const Language language = m_preferences.language();
    auto document = std::make_unique<JournalDocument>(path, backupFolderFor(path));
    if (!isOwnJournal(path))
        document->setDataFolderPath(dataFolderPathFor(path));
    document->setHistoryEnabled(m_preferences.keepHistory());
    const LoadReport loaded = document->load(readAhead);
    // A save cut short while it wrote the file in place: its complete content is offered first,
    // as it explains what the file's damage would say.
    if (!loaded.unfinishedSavePath.isEmpty() && JournalMessages::askRestoreUnfinishedSave(loaded, language)
        && !m_ending) {
        JournalMessages::showLoadReport(document->restoreBackup(loaded.unfinishedSavePath), language);
    } else {
        if (!loaded.unfinishedSavePath.isEmpty() && !m_ending)
            document->dismissUnfinishedSave();
        JournalMessages::showLoadReport(loaded, language);
    }
    if (m_ending)
        return nullptr;
    document->keepRecoveryIn(m_places.userDataFolder);
    return document;
}

bool JournalSession::start(const QString &requestedPath, JournalReadAhead *readAhead)
{
    const JournalChoice choice = chooseJournal(m_places.programFolder, m_preferences.journalInDataFolder());
    m_ownPath = choice.path;
    const Language language = m_preferences.language();

    QString path;
    if (!requestedPath.isEmpty()) {
        const QFileInfo file(requestedPath);
        // What cannot be a journal is said, and the program's own journal opens. A file is read
        // once, by the load, whose report says what it holds.
        if ((file.exists() && !file.isFile()) || (!file.exists() && !QFileInfo(file.absolutePath()).isDir()))
            Messages::inform(uiText(m_preferences, TextId::CommandLineNoJournal).arg(native(requestedPath)));
        else
            path = file.absoluteFilePath();
    } else if (const QString last = RecentJournals::last(); !last.isEmpty()) {
        if (QFileInfo(last).isFile())
            path = last;
        else
            Messages::inform(uiText(m_preferences, TextId::LastJournalMissing).arg(native(last)));
    }
    if (path.isEmpty() || isOwnJournal(path))
        path = m_ownPath;
    const bool own = isOwnJournal(path);

    // A second copy on the program's own journal ends at once, without a window or a message.
    auto lock = std::make_unique<SingleInstance>(path, m_places.userDataFolder);
    if (!takeLock(*lock, path, own))
        return false;
    // The journal moved to the data folder while the settings could not remember it: said once a
    // start, and remembered now if the settings can be written.
    if (own && choice.foundByMarker) {
        JournalMessages::showJournalFoundInDataFolder(path, language);
        m_preferences.setJournalInDataFolder(true);
    }
    std::unique_ptr<JournalDocument> document = load(path, readAhead);
    if (!document)
        return false;
    show(std::move(document), std::move(lock));
    m_window->offerRecovery();
    if (m_ending)
        return false;
    remember(QString(), QString());
    if (m_hasPending)
        m_pendingTimer.start();
    return true;
}

void JournalSession::show(std::unique_ptr<JournalDocument> document, std::unique_ptr<SingleInstance> lock)
{
    auto window = std::make_unique<MainWindow>(*document, m_preferences);
    window->setWindowTitle(JournalMenu::windowTitle(document->path(), isOwnJournal(document->path())));
    // Queued: the old window, whose menu asks, is gone by the time the new one is shown.
    connect(
        window->journalMenu(), &JournalMenu::openRequested, this,
        [this](const QString &path, bool create) { open(path, create); }, Qt::QueuedConnection);
    connect(
        window->journalMenu(), &JournalMenu::saveCopyRequested, this, [this](const QString &path) { saveCopy(path); },
        Qt::QueuedConnection);
    // The journal moved to the user's data folder: a copy started from now on looks for it there.
    const bool own = isOwnJournal(document->path());
    connect(document.get(), &JournalDocument::filePathChanged, this, [this, own](const QString &path) {
        m_lock->follow(path);
        if (own)
            m_ownPath = path;
        m_window->setWindowTitle(JournalMenu::windowTitle(path, own));
        if (!own)
            remember(QString(), QString());
    });
    // Open on another computer too: said, since what that one saves comes in as merges.
    if (!lock->otherComputer().isEmpty()) {
        window->statusBar()->showMessage(
            uiText(m_preferences, TextId::OpenElsewhereNote)
                .arg(lock->otherComputer(), lock->lockedSince().toString(u"yyyy-MM-dd HH:mm")));
    }
    if (m_window) {
        window->restoreGeometry(m_window->saveGeometry());
        window->show();
        m_window->hide();
    } else {
        window->show();
    }
    // The old window first, then the document it showed, then its lock.
    m_window = std::move(window);
    m_document.swap(document);
    m_lock.swap(lock);
    document.reset();
    lock.reset();
    emit windowChanged(m_window.get());
}

void JournalSession::remember(const QString &previousPath, const QString &previousRegistration)
{
    const QString current = m_document->path();
    const bool own = isOwnJournal(current);
    // Nothing is written while only the program's own journal is used.
    if (own && previousPath.isEmpty() && !RecentJournals::anyRemembered())
        return;
    if (!previousPath.isEmpty())
        RecentJournals::add(previousPath, previousRegistration);
    RecentJournals::add(current, m_document->journal().vehicle().registration);
    RecentJournals::setLast(own ? QString() : current);
}

bool JournalSession::open(const QString &requested, bool create)
{
    if (m_opening || m_ending)
        return false;
    const QString path = QFileInfo(requested).absoluteFilePath();
    const QFileInfo file(path);
    const bool same = m_document && canonicalJournalPath(path) == canonicalJournalPath(m_document->path());
    if (create && file.exists()) {
        Messages::inform(uiText(m_preferences, TextId::NewJournalExists).arg(native(path)));
        return false;
    }
    if (same) {
        raiseWindow();
        return true;
    }
    if (!create) {
        if (!file.isFile()) {
            Messages::inform(uiText(m_preferences, TextId::CommandLineNoJournal).arg(native(path)));
            return false;
        }
        // Read before anything is asked: a file that is no journal is not opened at all.
        const LoadReport check = readExistingJournalFile(path);
        if (check.failure) {
            Messages::inform(uiText(m_preferences, TextId::CommandLineJournalUnreadable)
                                 .arg(native(path), check.failure->errorString));
            return false;
        }
        if (check.notAJournal()) {
            Messages::inform(uiText(m_preferences, TextId::CommandLineNotAJournal).arg(native(path)));
            return false;
        }
    }

    m_opening = true;
    const auto done = qScopeGuard([this] { m_opening = false; });
    auto lock = std::make_unique<SingleInstance>(path, m_places.userDataFolder);
    if (!takeLock(*lock, path, false))
        return false;
    if (create) {
        // Made before the question, so that a journal that cannot be made there leaves the
        // unsaved changes as they are; taken away again when the user stays.
        const SaveResult made = writeJournalFile(path, {});
        if (!made.saved()) {
            Messages::inform(uiText(m_preferences, TextId::CopyFailed).arg(native(path), made.errorString));
            return false;
        }
    }
    if (m_window && !m_window->confirmClose()) {
        if (create)
            QFile::remove(path);
        return false;
    }
    const QString previousPath = m_document ? m_document->path() : QString();
    const QString previousRegistration = m_document ? m_document->journal().vehicle().registration : QString();
    std::unique_ptr<JournalDocument> document = load(path);
    if (!document)
        return false;
    show(std::move(document), std::move(lock));
    m_window->offerRecovery();
    remember(previousPath, previousRegistration);
    return true;
}

bool JournalSession::saveCopy(const QString &requested)
{
    if (!m_document)
        return false;
    const QString path = QFileInfo(requested).absoluteFilePath();
    if (canonicalJournalPath(path) == canonicalJournalPath(m_document->path())) {
        Messages::inform(uiText(m_preferences, TextId::CopyOverOpenJournal));
        return false;
    }
    // A journal open in another copy has its one writer there.
    SingleInstance lock(path, m_places.userDataFolder);
    if (!takeLock(lock, path, false))
        return false;
    const Journal &journal = m_document->journal();
    QByteArray bytes;
    const SaveResult made = journalFileBytes(journal.days(), journal.vehicle(), bytes);
    if (!made.saved())
        return JournalMessages::showSaveResult(made, m_preferences.language());
    // Whatever the copy replaces is kept first, among that journal's own backups.
    QString kept;
    const QString folder = backupFolderFor(path);
    if (QFileInfo::exists(path) && !folder.isEmpty()) {
        const JournalBackups::BackupResult backup = JournalBackups(folder).backUp(path, Clock::now());
        if (!backup.ok()) {
            Messages::inform(uiText(m_preferences, TextId::CopyFailed).arg(native(path), backup.errorString));
            return false;
        }
        kept = backup.path;
    }
    const SaveResult written = writeJournalBytes(path, bytes);
    if (!written.saved()) {
        Messages::inform(uiText(m_preferences, TextId::CopyFailed).arg(native(path), written.errorString));
        return false;
    }
    QString text = uiText(m_preferences, TextId::CopySaved).arg(native(path));
    if (!kept.isEmpty())
        text += QStringLiteral("\n\n") + uiText(m_preferences, TextId::CopyReplacedKept).arg(native(kept));
    Messages::inform(text);
    return true;
}

void JournalSession::raiseWindow()
{
    if (!m_window)
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // Where the desktop keeps the focus where it is, the task bar at least shows the window.
    QApplication::alert(m_window.get());
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void JournalSession::request(const QString &journalPath)
{
    if (!journalPath.isEmpty()) {
        m_pending = journalPath;
        m_hasPending = true;
    }
    // During the start the request waits for the window.
    if (!m_window)
        return;
    raiseWindow();
    if (m_hasPending)
        openPending();
}

void JournalSession::openPending()
{
    if (!m_hasPending || m_ending) {
        m_pendingTimer.stop();
        return;
    }
    if (QApplication::activeModalWidget() || m_opening) {
        m_pendingTimer.start();
        return;
    }
    m_pendingTimer.stop();
    m_hasPending = false;
    const QString path = m_pending;
    m_pending.clear();
    // A path with no file is a new journal there, as from the command line.
    open(path, !QFileInfo::exists(path));
}

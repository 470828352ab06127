#include "app/singleinstance.h"

#include "app/journallock.h"
#include "journal/recoveryfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace {

enum class Outcome { Taken, HeldHere, HeldElsewhere, Unavailable };

bool processRuns(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Takes the lock, or says who holds it. Unavailable when no lock can be made there: the folder
// cannot be written, or a stale lock there cannot be removed.
Outcome take(JournalLock &lock, QString *otherComputer, QDateTime *since)
{
    // A lock whose process is gone is stale at once; a running copy keeps it for its lifetime.
    if (lock.tryLock())
        return Outcome::Taken;
    if (lock.error() != JournalLock::Error::Held)
        return Outcome::Unavailable;
    qint64 pid = 0;
    QString host;
    QString application;
    bool readable = lock.getLockInfo(&pid, &host, &application);
    if (!readable) {
        // A copy that starts this very moment writes its lock right after making it.
        QThread::msleep(200);
        if (lock.tryLock())
            return Outcome::Taken;
        readable = lock.getLockInfo(&pid, &host, &application);
    }
    if (readable && !host.isEmpty() && host != QSysInfo::machineHostName()) {
        // Never removed nor replaced: a sync engine would carry this computer's lock back there
        // in its place, where the copy that wrote it may still run.
        *otherComputer = host;
        *since = QFileInfo(lock.fileName()).lastModified();
        return Outcome::HeldElsewhere;
    }
    if (readable && processRuns(pid))
        return Outcome::HeldHere;
    // Unreadable or its process gone: stale. What cannot be removed is left, and the lock goes
    // elsewhere.
    if (!lock.removeStaleLockFile())
        return Outcome::Unavailable;
    if (lock.tryLock())
        return Outcome::Taken;
    return lock.error() == JournalLock::Error::Held ? Outcome::HeldHere : Outcome::Unavailable;
}

} // namespace

SingleInstance::SingleInstance(QString journalPath, QString userDataFolder)
    : m_journalPath(std::move(journalPath))
    , m_userDataFolder(std::move(userDataFolder))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::follow(const QString &journalPath)
{
    if (canonicalJournalPath(journalPath) == canonicalJournalPath(m_journalPath))
        return true;
    SingleInstance moved(journalPath, m_userDataFolder);
    if (!moved.acquire())
        return false;
    m_journalPath = moved.m_journalPath;
    m_lock = std::move(moved.m_lock);
    return true;
}

bool SingleInstance::acquire()
{
    m_holder = Holder::None;
    m_otherComputer.clear();
    m_lockedSince = QDateTime();

    // Beside the file, every copy finds the same lock, whatever its user or runtime folder.
    auto beside = std::make_unique<JournalLock>(canonicalJournalPath(m_journalPath) + QStringLiteral(".lock"));
    switch (take(*beside, &m_otherComputer, &m_lockedSince)) {
    case Outcome::Taken:
        m_lock = std::move(beside);
        return true;
    case Outcome::HeldHere:
        m_holder = Holder::ThisComputer;
        return false;
    case Outcome::HeldElsewhere:
        // Another computer's lock (brought in by a sync engine, or on a shared drive) does not
        // keep this one out: what both save is merged. This computer's own lock goes where the
        // copies here find it and no sync engine does.
    case Outcome::Unavailable:
        break;
    }

    QDir().mkpath(m_userDataFolder);
    auto kept = std::make_unique<JournalLock>(
        QDir(m_userDataFolder).filePath(journalKeyName(m_journalPath) + QStringLiteral(".lock")));
    QString keptElsewhere;
    QDateTime keptSince;
    switch (take(*kept, &keptElsewhere, &keptSince)) {
    case Outcome::Taken:
        m_lock = std::move(kept);
        return true;
    case Outcome::HeldHere:
        m_holder = Holder::ThisComputer;
        return false;
    case Outcome::HeldElsewhere:
        // A data folder shared between computers (a home folder on the network).
        if (m_otherComputer.isEmpty()) {
            m_otherComputer = keptElsewhere;
            m_lockedSince = keptSince;
        }
        break;
    case Outcome::Unavailable:
        break;
    }
    // No lock can be made at all: running is better than ending without a word.
    return true;
}

QString SingleInstance::lockPath() const
{
    return m_lock ? m_lock->fileName() : QString();
}

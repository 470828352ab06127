#include "app/singleinstance.h"

#include "journal/recoveryfile.h"

#include <QDir>

namespace {

enum class Outcome { Taken, HeldByOther, Unavailable };

Outcome take(QLockFile &lock)
{
    // A lock whose process is gone is stale at once; a running copy keeps it for its lifetime.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return Outcome::Taken;
    return lock.error() == QLockFile::LockFailedError ? Outcome::HeldByOther : Outcome::Unavailable;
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
    // Beside the file, every copy finds the same lock, whatever its user or runtime folder.
    auto beside = std::make_unique<QLockFile>(canonicalJournalPath(m_journalPath) + QStringLiteral(".lock"));
    switch (take(*beside)) {
    case Outcome::Taken:
        m_lock = std::move(beside);
        return true;
    case Outcome::HeldByOther:
        return false;
    case Outcome::Unavailable:
        break;
    }

    QDir().mkpath(m_userDataFolder);
    auto kept = std::make_unique<QLockFile>(
        QDir(m_userDataFolder).filePath(journalKeyName(m_journalPath) + QStringLiteral(".lock")));
    switch (take(*kept)) {
    case Outcome::Taken:
        m_lock = std::move(kept);
        return true;
    case Outcome::HeldByOther:
        return false;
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

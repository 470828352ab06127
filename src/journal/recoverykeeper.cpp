#include "journal/recoverykeeper.h"

#include "journal/journal.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool removeFile(const QString &path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace

RecoveryKeeper::RecoveryKeeper(const Journal &journal, const JournalFile &dataFile, QString folder,
    std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , m_journal(journal)
    , m_dataFile(dataFile)
    , m_folder(std::move(folder))
{
    // The idle timer starts again with every change; the longest one only with the first change
    // not yet written.
    for (QTimer *timer : { &m_idle, &m_longest }) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &RecoveryKeeper::writeScheduled);
    }
    setDelays(defaultIdleDelay, defaultLongestDelay);
    m_periodic.setInterval(interval);
    connect(&m_periodic, &QTimer::timeout, this, &RecoveryKeeper::writeScheduled);
}

void RecoveryKeeper::setDelays(std::chrono::milliseconds idle, std::chrono::milliseconds longest)
{
    m_idle.setInterval(idle);
    m_longest.setInterval(std::max(idle, longest));
}

void RecoveryKeeper::stopScheduled()
{
    m_idle.stop();
    m_longest.stop();
}

bool RecoveryKeeper::unsaved() const
{
    return m_unsaved ? m_unsaved() : m_journal.isChanged();
}

void RecoveryKeeper::journalChanged()
{
    if (m_held)
        return;
    if (unsaved()) {
        m_idle.start();
        if (!m_longest.isActive())
            m_longest.start();
        if (!m_periodic.isActive())
            m_periodic.start();
        return;
    }
    stopScheduled();
    m_periodic.stop();
    if (!m_ownPath.isEmpty() && removeFile(m_ownPath))
        m_ownPath.clear();
}

SaveResult RecoveryKeeper::writeNow()
{
    stopScheduled();
    if (!unsaved())
        return SaveResult {};
    const RecoveryFile target = file();
    if (target.path() != m_ownPath && target.exists()) {
        // Kept by an earlier run and not offered yet (it could not be read, or the offer did not
        // come): its days are not this run's to replace.
        m_lastResult = SaveResult { SaveResult::Status::WriteFailed, {},
            QStringLiteral("Unsaved changes of an earlier run are kept in %1").arg(target.path()) };
        emit written();
        return m_lastResult;
    }
    m_lastResult = target.write(m_journal, m_dataFile.contentDigest());
    if (m_lastResult.saved()) {
        // The data file moved since the last write: the next start would never offer the old one.
        if (!m_ownPath.isEmpty() && m_ownPath != target.path())
            removeFile(m_ownPath);
        m_ownPath = target.path();
    }
    emit written();
    return m_lastResult;
}

void RecoveryKeeper::hold()
{
    m_held = true;
    stopScheduled();
    m_periodic.stop();
}

void RecoveryKeeper::writeScheduled()
{
    if (m_held || !unsaved())
        return;
    writeNow();
}

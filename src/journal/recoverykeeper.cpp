#include "journal/recoverykeeper.h"

#include "journal/journal.h"

RecoveryKeeper::RecoveryKeeper(
    const Journal &journal, RecoveryFile file, std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , m_journal(journal)
    , m_file(std::move(file))
{
    // One zero timer for every request, so that the requests of one pass make one write.
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, &RecoveryKeeper::writeScheduled);
    m_periodic.setInterval(interval);
    connect(&m_periodic, &QTimer::timeout, this, [this] { m_soon.start(); });
}

void RecoveryKeeper::journalChanged()
{
    if (m_held)
        return;
    if (m_journal.isChanged()) {
        if (!m_soon.isActive())
            m_soon.start();
        if (!m_periodic.isActive())
            m_periodic.start();
        return;
    }
    m_soon.stop();
    m_periodic.stop();
    if (m_wrote && m_file.remove())
        m_wrote = false;
}

SaveResult RecoveryKeeper::writeNow()
{
    m_soon.stop();
    if (!m_journal.isChanged())
        return SaveResult {};
    m_lastResult = m_file.write(m_journal.days());
    if (m_lastResult.saved())
        m_wrote = true;
    emit written();
    return m_lastResult;
}

void RecoveryKeeper::hold()
{
    m_held = true;
    m_soon.stop();
    m_periodic.stop();
}

void RecoveryKeeper::writeScheduled()
{
    if (m_held || !m_journal.isChanged())
        return;
    writeNow();
}

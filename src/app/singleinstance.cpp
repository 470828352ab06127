#include "app/singleinstance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(folder + QStringLiteral("/rallo-vimsa.lock"));
    // A lock whose process is gone is stale at once; a running copy keeps it for its lifetime.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    // Only a lock held by a running copy stops this one. When the lock cannot be made at all
    // (a folder that cannot be written), running is better than ending without a word.
    return m_lock->error() != QLockFile::LockFailedError;
}

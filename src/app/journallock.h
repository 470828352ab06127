#pragma once

#include <QString>

// The lock file of one journal: made with O_EXCL, held with flock and fcntl locks, and holding
// the process id, the program's name, the host name and the machine and boot ids, line by line,
// as QLockFile writes them, so that either kind of lock keeps the other out and reads the
// other's owner. Unlike QLockFile it does not wait for the disk: the lock keeps out copies
// running now, which see the file at once, and one left by a power cut is stale whatever it
// holds, so its bytes need not reach the disk before the program goes on.
class JournalLock
{
public:
    enum class Error { None, Held, Permission, Unknown };

    explicit JournalLock(QString fileName);
    ~JournalLock();
    JournalLock(const JournalLock &) = delete;
    JournalLock &operator=(const JournalLock &) = delete;

    // Makes the lock file; false when it exists already or cannot be made (error() says which).
    bool tryLock();
    Error error() const { return m_error; }
    // The owner the lock file names; false when it cannot be read.
    bool getLockInfo(qint64 *pid, QString *hostName, QString *application) const;
    // Removes a lock file that no process holds; false while one does, or when it cannot be.
    bool removeStaleLockFile();
    const QString &fileName() const { return m_fileName; }

private:
    QString m_fileName;
    int m_handle = -1;
    Error m_error = Error::None;
};

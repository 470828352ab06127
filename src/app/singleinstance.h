#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class JournalLock;

// Holds the lock that lets one copy of the program at a time work on a data file, from whichever
// login session it is started. The lock lies beside the data file, where every copy finds it;
// when that folder cannot be written, or a stale lock there cannot be removed, it lies in the
// user's data folder under a name made from the data file's canonical path. A lock that cannot
// be read (empty after a power cut) or that names a process no longer running on this computer
// is stale and taken over. A lock of another computer (brought in by a sync engine, or the folder
// on a shared drive) is left as it is and does not keep this copy out: this copy's lock then lies
// in the user's data folder, and otherComputer() names the computer.
class SingleInstance
{
public:
    // Who holds the journal when acquire() fails.
    enum class Holder {
        None,
        // A running copy on this computer.
        ThisComputer,
    };

    SingleInstance(QString journalPath, QString userDataFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another copy on this computer holds the data file. True when this copy holds
    // it, and also when no lock can be made anywhere (so that the program still starts).
    bool acquire();

    Holder holder() const { return m_holder; }
    // After acquire(): the computer whose lock lies beside the data file, which may have the
    // journal open too, and when its lock was made; empty and invalid when there is none.
    const QString &otherComputer() const { return m_otherComputer; }
    const QDateTime &lockedSince() const { return m_lockedSince; }

    // The journal is kept at another path from now on: its lock is taken, and the old one let go.
    // False, holding the old one still, when another copy holds the new path.
    bool follow(const QString &journalPath);

    // The lock file this copy holds; empty when it holds none.
    QString lockPath() const;

private:
    QString m_journalPath;
    QString m_userDataFolder;
    std::unique_ptr<JournalLock> m_lock;
    Holder m_holder = Holder::None;
    QString m_otherComputer;
    QDateTime m_lockedSince;
};

#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Holds the lock that lets one copy of the program at a time work on a data file, from whichever
// login session it is started. The lock lies beside the data file, where every copy finds it;
// when that folder cannot be written, it lies in the user's data folder under a name made from
// the data file's canonical path. A lock left by a copy that crashed or was killed is taken over.
class SingleInstance
{
public:
    SingleInstance(QString journalPath, QString userDataFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another running copy holds the data file. True when this copy holds it, and
    // also when no lock can be made anywhere (so that the program still starts).
    bool acquire();

    // The journal is kept at another path from now on: its lock is taken, and the old one let go.
    // False, holding the old one still, when another running copy holds the new path.
    bool follow(const QString &journalPath);

    // The lock file this copy holds; empty when it holds none.
    QString lockPath() const;

private:
    QString m_journalPath;
    QString m_userDataFolder;
    std::unique_ptr<QLockFile> m_lock;
};

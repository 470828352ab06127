#pragma once

#include <QFileDevice>
#include <QString>

// Makes a file or folder one that this process cannot write, until it goes out of scope: by its
// permissions, or for root, whom permissions do not stop, by the file system's immutable flag.
// ok() is false where neither works; the test then skips.
class UnwritablePath
{
public:
    explicit UnwritablePath(QString path);
    ~UnwritablePath();
    UnwritablePath(const UnwritablePath &) = delete;
    UnwritablePath &operator=(const UnwritablePath &) = delete;

    bool ok() const { return m_ok; }

private:
    bool setImmutable(bool on) const;

    QString m_path;
    bool m_ok = false;
    bool m_immutable = false;
    QFileDevice::Permissions m_permissions;
};

#include "unwritablepath.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

UnwritablePath::UnwritablePath(QString path)
    : m_path(std::move(path))
    , m_permissions(QFileInfo(m_path).permissions())
{
    if (::geteuid() == 0)
        m_immutable = setImmutable(true);
    else
        QFile::setPermissions(m_path,
            m_permissions
                & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                    | QFileDevice::WriteOther));
    m_ok = !QFileInfo(m_path).isWritable();
}

UnwritablePath::~UnwritablePath()
{
    if (m_immutable)
        setImmutable(false);
    else
        QFile::setPermissions(m_path, m_permissions);
}

bool UnwritablePath::setImmutable(bool on) const
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

#include "app/journallock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Both kinds of lock, as QLockFile takes them: flock for this computer, fcntl for network drives.
bool holdNatively(int handle)
{
    if (::flock(handle, LOCK_EX | LOCK_NB) == -1)
        return false;
    struct flock range {
    };
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0; // the whole file
    range.l_pid = ::getpid();
    return ::fcntl(handle, F_SETLK, &range) != -1;
}

QByteArray contents()
{
    const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + program.toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId()
        + '\n';
}

bool writeAll(int handle, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(handle, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

JournalLock::JournalLock(QString fileName)
    : m_fileName(std::move(fileName))
{
}

JournalLock::~JournalLock()
{
    if (m_handle < 0)
        return;
    // Removed while still held, so that no copy takes the file for a stale one in between.
    QFile::remove(m_fileName);
    ::close(m_handle);
}

bool JournalLock::tryLock()
{
    if (m_handle >= 0)
        return true;
    const QByteArray name = QFile::encodeName(m_fileName);
    const int handle = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle < 0) {
        m_error = errno == EEXIST                 ? Error::Held
            : (errno == EACCES || errno == EROFS) ? Error::Permission
                                                  : Error::Unknown;
        return false;
    }
    // A lock that cannot be held natively still keeps out a copy through the file itself.
    holdNatively(handle);
    if (!writeAll(handle, contents())) {
        // A full disk: no half-written lock is left behind.
        ::close(handle);
        QFile::remove(m_fileName);
        m_error = Error::Unknown;
        return false;
    }
    m_handle = handle;
    m_error = Error::None;
    return true;
}

bool JournalLock::getLockInfo(qint64 *pid, QString *hostName, QString *application) const
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto line = [&file] {
        QByteArray text = file.readLine();
        if (text.endsWith('\n'))
            text.chop(1);
        return text;
    };
    const QByteArray pidLine = line();
    const QByteArray applicationLine = line();
    const QByteArray hostLine = line();
    bool ok = false;
    const qint64 owner = pidLine.toLongLong(&ok);
    if (!ok || owner <= 0)
        return false;
    *pid = owner;
    *application = QString::fromUtf8(applicationLine);
    *hostName = QString::fromUtf8(hostLine);
    return true;
}

bool JournalLock::removeStaleLockFile()
{
    if (m_handle >= 0)
        return false;
    const QByteArray name = QFile::encodeName(m_fileName);
    const int handle = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    // A process that holds it natively still runs, whatever the file says.
    const bool removed = holdNatively(handle) && ::unlink(name.constData()) == 0;
    ::close(handle);
    return removed;
}

#include "journal/filefingerprint.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

#include <sys/stat.h>

FileFingerprint FileFingerprint::of(const QString &path)
{
    FileFingerprint print = statusOf(path);
    if (!print.m_exists)
        return print;
    QFile file(path);
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        print.m_readable = file.error() == QFileDevice::NoError;
        if (print.m_readable)
            print.m_hash = contentHash(bytes);
    }
    return print;
}

FileFingerprint FileFingerprint::of(const QString &path, QByteArrayView bytes)
{
    FileFingerprint print = statusOf(path);
    if (!print.m_exists)
        return print;
    print.m_readable = true;
    print.m_hash = contentHash(bytes);
    return print;
}

// Told apart from another program's version, not from an attacker's: a 64-bit hash with the
// size is plenty, and it costs less than reading the file.
QByteArray FileFingerprint::contentHash(QByteArrayView bytes)
{
    // One quick hash for every file, history or not: the check after a save reads the file
    // again, and a history's own digest would cost it twenty times as much. With a seed, Qt
    // takes its AES hash where the processor has one, five times as fast as its SipHash.
    constexpr size_t seed = 0x9E3779B97F4A7C15u;
    return QByteArray::number(qHashBits(bytes.data(), size_t(bytes.size()), seed));
}

FileFingerprint FileFingerprint::statusOf(const QString &path)
{
    FileFingerprint print;
    const QFileInfo info(path);
    print.m_exists = info.exists();
    if (!print.m_exists)
        return print;
    print.m_size = info.size();
    print.m_modified = info.lastModified();
    print.m_metadataChanged = info.metadataChangeTime();
    print.m_statusTaken = QDateTime::currentDateTimeUtc();
    struct stat status {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        print.m_device = quint64(status.st_dev);
        print.m_inode = quint64(status.st_ino);
    }
    return print;
}

FileFingerprint FileFingerprint::unknown()
{
    FileFingerprint print;
    print.m_known = false;
    return print;
}

bool FileFingerprint::sameContent(const FileFingerprint &other) const
{
    if (!m_known || !other.m_known)
        return false;
    if (m_exists != other.m_exists)
        return false;
    if (!m_exists)
        return true;
    if (m_size != other.m_size || m_readable != other.m_readable)
        return false;
    if (m_readable)
        return m_hash == other.m_hash;
    // Neither could be read: what the directory says is all there is.
    return m_modified == other.m_modified;
}

bool FileFingerprint::unchangedSince(const FileFingerprint &other) const
{
    // Far more than any file system's time resolution.
    constexpr qint64 resolutionMs = 100;
    const bool settled = m_statusTaken.isValid() && m_metadataChanged.isValid()
        && m_metadataChanged.msecsTo(m_statusTaken) >= resolutionMs
        && m_modified.msecsTo(m_statusTaken) >= resolutionMs;
    return settled && sameStatus(other);
}

bool FileFingerprint::sameStatus(const FileFingerprint &other) const
{
    return m_known && other.m_known && m_exists == other.m_exists && m_size == other.m_size
        && m_modified == other.m_modified && m_metadataChanged == other.m_metadataChanged && m_device == other.m_device
        && m_inode == other.m_inode;
}

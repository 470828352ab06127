#include "journal/filefingerprint.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

FileFingerprint FileFingerprint::of(const QString &path)
{
    FileFingerprint print;
    const QFileInfo info(path);
    print.m_exists = info.exists();
    if (!print.m_exists)
        return print;
    print.m_size = info.size();
    print.m_modified = info.lastModified();
    QFile file(path);
    if (info.isFile() && file.open(QIODevice::ReadOnly)) {
        // Told apart from another program's version, not from an attacker's: a 64-bit hash with
        // the size is plenty, and unlike SHA-256 (17 ms for a full journal) it costs less than
        // reading the file.
        const QByteArray bytes = file.readAll();
        print.m_readable = file.error() == QFileDevice::NoError;
        if (print.m_readable)
            print.m_hash = QByteArray::number(qHashBits(bytes.constData(), size_t(bytes.size())));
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

#include "journal/filefingerprint.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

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
        QCryptographicHash hash(QCryptographicHash::Sha256);
        print.m_readable = hash.addData(&file) && file.error() == QFileDevice::NoError;
        if (print.m_readable)
            print.m_hash = hash.result();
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

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A file as it stood at one moment: whether it was there, its size, modification time and a
// hash of its bytes. Another program that rewrites the data file changes at least the hash.
class FileFingerprint
{
public:
    // The file at the path now. A file that cannot be read has no hash and is told apart by
    // size and time only.
    static FileFingerprint of(const QString &path);
    // A fingerprint that matches no file: the file changed while it was being read.
    static FileFingerprint unknown();

    bool exists() const { return m_exists; }
    qint64 size() const { return m_size; }
    const QDateTime &modified() const { return m_modified; }

    // True when both stand for the same bytes (or the same missing file). The modification time
    // alone does not count: a file touched but not changed holds nothing to lose.
    bool sameContent(const FileFingerprint &other) const;

private:
    bool m_known = true;
    bool m_exists = false;
    bool m_readable = false;
    qint64 m_size = 0;
    QDateTime m_modified;
    QByteArray m_hash;
};

#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
    // The file at the path, known to hold these bytes (just read or written), without reading
    // it again.
    static FileFingerprint of(const QString &path, QByteArrayView bytes);
    // A fingerprint that matches no file: the file changed while it was being read.
    static FileFingerprint unknown();

    bool exists() const { return m_exists; }
    qint64 size() const { return m_size; }
    const QDateTime &modified() const { return m_modified; }

    // True when both stand for the same bytes (or the same missing file). The modification time
    // alone does not count: a file touched but not changed holds nothing to lose.
    bool sameContent(const FileFingerprint &other) const;
    // True when the directory says the same of both: existence, size and times. A file rewritten
    // between the two almost always changes one of them.
    bool sameStatus(const FileFingerprint &other) const;

private:
    bool m_known = true;
    bool m_exists = false;
    bool m_readable = false;
    qint64 m_size = 0;
    QDateTime m_modified;
    QDateTime m_metadataChanged;
    QByteArray m_hash;
};

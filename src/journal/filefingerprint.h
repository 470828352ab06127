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
    // What the directory says of the file, without its bytes: enough for sameStatus.
    static FileFingerprint statusOf(const QString &path);
    // A fingerprint that matches no file: the file changed while it was being read.
    static FileFingerprint unknown();

    bool exists() const { return m_exists; }
    qint64 size() const { return m_size; }
    const QDateTime &modified() const { return m_modified; }

    // True when both stand for the same bytes (or the same missing file). The modification time
    // alone does not count: a file touched but not changed holds nothing to lose.
    bool sameContent(const FileFingerprint &other) const;
    // False for unknown().
    bool known() const { return m_known; }
    // True when the directory says the same of both: existence, file identity, size, and the
    // modification and status-change times.
    bool sameStatus(const FileFingerprint &other) const;
    // True when the file of this fingerprint is, by its status now (other), still what it was.
    // Every write changes the status-change time, which no program can set back, and a file put
    // in its place is another file; only a write within the clock's resolution of this
    // fingerprint's own could pass unseen, so a fingerprint taken right after its file was
    // written never passes (the caller compares bytes then), as a version control index does.
    bool unchangedSince(const FileFingerprint &other) const;

private:
    static QByteArray contentHash(QByteArrayView bytes);

    bool m_known = true;
    bool m_exists = false;
    bool m_readable = false;
    qint64 m_size = 0;
    QDateTime m_modified;
    QDateTime m_metadataChanged;
    // When the status was read; a file modified shortly before cannot be told apart by it.
    QDateTime m_statusTaken;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    QByteArray m_hash;
};

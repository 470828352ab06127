#include "journal/recoveryfile.h"

#include "journal/journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The base file's second line when the recovery file holds the whole journal; files of earlier
// versions hold days only and have the digest alone.
constexpr QByteArrayView wholeJournalMark = "journal";

} // namespace

RecoveryFile::RecoveryFile(const QString &journalPath, const QString &folder)
    : m_journalPath(journalPath)
    , m_path(QDir(folder).filePath(journalKeyName(journalPath) + QStringLiteral(".recovery")))
{
}

bool RecoveryFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QDateTime RecoveryFile::writtenAt() const
{
    const QFileInfo info(m_path);
    return info.isFile() ? info.lastModified() : QDateTime();
}

bool RecoveryFile::isPending() const
{
    if (!exists())
        return false;
    QFile journal(m_journalPath);
    if (!QFileInfo(m_journalPath).isFile() || !journal.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = journal.readAll();
    if (journal.error() != QFileDevice::NoError)
        return true;
    const LoadReport kept = read();
    if (kept.failure)
        return true;
    const LoadReport data = readJournalBytes(bytes);
    if (kept.days != data.days)
        return true;
    return content() == RecoveredContent::WholeJournal
        && (kept.vehicle != data.vehicle || kept.placesAndTemplates != data.placesAndTemplates);
}

SaveResult RecoveryFile::write(const Journal &journal, const QByteArray &baseDigest) const
{
    QByteArray bytes;
    const SaveResult encoded
        = journalFileBytes(journal.days(), journal.vehicle(), journal.placesAndTemplates(), nullptr, bytes);
    if (!encoded.saved())
        return encoded;
    return writeKept(bytes, baseDigest, RecoveredContent::WholeJournal);
}

SaveResult RecoveryFile::write(const QList<JournalDay> &days, const QByteArray &baseDigest) const
{
    QByteArray bytes;
    const SaveResult encoded = journalFileBytes(days, bytes);
    if (!encoded.saved())
        return encoded;
    return writeKept(bytes, baseDigest, RecoveredContent::DaysOnly);
}

SaveResult RecoveryFile::writeKept(
    const QByteArray &bytes, const QByteArray &baseDigest, RecoveredContent content) const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The base first: a journal kept with a base that is not its own would skip the outside-change
    // question, or be taken for days alone, while a base without a journal is never read.
    QByteArray base = baseDigest;
    if (content == RecoveredContent::WholeJournal)
        base += '\n' + wholeJournalMark.toByteArray();
    if (base.isEmpty()) {
        QFile::remove(basePath());
    } else {
        QSaveFile file(basePath());
        if (!file.open(QIODevice::WriteOnly) || file.write(base) != base.size() || !file.commit())
            QFile::remove(basePath());
    }
    return writeJournalBytes(m_path, bytes);
}

RecoveredContent RecoveryFile::content() const
{
    QFile base(basePath());
    if (!base.open(QIODevice::ReadOnly))
        return RecoveredContent::DaysOnly;
    const QList<QByteArray> lines = base.readAll().split('\n');
    return lines.size() > 1 && lines.at(1).trimmed() == wholeJournalMark ? RecoveredContent::WholeJournal
                                                                         : RecoveredContent::DaysOnly;
}

QByteArray RecoveryFile::baseDigest() const
{
    QFile base(basePath());
    return base.open(QIODevice::ReadOnly) ? base.readAll().split('\n').value(0).trimmed() : QByteArray();
}

LoadReport RecoveryFile::read() const
{
    // Reading the data file creates it when it is missing; a recovery file must not appear so.
    if (!exists()) {
        LoadReport report;
        report.path = m_path;
        report.failure = FileFailure { FileFailure::Action::Open, QFileDevice::OpenError,
            QStringLiteral("No such file or directory") };
        report.partial = true;
        return report;
    }
    return readJournalFile(m_path);
}

bool RecoveryFile::remove() const
{
    if (QFileInfo::exists(basePath()))
        QFile::remove(basePath());
    return !QFileInfo::exists(m_path) || QFile::remove(m_path);
}

QString canonicalJournalPath(const QString &journalPath)
{
    const QFileInfo file(journalPath);
    if (file.exists())
        return file.canonicalFilePath();
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(file.absoluteFilePath());
    return QDir(folder).filePath(file.fileName());
}

QString journalKeyName(const QString &journalPath)
{
    const QByteArray digest
        = QCryptographicHash::hash(canonicalJournalPath(journalPath).toUtf8(), QCryptographicHash::Sha256);
    return QFileInfo(journalPath).fileName() + u'-' + QString::fromLatin1(digest.toHex().left(16));
}

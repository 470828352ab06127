#include "journal/journalfile.h"

#include "core/clock.h"
#include "journal/journal.h"
#include "journal/recoveryfile.h"
#include "journal/savesteps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <system_error>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace {

constexpr char fileName[] = "datasource.rvk";

// Writes all of the bytes. A short write (a full disk) leaves no error behind; the next write
// meets the cause and reports it, so that the message names the real reason.
bool writeAll(QFileDevice &file, QByteArrayView bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

FileFailure failureOf(FileFailure::Action action, const QFileDevice &file)
{
    return FileFailure { action, file.error(), file.errorString() };
}

} // namespace

JournalFile::JournalFile(QString path, QString backupFolder)
    : m_path(std::move(path))
    , m_backupFolder(std::move(backupFolder))
{
}

namespace {

int dateKey(const JournalDay &day)
{
    return day.year * 10000 + day.month * 100 + day.day;
}

// Reads the file (created when missing and create says so): the bytes read are the bytes
// remembered. A file that changes while it is read is read again, and one that never holds still
// gets a fingerprint that matches no file, so that the next save takes it as changed.
OnDiskVersion readSteadily(const QString &path, bool create, QByteArray *bytesRead = nullptr)
{
    constexpr int attempts = 3;
    OnDiskVersion version { {}, FileFingerprint::unknown() };
    QByteArray bytes;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const FileFingerprint before = FileFingerprint::statusOf(path);
        bytes.clear();
        version.report = create ? readJournalFile(path, &bytes) : readExistingJournalFile(path, &bytes);
        const FileFingerprint after = FileFingerprint::of(path, bytes);
        if (before.sameStatus(after)) {
            version.fingerprint = version.report.failure ? FileFingerprint::of(path) : after;
            break;
        }
    }
    if (bytesRead)
        *bytesRead = std::move(bytes);
    return version;
}

} // namespace

JournalReadAhead::JournalReadAhead(const QString &path)
    : m_path(path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    try {
        m_read = std::async(std::launch::async, [path] {
            Read read;
            read.version = readSteadily(path, false, &read.bytes);
            return read;
        });
    } catch (const std::system_error &) {
    }
}

JournalReadAhead::~JournalReadAhead()
{
    if (m_read.valid())
        m_read.wait();
}

std::optional<JournalReadAhead::Read> JournalReadAhead::take(const QString &path)
{
    if (!m_read.valid())
        return std::nullopt;
    Read read = m_read.get();
    const bool same = canonicalJournalPath(path) == canonicalJournalPath(m_path);
    if (!same || read.version.report.failure || !read.version.fingerprint.sameStatus(FileFingerprint::statusOf(path)))
        return std::nullopt;
    return read;
}

LoadReport JournalFile::load(Journal &journal)
{
    return load(journal, nullptr);
}

LoadReport JournalFile::load(Journal &journal, JournalReadAhead *readAhead)
{
    QByteArray bytes;
    std::optional<JournalReadAhead::Read> ahead = readAhead ? readAhead->take(m_path) : std::nullopt;
    OnDiskVersion version = ahead ? std::move(ahead->version) : readSteadily(m_path, true, &bytes);
    if (ahead) {
        bytes = std::move(ahead->bytes);
        // The same file, perhaps named another way.
        version.report.path = m_path;
    }
    ahead.reset();
    loadVersion(journal, version);
    LoadReport &report = version.report;
    // A save written in place that did not finish left its complete content behind.
    const SaveSteps::UnfinishedSave unfinished(m_path, m_backupFolder);
    if (!m_backupFolder.isEmpty() && unfinished.exists() && !report.failure) {
        const std::optional<QByteArray> complete = unfinished.recorded();
        if (complete && *complete == bytes)
            unfinished.finish();
        else if (complete)
            report.unfinishedSavePath = unfinished.copyPath();
    }
    return report;
}

LoadReport JournalFile::loadBytes(Journal &journal, QByteArrayView bytes)
{
    OnDiskVersion version { readJournalBytes(bytes), FileFingerprint::unknown() };
    version.report.path = m_path;
    loadVersion(journal, version);
    m_known.reset();
    return version.report;
}

void JournalFile::giveTo(Journal &journal, OnDiskVersion &version)
{
    journal.setVehicle(version.report.vehicle);
    journal.setPlacesAndTemplates(version.report.placesAndTemplates);
    journal.setDays(version.report.days);
    version.report.days = journal.days();
}

bool JournalFile::loadOnDisk(Journal &journal, OnDiskVersion version)
{
    if (version.report.failure)
        return false;
    giveTo(journal, version);
    adoptOnDisk(version);
    if (m_pendingFinding)
        journal.markChanged();
    m_restoredDamaged.clear();
    return true;
}

void JournalFile::loadVersion(Journal &journal, OnDiskVersion &version)
{
    giveTo(journal, version);
    takeAsLoaded(version);
    // The finding is recorded by the next save, so there is something to save.
    if (m_pendingFinding)
        journal.markChanged();
    m_restoredDamaged.clear();
}

void JournalFile::takeAsLoaded(const OnDiskVersion &version)
{
    const LoadReport &report = version.report;
    m_savedDays = report.days;
    m_contentDigest.reset();
    m_savedStamps = report.history.stamps;
    m_history = report.history.entries;
    m_historyInFile = report.history.present;
    m_pendingFinding = report.history.finding;
    m_lastSavedAt = report.history.savedAt;
    m_partial = report.partial;
    m_known = version.fingerprint;
    m_dataFileDamaged = !report.damagedLines.isEmpty() || report.partial || report.windows1252Lines > 0;
}

bool JournalFile::changedOnDisk() const
{
    if (!m_known)
        return false;
    const FileFingerprint status = FileFingerprint::statusOf(m_path);
    return !m_known->unchangedSince(status) && !m_known->sameContent(FileFingerprint::of(m_path));
}

OnDiskVersion JournalFile::readOnDisk() const
{
    return readSteadily(m_path, false);
}

bool JournalFile::adoptOnDisk(const OnDiskVersion &version)
{
    if (version.report.failure)
        return false;
    if (!m_historyInFile || version.report.history.present) {
        takeAsLoaded(version);
        return true;
    }
    // The history goes on over a version saved without it: the days that are as they were keep
    // their stamps, and the next save records that the file was changed outside.
    QHash<int, QList<qsizetype>> savedByDate;
    for (qsizetype i = 0; i < m_savedDays.size(); ++i) {
        const JournalDay &day = m_savedDays.at(i);
        savedByDate[dateKey(day)].append(i);
    }
    QList<DayStamps> stamps(version.report.days.size());
    for (qsizetype i = 0; i < version.report.days.size(); ++i) {
        const JournalDay &day = version.report.days.at(i);
        QList<qsizetype> &candidates = savedByDate[dateKey(day)];
        for (qsizetype c = 0; c < candidates.size(); ++c) {
            if (m_savedDays.at(candidates.at(c)) == day) {
                stamps[i] = m_savedStamps.value(candidates.takeAt(c));
                break;
            }
        }
    }
    const QList<HistoryEntry> history = m_history;
    const QString lastSavedAt = m_lastSavedAt;
    takeAsLoaded(version);
    m_savedStamps = std::move(stamps);
    m_history = history;
    m_historyInFile = true;
    m_lastSavedAt = lastSavedAt;
    m_pendingFinding = HistoryFinding { HistoryFinding::Reason::Days, lastSavedAt };
    return true;
}

SaveReport JournalFile::refuse(SaveResult::Status status, const QString &errorString, const QString &failedPath) const
{
    SaveReport report;
    report.status = status;
    report.errorString = errorString;
    report.failedPath = failedPath;
    return report;
}

SaveReport JournalFile::save(Journal &journal, const SaveOptions &options)
{
    if (m_partial)
        return refuse(SaveResult::Status::RefusedPartialLoad, {}, {});

    // The bytes are read and compared only when the directory says the file may have changed.
    const FileFingerprint status = FileFingerprint::statusOf(m_path);
    const bool untouched = m_known && m_known->unchangedSince(status);
    const FileFingerprint onDisk = untouched ? status : FileFingerprint::of(m_path);
    const bool changedOutside = m_known && !untouched && !m_known->sameContent(onDisk);
    if (changedOutside && !options.overwriteOutsideChange)
        return refuse(SaveResult::Status::OutsideChange, {}, m_path);

    const QFileInfo file(m_path);
    // A link is written through: the folder that matters is its target's.
    const QString target = file.isSymLink() && file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    const QFileInfo folder(QFileInfo(target).absolutePath());
    const bool folderWritable = folder.isDir() && folder.isWritable();
    if (file.isFile() && !file.isWritable()) {
        QFile probe(m_path);
        probe.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
        return refuse(SaveResult::Status::NotWritable, probe.errorString(), m_path);
    }
    if (!file.exists() && folder.isDir() && !folderWritable) {
        QTemporaryFile probe(folder.filePath() + QStringLiteral("/XXXXXX"));
        probe.open();
        return refuse(SaveResult::Status::NotWritable, probe.errorString(), folder.filePath());
    }
    // The file can be written but no new file can be made beside it.
    const bool inPlace = file.isFile() && !folderWritable;

    SaveReport report;
    const QDateTime now = Clock::now();
    // Copies the file at source; false when the save must stop. Sets keptPath to the copy.
    auto keep = [&](const QString &source, JournalBackups::Kind kind, QString *keptPath) {
        const SaveSteps::Copy copy = SaveSteps::keepCopy(source, m_path, m_backupFolder, kind, now);
        if (!copy.ok && !options.withoutBackup) {
            report.status = SaveResult::Status::CopyFailed;
            report.errorString = copy.errorString;
            report.failedPath = copy.failedPath;
            report.failedCopyKind = kind;
            return false;
        }
        *keptPath = copy.path;
        return true;
    };
    // The originals that must outlive this save. One that is the data file itself stands for
    // the normal backup.
    bool dataFileKept = false;
    QString kept;
    if (changedOutside && onDisk.exists()) {
        // Whatever the last load skipped is no longer on disk; the other program's version is.
        if (!keep(m_path, JournalBackups::Kind::Outside, &report.outsideCopyPath))
            return report;
        dataFileKept = true;
    } else if (m_dataFileDamaged) {
        if (!keep(m_path, JournalBackups::Kind::Damaged, &kept))
            return report;
        if (!kept.isEmpty())
            report.damagedCopyPaths.append(kept);
        dataFileKept = true;
    }
    if (!m_restoredDamaged.isEmpty()) {
        if (!keep(m_restoredDamaged, JournalBackups::Kind::Damaged, &kept))
            return report;
        if (!kept.isEmpty())
            report.damagedCopyPaths.append(kept);
    }
    if (!dataFileKept && !keep(m_path, JournalBackups::Kind::Normal, &report.backupPath))
        return report;

    QByteArray bytes;
    std::optional<HistoryWrite> history;
    SaveResult written;
    // With a history, the bytes before the seal line go to the new file while the seal's digest
    // of them is made, which takes about as long as writing them; the seal line follows.
    std::optional<QSaveFile> early;
    qsizetype earlyBytes = 0;
    bool earlyWritten = false;
    auto writeEarly = [&](QByteArrayView head) {
        early.emplace(m_path);
        earlyWritten = early->open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(*early, head);
#ifdef Q_OS_LINUX
        // Their way to the disk starts meanwhile too; the commit's one flush waits for it.
        if (earlyWritten)
            ::sync_file_range(early->handle(), 0, head.size(), SYNC_FILE_RANGE_WRITE);
#endif
        earlyBytes = head.size();
    };
    if (keepsHistory()) {
        history = historyToWrite(journal.days(), now, changedOutside);
        written = journalFileBytes(journal.days(), journal.vehicle(), journal.placesAndTemplates(), &*history, bytes,
            inPlace ? std::function<void(QByteArrayView)>() : writeEarly);
    } else {
        written = journalFileBytes(journal.days(), journal.vehicle(), journal.placesAndTemplates(), nullptr, bytes);
    }
    if (written.saved() && early) {
        if (!earlyWritten || !writeAll(*early, QByteArrayView(bytes).sliced(earlyBytes)) || !early->commit())
            written = SaveResult { SaveResult::Status::WriteFailed, {}, early->errorString() };
    } else if (written.saved()) {
        written = inPlace ? writeInPlace(bytes) : writeJournalBytes(m_path, bytes);
    }
    static_cast<SaveResult &>(report) = written;
    if (!written.saved())
        return report;
    if (history)
        keepHistory(std::move(*history));
    // The file is whole: a copy of a save cut short earlier is of no more use.
    if (const SaveSteps::UnfinishedSave unfinished(m_path, m_backupFolder);
        !m_backupFolder.isEmpty() && unfinished.exists())
        unfinished.finish();
    m_known = inPlace ? FileFingerprint::of(m_path) : FileFingerprint::of(m_path, bytes);
    saved(journal);
    return report;
}

SaveResult JournalFile::saveBytes(Journal &journal, QByteArray &bytes, const QDateTime &now)
{
    if (m_partial)
        return SaveResult { SaveResult::Status::RefusedPartialLoad, {}, {} };
    SaveResult result;
    if (!keepsHistory()) {
        result = journalFileBytes(journal.days(), journal.vehicle(), journal.placesAndTemplates(), nullptr, bytes);
    } else {
        HistoryWrite history = historyToWrite(journal.days(), now, false);
        result = journalFileBytes(journal.days(), journal.vehicle(), journal.placesAndTemplates(), &history, bytes);
        if (result.saved())
            keepHistory(std::move(history));
    }
    if (result.saved())
        saved(journal);
    return result;
}

HistoryWrite JournalFile::historyToWrite(const QList<JournalDay> &days, const QDateTime &now, bool changedOutside) const
{
    HistoryWrite history;
    history.savedAt = historyTimeText(now);
    history.entries = m_history;
    if (!m_historyInFile)
        history.entries.append(HistoryEntry { history.savedAt, HistoryEntry::Kind::Began, u'B', {}, 0, {}, {} });
    if (m_pendingFinding || changedOutside) {
        // What the load found, or the other program's version this save replaces.
        const HistoryFinding finding = m_pendingFinding.value_or(HistoryFinding { {}, m_lastSavedAt });
        history.entries.append(HistoryEntry { history.savedAt, HistoryEntry::Kind::ChangedOutside, u'O', {}, 0,
            finding.savedAt,
            finding.reason == HistoryFinding::Reason::History ? QStringLiteral("history") : QStringLiteral("days") });
    }
    HistoryUpdate update = historyUpdate(m_savedDays, m_savedStamps, days, history.savedAt);
    history.entries.append(update.entries);
    history.stamps = std::move(update.stamps);
    return history;
}

void JournalFile::keepHistory(HistoryWrite &&history)
{
    m_history = std::move(history.entries);
    m_savedStamps = std::move(history.stamps);
    m_historyInFile = true;
    m_pendingFinding.reset();
    m_lastSavedAt = std::move(history.savedAt);
}

void JournalFile::saved(Journal &journal)
{
    m_savedDays = journal.days();
    m_contentDigest.reset();
    m_dataFileDamaged = false;
    m_restoredDamaged.clear();
    journal.clearChanged();
}

LoadReport JournalFile::restore(Journal &journal, const QString &source)
{
    // A backup that is gone is a file that cannot be opened, and is not created.
    LoadReport report = readExistingJournalFile(source);
    if (report.failure)
        return report;
    // The backup's own history is not the journal's: the data file's goes on, and the restored
    // days are recorded in it as changes at the next save.
    report.history.finding.reset();
    journal.setVehicle(report.vehicle);
    journal.setPlacesAndTemplates(report.placesAndTemplates);
    journal.setDays(report.days);
    journal.markChanged();
    // The data file stays as it is until the next save, which keeps it if it must be kept.
    m_partial = report.partial;
    m_restoredDamaged = report.damagedLines.isEmpty() && report.windows1252Lines == 0 ? QString() : source;
    return report;
}

SaveResult JournalFile::writeInPlace(const QByteArray &bytes) const
{
    if (m_backupFolder.isEmpty())
        return SaveSteps::writeInPlace(m_path, bytes, m_inPlaceProgress);
    // The complete content goes somewhere safe first, so that a write cut short is found and
    // nothing of it is lost.
    const SaveSteps::UnfinishedSave unfinished(m_path, m_backupFolder);
    QString reason;
    if (!unfinished.begin(bytes, &reason))
        return SaveResult { SaveResult::Status::WriteFailed, {}, reason };
    const SaveResult written = SaveSteps::writeInPlace(m_path, bytes, m_inPlaceProgress);
    if (written.saved())
        unfinished.finish();
    return written;
}

void JournalFile::dismissUnfinishedSave() const
{
    SaveSteps::UnfinishedSave(m_path, m_backupFolder).dismiss();
}

QByteArray JournalFile::contentDigest() const
{
    if (!m_contentDigest) {
        // The days in the file's own form, so that every computer makes the same digest.
        QByteArray bytes;
        for (const JournalDay &day : m_savedDays) {
            bytes += journalLine(day).toUtf8() + '\n';
            for (const Trip &trip : day.trips)
                bytes += tripLine(trip).toUtf8() + '\n';
        }
        m_contentDigest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }
    return *m_contentDigest;
}

void JournalFile::restoreKept(
    Journal &journal, const LoadReport &kept, RecoveredContent content, const QByteArray &baseDigest)
{
    journal.setDays(kept.days);
    if (content == RecoveredContent::WholeJournal) {
        journal.setVehicle(kept.vehicle);
        journal.setPlacesAndTemplates(kept.placesAndTemplates);
    }
    journal.markChanged();
    if (baseDigest.isEmpty() || baseDigest != contentDigest())
        m_known = FileFingerprint::unknown();
}

MoveResult JournalFile::moveTo(const QString &newPath)
{
    MoveResult result;
    if (QFileInfo(newPath).absoluteFilePath() == QFileInfo(m_path).absoluteFilePath()) {
        result.moved = true;
        return result;
    }
    const QString folder = QFileInfo(newPath).absolutePath();
    if (!SaveSteps::makeFolder(folder, &result.errorString)) {
        result.failedPath = folder;
        return result;
    }
    const QString movedFrom = canonicalJournalPath(m_path);
    const FileFingerprint there = FileFingerprint::of(newPath);
    if (there.exists() && !there.sameContent(FileFingerprint::of(m_path))) {
        // Another journal there already (moved earlier, or left by an earlier version of the
        // program) is never replaced without a word: the next save finds it changed outside and
        // asks, keeping it as a copy if the user overwrites it.
        m_path = newPath;
        if (!m_known)
            m_known = FileFingerprint::unknown();
    } else {
        if (!there.exists() && QFileInfo(m_path).isFile()) {
            const SaveSteps::Copy copy = SaveSteps::copyFile(m_path, newPath);
            if (!copy.ok) {
                result.errorString = copy.errorString;
                result.failedPath = copy.failedPath;
                return result;
            }
        }
        m_path = newPath;
        m_known = FileFingerprint::of(m_path);
    }
    // The next start finds the journal here even when the settings cannot remember the move.
    QSaveFile marker(movedMarkerPath(m_path));
    const QByteArray from = movedFrom.toUtf8() + '\n';
    if (marker.open(QIODevice::WriteOnly) && marker.write(from) == from.size())
        marker.commit();
    result.moved = true;
    return result;
}

QString movedMarkerPath(const QString &journalPath)
{
    return journalPath + QStringLiteral(".moved-from");
}

JournalChoice chooseJournal(const QString &programFolder, bool keptInDataFolder)
{
    const QString moved = dataFolderJournalPath();
    if (QFileInfo(moved).isFile()) {
        if (keptInDataFolder)
            return JournalChoice { moved, false };
        // A move the settings could not remember: the marker names the journal it replaced.
        QFile marker(movedMarkerPath(moved));
        const QString beside = QDir(programFolder).filePath(QLatin1String(fileName));
        if (marker.open(QIODevice::ReadOnly)
            && QString::fromUtf8(marker.readAll()).trimmed() == canonicalJournalPath(beside))
            return JournalChoice { moved, true };
    }
    return JournalChoice { defaultJournalPath(programFolder, false), false };
}

QString dataFolderJournalPath()
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dataFolder).filePath(QLatin1String(fileName));
}

QString journalBesideProgram(const QString &programFolder)
{
    return QDir(programFolder).filePath(QLatin1String(fileName));
}

QString defaultJournalPath(const QString &programFolder, bool keptInDataFolder)
{
    if (keptInDataFolder && QFileInfo(dataFolderJournalPath()).isFile())
        return dataFolderJournalPath();
    // A journal beside the program is the journal, whether or not its folder can be written.
    const QString beside = journalBesideProgram(programFolder);
    const QFileInfo folder(programFolder);
    if (QFileInfo::exists(beside) || (folder.isDir() && folder.isWritable()))
        return beside;
    const QString path = dataFolderJournalPath();
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

LoadReport readJournalFile(const QString &path, QByteArray *bytesRead)
{
    LoadReport report;
    report.path = path;
    if (!fileExists(path)) {
        QFile create(path);
        if (!create.open(QIODevice::Append)) {
            report.failure = failureOf(FileFailure::Action::Create, create);
            return report;
        }
        create.close();
    }
    return readExistingJournalFile(path, bytesRead);
}

LoadReport readExistingJournalFile(const QString &path, QByteArray *bytesRead)
{
    LoadReport report;
    report.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.failure = failureOf(FileFailure::Action::Open, file);
        report.partial = true;
        return report;
    }
    // One block of the file's size: readAll would grow its buffer past it, half as much again
    // for a full journal while it is read. What a file that grows meanwhile adds comes after.
    QByteArray bytes(std::max<qint64>(file.size(), 0), Qt::Uninitialized);
    const qint64 count = file.read(bytes.data(), bytes.size());
    bytes.truncate(std::max<qint64>(count, 0));
    if (count == file.size())
        bytes += file.readAll();
    if (count < 0 || file.error() != QFileDevice::NoError) {
        report.failure = failureOf(FileFailure::Action::Read, file);
        report.partial = true;
        return report;
    }
    file.close();

    LoadReport read = readJournalBytes(bytes);
    read.path = report.path;
    if (bytesRead)
        *bytesRead = bytes;
    return read;
}

SaveResult writeJournalBytes(const QString &path, const QByteArray &bytes)
{
    // The previous file stays whole until the new one is complete on disk. Unbuffered: the
    // bytes are already one buffer.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(file, bytes) || !file.commit())
        return SaveResult { SaveResult::Status::WriteFailed, {}, file.errorString() };
    return SaveResult {};
}

SaveResult writeJournalFile(const QString &path, const QList<JournalDay> &days, QByteArray *bytesWritten)
{
    QByteArray bytes;
    SaveResult encoded = journalFileBytes(days, bytes);
    if (!encoded.saved())
        return encoded;
    const SaveResult written = writeJournalBytes(path, bytes);
    if (written.saved() && bytesWritten)
        *bytesWritten = std::move(bytes);
    return written;
}

#pragma once

#include "journal/filefingerprint.h"
#include "journal/history.h"
#include "journal/journalbackups.h"
#include "journal/journalday.h"
#include "journal/journalformat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <optional>

class Journal;
class JournalReadAhead;

// What a save of the journal did besides writing the file, or why it stopped before it.
// What a kept copy of unsaved changes holds: the whole journal, or (kept by an earlier version)
// its days alone, the journal's other content staying as loaded.
enum class RecoveredContent { WholeJournal, DaysOnly };

struct SaveReport : SaveResult {
    // Saved: the backup of the file it replaced; empty when none was made.
    QString backupPath;
    // Saved: the originals kept because lines of them could not be read at their load (the data
    // file, a restored backup); empty when none was kept.
    QStringList damagedCopyPaths;
    // Saved: the version another program wrote, kept before it was overwritten; empty when none.
    QString outsideCopyPath;
    // CopyFailed: the copy that could not be written (errorString says why).
    JournalBackups::Kind failedCopyKind = JournalBackups::Kind::Normal;
    // CopyFailed, NotWritable: the file or folder the failure concerns.
    QString failedPath;
};

// The user's answers to the questions a save asked before.
struct SaveOptions {
    // Replace the file another program changed; its version is kept as a copy first.
    bool overwriteOutsideChange = false;
    // Save although the file it replaces could not be kept.
    bool withoutBackup = false;
};

struct MoveResult {
    bool moved = false;
    QString errorString;
    QString failedPath;
};

// The data file as it was read at one moment: its days and its fingerprint then.
struct OnDiskVersion {
    LoadReport report;
    FileFingerprint fingerprint;
};

// Called with the number of bytes a save has written in place so far: 0 before the first, then
// after each piece. Tests end such a save at a chosen point through it.
using InPlaceProgress = std::function<void(qint64 written)>;

// The data file of one journal at one path: what the last load read, the file as this program
// last saw it, and where the copies of the files a save replaces go.
class JournalFile
{
public:
    // No backup folder: no backups, and the originals a save must keep go beside the file.
    explicit JournalFile(QString path, QString backupFolder = QString());

    const QString &path() const { return m_path; }
    const QString &backupFolder() const { return m_backupFolder; }

    // Replaces the journal's days by the file's and clears its changed flag, or sets it when the
    // history shows the file changed outside the program (the next save records that). A missing file is
    // created empty; a damaged line is skipped; a file that cannot be opened or read leaves the
    // journal empty.
    LoadReport load(Journal &journal);
    // The same, taking what readAhead read when that is this file as it is now.
    LoadReport load(Journal &journal, JournalReadAhead *readAhead);
    // Replaces the file by the journal's days and clears its changed flag. On any failure the
    // file, the journal and its flag stay as they were. Before the file is replaced, the file as
    // it was is kept: as a backup, or as a damaged or outside original (never pruned) when its
    // last load skipped lines or another program wrote it since. Stops before writing when the
    // file changed on disk, when the copy cannot be written, or when the file cannot be written
    // at all, unless the options answer that. A file that can be written in a folder that cannot
    // is written in place. Refused while the last load read the file only in part, which saving
    // would cut short.
    SaveReport save(Journal &journal, const SaveOptions &options = SaveOptions());
    // Replaces the journal's days by those of another journal file (a backup) as an unsaved
    // change; the data file is untouched until the next save. Its damaged lines are skipped and
    // kept as at load. A file that cannot be read leaves the journal as it was.
    LoadReport restore(Journal &journal, const QString &source);
    // A digest of the days of the data file as last loaded or saved, the same on every computer:
    // the content that unsaved changes kept for the next start were made on.
    QByteArray contentDigest() const;
    // Replaces the journal by unsaved changes kept by an earlier run (the kept file as read), as
    // one unsaved change: its days, and its vehicle, places and templates unless it kept days
    // only. When they were made on other content than the data file holds now (baseDigest differs
    // or is empty), the next save finds the file changed outside and stops, so that the user decides.
    void restoreKept(Journal &journal, const LoadReport &kept, RecoveredContent content, const QByteArray &baseDigest);
    // Keeps the journal at newPath from now on: the data file is copied there, a marker beside it
    // names the file it came from, and the next save writes there. Another journal there already
    // is left as it is, and the next save finds it changed outside.
    MoveResult moveTo(const QString &newPath);

    // The complete copy of a save cut short (LoadReport::unfinishedSavePath) was not wanted: it is
    // no longer offered, and stays where it is.
    void dismissUnfinishedSave() const;
    // Reports the progress of saves written in place.
    void setInPlaceProgress(InPlaceProgress progress) { m_inPlaceProgress = std::move(progress); }

    // Keep a change history from the next save on. A file that holds one keeps it whatever
    // this says: a history once started is never dropped.
    void setHistoryEnabled(bool enabled) { m_historyEnabled = enabled; }
    // The last load or save found a history in the file.
    bool historyInFile() const { return m_historyInFile; }
    bool keepsHistory() const { return m_historyEnabled || m_historyInFile; }
    // The history as last loaded or saved, oldest first.
    const QList<HistoryEntry> &history() const { return m_history; }
    // What the last load found changed outside the program; recorded in the history at the next
    // save that keeps one.
    const std::optional<HistoryFinding> &pendingFinding() const { return m_pendingFinding; }
    // The stamps of the days as last loaded or saved, in their order (fewer when the rest have
    // none).
    const QList<DayStamps> &stamps() const { return m_savedStamps; }

    // Another program changing the data file while the journal is open (a sync engine bringing
    // in another computer's save): noticed, read, and merged with this journal's days.
    // The days as the data file held them at the last load or save: the base of a merge.
    const QList<JournalDay> &savedDays() const { return m_savedDays; }
    // False when the data file's content at the last load or save is not known (changes kept by
    // an earlier run on other content, a move onto another journal): savedDays() is then no
    // base for what is unsaved.
    bool knowsSavedVersion() const { return m_known && m_known->known(); }
    // True when the data file is no longer what this program last loaded or saved there: its
    // status is compared first, and its bytes only when the status may have changed.
    bool changedOnDisk() const;
    // The data file as it is now, leaving what this file knows of it unchanged. A missing file is
    // a failure to open and is not created (a sync engine may be about to put it back).
    OnDiskVersion readOnDisk() const;
    // Takes a version that readOnDisk read as the one last loaded, while the journal keeps its
    // own days (those of a merge): the next save writes over it without asking, after its
    // backup, and records in the history what it changes there. A history this journal kept
    // goes on when that version holds none (a program that drops comment lines saved it), and
    // the next save records the change made outside (pendingFinding(), which leaves something to
    // save whatever the journal's days are). A version that could not be read (a sync
    // engine had taken the file away for a moment) is not taken: false, and nothing changes.
    bool adoptOnDisk(const OnDiskVersion &version);
    // The same version becomes the journal's too, as load() makes the file's (with nothing unsaved
    // left): its days and everything else it holds, the history going on as adoptOnDisk says.
    bool loadOnDisk(Journal &journal, OnDiskVersion version);

    // What load and save do besides reading and writing the file, on its bytes alone: no disk,
    // no copies, no check for another program's change. For checks that run many files.
    LoadReport loadBytes(Journal &journal, QByteArrayView bytes);
    SaveResult saveBytes(Journal &journal, QByteArray &bytes, const QDateTime &now);

private:
    // What this file knows of the data file once that version of it is the one last loaded.
    void takeAsLoaded(const OnDiskVersion &version);
    // The journal takes the days of that version, and this file that version as loaded.
    void loadVersion(Journal &journal, OnDiskVersion &version);
    // The journal takes what the version holds: its vehicle and days.
    static void giveTo(Journal &journal, OnDiskVersion &version);
    // The history a save at that time writes: the entries so far, the beginning when the file
    // holds none yet, what the last load found (or the other program's version it replaces),
    // and the corrections and stamps of the days now against those last saved.
    HistoryWrite historyToWrite(const QList<JournalDay> &days, const QDateTime &now, bool changedOutside) const;
    // The history a save has written is the file's now.
    void keepHistory(HistoryWrite &&history);
    // The state a save leaves, besides the file's fingerprint.
    void saved(Journal &journal);
    SaveReport refuse(SaveResult::Status status, const QString &errorString, const QString &failedPath) const;
    // Writes the bytes over the data file; with a backup folder, a complete copy and its record
    // are kept there until the file is whole.
    SaveResult writeInPlace(const QByteArray &bytes) const;

    QString m_path;
    QString m_backupFolder;
    InPlaceProgress m_inPlaceProgress;
    bool m_partial = false;
    // The data file as it was last loaded or saved here; none before either.
    std::optional<FileFingerprint> m_known;
    // The data file as loaded had damaged lines or was read in part: the next save that replaces
    // it keeps it whole.
    bool m_dataFileDamaged = false;
    // A restored backup whose damaged lines were skipped, kept at the next save.
    QString m_restoredDamaged;

    bool m_historyEnabled = false;
    bool m_historyInFile = false;
    // The days as the data file holds them since the last load or save: a save records what
    // changed since.
    QList<JournalDay> m_savedDays;
    // contentDigest() of m_savedDays, made when first asked for.
    mutable std::optional<QByteArray> m_contentDigest;
    QList<DayStamps> m_savedStamps;
    QList<HistoryEntry> m_history;
    std::optional<HistoryFinding> m_pendingFinding;
    // When the program last saved the file, as its history says.
    QString m_lastSavedAt;
};

// The journal's file: the user's data folder one when the user chose to keep it there (and it
// exists), otherwise "datasource.rvk" in the program's folder when it is there or the folder can
// be written, otherwise the user's data folder one (the folder created when missing).
QString defaultJournalPath(const QString &programFolder, bool keptInDataFolder = false);
// "datasource.rvk" in the program's folder, whether it is there or not.
QString journalBesideProgram(const QString &programFolder);
// "datasource.rvk" in the user's data folder.
QString dataFolderJournalPath();
// Beside a journal moved there: the canonical path of the journal it replaced.
QString movedMarkerPath(const QString &journalPath);
// The journal a start opens: defaultJournalPath's, or the user's data folder one when a move
// there is remembered by the settings or by the marker beside it (foundByMarker: the settings
// did not remember it, so the user is told which journal was opened).
struct JournalChoice {
    QString path;
    bool foundByMarker = false;
};
JournalChoice chooseJournal(const QString &programFolder, bool keptInDataFolder);

// The data file a start will most likely open, read on a thread of its own while the program
// sets itself up. A load of that file takes what was read when the file's status (size, times,
// inode) is still what it was once read; otherwise, and for any other file, the load reads.
class JournalReadAhead
{
public:
    // Reads the file when it is there; nothing is created, nothing said.
    explicit JournalReadAhead(const QString &path);
    // Waits for the read.
    ~JournalReadAhead();
    JournalReadAhead(const JournalReadAhead &) = delete;
    JournalReadAhead &operator=(const JournalReadAhead &) = delete;

    struct Read {
        OnDiskVersion version;
        QByteArray bytes;
    };
    // What was read, once, when it is of that path and the file has not changed since; what is
    // not taken is dropped at once, before the load reads the file again.
    std::optional<Read> take(const QString &path);

private:
    QString m_path;
    std::future<Read> m_read;
};

// Reads the file at the path, creating it empty when it is missing.
// bytesRead, when given, receives the bytes the days were read from.
LoadReport readJournalFile(const QString &path, QByteArray *bytesRead = nullptr);
// The same for a file that must be there (a backup, the version another program left): a missing
// file is a failure to open, and is not created.
LoadReport readExistingJournalFile(const QString &path, QByteArray *bytesRead = nullptr);
// Replaces the file at the path by the two comment lines and one line per day. The previous
// file stays whole until the new one is complete.
// bytesWritten, when given, receives what the file now holds.
SaveResult writeJournalFile(const QString &path, const QList<JournalDay> &days, QByteArray *bytesWritten = nullptr);
// Replaces the file at the path by the bytes, as writeJournalFile does.
SaveResult writeJournalBytes(const QString &path, const QByteArray &bytes);

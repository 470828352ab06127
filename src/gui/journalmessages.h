#pragma once

#include "core/language.h"
#include "journal/journal.h"
#include "journal/journalfile.h"

#include <QDateTime>

// The message boxes that tell the user what loading, saving or changing the journal did not do,
// the catalogue's texts in the language given.
namespace JournalMessages {

// Every failure of the load, in the order it happened: the file failure, the damaged lines,
// the journal's limit. Nothing when the file loaded whole. The damaged lines' first message
// also says that the file as it is will be kept at the next save.
// A journal whose history shows a change made outside the program gets one message for it, last.
void showLoadReport(const LoadReport &report, Language language);
// "The journal was changed outside Rallo Vimsa after 2026-12-17 14:02", what no longer matches
// and that the next save records it.
void showChangedOutside(const HistoryFinding &finding, Language language);
// True when the journal was saved; otherwise shows why not.
bool showSaveResult(const SaveResult &result, Language language);
// As showSaveResult, naming the file or folder a failure concerns; for a save that may not ask.
bool showSaveReport(const SaveReport &report, Language language);
// After a save: names the originals it kept, the file with damaged lines and another program's
// version. Nothing when it kept none.
void showKeptCopies(const SaveReport &report, Language language);

// The questions a save asks before it writes.
enum class OutsideChangeAnswer { Overwrite, LoadOther, Cancel };
// Another program changed the data file (report.failedPath).
OutsideChangeAnswer askOutsideChange(const SaveReport &report, Language language);
// The second confirmation before the other version replaces the unsaved changes.
bool confirmLoadOther(Language language);
// The file a save replaces could not be kept; true to save without the copy.
bool askSaveWithoutCopy(const SaveReport &report, Language language);
// The data file cannot be written; true to keep the journal at dataFolderPath from now on.
bool askUseDataFolder(const SaveReport &report, const QString &dataFolderPath, Language language);
void showMoveFailed(const MoveResult &result, Language language);

// At start-up: the journal opened is the one moved to the user's data folder (path), which the
// settings did not remember.
void showJournalFoundInDataFolder(const QString &path, Language language);
// At start-up: a save written in place was cut short (report.unfinishedSavePath); true to restore
// the complete copy it was writing.
bool askRestoreUnfinishedSave(const LoadReport &report, Language language);

// Restoring a backup: there is none yet; the unsaved changes would be replaced (true to go on).
void showNoBackups(Language language);
bool confirmRestore(Language language);
// True for Ok; otherwise shows why the journal refused an add or a remove. A refused update
// is not a message: its callers have nothing to tell.
bool showStoreStatus(Journal::Status status, Language language);

} // namespace JournalMessages

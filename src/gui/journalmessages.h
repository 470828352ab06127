#pragma once

#include "core/language.h"
#include "journal/journal.h"
#include "journal/journalfile.h"

// The message boxes that tell the user what loading, saving or changing the journal did not do,
// the catalogue's texts in the language given.
namespace JournalMessages {

// Every failure of the load, in the order it happened: the file failure, the damaged lines,
// the journal's limit. Nothing when the file loaded whole.
void showLoadReport(const LoadReport &report, Language language);
// True when the journal was saved; otherwise shows why not.
bool showSaveResult(const SaveResult &result, Language language);
// True for Ok; otherwise shows why the journal refused an add or a remove. A refused update
// is not a message: its callers have nothing to tell.
bool showStoreStatus(Journal::Status status, Language language);

} // namespace JournalMessages

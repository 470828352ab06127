#pragma once

#include <functional>

class JournalDocument;
class Preferences;
class QSessionManager;

// What becomes of the journal's unsaved changes when a run ends (the window closes, the desktop
// session ends, the program is asked to end from outside) and, at the next start, of those a run
// that ended before they were saved left in its recovery file.
class UnsavedChanges
{
public:
    UnsavedChanges(JournalDocument &document, Preferences &preferences);

    // Asks about unsaved changes. True when the window may close: nothing unsaved, the changes
    // saved (Yes) or dropped (No). False for Cancel and for a save that failed.
    bool confirmClose();
    // The desktop session is ending. With leave to ask, as confirmClose. Without it, unsaved
    // changes are saved without a word; when that fails they are written to the recovery file
    // and the answer is false. False when the session should not end.
    bool sessionEnding(bool mayAsk);
    // The session manager asks for the unsaved changes before the session ends.
    void commitData(QSessionManager &manager);
    // When the recovery file holds the changes of a run that ended before they were saved, asks
    // whether to restore them (as unsaved changes; the data file stays as it is until Save) or
    // to discard them.
    void offerRecovery();
    // A request from outside to end (a signal): true once the unsaved changes are in the
    // recovery file (or there are none), which is left for the next start; the window then
    // closes without asking. False when the recovery file cannot be written.
    bool endOnRequest();

    // Called before a save the user asked for; false when it must not go on (another version of
    // the file was just taken in, for the user to look at first).
    void setBeforeSave(std::function<bool()> beforeSave) { m_beforeSave = std::move(beforeSave); }

private:
    JournalDocument &m_document;
    Preferences &m_preferences;
    // The program ends on a request from outside; the unsaved changes are in the recovery file.
    bool m_endRequested = false;
    std::function<bool()> m_beforeSave;
};

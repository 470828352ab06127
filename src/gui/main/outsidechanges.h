#pragma once

#include "journal/journalmerge.h"
#include "journal/journalwatcher.h"
#include "journal/syncedfolder.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class JournalDocument;
class Preferences;
class QWidget;

// Takes in what other programs do to the journal's files while it is open: another version of
// the data file (a sync engine bringing in another computer's save) and the conflict copies a
// sync engine leaves beside it. Nothing is written: with nothing unsaved here the version on
// disk is loaded; otherwise it is merged with this computer's days, the conflicts resolved in
// the merge dialog, and the result is an unsaved change that the next save writes (with a
// backup of the file it replaces, as every save does). Each step is told through note().
class OutsideChanges : public QObject
{
    Q_OBJECT
public:
    // window: the owner of the merge dialog and the messages.
    OutsideChanges(JournalDocument &document, const Preferences &preferences, QWidget *window);

    enum class Outcome {
        Unchanged, // the data file is as last loaded or saved, or holds nothing new
        TakenIn, // loaded or merged: the user sees the result before anything is saved
        Declined, // the user cancelled the merge; the other version is still on disk
    };
    // Looks at the data file now and takes in another program's version of it.
    Outcome takeInDataFile();
    // Before a save: true when it may go on. A version taken in now is looked at first.
    bool beforeSave() { return takeInDataFile() != Outcome::TakenIn; }
    // Looks at the data file and its folder now, as the watcher does.
    void check() { m_watcher.check(); }

    // How often a file that cannot be read yet is looked at again, a second apart.
    static constexpr int retries = 5;

signals:
    // What was taken in, for the status bar.
    void note(const QString &text);

private:
    void fileChanged();
    void copiesAppeared(const QList<SyncedFolder::ConflictCopy> &copies);
    void takeInCopies();
    void takeInCopy(const SyncedFolder::ConflictCopy &copy);
    // A dialog is open, or a merge is under way: the change waits until it is done.
    bool busy() const;
    void lookAgainLater();
    // The choices for the merge's conflicts; none when the user cancelled.
    std::optional<QList<MergeChoice>> resolve(const JournalMerge &merge, const QString &copyName);

    JournalDocument &m_document;
    const Preferences &m_preferences;
    QWidget *m_window;
    JournalWatcher m_watcher;
    QTimer m_later;
    bool m_working = false;
    bool m_filePending = false;
    int m_unreadableLooks = 0;
    QList<SyncedFolder::ConflictCopy> m_copiesPending;
};

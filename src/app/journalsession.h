#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class JournalDocument;
class JournalReadAhead;
class MainWindow;
class Preferences;
class SingleInstance;

// The journal the program works on and its window: the lock that makes this copy its only
// writer, the document and the main window on it. Opening another journal takes that journal's
// lock, asks about the unsaved changes as a close does, and then puts a new document in a new
// window in the old one's place, so that every model and window observes the new document from
// its start; the old journal's lock goes last.
//
// The program's own journal (beside the program, or in the user's data folder) keeps its backups
// in the backup folder itself; every other journal has a folder of its own in there, so that
// restoring offers only that journal's copies. Recovery files and the lock follow the data file's
// path for every journal.
class JournalSession : public QObject
{
    Q_OBJECT
public:
    struct Places {
        // The folder of the program, which holds its own journal.
        QString programFolder;
        // The user's data folder: locks that cannot lie beside a journal, recovery files.
        QString userDataFolder;
        // The program's own journal's backups; empty for none.
        QString backupFolder;
    };

    JournalSession(Preferences &preferences, Places places, QObject *parent = nullptr);
    ~JournalSession() override;

    // Opens the first journal and shows its window: the one named (from the command line; a
    // missing one is a new journal there), else the one used last, else the program's own. False
    // when the program is to end instead: another copy holds the journal, or an end was asked
    // for meanwhile.
    bool start(const QString &requestedPath = QString(), JournalReadAhead *readAhead = nullptr);
    // The program ends on a request from outside: nothing more is opened.
    void setEnding() { m_ending = true; }

    MainWindow *window() const { return m_window.get(); }
    JournalDocument *document() const { return m_document.get(); }
    // The program's own journal, as the start chose it.
    const QString &ownJournalPath() const { return m_ownPath; }
    bool isOwnJournal(const QString &path) const;
    QString backupFolderFor(const QString &path) const;
    // Where a journal other than the program's own goes when its folder cannot be written: a
    // folder of its own in the user's data folder, under its own name.
    QString dataFolderPathFor(const QString &path) const;

    // A later start's request: the window to the front, and the journal it names (if any) opened
    // there; a new journal when no file is there. While a dialog is open, the journal waits for it
    // to close.
    void request(const QString &journalPath);
    // Opens the journal at the path in the window. create: a new journal, where no file may be.
    // True when it is open, also when it was open already.
    bool open(const QString &path, bool create = false);
    // Writes the journal as it is now, unsaved changes included, to the path; the journal open
    // stays the one it was. A file there is kept first in its own backups.
    bool saveCopy(const QString &path);
    void raiseWindow();

signals:
    // Another journal is open, in the new window.
    void windowChanged(MainWindow *window);

private:
    // Takes the journal's lock; on failure says why (nothing at a silent start).
    bool takeLock(SingleInstance &lock, const QString &path, bool silentWhenHeld);
    // Loads the journal with the start's questions and messages; none when the program ends.
    std::unique_ptr<JournalDocument> load(const QString &path, JournalReadAhead *readAhead = nullptr);
    // Puts the journal in the window, the old one's lock, document and window let go.
    void show(std::unique_ptr<JournalDocument> document, std::unique_ptr<SingleInstance> lock);
    // The journal open now heads the recent journals and is the next start's.
    void remember(const QString &previousPath, const QString &previousRegistration);
    void openPending();

    Preferences &m_preferences;
    Places m_places;
    QString m_ownPath;
    bool m_ending = false;
    bool m_opening = false;
    // The journal a request named while it could not be opened yet.
    QString m_pending;
    bool m_hasPending = false;
    QTimer m_pendingTimer;
    // In this order, so that the window goes before its document, and the lock last.
    std::unique_ptr<SingleInstance> m_lock;
    std::unique_ptr<JournalDocument> m_document;
    std::unique_ptr<MainWindow> m_window;
};

#pragma once

#include "core/language.h"
#include "document/daycommand.h"
#include "journal/journal.h"
#include "journal/journalfile.h"
#include "journal/recoverykeeper.h"
#include "texts/textid.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <chrono>
#include <functional>
#include <memory>

// One journal as the program works on it: its days, its data file, the undo stack through which
// every change of its days goes, and the recovery file that keeps its unsaved changes. Windows
// and models observe it through its signals; nothing refreshes anything else by hand.
//
// Unsaved ("modified") is the undo stack away from its clean state, or days replaced as a whole
// (a restored backup, adopted unsaved changes) since the last load or save.
class JournalDocument : public QObject
{
    Q_OBJECT

public:
    // The data file at the path; backups of the files a save replaces go to the backup folder.
    // Nothing is read until load().
    explicit JournalDocument(QString path, QString backupFolder = QString(), QObject *parent = nullptr);
    ~JournalDocument() override;

    const Journal &journal() const { return m_journal; }
    // The days themselves, for code that prepares a journal before anything observes it (a test,
    // a journal built in memory). A change made here is announced to no one and undone by nothing.
    Journal &mutableJournal() { return m_journal; }
    const JournalFile &file() const { return m_file; }
    QString path() const { return m_file.path(); }
    QUndoStack *undoStack() { return &m_undoStack; }

    // The rule every change of a date keeps: one day per date. A hand-edited file may hold a date
    // twice; such a day can still be changed where it is.
    bool isDateTaken(qint16 year, qint16 month, qint16 day) const;

    // Each pushes one command, to be undone from the stack, and returns Ok; otherwise nothing
    // changes and the status says why: DateTaken (the date holds a day already), Full, NotFound.
    Journal::Status addDay(const JournalDay &day);
    // The day of the old date gets the day's values; a new date moves it there. An old date that
    // holds no day (any longer) adds the day.
    Journal::Status changeDay(DayDate old, const JournalDay &day);
    Journal::Status removeDay(DayDate date);
    // Adds all the days as one change, undone in one step; none when one of their dates is taken
    // in the journal or among them (DateTaken) or they do not all fit (Full).
    Journal::Status importDays(const QList<JournalDay> &days);
    // Names a command in a language, for commands whose text a caller makes.
    using CommandName = std::function<QString(Language)>;
    // Every day replaced by these, as one command undone in one step (a merge, every distance
    // converted); observers hear aboutToReset and reset both ways. Nothing when they are the same.
    void replaceDaysUndoable(const QList<JournalDay> &days, CommandName name);
    // The same, and the days of changed (an import's trips added to days the journal holds) take
    // the place of the journal's days of their dates, all in one step; nothing when a changed
    // day's date is not in the journal (NotFound) or is there twice among them (DateTaken).
    Journal::Status importDays(const QList<JournalDay> &added, const QList<JournalDay> &changed);
    // Replaces the journal's vehicle as one command; nothing when it is the same.
    void setVehicle(const Vehicle &vehicle);
    // The same for the places the user named.
    void setPlaces(const QList<Place> &places);
    // Keeps the template, in place of one of the same name (in any case), as one command.
    void saveTemplate(const DayTemplate &dayTemplate);
    // Removes the template of that name as one command.
    void removeTemplate(const QString &name);
    // Adds a copy of the day of one date on another (see copiedDay) as one command. NotFound when
    // there is no day to copy, DateTaken when the other date holds one, Full.
    Journal::Status copyDay(DayDate from, DayDate to);

    // Reads the data file: its days replace the journal's, without undo and with nothing unsaved
    // unless the load says otherwise.
    LoadReport load();
    // The same, taking what readAhead read when that is this file as it is now.
    LoadReport load(JournalReadAhead *readAhead);
    // The same: every unsaved change dropped.
    LoadReport revert() { return load(); }
    // Replaces the days by those of a backup, as an unsaved change (the data file stays as it is
    // until the next save); a backup that cannot be read changes nothing.
    LoadReport restoreBackup(const QString &path);
    // The unsaved changes of an earlier run, kept in its recovery file (as read), become this
    // journal as one unsaved change, without undo: its days, and its vehicle, places and
    // templates unless the file kept days only. The recovery file is this run's from now on. Made
    // on other content than the data file holds now (baseDigest), the next save asks before it
    // replaces it.
    void adoptRecovery(const LoadReport &kept, RecoveredContent content, const QByteArray &baseDigest);
    // Days replaced as a whole, as an unsaved change, without undo.
    void replaceDays(const QList<JournalDay> &days);
    // Another program's version of the data file (JournalFile::readOnDisk) becomes the one last
    // loaded, and the days merged with it the journal's, as one unsaved change undone in one
    // step. Only a save makes the journal saved again, since no state of the undo history is
    // what the file holds now. False, with nothing changed, for a version that was not read.
    bool takeOutsideVersion(const OnDiskVersion &version, const QList<JournalDay> &mergedDays);
    // The same version loaded as it is, with nothing unsaved here: as load(), from the bytes read
    // then (the file may be gone for a moment now), and a history kept here goes on over a version
    // saved without one (which leaves that finding to save).
    bool loadOutsideVersion(const OnDiskVersion &version);
    // The complete copy of a save cut short (LoadReport::unfinishedSavePath) is not wanted.
    void dismissUnfinishedSave() const { m_file.dismissUnfinishedSave(); }
    // Writes the data file (see JournalFile::save). Saved: nothing is unsaved any longer.
    SaveReport save(const SaveOptions &options = SaveOptions());
    // The journal is kept at the path from now on (see JournalFile::moveTo).
    MoveResult moveTo(const QString &path);
    // Where the journal is kept from now on when its own folder cannot be written: the program's
    // journal in the user's data folder unless set (another journal has a place of its own
    // there, so that it never takes the program's own journal's place).
    QString dataFolderPath() const { return m_dataFolderPath.isEmpty() ? dataFolderJournalPath() : m_dataFolderPath; }
    void setDataFolderPath(const QString &path) { m_dataFolderPath = path; }
    // The unsaved changes are given up (the program ends without saving): nothing counts as
    // unsaved and their recovery file goes, while the days stay as they are.
    void discardChanges();

    bool isModified() const;

    // Keep a change history from the next save on (see JournalFile::setHistoryEnabled).
    void setHistoryEnabled(bool enabled) { m_file.setHistoryEnabled(enabled); }
    // The language the commands' texts are in; those on the stack are named again.
    void setLanguage(Language language);

    // From now on the unsaved changes are kept in a recovery file in this folder.
    void keepRecoveryIn(const QString &folder, std::chrono::milliseconds interval = RecoveryKeeper::defaultInterval);
    // The keeper of the recovery file; none before keepRecoveryIn.
    RecoveryKeeper *recovery() const { return m_recovery.get(); }

signals:
    // A day came, went or changed (from one date to the same or another), by a command or its undo.
    void dayAdded(DayDate date);
    void dayChanged(DayDate from, DayDate to);
    void dayRemoved(DayDate date);
    // Around days replaced as a whole: load, revert, restore, adopted changes.
    void aboutToReset();
    void reset();
    void modifiedChanged(bool modified);
    // The journal's vehicle changed, by a command or its undo.
    void vehicleChanged();
    // The places or the templates changed, by a command or its undo.
    void placesChanged();
    void templatesChanged();
    // The data file is at another path from now on.
    void filePathChanged(const QString &path);

private:
    Journal::Status push(std::unique_ptr<DocumentCommand> command);
    void listen(DayCommand &command);
    void setTemplates(const QList<DayTemplate> &templates, TextId text, const QString &name);
    void dayCommandChanged(const DayCommand::Change &change);
    // Days replaced as a whole; modified tells whether that is an unsaved change.
    void resetTo(const QList<JournalDay> &days, bool modified);
    void startOver(bool modified);
    // After every change of the days or of what is unsaved.
    void stateChanged();

    Journal m_journal;
    JournalFile m_file;
    // After the journal, whose days its commands refer to, so that it goes first.
    QUndoStack m_undoStack;
    Language m_language = Language::English;
    // Days replaced as a whole since the last load or save, which no command on the stack made.
    bool m_replaced = false;
    bool m_lastModified = false;
    std::unique_ptr<RecoveryKeeper> m_recovery;
    QString m_dataFolderPath;
};

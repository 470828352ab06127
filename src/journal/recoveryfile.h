#pragma once

#include "journal/journalday.h"
#include "journal/journalfile.h"

class Journal;

#include <QDateTime>
#include <QList>
#include <QString>

// The copy of a journal that was not saved yet (its days, vehicle, places and templates), kept in the user's data
// folder so that a program ended by a signal, a crash or a session end loses none of them. It is written in the data
// file's own format, and the data file itself is never touched by it. Each data file has its own recovery file, named
// after the data file's canonical path.
class RecoveryFile
{
public:
    // The recovery file of the data file at journalPath, in the folder given (the user's data
    // folder in the program).
    RecoveryFile(const QString &journalPath, const QString &folder);

    const QString &path() const { return m_path; }
    const QString &journalPath() const { return m_journalPath; }

    bool exists() const;
    // When it was last written; invalid when there is none.
    QDateTime writtenAt() const;
    // Left by a run that ended before its changes were saved: the file exists and holds another
    // journal than the data file (or the data file is gone or cannot be read). Decided by content
    // alone: a data file touched or rewritten with the same bytes leaves the kept changes pending.
    bool isPending() const;

    // Replaces the file by the whole journal, written as a save writes it (without the change
    // history, which the save makes), whole or not at all; the folder is made when missing.
    // baseDigest: the data file's content the journal was edited from
    // (JournalFile::contentDigest), kept beside it; empty when unknown.
    SaveResult write(const Journal &journal, const QByteArray &baseDigest = QByteArray()) const;
    // Replaces the file by these days alone, as earlier versions kept them: read back, the file
    // leaves the journal's vehicle, places and templates as loaded.
    SaveResult write(const QList<JournalDay> &days, const QByteArray &baseDigest = QByteArray()) const;
    // What the file holds, in the terms the journal takes it in.
    RecoveredContent content() const;
    // The data file's content the kept days were edited from; empty when unknown.
    QByteArray baseDigest() const;
    // The journal kept, by the data file's reading rules: damaged lines are skipped and reported.
    // A missing file is reported as a failure and is not created.
    LoadReport read() const;
    // True when no recovery file is left.
    bool remove() const;

private:
    QString basePath() const { return m_path + QStringLiteral(".base"); }
    SaveResult writeKept(const QByteArray &bytes, const QByteArray &baseDigest, RecoveredContent content) const;

    QString m_journalPath;
    QString m_path;
};

// The data file's path with symbolic links and "." and ".." resolved, so that one file has one
// name however it is reached. While the file does not exist, its folder is resolved instead.
QString canonicalJournalPath(const QString &journalPath);

// A file name for what is kept about one data file in another folder: the data file's name and
// a digest of its canonical path, such as "datasource.rvk-3f1c0e8a9b2d4c67".
QString journalKeyName(const QString &journalPath);

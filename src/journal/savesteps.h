#pragma once

#include "journal/journalbackups.h"
#include "journal/journalday.h"
#include "journal/journalfile.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The steps a save of the journal takes besides writing the file: keeping the file it replaces
// and writing over a file whose folder cannot take a new one.
namespace SaveSteps {

struct Copy {
    bool ok = false;
    // The copy written; empty when there was nothing to copy or no place for a normal backup.
    QString path;
    // !ok: the operating system's reason and the file or folder it concerns.
    QString errorString;
    QString failedPath;
};

// Keeps the file at source as a copy of that kind. A normal backup goes into the backups folder
// and is skipped when there is none. A damaged or outside original goes there too, and beside
// the journal ("datasource.rvk.damaged-20261218-143005") when there is no folder or the folder
// cannot take it. A missing source is nothing to copy.
Copy keepCopy(const QString &source, const QString &journalPath, const QString &backupFolder, JournalBackups::Kind kind,
    const QDateTime &now);

// Creates the folder and its parents; false with the operating system's reason when it cannot.
bool makeFolder(const QString &folder, QString *reason);

// Copies the bytes of source into a new file at target, complete on disk before it takes the name.
Copy copyFile(const QString &source, const QString &target);

// Writes the journal over the existing file at path without a temporary file beside it, for a
// folder that cannot take one. Nothing of the file is touched when the journal cannot be
// written (a distance too wide); a failure while writing leaves the file damaged, which is why
// a backup comes first.
SaveResult writeInPlace(const QString &path, const QList<JournalDay> &days);
// The same with the file's bytes made already.
SaveResult writeInPlace(const QString &path, const QByteArray &bytes);

} // namespace SaveSteps

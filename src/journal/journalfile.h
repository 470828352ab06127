#pragma once

#include "journal/journalday.h"
#include "journal/numberformat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class Journal;

// The journal's data file "datasource.rvk": two comment lines, then one fixed-column line per
// day in store order, "2004-03-07   12.5 Office-Depot-Office". The format is described in
// docs/data-file.md.

// A line of the file that is neither a comment nor a day; loading skips it.
struct DamagedLine {
    enum class Reason {
        Blank,
        // The first field that does not read as a number.
        Year,
        Month,
        Day,
        Distance,
    };
    qsizetype number = 0; // counted from 1
    QString text; // without its line end
    Reason reason = Reason::Blank;
};

// A failure of the file itself; loading stops at it.
struct FileFailure {
    enum class Action { Create, Open, Read };
    Action action = Action::Open;
    QFileDevice::FileError error = QFileDevice::NoError;
    QString errorString;
};

// How the file's bytes were read: as marked by a byte-order mark, otherwise UTF-8 when they are
// valid UTF-8 and Windows-1252 when not. Saving always writes UTF-8.
enum class FileEncoding { Utf8, Windows1252, Utf16LittleEndian, Utf16BigEndian };

// What loading the file gave and what went wrong on the way.
struct LoadReport {
    QString path;
    FileEncoding encoding = FileEncoding::Utf8;
    QList<JournalDay> days; // in the order of the file, at most Journal::maximumDays
    QList<DamagedLine> damagedLines;
    std::optional<FileFailure> failure;
    // The file holds more days than a journal can; the first Journal::maximumDays were read.
    bool limitReached = false;
    // Days of the file are missing from the journal (it could not be opened or read, or it is
    // too long), so that saving would lose them.
    bool partial = false;
    // The file holds NUL characters, which no text file does.
    bool binary = false;

    // The file is something other than a journal: lines that are not days, and binary content or
    // more such lines than days. Blank lines count for neither.
    bool notAJournal() const;
};

struct SaveResult {
    enum class Status {
        Saved,
        DistanceTooWide, // nothing written: a distance does not fit its six columns
        WriteFailed, // nothing written: the file could not be replaced
        RefusedPartialLoad, // nothing written: the file was read only in part
    };
    Status status = Status::Saved;
    JournalDay day; // DistanceTooWide: the first day whose distance does not fit
    QString errorString; // WriteFailed: what went wrong

    bool saved() const { return status == Status::Saved; }
};

// The data file of one journal at one path, and whether the last load read all of it.
class JournalFile
{
public:
    explicit JournalFile(QString path);

    const QString &path() const { return m_path; }

    // Replaces the journal's days by the file's and clears its changed flag. A missing file is
    // created empty; a damaged line is skipped; a file that cannot be opened or read leaves the
    // journal empty.
    LoadReport load(Journal &journal);
    // Replaces the file by the journal's days and clears its changed flag. On any failure the
    // file, the journal and its flag stay as they were. Refused while the last load read the
    // file only in part, which saving would cut short.
    SaveResult save(Journal &journal);

private:
    QString m_path;
    bool m_partial = false;
};

// "datasource.rvk" in the program's folder, or in the user's data folder (created when missing)
// when the program's folder cannot be written.
QString defaultJournalPath(const QString &programFolder);

// Reads the file at the path, creating it empty when it is missing.
LoadReport readJournalFile(const QString &path);
// Replaces the file at the path by the two comment lines and one line per day. The previous
// file stays whole until the new one is complete.
SaveResult writeJournalFile(const QString &path, const QList<JournalDay> &days);

// The days of a data file's bytes, read with the current locale's decimal separator; the
// report's path and file failure stay empty.
LoadReport readJournalBytes(QByteArrayView bytes);
// The bytes writeJournalFile writes for the days, in the current locale. DistanceTooWide (bytes
// left empty) when a distance does not fit its columns.
SaveResult journalFileBytes(const QList<JournalDay> &days, QByteArray &bytes);

// One line of the file read on its own, with the current locale's decimal separator.
struct ParsedLine {
    enum class Kind { Comment, Day, Damaged };
    Kind kind = Kind::Damaged;
    JournalDay day; // Kind::Day
    DamagedLine::Reason reason = DamagedLine::Reason::Blank; // Kind::Damaged
};
ParsedLine parseJournalLine(QStringView line);

// The line of one day, without its line end. A distance that does not fit its columns is
// written whole, as writeJournalFile refuses to.
QString journalLine(const JournalDay &day);
// The date as the file writes it: "2004-03-07", the year in four digits at least.
QString journalDateText(const JournalDay &day);
// The distance as the file writes it with this decimal separator, without the padding of its
// columns ("12,5", ".02001"). A distance that does not fit is given whole, as journalLine does.
// The day list and the day dialog show this text, so that an unchanged distance always passes
// the dialog's six-character check.
QString journalDistanceText(double distance, QChar decimalSeparator = NumberFormat::decimalSeparator());

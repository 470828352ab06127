#pragma once

#include "journal/history.h"
#include "journal/journalday.h"
#include "journal/placesandtemplates.h"
#include "journal/vehicle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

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
        // A trip line that does not read, or one before any day.
        Trip,
        // A vehicle line that does not read, or a second one.
        Vehicle,
        // A place or template line that does not read, or a template's trip after no template.
        PlaceOrTemplate,
        // A rate line that does not read.
        Rate,
    };
    qsizetype number = 0; // counted from 1
    QString text; // without its line end
    Reason reason = Reason::Blank;

    friend bool operator==(const DamagedLine &, const DamagedLine &) = default;
};

// A failure of the file itself; loading stops at it.
struct FileFailure {
    enum class Action { Create, Open, Read };
    Action action = Action::Open;
    QFileDevice::FileError error = QFileDevice::NoError;
    QString errorString;

    friend bool operator==(const FileFailure &, const FileFailure &) = default;
};

// How the file's bytes were read: as marked by a byte-order mark, otherwise UTF-8 when they are
// valid UTF-8 and Windows-1252 when not a line of them is. In a UTF-8 file, a line that is not
// valid UTF-8 is read as Windows-1252 (LoadReport::windows1252Lines). Saving always writes UTF-8.
enum class FileEncoding { Utf8, Windows1252, Utf16LittleEndian, Utf16BigEndian };

// What loading the file gave and what went wrong on the way.
struct LoadReport {
    QString path;
    FileEncoding encoding = FileEncoding::Utf8;
    QList<JournalDay> days; // in the order of the file, at most Journal::maximumDays
    QList<DamagedLine> damagedLines;
    // The journal's car; empty when the file names none.
    Vehicle vehicle;
    // The places the user named and the day templates; empty when the file holds none.
    PlacesAndTemplates placesAndTemplates;
    std::optional<FileFailure> failure;
    // The file holds more days than a journal can; the first Journal::maximumDays were read.
    bool limitReached = false;
    // Days of the file are missing from the journal (it could not be opened or read, or it is
    // too long), so that saving would lose them.
    bool partial = false;
    // The file holds NUL characters, which no text file does.
    bool binary = false;
    // Lines of a UTF-8 file that are not UTF-8 and were read as Windows-1252; 0 when the file
    // was read in one encoding throughout.
    qsizetype windows1252Lines = 0;
    // The change history's lines, and what they show changed outside the program.
    HistoryRead history;

    // A save written in place was cut short (the program was killed, the disk filled): the data
    // file is not what it was writing. The complete content it was writing is kept here; empty
    // when there is none.
    QString unfinishedSavePath;

    // The file is something other than a journal: lines that are not days, and binary content or
    // more such lines than days. Blank lines count for neither.
    bool notAJournal() const;

    friend bool operator==(const LoadReport &, const LoadReport &) = default;
};

struct SaveResult {
    enum class Status {
        Saved,
        DistanceTooWide, // nothing written: a distance does not fit its six columns
        WriteFailed, // nothing written: the file could not be replaced
        RefusedPartialLoad, // nothing written: the file was read only in part
        OutsideChange, // nothing written: another program changed the file since it was loaded or saved
        CopyFailed, // nothing written: the file it would replace could not be kept first
        NotWritable, // nothing written: the file (or, for a new one, its folder) cannot be written
    };
    Status status = Status::Saved;
    JournalDay day; // DistanceTooWide: the first day whose distance does not fit
    QString errorString; // WriteFailed: what went wrong

    bool saved() const { return status == Status::Saved; }
};

// What a journal that keeps a change history writes besides its days.
struct HistoryWrite {
    QList<DayStamps> stamps; // one for each day, or fewer
    QList<HistoryEntry> entries; // oldest first
    QString savedAt; // the time of this save
};

// The days of a data file's bytes, read with the current locale's decimal separator; the
// report's path and file failure stay empty.
LoadReport readJournalBytes(QByteArrayView bytes);
// The same, read in chunks of about chunkBytes on several threads (the report is the same); 0
// reads the lines in order on the calling thread.
LoadReport readJournalBytes(QByteArrayView bytes, qsizetype chunkBytes);
// The bytes writeJournalFile writes for the days, in the current locale. DistanceTooWide (bytes
// left empty) when a distance does not fit its columns.
SaveResult journalFileBytes(const QList<JournalDay> &days, QByteArray &bytes);
// The same with the journal's vehicle, whose line follows the two comment lines; no line for an
// empty one.
SaveResult journalFileBytes(const QList<JournalDay> &days, const Vehicle &vehicle, QByteArray &bytes);

// The same with the places and templates, whose lines follow the vehicle's, and with the history
// when one is given. With a history, beforeSeal (when given) is called with the bytes before the
// seal line as soon as they are complete, while the seal's digest of them is still being made,
// so that the caller can write them meanwhile; bytes still receives the whole.
SaveResult journalFileBytes(const QList<JournalDay> &days, const Vehicle &vehicle,
    const PlacesAndTemplates &placesAndTemplates, HistoryWrite *history, QByteArray &bytes,
    const std::function<void(QByteArrayView)> &beforeSeal = {});

// One line of the file read on its own, with the current locale's decimal separator.
struct ParsedLine {
    enum class Kind { Comment, Day, Damaged };
    Kind kind = Kind::Damaged;
    JournalDay day; // Kind::Day
    DamagedLine::Reason reason = DamagedLine::Reason::Blank; // Kind::Damaged
};
ParsedLine parseJournalLine(QStringView line);

// The bytes with the history: each day's stamp line after its trips, then the entries, each
// with its hash, and the seal. The entries' hashes are set; those that hold one already keep it
// (as long as every entry before holds one too), so that a save hashes only its new entries.
SaveResult journalFileBytes(const QList<JournalDay> &days, HistoryWrite &history, QByteArray &bytes);
SaveResult journalFileBytes(
    const QList<JournalDay> &days, const Vehicle &vehicle, HistoryWrite &history, QByteArray &bytes);

// The line of one day, without its line end. A distance that does not fit its columns is
// written whole, as writeJournalFile refuses to.
QString journalLine(const JournalDay &day);

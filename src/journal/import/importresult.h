#pragma once

#include "journal/journalday.h"
#include "journal/trip.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QtGlobal>

#include <optional>

// What the readers of other programs' files share: the places that name a trip's ends, the
// choices that turn drives into trips, and what they give back.

// A place the user saved; trips that start or end within its radius are named after it.
struct ImportPlace {
    // What the place is to the user, for the kind of trips by rule.
    enum class Role { None, Home, Work, Customer };
    QString name;
    double latitude = 0; // degrees
    double longitude = 0;
    double radiusMetres = 150;
    Role role = Role::None;
};

struct ImportOptions {
    QList<ImportPlace> places;
    // The odometer at the start of the first imported trip, in tenths of a km; each trip then
    // starts where the one before it ended.
    qint64 startReading = 0;
    // The unit of the journal's day distances.
    DistanceUnit unit = DistanceUnit::Kilometre;
    TripKind defaultKind = TripKind::Business;
    // Trips whose file gives no kind take it by kindByRule (kindrule.h) instead of the default.
    bool kindsByRule = false;
    // Times written in UTC become local times of this zone; times written with an offset keep
    // theirs, the local time of the place where they were recorded.
    QTimeZone zone = QTimeZone::systemTimeZone();
    // What a phone's timeline calls the places it knows as home and work, where nothing else
    // names them.
    QString homeName = QStringLiteral("Home");
    QString workName = QStringLiteral("Work");
};

// Why part of a file was not imported. Readers give a reason and the text concerned; the
// windows and the command line word it in the user's language.
struct ImportProblem {
    enum class Reason {
        // The whole file.
        FileUnreadable, // detail: the system's reason
        FileTooLarge, // detail: the size limit in bytes
        NotWellFormed, // detail: the parser's message
        NotThisFormat, // the file is well-formed but not of the format read
        ColumnsNotChosen, // another program's CSV whose columns the user did not choose
        TooManyPoints, // detail: the limit
        TooDeep, // nesting deeper than any real file has
        JournalFull, // more days than a journal holds; the rest were left out
        // One track, segment, drive or row.
        NoTime, // a track or route without times, so without a date
        BadTime, // detail: the time text
        BadCoordinate, // detail: the text
        TooShort, // a track whose distance rounds to nothing
        BadDate, // detail: the field
        BadNumber, // detail: the field
        BadReadings, // the end reading is below the start reading, or beyond maximumReading
        MissingField, // detail: the column's number, from 1
        UnclosedQuote, // a quoted field runs to the end of the file
        NoDistance, // a drive with neither a distance nor a path
        DistanceTooLong, // detail: the day's distance, wider than the data file keeps
    };
    qsizetype line = 0; // from 1; 0 for the file as a whole
    qsizetype column = 0; // from 1 when known
    Reason reason = Reason::FileUnreadable;
    QString detail;

    friend bool operator==(const ImportProblem &, const ImportProblem &) = default;
};

// The days a file gives, oldest first, each with its trips in time order (and distance and route
// as its trips give them), and what could not be read. A file that is damaged as a whole gives no
// days and one problem.
struct ImportResult {
    // A file with a fault on every line would otherwise hold a problem for each.
    static constexpr qsizetype problemsKept = 1000;

    QList<JournalDay> days;
    QList<ImportProblem> problems; // the first problemsKept
    qsizetype problemCount = 0; // all of them
    // Tracks, drives or rows that became trips or days.
    qsizetype readCount = 0;

    void addProblem(ImportProblem problem);
    // The file as a whole is damaged: nothing of it is imported.
    void fail(ImportProblem problem);
};

// One drive as a reader found it, before it becomes a trip with readings.
struct ImportedDrive {
    QDateTime start; // in its own offset or zone, which gives its date
    bool timed = true; // false: only the date of start holds
    double metres = 0;
    QString from;
    QString to;
    // Set where the file gives them (a CSV with readings); otherwise chained.
    std::optional<qint64> startReading;
    std::optional<qint64> endReading;
    std::optional<TripKind> kind;
    QString purpose;
    QString visited;
    qsizetype line = 0; // where it is in the file
};

// An ISO 8601 time as GPS loggers and timelines write it ("2024-04-21T10:02:03Z",
// "2021-01-07T21:51:59.179+01:15"): one in UTC becomes local time of the zone, one with an
// offset keeps it, one without either is local time of the zone. Invalid when it does not read.
QDateTime importTime(const QString &text, const QTimeZone &zone);

// A text field of another program's file without the control characters (NUL and the like, but
// for tabs and line breaks) that no typed text holds and that would make the data file look
// binary.
QString importedText(QString text);

// Whether the data file's six columns hold the distance.
bool fitsDataFile(double distance);

// The highest odometer reading a trip keeps, in tenths of a km (9 999 999.9 km).
inline constexpr qint64 maximumReading = 99'999'999;

// Longer drives are not a day's work on the road but a damaged file.
inline constexpr double maximumDriveMetres = 5'000'000;

// Drives into days (a drive over maximumDriveMetres left out with a DistanceTooLong problem): sorted by start, each
// trip starting where the one before it ended (unless the drive holds its own readings), grouped by date. Days past the
// journal's limit are left out with a JournalFull problem, and so are days whose distance the data file cannot hold
// (more than six characters: 12345.6 km), with a DistanceTooLong problem.
void addDrives(ImportResult &result, QList<ImportedDrive> drives, const ImportOptions &options);

// Each day with trips gets the distance and route its trips give; a day whose distance the data file cannot hold is
// left out with a DistanceTooLong problem.
void summariseTripDays(ImportResult &result, DistanceUnit unit);

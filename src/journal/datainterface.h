#pragma once

#include "core/language.h"
#include "journal/dayrecord.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

// The one in-memory journal: day records newest first, a capacity that starts at 10 and doubles,
// and a changed flag. Every lookup acts on the first match in store order. Messages are shown in
// the language given (English when none is).
namespace DataInterface {

inline constexpr qint16 initialCapacity = 10;
// The most records the store holds (the last doubling that fits 16 bits).
inline constexpr qint16 maximumRecords = 20480;

bool isChanged();
void clearChanged();
QList<qint16> getYears();
QList<qint16> getMonths(qint16 year);
// A copy of the first record of that date, or an empty record with distance -1.
DayRecord getDayRecord(qint16 year, qint16 month, qint16 day);
// Inserts at the record's place in date order, behind records of the same date.
// Returns false (after a message) when the store is full; nothing changes then.
bool addDay(qint16 year, qint16 month, qint16 day, double distance, const QString &route,
    Language language = Language::English);
void updateDay(qint16 year, qint16 month, qint16 day, double distance, const QString &route);
// Shows "not found" when no record has that date.
void deleteDay(qint16 year, qint16 month, qint16 day);
// Index d is true when day d is taken or does not exist in that month; index 0 is never set.
std::array<bool, 32> getTakenDays(qint16 year, qint16 month);

// Store internals that tests and the data file code look at.
qint16 count();
qint16 capacity();
// Empties the store: capacity 10, count 0, flag false.
void emptyJournal();

// --- Data file ---

// Full path of the data file, set by initJournal.
QString journalPath();
// Where the data file lives: the program's folder, or the user's data folder (created when
// missing) when the program's folder cannot be written.
QString defaultJournalPath();
// Empties the store and loads the data file (creating it empty when it is missing).
void initJournal(Language language = Language::English);
// Appends the records of the file to the store without sorting; creates the file empty when it
// is missing. Every failure is reported by a message and loading goes on: a damaged line is
// skipped; a file that cannot be opened or read loads nothing. A file with more records than
// the store holds loads the first maximumRecords.
void fillJournal(const QString &path, Language language = Language::English);
// Replaces the file by the two comment lines and one line per record. Atomic: on failure the
// previous file stays whole, a message is shown and false is returned. A distance that does
// not fit its six columns refuses the whole save (with a message naming the day).
bool saveJournal(const QString &path, Language language = Language::English);
// saveJournal with journalPath, then clears the changed flag. On failure store and flag stay.
// Refused (with a message) while the store holds only part of the data file.
bool saveAll(Language language = Language::English);
// Ignores a comment line; otherwise converts the fields and appends the record. Shows nothing.
// Returns false when the line does not convert or the store is full (nothing appended).
bool parseJournalLine(const QString &line);
// True when the path names an existing file (not a folder).
bool fileExists(const QString &path);

// The text of one record's line, without line end (the writer and tests use it).
QString journalLine(const DayRecord &record);

} // namespace DataInterface

#pragma once

#include "journal/journalday.h"

#include <QList>
#include <QtGlobal>

class Journal;

// What importing days into a journal does, worked out before anything changes, so that the
// preview shows it and the command line reports it by the same rules.
struct ImportPlan {
    // Days of dates the journal does not hold.
    QList<JournalDay> added;
    // Days of the journal that hold trips, with the imported trips of their date added in time
    // order (and distance and route as all their trips give them). Imported trips the day holds
    // already (the same readings, or the same start time and distance) are not added again; a
    // day of only such trips is a duplicate.
    QList<JournalDay> extended;
    // Imported days already in the journal, as isDuplicateDay tells.
    QList<JournalDay> duplicates;
    // Imported days of a date the journal holds otherwise, without trips to add them to (or
    // with trips the imported day does not have): kept out, since either side could be right.
    QList<JournalDay> conflicts;
};

// The same date, and: where both hold trips, every imported trip is one of the day's (the same
// readings, or the same start time and distance); otherwise the same distance.
bool isDuplicateDay(const JournalDay &existing, const JournalDay &imported);

// Days of one import; unit is the journal's, of the extended days' distances. Days of one date that the import holds
// twice are taken as one after the other (the second is a duplicate of the first when it is one).
ImportPlan planImport(const Journal &journal, const QList<JournalDay> &imported, DistanceUnit unit);

// Adds and extends the journal's days as the plan says. False when the journal ran full (the
// days up to then are in it).
bool applyImport(Journal &journal, const ImportPlan &plan);

// Where the next imported trip starts: the highest odometer reading of the journal's trips, or
// the odometer when the journal began where that is higher (a journal without trips yet); 0 for
// a journal with neither.
qint64 lastReading(const Journal &journal);

#pragma once

#include "journal/journalday.h"
#include "journal/trip.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <QtGlobal>

class Journal;

// A date as the journal stores it, which a hand-edited file may make impossible (2004-04-31).
struct JournalDate {
    qint16 year = 0;
    qint16 month = 0;
    qint16 day = 0;

    friend bool operator==(const JournalDate &, const JournalDate &) = default;
};

// One thing the journal check finds.
struct JournalFinding {
    enum class Kind {
        Gap, // the trip starts above the end reading of the trip before it
        Overlap, // the trip starts below the end reading of the trip before it
        DayNotAddingUp, // the day's distance is not the sum of its trips
        ReversedReadings, // the trip's end reading is below its start reading
        BusinessWithoutPurpose,
    };

    Kind kind = Kind::Gap;
    JournalDate date; // the day of the trip, or the day that does not add up
    int trip = -1; // the trip's index in the day's trips as stored; -1 for the whole day
    QTime start; // the trip's start time, when it has one
    // Gap, Overlap: the day of the trip before, and how far the readings lie apart (> 0).
    JournalDate previousDate;
    qint64 tenths = 0;
    // ReversedReadings: the trip's readings.
    qint64 startReading = 0;
    qint64 endReading = 0;
    // DayNotAddingUp: the day's distance and the sum of its trips, in the journal's unit.
    double dayDistance = 0;
    double tripsDistance = 0;

    friend bool operator==(const JournalFinding &, const JournalFinding &) = default;
};

// The day's trips in the order they were driven: by start time, a trip without a time right
// after the trip stored before it (first when it is stored first). Indexes into day.trips.
QList<int> tripOrder(const JournalDay &day);

// Whether a day with trips has their sum as its distance.
bool tripsAddUp(const JournalDay &day, DistanceUnit unit);

// Every finding in the days from `from` to `to`, both included, in the order the trips were
// driven: for each trip its gap or overlap with the trip before, reversed readings and a missing
// purpose; after a day's trips, the day when they do not add up. The odometer chain begins at
// the interval's first trip. The first day stored for a date is checked, as the main window
// lists it. Takes time in proportion to the days and trips of the interval. Empty for a clean
// journal, and when from is later than to.
QList<JournalFinding> checkJournal(const Journal &journal, QDate from, QDate to, DistanceUnit unit);

#pragma once

#include "journal/trip.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// Stored for a day entered without a distance.
inline constexpr double noDistance = -2;

// One day of the journal. The date is kept as the data file gives it, so that a hand-edited
// impossible date (31 April, month 13) still loads and saves unchanged.
struct JournalDay {
    qint16 year = 0;
    qint16 month = 0; // 1 to 12
    qint16 day = 0; // 1 to 31
    // In the unit chosen when it was typed; 0 or more is a real distance, noDistance is none.
    // Negative values are never shown or summed; the data file keeps them as they are.
    double distance = noDistance;
    QString route; // may be empty and may hold line breaks
    // Recorded with odometer readings; when there are any, distance and route are their sum and
    // summary, unless the day line was changed outside the program (then the line holds).
    QList<Trip> trips;

    friend bool operator==(const JournalDay &, const JournalDay &) = default;
};

// Its members move by their bytes, so inserting a day in the middle of a full journal moves the
// days behind it in one memmove.
Q_DECLARE_TYPEINFO(JournalDay, Q_RELOCATABLE_TYPE);

#pragma once

#include <QString>
#include <QtGlobal>

inline constexpr double noDistance = -2; // stored for a day entered without a distance
inline constexpr double noRecord = -1;   // getDayRecord found no record

// One journal day. A distance of 0 or more is real; noDistance means "entered without a
// distance"; noRecord marks the absence of a record in what getDayRecord returns.
struct DayRecord {
    qint16 aret = 0;      // year
    qint16 manad = 0;     // month, 1 to 12
    qint16 dag = 0;       // day of the month, 1 to 31
    double km = noRecord; // distance in the current unit
    QString stracka;      // route; may be empty and may hold line breaks

    friend bool operator==(const DayRecord &, const DayRecord &) = default;
};

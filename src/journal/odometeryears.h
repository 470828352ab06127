#pragma once

#include "journal/trip.h"

#include <QList>
#include <QtGlobal>

#include <optional>

class Journal;

// What the odometer says about one year of the journal: its readings on 1 January and on
// 31 December, and the distance it shows beside the distance logged.
struct OdometerYearSummary {
    qint16 year = 0;
    // Tenths of a km. From the year's first and last trip when the year has trips, otherwise as
    // typed by hand in the vehicle; empty when neither gives one.
    std::optional<qint64> start;
    std::optional<qint64> end;
    bool fromTrips = false;
    // The distance of the year's days, in the journal's unit.
    double logged = 0;
    // The distance between the readings that no day holds, in the journal's unit; empty without
    // both readings.
    std::optional<double> unlogged;
};

// Every year the journal covers (its days' years and the years read by hand), oldest first.
QList<OdometerYearSummary> odometerYears(const Journal &journal, DistanceUnit unit);
// Those of them from the first year to the last, both included; each year's figures are its own,
// so that a window showing a few years reads only their days.
QList<OdometerYearSummary> odometerYears(const Journal &journal, DistanceUnit unit, qint16 firstYear, qint16 lastYear);

#pragma once

#include "journal/journalday.h"
#include "journal/trip.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// A day the user enters often, kept under a name: either its trips (their times, distances,
// kinds, places, purposes and parties, without readings) or its route and distance.
struct DayTemplate {
    QString name;
    // Readings from 0: only each trip's distance counts; chainedTrips gives them readings.
    QList<Trip> trips;
    // Without trips: the route, and the distance in km whatever the journal's unit, so that a
    // change of unit leaves the template right. noDistance when none was given.
    QString route;
    double distanceKm = noDistance;

    bool hasTrips() const { return !trips.isEmpty(); }

    friend bool operator==(const DayTemplate &, const DayTemplate &) = default;
};

// The template of a day as entered: its trips when it has any, else its route and distance (in
// the unit given).
DayTemplate templateOf(const QString &name, const JournalDay &day, DistanceUnit unit);
// The route template's distance in the unit; noDistance when it has none.
double templateDistance(const DayTemplate &dayTemplate, DistanceUnit unit);

// The trips, each as long as before, one after the other from the start reading on (each trip
// starts where the one before it ended).
QList<Trip> chainedTrips(const QList<Trip> &trips, qint64 startReading);
// The way back of a trip: from its end to its start, as long, starting where it ended. Kind,
// purpose and party are the trip's; the time is left open.
Trip returnTrip(const Trip &trip);

// The data file's lines of a template, without their line ends: "'M", then tab-separated the
// name, the distance in km with a point (empty for none, and for a template of trips) and the
// route (line breaks written as LINE SEPARATOR); then one line per trip, "'N" and tab-separated
// the time, the distance in km as a reading is written, the kind letter, from, to, purpose and
// visited. Tabs inside a text are written as blanks, line breaks in a trip's fields too.
QStringList templateLines(const DayTemplate &dayTemplate);
// The template of an "'M" line, without trips; nullopt when it does not read.
std::optional<DayTemplate> parseTemplateLine(QStringView line);
// The trip of an "'N" line (its start reading 0); nullopt when it does not read.
std::optional<Trip> parseTemplateTripLine(QStringView line);

// The template whose name is that text (in any case), else the first whose name begins with it
// (in any case); nullptr when none does or the text is blank.
const DayTemplate *templateByPrefix(const QList<DayTemplate> &templates, const QString &text);

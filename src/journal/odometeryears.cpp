#include "journal/odometeryears.h"

#include "journal/distancesum.h"
#include "journal/journal.h"
#include "journal/journalcheck.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

// Whether the trips are stored as tripOrder orders them: their times, where they have one, never
// go back. Most days are so, and need no order built.
bool inTimeOrder(const QList<Trip> &trips)
{
    QTime last;
    for (const Trip &trip : trips) {
        if (!trip.start.isValid())
            continue;
        if (last.isValid() && trip.start < last)
            return false;
        last = trip.start;
    }
    return true;
}

} // namespace

QList<OdometerYearSummary> odometerYears(const Journal &journal, DistanceUnit unit)
{
    return odometerYears(journal, unit, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
}

QList<OdometerYearSummary> odometerYears(const Journal &journal, DistanceUnit unit, qint16 firstYear, qint16 lastYear)
{
    struct Year {
        DistanceSum logged;
        std::optional<qint64> firstTrip;
        std::optional<qint64> lastTrip;
    };
    std::map<qint16, Year> years;
    const auto shown = [firstYear, lastYear](qint16 year) { return year >= firstYear && year <= lastYear; };
    for (const OdometerYear &hand : journal.vehicle().years) {
        if (shown(hand.year))
            years[hand.year];
    }
    for (const qint16 y : journal.years()) {
        if (shown(y))
            years[y];
    }
    for (auto &[y, year] : years) {
        // The first day stored for each date, oldest first, as the print and the check read them.
        for (const JournalDay *day : journal.listedDays(QDate(y, 1, 1), QDate(y, 12, 31))) {
            if (day->distance >= 0)
                year.logged.add(day->distance);
            if (day->trips.isEmpty())
                continue;
            // The first trip's start and the last one's end, in the order of their times.
            if (inTimeOrder(day->trips)) {
                if (!year.firstTrip)
                    year.firstTrip = day->trips.front().startReading;
                year.lastTrip = day->trips.back().endReading;
                continue;
            }
            const QList<int> order = tripOrder(*day);
            if (!year.firstTrip)
                year.firstTrip = day->trips.at(order.front()).startReading;
            year.lastTrip = day->trips.at(order.back()).endReading;
        }
    }
    QList<OdometerYearSummary> summaries;
    for (const auto &[y, year] : years) {
        OdometerYearSummary summary;
        summary.year = y;
        summary.logged = year.logged.value();
        summary.fromTrips = year.firstTrip.has_value();
        if (summary.fromTrips) {
            summary.start = year.firstTrip;
            summary.end = year.lastTrip;
        } else if (const std::optional<OdometerYear> hand = journal.vehicle().readingsOf(y)) {
            summary.start = hand->start;
            summary.end = hand->end;
        }
        if (summary.start && summary.end) {
            const double driven = distanceInUnit(*summary.end - *summary.start, unit);
            // To the data file's finest digit, so that 12.3 - 12.2 reads 0.1.
            summary.unlogged = std::round((driven - summary.logged) * 1e5) / 1e5;
        }
        summaries.append(summary);
    }
    return summaries;
}

#include "journal/import/importplan.h"

#include "journal/journal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

int dateKey(const JournalDay &day)
{
    return day.year * 10000 + day.month * 100 + day.day;
}

// The same trip: the same readings, or (read again from a file, chained from another reading)
// the same start time and distance.
bool sameTrip(const Trip &a, const Trip &b)
{
    return (a.startReading == b.startReading && a.endReading == b.endReading)
        || (a.start.isValid() && a.start == b.start && a.distanceTenths() == b.distanceTenths());
}

} // namespace

bool isDuplicateDay(const JournalDay &existing, const JournalDay &imported)
{
    if (dateKey(existing) != dateKey(imported))
        return false;
    // Trips against trips: two drives of one length on a day (there and back) are two trips.
    if (!existing.trips.isEmpty() && !imported.trips.isEmpty()) {
        return std::all_of(imported.trips.begin(), imported.trips.end(), [&](const Trip &trip) {
            return std::any_of(
                existing.trips.begin(), existing.trips.end(), [&](const Trip &other) { return sameTrip(other, trip); });
        });
    }
    // Distances read from text or summed from tenths: equal to the last digit a file keeps.
    return existing.distance >= 0 && imported.distance >= 0
        && std::abs(existing.distance - imported.distance) <= 1e-9 * std::max(1.0, existing.distance);
}

ImportPlan planImport(const Journal &journal, const QList<JournalDay> &imported, DistanceUnit unit)
{
    ImportPlan plan;
    // The days of the journal and those the plan adds or extends, by date, as the import goes on.
    std::map<int, std::pair<QList<JournalDay> *, qsizetype>> planned;
    for (const JournalDay &day : imported) {
        const int key = dateKey(day);
        const JournalDay *current = nullptr;
        const auto found = planned.find(key);
        std::optional<JournalDay> inJournal;
        if (found != planned.end()) {
            current = &(*found->second.first)[found->second.second];
        } else if ((inJournal = journal.day(day.year, day.month, day.day))) {
            current = &*inJournal;
        }
        if (!current) {
            plan.added.append(day);
            planned[key] = { &plan.added, plan.added.size() - 1 };
            continue;
        }
        if (isDuplicateDay(*current, day)) {
            plan.duplicates.append(day);
            continue;
        }
        if (current->trips.isEmpty() || day.trips.isEmpty()) {
            plan.conflicts.append(day);
            continue;
        }
        // Trips of a file imported before, now beside others of their day, are not added again.
        QList<Trip> newTrips;
        for (const Trip &trip : day.trips) {
            if (std::none_of(current->trips.begin(), current->trips.end(),
                    [&](const Trip &existing) { return sameTrip(existing, trip); }))
                newTrips.append(trip);
        }
        if (newTrips.isEmpty()) {
            plan.duplicates.append(day);
            continue;
        }
        JournalDay extended = *current;
        extended.trips.append(newTrips);
        std::stable_sort(extended.trips.begin(), extended.trips.end(), [](const Trip &a, const Trip &b) {
            // Trips without a time keep their place after the timed ones.
            if (a.start.isValid() != b.start.isValid())
                return a.start.isValid();
            return a.start < b.start;
        });
        extended.distance = tripsDistance(extended.trips, unit);
        extended.route = tripsRoute(extended.trips);
        if (found != planned.end()) {
            (*found->second.first)[found->second.second] = extended;
        } else {
            plan.extended.append(extended);
            planned[key] = { &plan.extended, plan.extended.size() - 1 };
        }
    }
    return plan;
}

bool applyImport(Journal &journal, const ImportPlan &plan)
{
    for (const JournalDay &day : plan.extended)
        journal.update(day);
    for (const JournalDay &day : plan.added) {
        if (journal.add(day) == Journal::Status::Full)
            return false;
    }
    return true;
}

qint64 lastReading(const Journal &journal)
{
    qint64 highest = journal.vehicle().startReading.value_or(0);
    for (const JournalDay &day : journal.days()) {
        for (const Trip &trip : day.trips)
            highest = std::max({ highest, trip.startReading, trip.endReading });
    }
    return highest;
}

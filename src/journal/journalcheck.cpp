#include "journal/journalcheck.h"

#include "journal/journal.h"

#include <algorithm>
#include <optional>

QList<int> tripOrder(const JournalDay &day)
{
    // A trip without a time takes the time of the one stored before it; the stable sort then
    // keeps it behind that trip.
    QList<std::pair<int, int>> keyed; // minutes since midnight (-1 before any time), index
    keyed.reserve(day.trips.size());
    int minutes = -1;
    for (int i = 0; i < int(day.trips.size()); ++i) {
        const QTime start = day.trips.at(i).start;
        if (start.isValid())
            minutes = start.msecsSinceStartOfDay() / 60000;
        keyed.append({ minutes, i });
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<int> order;
    order.reserve(keyed.size());
    for (const auto &[key, index] : keyed)
        order.append(index);
    return order;
}

bool tripsAddUp(const JournalDay &day, DistanceUnit unit)
{
    return day.trips.isEmpty() || day.distance == tripsDistance(day.trips, unit);
}

QList<JournalFinding> checkJournal(const Journal &journal, QDate from, QDate to, DistanceUnit unit)
{
    QList<JournalFinding> findings;
    struct Previous {
        JournalDate date;
        qint64 endReading;
    };
    std::optional<Previous> previous;
    for (const JournalDay *day : journal.listedDays(from, to)) {
        if (day->trips.isEmpty())
            continue;
        const JournalDate date { day->year, day->month, day->day };
        for (const int index : tripOrder(*day)) {
            const Trip &trip = day->trips.at(index);
            JournalFinding finding;
            finding.date = date;
            finding.trip = index;
            finding.start = trip.start;
            if (previous && trip.startReading != previous->endReading) {
                JournalFinding chain = finding;
                chain.kind = trip.startReading > previous->endReading ? JournalFinding::Kind::Gap
                                                                      : JournalFinding::Kind::Overlap;
                chain.previousDate = previous->date;
                chain.tenths = qAbs(trip.startReading - previous->endReading);
                findings.append(chain);
            }
            if (trip.endReading < trip.startReading) {
                JournalFinding reversed = finding;
                reversed.kind = JournalFinding::Kind::ReversedReadings;
                reversed.startReading = trip.startReading;
                reversed.endReading = trip.endReading;
                findings.append(reversed);
            }
            if (trip.kind == TripKind::Business && trip.purpose.text().trimmed().isEmpty()) {
                JournalFinding purpose = finding;
                purpose.kind = JournalFinding::Kind::BusinessWithoutPurpose;
                findings.append(purpose);
            }
            // The odometer reads the end reading after the trip, even a reversed one.
            previous = Previous { date, trip.endReading };
        }
        if (!tripsAddUp(*day, unit)) {
            JournalFinding mismatch;
            mismatch.kind = JournalFinding::Kind::DayNotAddingUp;
            mismatch.date = date;
            mismatch.dayDistance = day->distance;
            mismatch.tripsDistance = tripsDistance(day->trips, unit);
            findings.append(mismatch);
        }
    }
    return findings;
}

#include "journal/daycopy.h"

#include "journal/calendar.h"
#include "journal/daytemplate.h"
#include "journal/journal.h"
#include "journal/tripcompletions.h"

JournalDay copiedDay(const Journal &journal, const JournalDay &day, qint16 year, qint16 month, qint16 dayOfMonth)
{
    JournalDay copy = day;
    copy.year = year;
    copy.month = month;
    copy.day = dayOfMonth;
    if (!copy.trips.isEmpty()) {
        const int key = Calendar::dateKey(year, month, dayOfMonth);
        if (const std::optional<qint64> start = TripCompletions(journal).endReadingBefore(key))
            copy.trips = chainedTrips(copy.trips, *start);
    }
    return copy;
}

std::optional<JournalDay> dayBefore(const Journal &journal, int dateKey, int skippedDateKey)
{
    const JournalDay *newest = nullptr;
    int newestKey = 0;
    for (const JournalDay &day : journal.days()) {
        const int key = Calendar::dateKey(day.year, day.month, day.day);
        if (key >= dateKey || key == skippedDateKey || key <= newestKey)
            continue;
        if (day.trips.isEmpty() && day.distance < 0 && day.route.trimmed().isEmpty())
            continue;
        newest = &day;
        newestKey = key;
    }
    if (!newest)
        return std::nullopt;
    return *newest;
}

#pragma once

#include "journal/journalday.h"

#include <QtGlobal>

#include <optional>

class Journal;

// A day's distance, route and trips on another date. Its trips keep their times, kinds, places
// and distances, with readings chained from the end of the latest trip before that date; with no
// trip before it, they keep their own readings.
JournalDay copiedDay(const Journal &journal, const JournalDay &day, qint16 year, qint16 month, qint16 dayOfMonth);

// The newest day before the date key that has a distance, a route or trips, the day of the
// skipped key (the one being edited) left out; nullopt when there is none.
std::optional<JournalDay> dayBefore(const Journal &journal, int dateKey, int skippedDateKey = 0);

#pragma once

#include "journal/journalday.h"

#include <QDate>
#include <QList>
#include <QtGlobal>

#include <optional>

class Journal;

// The longest day of a period: its date as stored and its distance.
struct LongestDay {
    qint16 year = 0;
    qint16 month = 0;
    qint16 day = 0;
    double distance = 0;

    friend bool operator==(const LongestDay &, const LongestDay &) = default;
};

// What a period of the journal adds up to. A day counts as the main window lists it: the first
// day stored for its date; a day entered without a distance is listed but not driven.
struct DistanceSummary {
    int daysListed = 0; // every counted day, with or without a distance
    int daysDriven = 0; // days with a real distance (0 or more)
    double total = 0; // sum of the real distances; negative markers are never added
    std::optional<LongestDay> longest; // the earliest day of the greatest distance; none without a driven day

    // Adds one day. The main window forms its month total with this, day by day from the 31st
    // down to the 1st, so a statistics month total is the same double to the last bit.
    void add(const JournalDay &day);
    // Adds a later period's summary: the total grows by its total; a longest day of the same
    // distance stays the earlier one.
    void add(const DistanceSummary &later);

    // total / daysDriven; none without a driven day.
    std::optional<double> averagePerDay() const;
};

struct StatisticsRow {
    qint16 year = 0;
    qint16 month = 0; // 1 to 12; 0 in a row for a whole year
    DistanceSummary summary;
};

struct JournalStatistics {
    // Oldest first. By month: every month of the interval, also those without a day. By year:
    // every year of the interval; for all years, the years that hold a counted day.
    QList<StatisticsRow> rows;
    // The whole interval: the rows added up in their order.
    DistanceSummary whole;
};

enum class StatisticsGrouping { ByMonth, ByYear };

// The statistics of the days from `from` to `to`, both included, in one pass over the journal.
// Dates are compared by date key, so an impossible date of a hand-edited file (2004-04-31)
// counts where its key falls; days numbered outside months 1 to 12 or days 1 to 31 belong to
// no month's row and are left out. A month's summary holds the days of
// the month that lie in the interval, and a year's the sum of its months. Empty when from is
// later than to or a date is not valid.
JournalStatistics journalStatistics(const Journal &journal, QDate from, QDate to, StatisticsGrouping grouping);
// The twelve months of one year.
JournalStatistics yearStatistics(const Journal &journal, int year);
// One row per year that holds a counted day.
JournalStatistics allYearsStatistics(const Journal &journal);

#include "journal/journalstatistics.h"

#include "journal/calendar.h"
#include "journal/journal.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

int keyOf(int year, int month, int day)
{
    return Calendar::dateKey(year, month, day);
}

bool isLaterDay(const LongestDay &a, const LongestDay &b)
{
    return keyOf(a.year, a.month, a.day) > keyOf(b.year, b.month, b.day);
}

// Replaces longest by candidate when the candidate is farther, or as far and earlier.
void keepLongest(std::optional<LongestDay> &longest, const LongestDay &candidate)
{
    if (!longest || candidate.distance > longest->distance
        || (candidate.distance == longest->distance && isLaterDay(*longest, candidate)))
        longest = candidate;
}

// The trips count by kind whatever the day line says; the total keeps the line.
void addTrips(KindTotals &kinds, const QList<Trip> &trips)
{
    if (trips.isEmpty())
        return;
    ++kinds.daysWithTrips;
    for (const Trip &trip : trips) {
        switch (trip.kind) {
        case TripKind::Business:
            kinds.businessTenths += trip.distanceTenths();
            break;
        case TripKind::Private:
            kinds.privateTenths += trip.distanceTenths();
            ++kinds.privateTrips;
            break;
        case TripKind::Commute:
            kinds.commuteTenths += trip.distanceTenths();
            break;
        }
    }
}

struct MonthSummary {
    int year = 0;
    int month = 0;
    DistanceSummary summary;
};

// The days of one month added up as DistanceSummary::add adds them, for days that come newest
// first with no date twice: the totals are formed once at the month's end, not at every day.
class MonthTally
{
public:
    void add(const JournalDay &day)
    {
        ++m_summary.daysListed;
        addTrips(m_summary.kinds, day.trips);
        if (!(day.distance >= 0))
            return;
        if (day.trips.isEmpty())
            m_summary.withoutTripsSum.add(day.distance);
        ++m_summary.daysDriven;
        m_summary.totalSum.add(day.distance);
        // Each day is earlier than those before it: as far is farther.
        if (!m_longest || day.distance >= m_longest->distance)
            m_longest = &day;
    }

    DistanceSummary summary() const
    {
        DistanceSummary summary = m_summary;
        summary.total = summary.totalSum.value();
        summary.withoutTrips = summary.withoutTripsSum.value();
        if (m_longest)
            summary.longest = LongestDay { m_longest->year, m_longest->month, m_longest->day, m_longest->distance };
        return summary;
    }

private:
    DistanceSummary m_summary;
    const JournalDay *m_longest = nullptr;
};

// The month summaries of the days listed from one date to the other that hold a counted day,
// oldest first. The journal's index finds the days in range, so that the cost follows them.
std::vector<MonthSummary> monthSummaries(const Journal &journal, QDate from, QDate to)
{
    // Oldest first, the first day stored for each date; added newest first, as the main window
    // adds the days of a month from the 31st down.
    const QList<const JournalDay *> listed = journal.listedDays(from, to);
    std::vector<MonthSummary> months;
    MonthTally tally;
    int year = 0;
    int month = 0;
    bool open = false;
    for (auto it = listed.crbegin(); it != listed.crend(); ++it) {
        const JournalDay &d = **it;
        // Distance -1 without a route stands for no day; the main window does not list it.
        if (d.route.isEmpty() && d.distance == -1)
            continue;
        if (!open || d.year != year || d.month != month) {
            if (open)
                months.push_back({ year, month, tally.summary() });
            year = d.year;
            month = d.month;
            tally = MonthTally();
            open = true;
        }
        tally.add(d);
    }
    if (open)
        months.push_back({ year, month, tally.summary() });
    std::reverse(months.begin(), months.end());
    return months;
}

// The year's months added up in their order (months oldest first).
DistanceSummary yearSummary(const std::vector<MonthSummary> &months, int year)
{
    DistanceSummary summary;
    for (const MonthSummary &m : months) {
        if (m.year == year)
            summary.add(m.summary);
    }
    return summary;
}

void addRow(JournalStatistics &statistics, int year, int month, const DistanceSummary &summary)
{
    statistics.rows.append({ qint16(year), qint16(month), summary });
    statistics.whole.add(summary);
}

} // namespace

void KindTotals::add(const KindTotals &later)
{
    businessTenths += later.businessTenths;
    privateTenths += later.privateTenths;
    commuteTenths += later.commuteTenths;
    privateTrips += later.privateTrips;
    daysWithTrips += later.daysWithTrips;
}

void DistanceSummary::add(const JournalDay &day)
{
    ++daysListed;
    addTrips(kinds, day.trips);
    if (!(day.distance >= 0))
        return;
    if (day.trips.isEmpty()) {
        withoutTripsSum.add(day.distance);
        withoutTrips = withoutTripsSum.value();
    }
    ++daysDriven;
    totalSum.add(day.distance);
    total = totalSum.value();
    keepLongest(longest, LongestDay { day.year, day.month, day.day, day.distance });
}

void DistanceSummary::add(const DistanceSummary &later)
{
    daysListed += later.daysListed;
    daysDriven += later.daysDriven;
    totalSum.add(later.totalSum);
    total = totalSum.value();
    kinds.add(later.kinds);
    withoutTripsSum.add(later.withoutTripsSum);
    withoutTrips = withoutTripsSum.value();
    if (later.longest)
        keepLongest(longest, *later.longest);
}

std::optional<double> DistanceSummary::averagePerDay() const
{
    if (daysDriven == 0)
        return std::nullopt;
    return total / daysDriven;
}

JournalStatistics journalStatistics(const Journal &journal, QDate from, QDate to, StatisticsGrouping grouping)
{
    JournalStatistics statistics;
    if (!from.isValid() || !to.isValid() || from > to)
        return statistics;
    // Rows carry years as the journal does, in 16 bits.
    if (from.year() < std::numeric_limits<qint16>::min() || to.year() > std::numeric_limits<qint16>::max())
        return statistics;
    const std::vector<MonthSummary> months = monthSummaries(journal, from, to);

    if (grouping == StatisticsGrouping::ByYear) {
        for (int year = from.year(); year <= to.year(); ++year)
            addRow(statistics, year, 0, yearSummary(months, year));
        return statistics;
    }
    auto next = months.begin();
    for (QDate month(from.year(), from.month(), 1); month <= to; month = month.addMonths(1)) {
        DistanceSummary summary;
        if (next != months.end() && next->year == month.year() && next->month == month.month())
            summary = (next++)->summary;
        addRow(statistics, month.year(), month.month(), summary);
    }
    return statistics;
}

JournalStatistics yearStatistics(const Journal &journal, int year)
{
    return journalStatistics(journal, QDate(year, 1, 1), QDate(year, 12, 31), StatisticsGrouping::ByMonth);
}

JournalStatistics allYearsStatistics(const Journal &journal)
{
    // Every date a journal can hold: years are 16 bits.
    const std::vector<MonthSummary> months = monthSummaries(
        journal, QDate(std::numeric_limits<qint16>::min(), 1, 1), QDate(std::numeric_limits<qint16>::max(), 12, 31));
    JournalStatistics statistics;
    for (auto it = months.begin(); it != months.end();) {
        const int year = it->year;
        DistanceSummary summary;
        for (; it != months.end() && it->year == year; ++it)
            summary.add(it->summary);
        addRow(statistics, year, 0, summary);
    }
    return statistics;
}

CompanyCarMarks companyCarMarks(const KindTotals &year, const CompanyCarLimits &limits)
{
    CompanyCarMarks marks;
    marks.privateOccasions = year.privateTrips > limits.privateOccasions;
    marks.privateDistance = year.privateTenths > qint64(limits.privateDistanceKm) * 10;
    marks.businessDistance = year.businessTenths >= qint64(limits.businessDistanceKm) * 10;
    return marks;
}

bool journalHasTrips(const Journal &journal)
{
    const QList<JournalDay> &days = journal.days();
    return std::any_of(days.cbegin(), days.cend(), [](const JournalDay &day) { return !day.trips.isEmpty(); });
}

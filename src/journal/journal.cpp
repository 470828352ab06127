#include "journal/journal.h"

#include "journal/calendar.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

int keyOf(const JournalDay &day)
{
    return Calendar::dateKey(day.year, day.month, day.day);
}

bool isDate(const JournalDay &d, qint16 year, qint16 month, qint16 day)
{
    return d.year == year && d.month == month && d.day == day;
}

} // namespace

void Journal::setDays(QList<JournalDay> days)
{
    if (days.size() > maximumDays)
        days.resize(maximumDays);
    m_days = std::move(days);
    m_changed = false;
    rebuildIndex();
}

void Journal::setVehicle(const Vehicle &vehicle)
{
    if (vehicle == m_vehicle)
        return;
    m_vehicle = vehicle;
    m_changed = true;
}

void Journal::setPlaces(const QList<Place> &places)
{
    if (places == m_places)
        return;
    m_places = places;
    m_changed = true;
}

void Journal::setTemplates(const QList<DayTemplate> &templates)
{
    if (templates == m_templates)
        return;
    m_templates = templates;
    m_changed = true;
}

void Journal::setPlacesAndTemplates(const PlacesAndTemplates &lists)
{
    setPlaces(lists.places);
    setTemplates(lists.templates);
}

void Journal::rebuildIndex()
{
    m_inDateOrder = std::is_sorted(
        m_days.cbegin(), m_days.cend(), [](const JournalDay &a, const JournalDay &b) { return keyOf(a) > keyOf(b); });
    m_byDate.clear();
    if (!m_inDateOrder) {
        m_byDate.resize(size_t(m_days.size()));
        std::iota(m_byDate.begin(), m_byDate.end(), qsizetype(0));
        std::stable_sort(m_byDate.begin(), m_byDate.end(),
            [this](qsizetype a, qsizetype b) { return keyOf(m_days[a]) > keyOf(m_days[b]); });
    }

    m_months.clear();
    size_t last = 0; // the entry of the day before, which a day mostly shares
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        const JournalDay &d = m_days[i];
        if (last < m_months.size() && m_months[last].year == d.year && m_months[last].month == d.month) {
            ++m_months[last].count;
            continue;
        }
        const auto entry = monthEntry(d.year, d.month);
        last = size_t(entry - m_months.begin());
        if (entry != m_months.end() && entry->year == d.year && entry->month == d.month)
            ++entry->count;
        else
            m_months.insert(entry, MonthEntry { d.year, d.month, 1, i });
    }
}

qsizetype Journal::positionCount() const
{
    return m_inDateOrder ? m_days.size() : qsizetype(m_byDate.size());
}

qsizetype Journal::dayIndexAt(qsizetype position) const
{
    return m_inDateOrder ? position : m_byDate[size_t(position)];
}

int Journal::keyAt(qsizetype position) const
{
    return keyOf(m_days[dayIndexAt(position)]);
}

qsizetype Journal::firstBelow(int key) const
{
    // Keys fall along the positions, so those at or above the key come first.
    qsizetype low = 0;
    qsizetype high = positionCount();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (keyAt(middle) >= key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

std::pair<qsizetype, qsizetype> Journal::keyRange(int lowestKey, int highestKey) const
{
    return { firstBelow(highestKey + 1), firstBelow(lowestKey) };
}

std::vector<Journal::MonthEntry>::iterator Journal::monthEntry(qint16 year, qint16 month)
{
    return std::lower_bound(m_months.begin(), m_months.end(), std::pair { year, month },
        [](const MonthEntry &e, std::pair<qint16, qint16> m) {
            return std::pair { e.year, e.month } < m;
        });
}

std::vector<Journal::MonthEntry>::const_iterator Journal::monthEntry(qint16 year, qint16 month) const
{
    return std::lower_bound(m_months.cbegin(), m_months.cend(), std::pair { year, month },
        [](const MonthEntry &e, std::pair<qint16, qint16> m) {
            return std::pair { e.year, e.month } < m;
        });
}

QList<qint16> Journal::years() const
{
    // The first day of a year is the first day of one of its months.
    std::vector<std::pair<qsizetype, qint16>> firsts;
    for (auto entry = m_months.cbegin(); entry != m_months.cend();) {
        const qint16 year = entry->year;
        qsizetype first = entry->first;
        for (++entry; entry != m_months.cend() && entry->year == year; ++entry)
            first = std::min(first, entry->first);
        firsts.emplace_back(first, year);
    }
    std::sort(firsts.begin(), firsts.end());
    QList<qint16> years;
    years.reserve(qsizetype(firsts.size()));
    for (const auto &[first, year] : firsts)
        years.append(year);
    return years;
}

QList<qint16> Journal::months(qint16 year) const
{
    std::vector<std::pair<qsizetype, qint16>> firsts;
    for (auto entry = monthEntry(year, std::numeric_limits<qint16>::min());
         entry != m_months.cend() && entry->year == year; ++entry)
        firsts.emplace_back(entry->first, entry->month);
    std::sort(firsts.begin(), firsts.end());
    QList<qint16> months;
    months.reserve(qsizetype(firsts.size()));
    for (const auto &[first, month] : firsts)
        months.append(month);
    return months;
}

QList<JournalDay> Journal::daysOfMonth(qint16 year, qint16 month) const
{
    // Within one date key the positions keep store order, so the first match of a day is its
    // first day stored. Other dates may share the keys of days 1 to 31 (2004-04--69); they are
    // passed over.
    std::array<const JournalDay *, 32> first {};
    const auto [begin, end] = keyRange(Calendar::dateKey(year, month, 1), Calendar::dateKey(year, month, 31));
    for (qsizetype position = begin; position < end; ++position) {
        const JournalDay &d = m_days[dayIndexAt(position)];
        if (d.year == year && d.month == month && d.day >= 1 && d.day <= 31 && !first[size_t(d.day)])
            first[size_t(d.day)] = &d;
    }
    QList<JournalDay> result;
    for (size_t day = 31; day >= 1; --day) {
        if (first[day])
            result.append(*first[day]);
    }
    return result;
}

qsizetype Journal::indexOf(qint16 year, qint16 month, qint16 day) const
{
    const int key = Calendar::dateKey(year, month, day);
    const auto [begin, end] = keyRange(key, key);
    for (qsizetype position = begin; position < end; ++position) {
        const qsizetype index = dayIndexAt(position);
        if (isDate(m_days[index], year, month, day))
            return index;
    }
    return -1;
}

std::optional<JournalDay> Journal::day(qint16 year, qint16 month, qint16 day) const
{
    const qsizetype index = indexOf(year, month, day);
    if (index < 0)
        return std::nullopt;
    return m_days[index];
}

std::array<bool, 32> Journal::takenDays(qint16 year, qint16 month) const
{
    std::array<bool, 32> taken {};
    const auto [begin, end] = keyRange(Calendar::dateKey(year, month, 1), Calendar::dateKey(year, month, 31));
    for (qsizetype position = begin; position < end; ++position) {
        const JournalDay &d = m_days[dayIndexAt(position)];
        // Days outside 1..31 come only from a hand-edited file; index 0 stays unset.
        if (d.year == year && d.month == month && d.day >= 1 && d.day <= 31)
            taken[size_t(d.day)] = true;
    }
    if (month == 2) {
        taken[30] = taken[31] = true;
        if (!Calendar::isLeapYear(year))
            taken[29] = true;
    } else if (month == 4 || month == 6 || month == 9 || month == 11) {
        taken[31] = true;
    }
    return taken;
}

QList<const JournalDay *> Journal::listedDays(QDate from, QDate to) const
{
    QList<const JournalDay *> result;
    if (!from.isValid() || !to.isValid() || from > to)
        return result;
    const auto [begin, end] = keyRange(
        Calendar::dateKey(from.year(), from.month(), from.day()), Calendar::dateKey(to.year(), to.month(), to.day()));
    // Newest first, and within a date in store order, so the first of a date is the one listed.
    // A date of months 1 to 12 and days 1 to 31 is the only such date of its key.
    std::optional<int> listedKey;
    for (qsizetype position = begin; position < end; ++position) {
        const JournalDay &d = m_days[dayIndexAt(position)];
        const int key = keyOf(d);
        if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || key == listedKey)
            continue;
        listedKey = key;
        result.append(&d);
    }
    std::reverse(result.begin(), result.end());
    return result;
}

Journal::Status Journal::add(const JournalDay &day)
{
    return insertAt(insertionIndex(day), day);
}

Journal::Status Journal::update(const JournalDay &day)
{
    const qsizetype index = indexOf(day.year, day.month, day.day);
    if (index < 0)
        return Status::NotFound;
    m_days[index].distance = day.distance;
    m_days[index].route = day.route;
    m_days[index].trips = day.trips;
    m_changed = true;
    return Status::Ok;
}

Journal::Status Journal::remove(qint16 year, qint16 month, qint16 day)
{
    return removeAt(indexOfDate(year, month, day));
}

qsizetype Journal::indexOfDate(qint16 year, qint16 month, qint16 day) const
{
    // Compared by date key, as insertion orders: two impossible dates of a hand-edited file
    // that share a key (2004-01-99 and 2004-02--1) count as one date here. Within a key the
    // positions keep store order, so the first is the first day stored.
    const int key = Calendar::dateKey(year, month, day);
    const auto [begin, end] = keyRange(key, key);
    return begin == end ? -1 : dayIndexAt(begin);
}

qsizetype Journal::insertionIndex(const JournalDay &day) const
{
    // Before the first strictly earlier date, so that a day lands behind those of its date.
    const qsizetype below = firstBelow(keyOf(day));
    if (m_inDateOrder)
        return below;
    // Out of date order the first earlier day is the lowest index among the earlier dates.
    qsizetype index = m_days.size();
    for (qsizetype position = below; position < positionCount(); ++position)
        index = std::min(index, m_byDate[size_t(position)]);
    return index;
}

Journal::Status Journal::insertAt(qsizetype index, const JournalDay &day)
{
    Q_ASSERT(index >= 0 && index <= m_days.size());
    if (m_days.size() >= maximumDays)
        return Status::Full;
    insertDay(index, day);
    m_changed = true;
    return Status::Ok;
}

Journal::Status Journal::removeAt(qsizetype index)
{
    if (index < 0 || index >= m_days.size())
        return Status::NotFound;
    eraseDay(index);
    m_changed = true;
    return Status::Ok;
}

void Journal::insertDay(qsizetype index, const JournalDay &day)
{
    const int key = keyOf(day);
    if (m_inDateOrder
        && ((index > 0 && keyOf(m_days[index - 1]) < key) || (index < m_days.size() && keyOf(m_days[index]) > key))) {
        // A day put back out of date order (as a hand-edited file had it): from now on the
        // positions are kept apart from the indexes, which are still in date order here.
        m_inDateOrder = false;
        m_byDate.resize(size_t(m_days.size()));
        std::iota(m_byDate.begin(), m_byDate.end(), qsizetype(0));
    }
    m_days.insert(index, day);

    for (MonthEntry &entry : m_months) {
        if (entry.first >= index)
            ++entry.first;
    }
    const auto entry = monthEntry(day.year, day.month);
    if (entry != m_months.end() && entry->year == day.year && entry->month == day.month) {
        ++entry->count;
        entry->first = std::min(entry->first, index);
    } else {
        m_months.insert(entry, MonthEntry { day.year, day.month, 1, index });
    }

    if (!m_inDateOrder) {
        for (qsizetype &dayIndex : m_byDate) {
            if (dayIndex >= index)
                ++dayIndex;
        }
        const auto [begin, end] = keyRange(key, key);
        const auto at = std::lower_bound(m_byDate.begin() + begin, m_byDate.begin() + end, index);
        m_byDate.insert(at, index);
    }
}

void Journal::eraseDay(qsizetype index)
{
    const qint16 year = m_days[index].year;
    const qint16 month = m_days[index].month;
    if (!m_inDateOrder) {
        const int key = keyOf(m_days[index]);
        const auto [begin, end] = keyRange(key, key);
        m_byDate.erase(std::lower_bound(m_byDate.begin() + begin, m_byDate.begin() + end, index));
        for (qsizetype &dayIndex : m_byDate) {
            if (dayIndex > index)
                --dayIndex;
        }
    }
    m_days.removeAt(index);

    for (MonthEntry &entry : m_months) {
        if (entry.first > index)
            --entry.first;
    }
    const auto entry = monthEntry(year, month);
    Q_ASSERT(entry != m_months.end() && entry->year == year && entry->month == month);
    if (--entry->count == 0) {
        m_months.erase(entry);
    } else if (entry->first == index) {
        // The month's next day becomes its first; in date order it follows at once.
        qsizetype next = index;
        while (m_days[next].year != year || m_days[next].month != month)
            ++next;
        entry->first = next;
    }
}

#include "journal/journal.h"

#include "journal/calendar.h"

namespace {

int keyOf(const JournalDay &day)
{
    return Calendar::dateKey(day.year, day.month, day.day);
}

} // namespace

void Journal::setDays(QList<JournalDay> days)
{
    if (days.size() > maximumDays)
        days.resize(maximumDays);
    m_days = std::move(days);
    m_changed = false;
}

QList<qint16> Journal::years() const
{
    QList<qint16> years;
    for (const JournalDay &d : m_days) {
        if (!years.contains(d.year))
            years.append(d.year);
    }
    return years;
}

QList<qint16> Journal::months(qint16 year) const
{
    QList<qint16> months;
    for (const JournalDay &d : m_days) {
        if (d.year == year && !months.contains(d.month))
            months.append(d.month);
    }
    return months;
}

QList<JournalDay> Journal::daysOfMonth(qint16 year, qint16 month) const
{
    std::array<const JournalDay *, 32> first {};
    for (const JournalDay &d : m_days) {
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
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        const JournalDay &d = m_days[i];
        if (d.year == year && d.month == month && d.day == day)
            return i;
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
    for (const JournalDay &d : m_days) {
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
    // that share a key (2004-01-99 and 2004-02--1) count as one date here.
    const int key = Calendar::dateKey(year, month, day);
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        if (keyOf(m_days[i]) == key)
            return i;
    }
    return -1;
}

qsizetype Journal::insertionIndex(const JournalDay &day) const
{
    // Before the first strictly earlier date, so that a day lands behind those of its date.
    const int key = keyOf(day);
    qsizetype index = 0;
    while (index < m_days.size() && keyOf(m_days[index]) >= key)
        ++index;
    return index;
}

Journal::Status Journal::insertAt(qsizetype index, const JournalDay &day)
{
    Q_ASSERT(index >= 0 && index <= m_days.size());
    if (m_days.size() >= maximumDays)
        return Status::Full;
    m_days.insert(index, day);
    m_changed = true;
    return Status::Ok;
}

Journal::Status Journal::removeAt(qsizetype index)
{
    if (index < 0 || index >= m_days.size())
        return Status::NotFound;
    m_days.removeAt(index);
    m_changed = true;
    return Status::Ok;
}

#include "journal/datainterface.h"

#include "core/messages.h"
#include "journal/calendar.h"
#include "journal/journalstate.h"
#include "texts/catalogue.h"

#include <algorithm>
#include <vector>

namespace DataInterface {

namespace detail {

Store &store()
{
    static Store instance{std::vector<DayRecord>(initialCapacity), initialCapacity, 0, false, false};
    return instance;
}

namespace {
// Doubles the capacity when every slot is in use. False at the most records the store holds.
bool makeRoom(Store &s)
{
    if (s.count >= maximumRecords)
        return false;
    if (s.count >= s.capacity) {
        s.capacity = static_cast<qint16>(s.capacity * 2);
        s.records.resize(static_cast<size_t>(s.capacity));
    }
    return true;
}
} // namespace

bool appendRecord(DayRecord record)
{
    Store &s = store();
    if (!makeRoom(s))
        return false;
    s.records[static_cast<size_t>(s.count)] = std::move(record);
    ++s.count;
    return true;
}

bool makeRoomForOneMore() { return makeRoom(store()); }

} // namespace detail

namespace {

using detail::Store;
using detail::store;

int keyOf(const DayRecord &r) { return Calendar::dateKey(r.aret, r.manad, r.dag); }

// Index of the first record of that date, or -1.
int findDay(qint16 year, qint16 month, qint16 day)
{
    const Store &s = store();
    for (int i = 0; i < s.count; ++i) {
        const DayRecord &r = s.records[static_cast<size_t>(i)];
        if (r.aret == year && r.manad == month && r.dag == day)
            return i;
    }
    return -1;
}

} // namespace

bool isChanged() { return store().changed; }
void clearChanged() { store().changed = false; }
qint16 count() { return store().count; }
qint16 capacity() { return store().capacity; }

void emptyJournal()
{
    Store &s = store();
    s.records.assign(initialCapacity, DayRecord{});
    s.capacity = initialCapacity;
    s.count = 0;
    s.changed = false;
    s.partialLoad = false;
}

QList<qint16> getYears()
{
    QList<qint16> years;
    const Store &s = store();
    for (int i = 0; i < s.count; ++i) {
        const qint16 year = s.records[static_cast<size_t>(i)].aret;
        if (!years.contains(year))
            years.append(year);
    }
    return years;
}

QList<qint16> getMonths(qint16 year)
{
    QList<qint16> months;
    const Store &s = store();
    for (int i = 0; i < s.count; ++i) {
        const DayRecord &r = s.records[static_cast<size_t>(i)];
        if (r.aret == year && !months.contains(r.manad))
            months.append(r.manad);
    }
    return months;
}

DayRecord getDayRecord(qint16 year, qint16 month, qint16 day)
{
    const int index = findDay(year, month, day);
    if (index < 0)
        return DayRecord{};
    return store().records[static_cast<size_t>(index)];
}

bool addDay(qint16 year, qint16 month, qint16 day, double distance, const QString &route, Language language)
{
    Store &s = store();
    if (!detail::makeRoomForOneMore()) {
        Messages::inform(catalogueText(TextId::JournalFull, language));
        return false;
    }
    const int key = Calendar::dateKey(year, month, day);
    int index = 0;
    while (index < s.count && keyOf(s.records[static_cast<size_t>(index)]) >= key)
        ++index;
    std::move_backward(s.records.begin() + index, s.records.begin() + s.count, s.records.begin() + s.count + 1);
    s.records[static_cast<size_t>(index)] = DayRecord{year, month, day, distance, route};
    ++s.count;
    s.changed = true;
    return true;
}

void updateDay(qint16 year, qint16 month, qint16 day, double distance, const QString &route)
{
    const int index = findDay(year, month, day);
    if (index < 0)
        return;
    DayRecord &r = store().records[static_cast<size_t>(index)];
    r.km = distance;
    r.stracka = route;
    store().changed = true;
}

void deleteDay(qint16 year, qint16 month, qint16 day)
{
    Store &s = store();
    const int key = Calendar::dateKey(year, month, day);
    for (int i = 0; i < s.count; ++i) {
        if (keyOf(s.records[static_cast<size_t>(i)]) != key)
            continue;
        std::move(s.records.begin() + i + 1, s.records.begin() + s.count, s.records.begin() + i);
        --s.count;
        s.records[static_cast<size_t>(s.count)] = DayRecord{};
        s.changed = true;
        return;
    }
    Messages::inform(QStringLiteral("not found"));
}

std::array<bool, 32> getTakenDays(qint16 year, qint16 month)
{
    std::array<bool, 32> taken{};
    const Store &s = store();
    for (int i = 0; i < s.count; ++i) {
        const DayRecord &r = s.records[static_cast<size_t>(i)];
        // Days outside 1..31 come only from a hand-edited file; index 0 stays unset.
        if (r.aret == year && r.manad == month && r.dag >= 1 && r.dag <= 31)
            taken[static_cast<size_t>(r.dag)] = true;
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

} // namespace DataInterface

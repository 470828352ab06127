#include "journal/tripcompletions.h"

#include "journal/calendar.h"
#include "journal/journal.h"
#include "journal/journalcheck.h"

#include <QSet>

#include <algorithm>

namespace {

// How often a text was used and when last, for ordering the offers.
struct Use {
    int uses = 0;
    int newestKey = 0;
    qsizetype firstSeen = 0;
};

class UseTally
{
public:
    void count(const QString &text, int dateKey)
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return;
        auto it = m_uses.find(trimmed);
        if (it == m_uses.end())
            it = m_uses.insert(trimmed, Use { 0, dateKey, m_uses.size() });
        ++it->uses;
        it->newestKey = std::max(it->newestKey, dateKey);
    }

    QStringList mostUsedFirst() const
    {
        QStringList texts = m_uses.keys();
        std::sort(texts.begin(), texts.end(), [this](const QString &a, const QString &b) {
            const Use &ua = m_uses[a];
            const Use &ub = m_uses[b];
            if (ua.uses != ub.uses)
                return ua.uses > ub.uses;
            if (ua.newestKey != ub.newestKey)
                return ua.newestKey > ub.newestKey;
            return ua.firstSeen < ub.firstSeen;
        });
        return texts;
    }

private:
    QHash<QString, Use> m_uses;
};

} // namespace

TripCompletions::TripCompletions(const Journal &journal)
{
    UseTally places;
    UseTally purposes;
    UseTally visited;
    QSet<int> datesSeen;
    for (const JournalDay &day : journal.days()) {
        if (day.trips.isEmpty())
            continue;
        const int key = Calendar::dateKey(day.year, day.month, day.day);
        for (const Trip &trip : day.trips) {
            places.count(trip.from, key);
            places.count(trip.to, key);
            purposes.count(trip.purpose, key);
            visited.count(trip.visited, key);
            const QString from = trip.from.text().trimmed();
            const QString to = trip.to.text().trimmed();
            if (from.isEmpty() || to.isEmpty() || trip.distanceTenths() < 0)
                continue;
            // Trips of one day without a time count in the order the day lists them.
            const qint64 when
                = qint64(key) * 2000 + (trip.start.isValid() ? trip.start.msecsSinceStartOfDay() / 60000 : 0);
            PairDistance &pair = m_pairDistances[{ from, to }];
            if (pair.when <= when)
                pair = PairDistance { when, trip.distanceTenths() };
        }
        // Of two days of one date the first stored counts, as everywhere in the journal.
        if (!datesSeen.contains(key)) {
            datesSeen.insert(key);
            m_dayEnds.push_back(DayEnd { key, day.trips.at(tripOrder(day).back()).endReading });
        }
    }
    std::stable_sort(
        m_dayEnds.begin(), m_dayEnds.end(), [](const DayEnd &a, const DayEnd &b) { return a.dateKey < b.dateKey; });
    m_places = places.mostUsedFirst();
    m_purposes = purposes.mostUsedFirst();
    m_visited = visited.mostUsedFirst();
}

std::optional<qint64> TripCompletions::lastDistance(const QString &from, const QString &to) const
{
    const QString a = from.trimmed();
    const QString b = to.trimmed();
    if (a.isEmpty() || b.isEmpty())
        return std::nullopt;
    auto it = m_pairDistances.constFind({ a, b });
    if (it == m_pairDistances.cend())
        it = m_pairDistances.constFind({ b, a });
    if (it == m_pairDistances.cend())
        return std::nullopt;
    return it->tenths;
}

std::optional<qint64> TripCompletions::endReadingBefore(int dateKey, int skippedDateKey) const
{
    auto it = std::lower_bound(
        m_dayEnds.begin(), m_dayEnds.end(), dateKey, [](const DayEnd &end, int key) { return end.dateKey < key; });
    while (it != m_dayEnds.begin()) {
        --it;
        if (it->dateKey != skippedDateKey)
            return it->endReading;
    }
    return std::nullopt;
}

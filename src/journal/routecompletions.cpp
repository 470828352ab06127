#include "journal/routecompletions.h"

#include "journal/calendar.h"
#include "journal/journal.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace {

// What one pass learns about a route. Plain data, so that sorting moves no strings.
struct Tally {
    const QString *route; // the journal's own string
    int uses = 0;
    int newestKey = 0;
    int distanceKey = 0;
    double lastDistance = noDistance;
};

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Only called for routes that are not blank, so a line with content exists.
QString firstLineOf(const QString &route)
{
    if (std::none_of(route.begin(), route.end(), isLineBreak))
        return route;
    const QStringView text(route);
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype to = from;
        while (to < text.size() && !isLineBreak(text[to]))
            ++to;
        const QStringView line = text.sliced(from, to - from);
        if (!isBlank(line))
            return line.toString();
        from = to + 1;
    }
    return route;
}

} // namespace

RouteCompletions::RouteCompletions(const Journal &journal, qsizetype maximumLength)
{
    // Keyed by views of the journal's own strings, which stay put while this runs: a route is
    // copied once, into its entry. Reserved for the worst case, every day a route of its own,
    // so that growing never hashes the routes again. The value is the tally's index plus one,
    // so that one look-up finds or adds.
    QHash<QStringView, qsizetype> tallyOfRoute;
    tallyOfRoute.reserve(journal.count());
    std::vector<Tally> tallies;
    for (const JournalDay &day : journal.days()) {
        if (day.route.size() > maximumLength || isBlank(day.route))
            continue;
        qsizetype &slot = tallyOfRoute[QStringView(day.route)];
        if (slot == 0) {
            tallies.push_back(Tally { &day.route });
            slot = qsizetype(tallies.size());
        }
        Tally &tally = tallies[size_t(slot - 1)];
        // The days may be out of date order (a hand-edited file); of two days of one date the
        // first stored counts, as everywhere in the journal.
        const int key = Calendar::dateKey(day.year, day.month, day.day);
        if (tally.uses++ == 0 || key > tally.newestKey)
            tally.newestKey = key;
        // Negative distances, the stored "none" among them, are never shown, so never offered.
        if (day.distance >= 0 && (tally.lastDistance < 0 || key > tally.distanceKey)) {
            tally.distanceKey = key;
            tally.lastDistance = day.distance;
        }
    }

    // Stable: routes equal in both keep the order in which the journal first holds them.
    std::stable_sort(tallies.begin(), tallies.end(), [](const Tally &a, const Tally &b) {
        if (a.uses != b.uses)
            return a.uses > b.uses;
        return a.newestKey > b.newestKey;
    });

    m_entries.reserve(qsizetype(tallies.size()));
    for (const Tally &tally : tallies)
        m_entries.append(RouteCompletion { *tally.route, firstLineOf(*tally.route), tally.lastDistance, tally.uses });
}

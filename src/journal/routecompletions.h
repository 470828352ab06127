#pragma once

#include "journal/journalday.h"

#include <QList>
#include <QString>

#include <limits>

class Journal;

// A route the journal holds, as the route box offers it.
struct RouteCompletion {
    QString route; // whole, line breaks included: what choosing it puts in the box
    QString firstLine; // its first line that holds more than blanks: what the list shows
    // The distance of the newest day with this route that has one; noDistance when none has.
    double lastDistance = noDistance;
    int uses = 0; // days with exactly this route

    friend bool operator==(const RouteCompletion &, const RouteCompletion &) = default;
};

// The distinct routes of a journal, most used first, routes used equally often by their newest
// date. Routes are told apart by their exact text; routes that are empty or only blanks are
// left out. Built in one pass over the days, cheap enough to build whenever a day dialog opens.
class RouteCompletions
{
public:
    RouteCompletions() = default;
    // Routes longer than maximumLength are left out as well: a box that holds no more than
    // that cannot take them.
    explicit RouteCompletions(const Journal &journal, qsizetype maximumLength = noLengthLimit);

    static constexpr qsizetype noLengthLimit = std::numeric_limits<qsizetype>::max();

    const QList<RouteCompletion> &entries() const { return m_entries; }
    qsizetype count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    QList<RouteCompletion> m_entries;
};

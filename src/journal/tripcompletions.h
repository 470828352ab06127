#pragma once

#include "journal/trip.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

class Journal;

// What the trips already in a journal offer a new one: the places and purposes used before
// (most used first, equally used ones by their newest date), the distance last driven between
// two places, and the odometer reading at the end of the latest trip before a date. Built in
// one pass over the journal when a day dialog opens; every question after that is a look-up.
class TripCompletions
{
public:
    TripCompletions() = default;
    explicit TripCompletions(const Journal &journal);

    // Places trips started or ended at; a place is one whichever end of a trip it was.
    const QStringList &places() const { return m_places; }
    const QStringList &purposes() const { return m_purposes; }
    const QStringList &visited() const { return m_visited; }

    // Tenths of a km of the newest trip from one place to the other; a trip the other way
    // counts when none went this way. nullopt when the two were never driven between.
    std::optional<qint64> lastDistance(const QString &from, const QString &to) const;

    // The end reading of the last trip driven on the newest day before that date that has trips;
    // the day of the date skipped (the one being edited) is never taken. nullopt when there is
    // none.
    std::optional<qint64> endReadingBefore(int dateKey, int skippedDateKey = 0) const;

private:
    struct DayEnd {
        int dateKey;
        qint64 endReading;
    };

    QStringList m_places;
    QStringList m_purposes;
    QStringList m_visited;
    // Keyed by from and to; the value is the newest trip's key (date and time) and distance.
    struct PairDistance {
        qint64 when = 0;
        qint64 tenths = 0;
    };
    QHash<std::pair<QString, QString>, PairDistance> m_pairDistances;
    std::vector<DayEnd> m_dayEnds; // in date order; one per date, the first stored
};

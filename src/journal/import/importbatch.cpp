#include "journal/import/importbatch.h"

#include "journal/journal.h"

#include <QDate>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

QDate dateOf(const JournalDay &day)
{
    return QDate(day.year, day.month, day.day);
}

QString tripKey(const JournalDay &day, const Trip &trip)
{
    return QStringList { QString::number(day.year * 10000 + day.month * 100 + day.day), trip.start.toString(u"hh:mm"),
        QString::number(trip.distanceTenths()), trip.from, trip.to, trip.purpose }
        .join(QChar(0x1f));
}

} // namespace

void chainReadings(QList<ImportSource> &sources, qint64 from, DistanceUnit unit)
{
    struct Ref {
        QDate date;
        QTime time;
        qsizetype source;
        qsizetype day;
        qsizetype trip;
    };
    std::vector<Ref> refs;
    for (qsizetype s = 0; s < sources.size(); ++s) {
        if (!sources[s].chained)
            continue;
        const QList<JournalDay> &days = sources[s].result.days;
        for (qsizetype d = 0; d < days.size(); ++d) {
            for (qsizetype t = 0; t < days[d].trips.size(); ++t) {
                const QTime start = days[d].trips[t].start;
                refs.push_back({ dateOf(days[d]), start.isValid() ? start : QTime(0, 0), s, d, t });
            }
        }
    }
    std::stable_sort(refs.begin(), refs.end(),
        [](const Ref &a, const Ref &b) { return a.date != b.date ? a.date < b.date : a.time < b.time; });

    // Trips past the highest reading are marked by an end below their start, then dropped.
    qint64 reading = from;
    for (const Ref &ref : refs) {
        Trip &trip = sources[ref.source].result.days[ref.day].trips[ref.trip];
        const qint64 distance = trip.distanceTenths();
        if (reading + distance > maximumReading) {
            sources[ref.source].result.addProblem(
                { 0, 0, ImportProblem::Reason::BadReadings, readingText(reading + distance) });
            trip.startReading = 1;
            trip.endReading = 0;
            continue;
        }
        trip.startReading = reading;
        trip.endReading = reading + distance;
        reading = trip.endReading;
    }
    for (ImportSource &source : sources) {
        if (!source.chained)
            continue;
        for (JournalDay &day : source.result.days)
            day.trips.removeIf([](const Trip &trip) { return trip.endReading < trip.startReading; });
        source.result.days.removeIf([](const JournalDay &day) { return day.trips.isEmpty(); });
        summariseTripDays(source.result, unit);
    }
}

ImportPlan planSources(const Journal &journal, const QList<ImportSource> &sources, qint64 from, DistanceUnit unit)
{
    QList<ImportSource> chained = sources;
    chainReadings(chained, from, unit);
    QList<JournalDay> days;
    // The trips whose readings come from the chain, by what the user sees of them.
    QSet<QString> chainedTrips;
    for (const ImportSource &source : chained) {
        days.append(source.result.days);
        if (!source.chained)
            continue;
        for (const JournalDay &day : source.result.days) {
            for (const Trip &trip : day.trips)
                chainedTrips.insert(tripKey(day, trip));
        }
    }
    std::stable_sort(
        days.begin(), days.end(), [](const JournalDay &a, const JournalDay &b) { return dateOf(a) < dateOf(b); });
    ImportPlan plan = planImport(journal, days, unit);

    // The new chained trips of the days added and extended, in date and time order. The lists
    // stay as they are from here on, so the pointers hold.
    std::vector<std::pair<QDate, Trip *>> ordered;
    for (QList<JournalDay> *list : { &plan.added, &plan.extended }) {
        for (JournalDay &day : *list) {
            QList<Trip> held = journal.day(day.year, day.month, day.day).value_or(JournalDay {}).trips;
            for (Trip &trip : day.trips) {
                if (const auto found = std::find(held.begin(), held.end(), trip); found != held.end())
                    held.erase(found);
                else if (chainedTrips.contains(tripKey(day, trip)))
                    ordered.emplace_back(dateOf(day), &trip);
            }
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        const QTime at = a.second->start.isValid() ? a.second->start : QTime(0, 0);
        const QTime bt = b.second->start.isValid() ? b.second->start : QTime(0, 0);
        return a.first != b.first ? a.first < b.first : at < bt;
    });
    // Never beyond the first chain, which ran over all of them and more.
    qint64 reading = from;
    for (const auto &[date, trip] : ordered) {
        const qint64 distance = trip->distanceTenths();
        trip->startReading = reading;
        trip->endReading = reading + distance;
        reading = trip->endReading;
    }
    return plan;
}

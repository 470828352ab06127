// The full journals the benchmarks run on: 20,480 days, newest first from a given date, with
// routes of about 30 characters, and when asked two trips a day (as a commuter who logs every
// trip: repeated places and purposes, some fields empty) and a change history (every day
// entered after the history began, each tenth corrected once, each hundredth deleted and
// entered again).

#pragma once

#include "journal/journal.h"
#include "journal/journalfile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace BenchJournal {

enum class Kind { Plain, Trips, History, TripsAndHistory };

inline bool hasTrips(Kind kind)
{
    return kind == Kind::Trips || kind == Kind::TripsAndHistory;
}

inline bool hasHistory(Kind kind)
{
    return kind == Kind::History || kind == Kind::TripsAndHistory;
}

inline const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Trips:
        return "trips";
    case Kind::History:
        return "history";
    case Kind::TripsAndHistory:
        return "trips_history";
    case Kind::Plain:
        break;
    }
    return "plain";
}

// Two trips of a day, out and back, with readings that go on from day to day.
inline QList<Trip> tripsOf(int index, qint64 &odometer)
{
    static const QStringList places { QStringLiteral("Home"), QStringLiteral("Office"),
        QStringLiteral("Volvo Torslanda"), QStringLiteral("Depot Kungälv"), QStringLiteral("Customer Stenungsund") };
    static const QStringList purposes { QStringLiteral("Meeting"), QStringLiteral("Delivery"), QString(),
        QStringLiteral("Service visit") };
    const QString &away = places[1 + index % 4];
    const qint64 there = 55 + index % 300;
    Trip out { QTime(7, 30), TripKind::Business, odometer, odometer + there, places[0], away, purposes[index % 4],
        index % 3 == 0 ? QStringLiteral("AB Volvo") : QString() };
    odometer += there;
    Trip back { index % 5 == 0 ? QTime() : QTime(16, 5), index % 7 == 0 ? TripKind::Private : TripKind::Business,
        odometer, odometer + there, away, places[0], QString(), QString() };
    odometer += there;
    return { out, back };
}

// The newest days of a full journal from the newest date back, as if typed in.
inline QList<JournalDay> days(Kind kind, QDate newest = QDate(2100, 12, 31), int count = Journal::maximumDays)
{
    QList<JournalDay> list;
    list.reserve(count);
    qint64 odometer = 100'000;
    QDate date = newest;
    for (int i = 0; i < count; ++i, date = date.addDays(-1)) {
        JournalDay day { qint16(date.year()), qint16(date.month()), qint16(date.day()), 10 + i % 90 + 0.5 * (i % 2),
            QStringLiteral("Office - Customer %1 - Office").arg(i % 1000, 3, 10, QChar(u'0')) };
        if (hasTrips(kind)) {
            day.trips = tripsOf(i, odometer);
            day.distance = tripsDistance(day.trips, DistanceUnit::Kilometre);
            day.route = tripsRoute(day.trips);
        }
        list.append(day);
    }
    return list;
}

// Writes the journal of that kind to the data file at path through the program's own writer;
// with a history, in the three saves that give it its entries. False when a save failed.
inline bool write(const QString &path, Kind kind, QDate newest = QDate(2100, 12, 31))
{
    JournalFile file(path);
    Journal journal;
    if (hasHistory(kind)) {
        file.setHistoryEnabled(true);
        file.load(journal);
    }
    journal.setDays(days(kind, newest));
    if (!file.save(journal).saved())
        return false;
    if (!hasHistory(kind))
        return true;
    for (int i = 0; i < Journal::maximumDays; i += 10) {
        JournalDay day = journal.days()[i];
        if (day.trips.isEmpty())
            day.distance += 1;
        else
            day.trips.front().purpose = QStringLiteral("Meeting, moved");
        journal.update(day);
    }
    if (!file.save(journal).saved())
        return false;
    for (int i = 0; i < Journal::maximumDays; i += 100) {
        const JournalDay day = journal.days()[i];
        journal.remove(day.year, day.month, day.day);
        journal.add(day);
    }
    return file.save(journal).saved();
}

} // namespace BenchJournal

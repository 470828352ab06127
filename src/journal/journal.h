#pragma once

#include "journal/daytemplate.h"
#include "journal/journalday.h"
#include "journal/place.h"
#include "journal/placesandtemplates.h"
#include "journal/vehicle.h"

#include <QDate>
#include <QList>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

// The driver's journal in memory: its days newest first and whether they changed since they
// were loaded or saved. A hand-edited data file may hold its days out of order or one date
// twice; the journal keeps them as loaded, and every look-up acts on the first match.
//
// Look-ups by date search an index (date order, and the first day of every month) instead of
// walking the days, so the printed journal and the browser stay fast on a full journal.
class Journal
{
public:
    // The most days a journal holds.
    static constexpr int maximumDays = 20480;

    enum class Status {
        Ok,
        Full, // add: the journal holds maximumDays already
        NotFound, // update, remove: no day has that date
        DateTaken, // the journal document: another day has that date already
    };

    // Every day in store order.
    const QList<JournalDay> &days() const { return m_days; }
    int count() const { return int(m_days.size()); }
    // Replaces every day, kept in the order given (a loaded file's), and clears the changed
    // flag. Days past maximumDays are left out.
    void setDays(QList<JournalDay> days);

    // The car the journal is kept for; empty when none is set.
    const Vehicle &vehicle() const { return m_vehicle; }
    // Marks the journal changed when the vehicle differs.
    void setVehicle(const Vehicle &vehicle);

    // The places the user named and the templates of days, in the user's order. Each marks the
    // journal changed when the list differs.
    const QList<Place> &places() const { return m_places; }
    void setPlaces(const QList<Place> &places);
    const QList<DayTemplate> &templates() const { return m_templates; }
    void setTemplates(const QList<DayTemplate> &templates);
    // Both, as the data file keeps them.
    PlacesAndTemplates placesAndTemplates() const { return { m_places, m_templates }; }
    void setPlacesAndTemplates(const PlacesAndTemplates &lists);

    bool isChanged() const { return m_changed; }
    void clearChanged() { m_changed = false; }
    // For days replaced as a whole that are not yet saved (a restored backup).
    void markChanged() { m_changed = true; }

    // Each year once, in order of first appearance (newest first for a journal in date order).
    QList<qint16> years() const;
    // The months of that year, each once, in order of first appearance.
    QList<qint16> months(qint16 year) const;
    // The days of a month as the main window lists them: the first day stored for each date,
    // from the 31st down to the 1st. Days numbered outside 1 to 31 are not part of it.
    QList<JournalDay> daysOfMonth(qint16 year, qint16 month) const;
    // The first day stored for that date.
    std::optional<JournalDay> day(qint16 year, qint16 month, qint16 day) const;
    // Index d is true when day d of that month is taken or does not exist; index 0 is never set.
    std::array<bool, 32> takenDays(qint16 year, qint16 month) const;
    // The first day stored for each date whose key lies from one date to the other, oldest
    // first, found by the index so that the cost follows the days in range. Days numbered
    // outside months 1 to 12 or days 1 to 31 are left out. The pointers hold until the journal
    // changes.
    QList<const JournalDay *> listedDays(QDate from, QDate to) const;

    // Inserts the day at its place in date order, behind the days of the same date. The
    // journal does not refuse a date it holds already; the day dialog sees to that.
    Status add(const JournalDay &day);
    // Replaces distance, route and trips of the first day stored for that date.
    Status update(const JournalDay &day);
    // Removes the first day stored for that date.
    Status remove(qint16 year, qint16 month, qint16 day);

    // Store positions, so that undoing a change puts a day back exactly where it was, whatever
    // order a hand-edited file keeps its days in.
    // Where remove finds the day of that date, or -1.
    qsizetype indexOfDate(qint16 year, qint16 month, qint16 day) const;
    // Where add puts the day.
    qsizetype insertionIndex(const JournalDay &day) const;
    // Inserts the day before the index (0 to count()).
    Status insertAt(qsizetype index, const JournalDay &day);
    // Removes the day at the index.
    Status removeAt(qsizetype index);

private:
    // Where the days of one month are: how many the journal holds and the index of the first.
    struct MonthEntry {
        qint16 year;
        qint16 month;
        int count;
        qsizetype first;
    };

    // A position counts the days in date order: newest date first, store order within a date.
    qsizetype positionCount() const;
    qsizetype dayIndexAt(qsizetype position) const;
    int keyAt(qsizetype position) const;
    // The first position whose date key is below the key; count() when there is none.
    qsizetype firstBelow(int key) const;
    // Index of the first day of that date, or -1.
    qsizetype indexOf(qint16 year, qint16 month, qint16 day) const;
    // The entry of that month, or where it would go.
    std::vector<MonthEntry>::iterator monthEntry(qint16 year, qint16 month);
    std::vector<MonthEntry>::const_iterator monthEntry(qint16 year, qint16 month) const;
    // The range of positions [begin, end) whose date key lies from the first to the second key.
    std::pair<qsizetype, qsizetype> keyRange(int lowestKey, int highestKey) const;
    void rebuildIndex();
    // insertAt and removeAt once checked, with the index kept up to date.
    void insertDay(qsizetype index, const JournalDay &day);
    void eraseDay(qsizetype index);

    QList<JournalDay> m_days;
    // True while the days themselves are in date order (every file the program wrote; add()
    // keeps it so): then position and index are the same and m_byDate stays empty. Otherwise
    // m_byDate holds the day index at every position.
    bool m_inDateOrder = true;
    std::vector<qsizetype> m_byDate;
    // Sorted by year and month.
    std::vector<MonthEntry> m_months;
    Vehicle m_vehicle;
    QList<Place> m_places;
    QList<DayTemplate> m_templates;
    bool m_changed = false;
};

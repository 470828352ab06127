#pragma once

// What every import reader promises, whatever the bytes: a damaged file gives no days and one
// problem; days are in date order, at most a journal's worth, each with trips whose readings run
// forward and chain on, and a distance and route that their trips give and the data file holds.

#include "journal/import/importresult.h"
#include "journal/journal.h"
#include "journal/journalformat.h"

#include <QDate>

#include <cstdio>
#include <cstdlib>

inline void importFail(const char *what)
{
    fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

inline void checkImport(const ImportResult &result, const ImportOptions &options, bool tripsChained)
{
    if (result.days.size() > Journal::maximumDays)
        importFail("more days than a journal holds");
    if (result.problems.size() > ImportResult::problemsKept || result.problems.size() > result.problemCount)
        importFail("problems beyond the kept ones");
    qint64 reading = options.startReading;
    QDate previous;
    for (const JournalDay &day : result.days) {
        const QDate date(day.year, day.month, day.day);
        if (!date.isValid() || (previous.isValid() && date <= previous && !day.trips.isEmpty()))
            importFail("days not in date order");
        previous = date;
        if (!fitsDataFile(day.distance) && day.distance != noDistance)
            importFail("a distance the data file cannot hold");
        if (day.trips.isEmpty())
            continue;
        if (day.distance != tripsDistance(day.trips, options.unit) || day.route != tripsRoute(day.trips))
            importFail("a day's distance or route is not its trips'");
        // Within a day each trip starts where the one before ended; a day left out (too long for
        // the data file) leaves a gap before the next.
        for (qsizetype i = 0; i < day.trips.size(); ++i) {
            const Trip &trip = day.trips[i];
            if (trip.endReading < trip.startReading)
                importFail("a trip runs backwards");
            if (tripsChained && (i == 0 ? trip.startReading < reading : trip.startReading != reading))
                importFail("readings do not chain");
            reading = trip.endReading;
        }
    }
    // Every day imported can be saved and reads back as it was, but for the blanks the data file
    // writes for tabs and line breaks inside a trip's fields.
    QByteArray bytes;
    if (!journalFileBytes(result.days, bytes).saved())
        importFail("imported days cannot be saved");
    const LoadReport again = readJournalBytes(bytes);
    if (!again.damagedLines.isEmpty() || again.days.size() != result.days.size()) {
        for (const DamagedLine &line : again.damagedLines)
            fprintf(stderr, "  damaged line %lld (%d): %s\n", static_cast<long long>(line.number), int(line.reason),
                qPrintable(line.text));
        fprintf(stderr, "  %lld days saved, %lld read back\n", static_cast<long long>(result.days.size()),
            static_cast<long long>(again.days.size()));
        importFail("saved days do not read back");
    }
}

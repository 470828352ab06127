#pragma once

#include "journal/import/importplan.h"
#include "journal/import/importresult.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class Journal;

// One file of an import, as its reader gave it.
struct ImportSource {
    QString path;
    ImportResult result;
    // Its trips' readings were chained by the reader, not read from the file; chainReadings
    // chains them again with those of the other such files.
    bool chained = false;
};

// The trips of the chained sources, in the order of their dates and times across all files
// (untimed ones where their date starts, in file order), each starting where the one before it
// ended, from the reading given; each keeps its distance. A trip that would end beyond
// maximumReading is left out with a BadReadings problem of its source, and so is a day left
// without trips. The days' distances and routes follow their trips.
void chainReadings(QList<ImportSource> &sources, qint64 from, DistanceUnit unit);

// The days of all sources in date order (of one date, in the order of the sources), planned
// against the journal as one import, the chained sources' trips chained from the reading given.
// Of those, the trips the plan adds are chained once more among themselves, so that a day left
// out leaves no gap in the readings of those after it. Sources are kept as read.
ImportPlan planSources(const Journal &journal, const QList<ImportSource> &sources, qint64 from, DistanceUnit unit);

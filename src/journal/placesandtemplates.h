#pragma once

#include "journal/commentlines.h"
#include "journal/daytemplate.h"
#include "journal/place.h"

#include <QByteArray>
#include <QList>
#include <QStringView>

// What the data file keeps besides the days and the vehicle, in comment lines after the vehicle's
// so that it moves with the journal: the places the user named, then the day templates, each
// template's trips right after it.
struct PlacesAndTemplates {
    QList<Place> places;
    QList<DayTemplate> templates;

    bool isEmpty() const { return places.isEmpty() && templates.isEmpty(); }

    friend bool operator==(const PlacesAndTemplates &, const PlacesAndTemplates &) = default;
};

// Their lines in UTF-8, each ended by CR LF; nothing for none, so that a journal without them
// is written as it always was.
QByteArray placesAndTemplatesBytes(const PlacesAndTemplates &lists);

// Whether a comment line of that kind is one of theirs.
bool isPlacesOrTemplatesLine(CommentLineKind kind);

// Reads their lines as the file gives them.
class PlacesAndTemplatesReader
{
public:
    // A line of one of their kinds; false when it does not read, or is a template's trip that
    // follows no template (or one that did not read). Such a line is a damaged line of the file.
    bool add(CommentLineKind kind, QStringView line);
    // Every other line: a template's trips follow it directly.
    void interrupt() { m_templateOpen = false; }

    const PlacesAndTemplates &lists() const { return m_lists; }

private:
    PlacesAndTemplates m_lists;
    bool m_templateOpen = false;
};

#pragma once

#include "journal/import/importresult.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// A place the user named: where trips begin and end, typed once. Trips hold their places as
// text, so a place renamed or removed changes no trip already entered.
struct Place {
    // What the place is to the user, for the kind of new and imported trips.
    enum class Mark { None, Home, Work, Customer };

    static constexpr double defaultRadiusMetres = 150;
    // A radius beyond this is no place but a region.
    static constexpr double largestRadiusMetres = 100'000;

    QString name;
    QString address;
    // Degrees; either both or neither.
    std::optional<double> latitude;
    std::optional<double> longitude;
    // A GPS track that starts or ends this close is taken to be here.
    double radiusMetres = defaultRadiusMetres;
    Mark mark = Mark::None;

    bool hasCoordinates() const { return latitude && longitude; }

    friend bool operator==(const Place &, const Place &) = default;
};

// The data file's line of a place, without its line end: "'P", then tab-separated the name, the
// address, latitude and longitude in degrees with a point (both empty when not known), the
// radius in metres, and the mark: empty, H home, W work or C customer. Tabs and line breaks
// inside a text are written as blanks.
QString placeLine(const Place &place);
// The place of such a line; nullopt when it is not of that form or a field does not read.
std::optional<Place> parsePlaceLine(QStringView line);

// A latitude or longitude as the data file and the Places dialog write it: up to six decimals
// (about 0.1 m), with a point.
QString coordinateText(double degrees);

// The places as the readers of GPS tracks and timelines take them. A place without coordinates
// is matched by name only (for the kind of trips): its coordinates are NaN, which no point is
// ever within.
QList<ImportPlace> importPlaces(const QList<Place> &places);

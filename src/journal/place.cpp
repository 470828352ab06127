#include "journal/place.h"

#include "journal/commentlines.h"
#include "journal/trip.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

constexpr QStringView placeMark = u"'P\t";

QString markLetter(Place::Mark mark)
{
    switch (mark) {
    case Place::Mark::Home:
        return QStringLiteral("H");
    case Place::Mark::Work:
        return QStringLiteral("W");
    case Place::Mark::Customer:
        return QStringLiteral("C");
    case Place::Mark::None:
        break;
    }
    return QString();
}

std::optional<Place::Mark> markOfLetter(QStringView field)
{
    for (const Place::Mark mark : { Place::Mark::None, Place::Mark::Home, Place::Mark::Work, Place::Mark::Customer }) {
        if (field == markLetter(mark))
            return mark;
    }
    return std::nullopt;
}

std::optional<double> number(QStringView field)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(field, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ImportPlace::Role roleOf(Place::Mark mark)
{
    switch (mark) {
    case Place::Mark::Home:
        return ImportPlace::Role::Home;
    case Place::Mark::Work:
        return ImportPlace::Role::Work;
    case Place::Mark::Customer:
        return ImportPlace::Role::Customer;
    case Place::Mark::None:
        break;
    }
    return ImportPlace::Role::None;
}

} // namespace

QString coordinateText(double degrees)
{
    QString text = QString::number(degrees, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // -0 reads as a sign without a meaning.
    return text == QLatin1StringView("-0") ? QStringLiteral("0") : text;
}

QString placeLine(const Place &place)
{
    QString line = placeMark.toString();
    line += commentFieldText(place.name);
    line += u'\t' + commentFieldText(place.address);
    line += u'\t' + (place.hasCoordinates() ? coordinateText(*place.latitude) : QString());
    line += u'\t' + (place.hasCoordinates() ? coordinateText(*place.longitude) : QString());
    line += u'\t' + QString::number(std::lround(place.radiusMetres));
    line += u'\t' + markLetter(place.mark);
    return line;
}

std::optional<Place> parsePlaceLine(QStringView line)
{
    if (commentLineKind(line) != CommentLineKind::Place)
        return std::nullopt;
    const QList<QStringView> fields = line.sliced(placeMark.size()).split(u'\t');
    Place place;
    // Read as they would be written, so that a save gives the same line again.
    place.name = commentFieldText(fields[0].toString());
    place.address = commentFieldText(fields[1].toString());
    if (place.name.trimmed().isEmpty())
        return std::nullopt;
    if (!fields[2].isEmpty() || !fields[3].isEmpty()) {
        place.latitude = number(fields[2]);
        place.longitude = number(fields[3]);
        if (!place.latitude || !place.longitude || std::abs(*place.latitude) > 90 || std::abs(*place.longitude) > 180)
            return std::nullopt;
    }
    // Whole metres, as written: a radius under half a metre would be written as 0, which no
    // longer reads, and the place would be lost at the next save.
    std::optional<double> radius = number(fields[4]);
    if (radius)
        radius = std::round(*radius);
    const std::optional<Place::Mark> mark = markOfLetter(fields[5]);
    if (!radius || *radius <= 0 || *radius > Place::largestRadiusMetres || !mark)
        return std::nullopt;
    place.radiusMetres = *radius;
    place.mark = *mark;
    return place;
}

QList<ImportPlace> importPlaces(const QList<Place> &places)
{
    constexpr double unknown = std::numeric_limits<double>::quiet_NaN();
    QList<ImportPlace> result;
    result.reserve(places.size());
    for (const Place &place : places) {
        ImportPlace imported;
        imported.name = place.name;
        imported.latitude = place.hasCoordinates() ? *place.latitude : unknown;
        imported.longitude = place.hasCoordinates() ? *place.longitude : unknown;
        imported.radiusMetres = place.radiusMetres;
        imported.role = roleOf(place.mark);
        result.append(imported);
    }
    return result;
}

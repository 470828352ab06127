#include "journal/placesandtemplates.h"

#include <QStringList>

QByteArray placesAndTemplatesBytes(const PlacesAndTemplates &lists)
{
    QByteArray bytes;
    for (const Place &place : lists.places)
        bytes += placeLine(place).toUtf8() + "\r\n";
    for (const DayTemplate &dayTemplate : lists.templates) {
        for (const QString &line : templateLines(dayTemplate))
            bytes += line.toUtf8() + "\r\n";
    }
    return bytes;
}

bool isPlacesOrTemplatesLine(CommentLineKind kind)
{
    return kind == CommentLineKind::Place || kind == CommentLineKind::Template || kind == CommentLineKind::TemplateTrip;
}

bool PlacesAndTemplatesReader::add(CommentLineKind kind, QStringView line)
{
    switch (kind) {
    case CommentLineKind::Place:
        m_templateOpen = false;
        if (std::optional<Place> place = parsePlaceLine(line)) {
            m_lists.places.append(std::move(*place));
            return true;
        }
        return false;
    case CommentLineKind::Template:
        m_templateOpen = false;
        if (std::optional<DayTemplate> dayTemplate = parseTemplateLine(line)) {
            m_lists.templates.append(std::move(*dayTemplate));
            m_templateOpen = true;
            return true;
        }
        return false;
    case CommentLineKind::TemplateTrip:
        if (std::optional<Trip> trip = m_templateOpen ? parseTemplateTripLine(line) : std::nullopt) {
            // Chained from 0, as templateOf keeps them.
            QList<Trip> &trips = m_lists.templates.back().trips;
            const qint64 start = trips.isEmpty() ? 0 : trips.back().endReading;
            trip->endReading += start;
            trip->startReading = start;
            trips.append(std::move(*trip));
            return true;
        }
        // The template's other trips go with it: kept whole only as the file holds them.
        m_templateOpen = false;
        return false;
    default:
        return false;
    }
}

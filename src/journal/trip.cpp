#include "journal/trip.h"

#include <QStringList>

namespace {

constexpr QStringView tripMark = u"'T\t";
constexpr int tripFields = 8;

} // namespace

TripText::TripText(const QString &text)
    : TripText(QString(text))
{
}

TripText::TripText(QString &&text)
    : m_d(text.isEmpty() ? nullptr : new Data(std::move(text)))
{
}

TripText::TripText(const char *utf8)
    : TripText(QString::fromUtf8(utf8))
{
}

const QString &TripText::emptyText()
{
    static const QString empty;
    return empty;
}

QString commentFieldText(const QString &text)
{
    QString field = text;
    for (QChar &c : field) {
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0x2028))
            c = u' ';
    }
    return field;
}

DistanceUnit distanceUnitOf(const QString &unitWord)
{
    return unitWord == u"km" ? DistanceUnit::Kilometre : DistanceUnit::SwedishMile;
}

double distanceInUnit(qint64 tenths, DistanceUnit unit)
{
    // One division of the exact sum, so the day's distance is the nearest number to it.
    return double(tenths) / (unit == DistanceUnit::Kilometre ? 10.0 : 100.0);
}

double tripsDistance(const QList<Trip> &trips, DistanceUnit unit)
{
    qint64 tenths = 0;
    for (const Trip &trip : trips)
        tenths += trip.distanceTenths();
    return distanceInUnit(tenths, unit);
}

QString tripPlaces(const Trip &trip)
{
    if (trip.from.isEmpty() || trip.to.isEmpty())
        return trip.from.text() + trip.to.text();
    return trip.from.text() + u" – " + trip.to.text();
}

QString tripsRoute(const QList<Trip> &trips)
{
    QStringList lines;
    lines.reserve(trips.size());
    for (const Trip &trip : trips)
        lines.append(tripPlaces(trip));
    return lines.join(u'\n');
}

QString readingText(qint64 tenths)
{
    const QString whole = QString::number(tenths / 10);
    return tenths % 10 == 0 ? whole : whole + u'.' + QChar(u'0' + int(tenths % 10));
}

std::optional<qint64> parseReading(QStringView text)
{
    text = text.trimmed();
    const auto *begin = reinterpret_cast<const char16_t *>(text.utf16());
    return parseReadingDigits(begin, begin + text.size());
}

char tripKindLetter(TripKind kind)
{
    switch (kind) {
    case TripKind::Private:
        return 'P';
    case TripKind::Commute:
        return 'C';
    case TripKind::Business:
        break;
    }
    return 'B';
}

std::optional<TripKind> tripKindOfLetter(QChar letter)
{
    if (letter == u'B')
        return TripKind::Business;
    if (letter == u'P')
        return TripKind::Private;
    if (letter == u'C')
        return TripKind::Commute;
    return std::nullopt;
}

QString tripLine(const Trip &trip)
{
    QString line = tripMark.toString();
    line += trip.start.isValid() ? trip.start.toString(u"hh:mm") : QString();
    line += u'\t' + readingText(trip.startReading);
    line += u'\t' + readingText(trip.endReading);
    line += u'\t' + QString(QChar(tripKindLetter(trip.kind)));
    for (const TripText *field : { &trip.from, &trip.to, &trip.purpose, &trip.visited })
        line += u'\t' + commentFieldText(field->text());
    return line;
}

bool isTripLine(QStringView line)
{
    return line.startsWith(tripMark);
}

std::optional<Trip> parseTripLine(QStringView line)
{
    if (!isTripLine(line))
        return std::nullopt;
    const QList<QStringView> fields = line.sliced(tripMark.size()).split(u'\t');
    if (fields.size() != tripFields)
        return std::nullopt;
    Trip trip;
    if (!fields[0].isEmpty()) {
        const std::optional<QTime> start
            = parseTripTime(reinterpret_cast<const char16_t *>(fields[0].utf16()), fields[0].size());
        if (!start)
            return std::nullopt;
        trip.start = *start;
    }
    const std::optional<qint64> start = parseReading(fields[1]);
    const std::optional<qint64> end = parseReading(fields[2]);
    const std::optional<TripKind> kind
        = fields[3].size() == 1 ? tripKindOfLetter(fields[3].front()) : std::optional<TripKind>();
    if (!start || !end || !kind)
        return std::nullopt;
    trip.startReading = *start;
    trip.endReading = *end;
    trip.kind = *kind;
    // Read as they would be written, so that a save gives the same line again; an empty field
    // takes no memory.
    for (auto [field, text] : { std::pair { fields[4], &trip.from }, std::pair { fields[5], &trip.to },
             std::pair { fields[6], &trip.purpose }, std::pair { fields[7], &trip.visited } }) {
        if (!field.isEmpty())
            *text = commentFieldText(field.toString());
    }
    return trip;
}

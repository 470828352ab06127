#include "journal/daytemplate.h"

#include "journal/commentlines.h"
#include "journal/numberformat.h"
#include "journal/unitconversion.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

constexpr QStringView templateMark = u"'M\t";
constexpr QStringView templateTripMark = u"'N\t";
constexpr QChar lineSeparator(0x2028);

QString routeField(QString route)
{
    route.replace(QLatin1StringView("\r\n"), QString(lineSeparator));
    route.replace(u'\r', lineSeparator);
    route.replace(u'\n', lineSeparator);
    route.replace(u'\t', u' ');
    return route;
}

QString routeOfField(QStringView field)
{
    QString route = field.toString();
    route.replace(lineSeparator, u'\n');
    return route;
}

} // namespace

DayTemplate templateOf(const QString &name, const JournalDay &day, DistanceUnit unit)
{
    DayTemplate result;
    result.name = name;
    if (!day.trips.isEmpty()) {
        result.trips = chainedTrips(day.trips, 0);
        return result;
    }
    result.route = day.route;
    result.distanceKm = day.distance < 0 ? noDistance : convertedDistance(day.distance, unit, DistanceUnit::Kilometre);
    return result;
}

double templateDistance(const DayTemplate &dayTemplate, DistanceUnit unit)
{
    if (dayTemplate.distanceKm < 0)
        return noDistance;
    return convertedDistance(dayTemplate.distanceKm, DistanceUnit::Kilometre, unit);
}

QList<Trip> chainedTrips(const QList<Trip> &trips, qint64 startReading)
{
    QList<Trip> chained = trips;
    qint64 reading = startReading;
    for (Trip &trip : chained) {
        const qint64 tenths = std::max<qint64>(0, trip.distanceTenths());
        trip.startReading = reading;
        trip.endReading = reading + tenths;
        reading = trip.endReading;
    }
    return chained;
}

Trip returnTrip(const Trip &trip)
{
    Trip back = trip;
    back.start = QTime();
    back.from = trip.to;
    back.to = trip.from;
    back.startReading = trip.endReading;
    back.endReading = trip.endReading + std::max<qint64>(0, trip.distanceTenths());
    return back;
}

QStringList templateLines(const DayTemplate &dayTemplate)
{
    QStringList lines;
    QString head = templateMark.toString() + commentFieldText(dayTemplate.name) + u'\t';
    if (!dayTemplate.hasTrips() && dayTemplate.distanceKm >= 0)
        head += NumberFormat::toString(dayTemplate.distanceKm, QLocale::c());
    head += u'\t' + (dayTemplate.hasTrips() ? QString() : routeField(dayTemplate.route));
    lines.append(head);
    for (const Trip &trip : dayTemplate.trips) {
        // The trip's own line, less its mark and its start reading.
        Trip distanceOnly = trip;
        distanceOnly.startReading = 0;
        distanceOnly.endReading = std::max<qint64>(0, trip.distanceTenths());
        const QString asTrip = tripLine(distanceOnly);
        QList<QStringView> fields = QStringView(asTrip).sliced(3).split(u'\t');
        fields.removeAt(1);
        QString line = templateTripMark.toString();
        for (qsizetype i = 0; i < fields.size(); ++i)
            line += (i ? QStringLiteral("\t") : QString()) + fields[i].toString();
        lines.append(line);
    }
    return lines;
}

std::optional<DayTemplate> parseTemplateLine(QStringView line)
{
    if (commentLineKind(line) != CommentLineKind::Template)
        return std::nullopt;
    const QList<QStringView> fields = line.sliced(templateMark.size()).split(u'\t');
    DayTemplate result;
    result.name = commentFieldText(fields[0].toString());
    if (result.name.trimmed().isEmpty())
        return std::nullopt;
    if (!fields[1].isEmpty()) {
        bool ok = false;
        const double km = QLocale::c().toDouble(fields[1], &ok);
        if (!ok || !std::isfinite(km) || km < 0)
            return std::nullopt;
        result.distanceKm = km;
    }
    result.route = routeOfField(fields[2]);
    return result;
}

std::optional<Trip> parseTemplateTripLine(QStringView line)
{
    if (commentLineKind(line) != CommentLineKind::TemplateTrip)
        return std::nullopt;
    // The trip line it was made from: its start reading put back as 0.
    const QList<QStringView> fields = line.sliced(templateTripMark.size()).split(u'\t');
    QString asTrip = QStringLiteral("'T\t") + fields[0].toString() + QStringLiteral("\t0");
    for (qsizetype i = 1; i < fields.size(); ++i)
        asTrip += u'\t' + fields[i].toString();
    return parseTripLine(asTrip);
}

const DayTemplate *templateByPrefix(const QList<DayTemplate> &templates, const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    for (const DayTemplate &candidate : templates) {
        if (candidate.name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    for (const DayTemplate &candidate : templates) {
        if (candidate.name.trimmed().startsWith(wanted, Qt::CaseInsensitive))
            return &candidate;
    }
    return nullptr;
}

#include "journal/import/importresult.h"

#include "journal/import/kindrule.h"
#include "journal/journal.h"
#include "journal/journaldisplay.h"

#include <algorithm>
#include <cmath>

void ImportResult::addProblem(ImportProblem problem)
{
    if (problems.size() < problemsKept)
        problems.append(std::move(problem));
    ++problemCount;
}

void ImportResult::fail(ImportProblem problem)
{
    days.clear();
    problems.clear();
    problemCount = 0;
    readCount = 0;
    addProblem(std::move(problem));
}

QString importedText(QString text)
{
    const auto control = [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n'; };
    // Most texts have none; they stay shared.
    if (std::any_of(text.cbegin(), text.cend(), control))
        text.removeIf(control);
    return text;
}

bool fitsDataFile(double distance)
{
    const QString text = journalDistanceText(distance, u'.');
    return text.size() <= 6 && !text.contains(u'e');
}

QDateTime importTime(const QString &text, const QTimeZone &zone)
{
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        return time;
    switch (time.timeSpec()) {
    case Qt::UTC:
        return time.toTimeZone(zone);
    case Qt::LocalTime:
        return QDateTime(time.date(), time.time(), zone);
    default:
        return time;
    }
}

void addDrives(ImportResult &result, QList<ImportedDrive> drives, const ImportOptions &options)
{
    // Stable, so that drives of one minute keep the file's order.
    std::stable_sort(
        drives.begin(), drives.end(), [](const ImportedDrive &a, const ImportedDrive &b) { return a.start < b.start; });
    qint64 reading = options.startReading;
    QDate date;
    for (const ImportedDrive &drive : drives) {
        const QDate driveDate = drive.start.date();
        // The data file writes years in four digits.
        if (driveDate.year() < 1000 || driveDate.year() > 9999) {
            result.addProblem({ drive.line, 0, ImportProblem::Reason::BadTime, drive.start.toString(Qt::ISODate) });
            continue;
        }
        if (!(drive.metres <= maximumDriveMetres)) {
            result.addProblem({ drive.line, 0, ImportProblem::Reason::DistanceTooLong,
                journalDistanceText(std::round(drive.metres / 100) / 10, u'.') });
            continue;
        }
        Trip trip;
        const QTime time = drive.start.time();
        // The data file keeps minutes.
        trip.start = drive.timed && time.isValid() ? QTime(time.hour(), time.minute()) : QTime();
        if (drive.startReading && drive.endReading) {
            trip.startReading = *drive.startReading;
            trip.endReading = *drive.endReading;
        } else {
            trip.startReading = reading;
            trip.endReading = reading + std::llround(drive.metres / 100.0);
        }
        // As far as the data file and the day dialog take readings.
        if (trip.endReading > maximumReading || trip.startReading < 0) {
            result.addProblem({ drive.line, 0, ImportProblem::Reason::BadReadings, readingText(trip.endReading) });
            continue;
        }
        reading = trip.endReading;
        trip.kind = drive.kind.value_or(options.kindsByRule
                ? kindByRule(drive.from, drive.to, driveDate, options.places, options.defaultKind)
                : options.defaultKind);
        trip.from = drive.from;
        trip.to = drive.to;
        trip.purpose = drive.purpose;
        trip.visited = drive.visited;

        if (result.days.isEmpty() || driveDate != date) {
            if (result.days.size() == Journal::maximumDays) {
                result.addProblem({ drive.line, 0, ImportProblem::Reason::JournalFull, QString() });
                break;
            }
            date = driveDate;
            JournalDay day;
            day.year = qint16(date.year());
            day.month = qint16(date.month());
            day.day = qint16(date.day());
            result.days.append(day);
        }
        result.days.last().trips.append(trip);
    }
    summariseTripDays(result, options.unit);
}

void summariseTripDays(ImportResult &result, DistanceUnit unit)
{
    for (JournalDay &day : result.days) {
        if (day.trips.isEmpty())
            continue;
        day.distance = tripsDistance(day.trips, unit);
        day.route = tripsRoute(day.trips);
    }
    result.days.removeIf([&](const JournalDay &day) {
        if (day.trips.isEmpty() || fitsDataFile(day.distance))
            return false;
        result.addProblem({ 0, 0, ImportProblem::Reason::DistanceTooLong, journalDistanceText(day.distance, u'.') });
        return true;
    });
}

#include "print/csvexport.h"

#include "journal/calendar.h"
#include "journal/journal.h"
#include "journal/journaldisplay.h"
#include "journal/numberformat.h"
#include "journal/trip.h"

#include <QSaveFile>

#include <map>

namespace {

constexpr QLatin1StringView recordEnd("\r\n");

// The field as RFC 4180 wants it, every line break inside it written as CR LF, and guarded
// against formulas (csvNeedsGuard).
void appendField(QString &out, const QString &field, QChar separator)
{
    const bool guarded = csvNeedsGuard(field);
    const bool quoted
        = field.contains(separator) || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
    if (!quoted) {
        if (guarded)
            out += csvGuard;
        out += field;
        return;
    }
    out += u'"';
    if (guarded)
        out += csvGuard;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c == u'"') {
            out += QLatin1StringView("\"\"");
        } else if (c == u'\r' || c == u'\n') {
            // CR LF, a lone LF and a lone CR are one line break each.
            out += recordEnd;
            if (c == u'\r' && i + 1 < field.size() && field[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    out += u'"';
}

void appendRecord(QString &out, const QStringList &fields, QChar separator)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += separator;
        appendField(out, fields[i], separator);
    }
    out += recordEnd;
}

void appendTripRows(QString &out, const std::map<qint64, const JournalDay *> &byDate, const CsvRequest &request,
    QChar decimal, QChar separator)
{
    const CsvTripTexts &texts = *request.trips;
    const DistanceUnit unit = distanceUnitOf(request.unitWord);
    const auto reading = [decimal](qint64 tenths) { return readingText(tenths).replace(u'.', decimal); };
    const auto kindName = [&texts](TripKind kind) {
        switch (kind) {
        case TripKind::Private:
            return texts.privateUse;
        case TripKind::Commute:
            return texts.commute;
        case TripKind::Business:
            break;
        }
        return texts.business;
    };
    appendRecord(out, texts.headings, separator);
    for (const auto &[julianDay, day] : byDate) {
        const QString date = journalDateText(*day);
        if (day->trips.isEmpty()) {
            const QString distance = day->distance >= 0 ? journalDistanceText(day->distance, decimal) : QString();
            appendRecord(out, { date, {}, {}, {}, distance, request.unitWord, {}, day->route, {}, {}, {} }, separator);
            continue;
        }
        for (const Trip &trip : day->trips) {
            appendRecord(out,
                { date, trip.start.isValid() ? trip.start.toString(u"hh:mm") : QString(), reading(trip.startReading),
                    reading(trip.endReading), journalDistanceText(distanceInUnit(trip.distanceTenths(), unit), decimal),
                    request.unitWord, kindName(trip.kind), trip.from, trip.to, trip.purpose, trip.visited },
                separator);
        }
    }
}

} // namespace

bool csvNeedsGuard(QStringView field)
{
    if (field.isEmpty())
        return false;
    switch (field.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
    case u'\'':
        return true;
    default:
        return false;
    }
}

QString csvUnguarded(const QString &field)
{
    if (field.startsWith(csvGuard) && csvNeedsGuard(QStringView(field).sliced(1)))
        return field.sliced(1);
    return field;
}

QByteArray csvTableBytes(const QList<QStringList> &records, QChar separator)
{
    QString text;
    for (const QStringList &record : records)
        appendRecord(text, record, separator);
    return "\xEF\xBB\xBF" + text.toUtf8();
}

QChar csvFieldSeparator(const QLocale &numberLocale)
{
    return NumberFormat::decimalSeparator(numberLocale) == u',' ? QChar(u';') : QChar(u',');
}

QByteArray csvBytes(const Journal &journal, const CsvRequest &request)
{
    const QChar decimal = NumberFormat::decimalSeparator(request.numberLocale);
    const QChar separator = csvFieldSeparator(request.numberLocale);

    // The first day of each date of the interval, in date order; one pass over the journal, as an
    // interval may span many years.
    std::map<qint64, const JournalDay *> byDate;
    const qint64 first = request.fromDate.toJulianDay();
    const qint64 last = request.toDate.toJulianDay();
    for (const JournalDay &day : journal.days()) {
        const QDate date(day.year, day.month, day.day);
        if (!date.isValid() || date.toJulianDay() < first || date.toJulianDay() > last)
            continue;
        byDate.try_emplace(date.toJulianDay(), &day);
    }

    QString text;
    if (request.trips) {
        appendTripRows(text, byDate, request, decimal, separator);
        return "\xEF\xBB\xBF" + text.toUtf8();
    }
    const CsvHeadings &h = request.headings;
    text.reserve(qsizetype(byDate.size()) * 64 + 64);
    appendRecord(text, { h.date, h.weekday, h.week, h.distance, h.unit, h.route }, separator);
    for (const auto &[julianDay, day] : byDate) {
        const QDate date = QDate::fromJulianDay(julianDay);
        // Negative distances mark a day without one; they are never shown.
        const QString distance = day->distance >= 0 ? journalDistanceText(day->distance, decimal) : QString();
        appendRecord(text,
            { journalDateText(*day), request.language.dayName(date.dayOfWeek(), QLocale::LongFormat),
                QString::number(Calendar::weekNumber(date, request.weekNumbering)), distance, request.unitWord,
                day->route },
            separator);
    }
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += text.toUtf8();
    return bytes;
}

ExportResult writeCsvFile(const QString &path, const Journal &journal, const CsvRequest &request)
{
    const QByteArray bytes = csvBytes(journal, request);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return ExportResult::failed(file.errorString());
    return ExportResult {};
}

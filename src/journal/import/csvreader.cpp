#include "journal/import/csvreader.h"

#include "journal/journal.h"
#include "journal/journaldisplay.h"
#include "journal/numberformat.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace CsvReader {

namespace {

// The characters the export guards with an apostrophe so that a spreadsheet takes the field as
// text, not as a formula.
bool guarded(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r' || c == u'\'';
}

QString unguarded(const QString &field)
{
    if (field.size() >= 2 && field[0] == u'\'' && guarded(field[1]))
        return field.mid(1);
    return field;
}

std::optional<QDate> isoDate(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    for (const qsizetype i : { 0, 1, 2, 3, 5, 6, 8, 9 }) {
        if (!text[i].isDigit() || text[i].unicode() > u'9')
            return std::nullopt;
    }
    const QDate date(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool isUnitWord(QStringView text)
{
    return text == u"km" || text == u"miles" || text == u"mil";
}

// Tenths of a km in one unit of the mapping.
double tenthsPerUnit(Mapping::Unit unit)
{
    switch (unit) {
    case Mapping::Unit::Kilometre:
        return 10;
    case Mapping::Unit::Mile:
        return 16.09344;
    case Mapping::Unit::SwedishMile:
        return 100;
    }
    return 10;
}

ImportResult tooLarge()
{
    ImportResult result;
    result.fail({ 0, 0, ImportProblem::Reason::FileTooLarge, QString::number(maximumFileSize) });
    return result;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    const QByteArrayView text = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(text);
    if (!utf8.hasError())
        return decoded;
    QStringDecoder windows("windows-1252");
    if (windows.isValid())
        return windows.decode(text);
    return QString::fromLatin1(text);
}

QChar detectSeparator(QStringView text)
{
    int counts[3] = {};
    constexpr char16_t candidates[3] = { u',', u';', u'\t' };
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        for (int i = 0; i < 3; ++i)
            counts[i] += !quoted && c == candidates[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        if (counts[i] > counts[best])
            best = i;
    }
    return QChar(candidates[best]);
}

QList<Record> records(QStringView text, QChar separator, ImportResult &result)
{
    QList<Record> out;
    Record record;
    QString field;
    qsizetype line = 1;
    record.line = 1;
    bool quoted = false;
    bool wasQuoted = false;
    qsizetype quoteLine = 0;
    const auto endField = [&] {
        record.fields.append(field);
        field.clear();
        wasQuoted = false;
    };
    const auto endRecord = [&] {
        const bool lastQuoted = wasQuoted;
        endField();
        // A blank line is no record.
        if (record.fields.size() > 1 || !record.fields[0].isEmpty() || lastQuoted)
            out.append(std::move(record));
        record = Record();
        record.line = line;
    };
    // Raw units: this loop sees every character of the file.
    const char16_t *data = text.utf16();
    const char16_t sep = separator.unicode();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Plain runs of text are taken whole.
        qsizetype end = i;
        if (quoted) {
            while (end < text.size() && data[end] != u'"' && data[end] != u'\r' && data[end] != u'\n')
                ++end;
        } else {
            while (
                end < text.size() && data[end] != sep && data[end] != u'"' && data[end] != u'\r' && data[end] != u'\n')
                ++end;
        }
        if (end > i) {
            field += text.sliced(i, end - i);
            i = end - 1;
            continue;
        }
        const QChar c(data[i]);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && data[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A line break inside quotes is one LF, whichever the file wrote.
                field += u'\n';
                if (c == u'\r' && i + 1 < text.size() && data[i + 1] == u'\n')
                    ++i;
                ++line;
            }
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            quoteLine = line;
        } else if (c == separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && data[i + 1] == u'\n')
                ++i;
            ++line;
            endRecord();
        } else {
            field += c;
        }
    }
    if (quoted) {
        result.addProblem({ quoteLine, 0, ImportProblem::Reason::UnclosedQuote, QString() });
        return out;
    }
    if (!field.isEmpty() || !record.fields.isEmpty() || wasQuoted)
        endRecord();
    return out;
}

std::optional<TripKind> kindOfText(QStringView text)
{
    const QString word = text.trimmed().toString().toLower();
    if (word.isEmpty())
        return std::nullopt;
    if (word.startsWith(u"pend") || word.startsWith(u"comm") || word == u"c")
        return TripKind::Commute;
    if (word.startsWith(u"busi") || word.startsWith(u"tjän") || word == u"b")
        return TripKind::Business;
    if (word.startsWith(u"priv") || word.startsWith(u"pers") || word == u"p")
        return TripKind::Private;
    return std::nullopt;
}

namespace {

// The export's columns: one row per day, or one per trip (a day without trips in one row, its
// route under "from").
constexpr qsizetype dayColumns = 6;
constexpr qsizetype tripColumns = 11;

bool isReadingOrEmpty(QStringView text)
{
    return text.isEmpty() || parseReading(text).has_value();
}

bool isTimeOrEmpty(QStringView text)
{
    return text.isEmpty() || parseTripTime(text.utf16(), text.size()).has_value();
}

// A day's distance as the export wrote it beside its unit word, in the journal's unit; nullopt
// (with the problem reported) when it does not read. An empty field is a day without one.
std::optional<double> ownDistance(
    const Record &row, qsizetype column, QChar decimal, const ImportOptions &options, ImportResult &result)
{
    const QString &distanceText = row.fields[column];
    if (distanceText.isEmpty())
        return noDistance;
    std::optional<double> distance = NumberFormat::toDouble(QStringView(distanceText), decimal);
    if (!distance)
        distance = NumberFormat::toDouble(QStringView(distanceText), decimal == u',' ? u'.' : u',');
    if (!distance || *distance < 0) {
        result.addProblem({ row.line, column + 1, ImportProblem::Reason::BadNumber, distanceText.left(64) });
        return std::nullopt;
    }
    const QString &unitWord = row.fields[column + 1];
    if (!isUnitWord(unitWord)) {
        result.addProblem({ row.line, column + 2, ImportProblem::Reason::BadNumber, unitWord.left(64) });
        return std::nullopt;
    }
    const DistanceUnit unit = distanceUnitOf(unitWord);
    if (unit != options.unit)
        *distance = unit == DistanceUnit::Kilometre ? *distance / 10 : *distance * 10;
    // As the data file will write it (0.02005 mil is 0.2005 km, not 0.20049999999999998; a hand-
    // edited 12.99999999999998 is 13), so that a save keeps what the preview showed.
    distance = NumberFormat::toDouble(QStringView(journalDistanceText(*distance, u'.')), u'.');
    // A text of six characters at most is written no wider than it is.
    if (!distance || ((distanceText.size() > 6 || unit != options.unit) && !fitsDataFile(*distance))) {
        result.addProblem({ row.line, column + 1, ImportProblem::Reason::DistanceTooLong, distanceText.left(64) });
        return std::nullopt;
    }
    return distance;
}

// A trip row of the export; nullopt (with the problem reported) when a field does not read.
std::optional<Trip> ownTrip(const Record &row, const ImportOptions &options, ImportResult &result)
{
    const QStringList &f = row.fields;
    const auto problem = [&](qsizetype column, ImportProblem::Reason reason) {
        result.addProblem({ row.line, column + 1, reason, f[column].left(64) });
        return std::nullopt;
    };
    Trip trip;
    if (!f[1].isEmpty()) {
        const std::optional<QTime> time = parseTripTime(QStringView(f[1]).utf16(), f[1].size());
        if (!time)
            return problem(1, ImportProblem::Reason::BadTime);
        trip.start = *time;
    }
    const std::optional<qint64> start = parseReading(f[2]);
    if (!start)
        return problem(2, ImportProblem::Reason::BadNumber);
    const std::optional<qint64> end = parseReading(f[3]);
    if (!end)
        return problem(3, ImportProblem::Reason::BadNumber);
    if (*end < *start)
        return problem(3, ImportProblem::Reason::BadReadings);
    trip.startReading = *start;
    trip.endReading = *end;
    trip.kind = kindOfText(f[6]).value_or(options.defaultKind);
    trip.from = importedText(unguarded(f[7]));
    trip.to = importedText(unguarded(f[8]));
    trip.purpose = importedText(unguarded(f[9]));
    trip.visited = importedText(unguarded(f[10]));
    return trip;
}

int dateKey(const JournalDay &day)
{
    return (int { day.year } * 100 + day.month) * 100 + day.day;
}

} // namespace

OwnLayout ownLayout(const QByteArray &bytes)
{
    if (bytes.size() > maximumFileSize)
        return OwnLayout::None;
    const QString text = decode(bytes.left(64 * 1024));
    ImportResult ignored;
    const QList<Record> rows = records(text, detectSeparator(text), ignored);
    if (rows.isEmpty())
        return OwnLayout::None;
    const qsizetype columns = rows[0].fields.size();
    if (columns != dayColumns && columns != tripColumns)
        return OwnLayout::None;
    const OwnLayout layout = columns == dayColumns ? OwnLayout::PerDay : OwnLayout::PerTrip;
    if (rows.size() == 1)
        return layout;
    const QStringList &first = rows[1].fields;
    if (first.size() != columns || !isoDate(first[0]))
        return OwnLayout::None;
    if (layout == OwnLayout::PerDay) {
        bool week = false;
        first[2].toInt(&week);
        return week && isUnitWord(first[4]) ? layout : OwnLayout::None;
    }
    return isTimeOrEmpty(first[1]) && isReadingOrEmpty(first[2]) && isReadingOrEmpty(first[3]) && isUnitWord(first[5])
        ? layout
        : OwnLayout::None;
}

bool isOwnExport(const QByteArray &bytes)
{
    return ownLayout(bytes) != OwnLayout::None;
}

ImportResult readOwn(const QByteArray &bytes, const ImportOptions &options)
{
    if (bytes.size() > maximumFileSize)
        return tooLarge();
    ImportResult result;
    const QString text = decode(bytes);
    // The export writes ';' where the decimal separator is a comma.
    const QChar separator = detectSeparator(text);
    const QChar decimal = separator == u';' ? QChar(u',') : QChar(u'.');
    const QList<Record> rows = records(text, separator, result);
    const qsizetype columns = !rows.isEmpty() && rows[0].fields.size() == tripColumns ? tripColumns : dayColumns;
    // Trip rows of one date make one day, wherever a hand-edited file puts them.
    QHash<int, qsizetype> dayWithTripsOf;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const Record &row = rows[r];
        if (row.fields.size() < columns) {
            result.addProblem(
                { row.line, 0, ImportProblem::Reason::MissingField, QString::number(row.fields.size() + 1) });
            continue;
        }
        const std::optional<QDate> date = isoDate(row.fields[0]);
        if (!date) {
            result.addProblem({ row.line, 1, ImportProblem::Reason::BadDate, row.fields[0].left(64) });
            continue;
        }
        JournalDay day;
        day.year = qint16(date->year());
        day.month = qint16(date->month());
        day.day = qint16(date->day());
        // A trip row holds readings; a day without trips has none.
        if (columns == tripColumns && !(row.fields[2].isEmpty() && row.fields[3].isEmpty())) {
            const std::optional<Trip> trip = ownTrip(row, options, result);
            if (!trip)
                continue;
            ++result.readCount;
            if (const auto held = dayWithTripsOf.constFind(dateKey(day)); held != dayWithTripsOf.cend()) {
                result.days[*held].trips.append(*trip);
                continue;
            }
            day.trips.append(*trip);
        } else {
            const std::optional<double> distance
                = ownDistance(row, columns == tripColumns ? 4 : 3, decimal, options, result);
            if (!distance)
                continue;
            day.distance = *distance;
            day.route = importedText(unguarded(row.fields[columns == tripColumns ? 7 : 5]));
            ++result.readCount;
        }
        if (result.days.size() == Journal::maximumDays) {
            result.addProblem({ row.line, 0, ImportProblem::Reason::JournalFull, QString() });
            break;
        }
        if (!day.trips.isEmpty())
            dayWithTripsOf.insert(dateKey(day), result.days.size());
        result.days.append(day);
    }
    // In date order, as the export writes them. A date that a hand-edited file holds both as
    // trips and as a row without readings gives its trips first, so the import takes them and
    // shows the row as a duplicate or a conflict; days of one date keep the file's order.
    std::stable_sort(result.days.begin(), result.days.end(), [](const JournalDay &a, const JournalDay &b) {
        const int left = dateKey(a);
        const int right = dateKey(b);
        return left != right ? left < right : !a.trips.isEmpty() && b.trips.isEmpty();
    });
    summariseTripDays(result, options.unit);
    return result;
}

QDateTime mappedDate(const QString &text, const QString &format)
{
    const bool shortYear = !format.contains(QLatin1StringView("yyyy"));
    QDateTime date = QDateTime::fromString(text, format);
    if (date.isValid() && shortYear && date.date().year() < 1950)
        date = date.addYears(100);
    // Files with two-digit years often hold four-digit ones too.
    if (!date.isValid() && shortYear) {
        QString longYearFormat = format;
        longYearFormat.replace(QLatin1StringView("yy"), QLatin1StringView("yyyy"));
        date = QDateTime::fromString(text, longYearFormat);
    }
    return date;
}

ImportResult readMapped(const QByteArray &bytes, const Mapping &mapping, const ImportOptions &options)
{
    if (bytes.size() > maximumFileSize)
        return tooLarge();
    ImportResult result;
    const QString text = decode(bytes);
    const QChar separator = mapping.separator.isNull() ? detectSeparator(text) : mapping.separator;
    const QList<Record> rows = records(text, separator, result);
    const bool dateHasTime = mapping.dateFormat.contains(u'H') || mapping.dateFormat.contains(u'h');
    const double perUnit = tenthsPerUnit(mapping.unit);
    QList<ImportedDrive> drives;
    for (qsizetype r = mapping.header ? 1 : 0; r < rows.size(); ++r) {
        const Record &row = rows[r];
        const auto field = [&](int column) {
            return column >= 0 && column < row.fields.size() ? row.fields[column].trimmed() : QString();
        };
        const auto problem = [&](ImportProblem::Reason reason, int column, const QString &detail) {
            result.addProblem({ row.line, column + 1, reason, detail.left(64) });
        };
        if (mapping.date < 0 || mapping.date >= row.fields.size()) {
            problem(ImportProblem::Reason::MissingField, mapping.date, QString::number(mapping.date + 1));
            continue;
        }
        const QDateTime start = mappedDate(field(mapping.date), mapping.dateFormat);
        if (!start.isValid()) {
            problem(ImportProblem::Reason::BadDate, mapping.date, field(mapping.date));
            continue;
        }
        QTime time = dateHasTime ? start.time() : QTime();
        if (mapping.time >= 0 && !field(mapping.time).isEmpty()) {
            time = QTime::fromString(field(mapping.time), mapping.timeFormat);
            if (!time.isValid()) {
                problem(ImportProblem::Reason::BadTime, mapping.time, field(mapping.time));
                continue;
            }
        }
        ImportedDrive drive;
        drive.start = QDateTime(start.date(), time.isValid() ? time : QTime(0, 0), options.zone);
        drive.timed = time.isValid();
        drive.line = row.line;

        const auto number = [&](int column) -> std::optional<double> {
            const QString value = field(column);
            if (column < 0 || value.isEmpty())
                return std::nullopt;
            const std::optional<double> read = NumberFormat::toDouble(QStringView(value), mapping.decimalSeparator);
            if (!read || *read < 0 || *read > 1e9) {
                problem(ImportProblem::Reason::BadNumber, column, value);
                return std::optional<double>(-1);
            }
            return read;
        };
        const std::optional<double> startReading = number(mapping.startReading);
        const std::optional<double> endReading = number(mapping.endReading);
        const std::optional<double> distance = number(mapping.distance);
        if ((startReading && *startReading < 0) || (endReading && *endReading < 0) || (distance && *distance < 0))
            continue;
        if (startReading && endReading) {
            drive.startReading = std::llround(*startReading * perUnit);
            drive.endReading = std::llround(*endReading * perUnit);
            if (*drive.endReading < *drive.startReading) {
                problem(ImportProblem::Reason::BadReadings, mapping.endReading, field(mapping.endReading));
                continue;
            }
        } else if (distance) {
            drive.metres = *distance * perUnit * 100;
        } else {
            const int missing
                = mapping.distance >= 0 ? mapping.distance : (startReading ? mapping.endReading : mapping.startReading);
            problem(ImportProblem::Reason::MissingField, missing, QString::number(missing + 1));
            continue;
        }
        drive.from = importedText(field(mapping.from));
        drive.to = importedText(field(mapping.to));
        drive.purpose = importedText(field(mapping.purpose));
        drive.visited = importedText(field(mapping.visited));
        if (mapping.kind >= 0)
            drive.kind = kindOfText(field(mapping.kind));
        drives.append(drive);
        ++result.readCount;
    }
    addDrives(result, std::move(drives), options);
    return result;
}

} // namespace CsvReader

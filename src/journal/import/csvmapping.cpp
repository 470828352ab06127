/*
 * Works out how the columns of a CSV file map to journal fields and stores that mapping as a line
 * of text. The sample function cuts the first lines from the bytes and reads them into rows. From
 * those rows guess chooses columns by their names, then formats, decimal separator and unit by the
 * values and names in them, while layoutKey turns the first row into a key. toText and fromText
 * are a pair: they share the column table and the unit words, and fromText refuses a whole text
 * when one part does not fit.
 */
#include "journal/import/csvmapping.h"

#include <QCryptographicHash>
#include <QTime>
#include <QUrl>

#include <algorithm>
#include <array>
#include <functional>

namespace CsvMapping {

namespace {

// A column name as words: "START_DATE*" is "start date".
QString words(const QString &name)
{
    // Each run of other characters becomes one space, and none is lost at the ends because the
    // result is trimmed and then given one space on both sides. Those outer spaces let namedAs
    // find whole words, the first and last included.
    QString out;
    for (const QChar c : name.toLower()) {
        if (c.isLetterOrNumber())
            out += c;
        else if (!out.endsWith(u' '))
            out += u' ';
    }
    return u' ' + out.trimmed() + u' ';
}

// True when one of the keywords stands in the name as whole words: "mil" matches "Sträcka (mil)"
// but not "mileage". Keywords must be in lower case with single spaces, since the name is brought
// to that form before the comparison.
bool namedAs(const QString &name, std::initializer_list<const char *> keywords)
{
    const QString spaced = words(name);
    return std::any_of(keywords.begin(), keywords.end(),
        [&](const char *keyword) { return spaced.contains(u' ' + QString::fromUtf8(keyword) + u' '); });
}

// The values of one column in the rows after the header.
QStringList valuesOf(const Sample &sample, int column, bool header)
{
    // Blank cells and rows too short for the column are left out, so a count of all values means
    // all that are filled in. A column of -1 gives an empty list, which lets callers pass a column
    // that was not found.
    QStringList values;
    for (qsizetype r = header ? 1 : 0; r < sample.rows.size(); ++r) {
        if (column >= 0 && column < sample.rows[r].size() && !sample.rows[r][column].trimmed().isEmpty())
            values.append(sample.rows[r][column].trimmed());
    }
    return values;
}

qsizetype readCount(const QStringList &values, const std::function<bool(const QString &)> &reads)
{
    return std::count_if(values.begin(), values.end(), reads);
}

// The year limits reject a format that parses a value but gets the century wrong: a date read as
// 1926 does not count, one read as 2026 does.
bool plausibleDate(const QString &value, const QString &format)
{
    const QDateTime date = CsvReader::mappedDate(value, format);
    return date.isValid() && date.date().year() >= 1950 && date.date().year() <= 2100;
}

// The first of the formats that reads the most values; the first format when none reads any.
QString bestFormat(const QStringList &formats, const QStringList &values,
    const std::function<bool(const QString &, const QString &)> &reads)
{
    QString best = formats.front();
    qsizetype bestCount = 0;
    for (const QString &format : formats) {
        const qsizetype count = readCount(values, [&](const QString &value) { return reads(value, format); });
        // Strictly more is needed to replace the best, so on a tie the earlier format stays and
        // the order of the list is the order of preference. With counts 3, 5, 5 the second format
        // wins.
        if (count > bestCount) {
            best = format;
            bestCount = count;
        }
    }
    return best;
}

const QStringList timeFormats { QStringLiteral("H:mm"), QStringLiteral("H:mm:ss"), QStringLiteral("h:mm AP"),
    QStringLiteral("h:mm:ss AP") };

} // namespace

// Reads at most rowsWanted lines. A quoted field may span lines, so there can be fewer rows than
// lines.
Sample sample(const QByteArray &bytes, qsizetype rowsWanted)
{
    // The first lines; records are read from them, so that a mapping tried on the bytes reads the
    // rows shown.
    const auto firstLines = [&bytes](qsizetype lines) {
        // The end moves just past each line feed, so the cut keeps whole lines: two lines of
        // "a\nb\nc" are "a\nb\n". A last line without a line feed runs to the end of the bytes.
        qsizetype end = 0;
        for (qsizetype line = 0; line < lines && end < bytes.size(); ++line) {
            const qsizetype next = bytes.indexOf('\n', end);
            end = next < 0 ? bytes.size() : next + 1;
        }
        return bytes.left(end);
    };
    Sample result;
    result.bytes = firstLines(rowsWanted);
    QString text = CsvReader::decode(result.bytes);
    result.separator = CsvReader::detectSeparator(text);
    ImportResult cut;
    QList<CsvReader::Record> records = CsvReader::records(text, result.separator, cut);
    // A quoted field the cut ends inside: the sample ends before its record.
    if (!cut.problems.isEmpty()) {
        result.bytes = firstLines(cut.problems.front().line - 1);
        text = CsvReader::decode(result.bytes);
        records = CsvReader::records(text, result.separator, cut);
    }
    for (const CsvReader::Record &record : records)
        result.rows.append(record.fields);
    return result;
}

// The order matters: bestFormat prefers the earlier of two formats that read equally many values,
// so the day-first slash formats stand before the month-first ones. The list must not be empty, as
// bestFormat starts from its front.
QStringList dateFormats()
{
    return { QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"), QStringLiteral("d.M.yyyy"), QStringLiteral("d.M.yyyy H:mm"),
        QStringLiteral("d/M/yyyy"), QStringLiteral("d/M/yyyy H:mm"), QStringLiteral("M/d/yy"),
        QStringLiteral("M/d/yy H:mm"), QStringLiteral("M/d/yyyy h:mm AP"), QStringLiteral("yyyy/MM/dd"),
        QStringLiteral("yyyyMMdd") };
}

// Fills a mapping from the sample's first row and values. What it cannot tell keeps the default of
// Mapping, and a sample without rows gets only its separator.
CsvReader::Mapping guess(const Sample &sample)
{
    CsvReader::Mapping mapping;
    mapping.separator = sample.separator;
    if (sample.rows.isEmpty())
        return mapping;
    const QStringList &names = sample.rows.front();
    QList<bool> taken(names.size(), false);
    // Gives the target the leftmost matching column that no earlier call took. A column serves one
    // field, so the order of the calls below decides who gets a name that fits several.
    const auto find = [&](int &target, const std::function<bool(const QString &)> &matches) {
        for (int c = 0; c < names.size() && target < 0; ++c) {
            if (!taken[c] && matches(names[c])) {
                target = c;
                taken[c] = true;
            }
        }
    };
    const auto odometer = [](const QString &name) {
        return namedAs(name, { "odometer", "odo", "mätare", "mätarställning", "reading", "mileage" });
    };
    // The readings come before from and to, whose words overlap with theirs: "Start odometer"
    // would otherwise be taken as from because of "start".
    find(mapping.startReading, [&](const QString &n) {
        return odometer(n) && namedAs(n, { "start", "begin", "from", "från", "out" });
    });
    find(mapping.endReading, [&](const QString &n) {
        return odometer(n) && namedAs(n, { "end", "stop", "slut", "to", "till", "in" });
    });
    // Date and time also go before from, since "Start date" and "Start time" hold the word "start"
    // too.
    find(mapping.date, [](const QString &n) { return namedAs(n, { "date", "datum", "day", "dag", "start date" }); });
    find(mapping.time, [](const QString &n) { return namedAs(n, { "time", "tid", "klockslag", "start time" }); });
    find(mapping.distance, [](const QString &n) {
        return namedAs(n,
            { "distance", "miles", "mi", "km", "kilometres", "kilometers", "mil", "sträcka", "körsträcka", "length",
                "längd" });
    });
    find(mapping.from, [](const QString &n) {
        return namedAs(n, { "from", "från", "start", "origin", "departure", "start location", "startplats" });
    });
    find(mapping.to, [](const QString &n) {
        return namedAs(n, { "to", "till", "stop", "destination", "arrival", "end location", "slutplats", "mål" });
    });
    find(mapping.purpose, [](const QString &n) {
        return namedAs(n,
            { "purpose", "ärende", "syfte", "reason", "note", "notes", "comment", "anteckning", "description",
                "beskrivning" });
    });
    find(mapping.kind, [](const QString &n) { return namedAs(n, { "kind", "category", "type", "typ", "kategori" }); });
    find(mapping.visited, [](const QString &n) {
        return namedAs(n, { "visited", "besökt", "customer", "client", "kund" });
    });

    // A first row whose date column reads as a date is no header.
    const QStringList formats = dateFormats();
    if (mapping.date < 0) {
        // Without names, the first column whose values read as dates.
        for (int c = 0; c < names.size() && mapping.date < 0; ++c) {
            // The first row is included here, so a column with a heading that is no date fails the
            // test below.
            const QStringList values = valuesOf(sample, c, false);
            for (const QString &format : formats) {
                // One format must read every value in the column. Without the check for an empty
                // list, a blank column would pass with 0 of 0.
                if (!values.isEmpty()
                    && readCount(values, [&](const QString &v) { return plausibleDate(v, format); }) == values.size()) {
                    mapping.date = c;
                    break;
                }
            }
        }
        if (mapping.date >= 0 && mapping.date < names.size()) {
            mapping.header = !std::any_of(formats.begin(), formats.end(),
                [&](const QString &format) { return plausibleDate(names[mapping.date].trimmed(), format); });
        }
    }
    // Without a date column the list of values is empty and the first format is chosen.
    mapping.dateFormat = bestFormat(formats, valuesOf(sample, mapping.date, mapping.header), plausibleDate);
    if (mapping.time >= 0) {
        mapping.timeFormat = bestFormat(timeFormats, valuesOf(sample, mapping.time, mapping.header),
            [](const QString &value, const QString &format) { return QTime::fromString(value, format).isValid(); });
    }

    // A decimal comma where numbers hold commas and no points.
    QStringList numbers;
    for (const int column : { mapping.distance, mapping.startReading, mapping.endReading })
        numbers += valuesOf(sample, column, mapping.header);
    const bool commas = std::any_of(numbers.begin(), numbers.end(), [](const QString &v) { return v.contains(u','); });
    const bool points = std::any_of(numbers.begin(), numbers.end(), [](const QString &v) { return v.contains(u'.'); });
    // "12,5" alone gives a comma; "1,234.5" holds both, so its comma is not the decimal one and
    // the point stays.
    mapping.decimalSeparator = commas && !points ? QChar(u',') : QChar(u'.');

    // The unit is read from the heading of the distance, or of the start reading when there is no
    // distance column. Without a header that cell is data, so the unit is left at its default.
    const int unitColumn = mapping.distance >= 0 ? mapping.distance : mapping.startReading;
    if (unitColumn >= 0 && mapping.header) {
        const QString &name = names[unitColumn];
        if (namedAs(name, { "miles", "mile", "mi", "mileage" }))
            mapping.unit = CsvReader::Mapping::Unit::Mile;
        else if (namedAs(name, { "mil" }))
            mapping.unit = CsvReader::Mapping::Unit::SwedishMile;
    }
    return mapping;
}

QString layoutKey(const Sample &sample)
{
    // The unit separator character keeps the cell borders in the key: "ab", "c" and "a", "bc"
    // would otherwise join to the same text. Cells go in unchanged, so a difference in case or
    // spaces gives another key.
    const QString first = sample.rows.isEmpty() ? QString() : sample.rows.front().join(QChar(0x1f));
    return QString::fromLatin1(QCryptographicHash::hash(first.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

namespace {

// Ties a key in the stored text to the member of Mapping that holds its column, so that toText and
// fromText work from one table. Changing a name makes fromText refuse texts stored with the old
// one.
struct ColumnField {
    const char *name;
    int CsvReader::Mapping::*column;
};

constexpr std::array<ColumnField, 10> columnFields { {
    { "date", &CsvReader::Mapping::date },
    { "time", &CsvReader::Mapping::time },
    { "start", &CsvReader::Mapping::startReading },
    { "end", &CsvReader::Mapping::endReading },
    { "distance", &CsvReader::Mapping::distance },
    { "from", &CsvReader::Mapping::from },
    { "to", &CsvReader::Mapping::to },
    { "purpose", &CsvReader::Mapping::purpose },
    { "kind", &CsvReader::Mapping::kind },
    { "visited", &CsvReader::Mapping::visited },
} };

QString unitName(CsvReader::Mapping::Unit unit)
{
    switch (unit) {
    case CsvReader::Mapping::Unit::Mile:
        return QStringLiteral("mile");
    case CsvReader::Mapping::Unit::SwedishMile:
        return QStringLiteral("mil");
    case CsvReader::Mapping::Unit::Kilometre:
        break;
    }
    return QStringLiteral("km");
}

// Encodes the characters that divide the text, so fromText can split on them before decoding: a
// separator of ";" is stored as "%3B".
QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

// Gives text such as "date=0;time=-1;...", where -1 means that the field has no column.
QString toText(const CsvReader::Mapping &mapping)
{
    QStringList parts;
    for (const ColumnField &field : columnFields)
        parts.append(QString::fromLatin1(field.name) + u'=' + QString::number(mapping.*field.column));
    parts.append(QStringLiteral("date-format=") + encoded(mapping.dateFormat));
    parts.append(QStringLiteral("time-format=") + encoded(mapping.timeFormat));
    parts.append(QStringLiteral("decimal=") + encoded(QString(mapping.decimalSeparator)));
    parts.append(QStringLiteral("unit=") + unitName(mapping.unit));
    parts.append(QStringLiteral("separator=") + encoded(QString(mapping.separator)));
    parts.append(QStringLiteral("header=") + (mapping.header ? u'1' : u'0'));
    return parts.join(u';');
}

// Reads the text of toText for a file with the given number of columns. Parts may come in any
// order, but an unknown key, a value outside those accepted or a wrong number of parts gives
// nullopt.
std::optional<CsvReader::Mapping> fromText(const QString &text, qsizetype columns)
{
    CsvReader::Mapping mapping;
    qsizetype seen = 0;
    for (const QString &part : text.split(u';')) {
        const qsizetype equals = part.indexOf(u'=');
        // Refuses a part without "=" (-1) and one with an empty key (0). An empty text ends here
        // too, as it splits into one empty part.
        if (equals <= 0)
            return std::nullopt;
        const QString key = part.left(equals);
        const QString value = QUrl::fromPercentEncoding(part.mid(equals + 1).toLatin1());
        const auto field = std::find_if(columnFields.begin(), columnFields.end(),
            [&](const ColumnField &f) { return key == QLatin1StringView(f.name); });
        if (field != columnFields.end()) {
            bool ok = false;
            const int column = value.toInt(&ok);
            // With 4 columns, -1 to 3 are accepted, so a stored mapping cannot point past the
            // columns of the file at hand.
            if (!ok || column < -1 || column >= columns)
                return std::nullopt;
            mapping.*field->column = column;
        } else if (key == u"date-format") {
            mapping.dateFormat = value;
        } else if (key == u"time-format") {
            mapping.timeFormat = value;
        } else if (key == u"decimal" && (value == u"." || value == u",")) {
            mapping.decimalSeparator = value[0];
        } else if (key == u"unit" && (value == u"km" || value == u"mile" || value == u"mil")) {
            mapping.unit = value == u"km" ? CsvReader::Mapping::Unit::Kilometre
                : value == u"mile"        ? CsvReader::Mapping::Unit::Mile
                                          : CsvReader::Mapping::Unit::SwedishMile;
        } else if (key == u"separator" && (value == u"," || value == u";" || value == u"\t")) {
            mapping.separator = value[0];
        } else if (key == u"header" && (value == u"1" || value == u"0")) {
            mapping.header = value == u"1";
        } else {
            return std::nullopt;
        }
        ++seen;
    }
    // Ten columns and six settings make 16 parts. A setting added to toText needs a branch above
    // and a higher number here, or its own output is refused.
    if (seen != qsizetype(columnFields.size()) + 6)
        return std::nullopt;
    return mapping;
}

} // namespace CsvMapping

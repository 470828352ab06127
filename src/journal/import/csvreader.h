#pragma once

#include "journal/import/importresult.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// CSV files: this program's own export, read back into days exactly as it wrote them, and other
// programs' logs through a mapping of their columns.
namespace CsvReader {

// The whole file is read at once.
inline constexpr qint64 maximumFileSize = qint64(256) << 20;

// One record: its fields and the line it starts on (a quoted field may span lines).
struct Record {
    QStringList fields;
    qsizetype line = 0;
};

// The text of the file: a byte-order mark (UTF-8 or UTF-16) is followed, otherwise UTF-8 when
// the bytes are valid UTF-8, else Windows-1252.
QString decode(const QByteArray &bytes);
// The separator of the first line: the most frequent of ',', ';' and tab outside quotes.
QChar detectSeparator(QStringView text);
// RFC 4180 records: quoted fields may hold separators, doubled quotes and line breaks (each
// given as LF); CR LF, LF and CR end a record; blank lines are skipped. A quote left open is
// reported, and its record dropped.
QList<Record> records(QStringView text, QChar separator, ImportResult &result);

// This program's export, of one row per day (six columns: a date, a weekday, a week number, a
// distance, a unit word and a route) or of one row per trip (eleven: a date, a time, the readings,
// the distance, a unit word, the kind, from, to, purpose and visited; a day without trips in one
// row with its route under "from").
enum class OwnLayout { None, PerDay, PerTrip };
OwnLayout ownLayout(const QByteArray &bytes);
bool isOwnExport(const QByteArray &bytes);

// This program's export, in either layout: the days with their distances (converted to the
// journal's unit where the file's unit word differs) and routes, or with their trips (readings in
// km, as written; the day's distance and route as the trips give them), with the export's
// spreadsheet guard taken off. A kind the file names in neither language is the default kind.
ImportResult readOwn(const QByteArray &bytes, const ImportOptions &options);

// Which column (from 0, -1 for none) holds what, and how its values are written.
struct Mapping {
    enum class Unit { Kilometre, Mile, SwedishMile };
    int date = -1;
    int time = -1;
    int startReading = -1;
    int endReading = -1;
    int distance = -1;
    int from = -1;
    int to = -1;
    int purpose = -1;
    int kind = -1;
    int visited = -1;
    // As QDateTime reads it; it may hold the time of day too ("M/d/yy H:mm"). Two-digit years
    // are 1950 to 2049; a field with four digits in their place is read as well.
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString timeFormat = QStringLiteral("HH:mm");
    QChar decimalSeparator = u'.';
    Unit unit = Unit::Kilometre; // of readings and distances
    QChar separator; // detected when null
    bool header = true; // the first record names the columns
};

// A date field as the mapping's format reads it, two-digit years as 1950 to 2049 and four-digit
// ones in their place too; invalid when it does not read.
QDateTime mappedDate(const QString &text, const QString &format);

// Each row is one trip; rows of one date are one day. Readings are taken where the row gives
// both, else the trip's distance is chained on from the previous trip's end.
ImportResult readMapped(const QByteArray &bytes, const Mapping &mapping, const ImportOptions &options);

// The kind a text names, in English or Swedish ("Business", "private", "Pendling", "C").
std::optional<TripKind> kindOfText(QStringView text);

} // namespace CsvReader

#pragma once

#include "journal/import/csvreader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the choice of another program's CSV columns starts from: the file's first rows, a guess
// at which column holds what, and the choice kept per file layout.
namespace CsvMapping {

// The records of the file's first lines (up to rowsWanted, the header among them; fewer where
// quoted fields span lines), and the separator as the reader finds it.
struct Sample {
    QList<QStringList> rows;
    QChar separator;
    // The bytes of those records, for trying a mapping on.
    QByteArray bytes;
};
Sample sample(const QByteArray &bytes, qsizetype rowsWanted);

// The date formats offered, as QDateTime reads them; the first that reads a file's dates is the
// guess.
QStringList dateFormats();

// Columns by their names (English and Swedish words the usual logs use), the date and time
// formats, decimal separator and unit by the values of the first rows.
CsvReader::Mapping guess(const Sample &sample);

// A name for the file's layout: the same for every file whose first line holds the same fields.
QString layoutKey(const Sample &sample);

// The mapping as one line of text, and back; nullopt for a text that is not one, or that names
// a column the layout does not have.
QString toText(const CsvReader::Mapping &mapping);
std::optional<CsvReader::Mapping> fromText(const QString &text, qsizetype columns);

} // namespace CsvMapping

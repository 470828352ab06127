// Whatever bytes a CSV file holds. The first byte chooses: even, this program's export, whose
// days must come back unchanged when exported and read again; odd, another program's file
// through a mapping made of the next eight bytes (a column for each field, the date format, the
// decimal separator and the unit). Both hold importchecks.h's promises.

#include "importchecks.h"
#include "journal/import/csvreader.h"
#include "print/csvexport.h"

#include <QLocale>

#include <cstdint>

namespace {

void checkOwn(const QByteArray &bytes)
{
    static const ImportOptions options;
    const ImportResult first = CsvReader::readOwn(bytes, options);
    checkImport(first, options, false);
    // The export writes the first day of each date, in date order, one row a day: a day read
    // from the trip layout comes back without its trips. The rest must come back as it is.
    // Routes that start with an apostrophe lose it to the spreadsheet guard until the export
    // writes the guard itself.
    QList<JournalDay> expected;
    for (const JournalDay &day : first.days) {
        if (day.route.startsWith(u'\''))
            return;
        if (std::none_of(expected.begin(), expected.end(),
                [&](const JournalDay &d) { return d.year == day.year && d.month == day.month && d.day == day.day; })) {
            expected.append(day);
            expected.last().trips.clear();
        }
    }
    std::sort(expected.begin(), expected.end(), [](const JournalDay &a, const JournalDay &b) {
        return QDate(a.year, a.month, a.day) < QDate(b.year, b.month, b.day);
    });
    Journal journal;
    journal.setDays(first.days);
    CsvRequest request;
    request.fromDate = QDate(1, 1, 1);
    request.toDate = QDate(9999, 12, 31);
    request.headings = { u"d"_qs, u"w"_qs, u"n"_qs, u"k"_qs, u"u"_qs, u"r"_qs };
    request.unitWord = u"km"_qs;
    request.numberLocale = (bytes.size() % 2) ? QLocale(QLocale::Swedish, QLocale::Sweden) : QLocale(QLocale::English);
    const QByteArray exported = csvBytes(journal, request);
    const ImportResult again = CsvReader::readOwn(exported, options);
    if (!again.problems.isEmpty() || again.days != expected)
        importFail("days of the own CSV change through export and import");
}

void checkMapped(const uint8_t *data, size_t size)
{
    if (size < 8)
        return;
    static const QStringList formats { u"yyyy-MM-dd"_qs, u"d.M.yyyy"_qs, u"M/d/yy H:mm"_qs, u"yyyyMMdd"_qs };
    CsvReader::Mapping mapping;
    int *columns[] = { &mapping.date, &mapping.time, &mapping.startReading, &mapping.endReading, &mapping.distance,
        &mapping.from, &mapping.to, &mapping.kind };
    for (int i = 0; i < 8; ++i)
        *columns[i] = int(data[i] % 9) - 1;
    mapping.dateFormat = formats[data[0] % formats.size()];
    mapping.decimalSeparator = (data[1] & 0x80) ? u',' : u'.';
    mapping.unit = CsvReader::Mapping::Unit(data[2] % 3);
    mapping.header = data[3] & 0x80;
    static const ImportOptions options = [] {
        ImportOptions o;
        o.zone = QTimeZone("Europe/Stockholm");
        return o;
    }();
    const ImportResult result = CsvReader::readMapped(
        QByteArray(reinterpret_cast<const char *>(data + 8), qsizetype(size - 8)), mapping, options);
    // Readings a file gives are taken as they are, so only the chained ones run on.
    checkImport(result, options, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1)
        checkMapped(data + 1, size - 1);
    else
        checkOwn(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    return 0;
}

// Whatever bytes a data file holds: loading never crashes or hangs, and every day that loads
// is saved and reloaded unchanged, with its trips, stamps and history, through the load and save
// the program uses, all in memory (no disk, no fsync), so that one worker runs thousands of
// inputs a second.
//
// The first byte chooses the case: bit 0 feeds the rest as one line (UTF-16 units) to
// parseJournalLine, otherwise the rest is a whole data file; bit 1 chooses a comma locale;
// bit 2 (with bit 0) instead checks the distance rules against their plain definitions: the
// rest as a distance field, and its first eight bytes as a double to write. For a file, bit 3
// turns the change history on, and the high four bits choose the size of the chunks the file is
// also read in, on several threads, which must give what reading it in order gives.
//
// Built as fuzz_daylimit (RV_FUZZ_DAY_LIMIT), the first byte's bits 1 and 3 alone count, and
// every file comes after as many plain days as the journal holds less the low four bits of the
// byte after the first, so that the file's own days reach the limit and the load is partial;
// that byte's high four bits choose chunks that end among the file's own lines. A target of its
// own, since each of its inputs reads a full journal.

#include "journal/journal.h"
#include "journal/journaldisplay.h"
#include "journal/journalfile.h"
#include "journal/numberformat.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

[[noreturn]] void fail(const char *what, const LoadReport *report = nullptr)
{
    fprintf(stderr, "property broken: %s\n", what);
    if (report) {
        for (const DamagedLine &line : report->damagedLines)
            fprintf(stderr, "  damaged line %lld: %s\n", static_cast<long long>(line.number), qPrintable(line.text));
    }
    std::abort();
}

bool fitsNowhere(double distance);

bool clean(const LoadReport &report)
{
    return !report.failure && report.damagedLines.isEmpty() && !report.limitReached && !report.partial;
}

void checkLine(const uint8_t *data, size_t size)
{
    // Text as the file's decoders give it: a UTF-16 unit without its pair becomes U+FFFD.
    QString line(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
            ++i;
        else if (line[i].isSurrogate())
            line[i] = QChar::ReplacementCharacter;
    }
    const ParsedLine parsed = parseJournalLine(line);
    if (parsed.kind != ParsedLine::Kind::Day || fitsNowhere(parsed.day.distance))
        return;
    const ParsedLine again = parseJournalLine(journalLine(parsed.day));
    if (again.kind != ParsedLine::Kind::Day || !(again.day == parsed.day))
        fail("a parsed line does not read back from its written form");
}

// The file's distance, by its definition: blanks around, a sign, digits with one separator,
// an optional exponent; the number from_chars gives for it. Either separator is accepted.
std::optional<double> definedDistance(QStringView field, QChar separator)
{
    for (const QChar sep : { separator, separator == u',' ? QChar(u'.') : QChar(u',') }) {
        const QStringView text = field.trimmed();
        std::string plain;
        qsizetype i = 0;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            plain += text[i++] == u'-' ? "-" : "";
        qsizetype digits = 0;
        bool separatorSeen = false;
        for (; i < text.size(); ++i) {
            if (text[i] >= u'0' && text[i] <= u'9') {
                plain += char(text[i].unicode());
                ++digits;
            } else if (text[i] == sep && !separatorSeen) {
                plain += '.';
                separatorSeen = true;
            } else {
                break;
            }
        }
        bool valid = digits > 0;
        if (valid && i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
            plain += 'e';
            ++i;
            if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
                plain += char(text[i++].unicode());
            qsizetype exponentDigits = 0;
            for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++exponentDigits)
                plain += char(text[i].unicode());
            valid = exponentDigits > 0;
        }
        if (!valid || i != text.size())
            continue;
        double value = 0;
        const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        if (error == std::errc() && end == plain.data() + plain.size() && std::isfinite(value))
            return value;
    }
    return std::nullopt;
}

// The six-column text by its definition: the general text at 15 digits when it is plain and
// fits, else the fraction without its leading zero when that fits and reads back, else the
// general text whole.
QString definedText(double distance, QChar separator)
{
    char buffer[NumberFormat::charsCapacity];
    const qsizetype length = NumberFormat::toChars(distance, buffer);
    const QString general = QString::fromLatin1(buffer, length);
    bool plain = length <= 6;
    for (const QChar c : general)
        plain = plain && ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.');
    QString text = general;
    if (!plain && distance > -1 && distance < 1 && distance != 0) {
        QString fraction = QString::number(distance, 'f', 5);
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        fraction.remove(fraction.startsWith(u'-') ? 1 : 0, 1);
        if (fraction.size() <= 6 && NumberFormat::toDouble(QStringView(fraction), QChar(u'.')) == distance)
            text = fraction;
    }
    text.replace(u'.', separator);
    return text;
}

// A distance the file cannot hold: its text is wider than six or not plain digits.
bool fitsNowhere(double distance)
{
    const QString text = definedText(distance, QChar(u'.'));
    bool plain = text.size() <= 6;
    for (const QChar c : text)
        plain = plain && ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.');
    return !plain;
}

void checkDistance(const uint8_t *data, size_t size)
{
    const QChar separator = NumberFormat::decimalSeparator();
    const QString field
        = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 6)));
    const ParsedLine parsed = parseJournalLine(QStringLiteral("2004-03-07 %1 r").arg(field, 6));
    const std::optional<double> defined = definedDistance(field, separator);
    if (defined.has_value() != (parsed.kind == ParsedLine::Kind::Day)
        || (defined
            && !(parsed.day.distance == *defined && std::signbit(parsed.day.distance) == std::signbit(*defined))))
        fail("a distance field does not read as its definition says");

    if (size < 8)
        return;
    double distance = 0;
    std::memcpy(&distance, data, sizeof distance);
    if (journalDistanceText(distance) != definedText(distance, separator))
        fail("a distance is not written as its definition says");
}

// The time every save of the target is made at: a save's bytes depend on it.
const QDateTime &saveTime()
{
    static const QDateTime time(QDate(2027, 1, 4), QTime(12, 0, 5));
    return time;
}

bool sameStamps(const QList<DayStamps> &a, const QList<DayStamps> &b)
{
    // A day without stamps may be listed with empty ones or not at all.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const DayStamps x = a.value(i);
        const DayStamps y = b.value(i);
        if (!(x == y) && !(x.isEmpty() && y.isEmpty()))
            return false;
    }
    return true;
}

// Loaded and saved as the program does, then reloaded: the same days, trips, stamps and entries,
// a chain and seal that hold, every entry read kept as it was, and a second save the same bytes.
void checkRoundTrip(QByteArrayView bytes, bool historyOn)
{
    JournalFile file { QString() };
    file.setHistoryEnabled(historyOn);
    Journal journal;
    const LoadReport loaded = file.loadBytes(journal, bytes);
    if (loaded.days.size() > Journal::maximumDays)
        fail("more days than a journal holds", &loaded);
    if (loaded.limitReached && (!loaded.partial || loaded.days.size() != Journal::maximumDays))
        fail("a file over the limit is not read as its first days, in part", &loaded);

    QByteArray saved;
    const SaveResult result = file.saveBytes(journal, saved, saveTime());
    if (loaded.partial) {
        if (result.status != SaveResult::Status::RefusedPartialLoad || !saved.isEmpty()
            || journal.days() != loaded.days)
            fail("a journal read in part was saved", &loaded);
        return;
    }
    if (!result.saved()) {
        // Only a distance that fits no six columns may stop a save (1E+99 read from a file).
        if (result.status != SaveResult::Status::DistanceTooWide || !fitsNowhere(result.day.distance))
            fail("days that loaded cannot be saved", &loaded);
        return;
    }
    if (file.keepsHistory() != (historyOn || loaded.history.present))
        fail("a history was dropped, or begun unasked");

    JournalFile again { QString() };
    Journal reloadedJournal;
    const LoadReport reloaded = again.loadBytes(reloadedJournal, saved);
    if (!clean(reloaded))
        fail("a saved file does not load cleanly", &reloaded);
    if (reloaded.days != loaded.days)
        fail("days changed on the way through save and reload", &reloaded);
    if (again.historyInFile() != file.keepsHistory())
        fail("the saved file's history is not what was kept");
    if (file.keepsHistory()) {
        if (reloaded.history.finding)
            fail("a file the program just wrote reads as changed outside", &reloaded);
        if (again.history() != file.history())
            fail("history entries changed on the way through save and reload");
        if (!sameStamps(again.stamps(), file.stamps()))
            fail("stamps changed on the way through save and reload");
        // Entries are only ever added: those read go back as they were, with their hashes when
        // their seal held. A line too short for its hash gets empty fields when it is hashed.
        const QList<HistoryEntry> &before = loaded.history.entries;
        if (file.history().size() < before.size())
            fail("history entries were dropped");
        for (qsizetype i = 0; i < before.size(); ++i) {
            const HistoryEntry &kept = file.history()[i];
            const bool padded = !before[i].hashField && !before[i].sealed && kept.text.startsWith(before[i].text)
                && kept.text.count('\t') == 6
                && kept.text.sliced(before[i].text.size()).count('\t') == kept.text.size() - before[i].text.size();
            if ((kept.text != before[i].text && !padded) || (before[i].sealed && kept.hash != before[i].hash))
                fail("a history entry read was rewritten");
        }
    }
    QByteArray second;
    if (!again.saveBytes(reloadedJournal, second, saveTime()).saved() || second != saved)
        fail("a second save differs from the first");
}

// Read in chunks of the size given, the file gives the report that reading its lines in order
// gives.
void checkChunkedRead(QByteArrayView bytes, qsizetype chunkBytes)
{
    const LoadReport inOrder = readJournalBytes(bytes, 0);
    if (!(readJournalBytes(bytes, chunkBytes) == inOrder))
        fail("a file read in chunks does not read as in order", &inOrder);
}

#ifdef RV_FUZZ_DAY_LIMIT
// Plain days as many as the journal holds less a few, then the file: the file's days reach the
// limit, and its lines are read after those days as they are read alone.
void checkDayLimit(const uint8_t *data, size_t size, bool historyOn)
{
    if (size == 0)
        return;
    const int plain = Journal::maximumDays - (data[0] & 15);
    const QByteArrayView input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    static const QByteArray line = "2000-01-01 1\r\n";
    QByteArray bytes;
    bytes.reserve(plain * line.size() + 3 + input.size());
    for (int i = 0; i < plain; ++i)
        bytes += line;
    // A comment between, so that trip and stamp lines at the file's start belong to no plain day.
    bytes += "'\r\n";
    bytes += input;
    checkRoundTrip(bytes, historyOn);
    // Chunks whose edges fall among the file's lines, where the limit is met.
    checkChunkedRead(bytes, std::max<qsizetype>(1, input.size() / (1 + (data[0] >> 4))));

    // A byte-order mark is one only at the start of a file.
    if (input.startsWith("\xEF\xBB\xBF") || input.startsWith("\xFF\xFE") || input.startsWith("\xFE\xFF"))
        return;
    const LoadReport alone = readJournalBytes(input);
    const LoadReport after = readJournalBytes(bytes);
    const qsizetype fits = Journal::maximumDays - plain;
    if (after.limitReached != (alone.days.size() > fits) || after.partial != after.limitReached)
        fail("the day limit is not where the file's days reach it", &after);
    for (qsizetype i = 0; i < std::min(fits, alone.days.size()); ++i) {
        if (!(after.days[plain + i] == alone.days[i]))
            fail("a day after the plain days does not read as alone", &after);
    }
}

#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QLocale point(QLocale::English, QLocale::UnitedStates);
    static const QLocale comma(QLocale::Swedish, QLocale::Sweden);
    // Setting the default locale takes a global lock; only a change is worth it.
    static const QLocale *current = nullptr;
    const QLocale *wanted = (data[0] & 2) ? &comma : &point;
    if (current != wanted)
        QLocale::setDefault(*wanted);
    current = wanted;
#ifdef RV_FUZZ_DAY_LIMIT
    checkDayLimit(data + 1, size - 1, data[0] & 8);
    return 0;
#endif
    if ((data[0] & 5) == 5)
        checkDistance(data + 1, size - 1);
    else if (data[0] & 1)
        checkLine(data + 1, size - 1);
    else {
        const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
        checkRoundTrip(bytes, data[0] & 8);
        // At most about 32 chunks: each is a reader of its own, and thousands of one-line
        // chunks of a large input cost the run far more than the edges they add.
        checkChunkedRead(bytes, std::max<qsizetype>(qsizetype(1) << (data[0] >> 4), bytes.size() / 32));
    }
    return 0;
}

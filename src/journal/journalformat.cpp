#include "journal/journalformat.h"
#include "journal/rates.h"

#include "journal/commentlines.h"
#include "journal/journal.h"
#include "journal/journaldisplay.h"
#include "journal/numberformat.h"
#include "journal/placesandtemplates.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr char headerLines[] = "'Source file for Rallo Vimsa\r\n"
                               "'Do not change this file unless absolutely sure.\r\n";
// Width of the distance field (columns 12 to 17).
constexpr qsizetype distanceWidth = 6;
// The route starts at column 19; the columns before it are the fixed fields.
constexpr qsizetype fixedColumns = 18;
// A line break inside a route is written as LINE SEPARATOR, so that one line stays one day.
constexpr char16_t lineSeparator = 0x2028;
constexpr char lineSeparatorUtf8[] = "\xE2\x80\xA8";

// --- Decoding ---

// Windows-1252 bytes 0x80..0x9F; the other bytes are the same code points as Latin-1.
// The five unassigned bytes keep their C1 code points, as Windows itself maps them.
constexpr std::array<char16_t, 32> windows1252High { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? windows1252High[b - 0x80] : char16_t(b);
    }
    return text;
}

constexpr uint64_t highBits = 0x8080808080808080u;

constexpr uint64_t lowBits = 0x0101010101010101u;

// True when one of the eight bytes is zero.
constexpr bool hasZeroByte(uint64_t eight)
{
    return ((eight - lowBits) & ~eight & highBits) != 0;
}

// What one pass over the file's bytes tells.
struct ByteScan {
    bool utf8 = true; // strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF
    bool ascii = true;
    bool nul = false;
};

ByteScan scanBytes(QByteArrayView bytes)
{
    ByteScan scan;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Journals are mostly ASCII: skip it eight bytes at a time.
        uint64_t eight;
        while (end - p >= 8 && (std::memcpy(&eight, p, 8), (eight & highBits) == 0)) {
            scan.nul = scan.nul || hasZeroByte(eight);
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char b = *p;
        if (b < 0x80) {
            scan.nul = scan.nul || b == 0;
            ++p;
            continue;
        }
        scan.ascii = false;
        int extra = 0;
        unsigned lowest = 0; // allowed range of the second byte
        unsigned highest = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            lowest = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            lowest = b == 0xE0 ? 0xA0 : 0x80;
            highest = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            lowest = b == 0xF0 ? 0x90 : 0x80;
            highest = b == 0xF4 ? 0x8F : 0xBF;
        }
        bool valid = extra > 0 && end - p > extra && p[1] >= lowest && p[1] <= highest;
        for (int i = 2; valid && i <= extra; ++i)
            valid = (p[i] & 0xC0) == 0x80;
        if (!valid) {
            // Windows-1252 then; only a NUL is still to be looked for.
            scan.utf8 = false;
            scan.nul = scan.nul || std::memchr(p, 0, size_t(end - p)) != nullptr;
            return scan;
        }
        p += extra + 1;
    }
    return scan;
}

bool isAscii(const char *p, qsizetype size)
{
    uint64_t first = 0;
    uint64_t second = 0;
    if (size == fixedColumns) {
        // The fixed columns of a day's line, at once.
        std::memcpy(&first, p, 8);
        std::memcpy(&second, p + 8, 8);
        return ((first | second) & highBits) == 0 && (static_cast<unsigned char>(p[16] | p[17]) & 0x80) == 0;
    }
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    }
    return true;
}

constexpr char byteOrderMark[] = "\xEF\xBB\xBF";

// UTF-8 as it stands. QString::fromUtf8 drops a byte-order mark at the start of what it is
// given; inside the file (a line, a route) that is a character like any other.
QString fromUtf8(QByteArrayView bytes)
{
    qsizetype marks = 0;
    while (bytes.sliced(3 * marks).startsWith(byteOrderMark))
        ++marks;
    if (marks == 0)
        return QString::fromUtf8(bytes);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(bytes.sliced(3 * marks));
}

// UTF-16 after its byte-order mark. A unit without its pair, and an odd last byte, become
// U+FFFD, as they would in any decoder, so that what is read is what the next save writes.
QString fromUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units + bytes.size() % 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned char first = in[2 * i];
        const unsigned char second = in[2 * i + 1];
        out[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    if (bytes.size() % 2)
        out[units] = QChar::ReplacementCharacter;
    for (qsizetype i = 0; i < units; ++i) {
        if (QChar::isHighSurrogate(out[i]) && i + 1 < units && QChar::isLowSurrogate(out[i + 1]))
            ++i;
        else if (QChar::isSurrogate(out[i]))
            out[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// --- Fields ---

template <typename Char> char16_t unitOf(Char c)
{
    if constexpr (sizeof(Char) == 1)
        return char16_t(static_cast<unsigned char>(c));
    else
        return char16_t(c);
}

// Blanks as QString::trimmed sees them.
template <typename Char> void trim(const Char *&begin, const Char *&end)
{
    while (begin < end && QChar::isSpace(unitOf(*begin)))
        ++begin;
    while (end > begin && QChar::isSpace(unitOf(end[-1])))
        --end;
}

// A whole number with optional blanks around and an optional sign, in the 16-bit range.
template <typename Char> bool parseShort(const Char *begin, const Char *end, qint16 &value)
{
    trim(begin, end);
    bool negative = false;
    if (begin < end && (unitOf(*begin) == u'+' || unitOf(*begin) == u'-')) {
        negative = unitOf(*begin) == u'-';
        ++begin;
    }
    if (begin == end)
        return false;
    int number = 0;
    for (; begin < end; ++begin) {
        const char16_t c = unitOf(*begin);
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c - u'0');
        if (number > 32768)
            return false;
    }
    if (negative)
        number = -number;
    if (number > 32767 || number < -32768)
        return false;
    value = static_cast<qint16>(number);
    return true;
}

// A distance of the file: blanks around, an optional sign, digits with at most one decimal
// separator and, as other programs write tiny and huge numbers (1E-05), an optional exponent.
// No digit grouping.
template <typename Char> std::optional<double> parseDistance(const Char *begin, const Char *end, char16_t separator)
{
    trim(begin, end);
    char plain[64];
    if (end - begin >= qsizetype(sizeof plain))
        return std::nullopt;
    qsizetype length = 0;
    qsizetype digits = 0;
    qsizetype exponentDigits = 0;
    bool seenSeparator = false;
    bool seenExponent = false;
    for (const Char *p = begin; p < end; ++p) {
        const char16_t c = unitOf(*p);
        const bool signPlace = p == begin || (seenExponent && plain[length - 1] == 'e');
        if (signPlace && (c == u'+' || c == u'-')) {
            if (c == u'-' || seenExponent)
                plain[length++] = char(c);
        } else if (c >= u'0' && c <= u'9') {
            plain[length++] = char(c);
            ++(seenExponent ? exponentDigits : digits);
        } else if (c == separator && !seenSeparator && !seenExponent) {
            plain[length++] = '.';
            seenSeparator = true;
        } else if ((c == u'e' || c == u'E') && digits > 0 && !seenExponent) {
            plain[length++] = 'e';
            seenExponent = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || (seenExponent && exponentDigits == 0))
        return std::nullopt;
    if (!seenExponent && digits <= 15) {
        // Digits that fit a double exactly, divided by an exact power of ten: the division's
        // rounding is the decimal's, as from_chars would give it.
        static constexpr std::array<double, 16> powers { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
            1e12, 1e13, 1e14, 1e15 };
        int64_t mantissa = 0;
        qsizetype places = 0;
        bool fraction = false;
        for (qsizetype i = 0; i < length; ++i) {
            if (plain[i] == '.')
                fraction = true;
            else if (plain[i] != '-') {
                mantissa = mantissa * 10 + (plain[i] - '0');
                places += fraction;
            }
        }
        const double value = double(mantissa) / powers[size_t(places)];
        return plain[0] == '-' ? -value : value;
    }
    double value = 0;
    const auto [last, error] = std::from_chars(plain, plain + length, value);
    if (error != std::errc() || last != plain + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The locale's separator first; a journal written under other regional settings has the other
// one. The file never holds digit grouping, so either reads unambiguously, and a changed locale
// loses no day.
template <typename Char>
std::optional<double> parseDistanceField(const Char *begin, const Char *end, char16_t separator)
{
    std::optional<double> distance = parseDistance(begin, end, separator);
    if (!distance)
        distance = parseDistance(begin, end, separator == u',' ? u'.' : u',');
    return distance;
}

// A route as the file holds it: LINE SEPARATOR stands for a line break. A carriage return
// given inside a line (never one of the file's, where it ends the line) is a line break too.
void restoreLineBreaks(QString &route)
{
    for (QChar &c : route) {
        if (c == lineSeparator || c == u'\r')
            c = u'\n';
    }
}

// Offsets of the first columns of the line, counted in characters (a character outside the
// basic plane takes two UTF-16 units but is one column).
struct Columns {
    std::array<qsizetype, fixedColumns + 1> start {};
};

Columns columnsOf(QStringView line)
{
    Columns columns;
    qsizetype offset = 0;
    for (size_t column = 0; column < columns.start.size(); ++column) {
        columns.start[column] = offset;
        if (offset < line.size()) {
            const bool pair
                = line[offset].isHighSurrogate() && offset + 1 < line.size() && line[offset + 1].isLowSurrogate();
            offset += pair ? 2 : 1;
        }
    }
    return columns;
}

QStringView withoutCarriageReturns(QStringView line)
{
    while (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

// The fields of a line whose columns are counted in characters: every line read from text,
// and lines of the file whose first columns are not plain ASCII.
ParsedLine parseLine(QStringView line, char16_t separator)
{
    using Reason = DamagedLine::Reason;
    ParsedLine parsed;
    line = withoutCarriageReturns(line);
    if (line.startsWith(u'\'')) {
        parsed.kind = ParsedLine::Kind::Comment;
        return parsed;
    }
    auto damaged = [&](Reason reason) {
        parsed.reason = line.trimmed().isEmpty() ? Reason::Blank : reason;
        return parsed;
    };
    const Columns columns = columnsOf(line);
    const char16_t *text = line.utf16();
    auto from = [&](int column) { return text + columns.start[size_t(column - 1)]; };
    auto to = [&](int column) { return text + columns.start[size_t(column)]; };
    JournalDay &d = parsed.day;
    if (!parseShort(from(1), to(4), d.year))
        return damaged(Reason::Year);
    if (!parseShort(from(6), to(7), d.month))
        return damaged(Reason::Month);
    if (!parseShort(from(9), to(10), d.day))
        return damaged(Reason::Day);
    const std::optional<double> distance = parseDistanceField(from(12), to(17), separator);
    if (!distance)
        return damaged(Reason::Distance);
    d.distance = *distance;
    d.route = line.sliced(columns.start[fixedColumns]).toString();
    restoreLineBreaks(d.route);
    parsed.kind = ParsedLine::Kind::Day;
    return parsed;
}

// The same fields read straight from the bytes of a line whose first 18 bytes are ASCII, so
// that its columns are its bytes; only the route is decoded. False when the line is not a day
// (parseLine then says why).
// How a UTF-8 or Windows-1252 file's lines are decoded; plain ASCII is both.
enum class ByteEncoding { Ascii, Utf8, Windows1252 };

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The date as the program writes it, "2004-03-07" (whatever the separator columns hold), read
// at once; false for any other form, which the general rule reads.
bool readPlainDate(const char *line, qsizetype size, JournalDay &day)
{
    if (size < 10 || !isDigit(line[0]) || !isDigit(line[1]) || !isDigit(line[2]) || !isDigit(line[3])
        || !isDigit(line[5]) || !isDigit(line[6]) || !isDigit(line[8]) || !isDigit(line[9]))
        return false;
    auto digits = [line](int at, int count) {
        int value = 0;
        for (int i = at; i < at + count; ++i)
            value = value * 10 + (line[i] - '0');
        return qint16(value);
    };
    day.year = digits(0, 4);
    day.month = digits(5, 2);
    day.day = digits(8, 2);
    return true;
}

// The distance as the program writes it, blanks, a sign, digits and one separator ("  12.5",
// "    -2"), read at once; false for any other form, which the general rule reads (and may
// refuse). Either separator is taken, as the general rule takes the other one when the
// locale's does not read.
bool readPlainDistance(const char *begin, const char *end, char16_t separator, double &distance)
{
    const char16_t other = separator == u',' ? u'.' : u',';
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    const bool negative = begin < end && *begin == '-';
    if (negative)
        ++begin;
    int64_t mantissa = 0;
    int digits = 0;
    int places = -1;
    for (; begin < end; ++begin) {
        const char c = *begin;
        if (isDigit(c)) {
            mantissa = mantissa * 10 + (c - '0');
            ++digits;
            places += places >= 0;
        } else if ((char16_t(c) == separator || char16_t(c) == other) && places < 0) {
            places = 0;
        } else {
            return false;
        }
    }
    // Six columns hold at most six digits: exact in a double, and divided by an exact power of
    // ten the rounding is the decimal's, as from_chars gives it.
    static constexpr std::array<double, 7> powers { 1, 10, 100, 1000, 10000, 100000, 1000000 };
    if (digits == 0 || digits > 6)
        return false;
    const double value = double(mantissa) / powers[size_t(std::max(places, 0))];
    distance = negative ? -value : value;
    return true;
}

// Texts of the file read once each: a journal names the same few places, purposes and
// companies again and again, and a day of trips has the route of its trips, the same as on
// many other days; entries that share a text share its memory. Keyed by the file's bytes.
template <typename Text> class SharedTexts
{
public:
    template <typename Decode> Text text(QByteArrayView bytes, Decode decode)
    {
        if (bytes.empty())
            return Text();
        const std::string_view key(bytes.data(), size_t(bytes.size()));
        const auto found = m_texts.find(key);
        if (found != m_texts.end())
            return found->second;
        Text text(decode(bytes));
        // Texts that never come again (a note on one trip) are not all kept.
        if (m_texts.size() < 4096)
            m_texts.emplace(std::string(key), text);
        return text;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, Text, Hash, std::equal_to<>> m_texts;
};

bool parseAsciiColumns(const char *line, qsizetype size, char16_t separator, ByteEncoding encoding,
    SharedTexts<QString> &routes, JournalDay &day)
{
    auto from = [&](int column) { return line + std::min<qsizetype>(column - 1, size); };
    auto to = [&](int column) { return line + std::min<qsizetype>(column, size); };
    if (!readPlainDate(line, size, day)
        && (!parseShort(from(1), to(4), day.year) || !parseShort(from(6), to(7), day.month)
            || !parseShort(from(9), to(10), day.day)))
        return false;
    if (!readPlainDistance(from(12), to(17), separator, day.distance)) {
        const std::optional<double> distance = parseDistanceField(from(12), to(17), separator);
        if (!distance)
            return false;
        day.distance = *distance;
    }
    const QByteArrayView route(from(fixedColumns + 1), line + size);
    if (encoding == ByteEncoding::Ascii) {
        day.route = QString::fromLatin1(route);
    } else if (encoding == ByteEncoding::Utf8) {
        // LINE SEPARATOR is the only line break a route of the file can hold; it starts with
        // 0xE2, as does the dash between the places of a day of trips, whose route is shared.
        if (std::memchr(route.data(), 0xE2, size_t(route.size()))) {
            day.route = routes.text(route, [](QByteArrayView bytes) {
                QString text = fromUtf8(bytes);
                restoreLineBreaks(text);
                return text;
            });
        } else {
            day.route = fromUtf8(route);
        }
    } else {
        day.route = fromWindows1252(route);
    }
    return true;
}

// Where the line at p stops (its first CR or LF, or end) and where the next one starts. LF,
// CR LF and a CR alone end a line, and so do several CRs before an LF (a file whose line ends
// were converted twice).
template <typename Char> std::pair<const Char *, const Char *> lineAt(const Char *p, const Char *end)
{
    const Char *stop = p;
    if constexpr (sizeof(Char) == 1) {
        // Eight bytes at a time up to the first that may be a CR or an LF.
        uint64_t eight;
        while (end - stop >= 8
            && (std::memcpy(&eight, stop, 8),
                !hasZeroByte(eight ^ (lowBits * '\n')) && !hasZeroByte(eight ^ (lowBits * '\r'))))
            stop += 8;
        while (stop < end && *stop != '\n' && *stop != '\r')
            ++stop;
    } else {
        while (stop < end && *stop != u'\n' && *stop != u'\r')
            ++stop;
    }
    const Char *next = stop;
    if (next < end && *next == Char('\r')) {
        const Char *q = next;
        while (q < end && *q == Char('\r'))
            ++q;
        next = q < end && *q == Char('\n') ? q + 1 : next + 1;
    } else if (next < end) {
        ++next;
    }
    return { stop, next };
}

// Calls line(begin, end) for each line, as lineAt splits them. Stops when line returns false.
template <typename Char, typename Line> void forEachLine(const Char *p, const Char *end, Line line)
{
    while (p < end) {
        const auto [stop, next] = lineAt(p, end);
        if (!line(p, stop))
            return;
        p = next;
    }
}

// Bytes from which the history's digest pays for a thread of its own: a full journal's BLAKE2b
// pass takes as long as a third of its load, or the writing of its lines.
constexpr qsizetype digestThreadThreshold = 256 * 1024;

// The work run on a thread of its own while the caller goes on, when worthAThread; otherwise, or
// when no thread can be started, by get() in the caller.
template <typename Work> std::future<std::invoke_result_t<Work>> runBeside(bool worthAThread, Work work)
{
    if (worthAThread) {
        try {
            return std::async(std::launch::async, work);
        } catch (const std::system_error &) {
        }
    }
    return std::async(std::launch::deferred, std::move(work));
}

// Where the last line of the bytes starts, line ends after it aside, as forEachLine splits them.
qsizetype lastLineStart(QByteArrayView bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r'))
        --end;
    qsizetype start = end;
    while (start > 0 && bytes[start - 1] != '\n' && bytes[start - 1] != '\r')
        --start;
    return start;
}

// A run of a chunk's lines read on a worker, without the lines before it: its reader starts with
// a stand-in for the day before, which the trips and stamps at its start belong to. Ends at a
// line whose meaning depends on all before it (the vehicle, rates, places and templates, the
// history's seal), which the reader of the whole file reads itself.
struct Segment {
    const char *begin = nullptr; // its first line
    const char *end = nullptr; // where its lines end
    // Where its first line that ends the day before's trips starts (a day, a damaged line, a
    // comment); end when there is none.
    const char *leadEnd = nullptr;
    LoadReport report; // days.front() is the stand-in
    qsizetype lines = 0;
    qsizetype leadDamaged = 0; // damaged lines before leadEnd
    qsizetype leadEntries = 0; // history entries before leadEnd
    bool notOnlyEntries = false; // it holds a line that is not a history entry
    bool standInStamped = false; // a stamp line came before its first day
    qsizetype tripsBelongTo = 0; // at its end, counted in report.days
    bool full = false; // its reader met the journal's limit
    QByteArrayView following; // the line after it that is left to the whole file's reader
    // What its reader found of the history's entries, as Reader keeps it.
    std::vector<std::pair<QByteArray, QByteArray>> entryHashes;
    qsizetype historyStart = -1;
    bool afterHistory = false;
};

// A chunk of the file: how its bytes scan, and its lines as segments (none when not UTF-8).
struct ChunkRead {
    ByteScan scan;
    std::vector<Segment> segments;
};

// The shortest day line with its line end, "2004-03-07" and an LF, and the shortest history
// entry line, its mark, time and kind letter, four empty fields and an LF.
constexpr qsizetype shortestDayLine = 11;
constexpr qsizetype shortestEntryLine = 30;

// Gathers the days and damaged lines of a file, up to the journal's limit.
class Reader
{
public:
    Reader(LoadReport &report, char16_t separator)
        : m_report(report)
        , m_separator(separator)
    {
    }

    // The file's bytes, when lines are given as bytes: the history's seal covers them. When the
    // last line is a seal, the digest it needs is made while the lines are read.
    void setBytes(QByteArrayView whole)
    {
        m_whole = whole;
        const qsizetype seal = lastLineStart(whole);
        if (whole.sliced(seal).startsWith("'V\t")) {
            m_digestOffset = seal;
            m_digest = runBeside(
                seal >= digestThreadThreshold, [sealed = whole.first(seal)] { return historyDataDigest(sealed); });
        }
    }

    // One line of text; false once the journal's limit stops reading.
    bool add(QStringView line)
    {
        ++m_lineNumber;
        const CommentLineKind kind = commentLineKind(withoutCarriageReturns(line));
        if (!isPlacesOrTemplatesLine(kind))
            m_placesAndTemplates.interrupt();
        if (isHistoryKind(kind)) {
            addHistoryLine(withoutCarriageReturns(line).toString(), -1);
            return true;
        }
        m_afterHistory = m_afterHistory || m_historyStart >= 0;
        ParsedLine parsed = parseLine(line, m_separator);
        if (parsed.kind == ParsedLine::Kind::Comment) {
            if (kind == CommentLineKind::Trip) {
                addTrip(withoutCarriageReturns(line));
            } else {
                m_tripsBelongTo = -1;
                if (kind == CommentLineKind::Vehicle)
                    addVehicle(withoutCarriageReturns(line));
                else if (kind == CommentLineKind::Rate)
                    addRate(withoutCarriageReturns(line));
                else if (isPlacesOrTemplatesLine(kind))
                    addPlacesOrTemplatesLine(kind, withoutCarriageReturns(line));
            }
            return true;
        }
        if (parsed.kind == ParsedLine::Kind::Damaged) {
            m_tripsBelongTo = -1;
            m_report.damagedLines.append(
                DamagedLine { m_lineNumber, withoutCarriageReturns(line).toString(), parsed.reason });
            return true;
        }
        return addDay(std::move(parsed.day));
    }

    // One line of a UTF-8 or Windows-1252 file.
    bool add(const char *line, qsizetype size, ByteEncoding encoding)
    {
        if (size > 0 && line[0] == '\'')
            return addComment(line, size, encoding, commentLineKind(QByteArrayView(line, size)));
        if (isAscii(line, std::min(size, fixedColumns))) {
            JournalDay day;
            if (parseAsciiColumns(line, size, m_separator, encoding, m_routes, day)) {
                ++m_lineNumber;
                m_placesAndTemplates.interrupt();
                m_afterHistory = m_afterHistory || m_historyStart >= 0;
                return addDay(std::move(day));
            }
        }
        const QByteArrayView bytes(line, size);
        return add(encoding == ByteEncoding::Windows1252 ? fromWindows1252(bytes) : fromUtf8(bytes));
    }

    // A line of a UTF-8 or Windows-1252 file that starts with an apostrophe, of the kind given.
    bool addComment(const char *line, qsizetype size, ByteEncoding encoding, CommentLineKind kind)
    {
        if (!isPlacesOrTemplatesLine(kind))
            m_placesAndTemplates.interrupt();
        if (kind == CommentLineKind::Stamp && encoding != ByteEncoding::Windows1252) {
            ++m_lineNumber;
            addStampLine(QByteArrayView(line + 3, size - 3));
            return true;
        }
        if (isHistoryKind(kind)) {
            ++m_lineNumber;
            const QByteArrayView bytes(line, size);
            addHistoryLine(encoding == ByteEncoding::Windows1252 ? fromWindows1252(bytes) : fromUtf8(bytes),
                m_whole.empty() ? -1 : line - m_whole.data());
            return true;
        }
        if (kind == CommentLineKind::Vehicle || kind == CommentLineKind::Rate || isPlacesOrTemplatesLine(kind)) {
            const QByteArrayView bytes(line, size);
            return add(encoding == ByteEncoding::Windows1252 ? fromWindows1252(bytes) : fromUtf8(bytes));
        }
        if (kind == CommentLineKind::Trip) {
            const QByteArrayView bytes(line, size);
            if (encoding == ByteEncoding::Windows1252)
                return add(fromWindows1252(bytes));
            ++m_lineNumber;
            m_afterHistory = m_afterHistory || m_historyStart >= 0;
            addTripBytes(bytes);
            return true;
        }
        ++m_lineNumber;
        m_tripsBelongTo = -1;
        m_afterHistory = m_afterHistory || m_historyStart >= 0;
        return true;
    }

    // The lines from p to end, as add reads them; false once the journal's limit stops reading.
    bool addLines(const char *p, const char *end, ByteEncoding encoding)
    {
        bool more = true;
        forEachLine(p, end, [&](const char *from, const char *to) { return more = add(from, to - from, encoding); });
        return more;
    }

    // Reads a segment of the file's bytes, of at most the bytes given: its first lines belong to
    // the day before, which is not in its report.
    void startSegment(QByteArrayView whole, qsizetype bytes)
    {
        m_whole = whole;
        // Room for as many days and entries as the bytes can hold, at once: a block that large
        // is the system's own memory, given back whole when it is freed, where one grown step by
        // step would stay among this thread's memory, which no other thread reuses.
        m_segmentBytes = bytes;
        m_report.days.reserve(bytes / shortestDayLine + 2);
        m_report.days.append(JournalDay {});
        m_tripsBelongTo = 0;
    }

    // What the segment's report does not hold.
    void finishSegment(Segment &segment)
    {
        segment.lines = m_lineNumber;
        segment.tripsBelongTo = m_tripsBelongTo;
        segment.entryHashes = std::move(m_entryHashes);
        segment.historyStart = m_historyStart;
        segment.afterHistory = m_afterHistory;
    }

    qsizetype tripsBelongTo() const { return m_tripsBelongTo; }
    char16_t separator() const { return m_separator; }
    QByteArrayView whole() const { return m_whole; }

    // A line the reader of a segment leaves to the whole file's: what it means depends on lines
    // before the segment.
    static bool readOnlyInOrder(CommentLineKind kind)
    {
        return kind == CommentLineKind::Seal || kind == CommentLineKind::Vehicle || kind == CommentLineKind::Rate
            || isPlacesOrTemplatesLine(kind);
    }

    // The segment read on a worker, taken as if its lines had been read here; false, taking
    // nothing, when its days would reach the journal's limit, which only reading in order finds.
    bool take(Segment &segment, ByteEncoding encoding)
    {
        LoadReport &part = segment.report;
        if (segment.full || m_report.days.size() + part.days.size() - 1 > Journal::maximumDays)
            return false;
        if (segment.lines == 0)
            return true;
        const qsizetype firstLine = m_lineNumber;
        const bool historyBefore = m_historyStart >= 0;
        const bool sealBefore = !m_seals.empty();
        qsizetype damagedFrom = 0;
        qsizetype entriesFrom = 0;
        if (m_tripsBelongTo >= 0) {
            QList<Trip> &trips = m_report.days[m_tripsBelongTo].trips;
            QList<Trip> &more = part.days.front().trips;
            if (trips.isEmpty())
                trips = std::move(more);
            else
                trips.append(std::move(more));
        } else {
            // Its first trips follow no day: read again here, each a damaged line in its place.
            addLines(segment.begin, segment.leadEnd, encoding);
            damagedFrom = segment.leadDamaged;
            entriesFrom = segment.leadEntries;
        }
        m_lineNumber = firstLine + segment.lines;
        m_placesAndTemplates.interrupt();
        m_afterHistory = m_afterHistory || (historyBefore && segment.notOnlyEntries) || segment.afterHistory;
        if (m_historyStart < 0)
            m_historyStart = segment.historyStart;
        HistoryRead &history = m_report.history;
        history.present = history.present || part.history.present;
        const qsizetype entries = part.history.entries.size();
        m_entryAfterSeal = m_entryAfterSeal || (sealBefore && entries > entriesFrom);
        for (qsizetype i = entriesFrom; i < entries; ++i) {
            history.entries.append(std::move(part.history.entries[i]));
            m_entryHashes.push_back(std::move(segment.entryHashes[size_t(i)]));
        }
        if (segment.standInStamped && !m_report.days.isEmpty())
            setStamps(std::move(part.history.stamps.front()));
        for (qsizetype i = damagedFrom; i < part.damagedLines.size(); ++i) {
            DamagedLine &line = part.damagedLines[i];
            line.number += firstLine;
            m_report.damagedLines.append(std::move(line));
        }
        const qsizetype base = m_report.days.size();
        part.days.removeFirst();
        m_report.days.append(std::move(part.days));
        QList<DayStamps> &stamps = part.history.stamps;
        if (stamps.size() > 1) {
            if (history.stamps.isEmpty())
                history.stamps.reserve(m_report.days.capacity());
            history.stamps.resize(base + stamps.size() - 1);
            for (qsizetype i = 1; i < stamps.size(); ++i)
                history.stamps[base + i - 1] = std::move(stamps[i]);
        }
        if (segment.tripsBelongTo != 0)
            m_tripsBelongTo = segment.tripsBelongTo < 0 ? -1 : base + segment.tripsBelongTo - 1;
        part = LoadReport();
        return true;
    }

    // Checks the history's seal once every line is read, and when it does not hold, its chain,
    // to tell which lines were changed.
    void verifyHistory()
    {
        HistoryRead &history = m_report.history;
        if (!history.present)
            return;
        history.entries.squeeze();
        if (m_seals.size() == 1) {
            history.savedAt = m_seals.front().time;
        } else if (!history.entries.isEmpty()) {
            history.savedAt = history.entries.back().when;
        } else {
            // Only the stamps are left: the newest of them.
            for (const DayStamps &stamps : std::as_const(history.stamps)) {
                history.savedAt
                    = std::max({ history.savedAt, stamps.day().entered.text(), stamps.day().changed.text() });
                for (qsizetype i = 0; i < stamps.tripCount(); ++i)
                    history.savedAt
                        = std::max({ history.savedAt, stamps.trip(i).entered.text(), stamps.trip(i).changed.text() });
            }
        }
        const qsizetype count = qsizetype(m_entryHashes.size());
        const bool shaped = count > 0 && m_seals.size() == 1 && !m_entryAfterSeal && !m_afterHistory
            && m_seals.front().entries == count;
        const QByteArray lastHash = count > 0 ? m_entryHashes.back().second : historyChainStart();
        // The program writes UTF-8 only, so a file read as text was rewritten by another one.
        QByteArray digest;
        if (shaped && !m_whole.empty() && m_seals.front().offset >= 0) {
            const qsizetype sealed = m_seals.front().offset;
            digest = sealed == m_digestOffset ? m_digest.get() : historyDataDigest(m_whole.first(sealed));
        }
        const bool sealHolds
            = !digest.isEmpty() && historySeal(digest, lastHash, m_seals.front().time.toUtf8()) == m_seals.front().hash;
        // The seal covers every byte before it: the file is as the program wrote it, chain and all.
        if (sealHolds) {
            for (qsizetype i = 0; i < count; ++i) {
                history.entries[i].hash = m_entryHashes[size_t(i)].second;
                history.entries[i].sealed = true;
            }
            return;
        }
        QByteArray hash = historyChainStart();
        bool chainHolds = count > 0 && m_seals.size() == 1 && !m_entryAfterSeal && m_seals.front().entries == count;
        for (qsizetype i = 0; i < count && chainHolds; ++i) {
            hash = historyEntryHash(hash, m_entryHashes[size_t(i)].first);
            chainHolds = hash == m_entryHashes[size_t(i)].second;
        }
        using Reason = HistoryFinding::Reason;
        history.finding = HistoryFinding { chainHolds ? Reason::Days : Reason::History, history.savedAt };
    }

private:
    static bool isHistoryKind(CommentLineKind kind)
    {
        return kind == CommentLineKind::Stamp || kind == CommentLineKind::HistoryEntry || kind == CommentLineKind::Seal;
    }

    // A stamp line of UTF-8 bytes after its mark, read without decoding the whole line: a full
    // journal has one for each day, most of them holding the times of a few saves.
    void addStampLine(QByteArrayView fields)
    {
        HistoryRead &history = m_report.history;
        history.present = true;
        m_afterHistory = m_afterHistory || m_historyStart >= 0;
        if (m_report.days.isEmpty())
            return;
        // Days entered or changed in one save have the same stamps: they share them.
        for (const auto &[raw, shared] : m_recentStampLines) {
            if (raw == fields && !raw.isNull()) {
                setStamps(DayStamps(shared));
                return;
            }
        }
        EntryStamp day;
        QList<EntryStamp> trips;
        const qsizetype tabs = std::count(fields.begin(), fields.end(), '\t');
        if (tabs >= 3)
            trips.reserve((tabs - 1) / 2);
        int n = 0;
        EntryStamp trip;
        for (qsizetype at = 0; at <= fields.size(); ++n) {
            const char *tab
                = static_cast<const char *>(std::memchr(fields.data() + at, '\t', size_t(fields.size() - at)));
            const qsizetype end = tab ? tab - fields.data() : fields.size();
            const StampTime text = stampTime(fields.sliced(at, end - at));
            at = end + 1;
            if (n == 0)
                day.entered = text;
            else if (n == 1)
                day.changed = text;
            else if (n % 2 == 0)
                trip.entered = text;
            else
                trips.append(EntryStamp { trip.entered, text });
        }
        DayStamps stamps(day, trips);
        std::rotate(m_recentStampLines.rbegin(), m_recentStampLines.rbegin() + 1, m_recentStampLines.rend());
        m_recentStampLines.front() = { QByteArray(fields.data(), fields.size()), stamps };
        setStamps(std::move(stamps));
    }

    // The stamps of the last day read; a second stamp line of a day replaces the first.
    void setStamps(DayStamps &&stamps)
    {
        QList<DayStamps> &list = m_report.history.stamps;
        const qsizetype day = m_report.days.size() - 1;
        // Most days of a journal kept with a history have stamps.
        if (list.isEmpty())
            list.reserve(m_report.days.capacity());
        if (list.size() <= day)
            list.resize(day + 1);
        list[day] = std::move(stamps);
    }

    static StampTime stampTime(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return StampTime();
        if (std::optional<StampTime> written = StampTime::ofWritten(bytes))
            return *written;
        return StampTime(fromUtf8(bytes));
    }

    // A stamp line belongs to the day before it and leaves the day's trips open; entries and
    // the seal come after every day. offset: where the line starts in the file's bytes, or -1.
    void addHistoryLine(const QString &line, qsizetype offset)
    {
        HistoryRead &history = m_report.history;
        history.present = true;
        if (line[1] == u'S') {
            m_afterHistory = m_afterHistory || m_historyStart >= 0;
            if (!m_report.days.isEmpty())
                setStamps(parseStampLine(line));
            return;
        }
        if (m_historyStart < 0)
            m_historyStart = offset >= 0 ? offset : 0;
        if (line[1] == u'V') {
            const QList<QStringView> fields = QStringView(line).sliced(3).split(u'\t');
            bool counted = false;
            const qsizetype entries = fields.value(1).toLongLong(&counted);
            m_seals.push_back({ fields.value(0).toString(), counted ? entries : -1, fields.value(2).toUtf8(),
                m_whole.empty() ? -1 : offset });
            return;
        }
        m_entryAfterSeal = m_entryAfterSeal || !m_seals.empty();
        if (history.entries.isEmpty() && m_segmentBytes > 0) {
            history.entries.reserve(m_segmentBytes / shortestEntryLine + 1);
            m_entryHashes.reserve(size_t(history.entries.capacity()));
        }
        QStringView hash;
        HistoryEntry entry = parseHistoryEntry(line, &hash);
        // The entries of one save share its time.
        if (!history.entries.isEmpty() && history.entries.back().when == entry.when)
            entry.when = history.entries.back().when;
        QByteArray hashBytes = hash.toUtf8();
        hashBytes.squeeze();
        // The entry keeps its line without the hash field, in UTF-8: the bytes its hash covers.
        m_entryHashes.push_back({ entry.text, hashBytes });
        history.entries.append(std::move(entry));
    }

    bool addDay(JournalDay &&day)
    {
        if (m_report.days.size() == Journal::maximumDays) {
            m_report.limitReached = true;
            m_report.partial = true;
            return false;
        }
        m_report.days.append(std::move(day));
        m_tripsBelongTo = m_report.days.size() - 1;
        return true;
    }

    // A trip line belongs to the day line it follows; one that does not read, or follows no
    // day, is a damaged line, never dropped without a word.
    void addTrip(QStringView line)
    {
        std::optional<Trip> trip = m_tripsBelongTo >= 0 ? parseTripLine(line) : std::nullopt;
        if (trip)
            m_report.days[m_tripsBelongTo].trips.append(std::move(*trip));
        else
            m_report.damagedLines.append(DamagedLine { m_lineNumber, line.toString(), DamagedLine::Reason::Trip });
    }

    // The first vehicle line is the journal's; one that does not read, or a second one, is a
    // damaged line, so that the first save keeps the file as it was.
    void addVehicle(QStringView line)
    {
        std::optional<Vehicle> vehicle = m_vehicleRead ? std::nullopt : parseVehicleLine(line);
        if (vehicle) {
            // Rate lines are the vehicle's wherever they stand.
            vehicle->rates = std::move(m_report.vehicle.rates);
            m_report.vehicle = std::move(*vehicle);
            m_vehicleRead = true;
        } else {
            m_report.damagedLines.append(DamagedLine { m_lineNumber, line.toString(), DamagedLine::Reason::Vehicle });
        }
    }

    // A place, template or template's trip; one that does not read is a damaged line, so that
    // the first save keeps the file as it was.
    void addPlacesOrTemplatesLine(CommentLineKind kind, QStringView line)
    {
        if (m_placesAndTemplates.add(kind, line))
            m_report.placesAndTemplates = m_placesAndTemplates.lists();
        else
            m_report.damagedLines.append(
                DamagedLine { m_lineNumber, line.toString(), DamagedLine::Reason::PlaceOrTemplate });
    }

    // A rate line that does not read is a damaged line, so that the first save keeps the file as
    // it was.
    void addRate(QStringView line)
    {
        if (std::optional<Rate> rate = parseRateLine(line)) {
            m_report.vehicle.rates.append(*rate);
            sortRates(m_report.vehicle.rates);
        } else {
            m_report.damagedLines.append(DamagedLine { m_lineNumber, line.toString(), DamagedLine::Reason::Rate });
        }
    }

    // A trip line of UTF-8 bytes, read as addTrip reads its text, without decoding the line.
    void addTripBytes(QByteArrayView line)
    {
        std::optional<Trip> trip = m_tripsBelongTo >= 0 ? readTripFields(line.sliced(3)) : std::nullopt;
        if (trip) {
            QList<Trip> &trips = m_report.days[m_tripsBelongTo].trips;
            // A day of trips mostly has two, out and back: room for both at once, in one block.
            if (trips.isEmpty())
                trips.reserve(2);
            trips.append(std::move(*trip));
        } else
            m_report.damagedLines.append(DamagedLine { m_lineNumber, fromUtf8(line), DamagedLine::Reason::Trip });
    }

    // The fields of a trip line after its mark, as parseTripLine reads them.
    std::optional<Trip> readTripFields(QByteArrayView line)
    {
        std::array<QByteArrayView, 8> fields;
        const char *p = line.data();
        const char *last = p + line.size();
        for (size_t i = 0;; ++i) {
            // Fields are short: a plain scan beats a call.
            const char *tab = p;
            while (tab < last && *tab != '\t')
                ++tab;
            if (tab == last)
                tab = nullptr;
            if (i == fields.size() - 1) {
                if (tab)
                    return std::nullopt;
                fields[i] = QByteArrayView(p, last);
                break;
            }
            if (!tab)
                return std::nullopt;
            fields[i] = QByteArrayView(p, tab);
            p = tab + 1;
        }
        Trip trip;
        if (!fields[0].empty()) {
            const std::optional<QTime> start = parseTripTime(fields[0].data(), fields[0].size());
            if (!start)
                return std::nullopt;
            trip.start = *start;
        }
        const std::optional<qint64> start = readingOfBytes(fields[1]);
        const std::optional<qint64> end = readingOfBytes(fields[2]);
        const std::optional<TripKind> kind
            = fields[3].size() == 1 ? tripKindOfLetter(QChar(uchar(fields[3].front()))) : std::optional<TripKind>();
        if (!start || !end || !kind)
            return std::nullopt;
        trip.startReading = *start;
        trip.endReading = *end;
        trip.kind = *kind;
        auto decode = [](QByteArrayView bytes) {
            QString text = isAscii(bytes.data(), bytes.size()) ? QString::fromLatin1(bytes) : fromUtf8(bytes);
            // A LINE SEPARATOR is the only one of the blanks a field is written with that a line can hold.
            text.replace(QChar(0x2028), u' ');
            return text;
        };
        trip.from = m_tripTexts.text(fields[4], decode);
        trip.to = m_tripTexts.text(fields[5], decode);
        trip.purpose = m_tripTexts.text(fields[6], decode);
        trip.visited = m_tripTexts.text(fields[7], decode);
        return trip;
    }

    static std::optional<qint64> readingOfBytes(QByteArrayView field)
    {
        if (!isAscii(field.data(), field.size()))
            return parseReading(fromUtf8(field));
        // The blanks QChar::isSpace knows in ASCII.
        auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        const char *begin = field.data();
        const char *end = begin + field.size();
        while (begin < end && blank(*begin))
            ++begin;
        while (end > begin && blank(end[-1]))
            --end;
        return parseReadingDigits(begin, end);
    }

    LoadReport &m_report;
    char16_t m_separator;
    bool m_vehicleRead = false;
    PlacesAndTemplatesReader m_placesAndTemplates;
    SharedTexts<TripText> m_tripTexts;
    SharedTexts<QString> m_routes;
    qsizetype m_lineNumber = 0;
    // A segment's bytes (see startSegment); 0 for a whole file.
    qsizetype m_segmentBytes = 0;
    // The day the following trip lines belong to; only trip and stamp lines may stand between
    // them.
    qsizetype m_tripsBelongTo = -1;
    QByteArrayView m_whole;
    // Where the first entry or seal line starts in the file's bytes; -1 before one.
    qsizetype m_historyStart = -1;
    // A day, trip, stamp or comment line after the history's start, which the seal does not cover.
    bool m_afterHistory = false;
    bool m_entryAfterSeal = false;
    // Each entry's line without its hash field, in UTF-8, and the hash it holds.
    std::vector<std::pair<QByteArray, QByteArray>> m_entryHashes;
    // The seal lines: the time of the save, the number of entries before it and the hash; one
    // in a file the program wrote.
    struct Seal {
        QString time;
        qsizetype entries;
        QByteArray hash;
        qsizetype offset; // where its line starts in the file's bytes; -1 when unknown
    };
    std::vector<Seal> m_seals;
    // The last few stamp lines read (after their mark) and their stamps.
    std::array<std::pair<QByteArray, DayStamps>, 4> m_recentStampLines;
    // The digest of the bytes before the last line, when that is a seal, and where it starts.
    qsizetype m_digestOffset = -1;
    std::future<QByteArray> m_digest;
};

// The lines of one chunk of a UTF-8 file's bytes, which starts and ends at line boundaries, as
// segments.
ChunkRead readChunk(QByteArrayView whole, const char *begin, const char *end, char16_t separator)
{
    ChunkRead read { scanBytes(QByteArrayView(begin, end)), {} };
    if (!read.scan.utf8)
        return read;
    const ByteEncoding encoding = read.scan.ascii ? ByteEncoding::Ascii : ByteEncoding::Utf8;
    const char *p = begin;
    do {
        Segment segment;
        segment.begin = p;
        segment.end = end;
        Reader reader(segment.report, separator);
        reader.startSegment(whole, end - p);
        const QList<JournalDay> &days = segment.report.days;
        const QList<DayStamps> &stamps = segment.report.history.stamps;
        const QList<HistoryEntry> &entries = segment.report.history.entries;
        bool dayRead = false;
        while (p < end) {
            const auto [stop, next] = lineAt(p, end);
            const qsizetype size = stop - p;
            const qsizetype damaged = segment.report.damagedLines.size();
            const qsizetype entriesBefore = entries.size();
            if (size > 0 && *p == '\'') {
                const CommentLineKind kind = commentLineKind(QByteArrayView(p, size));
                if (Reader::readOnlyInOrder(kind)) {
                    segment.end = p;
                    segment.following = QByteArrayView(p, stop);
                    p = next;
                    break;
                }
                segment.notOnlyEntries = segment.notOnlyEntries || kind != CommentLineKind::HistoryEntry;
                reader.addComment(p, size, encoding, kind);
            } else {
                segment.notOnlyEntries = true;
                segment.full = !reader.add(p, size, encoding);
            }
            if (!segment.leadEnd && reader.tripsBelongTo() != 0) {
                segment.leadEnd = p;
                segment.leadDamaged = damaged;
                segment.leadEntries = entriesBefore;
            }
            if (!dayRead && days.size() > 1) {
                dayRead = true;
                segment.standInStamped = !stamps.isEmpty();
            }
            p = next;
            if (segment.full)
                break;
        }
        if (!segment.leadEnd) {
            segment.leadEnd = segment.end;
            segment.leadDamaged = segment.report.damagedLines.size();
            segment.leadEntries = entries.size();
        }
        if (!dayRead)
            segment.standInStamped = !stamps.isEmpty();
        reader.finishSegment(segment);
        const bool full = segment.full;
        read.segments.push_back(std::move(segment));
        if (full)
            break;
    } while (p < end);
    return read;
}

// Bytes below which the lines are read on the calling thread alone: starting threads and taking
// their days over costs about as much as they save. A full journal of days alone (1 MB), or with
// a history (2 MB), is read so; one with trips (4 to 6 MB) in chunks.
constexpr qsizetype chunkThreshold = 2 * 1024 * 1024;

// The threads that read a file's chunks, the calling one included. More than four gain nothing
// at start-up, where they contend with the program setting itself up for memory and cores.
size_t readerThreads()
{
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
}

// Chunks of about chunkBytes, each ending after an LF, where a line always starts.
std::vector<QByteArrayView> chunksOf(QByteArrayView bytes, qsizetype chunkBytes)
{
    std::vector<QByteArrayView> chunks;
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    while (p < end) {
        const char *from = std::min(p + chunkBytes, end) - 1;
        const auto *lf = static_cast<const char *>(std::memchr(from, '\n', size_t(end - from)));
        const char *stop = lf ? lf + 1 : end;
        chunks.emplace_back(p, stop);
        p = stop;
    }
    return chunks;
}

// Reads the lines of a UTF-8 file in chunks on several threads and takes them in the file's
// order, as reading them in order does; false, with nothing read, when the bytes are not UTF-8.
bool readInChunks(QByteArrayView bytes, qsizetype chunkBytes, char16_t separator, Reader &reader, LoadReport &report)
{
    const std::vector<QByteArrayView> chunks = chunksOf(bytes, chunkBytes);
    if (chunks.size() < 2)
        return false;
    std::vector<ChunkRead> reads(chunks.size());
    std::atomic<size_t> next = 0;
    auto work = [&] {
        for (size_t i = next++; i < chunks.size(); i = next++)
            reads[i] = readChunk(reader.whole(), chunks[i].begin(), chunks[i].end(), separator);
    };
    std::vector<std::thread> threads;
    const size_t helpers = std::min<size_t>(readerThreads(), chunks.size()) - 1;
    for (size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error &) {
            break;
        }
    }
    work();
    for (std::thread &thread : threads)
        thread.join();

    ByteScan scan;
    qsizetype days = 0;
    for (const ChunkRead &read : reads) {
        scan.utf8 = scan.utf8 && read.scan.utf8;
        scan.ascii = scan.ascii && read.scan.ascii;
        scan.nul = scan.nul || read.scan.nul;
        for (const Segment &segment : read.segments)
            days += segment.report.days.size() - 1;
    }
    if (!scan.utf8)
        return false;
    report.encoding = FileEncoding::Utf8;
    report.binary = scan.nul;
    report.days.reserve(std::min<qsizetype>(days, Journal::maximumDays));
    const ByteEncoding encoding = scan.ascii ? ByteEncoding::Ascii : ByteEncoding::Utf8;
    [&] {
        for (ChunkRead &read : reads) {
            for (Segment &segment : read.segments) {
                // The journal's limit: the rest is read in order, up to the day it stops at.
                if (!reader.take(segment, encoding)) {
                    reader.addLines(segment.begin, bytes.end(), encoding);
                    return;
                }
                if (!segment.following.empty()
                    && !reader.add(segment.following.data(), segment.following.size(), encoding))
                    return;
            }
            read = ChunkRead();
        }
    }();
    return true;
}

// --- Writing ---

// Digits of value, at least width of them after a minus sign, as the file writes dates: a
// year below 1000 still fills its four columns.
constexpr std::array<char, 200> twoDigitTable = [] {
    std::array<char, 200> table {};
    for (int i = 0; i < 100; ++i) {
        table[size_t(2 * i)] = char('0' + i / 10);
        table[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return table;
}();

char *writeTwoDigits(char *out, int value)
{
    std::memcpy(out, &twoDigitTable[size_t(2 * value)], 2);
    return out + 2;
}

char *writeNumber(char *out, int value, int width)
{
    if (width == 4 && value >= 1000 && value <= 9999)
        return writeTwoDigits(writeTwoDigits(out, value / 100), value % 100);
    if (width == 2 && value >= 0 && value <= 99)
        return writeTwoDigits(out, value);
    if (value < 0) {
        *out++ = '-';
        value = -value;
        --width;
    }
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = n; i < width; ++i)
        *out++ = '0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

char *writeDate(char *out, const JournalDay &d)
{
    out = writeNumber(out, d.year, 4);
    *out++ = '-';
    out = writeNumber(out, d.month, 2);
    *out++ = '-';
    return writeNumber(out, d.day, 2);
}

// A fraction such as .02001 or -.0001 (typed, or read from the file) fits six columns only
// without its leading zero; written so, it reads back exactly. Empty when that does not help.
QString fractionWithoutLeadingZero(double distance, QChar separator)
{
    if (!(distance > -1 && distance < 1) || distance == 0)
        return QString();
    QString text = QString::number(distance, 'f', int(distanceWidth) - 1);
    while (text.endsWith(u'0'))
        text.chop(1);
    text.remove(text.startsWith(u'-') ? 1 : 0, 1);
    if (text.size() > distanceWidth || NumberFormat::toDouble(QStringView(text), separator) != distance)
        return QString();
    return text;
}

// The distance in its columns, with '.' for the separator, by the general rule: 15 significant
// digits, and a fraction that is too wide only because of its leading zero without it. Length
// 0 when it does not fit in a form that reads back (wider than six, an exponent, not a number).
// This is the exact rule for every distance; fieldChars below is its quick form.
qsizetype generalFieldChars(double distance, char (&text)[NumberFormat::charsCapacity])
{
    const qsizetype length = NumberFormat::toChars(distance, text);
    bool plain = length > 0 && length <= distanceWidth;
    for (qsizetype i = 0; plain && i < length; ++i)
        plain = (text[i] >= '0' && text[i] <= '9') || text[i] == '-' || text[i] == '.';
    if (plain)
        return length;
    const QString fraction = fractionWithoutLeadingZero(distance, QChar(u'.'));
    for (qsizetype i = 0; i < fraction.size(); ++i)
        text[i] = char(fraction[i].unicode());
    return fraction.size();
}

// The same text, quickly, for the distances a journal holds: a decimal of at most five places
// that gives back the very double. Such a decimal has fewer than 15 significant digits, so it
// is exactly the general text (which uses an exponent below 0.0001, where only the fraction
// without its leading zero fits). Other values take the general road.
qsizetype fieldChars(double distance, char (&text)[NumberFormat::charsCapacity])
{
    static constexpr std::array<double, distanceWidth> powers { 1, 10, 100, 1000, 10000, 100000 };
    static constexpr std::array<int64_t, distanceWidth> integerPowers { 1, 10, 100, 1000, 10000, 100000 };
    if (distance == 0) {
        text[0] = '0';
        return 1;
    }
    if (!(distance > -1e6 && distance < 1e6))
        return generalFieldChars(distance, text);
    size_t places = 0;
    int64_t scaled = 0;
    if (const auto whole = int64_t(distance); double(whole) == distance) {
        scaled = whole;
    } else {
        for (places = 1; places < powers.size(); ++places) {
            // The nearest whole number; if there is a decimal, the comparison finds it.
            const double shifted = distance * powers[places];
            const auto rounded = int64_t(shifted + (shifted < 0 ? -0.5 : 0.5));
            if (double(rounded) / powers[places] == distance) {
                scaled = rounded;
                break;
            }
        }
    }
    if (places == powers.size())
        return generalFieldChars(distance, text);

    const bool negative = scaled < 0;
    const int64_t magnitude = negative ? -scaled : scaled;
    char digits[24];
    qsizetype n = 0;
    if (negative)
        digits[n++] = '-';
    const qsizetype wholeStart = n;
    int64_t whole = magnitude / integerPowers[places];
    do {
        digits[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    std::reverse(digits + wholeStart, digits + n);
    if (places > 0) {
        digits[n++] = '.';
        int64_t fraction = magnitude % integerPowers[places];
        for (size_t i = places; i > 0; --i, fraction /= 10)
            digits[n + qsizetype(i) - 1] = char('0' + fraction % 10);
        n += qsizetype(places);
    }
    // Below 0.0001 the general text has an exponent; the plain form then fits only without its
    // leading zero, as does any fraction that is too wide with it.
    const bool tiny = places == distanceWidth - 1 && magnitude < 10;
    qsizetype skipped = -1;
    if (n > distanceWidth || tiny) {
        if (digits[wholeStart] != '0' || digits[wholeStart + 1] != '.' || n - 1 > distanceWidth)
            return 0;
        skipped = wholeStart;
    }
    qsizetype length = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (i != skipped)
            text[length++] = digits[i];
    }
    return length;
}

// Appends a character as UTF-8.
char *writeUtf8(char *out, char16_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | c >> 6);
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xE0 | c >> 12);
        *out++ = char(0x80 | (c >> 6 & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// Writes the distance right-aligned in its six columns; nullptr when it does not fit.
char *writeDistanceField(char *out, double distance, char16_t separator)
{
    char text[NumberFormat::charsCapacity];
    const qsizetype length = fieldChars(distance, text);
    if (length == 0)
        return nullptr;
    for (qsizetype i = length; i < distanceWidth; ++i)
        *out++ = ' ';
    for (qsizetype i = 0; i < length; ++i) {
        if (text[i] == '.')
            out = writeUtf8(out, separator);
        else
            *out++ = text[i];
    }
    return out;
}

// How a text stands in its line: a route keeps its line breaks as LINE SEPARATOR; a field of a
// trip line has a blank for each tab, LF, CR and LINE SEPARATOR, so that it stays one field.
enum class TextForm { Route, TripField };

// The text as UTF-8 in one pass, in its form: for a route each line break (LF, CR LF or a CR
// alone) as LINE SEPARATOR. A UTF-16 unit without its pair becomes '?', as QString::toUtf8
// writes it.
// True when the four UTF-16 units are printable ASCII (0x20 to 0x7F).
constexpr bool printableAscii(uint64_t four)
{
    return (four & 0xFF80FF80FF80FF80u) == 0
        && ((four + 0x0060006000600060u) & 0x0080008000800080u) == 0x0080008000800080u;
}

// The same for a whole text, four units at a time without a branch.
bool printableAscii(const char16_t *p, qsizetype size)
{
    uint64_t outside = 0;
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        uint64_t four;
        std::memcpy(&four, p + i, 8);
        outside |= (four & 0xFF80FF80FF80FF80u) | (~(four + 0x0060006000600060u) & 0x0080008000800080u);
    }
    for (; i < size; ++i)
        outside |= p[i] < 0x20 || p[i] >= 0x80;
    return outside == 0;
}

template <TextForm form> char *writeText(char *out, const QString &text)
{
    // Not QString::utf16(), which allocates for an empty text: stamps and trips have many.
    const auto *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
    // Most texts (times, routes, places) are printable ASCII throughout: narrowed in a loop that
    // the compiler makes vector steps of.
    if (printableAscii(p, text.size())) {
        for (qsizetype i = 0; i < text.size(); ++i)
            out[i] = char(p[i]);
        return out + text.size();
    }
    while (p < end) {
        // Four printable ASCII units at a time.
        uint64_t four;
        while (end - p >= 4 && (std::memcpy(&four, p, 8), printableAscii(four))) {
            for (int i = 0; i < 4; ++i)
                out[i] = char(p[i]);
            out += 4;
            p += 4;
        }
        if (p == end)
            break;
        const char16_t c = *p++;
        if (form == TextForm::TripField && (c == u'\t' || c == u'\n' || c == u'\r' || c == 0x2028)) {
            *out++ = ' ';
        } else if (c < 0x80) {
            if (c == u'\n' || c == u'\r') {
                std::memcpy(out, lineSeparatorUtf8, 3);
                out += 3;
                if (c == u'\r' && p < end && *p == u'\n')
                    ++p;
            } else {
                *out++ = char(c);
            }
        } else if (!QChar::isSurrogate(c)) {
            out = writeUtf8(out, c);
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            const char32_t u = QChar::surrogateToUcs4(c, *p++);
            *out++ = char(0xF0 | u >> 18);
            *out++ = char(0x80 | (u >> 12 & 0x3F));
            *out++ = char(0x80 | (u >> 6 & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            *out++ = '?';
        }
    }
    return out;
}

char *writeRoute(char *out, const QString &route)
{
    return writeText<TextForm::Route>(out, route);
}

// An odometer reading as readingText writes it.
char *writeReading(char *out, qint64 tenths)
{
    if (tenths < 0) {
        // Never read from a file nor accepted by the dialog; written as the text gives it.
        const QByteArray text = readingText(tenths).toUtf8();
        std::memcpy(out, text.constData(), size_t(text.size()));
        return out + text.size();
    }
    // Two digits at a time from the last, in place.
    quint64 whole = quint64(tenths / 10);
    int count = 1;
    for (quint64 power = 10; count < 19 && whole >= power; power *= 10)
        ++count;
    char *end = out + count;
    char *first = end;
    while (whole >= 100) {
        first -= 2;
        std::memcpy(first, &twoDigitTable[size_t(2 * (whole % 100))], 2);
        whole /= 100;
    }
    if (whole >= 10) {
        first -= 2;
        std::memcpy(first, &twoDigitTable[size_t(2 * whole)], 2);
    } else {
        *--first = char('0' + whole);
    }
    out = end;
    if (tenths % 10 != 0) {
        *out++ = '.';
        *out++ = char('0' + tenths % 10);
    }
    return out;
}

// The most bytes a trip's line can take, with its line end.
qsizetype tripLineCapacity(const Trip &trip)
{
    return 3 + 5 + 2 * (1 + 24) + 2 + 4
        + 3 * (trip.from.size() + trip.to.size() + trip.purpose.size() + trip.visited.size()) + 2;
}

// Where the texts of trips were written into one buffer, by the block that holds them: a journal
// names the same few places on thousands of trips, and each after the first takes the bytes
// written for it.
class WrittenFields
{
public:
    char *write(char *out, const TripText &field)
    {
        const QString &text = field.text();
        Slot &slot = m_slots[(quintptr(text.constData()) >> 4) % m_slots.size()];
        // The same block of the same size: the same text, since nothing changes it while the
        // buffer is written.
        if (slot.units == text.constData() && slot.size == text.size()) {
            std::memcpy(out, slot.bytes, size_t(slot.byteCount));
            return out + slot.byteCount;
        }
        char *end = writeText<TextForm::TripField>(out, text);
        slot = { text.constData(), text.size(), out, end - out };
        return end;
    }

private:
    struct Slot {
        const QChar *units = nullptr;
        qsizetype size = 0;
        const char *bytes = nullptr;
        qsizetype byteCount = 0;
    };
    std::array<Slot, 64> m_slots;
};

// The trip's line as tripLine gives it, in UTF-8, without its end.
char *writeTripLine(char *out, const Trip &trip, WrittenFields &fields)
{
    std::memcpy(out, "'T\t", 3);
    out += 3;
    if (trip.start.isValid()) {
        // From the milliseconds, which QTime gives inline; hour() and minute() are calls.
        const int minutes = trip.start.msecsSinceStartOfDay() / 60000;
        out = writeTwoDigits(out, minutes / 60);
        *out++ = ':';
        out = writeTwoDigits(out, minutes % 60);
    }
    *out++ = '\t';
    out = writeReading(out, trip.startReading);
    *out++ = '\t';
    out = writeReading(out, trip.endReading);
    *out++ = '\t';
    *out++ = tripKindLetter(trip.kind);
    for (const TripText *field : { &trip.from, &trip.to, &trip.purpose, &trip.visited }) {
        *out++ = '\t';
        if (!field->isEmpty())
            out = fields.write(out, *field);
    }
    return out;
}

// The most bytes a day's line can take: a date of three 16-bit numbers and its separators,
// the distance field with a separator of up to three bytes, the route at three bytes a unit
// (a surrogate pair takes four bytes for two), and the line end.
qsizetype lineCapacity(const JournalDay &day)
{
    return 6 + 1 + 6 + 1 + 6 + 1 + (distanceWidth + 2) + 1 + 3 * day.route.size() + 2;
}

// The last few texts beyond ASCII written into one buffer, and where: a day of trips has the
// route of its trips, shared with many other days, and its line takes the bytes written for
// the first of them.
class RecentTexts
{
public:
    // Writes the route at out, or copies it from where it was written before.
    char *write(char *out, const QString &route)
    {
        const auto *units = reinterpret_cast<const char16_t *>(route.constData());
        if (printableAscii(units, route.size()))
            return writeRoute(out, route);
        for (const Written &written : m_written) {
            // The same block of the same size: the same text, since nothing changes it while
            // the buffer is written.
            if (written.units == units && written.size == route.size() && written.bytes) {
                std::memcpy(out, written.bytes, size_t(written.byteCount));
                return out + written.byteCount;
            }
        }
        char *end = writeRoute(out, route);
        m_written[m_next] = { units, route.size(), out, end - out };
        m_next = (m_next + 1) % m_written.size();
        return end;
    }

private:
    struct Written {
        const char16_t *units = nullptr;
        qsizetype size = 0;
        const char *bytes = nullptr;
        qsizetype byteCount = 0;
    };
    std::array<Written, 8> m_written;
    size_t m_next = 0;
};

// Writes the day's line without its end; nullptr when its distance does not fit.
char *writeLine(char *out, const JournalDay &day, char16_t separator, RecentTexts *routes = nullptr)
{
    out = writeDate(out, day);
    *out++ = ' ';
    out = writeDistanceField(out, day.distance, separator);
    if (!out)
        return nullptr;
    *out++ = ' ';
    return routes ? routes->write(out, day.route) : writeRoute(out, day.route);
}

} // namespace

bool LoadReport::notAJournal() const
{
    qsizetype notDays = 0;
    for (const DamagedLine &line : damagedLines)
        notDays += line.reason != DamagedLine::Reason::Blank;
    return notDays > 0 && (binary || notDays > days.size());
}

namespace {

// True when a line of the bytes holds UTF-8 beyond ASCII: a file written as UTF-8, not a Windows
// file throughout.
bool holdsUtf8Line(QByteArrayView bytes)
{
    bool found = false;
    forEachLine(bytes.data(), bytes.data() + bytes.size(), [&](const char *from, const char *to) {
        const ByteScan line = scanBytes(QByteArrayView(from, to));
        found = line.utf8 && !line.ascii;
        return !found;
    });
    return found;
}

} // namespace

LoadReport readJournalBytes(QByteArrayView bytes)
{
    // A full journal's lines take most of a start: shared among the cores when there are enough,
    // in a few chunks for each, so that a thread that starts late leaves its share to the others.
    const qsizetype chunks = qsizetype(readerThreads()) * 4;
    return readJournalBytes(bytes, bytes.size() < chunkThreshold || chunks <= 4 ? 0 : bytes.size() / chunks + 1);
}

LoadReport readJournalBytes(QByteArrayView bytes, qsizetype chunkBytes)
{
    LoadReport report;
    Reader reader(report, NumberFormat::decimalSeparator().unicode());

    const bool utf16LittleEndian = bytes.startsWith("\xFF\xFE");
    if (utf16LittleEndian || bytes.startsWith("\xFE\xFF")) {
        report.encoding = utf16LittleEndian ? FileEncoding::Utf16LittleEndian : FileEncoding::Utf16BigEndian;
        const QString text = fromUtf16(bytes.sliced(2), !utf16LittleEndian);
        report.binary = text.contains(QChar(u'\0'));
        const auto *begin = reinterpret_cast<const char16_t *>(text.utf16());
        forEachLine(begin, begin + text.size(),
            [&](const char16_t *from, const char16_t *to) { return reader.add(QStringView(from, to)); });
        reader.verifyHistory();
        return report;
    }

    reader.setBytes(bytes);
    const bool marked = bytes.startsWith(byteOrderMark);
    if (marked)
        bytes = bytes.sliced(3);
    if (chunkBytes > 0) {
        // A second mark as below; a file that is not UTF-8 is read in order, whole.
        const QByteArrayView text = bytes.startsWith(byteOrderMark) ? bytes.sliced(3) : bytes;
        if (readInChunks(text, chunkBytes, reader.separator(), reader, report)) {
            reader.verifyHistory();
            return report;
        }
    }
    // The whole file decides, as one byte that is not UTF-8 makes it a Windows file throughout.
    const ByteScan scan = scanBytes(bytes);
    const bool utf8 = scan.utf8;
    // A second mark (a file marked twice) is dropped too, as reading the whole file as UTF-8
    // always did.
    if (utf8 && bytes.startsWith(byteOrderMark))
        bytes = bytes.sliced(3);
    report.encoding = utf8 ? FileEncoding::Utf8 : FileEncoding::Windows1252;
    report.binary = scan.nul;
    report.days.reserve(std::min<qsizetype>(Journal::maximumDays, bytes.size() / 32 + 1));
    if (!utf8 && (marked || holdsUtf8Line(bytes))) {
        // A UTF-8 file with a few bad bytes (a route pasted from elsewhere): only the lines that
        // are not UTF-8 are read as Windows-1252, so that one byte does not garble every route.
        report.encoding = FileEncoding::Utf8;
        forEachLine(bytes.data(), bytes.data() + bytes.size(), [&](const char *from, const char *to) {
            const ByteScan line = scanBytes(QByteArrayView(from, to));
            report.windows1252Lines += !line.utf8;
            return reader.add(from, to - from,
                line.ascii      ? ByteEncoding::Ascii
                    : line.utf8 ? ByteEncoding::Utf8
                                : ByteEncoding::Windows1252);
        });
        reader.verifyHistory();
        return report;
    }
    forEachLine(bytes.data(), bytes.data() + bytes.size(),
        [&,
            encoding = scan.ascii ? ByteEncoding::Ascii
                : utf8            ? ByteEncoding::Utf8
                                  : ByteEncoding::Windows1252](
            const char *from, const char *to) { return reader.add(from, to - from, encoding); });
    reader.verifyHistory();
    return report;
}

ParsedLine parseJournalLine(QStringView line)
{
    return parseLine(line, NumberFormat::decimalSeparator().unicode());
}

QString journalDateText(const JournalDay &day)
{
    char text[32];
    return QString::fromLatin1(text, writeDate(text, day) - text);
}

QString journalDistanceText(double distance, QChar decimalSeparator)
{
    char text[NumberFormat::charsCapacity];
    const qsizetype length = fieldChars(distance, text);
    if (length == 0) {
        QString whole = NumberFormat::toString(distance, QLocale::c());
        whole.replace(u'.', decimalSeparator);
        return whole;
    }
    QString field = QString::fromLatin1(text, length);
    if (decimalSeparator != u'.')
        field.replace(u'.', decimalSeparator);
    return field;
}

QString journalLine(const JournalDay &day)
{
    const char16_t separator = NumberFormat::decimalSeparator().unicode();
    const QByteArray whole = NumberFormat::toString(day.distance).toUtf8();
    QByteArray bytes(lineCapacity(day) + whole.size(), Qt::Uninitialized);
    char *out = writeDate(bytes.data(), day);
    *out++ = ' ';
    if (char *field = writeDistanceField(out, day.distance, separator)) {
        out = field;
    } else {
        // The form that writeJournalFile refuses to write: the general text, whole.
        for (qsizetype i = whole.size(); i < distanceWidth; ++i)
            *out++ = ' ';
        std::memcpy(out, whole.constData(), size_t(whole.size()));
        out += whole.size();
    }
    *out++ = ' ';
    out = writeRoute(out, day.route);
    return QString::fromUtf8(bytes.constData(), out - bytes.constData());
}

namespace {

// The most bytes a field of the history takes in UTF-8, with the tab before it.
qsizetype fieldCapacity(const QString &text)
{
    return 1 + 3 * text.size();
}

char *writeStampLine(char *out, const DayStamps &stamps)
{
    std::memcpy(out, "'S", 2);
    out += 2;
    auto field = [&out](const StampTime &time) {
        *out++ = '\t';
        if (time.isEmpty())
            return;
        if (char *end = time.writeDigits(out))
            out = end;
        else
            out = writeRoute(out, time.text());
    };
    field(stamps.day().entered);
    field(stamps.day().changed);
    for (qsizetype i = 0; i < stamps.tripCount(); ++i) {
        field(stamps.trip(i).entered);
        field(stamps.trip(i).changed);
    }
    return out;
}

qsizetype stampLineCapacity(const DayStamps &stamps)
{
    auto fieldCapacity = [](const StampTime &time) { return 1 + 3 * time.textSize(); };
    qsizetype capacity = 2 + fieldCapacity(stamps.day().entered) + fieldCapacity(stamps.day().changed) + 2;
    for (qsizetype i = 0; i < stamps.tripCount(); ++i)
        capacity += fieldCapacity(stamps.trip(i).entered) + fieldCapacity(stamps.trip(i).changed);
    return capacity;
}

// The history's digest of a buffer's bytes, made on a thread of its own while the bytes after
// them are still being written: for a full journal, its pass takes about as long as writing the
// lines. A small buffer is hashed at the end in the caller.
class DigestBeside
{
public:
    DigestBeside(const char *begin, bool threaded)
        : m_begin(begin)
    {
        if (!threaded)
            return;
        try {
            m_worker = std::thread([this] { run(); });
        } catch (const std::system_error &) {
        }
    }
    ~DigestBeside()
    {
        if (m_worker.joinable())
            finish(m_ready);
    }
    DigestBeside(const DigestBeside &) = delete;
    DigestBeside &operator=(const DigestBeside &) = delete;

    // The bytes before end are written and stay as they are.
    void ready(qsizetype end)
    {
        if (!m_worker.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_ready = end;
        }
        m_changed.notify_one();
    }

    // The digest of the bytes before end, the last of them written now.
    QByteArray finish(qsizetype end)
    {
        if (!m_worker.joinable())
            return historyDataDigest(QByteArrayView(m_begin, end));
        {
            const std::lock_guard lock(m_mutex);
            m_ready = end;
            m_finished = true;
        }
        m_changed.notify_one();
        m_worker.join();
        return m_hasher.result();
    }

private:
    void run()
    {
        qsizetype hashed = 0;
        for (bool finished = false; !finished;) {
            qsizetype end = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_ready > hashed || m_finished; });
                end = m_ready;
                finished = m_finished;
            }
            m_hasher.addData(QByteArrayView(m_begin + hashed, end - hashed));
            hashed = end;
        }
    }

    const char *m_begin;
    HistoryDataHasher m_hasher;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qsizetype m_ready = 0;
    bool m_finished = false;
    std::thread m_worker;
};

SaveResult writeJournalBytes(const QList<JournalDay> &days, const Vehicle &vehicle,
    const PlacesAndTemplates &placesAndTemplates, HistoryWrite *history, QByteArray &bytes,
    const std::function<void(QByteArrayView)> &beforeSeal = {})
{
    const char16_t separator = NumberFormat::decimalSeparator().unicode();
    // No vehicle, no line: the file is as it always was. Its rates follow it, one line each, then
    // the places and templates, if any; all before the history's entries, under its seal.
    QByteArray vehicleBytes = vehicle.hasCar() ? vehicleLine(vehicle).toUtf8() + "\r\n" : QByteArray();
    for (const Rate &rate : vehicle.rates)
        vehicleBytes += rateLine(rate).toUtf8() + "\r\n";
    vehicleBytes += placesAndTemplatesBytes(placesAndTemplates);
    qsizetype capacity = qsizetype(sizeof headerLines) - 1 + vehicleBytes.size();
    for (const JournalDay &day : days) {
        capacity += lineCapacity(day);
        for (const Trip &trip : day.trips)
            capacity += tripLineCapacity(trip);
    }
    // The history's stamps go into the buffer as they are; its entries, few, as text.
    std::vector<QByteArray> entryLines;
    if (history) {
        for (const DayStamps &stamps : history->stamps)
            capacity += stampLineCapacity(stamps);
        entryLines.reserve(size_t(history->entries.size()));
        for (HistoryEntry &entry : history->entries) {
            // An entry read or written before goes back as it was, whether or not this version
            // understands all of it.
            if (entry.text.isEmpty())
                entry.text = historyEntryText(entry).toUtf8();
            entryLines.push_back(entry.text);
            // A hash kept from the file is as long as the file had it; a line without one may
            // get up to six empty fields before it.
            capacity += entryLines.back().size() + std::max<qsizetype>(64, entry.hash.size()) + 3 + 6;
        }
        capacity += 3 + fieldCapacity(history->savedAt) + 64 + 3;
    }
    bytes = QByteArray(capacity, Qt::Uninitialized);
    char *out = bytes.data();
    std::optional<DigestBeside> digest;
    if (history)
        digest.emplace(out, capacity >= digestThreadThreshold);
    std::memcpy(out, headerLines, sizeof headerLines - 1);
    out += sizeof headerLines - 1;
    std::memcpy(out, vehicleBytes.constData(), size_t(vehicleBytes.size()));
    out += vehicleBytes.size();
    const DayStamps *lastStamps = nullptr;
    const char *lastStampLine = nullptr;
    qsizetype lastStampLineSize = 0;
    RecentTexts routes;
    WrittenFields tripFields;
    for (qsizetype d = 0; d < days.size(); ++d) {
        const JournalDay &day = days[d];
        out = writeLine(out, day, separator, &routes);
        if (!out) {
            // The thread reading the buffer ends before it goes.
            digest.reset();
            bytes.clear();
            return SaveResult { SaveResult::Status::DistanceTooWide, day, {} };
        }
        *out++ = '\r';
        *out++ = '\n';
        for (const Trip &trip : day.trips) {
            out = writeTripLine(out, trip, tripFields);
            *out++ = '\r';
            *out++ = '\n';
        }
        // A day's stamps follow its trips, so that a reader that knows only trip lines still
        // finds the trips right after their day. Days entered or changed in one save mostly
        // share their stamps: the line of the day before is copied.
        if (history && d < history->stamps.size() && !history->stamps[d].isEmpty()) {
            const DayStamps &stamps = history->stamps[d];
            if (lastStamps && (lastStamps->sharesBlockWith(stamps) || *lastStamps == stamps)) {
                std::memcpy(out, lastStampLine, size_t(lastStampLineSize));
                out += lastStampLineSize;
            } else {
                lastStamps = &stamps;
                lastStampLine = out;
                out = writeStampLine(out, stamps);
                *out++ = '\r';
                *out++ = '\n';
                lastStampLineSize = out - lastStampLine;
            }
        }
        // Handed on in pieces of some tens of kilobytes.
        if (digest && d % 512 == 511)
            digest->ready(out - bytes.constData());
    }
    if (history) {
        QByteArray hash = historyChainStart();
        bool chained = true;
        for (qsizetype i = 0; i < qsizetype(entryLines.size()); ++i) {
            HistoryEntry &entry = history->entries[i];
            chained = chained && entry.sealed;
            if (!chained) {
                // A line too short to hold its hash gets the fields it lacks, so that its hash is
                // read as one.
                if (!entry.hashField) {
                    for (qsizetype tabs = entry.text.count('\t'); tabs < 6; ++tabs)
                        entry.text += '\t';
                    entryLines[size_t(i)] = entry.text;
                }
                entry.hash = historyEntryHash(hash, entry.text);
                entry.hashField = true;
                entry.sealed = true;
            }
            hash = entry.hash;
            const QByteArray &line = entryLines[size_t(i)];
            std::memcpy(out, line.constData(), size_t(line.size()));
            out += line.size();
            if (entry.hashField) {
                *out++ = '\t';
                std::memcpy(out, hash.constData(), size_t(hash.size()));
                out += hash.size();
            }
            *out++ = '\r';
            *out++ = '\n';
        }
        if (beforeSeal)
            beforeSeal(QByteArrayView(bytes.constData(), out - bytes.constData()));
        const QByteArray savedAt = history->savedAt.toUtf8();
        const QByteArray seal = historySeal(digest->finish(out - bytes.constData()), hash, savedAt);
        const QByteArray sealLine
            = "'V\t" + savedAt + '\t' + QByteArray::number(entryLines.size()) + '\t' + seal + "\r\n";
        std::memcpy(out, sealLine.constData(), size_t(sealLine.size()));
        out += sealLine.size();
    }
    bytes.truncate(out - bytes.constData());
    return SaveResult {};
}

} // namespace

SaveResult journalFileBytes(const QList<JournalDay> &days, QByteArray &bytes)
{
    return writeJournalBytes(days, Vehicle(), {}, nullptr, bytes);
}

SaveResult journalFileBytes(const QList<JournalDay> &days, const Vehicle &vehicle, QByteArray &bytes)
{
    return writeJournalBytes(days, vehicle, {}, nullptr, bytes);
}

SaveResult journalFileBytes(const QList<JournalDay> &days, HistoryWrite &history, QByteArray &bytes)
{
    return writeJournalBytes(days, Vehicle(), {}, &history, bytes);
}

SaveResult journalFileBytes(
    const QList<JournalDay> &days, const Vehicle &vehicle, HistoryWrite &history, QByteArray &bytes)
{
    return writeJournalBytes(days, vehicle, {}, &history, bytes);
}

SaveResult journalFileBytes(const QList<JournalDay> &days, const Vehicle &vehicle,
    const PlacesAndTemplates &placesAndTemplates, HistoryWrite *history, QByteArray &bytes,
    const std::function<void(QByteArrayView)> &beforeSeal)
{
    return writeJournalBytes(days, vehicle, placesAndTemplates, history, bytes, beforeSeal);
}

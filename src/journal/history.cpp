#include "journal/history.h"

#include "journal/journaldisplay.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

constexpr QStringView entryMark = u"'H";
constexpr QStringView stampMark = u"'S";
constexpr char16_t lineSeparator = 0x2028;
constexpr qsizetype hashSize = 32;

// A field stays one field of one line.
QString fieldText(QString text)
{
    for (QChar &c : text) {
        if (c == u'\t')
            c = u' ';
        else if (c == u'\n' || c == u'\r')
            c = QChar(lineSeparator);
    }
    return text;
}

QChar kindLetterOf(HistoryEntry::Kind kind)
{
    switch (kind) {
    case HistoryEntry::Kind::Began:
        return u'B';
    case HistoryEntry::Kind::Changed:
        return u'C';
    case HistoryEntry::Kind::Deleted:
        return u'D';
    case HistoryEntry::Kind::ChangedOutside:
        return u'O';
    case HistoryEntry::Kind::Other:
        break;
    }
    return u'?';
}

HistoryEntry::Kind kindOfLetter(QChar letter)
{
    switch (letter.unicode()) {
    case u'B':
        return HistoryEntry::Kind::Began;
    case u'C':
        return HistoryEntry::Kind::Changed;
    case u'D':
        return HistoryEntry::Kind::Deleted;
    case u'O':
        return HistoryEntry::Kind::ChangedOutside;
    default:
        return HistoryEntry::Kind::Other;
    }
}

// The date, and which of the days of that date it is, as one key.
qint64 dateKey(const JournalDay &day, int occurrence)
{
    return (qint64(quint16(day.year)) << 40) | (qint64(quint16(day.month)) << 32) | (qint64(quint16(day.day)) << 16)
        | qint64(occurrence);
}

qint64 plainDateKey(const JournalDay &day)
{
    return dateKey(day, 0);
}

// A day copied from the one saved shares its route's and trips' data: told the same without
// reading them.
bool sameDay(const JournalDay &saved, const JournalDay &now)
{
    if (saved.route.constData() == now.route.constData() && saved.route.size() == now.route.size()
        && saved.trips.constData() == now.trips.constData() && saved.trips.size() == now.trips.size())
        return saved.year == now.year && saved.month == now.month && saved.day == now.day
            && saved.distance == now.distance;
    return saved == now;
}

HistoryEntry correction(
    HistoryEntry::Kind kind, const QString &when, const JournalDay &day, int trip, QString before, QString after)
{
    HistoryEntry entry;
    entry.when = when;
    entry.kind = kind;
    entry.kindLetter = kindLetterOf(kind);
    entry.date = journalDateText(day);
    entry.trip = trip;
    entry.before = std::move(before);
    entry.after = std::move(after);
    return entry;
}

} // namespace

namespace {

// Where the digits of a time stand in "2026-12-17T14:02:05", and what stands between them.
constexpr int stampTimeSize = 19;
constexpr std::array<int, 14> stampDigitAt { 0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18 };
constexpr std::array<std::pair<int, char>, 5> stampSeparators { { { 4, '-' }, { 7, '-' }, { 10, 'T' }, { 13, ':' },
    { 16, ':' } } };

// The bits of a time written as the program writes it; 0 for any other text.
template <typename Char> quint64 stampBits(const Char *text, qsizetype size)
{
    if (size != stampTimeSize)
        return 0;
    for (const auto &[at, separator] : stampSeparators) {
        if (text[at] != Char(separator))
            return 0;
    }
    quint64 digits = 0;
    for (const int at : stampDigitAt) {
        if (text[at] < Char('0') || text[at] > Char('9'))
            return 0;
        digits = digits * 10 + quint64(text[at] - Char('0'));
    }
    return digits << 1 | 1;
}

} // namespace

struct StampTime::Text {
    explicit Text(QString t)
        : text(std::move(t))
    {
    }
    mutable QAtomicInt ref { 1 };
    const QString text;
};

StampTime::StampTime(const QString &text)
    : m_bits(stampBits(reinterpret_cast<const char16_t *>(text.constData()), text.size()))
{
    if (m_bits == 0 && !text.isEmpty())
        m_bits = quintptr(new Text(text));
}

std::optional<StampTime> StampTime::ofWritten(QByteArrayView bytes)
{
    const quint64 bits = stampBits(bytes.data(), bytes.size());
    if (bits == 0)
        return std::nullopt;
    return StampTime(bits);
}

StampTime::StampTime(const StampTime &other)
    : m_bits(other.m_bits)
{
    if (const Text *text = asText())
        text->ref.ref();
}

StampTime &StampTime::operator=(const StampTime &other)
{
    StampTime copy(other);
    std::swap(m_bits, copy.m_bits);
    return *this;
}

StampTime::~StampTime()
{
    if (const Text *text = asText(); text && !text->ref.deref())
        delete text;
}

QString StampTime::text() const
{
    if (const Text *text = asText())
        return text->text;
    if (m_bits == 0)
        return QString();
    char digits[stampTimeSize];
    writeDigits(digits);
    return QString::fromLatin1(digits, stampTimeSize);
}

qsizetype StampTime::heldTextSize() const
{
    static_assert(stampTimeSize == 19);
    const Text *text = asText();
    return text ? text->text.size() : 0;
}

char *StampTime::writeDigits(char *out) const
{
    if ((m_bits & 1) == 0)
        return nullptr;
    quint64 digits = m_bits >> 1;
    for (auto at = stampDigitAt.rbegin(); at != stampDigitAt.rend(); ++at) {
        out[*at] = char('0' + digits % 10);
        digits /= 10;
    }
    for (const auto &[at, separator] : stampSeparators)
        out[at] = separator;
    return out + stampTimeSize;
}

bool operator==(const StampTime &a, const StampTime &b)
{
    // A time is held in its bits whenever it can be, so two held otherwise differ in their text.
    if (a.m_bits == b.m_bits)
        return true;
    const StampTime::Text *x = a.asText();
    const StampTime::Text *y = b.asText();
    return x && y && x->text == y->text;
}

QString historyTimeText(const QDateTime &time)
{
    return time.toString(u"yyyy-MM-ddTHH:mm:ss");
}

QDateTime historyTime(QStringView text)
{
    return QDateTime::fromString(text.toString(), u"yyyy-MM-ddTHH:mm:ss");
}

DayStamps::Block *DayStamps::Block::make(const EntryStamp &day, const QList<EntryStamp> &trips)
{
    // The stamps start right after the block, aligned.
    static_assert(sizeof(Block) % alignof(EntryStamp) == 0);
    void *memory = ::operator new(sizeof(Block) + size_t(1 + trips.size()) * sizeof(EntryStamp));
    Block *block = new (memory) Block;
    block->ref.storeRelaxed(1);
    block->trips = qint32(trips.size());
    new (block->stamps()) EntryStamp(day);
    for (qsizetype i = 0; i < trips.size(); ++i)
        new (block->stamps() + 1 + i) EntryStamp(trips[i]);
    return block;
}

void DayStamps::Block::release() const
{
    if (ref.deref())
        return;
    for (qint32 i = 0; i <= trips; ++i)
        stamps()[i].~EntryStamp();
    this->~Block();
    ::operator delete(const_cast<Block *>(this));
}

const EntryStamp &DayStamps::noStamp()
{
    static const EntryStamp none;
    return none;
}

DayStamps::DayStamps(const EntryStamp &day, const QList<EntryStamp> &trips)
    : m_block(Block::make(day, trips))
{
}

DayStamps::DayStamps(const DayStamps &other)
    : m_block(other.m_block)
{
    if (m_block)
        m_block->ref.ref();
}

DayStamps &DayStamps::operator=(const DayStamps &other)
{
    DayStamps copy(other);
    std::swap(m_block, copy.m_block);
    return *this;
}

DayStamps::~DayStamps()
{
    if (m_block)
        m_block->release();
}

QList<EntryStamp> DayStamps::trips() const
{
    if (!m_block)
        return {};
    return QList<EntryStamp>(m_block->stamps() + 1, m_block->stamps() + 1 + m_block->trips);
}

bool DayStamps::isEmpty() const
{
    if (!m_block)
        return true;
    const EntryStamp *stamps = m_block->stamps();
    return std::all_of(stamps, stamps + 1 + m_block->trips, [](const EntryStamp &s) { return s.isEmpty(); });
}

bool operator==(const DayStamps &a, const DayStamps &b)
{
    if (a.m_block == b.m_block)
        return true;
    if (a.tripCount() != b.tripCount() || !(a.day() == b.day()))
        return false;
    for (qsizetype i = 0; i < a.tripCount(); ++i) {
        if (!(a.trip(i) == b.trip(i)))
            return false;
    }
    return true;
}

QByteArray historyChainStart()
{
    return QByteArray(2 * hashSize, '0');
}

QByteArray historyEntryHash(QByteArrayView previousHash, QByteArrayView entryText)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(previousHash);
    hash.addData("\t");
    hash.addData(entryText);
    return hash.result().toHex();
}

QByteArray historyDataDigest(QByteArrayView dataBytes)
{
    HistoryDataHasher hasher;
    hasher.addData(dataBytes);
    return hasher.result();
}

QByteArray historySeal(QByteArrayView dataDigest, QByteArrayView lastHash, QByteArrayView savedAt)
{
    QCryptographicHash seal(QCryptographicHash::Sha256);
    seal.addData(lastHash);
    seal.addData("\t");
    seal.addData(savedAt);
    seal.addData("\t");
    seal.addData(dataDigest);
    return seal.result().toHex();
}

QString historyEntryText(const HistoryEntry &entry)
{
    QString line = entryMark.toString();
    for (const QString &field : { entry.when, QString(entry.kindLetter), entry.date,
             entry.trip > 0 ? QString::number(entry.trip) : QString(), entry.before, entry.after })
        line += u'\t' + fieldText(field);
    return line;
}

HistoryEntry parseHistoryEntry(QStringView line, QStringView *hash)
{
    HistoryEntry entry;
    QList<QStringView> fields = line.sliced(std::min(line.size(), entryMark.size() + 1)).split(u'\t');
    const QStringView hashField = fields.size() > 6 ? fields.last() : QStringView();
    if (hash)
        *hash = hashField;
    fields.resize(std::max<qsizetype>(fields.size(), 6));
    entry.when = fields[0].toString();
    entry.kindLetter = fields[1].isEmpty() ? QChar(u'?') : fields[1].front();
    entry.kind = fields[1].size() == 1 ? kindOfLetter(entry.kindLetter) : HistoryEntry::Kind::Other;
    entry.date = fields[2].toString();
    bool tripRead = true;
    if (!fields[3].isEmpty())
        entry.trip = fields[3].toInt(&tripRead);
    if (!tripRead || entry.trip < 0) {
        // A correction of a trip that cannot be told is not shown as one of its day.
        entry.trip = 0;
        entry.kind = HistoryEntry::Kind::Other;
    }
    entry.before = fields[4].toString();
    entry.after = fields[5].toString();
    const qsizetype textSize = hashField.isNull() ? line.size() : hashField.data() - line.data() - 1;
    entry.text = line.first(textSize).toUtf8();
    // Kept as long as the journal is open: no room to spare.
    entry.text.squeeze();
    entry.hashField = !hashField.isNull();
    return entry;
}

QString stampLine(const DayStamps &stamps)
{
    QString line = stampMark.toString();
    line += u'\t' + stamps.day().entered.text() + u'\t' + stamps.day().changed.text();
    for (qsizetype i = 0; i < stamps.tripCount(); ++i)
        line += u'\t' + stamps.trip(i).entered.text() + u'\t' + stamps.trip(i).changed.text();
    return line;
}

DayStamps parseStampLine(QStringView line)
{
    EntryStamp day;
    QList<EntryStamp> trips;
    const QList<QStringView> fields = line.sliced(std::min(line.size(), stampMark.size() + 1)).split(u'\t');
    if (fields.size() >= 2)
        day = { fields[0].toString(), fields[1].toString() };
    for (qsizetype i = 2; i + 1 < fields.size(); i += 2)
        trips.append({ fields[i].toString(), fields[i + 1].toString() });
    return DayStamps(day, trips);
}

QString historyDayValue(const JournalDay &day)
{
    const QString distance = day.distance == noDistance ? QString() : journalDistanceText(day.distance, u'.');
    return fieldText(distance + u' ' + day.route);
}

QString historyTripValue(const Trip &trip)
{
    // The trip line's fields, readable.
    return tripLine(trip).sliced(3).replace(u'\t', QStringLiteral(" | "));
}

HistoryUpdate historyUpdate(const QList<JournalDay> &saved, const QList<DayStamps> &savedStamps,
    const QList<JournalDay> &now, const QString &when)
{
    HistoryUpdate update;
    update.stamps.resize(now.size());
    auto savedStamp = [&](qsizetype index) { return index < savedStamps.size() ? savedStamps[index] : DayStamps(); };
    const StampTime whenStamp = when;
    auto entered = [&](const JournalDay &day) {
        return DayStamps(
            EntryStamp { whenStamp, {} }, QList<EntryStamp>(day.trips.size(), EntryStamp { whenStamp, {} }));
    };

    // The days that stayed where they were and as they were, at the start and at the end, need
    // no look-up: a save after a few changes looks only at the days between. Their dates are
    // the nth of their date alike in both lists, so the days between pair as they would among
    // all the days.
    const qsizetype common = std::min(saved.size(), now.size());
    qsizetype same = 0;
    while (same < common && sameDay(saved[same], now[same]))
        ++same;
    qsizetype tail = 0;
    while (tail < common - same && sameDay(saved[saved.size() - 1 - tail], now[now.size() - 1 - tail]))
        ++tail;
    // A date whose days between differ in number is another nth in the days at the end: the
    // days at the end up to the last of that date are looked at too.
    QHash<qint64, int> between;
    for (qsizetype i = same; i < saved.size() - tail; ++i)
        ++between[plainDateKey(saved[i])];
    for (qsizetype i = same; i < now.size() - tail; ++i)
        --between[plainDateKey(now[i])];
    qint64 lowest = std::numeric_limits<qint64>::max();
    qint64 highest = std::numeric_limits<qint64>::min();
    for (auto it = between.cbegin(); it != between.cend(); ++it) {
        if (it.value() != 0) {
            lowest = std::min(lowest, it.key());
            highest = std::max(highest, it.key());
        }
    }
    for (qsizetype t = 1; t <= tail && lowest <= highest; ++t) {
        const qint64 key = plainDateKey(saved[saved.size() - t]);
        if (key >= lowest && key <= highest && between.value(key) != 0) {
            tail = t - 1;
            break;
        }
    }
    for (qsizetype i = 0; i < same; ++i)
        update.stamps[i] = savedStamp(i);
    for (qsizetype t = 1; t <= tail; ++t)
        update.stamps[now.size() - t] = savedStamp(saved.size() - t);
    const qsizetype savedEnd = saved.size() - tail;
    const qsizetype nowEnd = now.size() - tail;
    if (same == savedEnd && same == nowEnd)
        return update;

    QHash<qint64, qsizetype> savedIndex;
    savedIndex.reserve(savedEnd - same);
    QHash<qint64, int> occurrences;
    for (qsizetype i = same; i < savedEnd; ++i)
        savedIndex.insert(dateKey(saved[i], occurrences[plainDateKey(saved[i])]++), i);
    occurrences.clear();
    std::vector<bool> matched(size_t(savedEnd - same), false);

    for (qsizetype i = same; i < nowEnd; ++i) {
        const JournalDay &day = now[i];
        const int n = occurrences[plainDateKey(day)]++;
        const auto found = savedIndex.constFind(dateKey(day, n));
        if (found == savedIndex.cend()) {
            update.stamps[i] = entered(day);
            continue;
        }
        const qsizetype j = *found;
        matched[size_t(j - same)] = true;
        const JournalDay &before = saved[j];
        const DayStamps beforeStamps = savedStamp(j);
        EntryStamp dayStamp = beforeStamps.day();
        if (before.distance != day.distance || before.route != day.route) {
            update.entries.append(
                correction(HistoryEntry::Kind::Changed, when, day, 0, historyDayValue(before), historyDayValue(day)));
            dayStamp.changed = whenStamp;
        }

        // Trips: an equal trip is the same trip; the others pair in order.
        const qsizetype oldCount = before.trips.size();
        std::vector<bool> oldUsed(size_t(oldCount), false);
        std::vector<qsizetype> pairedWith(size_t(day.trips.size()), -1);
        for (qsizetype k = 0; k < day.trips.size(); ++k) {
            for (qsizetype o = 0; o < oldCount; ++o) {
                if (!oldUsed[size_t(o)] && before.trips[o] == day.trips[k]) {
                    oldUsed[size_t(o)] = true;
                    pairedWith[size_t(k)] = o;
                    break;
                }
            }
        }
        QList<EntryStamp> tripStamps(day.trips.size());
        qsizetype nextOld = 0;
        for (qsizetype k = 0; k < day.trips.size(); ++k) {
            if (pairedWith[size_t(k)] >= 0) {
                tripStamps[k] = beforeStamps.trip(pairedWith[size_t(k)]);
                continue;
            }
            while (nextOld < oldCount && oldUsed[size_t(nextOld)])
                ++nextOld;
            if (nextOld < oldCount) {
                oldUsed[size_t(nextOld)] = true;
                update.entries.append(correction(HistoryEntry::Kind::Changed, when, day, int(k + 1),
                    historyTripValue(before.trips[nextOld]), historyTripValue(day.trips[k])));
                tripStamps[k] = { beforeStamps.trip(nextOld).entered, whenStamp };
            } else {
                tripStamps[k] = { whenStamp, {} };
            }
        }
        update.stamps[i] = DayStamps(dayStamp, tripStamps);
        for (qsizetype o = 0; o < oldCount; ++o) {
            if (!oldUsed[size_t(o)])
                update.entries.append(correction(
                    HistoryEntry::Kind::Deleted, when, before, int(o + 1), historyTripValue(before.trips[o]), {}));
        }
    }
    for (qsizetype j = same; j < savedEnd; ++j) {
        if (!matched[size_t(j - same)])
            update.entries.append(
                correction(HistoryEntry::Kind::Deleted, when, saved[j], 0, historyDayValue(saved[j]), {}));
    }
    return update;
}

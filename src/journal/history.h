#pragma once

#include "journal/journalday.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

// The journal's change history: when each day and trip was entered and last changed, and the
// corrections made to entries after they were saved, chained by SHA-256 so that a change made
// by another program shows at the next load. It cannot stop such a change; it makes it visible.
// The lines that keep it in the data file are described in docs/data-file.md.

// Times are local, as "2026-12-17T14:02:05"; kept as text, since only a window shows them.
QString historyTimeText(const QDateTime &time);
// The time of such a text; invalid for any other text.
QDateTime historyTime(QStringView text);

// A time of a stamp as the file holds it: a full journal has some hundred thousand of them. A
// time as the program writes it ("2026-12-17T14:02:05", digits where it has digits) is held in
// the eight bytes themselves; any other text (a hand-edited file) in a block of its own.
class StampTime
{
public:
    StampTime() = default;
    StampTime(const QString &text);
    // The time of a stamp field of the data file when the program wrote it so; nullopt for any
    // other bytes.
    static std::optional<StampTime> ofWritten(QByteArrayView bytes);
    StampTime(const StampTime &other);
    StampTime(StampTime &&other) noexcept
        : m_bits(std::exchange(other.m_bits, 0))
    {
    }
    StampTime &operator=(const StampTime &other);
    StampTime &operator=(StampTime &&other) noexcept
    {
        std::swap(m_bits, other.m_bits);
        return *this;
    }
    ~StampTime();

    bool isEmpty() const { return m_bits == 0; }
    QString text() const;
    qsizetype textSize() const { return (m_bits & 1) ? 19 : m_bits == 0 ? 0 : heldTextSize(); }
    // A time held in the bits: its 19 characters written at out, which is returned after them.
    // Any other time: nullptr, nothing written.
    char *writeDigits(char *out) const;

    friend bool operator==(const StampTime &a, const StampTime &b);

private:
    struct Text;
    qsizetype heldTextSize() const;
    explicit StampTime(quint64 bits)
        : m_bits(bits)
    {
    }
    const Text *asText() const
    {
        return m_bits != 0 && (m_bits & 1) == 0 ? reinterpret_cast<const Text *>(quintptr(m_bits)) : nullptr;
    }

    // 0: empty; odd: the fourteen digits of the time as one number, shifted by one; even: the
    // address of a Text.
    quint64 m_bits = 0;
};

// Its bits or the address of its text move with it.
Q_DECLARE_TYPEINFO(StampTime, Q_RELOCATABLE_TYPE);

// When an entry was first entered and last changed. An empty entered time: entered before the
// history began; an empty changed time: not changed since.
struct EntryStamp {
    StampTime entered;
    StampTime changed;

    bool isEmpty() const { return entered.isEmpty() && changed.isEmpty(); }
    friend bool operator==(const EntryStamp &, const EntryStamp &) = default;
};

// The stamps of one day and of its trips, in the trips' order.
// Held as one pointer to a block that cannot change: a full journal has a day's stamps for every
// day, and days entered or changed in one save share one block.
class DayStamps
{
public:
    DayStamps() = default;
    DayStamps(const EntryStamp &day, const QList<EntryStamp> &trips = {});
    DayStamps(const DayStamps &other);
    DayStamps(DayStamps &&other) noexcept
        : m_block(std::exchange(other.m_block, nullptr))
    {
    }
    DayStamps &operator=(const DayStamps &other);
    DayStamps &operator=(DayStamps &&other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }
    ~DayStamps();

    const EntryStamp &day() const;
    qsizetype tripCount() const;
    // The stamps of the trip at the index, counted from 0; empty ones after the last.
    const EntryStamp &trip(qsizetype index) const;
    QList<EntryStamp> trips() const;
    bool isEmpty() const;
    // The same block: the same stamps, without comparing them.
    bool sharesBlockWith(const DayStamps &other) const { return m_block == other.m_block; }

    friend bool operator==(const DayStamps &a, const DayStamps &b);

private:
    // The reference count, the number of trips, then the day's stamp and the trips', in one
    // allocation.
    struct Block {
        mutable QAtomicInt ref;
        qint32 trips = 0;

        EntryStamp *stamps() { return reinterpret_cast<EntryStamp *>(this + 1); }
        const EntryStamp *stamps() const { return reinterpret_cast<const EntryStamp *>(this + 1); }
        static Block *make(const EntryStamp &day, const QList<EntryStamp> &trips);
        void release() const;
    };
    static const EntryStamp &noStamp();

    const Block *m_block = nullptr;
};

Q_DECLARE_TYPEINFO(EntryStamp, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(DayStamps, Q_RELOCATABLE_TYPE);

inline const EntryStamp &DayStamps::day() const
{
    return m_block ? m_block->stamps()[0] : noStamp();
}

inline qsizetype DayStamps::tripCount() const
{
    return m_block ? m_block->trips : 0;
}

inline const EntryStamp &DayStamps::trip(qsizetype index) const
{
    return index >= 0 && index < tripCount() ? m_block->stamps()[1 + index] : noStamp();
}

struct HistoryEntry {
    enum class Kind {
        Began, // the history was started
        Changed, // a saved day or trip was changed
        Deleted, // a saved day or trip was deleted
        ChangedOutside, // a load found the file changed by another program
        // A line of a later version, or one whose kind or trip this version does not read;
        // written back as it was read.
        Other,
    };
    QString when;
    Kind kind = Kind::Changed;
    QChar kindLetter; // as stored, so that an Other entry keeps its letter
    QString date; // the day, "2026-12-16"; empty for Began and ChangedOutside
    int trip = 0; // the trip number counted from 1; 0 for the day itself
    // Changed, Deleted: the values as "distance route" (day) or the trip's fields; empty after
    // a deletion. ChangedOutside: before is when the program last saved the file, after what
    // no longer matched ("days" or "history").
    QString before;
    QString after;
    // The entry's place in the chain (hex), as saved; empty until it is saved, and for the
    // entries of a chain that did not hold at its load.
    QByteArray hash;
    // The line without its hash field, in UTF-8, as read or last written: a save writes it
    // back byte for byte, so that what this version does not understand keeps its hash.
    QByteArray text;
    // The line had a hash field; one without gets it when the chain is made again.
    bool hashField = true;
    // Read from a file whose seal held, or written by this program: the next save writes the
    // line as it stands, hash and all. Any other entry is hashed, and so is every one after it.
    bool sealed = false;

    bool isCorrection() const { return kind == Kind::Changed || kind == Kind::Deleted; }
    friend bool operator==(const HistoryEntry &, const HistoryEntry &) = default;
};

// What a load found that the history no longer matches.
struct HistoryFinding {
    enum class Reason {
        Days, // day, trip or stamp lines differ from those last saved
        History, // history lines were edited, removed or reordered
    };
    Reason reason = Reason::Days;
    // When the program last saved the file, as its history says; empty when that is unknown.
    QString savedAt;

    friend bool operator==(const HistoryFinding &, const HistoryFinding &) = default;
};

// The history lines of a loaded file.
struct HistoryRead {
    // The file holds history lines (stamps, entries or the seal).
    bool present = false;
    QList<HistoryEntry> entries; // oldest first, as stored
    // The stamps of the days by their index in the report's days, up to the last day that has
    // any; empty for a day without. The file's own list: it is what a load keeps.
    QList<DayStamps> stamps;
    QString savedAt; // the seal's time: when the program last saved the file
    std::optional<HistoryFinding> finding;

    friend bool operator==(const HistoryRead &, const HistoryRead &) = default;
};

// The hash the chain starts from.
QByteArray historyChainStart();
// An entry's hash (hex): SHA-256 of the previous hash, a tab and the entry's line without its
// hash field, in UTF-8.
QByteArray historyEntryHash(QByteArrayView previousHash, QByteArrayView entryText);
// The digest (hex) of the file's bytes before its first entry or seal line: BLAKE2b-256, which
// reads a full journal several times faster than SHA-256 does.
QByteArray historyDataDigest(QByteArrayView dataBytes);
// The same digest of bytes given piece by piece.
class HistoryDataHasher
{
public:
    void addData(QByteArrayView bytes) { m_hash.addData(bytes); }
    QByteArray result() const { return m_hash.result().toHex(); }

private:
    QCryptographicHash m_hash { QCryptographicHash::Blake2b_256 };
};
// The seal (hex) that ends the chain: SHA-256 of the last entry's hash, the time of the save and
// the data digest, separated by tabs.
QByteArray historySeal(QByteArrayView dataDigest, QByteArrayView lastHash, QByteArrayView savedAt);

// The entry's line without its hash field: "'H", when, kind, date, trip, before, after.
QString historyEntryText(const HistoryEntry &entry);
// The entry of such a line (with or without its hash field): fields that are missing read as
// empty, so that no line of the history is dropped. Its text is the line without the hash field.
HistoryEntry parseHistoryEntry(QStringView line, QStringView *hash = nullptr);
// The stamp line of a day: "'S", then entered and changed of the day and of each trip.
QString stampLine(const DayStamps &stamps);
DayStamps parseStampLine(QStringView line);

// The value a history entry shows for a day ("12.5 Office – Depot") and for a trip.
QString historyDayValue(const JournalDay &day);
QString historyTripValue(const Trip &trip);

// What a save adds to the history: the corrections of entries saved before, and the stamps of
// the days now.
struct HistoryUpdate {
    QList<HistoryEntry> entries;
    QList<DayStamps> stamps; // one for each day now, in its order
};
// Compares the days as last saved (with their stamps, one for each day or fewer) with the days
// now. A day is the same entry as a saved day of the same date (the nth of a date with the
// nth); a trip is the same as an equal saved trip of its day, then in order.
HistoryUpdate historyUpdate(const QList<JournalDay> &saved, const QList<DayStamps> &savedStamps,
    const QList<JournalDay> &now, const QString &when);

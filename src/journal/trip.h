#pragma once

#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QtGlobal>

#include <optional>

enum class TripKind { Business, Private, Commute };

// The unit the journal's day distances are in: km, or the Swedish mil of ten km (which the
// English texts call "miles").
enum class DistanceUnit { Kilometre, SwedishMile };
// The unit of a settings unit word: "km" or anything else the program accepts ("miles", "mil").
DistanceUnit distanceUnitOf(const QString &unitWord);

// A place, purpose or company of a trip, held as one pointer to a text that cannot change: a
// journal names the same few places on thousands of trips, and trips read or copied from one
// another share one block. An empty text takes none. Assigning gives the trip a text of its
// own; no other trip that shared the old one sees it.
class TripText
{
public:
    TripText() = default;
    TripText(const QString &text);
    TripText(QString &&text);
    TripText(const char *utf8);

    const QString &text() const { return m_d ? m_d->text : emptyText(); }
    operator const QString &() const { return text(); }
    bool isEmpty() const { return !m_d; }
    qsizetype size() const { return m_d ? m_d->text.size() : 0; }

    friend bool operator==(const TripText &a, const TripText &b) { return a.m_d == b.m_d || a.text() == b.text(); }
    friend bool operator==(const TripText &a, const QString &b) { return a.text() == b; }
    friend bool operator==(const TripText &a, QStringView b) { return QStringView(a.text()) == b; }

private:
    struct Data : QSharedData {
        explicit Data(QString &&t)
            : text(std::move(t))
        {
        }
        const QString text;
    };
    static const QString &emptyText();

    QExplicitlySharedDataPointer<const Data> m_d;
};

Q_DECLARE_TYPEINFO(TripText, Q_RELOCATABLE_TYPE);

// One trip of a day, as an odometer shows it. Readings are kept in tenths of a km, so that
// sums and differences are exact.
struct Trip {
    QTime start; // invalid when the time was not recorded
    // Beside the time, where the two take the room of one reading.
    TripKind kind = TripKind::Business;
    qint64 startReading = 0; // tenths of a km
    qint64 endReading = 0;
    TripText from;
    TripText to;
    TripText purpose;
    TripText visited; // the company or person visited

    qint64 distanceTenths() const { return endReading - startReading; }

    friend bool operator==(const Trip &, const Trip &) = default;
};

Q_DECLARE_TYPEINFO(Trip, Q_RELOCATABLE_TYPE);
// A full journal holds some forty thousand trips.
static_assert(sizeof(void *) != 8 || sizeof(Trip) == 56);

// A day's distance and route as its trips give them.
double tripsDistance(const QList<Trip> &trips, DistanceUnit unit);
QString tripsRoute(const QList<Trip> &trips);
// "from – to", or the one that is given.
QString tripPlaces(const Trip &trip);
// A distance in tenths of a km in the unit, as a day distance.
double distanceInUnit(qint64 tenths, DistanceUnit unit);

// An odometer reading as the data file and the dialogs write it: "12345.6", "12345" for a whole
// km, with a point.
QString readingText(qint64 tenths);
// A reading as typed or stored: digits with at most one decimal after a point or a comma.
std::optional<qint64> parseReading(QStringView text);

// A reading of the data file without blanks around it, as parseReading reads it: ASCII digits,
// then at most one decimal after a point or a comma (a point or comma alone after the digits
// reads as a whole km).
template <typename Char> std::optional<qint64> parseReadingDigits(const Char *text, const Char *end)
{
    // Up to 9 999 999.9 km: more than any odometer shows.
    constexpr qint64 largest = 99'999'999;
    auto digit = [](Char c) { return c >= Char('0') && c <= Char('9'); };
    qint64 tenths = 0;
    const Char *p = text;
    for (; p < end && digit(*p); ++p) {
        tenths = tenths * 10 + (*p - Char('0'));
        if (tenths > largest / 10)
            return std::nullopt;
    }
    if (p == text)
        return std::nullopt;
    tenths *= 10;
    if (p < end && (*p == Char('.') || *p == Char(','))) {
        ++p;
        if (p < end && digit(*p))
            tenths += *p++ - Char('0');
    }
    if (p != end)
        return std::nullopt;
    return tenths;
}

// A trip's start time as the data file holds it, "hh:mm" in ASCII digits from 00:00 to 23:59;
// nullopt for anything else (one digit, blanks, 24:00).
template <typename Char> std::optional<QTime> parseTripTime(const Char *text, qsizetype size)
{
    auto digit = [text](int i) { return text[i] >= Char('0') && text[i] <= Char('9') ? int(text[i] - Char('0')) : -1; };
    if (size != 5 || text[2] != Char(':'))
        return std::nullopt;
    const int digits[] { digit(0), digit(1), digit(3), digit(4) };
    if (digits[0] < 0 || digits[1] < 0 || digits[2] < 0 || digits[3] < 0)
        return std::nullopt;
    const int hour = digits[0] * 10 + digits[1];
    const int minute = digits[2] * 10 + digits[3];
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return QTime(hour, minute);
}

char tripKindLetter(TripKind kind);
std::optional<TripKind> tripKindOfLetter(QChar letter);

// A text as a field of a comment line of the data file: tabs and line breaks become blanks.
QString commentFieldText(const QString &text);

// The data file's line of a trip, without its line end: "'T" then tab-separated time, start and
// end reading, kind letter, from, to, purpose and visited. Tabs and line breaks inside a field
// are written as blanks, so the line stays one line of fields.
QString tripLine(const Trip &trip);
// A line that starts with the trip mark.
bool isTripLine(QStringView line);
// The trip of such a line; nullopt when a field does not read.
std::optional<Trip> parseTripLine(QStringView line);

#pragma once

#include "journal/trip.h"
#include "journal/vehicle.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

class Journal;

// The data file's line of one rate, without its line end: "'R", then tab-separated the date it
// applies from (yyyy-MM-dd), the kind letter of the car, its fuel letter or nothing for every
// fuel, and the rates per km paid and tax-free, written with a point as a stored allowance rate
// is ("2.5").
QString rateLine(const Rate &rate);
// A comment line of the rate's form: the mark and exactly five fields.
bool isRateLine(QStringView line);
// The rate of such a line; nullopt when a field does not read.
std::optional<Rate> parseRateLine(QStringView line);

// The order the table is kept and written in: by date, then kind, then fuel (every fuel first).
void sortRates(QList<Rate> &rates);

// The rate in force on the date for that car: of the rates for its kind and its fuel (or every
// fuel), the one of the latest date on or before it; on the same date the car's own fuel wins.
std::optional<Rate> rateOn(const QList<Rate> &rates, const QDate &date, Vehicle::Kind kind, Vehicle::Fuel fuel);

// A rate per km as a rate per unit of the journal, and back: × 10 for the Swedish mil, exact in
// decimal, so that 2.5 kr/km is 25 kr/mil and 0.95 is 9.5.
double ratePerUnit(double perKm, DistanceUnit unit);
double ratePerKm(double perUnit, DistanceUnit unit);

// A table of rates the user can start from. Kept as data in the program's resources, one file
// each: lines "Name<tab>English name", "Namn<tab>Swedish name" and rate lines as the data file
// writes them; blank lines and lines starting with # are skipped.
struct RatePreset {
    QString name;
    QString swedishName;
    QList<Rate> rates;
};
// A preset's text; nullopt when a line does not read or there is no name or no rate.
std::optional<RatePreset> parseRatePreset(const QByteArray &text);
// Every preset the program carries, in the order of their file names.
QList<RatePreset> ratePresets();

// One rate's share of a period: the distance driven at it and what it comes to, in hundredths,
// rounded half away from zero in decimal once for the whole distance.
struct RatedDistance {
    double paidPerUnit = 0;
    double taxFreePerUnit = 0;
    double distance = 0;
    qint64 cents = 0;
    qint64 taxFreeCents = 0;
};

// What a period of the journal comes to at its vehicle's rates. Each day is valued at the rate in
// force on its date; in a journal with trips, a day with trips counts its business trips only.
struct AllowanceValuation {
    // One entry per pair of rates used, in the order of the days.
    QList<RatedDistance> parts;
    // The distance of the days for which no rate applies.
    double unrated = 0;
    qint64 cents = 0;
    qint64 taxFreeCents = 0;
    // False when an amount does not fit (a hand-edited distance of many digits): nothing to show.
    bool valid = true;

    qint64 taxableCents() const { return cents - taxFreeCents; }
};

AllowanceValuation allowanceValuation(const Journal &journal, const QDate &from, const QDate &to, DistanceUnit unit);

#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// The odometer on 1 January and on 31 December of one year, as typed by hand for a year whose
// trips do not show them. Tenths of a km, as trips keep their readings.
struct OdometerYear {
    qint16 year = 0;
    std::optional<qint64> start;
    std::optional<qint64> end;

    friend bool operator==(const OdometerYear &, const OdometerYear &) = default;
};

// The car a journal is kept for. It travels in the journal's own data file, so that the
// journal moves with its car.
struct Vehicle {
    enum class Kind { OwnCar, CompanyCar, BenefitCar };
    enum class Fuel { PetrolOrDiesel, PlugInHybrid, Electric, Other };

    // A rate per km that applies from a date on to the day before the next rate of the same use: for
    // one kind of car and one fuel, or every fuel of that kind. What the employer pays, and how much
    // of it is tax-free; the rest of the amount is taxable.
    struct Rate {
        QDate from;
        Kind kind = Kind::OwnCar;
        std::optional<Fuel> fuel; // none: every fuel
        double paidPerKm = 0;
        double taxFreePerKm = 0;

        friend bool operator==(const Rate &, const Rate &) = default;
    };

    QString registration;
    QString makeAndModel;
    Kind kind = Kind::OwnCar;
    Fuel fuel = Fuel::PetrolOrDiesel;
    // The odometer when the journal began, in tenths of a km.
    std::optional<qint64> startReading;
    // Readings typed by hand, one entry per year, oldest first.
    QList<OdometerYear> years;
    // What the car's driving is paid at, by date; empty: the one rate of the settings applies.
    QList<Rate> rates;

    // Neither a car nor rates: the data file holds no line of either.
    bool isEmpty() const;
    // The car itself is set (its own line in the data file), whatever the rates.
    bool hasCar() const;
    // The hand readings of that year; none when there are none.
    std::optional<OdometerYear> readingsOf(qint16 year) const;

    friend bool operator==(const Vehicle &, const Vehicle &) = default;
};

using Rate = Vehicle::Rate;

// The letters the data file writes for a kind and a fuel.
QChar vehicleKindLetter(Vehicle::Kind kind);
QChar vehicleFuelLetter(Vehicle::Fuel fuel);
std::optional<Vehicle::Kind> vehicleKindOfLetter(QStringView field);
std::optional<Vehicle::Fuel> vehicleFuelOfLetter(QStringView field);

// The data file's line of the vehicle, without its line end: "'C", then tab-separated the
// registration, make and model, a kind letter (O own car, C company car, B company car with
// benefit), a fuel letter (P petrol or diesel, H plug-in hybrid, E electric, X other), the reading
// when the journal began, and one field "2026=4750/5990" for each year read by hand (either
// reading may be empty). Tabs and line breaks inside a text are written as blanks.
QString vehicleLine(const Vehicle &vehicle);
// A comment line of the vehicle's form: the mark and at least five fields. Any other comment
// line, "'C" with a note after it included, is a plain comment.
bool isVehicleLine(QStringView line);
// The vehicle of such a line; nullopt when a field does not read (the line is then damaged and
// kept by the first save, never dropped without a word).
std::optional<Vehicle> parseVehicleLine(QStringView line);

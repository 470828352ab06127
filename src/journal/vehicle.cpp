#include "journal/vehicle.h"

#include "journal/commentlines.h"
#include "journal/trip.h"

#include <QStringList>

namespace {

constexpr QStringView vehicleMark = u"'C\t";
// Registration, make and model, kind, fuel, the reading at the start; then the years.
constexpr int fixedFields = 5;

QString optionalReading(const std::optional<qint64> &reading)
{
    return reading ? readingText(*reading) : QString();
}

// An empty field is no reading; anything else must read. False when it does not.
bool readOptional(QStringView field, std::optional<qint64> &reading)
{
    if (field.isEmpty()) {
        reading.reset();
        return true;
    }
    reading = parseReading(field);
    return reading.has_value();
}

// "2026=4750/5990"
std::optional<OdometerYear> parseYear(QStringView field)
{
    const qsizetype equals = field.indexOf(u'=');
    const qsizetype slash = field.indexOf(u'/');
    if (equals != 4 || slash < equals)
        return std::nullopt;
    bool ok = false;
    OdometerYear year;
    year.year = qint16(field.first(4).toInt(&ok));
    if (!ok || year.year < 1000)
        return std::nullopt;
    if (!readOptional(field.sliced(5, slash - 5), year.start) || !readOptional(field.sliced(slash + 1), year.end))
        return std::nullopt;
    return year;
}

} // namespace

QChar vehicleKindLetter(Vehicle::Kind kind)
{
    switch (kind) {
    case Vehicle::Kind::CompanyCar:
        return u'C';
    case Vehicle::Kind::BenefitCar:
        return u'B';
    case Vehicle::Kind::OwnCar:
        break;
    }
    return u'O';
}

QChar vehicleFuelLetter(Vehicle::Fuel fuel)
{
    switch (fuel) {
    case Vehicle::Fuel::PlugInHybrid:
        return u'H';
    case Vehicle::Fuel::Electric:
        return u'E';
    case Vehicle::Fuel::Other:
        return u'X';
    case Vehicle::Fuel::PetrolOrDiesel:
        break;
    }
    return u'P';
}

std::optional<Vehicle::Kind> vehicleKindOfLetter(QStringView field)
{
    for (const Vehicle::Kind kind : { Vehicle::Kind::OwnCar, Vehicle::Kind::CompanyCar, Vehicle::Kind::BenefitCar }) {
        if (field.size() == 1 && field.front() == vehicleKindLetter(kind))
            return kind;
    }
    return std::nullopt;
}

std::optional<Vehicle::Fuel> vehicleFuelOfLetter(QStringView field)
{
    for (const Vehicle::Fuel fuel :
        { Vehicle::Fuel::PetrolOrDiesel, Vehicle::Fuel::PlugInHybrid, Vehicle::Fuel::Electric, Vehicle::Fuel::Other }) {
        if (field.size() == 1 && field.front() == vehicleFuelLetter(fuel))
            return fuel;
    }
    return std::nullopt;
}

bool Vehicle::isEmpty() const
{
    return !hasCar() && rates.isEmpty();
}

bool Vehicle::hasCar() const
{
    Vehicle car = *this;
    car.rates.clear();
    return !(car == Vehicle());
}

std::optional<OdometerYear> Vehicle::readingsOf(qint16 year) const
{
    for (const OdometerYear &entry : years) {
        if (entry.year == year)
            return entry;
    }
    return std::nullopt;
}

QString vehicleLine(const Vehicle &vehicle)
{
    QString line = vehicleMark.toString();
    line += commentFieldText(vehicle.registration);
    line += u'\t' + commentFieldText(vehicle.makeAndModel);
    line += u'\t' + QString(vehicleKindLetter(vehicle.kind));
    line += u'\t' + QString(vehicleFuelLetter(vehicle.fuel));
    line += u'\t' + optionalReading(vehicle.startReading);
    for (const OdometerYear &year : vehicle.years) {
        if (!year.start && !year.end)
            continue;
        line += u'\t' + QString::number(year.year).rightJustified(4, u'0') + u'=' + optionalReading(year.start) + u'/'
            + optionalReading(year.end);
    }
    return line;
}

bool isVehicleLine(QStringView line)
{
    return commentLineKind(line) == CommentLineKind::Vehicle;
}

std::optional<Vehicle> parseVehicleLine(QStringView line)
{
    if (!isVehicleLine(line))
        return std::nullopt;
    const QList<QStringView> fields = line.sliced(vehicleMark.size()).split(u'\t');
    Vehicle vehicle;
    // Read as they would be written, so that a save gives the same line again.
    vehicle.registration = commentFieldText(fields[0].toString());
    vehicle.makeAndModel = commentFieldText(fields[1].toString());
    const std::optional<Vehicle::Kind> kind = vehicleKindOfLetter(fields[2]);
    const std::optional<Vehicle::Fuel> fuel = vehicleFuelOfLetter(fields[3]);
    if (!kind || !fuel || !readOptional(fields[4], vehicle.startReading))
        return std::nullopt;
    vehicle.kind = *kind;
    vehicle.fuel = *fuel;
    for (qsizetype i = fixedFields; i < fields.size(); ++i) {
        const std::optional<OdometerYear> year = parseYear(fields[i]);
        // One entry per year, oldest first, as written.
        if (!year || (!vehicle.years.isEmpty() && vehicle.years.back().year >= year->year))
            return std::nullopt;
        if (year->start || year->end)
            vehicle.years.append(*year);
    }
    return vehicle;
}

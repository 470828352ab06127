#include "journal/rates.h"

#include "journal/allowance.h"
#include "journal/commentlines.h"
#include "journal/distancesum.h"
#include "journal/journal.h"
#include "journal/unitconversion.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>

namespace {

constexpr QStringView rateMark = u"'R\t";

int fuelOrder(const std::optional<Vehicle::Fuel> &fuel)
{
    return fuel ? int(*fuel) + 1 : 0;
}

std::optional<double> readRate(QStringView field)
{
    // A stored rate is written with a point, as the settings keep the one rate.
    return parseAllowanceRate(field.toString(), QLocale::c());
}

} // namespace

QString rateLine(const Rate &rate)
{
    QString line = rateMark.toString();
    line += rate.from.toString(u"yyyy-MM-dd");
    line += u'\t' + QString(vehicleKindLetter(rate.kind));
    line += u'\t' + (rate.fuel ? QString(vehicleFuelLetter(*rate.fuel)) : QString());
    line += u'\t' + storedAllowanceRate(rate.paidPerKm);
    line += u'\t' + storedAllowanceRate(rate.taxFreePerKm);
    return line;
}

bool isRateLine(QStringView line)
{
    return commentLineKind(line) == CommentLineKind::Rate;
}

std::optional<Rate> parseRateLine(QStringView line)
{
    if (!isRateLine(line))
        return std::nullopt;
    const QList<QStringView> fields = line.sliced(rateMark.size()).split(u'\t');
    Rate rate;
    rate.from = QDate::fromString(fields[0].toString(), u"yyyy-MM-dd");
    const std::optional<Vehicle::Kind> kind = vehicleKindOfLetter(fields[1]);
    const std::optional<double> paid = readRate(fields[3]);
    const std::optional<double> taxFree = readRate(fields[4]);
    if (!rate.from.isValid() || !kind || !paid || !taxFree)
        return std::nullopt;
    rate.kind = *kind;
    if (!fields[2].isEmpty()) {
        rate.fuel = vehicleFuelOfLetter(fields[2]);
        if (!rate.fuel)
            return std::nullopt;
    }
    rate.paidPerKm = *paid;
    rate.taxFreePerKm = *taxFree;
    return rate;
}

void sortRates(QList<Rate> &rates)
{
    std::stable_sort(rates.begin(), rates.end(), [](const Rate &a, const Rate &b) {
        if (a.from != b.from)
            return a.from < b.from;
        if (a.kind != b.kind)
            return int(a.kind) < int(b.kind);
        return fuelOrder(a.fuel) < fuelOrder(b.fuel);
    });
}

std::optional<Rate> rateOn(const QList<Rate> &rates, const QDate &date, Vehicle::Kind kind, Vehicle::Fuel fuel)
{
    std::optional<Rate> found;
    for (const Rate &rate : rates) {
        if (rate.kind != kind || (rate.fuel && *rate.fuel != fuel) || !rate.from.isValid() || rate.from > date)
            continue;
        const bool later = !found || rate.from > found->from;
        const bool ownFuel = found && rate.from == found->from && rate.fuel && !found->fuel;
        if (later || ownFuel)
            found = rate;
    }
    return found;
}

double ratePerUnit(double perKm, DistanceUnit unit)
{
    // A rate per mil is ten times the rate per km: the same move of the decimal point as a
    // distance in mil converted to km.
    return convertedDistance(perKm, unit, DistanceUnit::Kilometre);
}

double ratePerKm(double perUnit, DistanceUnit unit)
{
    return convertedDistance(perUnit, DistanceUnit::Kilometre, unit);
}

std::optional<RatePreset> parseRatePreset(const QByteArray &text)
{
    RatePreset preset;
    const QString lines = QString::fromUtf8(text);
    for (QStringView line : QStringView(lines).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u"Name\t")) {
            preset.name = line.sliced(5).trimmed().toString();
        } else if (line.startsWith(u"Namn\t")) {
            preset.swedishName = line.sliced(5).trimmed().toString();
        } else if (const std::optional<Rate> rate = parseRateLine(line)) {
            preset.rates.append(*rate);
        } else {
            return std::nullopt;
        }
    }
    if (preset.name.isEmpty() || preset.rates.isEmpty())
        return std::nullopt;
    if (preset.swedishName.isEmpty())
        preset.swedishName = preset.name;
    sortRates(preset.rates);
    return preset;
}

QList<RatePreset> ratePresets()
{
    QList<RatePreset> presets;
    const QDir folder(QStringLiteral(":/rates"));
    for (const QString &name : folder.entryList({ QStringLiteral("*.rates") }, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (std::optional<RatePreset> preset = parseRatePreset(file.readAll()))
            presets.append(std::move(*preset));
    }
    return presets;
}

AllowanceValuation allowanceValuation(const Journal &journal, const QDate &from, const QDate &to, DistanceUnit unit)
{
    struct Part {
        Rate rate;
        DistanceSum distance;
    };
    QList<Part> parts;
    DistanceSum unrated;
    const Vehicle &vehicle = journal.vehicle();
    for (const JournalDay *day : journal.listedDays(from, to)) {
        double distance = day->distance;
        if (!day->trips.isEmpty()) {
            qint64 business = 0;
            for (const Trip &trip : day->trips) {
                if (trip.kind == TripKind::Business)
                    business += trip.distanceTenths();
            }
            distance = distanceInUnit(business, unit);
        }
        if (distance < 0)
            continue;
        const std::optional<Rate> rate
            = rateOn(vehicle.rates, QDate(day->year, day->month, day->day), vehicle.kind, vehicle.fuel);
        if (!rate) {
            unrated.add(distance);
            continue;
        }
        // Rates of the same figures make one part: a new year at the same rate is no new line.
        const auto same = std::find_if(parts.cbegin(), parts.cend(), [&](const Part &part) {
            return part.rate.paidPerKm == rate->paidPerKm && part.rate.taxFreePerKm == rate->taxFreePerKm;
        });
        const qsizetype index = same - parts.cbegin();
        if (index == parts.size())
            parts.append({ *rate, {} });
        parts[index].distance.add(distance);
    }

    AllowanceValuation valuation;
    valuation.unrated = unrated.value();
    for (const Part &part : parts) {
        RatedDistance rated;
        rated.paidPerUnit = ratePerUnit(part.rate.paidPerKm, unit);
        rated.taxFreePerUnit = ratePerUnit(part.rate.taxFreePerKm, unit);
        rated.distance = part.distance.value();
        const std::optional<qint64> cents = allowanceCents(rated.distance, rated.paidPerUnit);
        // An employer who pays less than the tax-free rate pays it all tax-free.
        const std::optional<qint64> taxFree
            = allowanceCents(rated.distance, std::min(rated.paidPerUnit, rated.taxFreePerUnit));
        if (!cents || !taxFree) {
            valuation.valid = false;
            continue;
        }
        rated.cents = *cents;
        rated.taxFreeCents = *taxFree;
        valuation.cents += rated.cents;
        valuation.taxFreeCents += rated.taxFreeCents;
        valuation.parts.append(rated);
    }
    return valuation;
}

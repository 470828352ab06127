#include "journal/unitconversion.h"

#include "journal/journaldisplay.h"
#include "journal/numberformat.h"

#include <charconv>
#include <string>

namespace {

// Width of the data file's distance field.
constexpr qsizetype distanceWidth = 6;

} // namespace

double convertedDistance(double distance, DistanceUnit from, DistanceUnit to)
{
    if (from == to || distance < 0 || distance != distance)
        return distance;
    char buffer[NumberFormat::charsCapacity];
    const qsizetype length = NumberFormat::toChars(distance, buffer);
    // The digits the program writes with their power of ten moved by one: "12.5" is read back
    // as "12.5e-1", the decimal itself, not the binary nearest to 12.5 divided by 10.
    std::string text(buffer, size_t(length));
    int exponent = to == DistanceUnit::SwedishMile ? -1 : 1;
    if (const size_t e = text.find('e'); e != std::string::npos) {
        int own = 0;
        const char *digits = text.data() + e + 1 + (text[e + 1] == '+');
        std::from_chars(digits, text.data() + text.size(), own);
        exponent += own;
        text.resize(e);
    }
    text += 'e' + std::to_string(exponent);
    double result = distance;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

UnitConversion convertedDays(const QList<JournalDay> &days, DistanceUnit from, DistanceUnit to)
{
    UnitConversion conversion;
    conversion.days = days;
    for (JournalDay &day : conversion.days) {
        // The trips' readings are in km whatever the unit: the day follows them.
        day.distance = day.trips.isEmpty() ? convertedDistance(day.distance, from, to) : tripsDistance(day.trips, to);
        if (journalDistanceText(day.distance).size() > distanceWidth)
            conversion.tooWide.append(day);
    }
    return conversion;
}

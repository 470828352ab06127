#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <optional>

// The mileage allowance: what each unit of distance is worth.
struct Allowance {
    std::optional<double> rate; // per unit of distance; empty: no allowance
    QString currency = QStringLiteral("kr");

    // A rate that is a finite number of 0 or more; anything else counts as no allowance.
    bool hasRate() const;
};

// A stored or typed rate: blanks around, digits and at most one decimal separator, the locale's
// or a point. Empty for an empty text and for anything that is not a finite number of 0 or more.
std::optional<double> parseAllowanceRate(const QString &text, const QLocale &locale = QLocale());
// The rate as it is stored: the general number text with a point, whatever the locale.
QString storedAllowanceRate(double rate);

// total × rate in hundredths of the currency. Both factors are taken as the program writes them
// (15 significant digits), multiplied exactly in decimal and rounded half away from zero at the
// second decimal, so 1 × 1.005 gives 101 although the double nearest 1.005 lies below it.
// Empty when a factor is not finite or the amount has more than 15 digits before the point.
std::optional<qint64> allowanceCents(double total, double rate);

// Hundredths as text: a space before each group of three digits, the locale's decimal separator
// and two decimals: 253250 -> "2 532.50", Swedish "2 532,50".
QString groupedAmount(qint64 cents, const QLocale &locale = QLocale());

// An amount with its currency: "2 532.50 kr", or "2 532.50" without a currency.
QString amountText(qint64 cents, const QString &currency, const QLocale &locale = QLocale());

// The amount of a total with its currency: "2 532.50 kr". Empty without a rate.
QString allowanceAmountText(double total, const Allowance &allowance, const QLocale &locale = QLocale());
// Appended to the month total line: " · 2 532.50 kr". Empty without a rate.
QString totalAllowanceSuffix(double total, const Allowance &allowance, const QLocale &locale = QLocale());
// The printed line under the total: caption, the total with its decimals, the rate with at least
// two decimals, the amount: "Allowance: 1 012.5 km × 2.50 kr/km = 2 531.25 kr". Empty without a
// rate, and so no line.
QString allowanceLine(const QString &caption, double total, const QString &unit, const Allowance &allowance,
    const QLocale &locale = QLocale());

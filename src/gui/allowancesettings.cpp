#include "gui/allowancesettings.h"

#include "core/preferences.h"

#include <QLocale>

Allowance storedAllowance(const Preferences &preferences)
{
    Allowance allowance;
    // The C locale's separator is the point, so a stored "2,5" is no rate in any locale.
    allowance.rate = parseAllowanceRate(preferences.allowanceRateText(), QLocale::c());
    allowance.currency = preferences.allowanceCurrency();
    return allowance;
}

void storeAllowance(Preferences &preferences, const Allowance &allowance)
{
    preferences.setAllowanceRateText(allowance.hasRate() ? storedAllowanceRate(*allowance.rate) : QString());
    preferences.setAllowanceCurrency(allowance.currency);
}

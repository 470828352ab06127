#include "gui/main/maintotals.h"

#include "core/preferences.h"
#include "gui/allowancesettings.h"
#include "gui/uitext.h"
#include "journal/journal.h"
#include "journal/journalstatistics.h"
#include "journal/numberformat.h"
#include "journal/rates.h"

#include <QLabel>

namespace {

// "1 013 km", and the amount's suffix behind it.
QString distanceText(double total, const QString &unitWord, const QString &suffix)
{
    return NumberFormat::groupedTotal(total) + u' ' + unitWord + suffix;
}

} // namespace

QString MainTotals::amountSuffix(double total, qint16 year, qint16 month) const
{
    const Allowance allowance = storedAllowance(m_preferences);
    if (m_journal.vehicle().rates.isEmpty() || year == 0)
        return totalAllowanceSuffix(total, allowance);
    const QDate first(year, month > 0 ? month : 1, 1);
    const QDate last = month > 0 ? first.addMonths(1).addDays(-1) : QDate(year, 12, 31);
    const AllowanceValuation valuation
        = allowanceValuation(m_journal, first, last, distanceUnitOf(m_preferences.unitWord()));
    return valuation.valid ? QStringLiteral(" \u00B7 ") + amountText(valuation.cents, allowance.currency) : QString();
}

MainTotals::MainTotals(const Journal &journal, const Preferences &preferences, QLabel *yearPanel, QLabel *monthLabel)
    : m_journal(journal)
    , m_preferences(preferences)
    , m_yearPanel(yearPanel)
    , m_monthLabel(monthLabel)
{
}

void MainTotals::showYear(qint16 year)
{
    if (year == 0) {
        m_yearPanel->clear();
        return;
    }
    const double total = yearStatistics(m_journal, year).whole.total;
    m_yearPanel->setText(QString::number(year) + QStringLiteral(": ")
        + distanceText(total, m_preferences.unitWord(), amountSuffix(total, year, 0)));
}

QString MainTotals::nodeToolTip(qint16 year, qint16 month) const
{
    const JournalStatistics statistics = yearStatistics(m_journal, year);
    const QString caption = uiText(m_preferences, TextId::Total) + u' ';
    if (month == 0)
        return caption
            + distanceText(
                statistics.whole.total, m_preferences.unitWord(), amountSuffix(statistics.whole.total, year, 0));
    // A month outside 1 to 12 (a hand-edited file) is in no year's statistics.
    if (month < 1 || month > 12 || statistics.rows.at(month - 1).summary.daysListed == 0)
        return QString();
    const double total = statistics.rows.at(month - 1).summary.total;
    return caption + distanceText(total, m_preferences.unitWord(), amountSuffix(total, year, month));
}

void MainTotals::showMonth(double total, qint16 year, qint16 month)
{
    m_monthTotal = total;
    m_monthYear = year;
    m_month = month;
    m_monthSuffix = amountSuffix(total, year, month);
    m_monthUnit = m_preferences.unitWord();
    m_monthLabel->setText(uiText(m_preferences, TextId::Total) + u' ' + NumberFormat::groupedTotal(total) + u' '
        + m_monthUnit + m_monthSuffix);
}

void MainTotals::clearMonth()
{
    m_monthLabel->clear();
}

void MainTotals::retitleMonth()
{
    QString text = m_monthLabel->text();
    if (text.isEmpty())
        return;
    if (!m_monthSuffix.isEmpty() && text.endsWith(m_monthSuffix))
        text.chop(m_monthSuffix.size());
    // The word the line was written with goes whole: a hand-edited one is no word of the three.
    if (!m_monthUnit.isEmpty() && text.endsWith(m_monthUnit)) {
        text.chop(m_monthUnit.size());
        text += m_preferences.unitWord();
    } else {
        text = NumberFormat::replaceUnitWord(text, m_preferences.unitWord());
    }
    m_monthUnit = m_preferences.unitWord();
    m_monthSuffix = amountSuffix(m_monthTotal, m_monthYear, m_month);
    m_monthLabel->setText(text + m_monthSuffix);
}

#pragma once

#include <QString>
#include <QtGlobal>

class Journal;
class Preferences;
class QLabel;

// The distances the main window totals: the selected year's in the status bar panel, the listed
// month's under the day list and each node's tool tip, with the allowance's amount when a rate
// is set. Summed as the Statistics window sums them, so that all show the same totals.
class MainTotals
{
public:
    MainTotals(const Journal &journal, const Preferences &preferences, QLabel *yearPanel, QLabel *monthLabel);

    // The year's total in the panel; none for year 0 (no node selected).
    void showYear(qint16 year);
    // The total of a year (month 0) or a month, as the node's tool tip shows it.
    QString nodeToolTip(qint16 year, qint16 month) const;
    // The month's total; its amount at the vehicle's rates is that of the days of year and month.
    void showMonth(double total, qint16 year = 0, qint16 month = 0);
    void clearMonth();
    // After a settings change: the unit word and the amount follow at once; the number and its
    // caption stay as they are until a month is listed again.
    void retitleMonth();

private:
    // " · 2 532.50 kr": at the vehicle's rates for the days of the year (month 0) or month when it
    // has rates, otherwise the total at the one rate of the settings; empty without either.
    QString amountSuffix(double total, qint16 year, qint16 month) const;

    const Journal &m_journal;
    const Preferences &m_preferences;
    QLabel *m_yearPanel;
    QLabel *m_monthLabel;
    // The total of the month listed and the allowance text its line ends with.
    double m_monthTotal = 0;
    QString m_monthSuffix;
    qint16 m_monthYear = 0;
    qint16 m_month = 0;
    // The unit word the month total line ends with.
    QString m_monthUnit;
};

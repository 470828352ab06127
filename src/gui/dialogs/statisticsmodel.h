#pragma once

#include "core/language.h"
#include "journal/allowance.h"
#include "journal/journalstatistics.h"

#include <QAbstractTableModel>
#include <QString>

// The rows of a period's statistics as a table: one row per month or year, then the whole
// period. Columns: the period, days driven, total, average per day driven, longest day and,
// when the allowance has a rate, the amount. The distance columns name the unit word in their
// heading, the amount column the currency, so that each cell holds a plain number.
class StatisticsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { PeriodColumn, DaysDrivenColumn, TotalColumn, AverageColumn, LongestDayColumn, AmountColumn };
    // How a row's period is named: the month's name from the locale, the month's name with its
    // year (an interval may span years), or the year.
    enum class RowNames { Months, MonthsWithYear, Years };

    explicit StatisticsModel(QObject *parent = nullptr);

    void setStatistics(const JournalStatistics &statistics, RowNames names, const Allowance &allowance,
        const QString &unitWord, Language language);
    const JournalStatistics &statistics() const { return m_statistics; }
    RowNames rowNames() const { return m_names; }
    // The name of a row of statistics().rows, as the period column shows it.
    QString rowName(const StatisticsRow &row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The headings and every row as the table shows them: cells separated by tabs, each line
    // ended by a line feed.
    QString tabSeparatedText() const;

private:
    QString cellText(const DistanceSummary &summary, int column) const;

    JournalStatistics m_statistics;
    RowNames m_names = RowNames::Months;
    Allowance m_allowance;
    QString m_unitWord;
    Language m_language = Language::English;
};

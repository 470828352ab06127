#pragma once

#include "core/language.h"
#include "journal/allowance.h"
#include "journal/journalstatistics.h"
#include "journal/odometeryears.h"
#include "journal/rates.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rows of a period's statistics as a table: one row per month or year, then the whole
// period. Columns: the period, days driven, total, average per day driven, longest day and,
// when the allowance has a rate, the amount. The distance columns name the unit word in their
// heading, the amount column the currency, so that each cell holds a plain number.
//
// A journal with trips adds, behind the total, the distance by kind (business, private,
// commute), the distance of the days without trips and the number of private trips; the kind
// cells of a row without trips stay empty. A row that is a whole year (a year of all years, or
// the whole of one year's months) marks the cells that cross a company-car limit.
//
// A whole-year row also shows the odometer on 1 January and 31 December and the distance between
// them that the journal does not hold, when some year shown has a reading. With the vehicle's
// rates the amount is theirs, and its tax-free and taxable parts follow when part is taxable.
class StatisticsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        PeriodColumn,
        DaysDrivenColumn,
        TotalColumn,
        AverageColumn,
        LongestDayColumn,
        AmountColumn,
        BusinessColumn,
        PrivateColumn,
        CommuteColumn,
        WithoutTripsColumn,
        PrivateTripsColumn,
        YearStartColumn,
        YearEndColumn,
        UnloggedColumn,
        TaxFreeColumn,
        TaxableColumn,
    };
    // How a row's period is named: the month's name from the locale, the month's name with its
    // year (an interval may span years), or the year.
    enum class RowNames { Months, MonthsWithYear, Years };

    explicit StatisticsModel(QObject *parent = nullptr);

    // With the odometer of each year, and the amounts at the vehicle's rates: one for each row of
    // the statistics and the whole period last, or none for the one rate of the settings. One
    // reset of the model for all of it.
    void setStatistics(const JournalStatistics &statistics, RowNames names, const Allowance &allowance,
        const QString &unitWord, Language language, const QList<OdometerYearSummary> &years = {},
        const QList<AllowanceValuation> &valuations = {});
    // Shows the columns by kind of trip, with these limits; off until set.
    void setKinds(bool shown, const CompanyCarLimits &limits);
    const JournalStatistics &statistics() const { return m_statistics; }
    // What a column of the table shows.
    Column columnAt(int column) const { return m_columns.at(column); }
    // "2026: 11 private trips, more than 10", one line per limit a whole-year row crosses.
    QStringList companyCarNotes() const;
    RowNames rowNames() const { return m_names; }
    // The name of a row of statistics().rows, as the period column shows it.
    QString rowName(const StatisticsRow &row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The headings and every row as the table shows them, but numbers without digit grouping, so
    // that a spreadsheet takes them as numbers: cells separated by tabs, each line ended by a line
    // feed.
    QString tabSeparatedText() const;

private:
    QString cellText(const DistanceSummary &summary, Column column) const;
    QString displayText(int row, Column column) const;
    void updateColumns();
    // The summary of a table row; whether the row is a whole year, and which year.
    const DistanceSummary &summaryAt(int row) const;
    std::optional<OdometerYearSummary> readingsAt(int row) const;
    QString amountCell(int row, Column column) const;
    std::optional<int> wholeYearAt(int row) const;
    bool isMarked(int row, Column column) const;
    QString noteFor(int year, const DistanceSummary &summary, Column column) const;

    JournalStatistics m_statistics;
    RowNames m_names = RowNames::Months;
    Allowance m_allowance;
    QString m_unitWord;
    Language m_language = Language::English;
    bool m_kindsShown = false;
    CompanyCarLimits m_limits;
    QList<Column> m_columns;
    QList<OdometerYearSummary> m_years;
    QList<AllowanceValuation> m_valuations;
    // Fitting the columns, painting and copying ask for the same texts: each cell's is formed
    // once after a reset (updateColumns clears them), row by row.
    mutable QList<std::optional<QString>> m_texts;
};

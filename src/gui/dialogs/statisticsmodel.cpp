#include "gui/dialogs/statisticsmodel.h"

#include "journal/numberformat.h"
#include "journal/trip.h"
#include "texts/catalogue.h"

#include <QColor>
#include <QFont>
#include <QLocale>

#include <algorithm>

#include <optional>

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// "Total (km)"; the heading alone for an empty word.
QString headingWith(const QString &heading, const QString &word)
{
    const QString trimmed = word.trimmed();
    return trimmed.isEmpty() ? heading : heading + QStringLiteral(" (") + trimmed + u')';
}

// One decimal, the locale's separator and no grouping, as the program writes numbers.
QString oneDecimal(double value)
{
    QString text = QString::number(value, 'f', 1);
    text.replace(u'.', NumberFormat::decimalSeparator());
    return text;
}

// A distance to its last decimal, the whole part grouped as the total groups it ("36 375.5"):
// a company-car limit is not met by rounding.
QString exactDistance(double value)
{
    QString text = NumberFormat::toString(value);
    qsizetype whole = text.indexOf(NumberFormat::decimalSeparator());
    if (whole < 0)
        whole = text.size();
    const qsizetype digits = text.startsWith(u'-') ? whole - 1 : whole;
    if (digits > 3)
        text.insert(whole - 3, u' ');
    return text;
}

} // namespace

StatisticsModel::StatisticsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    updateColumns();
}

void StatisticsModel::updateColumns()
{
    m_texts.clear();
    m_columns = { PeriodColumn, DaysDrivenColumn, TotalColumn };
    // The kinds next to the total they split.
    if (m_kindsShown)
        m_columns += { BusinessColumn, PrivateColumn, CommuteColumn, WithoutTripsColumn, PrivateTripsColumn };
    m_columns += { AverageColumn, LongestDayColumn };
    bool readings = false;
    for (int row = 0; row < rowCount(); ++row)
        readings = readings || readingsAt(row).has_value();
    if (readings)
        m_columns += { YearStartColumn, YearEndColumn, UnloggedColumn };
    if (!m_valuations.isEmpty()) {
        m_columns.append(AmountColumn);
        const bool taxable = std::any_of(m_valuations.cbegin(), m_valuations.cend(),
            [](const AllowanceValuation &valuation) { return valuation.valid && valuation.taxableCents() > 0; });
        if (taxable)
            m_columns += { TaxFreeColumn, TaxableColumn };
    } else if (m_allowance.hasRate()) {
        m_columns.append(AmountColumn);
    }
}

std::optional<OdometerYearSummary> StatisticsModel::readingsAt(int row) const
{
    const std::optional<int> year = wholeYearAt(row);
    if (!year)
        return std::nullopt;
    for (const OdometerYearSummary &summary : m_years) {
        if (summary.year == *year && (summary.start || summary.end))
            return summary;
    }
    return std::nullopt;
}

QString StatisticsModel::amountCell(int row, Column column) const
{
    if (m_valuations.isEmpty())
        return column == AmountColumn ? cellText(summaryAt(row), column) : QString();
    const AllowanceValuation &valuation = m_valuations.at(row);
    if (!valuation.valid)
        return QString();
    switch (column) {
    case AmountColumn:
        return groupedAmount(valuation.cents);
    case TaxFreeColumn:
        return groupedAmount(valuation.taxFreeCents);
    case TaxableColumn:
        return groupedAmount(valuation.taxableCents());
    default:
        return QString();
    }
}

void StatisticsModel::setKinds(bool shown, const CompanyCarLimits &limits)
{
    beginResetModel();
    m_kindsShown = shown;
    m_limits = limits;
    updateColumns();
    endResetModel();
}

void StatisticsModel::setStatistics(const JournalStatistics &statistics, RowNames names, const Allowance &allowance,
    const QString &unitWord, Language language, const QList<OdometerYearSummary> &years,
    const QList<AllowanceValuation> &valuations)
{
    beginResetModel();
    m_statistics = statistics;
    m_names = names;
    m_allowance = allowance;
    m_unitWord = unitWord;
    m_language = language;
    m_years = years;
    m_valuations = valuations.size() == m_statistics.rows.size() + 1 ? valuations : QList<AllowanceValuation>();
    updateColumns();
    endResetModel();
}

int StatisticsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_statistics.rows.isEmpty())
        return 0;
    return int(m_statistics.rows.size()) + 1; // the whole period last
}

int StatisticsModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_columns.size());
}

QString StatisticsModel::rowName(const StatisticsRow &row) const
{
    if (m_names == RowNames::Years || row.month < 1 || row.month > 12)
        return QString::number(row.year);
    // Named on its own, as the main window's tree names a month.
    const QString month = QLocale().standaloneMonthName(row.month, QLocale::LongFormat);
    return m_names == RowNames::MonthsWithYear ? month + u' ' + QString::number(row.year) : month;
}

QString StatisticsModel::cellText(const DistanceSummary &summary, Column column) const
{
    const DistanceUnit unit = distanceUnitOf(m_unitWord);
    const bool byKind = summary.kinds.daysWithTrips > 0;
    switch (column) {
    case BusinessColumn:
        return byKind ? exactDistance(distanceInUnit(summary.kinds.businessTenths, unit)) : QString();
    case PrivateColumn:
        return byKind ? exactDistance(distanceInUnit(summary.kinds.privateTenths, unit)) : QString();
    case CommuteColumn:
        return byKind ? exactDistance(distanceInUnit(summary.kinds.commuteTenths, unit)) : QString();
    case PrivateTripsColumn:
        return byKind ? QString::number(summary.kinds.privateTrips) : QString();
    case WithoutTripsColumn:
        return summary.daysListed > summary.kinds.daysWithTrips ? exactDistance(summary.withoutTrips) : QString();
    case DaysDrivenColumn:
        return QString::number(summary.daysDriven);
    case TotalColumn:
        // With the decimals the days have, as the kinds and the longest day show them.
        return exactDistance(summary.total);
    case AverageColumn: {
        const std::optional<double> average = summary.averagePerDay();
        return average ? oneDecimal(*average) : QString();
    }
    case LongestDayColumn:
        if (!summary.longest)
            return QString();
        return NumberFormat::toString(summary.longest->distance) + QStringLiteral(" (")
            + QString::number(summary.longest->year) + u'-' + twoDigits(summary.longest->month) + u'-'
            + twoDigits(summary.longest->day) + u')';
    case AmountColumn: {
        if (!m_allowance.hasRate())
            return QString();
        const std::optional<qint64> cents = allowanceCents(summary.total, *m_allowance.rate);
        return cents ? groupedAmount(*cents) : QString();
    }
    case PeriodColumn:
    case YearStartColumn:
    case YearEndColumn:
    case UnloggedColumn:
    case TaxFreeColumn:
    case TaxableColumn:
        break;
    }
    return QString();
}

const DistanceSummary &StatisticsModel::summaryAt(int row) const
{
    return row == m_statistics.rows.size() ? m_statistics.whole : m_statistics.rows.at(row).summary;
}

std::optional<int> StatisticsModel::wholeYearAt(int row) const
{
    // Rows of all years are years; of one year's months, the whole period is the year.
    if (m_names == RowNames::Years && row < m_statistics.rows.size())
        return m_statistics.rows.at(row).year;
    if (m_names == RowNames::Months && row == m_statistics.rows.size() && !m_statistics.rows.isEmpty())
        return m_statistics.rows.first().year;
    return std::nullopt;
}

bool StatisticsModel::isMarked(int row, Column column) const
{
    if (!m_kindsShown || !wholeYearAt(row))
        return false;
    const CompanyCarMarks marks = companyCarMarks(summaryAt(row).kinds, m_limits);
    return (column == PrivateTripsColumn && marks.privateOccasions)
        || (column == PrivateColumn && marks.privateDistance) || (column == BusinessColumn && marks.businessDistance);
}

QString StatisticsModel::noteFor(int year, const DistanceSummary &summary, Column column) const
{
    const DistanceUnit unit = distanceUnitOf(m_unitWord);
    const QString word = m_unitWord.trimmed();
    auto distance = [unit](qint64 tenths) { return exactDistance(distanceInUnit(tenths, unit)); };
    switch (column) {
    case PrivateTripsColumn:
        return catalogueText(TextId::StatisticsPrivateOccasionsPassed, m_language)
            .arg(year)
            .arg(summary.kinds.privateTrips)
            .arg(m_limits.privateOccasions);
    case PrivateColumn:
        return catalogueText(TextId::StatisticsPrivateDistancePassed, m_language)
            .arg(QString::number(year), distance(summary.kinds.privateTenths), word,
                distance(qint64(m_limits.privateDistanceKm) * 10));
    case BusinessColumn:
        return catalogueText(TextId::StatisticsBusinessReached, m_language)
            .arg(QString::number(year), distance(summary.kinds.businessTenths), word,
                distance(qint64(m_limits.businessDistanceKm) * 10));
    default:
        return QString();
    }
}

QStringList StatisticsModel::companyCarNotes() const
{
    QStringList notes;
    for (int row = 0; row < rowCount(); ++row) {
        const std::optional<int> year = wholeYearAt(row);
        if (!year)
            continue;
        for (const Column column : { PrivateTripsColumn, PrivateColumn, BusinessColumn }) {
            if (isMarked(row, column))
                notes.append(noteFor(*year, summaryAt(row), column));
        }
    }
    return notes;
}

QString StatisticsModel::displayText(int row, Column column) const
{
    if (column == PeriodColumn)
        return row == m_statistics.rows.size() ? catalogueText(TextId::StatisticsWholePeriod, m_language)
                                               : rowName(m_statistics.rows.at(row));
    switch (column) {
    case YearStartColumn:
    case YearEndColumn:
    case UnloggedColumn: {
        const std::optional<OdometerYearSummary> year = readingsAt(row);
        if (!year)
            return QString();
        const std::optional<qint64> reading = column == YearStartColumn ? year->start : year->end;
        if (column != UnloggedColumn)
            return reading ? exactDistance(double(*reading) / 10) : QString();
        return year->unlogged ? exactDistance(*year->unlogged) : QString();
    }
    case AmountColumn:
    case TaxFreeColumn:
    case TaxableColumn:
        return amountCell(row, column);
    default:
        return cellText(summaryAt(row), column);
    }
}

QVariant StatisticsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const bool whole = index.row() == m_statistics.rows.size();
    const Column column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        if (m_texts.isEmpty())
            m_texts.resize(qsizetype(rowCount()) * columnCount());
        std::optional<QString> &text = m_texts[qsizetype(index.row()) * columnCount() + index.column()];
        if (!text)
            text = displayText(index.row(), column);
        return *text;
    }
    case Qt::TextAlignmentRole:
        return column == PeriodColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (whole || isMarked(index.row(), column)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    // A marked cell stands out in any palette, and says why to the mouse and to a reader.
    case Qt::BackgroundRole:
        return isMarked(index.row(), column) ? QVariant(QColor(255, 214, 102)) : QVariant();
    case Qt::ForegroundRole:
        return isMarked(index.row(), column) ? QVariant(QColor(Qt::black)) : QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (isMarked(index.row(), column))
            return noteFor(*wholeYearAt(index.row()), summaryAt(index.row()), column);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return section == PeriodColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return QVariant();
    switch (m_columns.at(section)) {
    case PeriodColumn:
        return catalogueText(m_names == RowNames::Years ? TextId::StatisticsYear : TextId::StatisticsMonth, m_language);
    case DaysDrivenColumn:
        return catalogueText(TextId::StatisticsDaysDriven, m_language);
    case TotalColumn:
        return headingWith(catalogueText(TextId::StatisticsTotal, m_language), m_unitWord);
    case AverageColumn:
        return headingWith(catalogueText(TextId::StatisticsAverage, m_language), m_unitWord);
    case LongestDayColumn:
        return headingWith(catalogueText(TextId::StatisticsLongestDay, m_language), m_unitWord);
    case AmountColumn:
        return headingWith(catalogueText(TextId::StatisticsAmount, m_language), m_allowance.currency);
    case BusinessColumn:
        return headingWith(catalogueText(TextId::StatisticsBusiness, m_language), m_unitWord);
    case PrivateColumn:
        return headingWith(catalogueText(TextId::StatisticsPrivate, m_language), m_unitWord);
    case CommuteColumn:
        return headingWith(catalogueText(TextId::StatisticsCommute, m_language), m_unitWord);
    case WithoutTripsColumn:
        return headingWith(catalogueText(TextId::StatisticsWithoutTrips, m_language), m_unitWord);
    case PrivateTripsColumn:
        return catalogueText(TextId::StatisticsPrivateTrips, m_language);
    case YearStartColumn:
        return headingWith(
            catalogueText(TextId::StatisticsYearStart, m_language), catalogueText(TextId::Kilometres, m_language));
    case YearEndColumn:
        return headingWith(
            catalogueText(TextId::StatisticsYearEnd, m_language), catalogueText(TextId::Kilometres, m_language));
    case UnloggedColumn:
        return headingWith(catalogueText(TextId::StatisticsUnlogged, m_language), m_unitWord);
    case TaxFreeColumn:
        return headingWith(catalogueText(TextId::StatisticsTaxFree, m_language), m_allowance.currency);
    case TaxableColumn:
        return headingWith(catalogueText(TextId::StatisticsTaxable, m_language), m_allowance.currency);
    }
    return QVariant();
}

QString StatisticsModel::tabSeparatedText() const
{
    QString text;
    const int columns = columnCount();
    for (int column = 0; column < columns; ++column)
        text += (column > 0 ? QStringLiteral("\t") : QString()) + headerData(column, Qt::Horizontal).toString();
    text += u'\n';
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            QString cell = data(index(row, column)).toString();
            // A spreadsheet reads a grouped number ("2 635.00") as text; the only blanks of a
            // number cell are its groups'.
            const Column shown = m_columns.at(column);
            if (shown != PeriodColumn && shown != LongestDayColumn)
                cell.remove(u' ');
            text += (column > 0 ? QStringLiteral("\t") : QString()) + cell;
        }
        text += u'\n';
    }
    return text;
}

#include "gui/dialogs/statisticsmodel.h"

#include "journal/numberformat.h"
#include "texts/catalogue.h"

#include <QFont>
#include <QLocale>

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

} // namespace

StatisticsModel::StatisticsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void StatisticsModel::setStatistics(const JournalStatistics &statistics, RowNames names, const Allowance &allowance,
    const QString &unitWord, Language language)
{
    beginResetModel();
    m_statistics = statistics;
    m_names = names;
    m_allowance = allowance;
    m_unitWord = unitWord;
    m_language = language;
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
    return m_allowance.hasRate() ? AmountColumn + 1 : AmountColumn;
}

QString StatisticsModel::rowName(const StatisticsRow &row) const
{
    if (m_names == RowNames::Years || row.month < 1 || row.month > 12)
        return QString::number(row.year);
    // Named on its own, as the main window's tree names a month.
    const QString month = QLocale().standaloneMonthName(row.month, QLocale::LongFormat);
    return m_names == RowNames::MonthsWithYear ? month + u' ' + QString::number(row.year) : month;
}

QString StatisticsModel::cellText(const DistanceSummary &summary, int column) const
{
    switch (column) {
    case DaysDrivenColumn:
        return QString::number(summary.daysDriven);
    case TotalColumn:
        // Rounded and grouped as the main window's month total.
        return NumberFormat::groupedTotal(summary.total);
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
    default:
        return QString();
    }
}

QVariant StatisticsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const bool whole = index.row() == m_statistics.rows.size();
    switch (role) {
    case Qt::DisplayRole: {
        const DistanceSummary &summary = whole ? m_statistics.whole : m_statistics.rows.at(index.row()).summary;
        if (index.column() == PeriodColumn)
            return whole ? catalogueText(TextId::StatisticsWholePeriod, m_language)
                         : rowName(m_statistics.rows.at(index.row()));
        return cellText(summary, index.column());
    }
    case Qt::TextAlignmentRole:
        return index.column() == PeriodColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                              : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (whole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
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
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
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
    default:
        return QVariant();
    }
}

QString StatisticsModel::tabSeparatedText() const
{
    QString text;
    const int columns = columnCount();
    for (int column = 0; column < columns; ++column)
        text += (column > 0 ? QStringLiteral("\t") : QString()) + headerData(column, Qt::Horizontal).toString();
    text += u'\n';
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columns; ++column)
            text += (column > 0 ? QStringLiteral("\t") : QString()) + data(index(row, column)).toString();
        text += u'\n';
    }
    return text;
}

#include "gui/main/daylistmodel.h"

#include "journal/numberformat.h"

#include <QLocale>

DayListModel::DayListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString DayListModel::dateText(const JournalDay &day)
{
    return QString::number(day.year) + u'-' + QStringLiteral("%1").arg(day.month, 2, 10, QLatin1Char('0')) + u'-'
        + QStringLiteral("%1").arg(day.day, 2, 10, QLatin1Char('0'));
}

QString DayListModel::distanceText(const JournalDay &day)
{
    return day.distance >= 0 ? NumberFormat::toString(day.distance) : QString();
}

QString DayListModel::routeText(const QString &route)
{
    // Cut before the line breaks are replaced, so that a long route costs no more than a short
    // one; a CR LF pair shows as one character, so twice the length is enough.
    QString line = route.left(2 * shownRouteLength);
    line.replace(QLatin1String("\r\n"), QStringLiteral("\u00B6"));
    line.replace(QLatin1Char('\r'), QChar(0x00B6));
    line.replace(QLatin1Char('\n'), QChar(0x00B6));
    line.truncate(shownRouteLength);
    return line;
}

void DayListModel::setDays(QList<JournalDay> days)
{
    beginResetModel();
    m_days = std::move(days);
    m_texts.clear();
    m_texts.reserve(m_days.size());
    for (const JournalDay &day : std::as_const(m_days))
        m_texts.append({ dateText(day), distanceText(day), routeText(day.route) });
    endResetModel();
}

int DayListModel::rowOfDay(qint16 day) const
{
    for (qsizetype row = 0; row < m_days.size(); ++row) {
        if (m_days[row].day == day)
            return int(row);
    }
    return -1;
}

int DayListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_days.size());
}

int DayListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DayListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_texts.size())
        return {};
    const Texts &texts = m_texts[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case DateColumn:
            return texts.date;
        case DistanceColumn:
            return texts.distance;
        case RouteColumn:
            return texts.route;
        default:
            return {};
        }
    case Qt::TextAlignmentRole:
        // Distances line up on their last digit.
        return int((index.column() == DistanceColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags DayListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

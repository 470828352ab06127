#include "gui/main/daylistmodel.h"

#include "document/journaldocument.h"
#include "journal/journalcheck.h"
#include "journal/journaldisplay.h"
#include "journal/journalstatistics.h"
#include "journal/numberformat.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <QLocale>
#include <QSet>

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
    return day.distance >= 0 ? journalDistanceText(day.distance) : QString();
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

DayListModel::Texts DayListModel::textsOf(const JournalDay &day)
{
    return { dateText(day), distanceText(day), routeText(day.route) };
}

void DayListModel::setDays(QList<JournalDay> days)
{
    // Another month is listed anew. The same month again (after a change of one of its days)
    // keeps the rows that stay, so that the view repaints only what changed.
    const bool sameMonth = !m_days.isEmpty() && !days.isEmpty() && m_days.front().year == days.front().year
        && m_days.front().month == days.front().month;
    QSet<qint16> wanted;
    QSet<qint16> listed;
    if (sameMonth) {
        for (const JournalDay &day : std::as_const(days))
            wanted.insert(day.day);
        for (const JournalDay &day : std::as_const(m_days))
            listed.insert(day.day);
    }
    // Rows are matched by their day of the month, which a month lists once.
    if (!sameMonth || wanted.size() != days.size() || listed.size() != m_days.size()) {
        beginResetModel();
        m_days = std::move(days);
        m_texts.clear();
        m_texts.reserve(m_days.size());
        for (const JournalDay &day : std::as_const(m_days))
            m_texts.append(textsOf(day));
        endResetModel();
        return;
    }

    int row = 0;
    for (const JournalDay &day : std::as_const(days)) {
        while (row < m_days.size() && !wanted.contains(m_days[row].day))
            removeDay(row);
        Texts texts = textsOf(day);
        if (row < m_days.size() && m_days[row].day == day.day) {
            if (!(m_days[row] == day) || !(m_texts[row] == texts)) {
                m_days[row] = day;
                m_texts[row] = std::move(texts);
                emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
            }
        } else {
            for (int later = row + 1; later < m_days.size(); ++later) {
                if (m_days[later].day == day.day) {
                    removeDay(later);
                    break;
                }
            }
            beginInsertRows({}, row, row);
            m_days.insert(row, day);
            m_texts.insert(row, std::move(texts));
            endInsertRows();
        }
        ++row;
    }
    if (row < m_days.size()) {
        beginRemoveRows({}, row, int(m_days.size()) - 1);
        m_days.resize(row);
        m_texts.resize(row);
        endRemoveRows();
    }
}

void DayListModel::observe(const JournalDocument &document)
{
    m_document = &document;
    const auto followDate = [this](DayDate date) {
        if (date.year == m_listedYear && date.month == m_listedMonth)
            listMonth(m_listedYear, m_listedMonth);
    };
    connect(&document, &JournalDocument::dayAdded, this, followDate);
    connect(&document, &JournalDocument::dayRemoved, this, followDate);
    connect(&document, &JournalDocument::dayChanged, this, [followDate](DayDate from, DayDate to) {
        followDate(from);
        if (to.year != from.year || to.month != from.month)
            followDate(to);
    });
    connect(&document, &JournalDocument::reset, this, [this] {
        m_listedYear = m_listedMonth = 0;
        clear();
    });
}

void DayListModel::listMonth(qint16 year, qint16 month)
{
    Q_ASSERT(m_document);
    m_listedYear = year;
    m_listedMonth = month;
    QList<JournalDay> days = m_document->journal().daysOfMonth(year, month);
    // Distance -1 without a route stands for no day (only a hand-edited file holds one).
    days.removeIf([](const JournalDay &day) { return day.route.isEmpty() && day.distance == -1; });
    // Summed as the statistics sum a month, so that both show the same total.
    DistanceSummary summary;
    for (const JournalDay &day : std::as_const(days))
        summary.add(day);
    m_listedTotal = summary.total;
    setDays(std::move(days));
}

void DayListModel::removeDay(int row)
{
    beginRemoveRows({}, row, row);
    m_days.removeAt(row);
    m_texts.removeAt(row);
    endRemoveRows();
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
    const bool marked = hasTripMismatch(index.row());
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
    case Qt::DecorationRole:
        if (marked && index.column() == RouteColumn)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (marked)
            return m_mismatchNote;
        return {};
    case Qt::AccessibleTextRole:
        // The warning is read with the date, which only an icon marks on screen.
        if (marked && index.column() == DateColumn)
            return QString(texts.date + QStringLiteral(", ") + m_mismatchNote);
        // A distance is read with its unit, which only the heading shows on screen.
        if (index.column() == DistanceColumn && !texts.distance.isEmpty())
            return QString(texts.distance + u' ' + m_unitWord);
        return data(index, Qt::DisplayRole);
    case Qt::TextAlignmentRole:
        // Distances line up on their last digit.
        return int((index.column() == DistanceColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

void DayListModel::setHeadings(const QStringList &headings)
{
    m_headings = headings;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void DayListModel::setUnitWord(const QString &unitWord)
{
    m_unitWord = unitWord;
    if (!m_days.isEmpty())
        emit dataChanged(index(0, DistanceColumn), index(rowCount() - 1, DistanceColumn), { Qt::AccessibleTextRole });
}

void DayListModel::setMismatchNote(const QString &note)
{
    m_mismatchNote = note;
    if (!m_days.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

bool DayListModel::hasTripMismatch(int row) const
{
    return row >= 0 && row < m_days.size() && !tripsAddUp(m_days[row], distanceUnitOf(m_unitWord));
}

QVariant DayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) && section >= 0
        && section < m_headings.size())
        return m_headings.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DayListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

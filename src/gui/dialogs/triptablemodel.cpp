#include "gui/dialogs/triptablemodel.h"

#include "journal/journaldisplay.h"
#include "journal/numberformat.h"

namespace {

const QString timeFormat = QStringLiteral("hh:mm");
const QString readingUnit = QStringLiteral("km");

std::optional<QTime> parseTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QTime();
    for (const QString &format : { QStringLiteral("h:mm"), QStringLiteral("hh:mm"), QStringLiteral("hhmm") }) {
        const QTime time = QTime::fromString(trimmed, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

} // namespace

TripTableModel::TripTableModel(DistanceUnit unit, QObject *parent)
    : QAbstractTableModel(parent)
    , m_unit(unit)
{
}

void TripTableModel::setTrips(const QList<Trip> &trips)
{
    beginResetModel();
    m_rows.clear();
    for (const Trip &trip : trips)
        m_rows.append(rowOf(trip));
    endResetModel();
    emit tripsChanged();
}

QList<Trip> TripTableModel::trips() const
{
    QList<Trip> trips;
    trips.reserve(m_rows.size());
    for (const Row &row : m_rows)
        trips.append(Trip { row.start, row.kind, row.startReading.value_or(0), row.endReading.value_or(0),
            row.from.trimmed(), row.to.trimmed(), row.purpose.trimmed(), row.visited.trimmed() });
    return trips;
}

int TripTableModel::appendRow(const Row &row)
{
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.append(row);
    endInsertRows();
    emit tripsChanged();
    return at;
}

void TripTableModel::removeTripRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit tripsChanged();
}

void TripTableModel::setEndReading(int row, qint64 tenths)
{
    setData(index(row, EndColumn), shownReading(tenths));
}

void TripTableModel::setRuleKind(int row, TripKind kind)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].kind == kind)
        return;
    m_rows[row].kind = kind;
    emit dataChanged(index(row, KindColumn), index(row, KindColumn));
    emit tripsChanged();
}

TripTableModel::Row TripTableModel::rowOf(const Trip &trip)
{
    Row row;
    row.start = trip.start;
    row.startReading = trip.startReading;
    row.endReading = trip.endReading;
    row.kind = trip.kind;
    row.from = trip.from;
    row.to = trip.to;
    row.purpose = trip.purpose;
    row.visited = trip.visited;
    return row;
}

void TripTableModel::setTexts(
    const QStringList &headings, const QString &unitWord, const std::array<QString, 3> &kindNames)
{
    m_headings = headings;
    m_unitWord = unitWord;
    m_kindNames = kindNames;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QString TripTableModel::kindName(TripKind kind) const
{
    return m_kindNames.at(size_t(kind));
}

QString TripTableModel::shownReading(qint64 tenths)
{
    QString text = readingText(tenths);
    text.replace(u'.', NumberFormat::decimalSeparator());
    return text;
}

int TripTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TripTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TripTableModel::displayText(const Row &row, int column) const
{
    switch (column) {
    case TimeColumn:
        return row.start.isValid() ? row.start.toString(timeFormat) : QString();
    case StartColumn:
        return row.startReading ? shownReading(*row.startReading) : QString();
    case EndColumn:
        return row.endReading ? shownReading(*row.endReading) : QString();
    case DistanceColumn:
        if (!row.startReading || !row.endReading)
            return QString();
        return journalDistanceText(distanceInUnit(*row.endReading - *row.startReading, m_unit));
    case KindColumn:
        return kindName(row.kind);
    case FromColumn:
        return row.from;
    case ToColumn:
        return row.to;
    case PurposeColumn:
        return row.purpose;
    case VisitedColumn:
        return row.visited;
    default:
        return QString();
    }
}

QVariant TripTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, column);
    case Qt::EditRole:
        if (column == KindColumn)
            return int(row.kind);
        return displayText(row, column);
    case Qt::AccessibleTextRole: {
        // Numbers are read with their unit, which only the heading shows on screen.
        const QString text = displayText(row, column);
        if (text.isEmpty())
            return text;
        if (column == StartColumn || column == EndColumn)
            return QString(text + u' ' + readingUnit);
        if (column == DistanceColumn)
            return QString(text + u' ' + m_unitWord);
        return text;
    }
    case Qt::ToolTipRole:
        // The place and purpose columns share the table's width and may be cut short.
        if (column >= FromColumn)
            return displayText(row, column);
        return {};
    case Qt::TextAlignmentRole:
        if (column == StartColumn || column == EndColumn || column == DistanceColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool TripTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_rows.size())
        return false;
    Row &row = m_rows[index.row()];
    const Row before = row;
    const QString text = value.toString();
    switch (index.column()) {
    case TimeColumn: {
        const std::optional<QTime> time = parseTime(text);
        if (!time)
            return false;
        row.start = *time;
        break;
    }
    case StartColumn:
    case EndColumn: {
        std::optional<qint64> reading;
        if (!text.trimmed().isEmpty()) {
            reading = parseReading(text);
            if (!reading)
                return false;
        }
        (index.column() == StartColumn ? row.startReading : row.endReading) = reading;
        break;
    }
    case KindColumn: {
        bool isNumber = false;
        const int kind = value.toInt(&isNumber);
        if (!isNumber || kind < 0 || kind > int(TripKind::Commute))
            return false;
        row.kind = TripKind(kind);
        row.kindOpen = false;
        break;
    }
    case FromColumn:
        row.from = text.trimmed();
        break;
    case ToColumn:
        row.to = text.trimmed();
        break;
    case PurposeColumn:
        row.purpose = text.trimmed();
        break;
    case VisitedColumn:
        row.visited = text.trimmed();
        break;
    default:
        return false;
    }
    if (row == before)
        return true;
    // A reading changes the distance beside it.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    emit tripsChanged();
    if (index.column() == FromColumn || index.column() == ToColumn)
        emit placesEdited(index.row());
    return true;
}

QVariant TripTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) && section >= 0
        && section < m_headings.size()) {
        if (section == StartColumn || section == EndColumn)
            return QString(m_headings.at(section) + QStringLiteral(" (") + readingUnit + u')');
        if (section == DistanceColumn)
            return QString(m_headings.at(section) + QStringLiteral(" (") + m_unitWord + u')');
        return m_headings.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TripTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() != DistanceColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

/*
 * Presents the planned days as a two-level tree for item views and takes edits of trip kinds.
 * setPlan() fills m_days with the planned days and the positions of their new trips, and the view
 * functions read that list. A model index holds no pointer: its internal id tells a day's row from
 * a trip's row, and newTrips turns a trip's row into a position in the day's trips. Kind edits go
 * through setData() into m_days and are also kept in m_changedKinds, from which the next setPlan()
 * restores them.
 */
#include "gui/dialogs/importpreviewmodel.h"

#include "journal/journal.h"
#include "journal/journaldisplay.h"
#include "journal/numberformat.h"

#include <algorithm>

namespace {

// The internal id of a day's row. A trip's id is its day's row plus 1, so it is not 0 and the two
// levels stay apart.
constexpr quintptr dayRowId = 0;

// One number that sorts by date and matches the keys of the files hash given to setPlan(): 5 March
// 2024 becomes 20240305.
int dateKey(const JournalDay &day)
{
    return day.year * 10000 + day.month * 100 + day.day;
}

} // namespace

ImportPreviewModel::ImportPreviewModel(Texts texts, QObject *parent)
    : QAbstractItemModel(parent)
    , m_texts(std::move(texts))
{
}

// The kind is left out, so the key stays the same when the kind changes. Trips of one day that
// agree in start minute, distance and places share a key, and so share a kept kind after the next
// plan. The separator keeps neighbouring fields from running together: "a" and "bc" differ from
// "ab" and "c".
QString ImportPreviewModel::tripKey(const JournalDay &day, const Trip &trip)
{
    return QStringList { journalDateText(day), trip.start.toString(u"hh:mm"), QString::number(trip.distanceTenths()),
        trip.from, trip.to }
        .join(QChar(0x1f));
}

void ImportPreviewModel::setPlan(
    const ImportPlan &plan, const Journal &journal, const QHash<int, QStringList> &files, DistanceUnit unit)
{
    // Indexes carry row numbers, which mean nothing once m_days is rebuilt; the reset makes the
    // views drop them.
    beginResetModel();
    m_unit = unit;
    m_days.clear();
    for (const bool extends : { false, true }) {
        for (const JournalDay &day : extends ? plan.extended : plan.added) {
            Day row { day, {}, extends, files.value(dateKey(day)).join(QStringLiteral(", ")) };
            QList<Trip> held
                = extends ? journal.day(day.year, day.month, day.day).value_or(JournalDay {}).trips : QList<Trip>();
            // Held trips are matched one for one: a match is taken out of held, so it cannot hide
            // a second equal trip. With A in the journal and A, A, B in the extended day, newTrips
            // becomes 1, 2. For an added day held is empty and all its trips are new.
            for (qsizetype t = 0; t < day.trips.size(); ++t) {
                const auto found = std::find(held.begin(), held.end(), day.trips[t]);
                if (found != held.end()) {
                    held.erase(found);
                    continue;
                }
                row.newTrips.append(t);
                // The match above used the trip as planned; a kind changed earlier goes into the
                // row's copy afterwards, so it has no say in whether the trip counts as new.
                const auto changed = m_changedKinds.constFind(tripKey(day, day.trips[t]));
                if (changed != m_changedKinds.constEnd())
                    row.day.trips[t].kind = *changed;
            }
            m_days.append(row);
        }
    }
    // Added days were appended before extended ones, so the list has to be brought into date
    // order.
    std::stable_sort(
        m_days.begin(), m_days.end(), [](const Day &a, const Day &b) { return dateKey(a.day) < dateKey(b.day); });
    endResetModel();
}

QList<JournalDay> ImportPreviewModel::added() const
{
    QList<JournalDay> days;
    for (const Day &row : m_days) {
        if (!row.extends)
            days.append(row.day);
    }
    return days;
}

QList<JournalDay> ImportPreviewModel::changed() const
{
    QList<JournalDay> days;
    for (const Day &row : m_days) {
        if (row.extends)
            days.append(row.day);
    }
    return days;
}

qsizetype ImportPreviewModel::newTripCount() const
{
    qsizetype count = 0;
    for (const Day &row : m_days)
        count += row.newTrips.size();
    return count;
}

// Trips are summed as whole tenths and converted once, so no rounding builds up: 123 and 45 make
// 168 tenths. A day without trips counts with its own distance, which is added unconverted; a
// negative one stands for none and is left out. Trips the journal already holds do not count.
double ImportPreviewModel::addedDistance() const
{
    qint64 tenths = 0;
    double days = 0;
    for (const Day &row : m_days) {
        for (const qsizetype t : row.newTrips)
            tenths += row.day.trips[t].distanceTenths();
        if (row.day.trips.isEmpty() && row.day.distance > 0)
            days += row.day.distance;
    }
    return distanceInUnit(tenths, m_unit) + days;
}

// The selection may name several cells of one row, or a day together with its trips: repeats find
// the kind already set and change nothing.
void ImportPreviewModel::setKind(const QModelIndexList &rows, TripKind kind)
{
    for (const QModelIndex &index : rows) {
        if (index.isValid())
            setData(index.siblingAtColumn(KindColumn), int(kind));
    }
}

// trip is a position in day.trips, not a row of the tree. The result tells the caller whether
// views need a signal; an unchanged kind is not remembered either.
bool ImportPreviewModel::setTripKind(qsizetype day, qsizetype trip, TripKind kind)
{
    Trip &changed = m_days[day].day.trips[trip];
    if (changed.kind == kind)
        return false;
    changed.kind = kind;
    m_changedKinds.insert(tripKey(m_days[day].day, changed), kind);
    return true;
}

// A day's kind cell is worked out from its trips, and setting it changes them, so both levels are
// announced. Children hang below column 0, hence the sibling: rowCount() gives 0 for a parent in
// another column.
void ImportPreviewModel::tripsChanged(qsizetype day)
{
    const QModelIndex dayIndex = index(int(day), KindColumn);
    emit dataChanged(dayIndex, dayIndex);
    if (const int trips = rowCount(dayIndex.siblingAtColumn(0)); trips > 0)
        emit dataChanged(index(0, KindColumn, dayIndex.siblingAtColumn(0)),
            index(trips - 1, KindColumn, dayIndex.siblingAtColumn(0)));
}

QModelIndex ImportPreviewModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex() checks against rowCount() and columnCount(), so rows out of range and children of
    // trips get no index. The other functions rely on this when they look up m_days and newTrips
    // without checks of their own.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    // A trip's row carries its day's row, counted from 1.
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row()) + 1 : dayRowId);
}

QModelIndex ImportPreviewModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == dayRowId)
        return QModelIndex();
    // Undoes the id made in index(): id 5 belongs to a trip of the day in row 4.
    return createIndex(int(child.internalId() - 1), 0, dayRowId);
}

int ImportPreviewModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_days.size());
    // Trips have no children, and this has to be ruled out before the lookup below, where a trip's
    // row would be taken for a day's.
    if (parent.internalId() != dayRowId || parent.column() != 0)
        return 0;
    return int(m_days[parent.row()].newTrips.size());
}

int ImportPreviewModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant ImportPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const bool isDay = index.internalId() == dayRowId;
    const Day &row = m_days[isDay ? index.row() : qsizetype(index.internalId() - 1)];
    // With newTrips 1, 2 the first trip row shows day.trips[1]; trips already in the journal get
    // no row.
    const Trip *trip = isDay ? nullptr : &row.day.trips[row.newTrips[index.row()]];
    const auto distanceText
        = [this](double distance) -> QString { return NumberFormat::toString(distance) + u' ' + m_texts.unitWord; };
    if (role == Qt::TextAlignmentRole)
        return index.column() == DistanceColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role == Qt::EditRole && index.column() == KindColumn) {
        if (trip)
            return int(trip->kind);
        // An editor on a day starts from its first new trip's kind, even where the trips differ
        // and the cell shows no text.
        return row.newTrips.isEmpty() ? QVariant() : QVariant(int(row.day.trips[row.newTrips.front()].kind));
    }
    if (role == Qt::AccessibleTextRole) {
        const QString shown = data(index, Qt::DisplayRole).toString();
        if (!shown.isEmpty())
            return shown;
        return QString(m_texts.headings.value(index.column()) + u' ' + m_texts.none);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    switch (index.column()) {
    case DateColumn:
        return isDay ? journalDateText(row.day) : QString();
    case TimeColumn:
        return trip && trip->start.isValid() ? trip->start.toString(u"hh:mm") : QString();
    case RouteColumn:
        // A day's route holds a line for each trip.
        return trip ? tripPlaces(*trip) : QString(row.day.route).replace(u'\n', QStringLiteral("; "));
    case DistanceColumn:
        if (trip)
            return distanceText(distanceInUnit(trip->distanceTenths(), m_unit));
        // A negative distance means none was entered, while 0 is shown. The day's figure is used
        // as it is; a trip's is converted from tenths.
        return row.day.distance >= 0 ? distanceText(row.day.distance) : QString();
    case KindColumn: {
        if (trip)
            return m_texts.kinds.at(size_t(trip->kind));
        // A day's kind where all its new trips share one.
        if (row.newTrips.isEmpty())
            return QString();
        const TripKind first = row.day.trips[row.newTrips.front()].kind;
        const bool same = std::all_of(
            row.newTrips.begin(), row.newTrips.end(), [&](qsizetype t) { return row.day.trips[t].kind == first; });
        return same ? m_texts.kinds.at(size_t(first)) : QString();
    }
    case FileColumn:
        return isDay ? row.files : QString();
    case NoteColumn:
        return isDay && row.extends ? m_texts.extendsNote : QString();
    default:
        return QVariant();
    }
}

bool ImportPreviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != KindColumn)
        return false;
    bool ok = false;
    const int kind = value.toInt(&ok);
    // Commute is taken as the highest kind. The cast below and the lookups in m_texts.kinds depend
    // on this check.
    if (!ok || kind < 0 || kind > int(TripKind::Commute))
        return false;
    const bool isDay = index.internalId() == dayRowId;
    const qsizetype day = isDay ? index.row() : qsizetype(index.internalId() - 1);
    bool changed = false;
    if (isDay) {
        // The call stands before the "||": the other way round, the first change would stop the
        // rest of the trips from being set.
        for (const qsizetype t : m_days[day].newTrips)
            changed = setTripKind(day, t, TripKind(kind)) || changed;
    } else {
        changed = setTripKind(day, m_days[day].newTrips[index.row()], TripKind(kind));
    }
    if (changed)
        tripsChanged(day);
    return changed;
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A day without new trips has nothing whose kind could be set, so its cell is not editable.
    if (index.column() == KindColumn && (index.internalId() != dayRowId || !m_days[index.row()].newTrips.isEmpty()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_texts.headings.size())
        return QVariant();
    return m_texts.headings[section];
}

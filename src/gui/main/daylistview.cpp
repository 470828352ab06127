#include "gui/main/daylistview.h"

#include "gui/main/daylistmodel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>

namespace {

// Character columns of a day's line: the date in 0-9, the distance in 11-16, the route from 18.
constexpr int dateLength = 10;
constexpr int routeStart = 18;

} // namespace

DayListView::DayListView(QWidget *parent)
    : QTreeView(parent)
{
    QFont fixed(QStringLiteral("Courier New"), 9);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    setFont(fixed);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The route is cut to its column; nothing lies beyond the right edge.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setMinimumSectionSize(0);
}

void DayListView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    sizeColumns();
}

void DayListView::changeEvent(QEvent *event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        sizeColumns();
}

int DayListView::textMargin() const
{
    // The room the style leaves between a cell's edge and its text.
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

void DayListView::sizeColumns()
{
    if (header()->count() < DayListModel::ColumnCount)
        return;
    // A cell's text starts one margin inside its left edge and ends one margin inside its right.
    const int margin = textMargin();
    const qreal character = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
    auto column = [&](int index) { return qRound(margin + index * character); };
    const int distanceLeft = column(dateLength) + margin;
    const int routeLeft = column(routeStart) - margin;
    header()->resizeSection(DayListModel::DateColumn, distanceLeft);
    header()->resizeSection(DayListModel::DistanceColumn, routeLeft - distanceLeft);
}

int DayListView::textLeft(int column) const
{
    return header()->sectionViewportPosition(column) + textMargin();
}

int DayListView::textRight(int column) const
{
    return header()->sectionViewportPosition(column) + header()->sectionSize(column) - textMargin();
}

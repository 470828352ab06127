/*
 * Computes the controls' rectangles from the outer window size: the list takes up growth both
 * ways, the tree grows only downwards, and the buttons keep their size and move down.
 */
#include "gui/main/mainlayout.h"

#include <algorithm>

namespace MainLayout {

Geometry forWindow(QSize outer)
{
    Geometry g;
    // At the minimum the list is still 3445 wide and 1845 high, so no size below turns negative.
    g.window = QSize(std::max(outer.width(), minimumWidth), std::max(outer.height(), minimumHeight));
    const int width = g.window.width();
    const int height = g.window.height();

    const int listHeight = height - 1915 - 240;
    const int listWidth = width - 2255;
    const int listTop = 360;
    const int left = 2040;

    g.list = QRect(left, listTop, listWidth, listHeight);
    g.tree = QRect(120, 120, 1815, listHeight + 480);
    g.dateHeading = QRect(left, 120, 1125, 255);
    g.unitHeading = QRect(3165, 120, 795, 255);
    // Ends at the list's right edge: 3960 - 1920 is the list's left, 2040.
    g.routeHeading = QRect(3960, 120, listWidth - 1920, 255);
    g.total = QRect(left, listTop + listHeight, listWidth, 255);

    const int buttonTop = listTop + listHeight + 300;
    g.deleteButton = QRect(2040, buttonTop, 975, 375);
    g.editButton = QRect(3120, buttonTop, 975, 375);
    g.addButton = QRect(4200, buttonTop, 975, 375);

    g.lineLeft = -1000;
    g.lineRight = width + 200;
    g.upperLineTop = 0;
    g.lowerLineTop = 15;
    return g;
}

QSize outerFromClient(QSize client)
{
    return QSize(client.width() + outerExtraWidth, client.height() + outerExtraHeight);
}

QSize clientFromOuter(QSize outer)
{
    return QSize(outer.width() - outerExtraWidth, outer.height() - outerExtraHeight);
}

} // namespace MainLayout

#pragma once

#include <QRect>
#include <QSize>

// Where the main window's controls sit, in twips (1/1440 inch), for a given window size.
//
// The resize rules are written for the window's outer size: title bar, borders and menu bar
// included. Qt gives us the size of the area between the menu bar and the status bar instead,
// so the two are tied by fixed allowances: 120 twips across (two 4-pixel borders at 96 dpi)
// and 1015 twips down. 1015 is what makes the design come out: the design client area is
// 9720 x 5310 with a 270-twip status bar, its list 3900 high, and the height rule gives
// 3900 only for an outer height of 6055 = 5040 + 1015. Measuring from the area the controls
// live in keeps the design margins whatever height the platform gives its menu and status bar.
namespace MainLayout {

inline constexpr int minimumWidth = 5700;
inline constexpr int minimumHeight = 4000;
inline constexpr int outerExtraWidth = 120;
inline constexpr int outerExtraHeight = 1015;
// The area the controls were designed in (above the status bar).
inline constexpr QSize designClient { 9720, 5040 };

struct Geometry {
    QSize window; // the outer size the geometry was computed for, after the minimum
    QRect tree;
    QRect dateHeading;
    QRect unitHeading;
    QRect routeHeading;
    QRect list;
    QRect total;
    QRect deleteButton;
    QRect editButton;
    QRect addButton;
    // The two lines under the menu bar run from lineLeft to lineRight at their tops.
    int lineLeft = 0;
    int lineRight = 0;
    int upperLineTop = 0;
    int lowerLineTop = 0;
};

// The geometry for an outer window size; a size below 5700 x 4000 is taken as that minimum.
Geometry forWindow(QSize outer);

QSize outerFromClient(QSize client);
QSize clientFromOuter(QSize outer);

} // namespace MainLayout

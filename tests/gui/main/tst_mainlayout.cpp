/*
 * Checks the arithmetic that places the main window's parts, from an outer window size to
 * rectangles in twips, and the conversion between twips and pixels. The resize tests call
 * MainLayout::forWindow and compare what follows the window's size separately from what stays
 * fixed. The others check that client and outer sizes convert both ways and that pixels are
 * rounded correctly. No window is created.
 */
#include "gui/main/mainlayout.h"
#include "gui/twips.h"

#include <QtTest>

using MainLayout::Geometry;

class TestMainLayout : public QObject
{
    Q_OBJECT
private slots:
    void resizeRules_data();
    void resizeRules();
    void unchangedByResize();
    void clientAndOuterSize();
    void twipsAndPixels_data();
    void twipsAndPixels();
};

// Worked from the minimum row: the list is 4000 - 2155 = 1845 high, the total starts at its lower
// edge, 360 + 1845 = 2205, and the buttons 300 below that, at 2505. The route heading gets what
// the date and unit headings leave, 3445 - 1125 - 795 = 1525. The lines run 200 past the window's
// width, to 5900.
void TestMainLayout::resizeRules_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("applied");
    QTest::addColumn<QRect>("list");
    QTest::addColumn<int>("treeHeight");
    QTest::addColumn<int>("totalTop");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<int>("routeHeadingWidth");
    QTest::addColumn<int>("lineRight");

    QTest::newRow("minimum") << QSize(5700, 4000) << QSize(5700, 4000) << QRect(2040, 360, 3445, 1845) << 2325 << 2205
                             << 2505 << 1525 << 5900;
    QTest::newRow("below the minimum") << QSize(4000, 3000) << QSize(5700, 4000) << QRect(2040, 360, 3445, 1845) << 2325
                                       << 2205 << 2505 << 1525 << 5900;
    // Width and height are limited separately: 1000 is raised to 5700 while 8000 is kept.
    QTest::newRow("narrow but tall") << QSize(1000, 8000) << QSize(5700, 8000) << QRect(2040, 360, 3445, 5845) << 6325
                                     << 6205 << 6505 << 1525 << 5900;
    // The design client area with the window's allowances gives back the design heights.
    QTest::newRow("design") << QSize(9840, 6055) << QSize(9840, 6055) << QRect(2040, 360, 7585, 3900) << 4380 << 4260
                            << 4560 << 5665 << 10040;
}

void TestMainLayout::resizeRules()
{
    QFETCH(QSize, outer);
    const Geometry g = MainLayout::forWindow(outer);
    QTEST(g.window, "applied");
    QTEST(g.list, "list");
    QTEST(g.tree.height(), "treeHeight");
    QTEST(g.total.top(), "totalTop");
    QCOMPARE(g.total.width(), g.list.width());
    QTEST(g.deleteButton.top(), "buttonTop");
    QCOMPARE(g.editButton.top(), g.deleteButton.top());
    QCOMPARE(g.addButton.top(), g.deleteButton.top());
    QTEST(g.routeHeading.width(), "routeHeadingWidth");
    // The route heading ends where the list ends.
    QCOMPARE(g.routeHeading.left() + g.routeHeading.width(), g.list.left() + g.list.width());
    QCOMPARE(g.lineLeft, -1000);
    QTEST(g.lineRight, "lineRight");
}

// Positions and the sizes the rules leave alone stay as designed at every size.
void TestMainLayout::unchangedByResize()
{
    for (const QSize outer : { QSize(5700, 4000), QSize(12000, 9000) }) {
        const Geometry g = MainLayout::forWindow(outer);
        QCOMPARE(g.tree.topLeft(), QPoint(120, 120));
        QCOMPARE(g.tree.width(), 1815);
        QCOMPARE(g.dateHeading, QRect(2040, 120, 1125, 255));
        QCOMPARE(g.unitHeading, QRect(3165, 120, 795, 255));
        QCOMPARE(g.routeHeading.topLeft(), QPoint(3960, 120));
        QCOMPARE(g.total.left(), 2040);
        QCOMPARE(g.total.height(), 255);
        QCOMPARE(g.deleteButton.left(), 2040);
        QCOMPARE(g.editButton.left(), 3120);
        QCOMPARE(g.addButton.left(), 4200);
        for (const QRect &button : { g.deleteButton, g.editButton, g.addButton })
            QCOMPARE(button.size(), QSize(975, 375));
        QCOMPARE(g.upperLineTop, 0);
        QCOMPARE(g.lowerLineTop, 15);
    }
}

void TestMainLayout::clientAndOuterSize()
{
    QCOMPARE(MainLayout::outerFromClient(MainLayout::designClient), QSize(9840, 6055));
    // The allowances are 120 in width and 1015 in height: 5700 - 120 = 5580 and 4000 - 1015 =
    // 2985.
    QCOMPARE(MainLayout::clientFromOuter(QSize(5700, 4000)), QSize(5580, 2985));
    QCOMPARE(MainLayout::clientFromOuter(MainLayout::outerFromClient(QSize(7000, 3000))), QSize(7000, 3000));
}

void TestMainLayout::twipsAndPixels_data()
{
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    // An inch has 1440 twips, so a pixel is 15 twips at 96 dpi and 1815 / 15 = 121. The other rows
    // need rounding to the nearest pixel: -66.67 gives -67, 181.5 gives 182 and 459.33 gives 459.
    QTest::newRow("96 dpi") << qreal(96) << 1815 << 121;
    QTest::newRow("96 dpi, negative") << qreal(96) << -1000 << -67;
    QTest::newRow("144 dpi") << qreal(144) << 1815 << 182;
    QTest::newRow("192 dpi") << qreal(192) << 3445 << 459;
}

void TestMainLayout::twipsAndPixels()
{
    QFETCH(qreal, dpi);
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(Twips::toPixels(twips, dpi), pixels);
    // Whole pixels at 96 dpi are whole multiples of 15 twips.
    QCOMPARE(Twips::toTwips(40, 96), 600);
}

// The calculations need no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"

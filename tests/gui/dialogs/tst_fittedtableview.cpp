// Columns fitted to their texts: as wide as the style's own measure of every cell makes them.
#include "gui/dialogs/fittedtableview.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>

class TestFittedTableView : public QObject
{
    Q_OBJECT
private slots:
    void columnsAsWideAsTheStyleMeasuresThem();
    void aWideCellOutOfSightStillCounts();
};

namespace {

// Columns whose widest text is hard to guess from character counts: kerning pairs, narrow and
// wide letters, digits, bold cells and a cell with a check box.
QStandardItemModel *awkwardModel(QObject *parent)
{
    const QList<QStringList> columns {
        { "AVAVAVAVAV", "WWWWWWWW", "iiiiiiiiiiiiiiiiiiii", "To Ty Va Wo", "" },
        { "1111111", "888888", "1234567", "0,5", "99 999,9" },
        { "Whole period", "Hela perioden", "140 (2026-03-02)", "fi fl ffi", "Längsta dag (mil)" },
    };
    auto *model = new QStandardItemModel(int(columns.first().size()), int(columns.size()), parent);
    for (int column = 0; column < columns.size(); ++column) {
        for (int row = 0; row < columns[column].size(); ++row)
            model->setItem(row, column, new QStandardItem(columns[column][row]));
    }
    QFont bold;
    bold.setBold(true);
    model->item(1, 1)->setFont(bold);
    model->item(3, 2)->setFont(bold);
    model->item(4, 0)->setCheckable(true);
    return model;
}

} // namespace

void TestFittedTableView::columnsAsWideAsTheStyleMeasuresThem()
{
    // Tables not shown: Qt's own measure then takes every row too.
    for (const bool grid : { true, false }) {
        QTableView plain;
        FittedTableView fitted;
        for (QTableView *view : { &plain, static_cast<QTableView *>(&fitted) }) {
            view->setModel(awkwardModel(view));
            view->setShowGrid(grid);
            view->resizeColumnsToContents();
        }
        for (int column = 0; column < plain.model()->columnCount(); ++column)
            QCOMPARE(fitted.columnWidth(column), plain.columnWidth(column));
    }
}

void TestFittedTableView::aWideCellOutOfSightStillCounts()
{
    auto *model = new QStandardItemModel(200, 1);
    for (int row = 0; row < 200; ++row)
        model->setItem(row, 0, new QStandardItem(QString::number(row % 10)));
    model->setItem(199, 0, new QStandardItem(QStringLiteral("Whole period, the widest")));
    FittedTableView view;
    model->setParent(&view);
    view.setModel(model);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.resizeColumnsToContents();
    QVERIFY(view.columnWidth(0) >= view.fontMetrics().horizontalAdvance(QStringLiteral("Whole period, the widest")));
}

QTEST_MAIN(TestFittedTableView)
#include "tst_fittedtableview.moc"

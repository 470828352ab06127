#pragma once

#include <QTableView>

// A table whose columns fit their texts at a fraction of the cost: the style measures a cell by
// laying its text out, which for a table of many rows and columns is most of a window's time.
// Each cell's width is first estimated from the widths of its characters; the style then
// measures only the cells that could be the widest of their column, and the column is as wide
// as the style makes it. Every row counts, not only those in sight.
class FittedTableView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    int sizeHintForColumn(int column) const override;
};

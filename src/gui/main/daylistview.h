#pragma once

#include <QTreeView>

// The view of a month's days (a DayListModel): rows without a header, grid or tree decoration,
// in a fixed-pitch font, with columns as wide as the characters they hold, so that the date,
// the distance and the route stand where the columns of one line of text stand: the date from
// character 0, the distance right-aligned to end at character 17, the route from character 18.
class DayListView : public QTreeView
{
    Q_OBJECT
public:
    explicit DayListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

    // Where the text of a column begins and ends, in the viewport's coordinates.
    int textLeft(int column) const;
    int textRight(int column) const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void sizeColumns();
    int textMargin() const;
};

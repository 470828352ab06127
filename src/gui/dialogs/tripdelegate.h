#pragma once

#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

#include <array>

// The editors of the trip table: times and readings that take only what they can hold, the
// kinds as a list, places, purposes and parties visited completed from earlier trips.
class TripDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TripDelegate(QObject *parent = nullptr);

    // Offered in this order, most used first.
    void setCompletions(const QStringList &places, const QStringList &purposes, const QStringList &visited);
    void setKindNames(const std::array<QString, 3> &names) { m_kindNames = names; }

    // Stores what an open editor holds and closes it, so that OK checks what the user sees.
    void commitOpenEditor();

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

private:
    QStringList m_places;
    QStringList m_purposes;
    QStringList m_visited;
    std::array<QString, 3> m_kindNames;
    mutable QPointer<QWidget> m_openEditor;
};

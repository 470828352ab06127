#pragma once

#include "journal/routecompletions.h"

#include <QAbstractListModel>

class QCompleter;

// The routes of a journal for a completer, in their rank order. The list shows each route by
// its first line; the edit role, which the completer matches and inserts, is the whole route.
class RouteCompletionModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        RouteRole = Qt::UserRole, // QString: the whole route, as Qt::EditRole
        LastDistanceRole, // double: the distance last used with it, noDistance when none
    };

    explicit RouteCompletionModel(QObject *parent = nullptr);
    explicit RouteCompletionModel(RouteCompletions completions, QObject *parent = nullptr);

    const RouteCompletions &completions() const { return m_completions; }
    void setCompletions(RouteCompletions completions);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    RouteCompletions m_completions;
};

// Sets the completer up to offer the model's routes as the user types: a popup of the routes
// that hold the typed text anywhere, in any case, most used first. The model must outlive the
// completer's use of it.
void configureRouteCompleter(QCompleter &completer, RouteCompletionModel *model);

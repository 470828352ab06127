/*
 * Presents the ranked routes as a flat, read-only list and sets up a completer that matches whole
 * routes while its popup shows their first lines.
 */
#include "gui/dialogs/routecompletionmodel.h"

#include <QCompleter>

RouteCompletionModel::RouteCompletionModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

RouteCompletionModel::RouteCompletionModel(RouteCompletions completions, QObject *parent)
    : QAbstractListModel(parent)
    , m_completions(std::move(completions))
{
}

void RouteCompletionModel::setCompletions(RouteCompletions completions)
{
    // Any row may change, so the swap sits between the reset calls, which make attached views and
    // completers drop their old indexes.
    beginResetModel();
    m_completions = std::move(completions);
    endResetModel();
}

int RouteCompletionModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a route, and routes have no children.
    return parent.isValid() ? 0 : int(m_completions.count());
}

QVariant RouteCompletionModel::data(const QModelIndex &index, int role) const
{
    // Also turns away indexes of other models and rows past the end, before the row is used as a
    // subscript.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RouteCompletion &entry = m_completions.entries()[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return entry.firstLine;
    case Qt::EditRole:
    case RouteRole:
        return entry.route;
    case LastDistanceRole:
        return entry.lastDistance;
    default:
        return {};
    }
}

void configureRouteCompleter(QCompleter &completer, RouteCompletionModel *model)
{
    completer.setModel(model);
    // Matching on the whole route finds text on its later lines too, which the popup does not
    // show.
    completer.setCompletionRole(Qt::EditRole);
    completer.setCaseSensitivity(Qt::CaseInsensitive);
    completer.setFilterMode(Qt::MatchContains);
    completer.setCompletionMode(QCompleter::PopupCompletion);
    // The model is ranked, not sorted; the matches keep its order.
    completer.setModelSorting(QCompleter::UnsortedModel);
}

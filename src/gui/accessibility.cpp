#include "gui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr char decorativeProperty[] = "rvDecorative";

class DecorativeAccessible : public QAccessibleWidget
{
public:
    explicit DecorativeAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Graphic)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
};

QAccessibleInterface *decorativeFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(decorativeProperty).toBool())
        return new DecorativeAccessible(widget);
    return nullptr;
}

} // namespace

namespace Accessibility {

void markDecorative(QWidget *widget)
{
    // Registered once for the program's life; the factory answers only for marked widgets.
    static const bool installed = [] {
        QAccessible::installFactory(decorativeFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(decorativeProperty, true);
}

bool isDecorative(const QWidget *widget)
{
    return widget->property(decorativeProperty).toBool();
}

} // namespace Accessibility

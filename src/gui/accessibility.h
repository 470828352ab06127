#pragma once

class QWidget;

namespace Accessibility {

// Hides a widget that only decorates (a dividing line, a repeated icon) from assistive
// technology: its accessible object reports itself invisible, so screen readers pass over it.
// Call before the widget is first shown.
void markDecorative(QWidget *widget);

bool isDecorative(const QWidget *widget);

} // namespace Accessibility

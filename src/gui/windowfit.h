#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QCompleter;
class QWidget;

// Windows open within the screen they open on, at any scale and font.
namespace WindowFit {

// The room a window may take on the screen it opens on (its parent's, or the primary screen),
// less the frame and title bar the window manager adds.
QSize availableSize(const QWidget *window);

// Resizes the window to the size it would like, but no larger than the screen allows.
void resizeWithin(QWidget *window, QSize wanted);

// The screens' arrangement now (each one's size and place), the same text whenever they are
// arranged so again: a window's size and place are remembered for each arrangement.
QString screenArrangement();

// The frame, moved and shrunk as little as it takes to lie whole within one of the areas: the
// one it covers most, or the nearest. Unchanged when it lies within one already, or when there
// are none.
QRect fittedFrame(const QRect &frame, const QList<QRect> &areas);

// Restores a geometry from QWidget::saveGeometry: on the screen it was saved on when that screen
// is still there, and brought whole onto the available screen otherwise. False when it does not
// read.
bool restoreGeometry(QWidget *window, const QByteArray &geometry);

// The completer's popup opens as wide as its longest entry, at least as wide as the field and at
// most as wide as the screen, and stays on the screen.
void widenPopupToEntries(QCompleter *completer);

} // namespace WindowFit

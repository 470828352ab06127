#include "gui/windowfit.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QWidget>

namespace {

// Widens the popup each time it is shown, after the completer has placed it under the field.
class PopupWidener : public QObject
{
public:
    explicit PopupWidener(QCompleter *completer)
        : QObject(completer)
        , m_completer(completer)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
            widen(static_cast<QAbstractItemView *>(watched));
        return false;
    }

private:
    void widen(QAbstractItemView *popup) const
    {
        const QAbstractItemModel *entries = m_completer->completionModel();
        const QFontMetrics metrics = popup->fontMetrics();
        int longest = 0;
        for (int row = 0; row < entries->rowCount(); ++row)
            longest = std::max(longest, metrics.horizontalAdvance(entries->index(row, 0).data().toString()));
        const int frame = 2 * popup->frameWidth() + 2 * metrics.averageCharWidth()
            + popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, popup);
        QRect place = popup->geometry();
        const QScreen *screen = popup->screen() ? popup->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : place;
        const int field = m_completer->widget() ? m_completer->widget()->width() : 0;
        const int width = std::min(std::max({ longest + frame, field, place.width() }), room.width());
        if (width == place.width())
            return;
        place.setWidth(width);
        // Kept on the screen: a popup that would run off its right edge moves left.
        if (place.right() > room.right())
            place.moveRight(room.right());
        popup->setGeometry(place);
    }

    QCompleter *m_completer;
};

} // namespace

namespace WindowFit {

QSize availableSize(const QWidget *window)
{
    const QWidget *anchor = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The frame is not known before the window is shown: a title bar of two lines of text and
    // thin borders is what desktops draw.
    const int line = window->fontMetrics().height();
    return screen->availableGeometry().size() - QSize(line, line * 3);
}

void resizeWithin(QWidget *window, QSize wanted)
{
    window->resize(wanted.boundedTo(availableSize(window)).expandedTo(window->minimumSizeHint()));
}

QString screenArrangement()
{
    QList<QRect> places;
    for (const QScreen *screen : QGuiApplication::screens())
        places.append(screen->geometry());
    // In the order of their places, whatever order the system lists them in.
    std::sort(places.begin(), places.end(),
        [](const QRect &a, const QRect &b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
    QStringList texts;
    auto coordinate = [](int value) -> QString {
        return (value < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(value));
    };
    for (const QRect &place : std::as_const(places))
        texts.append(QString::number(place.width()) + u'x' + QString::number(place.height()) + coordinate(place.x())
            + coordinate(place.y()));
    return texts.join(u',');
}

QRect fittedFrame(const QRect &frame, const QList<QRect> &areas)
{
    if (areas.isEmpty() || std::any_of(areas.begin(), areas.end(), [&](const QRect &a) { return a.contains(frame); }))
        return frame;
    // The area it covers most; when it covers none, the one whose centre is nearest to its own.
    auto covered = [&](const QRect &area) {
        const QRect common = area.intersected(frame);
        return qint64(common.width()) * common.height();
    };
    auto distance = [&](const QRect &area) { return (area.center() - frame.center()).manhattanLength(); };
    const QRect area = *std::min_element(areas.begin(), areas.end(), [&](const QRect &a, const QRect &b) {
        const qint64 ca = covered(a);
        const qint64 cb = covered(b);
        return ca != cb ? ca > cb : distance(a) < distance(b);
    });
    QRect placed(frame.topLeft(), frame.size().boundedTo(area.size()));
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() - placed.height() + 1));
    return placed;
}

bool restoreGeometry(QWidget *window, const QByteArray &geometry)
{
    if (geometry.isEmpty() || !window->restoreGeometry(geometry))
        return false;
    // Qt itself only keeps a corner of a window in sight whose screen is gone (a monitor
    // unplugged): it is brought whole onto the screen it covers most, or the nearest.
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    const QRect inner = window->geometry();
    // A window within a screen stays as it was saved, to the pixel.
    if (std::any_of(areas.begin(), areas.end(), [&](const QRect &area) { return area.contains(inner); }))
        return true;
    QMargins margins(inner.left() - window->frameGeometry().left(), inner.top() - window->frameGeometry().top(),
        window->frameGeometry().right() - inner.right(), window->frameGeometry().bottom() - inner.bottom());
    if (margins.isNull()) {
        // Not shown yet, so its frame is not known: a title bar of two lines of text and thin
        // borders is what desktops draw.
        const int line = window->fontMetrics().height();
        margins = QMargins(line / 2, 2 * line, line / 2, line / 2);
    }
    const QRect frame = inner.marginsAdded(margins);
    const QRect placed = fittedFrame(frame, areas).marginsRemoved(margins);
    if (placed != inner)
        window->setGeometry(placed);
    return true;
}

void widenPopupToEntries(QCompleter *completer)
{
    completer->popup()->installEventFilter(new PopupWidener(completer));
}

} // namespace WindowFit

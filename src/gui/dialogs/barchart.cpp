#include "gui/dialogs/barchart.h"

#include "journal/numberformat.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int margin = 4;
constexpr double barShare = 0.6; // of each bar's slot; the rest is the gap between bars

// A round step for a value axis from zero to highest: 1, 2 or 5 times a power of ten, in about
// four steps.
double roundStep(double highest)
{
    const double raw = highest / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double residual = raw / magnitude;
    return (residual <= 1 ? 1 : residual <= 2 ? 2 : residual <= 5 ? 5 : 10) * magnitude;
}

// The value axis of the bars: its step and the value at its top, a whole number of steps.
struct Axis {
    double step = 0.25;
    double top = 1;
};

Axis axisOf(const QList<double> &values)
{
    const double highest = values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend());
    if (!(highest > 0) || !std::isfinite(highest))
        return Axis {};
    const double step = roundStep(highest);
    return Axis { step, std::ceil(highest / step - 1e-9) * step };
}

} // namespace

BarChart::BarChart(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(false);
}

void BarChart::setBars(const QStringList &names, const QList<double> &values)
{
    m_names = names;
    m_values = values;
    m_values.resize(m_names.size());
    m_widestName.reset();
    describe();
    update();
}

QFont BarChart::labelFont() const
{
    // A little smaller than the table's text, so that twelve month names fit side by side.
    QFont labels = font();
    labels.setPointSizeF(labels.pointSizeF() * 0.85);
    return labels;
}

QString BarChart::valueText(double value) const
{
    return NumberFormat::toString(value);
}

BarChart::Layout BarChart::layout() const
{
    Layout l;
    const Axis axis = axisOf(m_values);
    l.top = axis.top;
    const QFontMetrics metrics(labelFont());
    int axisWidth = 0;
    for (const double value : steps())
        axisWidth = std::max(axisWidth, metrics.horizontalAdvance(valueText(value)));
    const int left = margin + axisWidth + metrics.averageCharWidth();
    const int bottom = margin + metrics.height() + metrics.descent();
    l.plot = QRect(QPoint(left, margin + metrics.height() / 2), QPoint(width() - 1 - margin, height() - 1 - bottom));

    if (!m_names.isEmpty()) {
        if (!m_widestName) {
            int widest = 0;
            for (const QString &name : m_names)
                widest = std::max(widest, metrics.horizontalAdvance(name));
            m_widestName = widest;
        }
        const int widest = *m_widestName;
        const double slot = double(l.plot.width()) / m_names.size();
        const double needed = widest + 2 * metrics.averageCharWidth();
        l.every = slot > 0 ? std::max(1, int(std::ceil(needed / slot - 1e-9))) : int(m_names.size());
    }
    return l;
}

QList<double> BarChart::steps() const
{
    const Axis axis = axisOf(m_values);
    QList<double> values;
    for (int i = 0; i * axis.step <= axis.top * (1 + 1e-12); ++i)
        values.append(i * axis.step);
    return values;
}

QRect BarChart::barRect(int index) const
{
    if (index < 0 || index >= m_values.size())
        return QRect();
    return barRect(layout(), index);
}

QRect BarChart::barRect(const Layout &l, int index) const
{
    const double slot = double(l.plot.width()) / m_values.size();
    const double width = std::max(1.0, slot * barShare);
    const double left = l.plot.left() + slot * index + (slot - width) / 2;
    const double value = std::max(0.0, m_values[index]);
    const int height = int(std::lround(l.plot.height() * value / l.top));
    return QRect(int(std::lround(left)), l.plot.bottom() - height + 1, int(std::lround(width)), height);
}

QList<int> BarChart::namedBars() const
{
    return namedBars(layout());
}

QList<int> BarChart::namedBars(const Layout &l) const
{
    const int every = l.every;
    QList<int> named;
    for (int i = 0; i < m_names.size(); i += every)
        named.append(i);
    return named;
}

QSize BarChart::sizeHint() const
{
    return QSize(fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 18);
}

void BarChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    painter.fillRect(rect(), colours.brush(QPalette::Base));
    const Layout l = layout();
    if (l.plot.width() <= 0 || l.plot.height() <= 0)
        return;
    painter.setFont(labelFont());
    const QFontMetrics metrics(painter.font());

    // The value axis: a grid line and its value at each step.
    for (const double value : steps()) {
        const int y = l.plot.bottom() - int(std::lround(l.plot.height() * value / l.top));
        painter.setPen(colours.color(QPalette::Midlight));
        painter.drawLine(l.plot.left(), y, l.plot.right(), y);
        painter.setPen(colours.color(QPalette::Text));
        const QRect label(margin, y - metrics.height() / 2, l.plot.left() - margin - metrics.averageCharWidth() / 2,
            metrics.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, valueText(value));
    }

    // Each bar filled and edged a shade darker: two fills give the pixels of a rectangle drawn
    // with a one-pixel pen, at a fraction of the stroker's cost.
    const QColor bar = colours.color(QPalette::Highlight);
    const QColor edge = bar.darker(130);
    for (int i = 0; i < m_values.size(); ++i) {
        const QRect r = barRect(l, i);
        if (r.height() <= 0)
            continue;
        painter.fillRect(r, edge);
        if (r.width() > 2 && r.height() > 2)
            painter.fillRect(r.adjusted(1, 1, -1, -1), bar);
    }

    painter.setPen(colours.color(QPalette::Mid));
    painter.drawLine(l.plot.bottomLeft(), l.plot.bottomRight());
    painter.drawLine(l.plot.bottomLeft(), l.plot.topLeft());

    // The names: whole, under their bars, every so many where they would not fit.
    painter.setPen(colours.color(QPalette::Text));
    const double slot = m_names.isEmpty() ? 0 : double(l.plot.width()) / m_names.size();
    for (const int i : namedBars(l)) {
        const int centre = int(std::lround(l.plot.left() + slot * (i + 0.5)));
        const int width = metrics.horizontalAdvance(m_names[i]);
        const int left = std::clamp(centre - width / 2, 0, std::max(0, this->width() - width));
        painter.drawText(QRect(left, l.plot.bottom() + 2, width, metrics.height()), Qt::AlignCenter, m_names[i]);
    }
}

int BarChart::barAt(const QPoint &position) const
{
    const Layout l = layout();
    if (m_values.isEmpty() || !l.plot.adjusted(0, 0, 0, QFontMetrics(labelFont()).height()).contains(position))
        return -1;
    const double slot = double(l.plot.width()) / m_values.size();
    return std::clamp(int((position.x() - l.plot.left()) / slot), 0, int(m_values.size()) - 1);
}

bool BarChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int bar = barAt(help->pos());
        if (bar >= 0)
            QToolTip::showText(help->globalPos(), m_names[bar] + u": " + valueText(m_values[bar]), this);
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::LocaleChange)
        describe();
    if (event->type() == QEvent::FontChange)
        m_widestName.reset();
    return QWidget::event(event);
}

void BarChart::describe()
{
    QStringList bars;
    bars.reserve(m_names.size());
    for (qsizetype i = 0; i < m_names.size(); ++i)
        bars.append(m_names[i] + u": " + valueText(m_values[i]));
    setAccessibleDescription(bars.join(QStringLiteral("; ")));
}

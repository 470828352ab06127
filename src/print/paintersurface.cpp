#include "print/paintersurface.h"

#include <QPagedPaintDevice>

namespace {
// Dots of a dotted line, in twips: long enough to show as dots on paper and on screen, however
// thin the line is.
constexpr double minimumDotTwips = 12;
} // namespace

PainterSurface::PainterSurface(QPagedPaintDevice &device, double pixelTwips)
    : m_device(device)
    , m_pixelTwips(pixelTwips)
{
    fontChanged();
}

PainterSurface::~PainterSurface()
{
    finish();
}

double PainterSurface::printableWidth() const
{
    return m_device.width();
}

double PainterSurface::printableHeight() const
{
    return m_device.pageLayout().paintRectPixels(twipsPerInch).height();
}

bool PainterSurface::finish()
{
    if (m_finished)
        return true;
    m_finished = true;
    if (!m_painter.isActive())
        return true;
    return m_painter.end();
}

QPainter &PainterSurface::painter()
{
    if (m_finished)
        throw PrintFailure("the output has already been finished");
    if (!m_painter.isActive()) {
        if (m_device.logicalDpiX() != twipsPerInch || m_device.logicalDpiY() != twipsPerInch)
            throw PrintFailure("the device does not work in twips");
        if (!m_painter.begin(&m_device))
            throw PrintFailure("the device refused to begin painting");
        m_painter.setFont(m_font);
    }
    if (m_documentEnded) {
        m_documentEnded = false;
        if (!m_device.newPage())
            throw PrintFailure("the device refused a new page");
    }
    return m_painter;
}

void PainterSurface::fontChanged()
{
    m_font = QFont(fontFace());
    m_font.setPointSizeF(fontSize());
    m_font.setBold(bold());
    m_font.setItalic(italic());
    m_metrics.reset();
    if (m_painter.isActive())
        m_painter.setFont(m_font);
}

const QFontMetricsF &PainterSurface::metrics() const
{
    if (!m_metrics)
        m_metrics.emplace(m_font, &m_device);
    return *m_metrics;
}

double PainterSurface::measureText(const QString &text) const
{
    return metrics().horizontalAdvance(text);
}

double PainterSurface::lineHeight() const
{
    return metrics().lineSpacing();
}

void PainterSurface::paintText(const QPointF &topLeft, const QString &text, double width)
{
    QPainter &p = painter();
    if (!transparentText())
        p.fillRect(QRectF(topLeft, QSizeF(width, metrics().height())), Qt::white);
    p.setPen(drawColour());
    p.drawText(QPointF(topLeft.x(), topLeft.y() + metrics().ascent()), text);
}

QPen PainterSurface::currentPen() const
{
    const double width = qMax(1, lineWidth()) * m_pixelTwips;
    QPen pen(drawColour(), width);
    pen.setJoinStyle(Qt::MiterJoin);
    if (lineStyle() == LineStyle::Dotted) {
        // A flat cap keeps the gaps open; the pattern is counted in line widths.
        const double dot = qMax(width, minimumDotTwips) / width;
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({ dot, 2 * dot });
    } else {
        pen.setCapStyle(Qt::SquareCap);
    }
    return pen;
}

void PainterSurface::paintLine(const QPointF &from, const QPointF &to)
{
    QPainter &p = painter();
    p.setPen(currentPen());
    p.setBrush(Qt::NoBrush);
    p.drawLine(from, to);
}

void PainterSurface::paintBox(const QRectF &box)
{
    QPainter &p = painter();
    p.setPen(currentPen());
    if (fillStyle() == FillStyle::Solid)
        p.setBrush(fillColour());
    else
        p.setBrush(Qt::NoBrush);
    p.drawRect(box);
}

void PainterSurface::startNextPage()
{
    painter();
    if (!m_device.newPage())
        throw PrintFailure("the device refused a new page");
}

void PainterSurface::finishDocument()
{
    if (m_painter.isActive())
        m_documentEnded = true;
}

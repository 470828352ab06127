/*
 * Keeps the current position and font, and hands absolute coordinates to the drawing hooks of a
 * derived surface. Printed items and relative line points start from the shared position and then
 * move it, so call order decides where things land.
 */
#include "print/printersurface.h"

PrinterSurface::~PrinterSurface() = default;

void PrinterSurface::setFontFace(const QString &face)
{
    m_fontFace = face;
    fontChanged();
}

void PrinterSurface::setFontSize(double points)
{
    m_fontSize = points;
    fontChanged();
}

void PrinterSurface::setBold(bool on)
{
    m_bold = on;
    fontChanged();
}

void PrinterSurface::setItalic(bool on)
{
    m_italic = on;
    fontChanged();
}

double PrinterSurface::textWidth(const QString &text) const
{
    return text.isEmpty() ? 0.0 : measureText(text);
}

void PrinterSurface::printItems(const QList<PrintItem> &items, PrintEnd end)
{
    for (const PrintItem &item : items) {
        const QString text = item.text();
        if (text.isEmpty())
            continue;
        // Skipped spaces are still measured, because they must move the position.
        const double width = measureText(text);
        // Spaces leave no mark unless the text erases what lies beneath it.
        if (item.kind() != PrintItem::Kind::Spaces || !m_transparentText)
            paintText(m_pos, text, width);
        m_pos.rx() += width;
    }
    if (end == PrintEnd::LineEnd) {
        m_pos.setX(0);
        m_pos.ry() += lineHeight();
    }
}

void PrinterSurface::drawLine(LinePoint first, LinePoint second, LineShape shape)
{
    QPointF from(first.x, first.y);
    if (first.relative)
        from += m_pos;
    QPointF to(second.x, second.y);
    // A relative second point counts from the first: from (800, 500), a step of (9900, 0) ends at
    // (10700, 500).
    if (second.relative)
        to += from;
    if (shape == LineShape::Box)
        paintBox(QRectF(from, to).normalized());
    else
        paintLine(from, to);
    m_pos = to;
}

void PrinterSurface::newPage()
{
    // The hook runs before the number goes up, so it still sees the page being ended.
    startNextPage();
    ++m_pageNumber;
    m_pos = QPointF();
}

void PrinterSurface::endDocument()
{
    finishDocument();
    m_pageNumber = 1;
    m_pos = QPointF();
}

/*
 * Implements the surface hooks by appending one operation per drawing, page or document call,
 * stamped with the settings in force, so a report can run without a device and be read back in
 * drawing order. Metrics depend on text length and font size alone.
 */
#include "print/recordingsurface.h"

RecordingSurface::RecordingSurface(double printableWidth, double printableHeight)
    : m_printableWidth(printableWidth)
    , m_printableHeight(printableHeight)
{
}

double RecordingSurface::measureText(const QString &text) const
{
    // Counts UTF-16 units: 5 units at 12 points measure 5 * 10 * 12 = 600 twips, in bold as well.
    return static_cast<double>(text.size()) * charWidthPerPoint * fontSize();
}

double RecordingSurface::lineHeight() const
{
    return lineHeightPerPoint * fontSize();
}

RecordingSurface::Operation RecordingSurface::current(Operation::Kind kind) const
{
    Operation op;
    op.kind = kind;
    op.document = m_document;
    op.page = pageNumber();
    op.fontSize = fontSize();
    op.bold = bold();
    op.italic = italic();
    op.transparentText = transparentText();
    op.lineWidth = lineWidth();
    op.lineStyle = lineStyle();
    op.fillStyle = fillStyle();
    op.fillColour = fillColour();
    op.drawColour = drawColour();
    return op;
}

void RecordingSurface::paintText(const QPointF &topLeft, const QString &text, double width)
{
    Operation op = current(Operation::Kind::Text);
    op.from = topLeft;
    op.to = topLeft + QPointF(width, 0);
    op.text = text;
    m_operations.append(op);
}

void RecordingSurface::paintLine(const QPointF &from, const QPointF &to)
{
    Operation op = current(Operation::Kind::Line);
    op.from = from;
    op.to = to;
    m_operations.append(op);
}

void RecordingSurface::paintBox(const QRectF &box)
{
    Operation op = current(Operation::Kind::Box);
    op.from = box.topLeft();
    op.to = box.bottomRight();
    m_operations.append(op);
}

void RecordingSurface::startNextPage()
{
    // newPage raises the page number only after this call, so the operation carries the page that
    // ends.
    m_operations.append(current(Operation::Kind::NewPage));
}

void RecordingSurface::finishDocument()
{
    // Recorded before the count goes up, so it belongs to the document it closes.
    m_operations.append(current(Operation::Kind::EndDocument));
    ++m_document;
}

#pragma once

#include "print/linepoint.h"
#include "print/printfailure.h"
#include "print/printitem.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

// The printer as the journal report sees it: a drawing surface in twips from the top-left corner
// of the printable area, y growing downwards, with a current position, a current font, line and
// fill settings, pages and documents.
//
// The position bookkeeping, the relative points of drawLine and the layout of print items live
// here; an implementation only measures text and draws what it is handed.
class PrinterSurface
{
public:
    // How a print ends: open (the position stays right behind the last item) or with a line end
    // (x back to 0, y down by the line height of the current font).
    enum class PrintEnd { Open, LineEnd };
    enum class LineShape { Line, Box };
    enum class LineStyle { Solid = 0, Dotted = 2 };
    enum class FillStyle { Solid = 0, Transparent = 1 };

    PrinterSurface() = default;
    virtual ~PrinterSurface();
    PrinterSurface(const PrinterSurface &) = delete;
    PrinterSurface &operator=(const PrinterSurface &) = delete;

    void setFontFace(const QString &face);
    QString fontFace() const { return m_fontFace; }
    void setFontSize(double points);
    double fontSize() const { return m_fontSize; }
    void setBold(bool on);
    bool bold() const { return m_bold; }
    void setItalic(bool on);
    bool italic() const { return m_italic; }
    // True: text is drawn without erasing what lies beneath it.
    void setTransparentText(bool on) { m_transparentText = on; }
    bool transparentText() const { return m_transparentText; }

    double posX() const { return m_pos.x(); }
    void setPosX(double x) { m_pos.setX(x); }
    double posY() const { return m_pos.y(); }
    void setPosY(double y) { m_pos.setY(y); }

    // The size of the printable area.
    virtual double printableWidth() const = 0;
    virtual double printableHeight() const = 0;
    // Width of the text in the current font.
    double textWidth(const QString &text) const;

    // Draws the items one after the other from the current position; see PrintEnd.
    // No items with a line end only moves to the next line.
    void printItems(const QList<PrintItem> &items, PrintEnd end);

    // A line, or with LineShape::Box the rectangle with the two points as opposite corners, filled
    // when the fill style is solid. Afterwards the current position is the second point.
    void drawLine(LinePoint first, LinePoint second, LineShape shape = LineShape::Line);

    // Line width in device pixels of the printer.
    void setLineWidth(int pixels) { m_lineWidth = pixels; }
    int lineWidth() const { return m_lineWidth; }
    void setLineStyle(LineStyle style) { m_lineStyle = style; }
    LineStyle lineStyle() const { return m_lineStyle; }
    void setFillStyle(FillStyle style) { m_fillStyle = style; }
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillColour(const QColor &colour) { m_fillColour = colour; }
    QColor fillColour() const { return m_fillColour; }
    // Colour of lines and text.
    void setDrawColour(const QColor &colour) { m_drawColour = colour; }
    QColor drawColour() const { return m_drawColour; }

    // 1 on the first page of a document.
    int pageNumber() const { return m_pageNumber; }
    // Ends the page and begins the next one of the same document.
    void newPage();
    // Ends the document. Drawing afterwards begins the next document, numbered from page 1, in the
    // same output (several copies of a journal can thus share one file).
    void endDocument();

protected:
    virtual double measureText(const QString &text) const = 0;
    // The distance a line end moves down in the current font.
    virtual double lineHeight() const = 0;
    // Draws the text with its top-left corner at the point; width is what measureText gave.
    virtual void paintText(const QPointF &topLeft, const QString &text, double width) = 0;
    virtual void paintLine(const QPointF &from, const QPointF &to) = 0;
    // The rectangle is normalised; fill it when fillStyle() is solid.
    virtual void paintBox(const QRectF &box) = 0;
    virtual void startNextPage() = 0;
    virtual void finishDocument() = 0;
    // Called after any change of face, size, bold or italic.
    virtual void fontChanged() { }

private:
    QString m_fontFace = QStringLiteral("Arial");
    double m_fontSize = 10;
    bool m_bold = false;
    bool m_italic = false;
    bool m_transparentText = true;
    QPointF m_pos;
    int m_lineWidth = 1;
    LineStyle m_lineStyle = LineStyle::Solid;
    FillStyle m_fillStyle = FillStyle::Transparent;
    QColor m_fillColour = Qt::black;
    QColor m_drawColour = Qt::black;
    int m_pageNumber = 1;
};

#pragma once

#include "print/printersurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QPen>

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

class QTextLayout;

class QPagedPaintDevice;

// Paints the printer operations with QPainter on a paged device (QPrinter, QPdfWriter) whose
// resolution is 1440 dpi, so that one device unit is one twip. The origin is the top-left
// corner of the device's printable area (its page margins).
//
// Painting begins with the first drawing; finish() (or the destructor) ends the output. Every
// document after the first continues in the same output on a new page.
//
// Each text is shaped once in each font and kept: the same glyphs give its width and are drawn,
// as often as the text comes back. Lines are gathered by pen and painted when their page ends,
// solid ones joined where they continue each other (a table's column rules run down the page as
// one line), so they lie above the page's boxes.
class PainterSurface final : public PrinterSurface
{
public:
    // Twips covered by one device pixel of a line width: the pixel of a 600-dpi printer.
    static constexpr double defaultPixelTwips = 1440.0 / 600.0;
    // The resolution the device must have.
    static constexpr int twipsPerInch = 1440;

    explicit PainterSurface(QPagedPaintDevice &device, double pixelTwips = defaultPixelTwips);
    ~PainterSurface() override;

    double printableWidth() const override;
    // From the device's page layout, so it is right whatever resolution the device has.
    double printableHeight() const override;

    // Ends painting and so hands the output to the device (the file is written, the job spooled).
    // False when the device reported a failure. Nothing can be drawn afterwards.
    bool finish();

protected:
    double measureText(const QString &text) const override;
    double lineHeight() const override;
    void paintText(const QPointF &topLeft, const QString &text, double width) override;
    void paintLine(const QPointF &from, const QPointF &to) override;
    void paintBox(const QRectF &box) override;
    void startNextPage() override;
    void finishDocument() override;
    void fontChanged() override;

private:
    struct ShapedText {
        double width = 0;
        // Absent for the few texts that only QPainter::drawText places as it always did.
        std::unique_ptr<QTextLayout> layout;
    };
    struct FontTexts {
        QFont font;
        // Resolved for the device once, so that every layout shares its font engine.
        QFont deviceFont;
        QFontMetricsF metrics;
        std::unordered_map<QString, ShapedText> texts;
    };
    struct LineBatch {
        // The settings the pen was made from.
        int lineWidth;
        LineStyle lineStyle;
        QRgb colour;
        QPen pen;
        QList<QLineF> lines;
    };

    // Begins painting on first use and opens the page of a document that follows another one.
    QPainter &painter();
    QPen currentPen() const;
    const QFontMetricsF &metrics() const;
    // The text shaped in the current font, shaped now if it is new.
    const ShapedText &shaped(const QString &text) const;
    // Paints the lines gathered on the current page.
    void paintPendingLines();

    QPagedPaintDevice &m_device;
    double m_pixelTwips;
    QPainter m_painter;
    bool m_finished = false;
    bool m_documentEnded = false;
    QFont m_font;
    // Every font used so far with the texts shaped in it; m_fontIndex is the current one.
    mutable std::deque<FontTexts> m_fonts;
    size_t m_fontIndex = 0;
    QList<LineBatch> m_pendingLines;
};

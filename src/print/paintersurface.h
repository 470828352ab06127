#pragma once

#include "print/printersurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <optional>

class QPagedPaintDevice;

// Paints the printer operations with QPainter on a paged device (QPrinter, QPdfWriter) whose
// resolution is 1440 dpi, so that one device unit is one twip. The origin is the top-left
// corner of the device's printable area (its page margins).
//
// Painting begins with the first drawing; finish() (or the destructor) ends the output. Every
// document after the first continues in the same output on a new page.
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
    // Begins painting on first use and opens the page of a document that follows another one.
    QPainter &painter();
    QPen currentPen() const;
    const QFontMetricsF &metrics() const;

    QPagedPaintDevice &m_device;
    double m_pixelTwips;
    QPainter m_painter;
    bool m_finished = false;
    bool m_documentEnded = false;
    QFont m_font;
    mutable std::optional<QFontMetricsF> m_metrics;
};

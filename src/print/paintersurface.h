#pragma once

#include "print/printersurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QPen>

#include <deque>
#include <memory>
#include <optional>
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
// as often as the text comes back. On a PDF, Latin texts are put together from their characters and the
// kerning of each pair of neighbours, each shaped once, which is what Qt's shaping of the whole
// text gives for them; a text whose characters or pairs do more (ligatures, marks, fallback
// fonts) is shaped whole. Lines are gathered by pen and painted when their page ends,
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
        // Put together from the font's characters: drawn with its baseline's left end at (0, 0).
        std::optional<QGlyphRun> glyphs;
        // Shaped whole; both absent for the few texts that only QPainter::drawText places as it
        // always did.
        std::unique_ptr<QTextLayout> layout;
    };
    struct Glyph {
        quint32 index;
        double advance;
    };
    struct FontTexts {
        QFont font;
        // Resolved for the device once, so that every layout shares its font engine.
        QFont deviceFont;
        QFontMetricsF metrics;
        std::unordered_map<QString, ShapedText> texts;
        // Each character shaped alone, by the character and the kind of text (see kerning); none
        // where it does not stand for one glyph of the font.
        std::unordered_map<quint32, std::optional<Glyph>> characters;
        // What each pair of neighbours adds to the first one's advance, by the pair and whether
        // the text is Latin or only digits, blanks and punctuation (the font may kern them apart);
        // none where shaping the pair does more than kerning.
        std::unordered_map<quint64, std::optional<double>> kerning;
        // The font the characters' glyphs are of.
        QRawFont rawFont;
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
    // The text put together from its characters, when they allow it.
    static std::optional<ShapedText> composed(FontTexts &font, const QString &text);
    static const std::optional<Glyph> &character(FontTexts &font, char16_t c, bool latin);
    static const std::optional<double> &kerning(FontTexts &font, char16_t first, char16_t second, bool latin);
    // Paints the lines gathered on the current page.
    void paintPendingLines();

    QPagedPaintDevice &m_device;
    double m_pixelTwips;
    // Whether texts may be drawn as glyph runs put together here.
    bool m_glyphsAsText;
    QPainter m_painter;
    bool m_finished = false;
    bool m_documentEnded = false;
    QFont m_font;
    // Every font used so far with the texts shaped in it; m_fontIndex is the current one.
    mutable std::deque<FontTexts> m_fonts;
    size_t m_fontIndex = 0;
    QList<LineBatch> m_pendingLines;
};

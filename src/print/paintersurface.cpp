#include "print/paintersurface.h"

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {
// Dots of a dotted line, in twips: long enough to show as dots on paper and on screen, however
// thin the line is.
constexpr double minimumDotTwips = 12;

// Texts kept for one font; past that the font starts afresh, which bounds the memory of a long
// print (its dates are all different).
constexpr size_t maximumKeptTexts = 4096;

// Texts longer than this are shaped whole, as Qt may shape a long text in several pieces.
constexpr qsizetype maximumComposedLength = 500;

// Characters whose text Qt shapes as one run of the Latin script (or of digits, blanks and
// punctuation alone), left to right, each of them one glyph unless the font says otherwise.
bool composable(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x180 && u != 0xAD);
}

bool hasLatin(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Latin; });
}

// The text laid out on one line that never wraps.
std::unique_ptr<QTextLayout> oneLine(const QString &text, const QFont &font)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    layout->setCacheEnabled(true); // keeps the glyphs for drawing
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(std::numeric_limits<int>::max());
    layout->endLayout();
    return layout;
}

// Whether a one-line QTextLayout of the text draws exactly what QPainter::drawText draws, and is
// exactly as wide as QFontMetricsF measures it: left-to-right scripts without control
// characters, tabs, soft hyphens or line separators. Other texts take Qt's own path.
bool layoutDrawsAsText(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x20 && (u < 0x7F || u > 0x9F) && u != 0xAD && u < 0x590;
    });
}

// The lines joined where one continues another along the same row or column; other lines are
// kept as they are. A joined line covers what its pieces covered, their square caps included.
QList<QLineF> joinedLines(const QList<QLineF> &lines)
{
    struct Span {
        double at; // y of a row, x of a column
        double from;
        double to;
    };
    std::vector<Span> rows;
    std::vector<Span> columns;
    QList<QLineF> joined;
    for (const QLineF &line : lines) {
        if (line.y1() == line.y2())
            rows.push_back({ line.y1(), std::min(line.x1(), line.x2()), std::max(line.x1(), line.x2()) });
        else if (line.x1() == line.x2())
            columns.push_back({ line.x1(), std::min(line.y1(), line.y2()), std::max(line.y1(), line.y2()) });
        else
            joined.append(line);
    }
    auto join = [&joined](std::vector<Span> &spans, bool row) {
        std::sort(spans.begin(), spans.end(),
            [](const Span &a, const Span &b) { return a.at < b.at || (a.at == b.at && a.from < b.from); });
        for (size_t i = 0; i < spans.size();) {
            Span span = spans[i];
            for (++i; i < spans.size() && spans[i].at == span.at && spans[i].from <= span.to; ++i)
                span.to = std::max(span.to, spans[i].to);
            joined.append(
                row ? QLineF(span.from, span.at, span.to, span.at) : QLineF(span.at, span.from, span.at, span.to));
        }
    };
    join(rows, true);
    join(columns, false);
    return joined;
}

} // namespace

PainterSurface::PainterSurface(QPagedPaintDevice &device, double pixelTwips)
    : m_device(device)
    , m_pixelTwips(pixelTwips)
    // A PDF keeps glyphs as text with their characters; the print preview records the pages as
    // pictures, which keep only a text's characters and would draw bare glyphs as outlines.
    , m_glyphsAsText(device.paintEngine() && device.paintEngine()->type() == QPaintEngine::Pdf)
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
    paintPendingLines();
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
    const auto known
        = std::find_if(m_fonts.cbegin(), m_fonts.cend(), [this](const FontTexts &f) { return f.font == m_font; });
    m_fontIndex = size_t(known - m_fonts.cbegin());
    if (known == m_fonts.cend()) {
        const QFont deviceFont(m_font, &m_device);
        m_fonts.push_back(FontTexts { m_font, deviceFont, QFontMetricsF(deviceFont, &m_device), {} });
    }
    if (m_painter.isActive())
        m_painter.setFont(m_font);
}

const QFontMetricsF &PainterSurface::metrics() const
{
    return m_fonts[m_fontIndex].metrics;
}

const PainterSurface::ShapedText &PainterSurface::shaped(const QString &text) const
{
    FontTexts &font = m_fonts[m_fontIndex];
    std::unordered_map<QString, ShapedText> &texts = font.texts;
    if (const auto known = texts.find(text); known != texts.end())
        return known->second;
    if (texts.size() >= maximumKeptTexts)
        texts.clear();

    if (std::optional<ShapedText> pieces = m_glyphsAsText ? composed(font, text) : std::nullopt)
        return texts.emplace(text, std::move(*pieces)).first->second;
    ShapedText result;
    if (layoutDrawsAsText(text)) {
        auto layout = oneLine(text, font.deviceFont);
        const QTextLine line = layout->lineAt(0);
        // A character from a fallback font of other ascent would move the baseline.
        if (line.textLength() == text.size() && line.ascent() == metrics().ascent()) {
            result.width = line.horizontalAdvance();
            result.layout = std::move(layout);
        }
    }
    if (!result.layout)
        result.width = metrics().horizontalAdvance(text);
    return texts.emplace(text, std::move(result)).first->second;
}

namespace {

struct PlacedGlyph {
    quint32 index;
    double x; // from the first glyph's
    double advance;
};

// The glyphs Qt's shaping gives a few characters in a text of that kind (Latin, or digits, blanks
// and punctuation only): what a Latin text gives them is found behind a Latin letter. None when a
// character is not one glyph of the font.
std::optional<std::vector<PlacedGlyph>> shapedPiece(
    const QFont &font, const QFontMetricsF &metrics, QRawFont &rawFont, QStringView piece, bool latin)
{
    const bool behindLetter = latin && !hasLatin(piece);
    const QString text = behindLetter ? u'x' + piece.toString() : piece.toString();
    const auto layout = oneLine(text, font);
    const QTextLine line = layout->lineAt(0);
    if (line.textLength() != text.size() || line.ascent() != metrics.ascent())
        return std::nullopt;
    const QList<QGlyphRun> runs = layout->glyphRuns();
    if (runs.size() != 1)
        return std::nullopt;
    const QGlyphRun &run = runs.first();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (indexes.size() != text.size() || positions.size() != text.size())
        return std::nullopt;
    if (!rawFont.isValid())
        rawFont = run.rawFont();
    else if (run.rawFont() != rawFont)
        return std::nullopt;
    const qsizetype first = behindLetter ? 1 : 0;
    if (!behindLetter && positions.at(0).x() != 0)
        return std::nullopt;
    std::vector<PlacedGlyph> glyphs;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (positions.at(i).y() != positions.at(first).y())
            return std::nullopt;
        const double end = i + 1 < text.size() ? positions.at(i + 1).x() : line.horizontalAdvance();
        glyphs.push_back({ indexes.at(i), positions.at(i).x() - positions.at(first).x(), end - positions.at(i).x() });
    }
    return glyphs;
}

} // namespace

const std::optional<PainterSurface::Glyph> &PainterSurface::character(FontTexts &font, char16_t c, bool latin)
{
    const quint32 key = quint32(c) | (latin ? 1U << 16 : 0U);
    if (const auto known = font.characters.find(key); known != font.characters.end())
        return known->second;
    std::optional<Glyph> glyph;
    if (const auto shape = shapedPiece(font.deviceFont, font.metrics, font.rawFont, QStringView(&c, 1), latin))
        glyph = Glyph { shape->front().index, shape->front().advance };
    return font.characters.emplace(key, glyph).first->second;
}

const std::optional<double> &PainterSurface::kerning(FontTexts &font, char16_t first, char16_t second, bool latin)
{
    const quint64 key = quint64(first) | quint64(second) << 16 | (latin ? 1ULL << 32 : 0ULL);
    if (const auto known = font.kerning.find(key); known != font.kerning.end())
        return known->second;
    std::optional<double> kern;
    const std::optional<Glyph> &a = character(font, first, latin);
    const std::optional<Glyph> &b = character(font, second, latin);
    const char16_t pair[] = { first, second };
    if (a && b) {
        // Kerning only moves the second glyph: both keep their glyphs, the second its advance.
        const auto shape = shapedPiece(font.deviceFont, font.metrics, font.rawFont, QStringView(pair, 2), latin);
        if (shape && shape->at(0).index == a->index && shape->at(1).index == b->index
            && shape->at(1).advance == b->advance)
            kern = shape->at(1).x - a->advance;
    }
    return font.kerning.emplace(key, kern).first->second;
}

std::optional<PainterSurface::ShapedText> PainterSurface::composed(FontTexts &font, const QString &text)
{
    if (text.isEmpty() || text.size() > maximumComposedLength || !std::all_of(text.cbegin(), text.cend(), composable))
        return std::nullopt;
    const bool latin = hasLatin(text);
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    double x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::optional<Glyph> &glyph = character(font, text.at(i).unicode(), latin);
        if (!glyph)
            return std::nullopt;
        double advance = glyph->advance;
        if (i + 1 < text.size()) {
            const std::optional<double> &kern = kerning(font, text.at(i).unicode(), text.at(i + 1).unicode(), latin);
            if (!kern)
                return std::nullopt;
            advance += *kern;
        }
        indexes.append(glyph->index);
        positions.append(QPointF(x, 0));
        x += advance;
    }
    ShapedText result;
    result.width = x;
    QGlyphRun run;
    run.setRawFont(font.rawFont);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    result.glyphs = std::move(run);
    return result;
}

double PainterSurface::measureText(const QString &text) const
{
    return shaped(text).width;
}

double PainterSurface::lineHeight() const
{
    return metrics().lineSpacing();
}

void PainterSurface::paintText(const QPointF &topLeft, const QString &text, double width)
{
    QPainter &p = painter();
    if (!transparentText()) {
        // The text erases what lies beneath it, the lines drawn before it included.
        paintPendingLines();
        p.fillRect(QRectF(topLeft, QSizeF(width, metrics().height())), Qt::white);
    }
    p.setPen(drawColour());
    if (const ShapedText &shape = shaped(text); shape.glyphs)
        p.drawGlyphRun(QPointF(topLeft.x(), topLeft.y() + metrics().ascent()), *shape.glyphs);
    else if (shape.layout)
        shape.layout->draw(&p, topLeft);
    else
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
    painter(); // a device that cannot print fails here, not when the page ends
    // A page has lines of a few pens, mostly one after the other.
    const QRgb colour = drawColour().rgba();
    auto batch = std::find_if(m_pendingLines.rbegin(), m_pendingLines.rend(), [&](const LineBatch &b) {
        return b.lineWidth == lineWidth() && b.lineStyle == lineStyle() && b.colour == colour;
    });
    if (batch == m_pendingLines.rend()) {
        m_pendingLines.append({ lineWidth(), lineStyle(), colour, currentPen(), {} });
        batch = m_pendingLines.rbegin();
    }
    batch->lines.append(QLineF(from, to));
}

void PainterSurface::paintPendingLines()
{
    // Lines are gathered only while painting, on a page that is still open.
    if (m_pendingLines.isEmpty())
        return;
    QPainter &p = m_painter;
    p.setBrush(Qt::NoBrush);
    for (const LineBatch &batch : std::as_const(m_pendingLines)) {
        p.setPen(batch.pen);
        if (batch.pen.style() == Qt::SolidLine) {
            p.drawLines(joinedLines(batch.lines));
        } else {
            // Each dotted line keeps its dots counted from its own start.
            for (const QLineF &line : batch.lines)
                p.drawLine(line);
        }
    }
    m_pendingLines.clear();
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
    paintPendingLines();
    if (!m_device.newPage())
        throw PrintFailure("the device refused a new page");
}

void PainterSurface::finishDocument()
{
    if (m_painter.isActive()) {
        paintPendingLines();
        m_documentEnded = true;
    }
}

// The printer surface: item layout, relative points, pages and documents (on the recording
// surface), and the QPainter surface in twips on a PDF file.
#include "common/testsupport.h"
#include "journal/journal.h"

#include "print/journalreport.h"
#include "print/paintersurface.h"
#include "print/recordingsurface.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <tuple>
#include <utility>

using Op = RecordingSurface::Operation;
using Kind = Op::Kind;
using PrintEnd = PrinterSurface::PrintEnd;
using LineShape = PrinterSurface::LineShape;
using LineStyle = PrinterSurface::LineStyle;
using FillStyle = PrinterSurface::FillStyle;

// QTest stores the values of a data table by metatype, so these types need a declaration at global
// scope, ahead of the first addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(QList<PrintItem>)
Q_DECLARE_METATYPE(LinePoint)
Q_DECLARE_METATYPE(LineStyle)

namespace {

// Gives the full path of a program on the search path, or an empty string when it is not found.
// The tests use the empty result to skip themselves instead of failing where the PDF tools are not
// installed.
QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Runs a program to its end and returns what it wrote to standard output. An empty array also
// stands for failure, so a caller that compares two outputs has to make sure first that there is
// something in them.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so no separate
    // wait for the start is needed. The limit is one minute.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// An A4 PDF at 1440 dpi with margins of 10 points, as the PDF printer has them.
std::unique_ptr<QPdfWriter> pdfWriter(const QString &path)
{
    auto writer = std::make_unique<QPdfWriter>(path);
    // At this resolution one device unit is one twip, which is what the surface's coordinates
    // assume. The margins of 10 points then take 200 units from each side.
    writer->setResolution(PainterSurface::twipsPerInch);
    writer->setPageSize(QPageSize(QPageSize::A4));
    writer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
    return writer;
}

// A word that pdftotext found, with its box in points from the page's top-left corner.
struct Word {
    QString text;
    QRectF box;
};

// Asks for one page by giving its number as both first and last page, with "-" sending the result
// to standard output. When the tool fails the list is empty, and findWord then finds nothing in
// it.
QList<Word> pageWords(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    const QString html = QString::fromUtf8(run(tool("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf,
            QStringLiteral("-") }));
    // Compiled once and kept, since the function runs for every page. The groups are left, top,
    // right, bottom and the text, which is taken as it stands in the HTML, without decoding
    // entities.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    for (const QRegularExpressionMatch &match : word.globalMatch(html))
        words.append({ match.captured(5),
            QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())) });
    return words;
}

// Compares whole words and returns the first match in pdftotext's order. Looking for "1" therefore
// passes over "11", and later duplicates are ignored.
std::optional<Word> findWord(const QList<Word> &words, const QString &text)
{
    for (const Word &word : words)
        if (word.text == text)
            return word;
    return std::nullopt;
}

// The y, in points from the page's top, of the lowest solid line across the page in the page's
// last inch; -1 when there is none.
double lowestRuleInLastInch(const QString &pdf, int page, const QSizeF &pagePoints, const QString &folder)
{
    // At 300 dots per inch an A4 page of 595 by 842 points is 2479 by 3508 pixels, and its last
    // inch is the 300 rows from row 3208 down.
    constexpr int dpi = 300;
    const int height = qRound(pagePoints.height() * dpi / 72);
    const int width = qRound(pagePoints.width() * dpi / 72);
    const QString number = QString::number(page);
    const QString image = folder + QStringLiteral("/band") + number;
    // The -x, -y, -W and -H options crop the picture to that last inch. With -singlefile the tool
    // adds no page number to the name, so the name read below is exactly the one given here plus
    // ".pgm".
    run(tool("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-f"), number,
            QStringLiteral("-l"), number, QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"),
            QString::number(height - dpi), QStringLiteral("-W"), QString::number(width), QStringLiteral("-H"),
            QString::number(dpi), QStringLiteral("-singlefile"), pdf, image });
    // The image is null when the tool failed and wrote no file, and the function then answers as
    // if there were no rule.
    const QImage band(image + QStringLiteral(".pgm"));
    if (band.isNull())
        return -1;
    // Rows are read from the top down and each match overwrites the one before, so the lowest
    // remains. A band row becomes points through the centre of its pixel: row 150 on A4 is (3208 +
    // 150.5) * 72 / 300 = 806.04.
    double lowest = -1;
    for (int y = 0; y < band.height(); ++y) {
        // Counts the dark pixels of the row. With 10 points of margin and 40 of inset on each
        // side, an A4 rule covers 495 of 595 points, or 83 percent, which passes the three-quarter
        // limit; a row of text is broken by gaps and stays below it.
        int dark = 0;
        for (int x = 0; x < band.width(); ++x)
            dark += qGray(band.pixel(x, y)) < 160;
        // The footer rule runs over the printable width less 800 twips on each side.
        if (dark > band.width() * 3 / 4)
            lowest = (height - dpi + y + 0.5) * 72.0 / dpi;
    }
    return lowest;
}

// The painter surface as plain QPainter calls, each drawing made at once, each text measured and
// drawn by Qt itself: what the painter surface must look like, whatever it keeps or gathers.
class PlainPainterSurface final : public PrinterSurface
{
public:
    // Constructing the painter on the writer starts the PDF, so page size, margins and resolution
    // have to be set before. The writer is held by reference and must outlive this surface.
    explicit PlainPainterSurface(QPdfWriter &writer)
        : m_writer(writer)
        , m_painter(&writer)
    {
        // The painter starts with a default font of its own, so the surface's initial font is put
        // in at once. The qualified name says which version runs, because a virtual call in a
        // constructor goes no further down than this class.
        PlainPainterSurface::fontChanged();
    }

    // Width and height both cover the area inside the margins, and come out in twips because the
    // writer is set to 1440 dots per inch.
    double printableWidth() const override { return m_writer.width(); }
    double printableHeight() const override
    {
        return m_writer.pageLayout().paintRectPixels(PainterSurface::twipsPerInch).height();
    }

protected:
    // Built anew at each call for the painter's current font and the writer as device. Nothing is
    // kept, so no width from an earlier font can slip in, and the sizes are in the writer's units
    // instead of the screen's.
    QFontMetricsF metrics() const { return QFontMetricsF(m_painter.font(), &m_writer); }
    double measureText(const QString &text) const override { return metrics().horizontalAdvance(text); }
    double lineHeight() const override { return metrics().lineSpacing(); }
    // Callers give the top-left corner, while QPainter places text by its baseline, hence the
    // added ascent. The last argument is left unnamed, as nothing here needs it.
    void paintText(const QPointF &topLeft, const QString &text, double) override
    {
        beginDrawing();
        m_painter.setPen(drawColour());
        m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics().ascent()), text);
    }
    // A page break that is still owed has to come before the stroke. The pen is built for each
    // line, since width, style and colour may have changed since the last one.
    void paintLine(const QPointF &from, const QPointF &to) override
    {
        beginDrawing();
        m_painter.setPen(pen());
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawLine(from, to);
    }
    void paintBox(const QRectF &box) override
    {
        beginDrawing();
        m_painter.setPen(pen());
        // A default QBrush paints nothing, so a box without solid fill is only an outline and what
        // lies under it stays visible.
        m_painter.setBrush(fillStyle() == FillStyle::Solid ? QBrush(fillColour()) : QBrush());
        m_painter.drawRect(box);
    }
    void startNextPage() override { m_writer.newPage(); }
    // Only notes the end and starts no page, so that the last document is not followed by a blank
    // one.
    void finishDocument() override { m_documentEnded = true; }
    // Builds the whole font from the surface's present settings instead of changing one property.
    // The size is in points, unlike the coordinates, which are in twips.
    void fontChanged() override
    {
        QFont font(fontFace());
        font.setPointSizeF(fontSize());
        font.setBold(bold());
        font.setItalic(italic());
        m_painter.setFont(font);
    }

private:
    // The next document begins on a page of its own.
    void beginDrawing()
    {
        // The exchange reads the flag and clears it in one step, so only the first drawing after a
        // document's end starts a page. Every paint method has to call this before it draws.
        if (std::exchange(m_documentEnded, false))
            m_writer.newPage();
    }
    QPen pen() const
    {
        // A line width is counted in pixels of defaultPixelTwips each, and a width below 1 is
        // drawn as 1, so no line disappears.
        QPen pen(drawColour(), qMax(1, lineWidth()) * PainterSurface::defaultPixelTwips);
        // Mitred joins keep the corners of a box square.
        pen.setJoinStyle(Qt::MiterJoin);
        if (lineStyle() == LineStyle::Dotted) {
            // Flat caps end each dot at its exact length; square caps would lengthen every dot at
            // both ends and eat into the gaps.
            pen.setCapStyle(Qt::FlatCap);
            // Qt counts dash lengths in pen widths, so the length in twips is divided by the
            // width. A dot is at least 12 twips long and the gap twice that: a pen of 6 twips gets
            // the pattern 2, 4, which is 12 on and 24 off, and a pen of 15 gets 1, 2.
            const double dot = qMax(pen.widthF(), 12.0) / pen.widthF();
            pen.setDashPattern({ dot, 2 * dot });
        } else {
            // Square caps carry a solid line half its width past each end, so lines that meet at a
            // corner leave no notch.
            pen.setCapStyle(Qt::SquareCap);
        }
        return pen;
    }

    QPdfWriter &m_writer;
    // Destroying the painter ends the drawing and completes the PDF. The surface therefore has to
    // go out of scope before the file is read.
    QPainter m_painter;
    // Set when a document ends and cleared by the next drawing, if there is one.
    bool m_documentEnded = false;
};

// Texts that Qt shapes with kerning, ligatures, accents and fallback fonts, and texts that Qt's
// own drawText path places (tabs, right-to-left scripts, pictographs).
const QStringList awkwardTexts { QStringLiteral("AV To Wa office ffi Y."), QStringLiteral("Åre – Östersund, Älvdalen"),
    QStringLiteral("trailing spaces   "), QStringLiteral("  12.5 "), QStringLiteral("e\u0301te\u0301 cafe\u0301"),
    QStringLiteral("a\tb"), QStringLiteral("\u05E9\u05DC\u05D5\u05DD abc"), QStringLiteral("\u65E5\u672C\u8A9E x"),
    QStringLiteral("\U0001F600 x"), QStringLiteral("Ω Ж ẞ"),
    QStringLiteral("\u0532\u0561\u0580\u0565\u0582 \u0540\u0561\u0575") };

// Every word of every page as pdftotext finds it, with its box.
QString wordsOf(const QString &pdf)
{
    // No page range is given, so the result covers the whole file. If the tool fails the result is
    // empty, which the caller has to rule out before it compares two files.
    const QString html
        = QString::fromUtf8(run(tool("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") }));
    // The file's creation time is no part of the page.
    return html.section(QStringLiteral("</head>"), 1);
}

// Every glyph a PDF's pages show, in the order drawn: font size, glyph and where it stands, as
// the text operators place it (a text object starts at the origin; each glyph moves from the
// one before).
QStringList placedGlyphs(const QByteArray &pdf)
{
    // The lookbehind keeps the tail of "endstream" from being taken for the start of another
    // stream.
    static const QRegularExpression streamStart(QStringLiteral("(?<!end)stream\r?\n"));
    static const QRegularExpression fontSize(QStringLiteral("/F\\d+ ([\\d.]+) Tf"));
    // Matches a line that moves by x and y and then shows glyphs given in hexadecimal. These are
    // the codes in the PDF's font, not characters, so they are good for comparing two files and
    // not for reading the text.
    static const QRegularExpression glyph(QStringLiteral("^(-?[\\d.]+) (-?[\\d.]+) Td <([0-9A-F]+)> Tj$"));
    QStringList glyphs;
    // Latin-1 turns each byte into exactly one character, so a match position in the string is
    // also the offset of the same byte in the PDF. A UTF-8 conversion would shift the offsets used
    // below.
    const QString latin = QString::fromLatin1(pdf);
    for (const QRegularExpressionMatch &start : streamStart.globalMatch(latin)) {
        const qsizetype end = pdf.indexOf("endstream", start.capturedEnd());
        // qUncompress wants the size first; a guess will do, it grows as needed.
        const QByteArray page
            = qUncompress(QByteArray("\0\1\0\0", 4) + pdf.mid(start.capturedEnd(), end - start.capturedEnd()));
        // Streams that hold no text object, such as font data, and those that do not unpack end up
        // here and are passed over.
        if (!page.contains("\nBT\n"))
            continue;
        // The font size carries over from one text object to the next until another Tf line sets
        // it, while x and y go back to zero at each BT.
        QString size;
        double x = 0;
        double y = 0;
        for (const QByteArray &line : page.split('\n')) {
            const QString text = QString::fromLatin1(line);
            if (text == u"BT") {
                x = 0;
                y = 0;
            } else if (const QRegularExpressionMatch font = fontSize.match(text); font.hasMatch()) {
                size = font.captured(1);
            } else if (const QRegularExpressionMatch shown = glyph.match(text); shown.hasMatch()) {
                // Each move is relative to the glyph before, so the moves are added up: 10 0
                // followed by 6 0 puts the second glyph at x 16.
                x += shown.captured(1).toDouble();
                y += shown.captured(2).toDouble();
                // Coordinates are written with six decimals, which lets whole lists be compared as
                // text. Font size and glyph code go in as the file has them.
                glyphs.append(
                    QStringLiteral("%1 %2 %3,%4").arg(size, shown.captured(3)).arg(x, 0, 'f', 6).arg(y, 0, 'f', 6));
            }
        }
    }
    return glyphs;
}

// Latin texts with kerning, blanks at either end, accents and figures, and a few that Qt shapes
// otherwise (a combining accent, other scripts), then short texts of characters the fonts kern,
// in a fixed pseudo-random sequence.
QStringList latinTexts()
{
    QStringList texts { QStringLiteral("AVATAR To Wa Ty. r, LT' Yo"), QStringLiteral("Office - Customer 611 - Office"),
        QStringLiteral("  lead"), QStringLiteral("trail  "), QStringLiteral("     "), QStringLiteral("2015-01-11"),
        QStringLiteral("1 T 11 x1T 7,4 1.1"), QStringLiteral("Åre – Östersund, Älvdalen; Œuvre ß ÿ ŁŻ"),
        QStringLiteral("cafe\u0301 te\u0301"), QStringLiteral("Ω Ж ẞ"), QStringLiteral("fi fl ffi ffl") };
    const QString alphabet = QStringLiteral("AVTWYLPFfilorty., -'01479ÅÄÖåäöéü");
    // The fixed start value gives the same texts in every run, so a failure can be repeated.
    quint32 state = 24;
    for (int i = 0; i < 150; ++i) {
        QString text;
        // Lengths run from 2 to 10 characters and start over every nine texts: i = 0 gives 2, i =
        // 8 gives 10 and i = 9 gives 2 again.
        for (int length = 2 + i % 9; length > 0; --length) {
            // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. The first step
            // gives 24 * 1664525 + 1013904223 = 1053852823.
            state = state * 1664525U + 1013904223U;
            // Takes the upper 16 bits, because the lower bits of such a sequence repeat after few
            // steps. The first value above gives 16080, which the remainder brings into the range
            // of the alphabet.
            text += alphabet.at(qsizetype(state >> 16) % alphabet.size());
        }
        texts.append(text);
    }
    return texts;
}

} // namespace

// QTest finds the tests through the private slots and runs them in the order declared. The tests
// on the recording surface compare lists of operations; those on the painter surface write a real
// PDF and check it by measuring, by reading its streams or with the poppler tools.
class TestPrinterSurface : public QObject
{
    Q_OBJECT

private slots:
    // A slot whose name ends in _data is no test of its own. It fills the table first, and the
    // slot without the ending then runs once for each row.
    void printItems_data();
    void printItems();
    void spacesShowOnlyWhenTextIsOpaque();
    void drawLine_data();
    void drawLine();
    void pagesAndDocuments();

    void painterWorksInTwipsWithArialMetrics();
    void painterDocumentsShareOneFile();
    void painterRefusesWhatItCannotPrint();
    void linesLookAsDrawn_data();
    void linesLookAsDrawn();
    void painterJournalStaysOnThePaper_data();
    void painterJournalStaysOnThePaper();
    void painterMeasuresAsQt_data();
    void painterMeasuresAsQt();
    void painterPlacesGlyphsAsQtLaysOut();
    void painterPagesLookAsPlainQPainter();
};

void TestPrinterSurface::printItems_data()
{
    // Each row below streams its values in the order of these columns, and QFETCH finds them by
    // the same names and types, so a change here has to be made in all three places.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QList<PrintItem>>("items");
    QTest::addColumn<bool>("lineEnd");
    QTest::addColumn<QStringList>("drawn");
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QPointF>("end");

    // Every character is 100 twips wide at 10 points; a line is 230 high. The print starts at (500, 1000).
    QTest::newRow("text, open") << "en_US" << QList<PrintItem> { QStringLiteral("abc") } << false
                                << QStringList { "abc" } << QList<double> { 500 } << QPointF(800, 1000);
    // Ten spaces move the position by 1000 twips, from 500 to 1500, and leave no operation behind,
    // so the text is the only thing recorded. Its five characters end at 2000.
    QTest::newRow("spaces then text") << "en_US" << QList<PrintItem> { PrintItem::spaces(10), QStringLiteral("Name:") }
                                      << false << QStringList { "Name:" } << QList<double> { 1500 }
                                      << QPointF(2000, 1000);
    // A number has a blank in front where the sign would be and one after it: " 12.5 " is six
    // characters, which takes the position from 500 to 1100.
    QTest::newRow("number") << "en_US" << QList<PrintItem> { PrintItem::number(12.5) } << false
                            << QStringList { " 12.5 " } << QList<double> { 500 } << QPointF(1100, 1000);
    QTest::newRow("zero") << "en_US" << QList<PrintItem> { PrintItem::number(0) } << false << QStringList { " 0 " }
                          << QList<double> { 500 } << QPointF(800, 1000);
    // The minus sign takes the place of the leading blank, so "-3 " is as wide as " 3 " would be.
    QTest::newRow("negative number") << "en_US" << QList<PrintItem> { PrintItem::number(-3) } << false
                                     << QStringList { "-3 " } << QList<double> { 500 } << QPointF(800, 1000);
    // The decimal sign follows the locale of the row, here a comma.
    QTest::newRow("decimal comma") << "sv_SE" << QList<PrintItem> { PrintItem::number(0.25) } << false
                                   << QStringList { " 0,25 " } << QList<double> { 500 } << QPointF(1100, 1000);
    // Items follow each other without a gap: "a" takes 100 twips, so "bc" starts at 600. The line
    // end then goes to x 0, not back to the 500 where the print began, and down by 230.
    QTest::newRow("items, line end") << "en_US" << QList<PrintItem> { QStringLiteral("a"), QStringLiteral("bc") }
                                     << true << QStringList { "a", "bc" } << QList<double> { 500, 600 }
                                     << QPointF(0, 1230);
    // An empty list with a line end still moves down one line and records nothing.
    QTest::newRow("only a line end") << "en_US" << QList<PrintItem> {} << true << QStringList {} << QList<double> {}
                                     << QPointF(0, 1230);
}

void TestPrinterSurface::printItems()
{
    QFETCH(QString, locale);
    QFETCH(QList<PrintItem>, items);
    QFETCH(bool, lineEnd);
    QFETCH(QStringList, drawn);
    QFETCH(QList<double>, xs);
    QFETCH(QPointF, end);
    // Put in place before anything is printed, since the expected text of a number depends on the
    // locale.
    TestEnvironment env { QLocale(locale) };
    RecordingSurface surface;
    surface.setPosX(500);
    surface.setPosY(1000);

    surface.printItems(items, lineEnd ? PrintEnd::LineEnd : PrintEnd::Open);

    QStringList texts;
    QList<double> lefts;
    for (const Op &op : surface.operations()) {
        // Checks every operation and not just the texts, so blanks or line ends recorded as
        // something else would be caught here.
        QCOMPARE(op.kind, Kind::Text);
        QCOMPARE(op.from.y(), 1000.0);
        texts.append(op.text);
        lefts.append(op.from.x());
    }
    QCOMPARE(texts, drawn);
    QCOMPARE(lefts, xs);
    // With an open end the position stays right behind the last item on the same line, ready for
    // the next print.
    QCOMPARE(QPointF(surface.posX(), surface.posY()), end);
}

void TestPrinterSurface::spacesShowOnlyWhenTextIsOpaque()
{
    RecordingSurface surface;
    surface.setFontSize(12);
    // At 12 points a character is 120 twips wide. The two transparent spaces are not recorded, but
    // they still push the "x" to 240.
    surface.printItems({ PrintItem::spaces(2), QStringLiteral("x") }, PrintEnd::Open);
    // Opaque text covers what lies behind it, so from here on blanks count as something drawn and
    // are recorded.
    surface.setTransparentText(false);
    surface.printItems({ PrintItem::spaces(2) }, PrintEnd::Open);
    // The line end moves by the line height of the font in force at the end.
    surface.setFontSize(20);
    // Still on the first line, at y 0, the line end moves by 230 * 20 / 10 = 460. The 12-point
    // font of the texts on that line would have given 276.
    surface.printItems({}, PrintEnd::LineEnd);

    QCOMPARE(surface.operations().size(), 2);
    QCOMPARE(surface.operations().at(0).from.x(), 240.0);
    QCOMPARE(surface.operations().at(1).text, QStringLiteral("  "));
    QVERIFY(!surface.operations().at(1).transparentText);
    QCOMPARE(surface.posY(), 460.0);
}

void TestPrinterSurface::drawLine_data()
{
    QTest::addColumn<LinePoint>("first");
    QTest::addColumn<LinePoint>("second");
    QTest::addColumn<bool>("box");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPointF>("end");

    // The current position is (100, 200).
    QTest::newRow("absolute") << LinePoint::at(800, 900) << LinePoint::at(2000, 900) << false << QPointF(800, 900)
                              << QPointF(2000, 900) << QPointF(2000, 900);
    // A step in the first point counts from the current position: 100 + 800 = 900, with y
    // unchanged at 200.
    QTest::newRow("first relative") << LinePoint::step(800, 0) << LinePoint::at(3000, 200) << false << QPointF(900, 200)
                                    << QPointF(3000, 200) << QPointF(3000, 200);
    // A step in the second point counts from the first point and not from the current position:
    // 900 + 1000 = 1900, where the current position would have given 1100.
    QTest::newRow("both relative") << LinePoint::step(800, 0) << LinePoint::step(1000, 0) << false << QPointF(900, 200)
                                   << QPointF(1900, 200) << QPointF(1900, 200);
    // The first point is the origin, so the step lands on (50, 60); counted from the current
    // position it would have been (150, 260).
    QTest::newRow("second relative") << LinePoint::at(0, 0) << LinePoint::step(50, 60) << false << QPointF(0, 0)
                                     << QPointF(50, 60) << QPointF(50, 60);
    // A box is recorded top-left to bottom-right; the position is still the second point given.
    QTest::newRow("box") << LinePoint::at(2700, 500) << LinePoint::at(1400, 234) << true << QPointF(1400, 234)
                         << QPointF(2700, 500) << QPointF(1400, 234);
}

void TestPrinterSurface::drawLine()
{
    QFETCH(LinePoint, first);
    QFETCH(LinePoint, second);
    QFETCH(bool, box);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QPointF, end);
    RecordingSurface surface;
    surface.setPosX(100);
    surface.setPosY(200);
    surface.setLineWidth(10);
    // Set for the line rows as well, which must still be recorded as lines.
    surface.setFillStyle(FillStyle::Solid);

    surface.drawLine(first, second, box ? LineShape::Box : LineShape::Line);

    QCOMPARE(surface.operations().size(), 1);
    const Op &op = surface.operations().first();
    QCOMPARE(op.kind, box ? Kind::Box : Kind::Line);
    QCOMPARE(op.from, from);
    QCOMPARE(op.to, to);
    // The width is recorded as it was set, without conversion to twips.
    QCOMPARE(op.lineWidth, 10);
    QCOMPARE(QPointF(surface.posX(), surface.posY()), end);
}

void TestPrinterSurface::pagesAndDocuments()
{
    RecordingSurface surface;
    QCOMPARE(surface.pageNumber(), 1);
    surface.printItems({ QStringLiteral("a") }, PrintEnd::Open);
    surface.newPage();
    QCOMPARE(surface.pageNumber(), 2);
    // A new page puts the position back at the top-left corner, though the text before it had
    // moved x.
    QCOMPARE(QPointF(surface.posX(), surface.posY()), QPointF(0, 0));
    surface.printItems({ QStringLiteral("b") }, PrintEnd::Open);
    surface.endDocument();
    // The next document starts again at page 1.
    QCOMPARE(surface.pageNumber(), 1);
    surface.printItems({ QStringLiteral("c") }, PrintEnd::Open);

    // Kind, document and page of every operation.
    QStringList seen;
    // Writes each operation as kind, document and page, for example "2/1" for page 1 of the second
    // document. The page break and the document's end are expected under the page they close, not
    // the one that follows.
    for (const Op &op : surface.operations())
        seen.append(QStringLiteral("%1 %2/%3").arg(int(op.kind)).arg(op.document).arg(op.page));
    const auto text = int(Kind::Text);
    QCOMPARE(seen,
        (QStringList { QStringLiteral("%1 1/1").arg(text), QStringLiteral("%1 1/1").arg(int(Kind::NewPage)),
            QStringLiteral("%1 1/2").arg(text), QStringLiteral("%1 1/2").arg(int(Kind::EndDocument)),
            QStringLiteral("%1 2/1").arg(text) }));
}

void TestPrinterSurface::painterWorksInTwipsWithArialMetrics()
{
    QTemporaryDir folder;
    const auto writer = pdfWriter(folder.filePath(QStringLiteral("twips.pdf")));
    PainterSurface surface(*writer);

    // A4 is 595 points (11900 twips) wide in a PDF; the margins take 200 on each side.
    QCOMPARE(surface.printableWidth(), 11500.0);
    // "Arial" has Arial's widths: "Driver's journal" in 20-point bold is 7296/1000 em.
    surface.setFontFace(QStringLiteral("Arial"));
    // At 20 points one em is 400 twips, so 7.296 em should measure 2918.4. The tolerance of 15
    // twips is about half a percent, which a substitute font with other widths would exceed.
    surface.setFontSize(20);
    surface.setBold(true);
    const double width = surface.textWidth(QStringLiteral("Driver's journal"));
    QVERIFY2(qAbs(width - 7296 * 0.4) < 15, qPrintable(QString::number(width)));
    // A 10-point line is about 230 twips.
    surface.setFontSize(10);
    surface.setBold(false);
    // The position starts at y 0, so after one line end posY is the line height itself.
    surface.printItems({ QStringLiteral("x") }, PrintEnd::LineEnd);
    QVERIFY2(qAbs(surface.posY() - 230) < 3, qPrintable(QString::number(surface.posY())));
    QVERIFY(surface.finish());
}

void TestPrinterSurface::painterDocumentsShareOneFile()
{
    // Checked before any file is written, because without the tools the result could not be
    // examined.
    if (tool("pdfinfo").isEmpty() || tool("pdftotext").isEmpty())
        QSKIP("poppler-utils (pdfinfo, pdftotext) are not installed");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("copies.pdf"));
    {
        // The surface is declared after the writer and so is destroyed before it. The block ends
        // both, and the PDF is complete on disk before the tools open it.
        const auto writer = pdfWriter(path);
        PainterSurface surface(*writer);
        // Each copy prints on two pages and puts the surface's own page number in the text, which
        // shows that the numbering starts over while the file goes on.
        for (const char *copy : { "first", "second" }) {
            surface.setPosY(1000);
            surface.printItems({ QStringLiteral("%1 copy page %2").arg(QLatin1String(copy)).arg(surface.pageNumber()) },
                PrintEnd::Open);
            surface.newPage();
            surface.printItems({ QStringLiteral("%1 copy page %2").arg(QLatin1String(copy)).arg(surface.pageNumber()) },
                PrintEnd::Open);
            surface.endDocument();
        }
        QVERIFY(surface.finish());
    }

    const QString info = QString::fromUtf8(run(tool("pdfinfo"), { path }));
    // Two copies of two pages make exactly four: the end of the last document must not leave a
    // blank fifth page. The word boundary keeps 40 from passing as 4.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\b"))), qPrintable(info));
    QVERIFY(info.contains(QStringLiteral("(A4)")));
    const QStringList expected { "first copy page 1", "first copy page 2", "second copy page 1", "second copy page 2" };
    for (int page = 1; page <= 4; ++page) {
        const QString number = QString::number(page);
        const QString text = QString::fromUtf8(run(tool("pdftotext"),
            { QStringLiteral("-f"), number, QStringLiteral("-l"), number, path, QStringLiteral("-") }));
        // pdftotext ends its output with line and page breaks, which are trimmed away before the
        // comparison.
        QCOMPARE(text.trimmed(), expected.at(page - 1));
    }
}

void TestPrinterSurface::painterRefusesWhatItCannotPrint()
{
    QTemporaryDir folder;
    {
        // The folder in this path does not exist, so the file cannot be opened. Making the surface
        // is still allowed; the failure has to come from the first thing printed.
        const auto writer = pdfWriter(folder.filePath(QStringLiteral("no-such-folder/out.pdf")));
        PainterSurface surface(*writer);
        QVERIFY_THROWS_EXCEPTION(PrintFailure, surface.printItems({ QStringLiteral("x") }, PrintEnd::Open));
    }
    {
        // A device that does not work in twips would put everything in the wrong place.
        QPdfWriter writer(folder.filePath(QStringLiteral("dpi.pdf")));
        // 600 is not the 1440 dots per inch that make one unit a twip. The refusal is expected at
        // the first drawing, as above.
        writer.setResolution(600);
        PainterSurface surface(writer);
        QVERIFY_THROWS_EXCEPTION(PrintFailure, surface.drawLine(LinePoint::at(0, 0), LinePoint::at(10, 0)));
    }
    {
        const auto writer = pdfWriter(folder.filePath(QStringLiteral("done.pdf")));
        PainterSurface surface(*writer);
        surface.printItems({ QStringLiteral("x") }, PrintEnd::Open);
        QVERIFY(surface.finish());
        // Once finished, the surface takes no more pages, even though it printed without trouble
        // before.
        QVERIFY_THROWS_EXCEPTION(PrintFailure, surface.newPage());
    }
}

void TestPrinterSurface::linesLookAsDrawn_data()
{
    QTest::addColumn<LineStyle>("style");
    QTest::addColumn<QList<double>>("pieces"); // from and to x of each piece, one inch below the margin
    QTest::addColumn<int>("fewestChanges"); // between dark and light along the line
    QTest::addColumn<int>("mostChanges");

    // One inch in twips, from 1440 to 2880, so the part examined is 300 pixels long at 300 dots
    // per inch.
    const QList<double> inch { 1440, 2880 };
    // The upper limit is there only to fill the column: fewer than 300 pixels are looked at, so
    // 1000 changes cannot occur.
    QTest::newRow("dotted") << LineStyle::Dotted << inch << 21 << 1000;
    QTest::newRow("solid") << LineStyle::Solid << inch << 0 << 0;
    // Pieces that meet make one line; a gap stays open.
    QTest::newRow("solid pieces with a gap")
        << LineStyle::Solid << QList<double> { 2300, 1800, 1440, 1800, 2600, 2880 } << 2 << 2;
}

void TestPrinterSurface::linesLookAsDrawn()
{
    QFETCH(LineStyle, style);
    QFETCH(QList<double>, pieces);
    QFETCH(int, fewestChanges);
    QFETCH(int, mostChanges);
    if (tool("pdftoppm").isEmpty())
        QSKIP("poppler-utils (pdftoppm) is not installed");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("line.pdf"));
    {
        const auto writer = pdfWriter(path);
        PainterSurface surface(*writer);
        surface.setLineStyle(style);
        surface.setLineWidth(1);
        // Takes the values in pairs, as from and to. The gap row gives its pieces out of order and
        // the first from right to left: together they cover 1440 to 2300 and 2600 to 2880, so
        // exactly two changes are expected, into the gap and out of it.
        for (qsizetype i = 0; i + 1 < pieces.size(); i += 2)
            surface.drawLine(LinePoint::at(pieces.at(i), 1440), LinePoint::at(pieces.at(i + 1), 1440));
        QVERIFY(surface.finish());
    }
    // At 300 dpi one inch of line is 300 pixels; the line lies one inch below the margin.
    const QString image = folder.filePath(QStringLiteral("line"));
    run(tool("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-singlefile"), path,
            image });
    QImage picture(image + QStringLiteral(".pgm"));
    QVERIFY(!picture.isNull());
    // The line lies 82 points from the page's edge, at pixel 342. The search starts four rows
    // above, at 338, and covers eight rows, which leaves room for rounding.
    const int top = qRound((10 + 72) * 300 / 72.0) - 4;
    const int left = qRound((10 + 72) * 300 / 72.0);
    // The darkest pixel in one column tells which row the line is on. Column 150 is 720 twips
    // along the line, at x 2160, and so to the left of the gap that begins at 2300.
    int darkest = 255;
    int row = top;
    for (int y = top; y < top + 8; ++y) {
        const int value = qGray(picture.pixel(left + 150, y));
        if (value < darkest) {
            darkest = value;
            row = y;
        }
    }
    QVERIFY2(darkest < 128, "no line drawn");
    int changes = 0;
    // Starting from dark means an unbroken line counts no change at all, while a line that is
    // light at the first column examined counts one.
    bool dark = true;
    // Ten pixels are left out at each end, where caps and smoothing blur the line's edge.
    for (int x = left + 10; x < left + 290; ++x) {
        // A column is dark if the line's row or either neighbour is, since smoothing can spread a
        // thin line over two rows.
        const bool now = qGray(picture.pixel(x, row)) < 160 || qGray(picture.pixel(x, row + 1)) < 160
            || qGray(picture.pixel(x, row - 1)) < 160;
        changes += now != dark;
        dark = now;
    }
    QVERIFY2(changes >= fewestChanges && changes <= mostChanges, qPrintable(QString::number(changes)));
}

void TestPrinterSurface::painterJournalStaysOnThePaper_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QString>("paperName");
    QTest::addColumn<double>("footerRule");

    // In points from the top of the page: the PDF printer's margins are 10 points. A4 keeps the
    // footer rule at 15350 twips; on Letter it moves up by 410.
    QTest::newRow("A4") << QPageSize::A4 << "(A4)" << 10 + 15350 / 20.0;
    // The rule is expected at 10 + 14940 / 20 = 757 points, on a page 792 points high. On A4 it is
    // 10 + 767.5 = 777.5 of 842.
    QTest::newRow("Letter") << QPageSize::Letter << "(letter)" << 10 + (15350 - 410) / 20.0;
}

void TestPrinterSurface::painterJournalStaysOnThePaper()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QString, paperName);
    QFETCH(double, footerRule);
    if (tool("pdfinfo").isEmpty() || tool("pdftotext").isEmpty() || tool("pdftoppm").isEmpty())
        QSKIP("poppler-utils (pdfinfo, pdftotext, pdftoppm) are not installed");
    TestEnvironment env;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.pdf"));
    {
        // As the program prints: the printer's own margins, resolution set to twips.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(paper));
        // The resolution has to be set before the surface starts to paint, since the coordinates
        // are only twips at this value.
        printer.setResolution(PainterSurface::twipsPerInch);
        PainterSurface surface(printer);
        // The journal has no entries, so the pages come from the period alone: 1 January to 9
        // April 2004 is 100 days, which take three pages.
        const Journal journal;
        QCOMPARE(JournalReport::printJournal(surface, journal, ReportHeader(), QDate(2004, 1, 1), QDate(2004, 4, 9),
                     QStringLiteral("km"), Language::English),
            JournalReport::Status::Printed);
        QVERIFY(surface.finish());
    }

    const QString info = QString::fromUtf8(run(tool("pdfinfo"), { path }));
    QVERIFY2(info.contains(paperName), qPrintable(info));
    const QSizeF page = QPageSize(paper).size(QPageSize::Point);
    const double printableBottom = page.height() - 10;
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY(pages.hasMatch());
    const int count = pages.captured(1).toInt();
    QCOMPARE(count, 3);
    for (int number = 1; number <= count; ++number) {
        const QList<Word> words = pageWords(path, number);
        // The footer rule, and the page number whole below it on the paper.
        const double rule = lowestRuleInLastInch(path, number, page, folder.path());
        // One point is about four pixels at 300 dots per inch. The -1 for "no rule found" also
        // fails here.
        QVERIFY2(qAbs(rule - footerRule) < 1, qPrintable(QString::number(rule)));
        const auto caption = findWord(words, QStringLiteral("Page"));
        const auto digits = findWord(words, QString::number(number));
        // Both must be found before the loop below dereferences them.
        QVERIFY2(caption && digits, qPrintable(QStringLiteral("page %1").arg(number)));
        for (const Word &word : { *caption, *digits }) {
            QVERIFY(word.box.top() > rule);
            QVERIFY2(word.box.bottom() <= printableBottom, qPrintable(QString::number(word.box.bottom())));
        }
        // The signature block is looked for on the last page only.
        if (number < count)
            continue;
        // The signature block whole above the footer rule of the last page.
        for (const char *text : { "Date", "Signature" }) {
            const auto word = findWord(words, QString::fromLatin1(text));
            QVERIFY2(word, text);
            QVERIFY(word->box.bottom() < rule);
        }
    }
}

void TestPrinterSurface::painterMeasuresAsQt_data()
{
    QTest::addColumn<QString>("text");
    // The text itself is the row's name, so a failure shows which text is measured differently.
    for (const QString &text : awkwardTexts)
        QTest::newRow(qPrintable(text)) << text;
}

void TestPrinterSurface::painterMeasuresAsQt()
{
    QFETCH(QString, text);
    QTemporaryDir folder;
    const auto writer = pdfWriter(folder.filePath(QStringLiteral("measure.pdf")));
    PainterSurface surface(*writer);
    // One surface measures the same text in regular and then in bold, so a width kept from the
    // first round must not answer in the second. Only bold is set: the reference font relies on
    // the surface starting out with Arial at 10 points.
    for (const bool bold : { false, true }) {
        surface.setBold(bold);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(10);
        font.setBold(bold);
        // The reference is measured on the same writer, since the widths depend on the device's
        // resolution.
        const double expected = QFontMetricsF(font, writer.get()).horizontalAdvance(text);
        QCOMPARE(surface.textWidth(text), expected);
        // Kept widths are those of their own font.
        QCOMPARE(surface.textWidth(text), expected);
    }
    QVERIFY(surface.finish());
}

void TestPrinterSurface::painterPlacesGlyphsAsQtLaysOut()
{
    // Every text in several fonts, drawn and measured by the surface and laid out by Qt alone,
    // at places off Qt's grid of 1/64.
    struct Face {
        QString family;
        double size;
        bool bold;
        bool italic;
    };
    const QList<Face> faces { { QStringLiteral("Arial"), 10, false, false },
        { QStringLiteral("Arial"), 12, true, false }, { QStringLiteral("Arial"), 10, false, true },
        { QStringLiteral("DejaVu Sans"), 10, false, false }, { QStringLiteral("DejaVu Serif"), 20, true, false } };
    const QStringList texts = latinTexts();
    // Lays out 140 places per page, 7 across and 20 down. Place 8 is column 1 of row 1, at
    // (1800.3, 966.01). The fractions make any rounding to the grid show up as a different
    // position.
    const auto place = [](qsizetype i) { return QPointF(800 + double(i % 7) * 1000.3, 700 + double(i / 7) * 266.01); };

    QByteArray drawn;
    QList<double> widths;
    {
        // The buffer is declared before the writer, so it is still there when the writer is
        // destroyed. The finished bytes stay in the array outside the block.
        QBuffer buffer(&drawn);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PainterSurface::twipsPerInch);
        PainterSurface surface(writer);
        for (const Face &face : faces) {
            surface.setFontFace(face.family);
            surface.setFontSize(face.size);
            surface.setBold(face.bold);
            surface.setItalic(face.italic);
            for (qsizetype i = 0; i < texts.size(); ++i) {
                // There are 161 texts, so each font fills one page and puts 21 texts on a second.
                // The place starts over with i % 140, and both drawings must break at the same
                // points to be comparable.
                if (i > 0 && i % 140 == 0)
                    surface.newPage();
                surface.setPosX(place(i % 140).x());
                surface.setPosY(place(i % 140).y());
                // Each text is measured just before it is printed, so the print can meet a width
                // the surface already has and must still place the glyphs as Qt does.
                widths.append(surface.textWidth(texts.at(i)));
                surface.printItems({ texts.at(i) }, PrintEnd::Open);
            }
            // The last font is followed by an empty page, here and in the reference alike, which
            // adds no glyphs.
            surface.newPage();
        }
        QVERIFY(surface.finish());
    }
    QByteArray laidOut;
    QList<double> qtWidths;
    {
        QBuffer buffer(&laidOut);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PainterSurface::twipsPerInch);
        QPainter painter(&writer);
        for (const Face &face : faces) {
            QFont font(face.family);
            font.setPointSizeF(face.size);
            font.setBold(face.bold);
            font.setItalic(face.italic);
            // Ties the font to the writer's resolution; without this the layout would be computed
            // for the screen and every advance would differ.
            const QFont deviceFont(font, &writer);
            for (qsizetype i = 0; i < texts.size(); ++i) {
                if (i > 0 && i % 140 == 0)
                    writer.newPage();
                QTextLayout layout(texts.at(i), deviceFont);
                QTextOption option;
                // Without wrapping and with a line far wider than any text, the layout has exactly
                // one line, and its advance is the width of the whole text.
                option.setWrapMode(QTextOption::NoWrap);
                layout.setTextOption(option);
                layout.beginLayout();
                layout.createLine().setLineWidth(1e9);
                layout.endLayout();
                qtWidths.append(layout.lineAt(0).horizontalAdvance());
                // Draws with the layout's top-left corner at the place, which is also how the
                // surface takes its position.
                layout.draw(&painter, place(i % 140));
            }
            writer.newPage();
        }
    }
    QCOMPARE(widths, qtWidths);
    const QStringList glyphs = placedGlyphs(drawn);
    // Two empty lists would be equal as well, so this first makes sure that the patterns in
    // placedGlyphs really found the glyphs.
    QVERIFY(glyphs.size() > 5000);
    QCOMPARE(glyphs, placedGlyphs(laidOut));
}

void TestPrinterSurface::painterPagesLookAsPlainQPainter()
{
    if (tool("pdftotext").isEmpty() || tool("pdftoppm").isEmpty())
        QSKIP("poppler-utils (pdftotext, pdftoppm) are not installed");
    TestEnvironment env;
    // Weekends, wrapped and broken routes, texts that come back, days without a distance.
    Journal journal;
    QDate date(2004, 2, 20);
    for (int i = 0; i < 60; ++i, date = date.addDays(1)) {
        // Every fourth day takes one of the 11 awkward texts and starts over after the last: day
        // 48 has index 12 % 11 = 1, the same text as day 4. The other days use three customers in
        // turn.
        QString route = i % 4 == 0 ? awkwardTexts.at(i / 4 % awkwardTexts.size())
                                   : QStringLiteral("Office - Customer %1 - Office").arg(i % 3);
        // Replaces the route on every ninth day, including those that had an awkward text.
        if (i % 9 == 0)
            route = QStringLiteral("Göteborg, Volvo Torslanda - Kungälv, Ytterby - Stenungsund, Perstorp AB - "
                                   "Uddevalla - Trollhättan - Vänersborg - Office");
        // Added after the routes are chosen, so any of them can get it. It has both a CR LF and a
        // lone CR as line breaks.
        if (i % 11 == 0)
            route += QStringLiteral("\r\nsecond line\rthird");
        // Every seventh day has no distance, the rest 1.5 per day counted from the start. The 60
        // days run from 20 February to 19 April and lie within the printed period, which leaves
        // days without an entry at both ends.
        journal.add({ qint16(date.year()), qint16(date.month()), qint16(date.day()), i % 7 == 0 ? noDistance : i * 1.5,
            route });
    }
    ReportHeader header;
    header.company = QStringLiteral("Åkeri AB");
    header.firstName = QStringLiteral("Anna");
    header.surname = QStringLiteral("Öberg");
    header.heading = QStringLiteral("February – April 2004");

    QTemporaryDir folder;
    // The two names differ only in their first word, which lets the page pictures be paired by
    // replacing it further down.
    const QStringList files { folder.filePath(QStringLiteral("surface.pdf")),
        folder.filePath(QStringLiteral("plain.pdf")) };
    {
        const auto writer = pdfWriter(files.at(0));
        PainterSurface surface(*writer);
        // Two copies: the second document begins on a new page of the same file.
        for (int copy = 0; copy < 2; ++copy)
            QCOMPARE(JournalReport::printJournal(surface, journal, header, QDate(2004, 2, 16), QDate(2004, 4, 25),
                         QStringLiteral("km"), Language::Swedish),
                JournalReport::Status::Printed);
        QVERIFY(surface.finish());
    }
    {
        const auto writer = pdfWriter(files.at(1));
        // Must get exactly the same calls as the surface above. It has no finish step: the end of
        // the block destroys the painter and completes the file.
        PlainPainterSurface surface(*writer);
        for (int copy = 0; copy < 2; ++copy)
            QCOMPARE(JournalReport::printJournal(surface, journal, header, QDate(2004, 2, 16), QDate(2004, 4, 25),
                         QStringLiteral("km"), Language::Swedish),
                JournalReport::Status::Printed);
    }

    // The same words at the same places.
    const QString words = wordsOf(files.at(0));
    // The last day of the period has to be among the words. This rules out an empty result, which
    // would make the comparison below succeed for two files that could not be read.
    QVERIFY(words.contains(QStringLiteral(">2004-04-25<")));
    QCOMPARE(words, wordsOf(files.at(1)));

    // The same pages: joined rules differ from their pieces only in the smoothing of a few pixels.
    for (const QString &file : files)
        run(tool("pdftoppm"), { QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), file, file });
    // The file's own path was given as the prefix, so the pictures are named surface.pdf-1.pgm and
    // so on.
    const QStringList pages = QDir(folder.path()).entryList({ QStringLiteral("surface.pdf-*.pgm") });
    // Two copies of three pages each. The fixed count also catches the case where no picture was
    // made and the loop would have nothing to check.
    QCOMPARE(pages.size(), 6);
    for (const QString &page : pages) {
        const QImage drawn(folder.filePath(page));
        const QImage plain(folder.filePath(QString(page).replace(QStringLiteral("surface"), QStringLiteral("plain"))));
        // Equal sizes are required before the pixels are read by the same coordinates. A missing
        // plain picture has an empty size and fails here too.
        QVERIFY2(!drawn.isNull() && drawn.size() == plain.size(), qPrintable(page));
        int differing = 0;
        int darkest = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const int difference = qAbs(qGray(drawn.pixel(x, y)) - qGray(plain.pixel(x, y)));
                // Counts every pixel that differs at all, while the next line keeps the largest
                // difference found in grey levels.
                differing += difference > 0;
                darkest = qMax(darkest, difference);
            }
        }
        // Both limits must hold: few pixels and none far off. An A4 page at 100 dots per inch has
        // close to a million pixels, so a missing word or a shifted rule would go over the limit.
        QVERIFY2(differing < 100 && darkest < 64,
            qPrintable(QStringLiteral("%1: %2 pixels, by up to %3").arg(page).arg(differing).arg(darkest)));
    }
}

// Makes the main function, with the application object that fonts and painting need. The moc file
// is included after the class, because Q_OBJECT stands in a source file here and not in a header.
QTEST_MAIN(TestPrinterSurface)
#include "tst_printersurface.moc"

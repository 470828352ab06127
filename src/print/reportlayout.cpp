#include "print/reportlayout.h"

#include "journal/calendar.h"
#include "journal/numberformat.h"
#include "print/journalreport.h"
#include "texts/catalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace ReportLayout {

using PrintEnd = PrinterSurface::PrintEnd;
using LineShape = PrinterSurface::LineShape;
using LineStyle = PrinterSurface::LineStyle;
using FillStyle = PrinterSurface::FillStyle;

namespace {

constexpr double companyTop = 800;
constexpr double gapAboveFirstRule = 100;
constexpr double gapAboveSecondRule = 200;
constexpr double pageBreakLimit = 13500;
// The footer rule, the line end below it and the page number with its descenders (two 10-point
// lines).
constexpr double footerDepth = 500;
constexpr qsizetype wrapStart = 70;

// A full-width thick rule at the current y (x is 0 after the line end before it), then an empty
// line.
void headerRule(PrinterSurface &printer)
{
    printer.drawLine(LinePoint::step(margin, 0), LinePoint::step(printer.printableWidth() - 2 * margin, 0));
    printer.printItems({}, PrintEnd::LineEnd);
}

void captionLine(PrinterSurface &printer, const QString &caption, const QString &value)
{
    printer.setBold(true);
    printer.printItems({ PrintItem::spaces(10), caption }, PrintEnd::Open);
    printer.setBold(false);
    printer.printItems({ PrintItem::spaces(2), value }, PrintEnd::LineEnd);
}

// The parts of a text between its line breaks (CR LF, CR or LF), empty ones included.
QStringList linePieces(const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        pieces.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    pieces.append(text.mid(start));
    return pieces;
}

} // namespace

double roundEven(double value)
{
    return std::nearbyint(value);
}

double rightEdge(const PrinterSurface &printer)
{
    return printer.printableWidth() - margin;
}

double bottomRaise(const PrinterSurface &printer)
{
    return std::max(0.0, std::ceil(footerRuleY + footerDepth - printer.printableHeight()));
}

QString odometerReadingText(qint64 tenths)
{
    return QString::number(tenths / 10) + NumberFormat::decimalSeparator() + QChar(u'0' + int(tenths % 10));
}

QString dateText(const QDate &date)
{
    // Without reading a format for every row.
    const int year = date.year();
    if (year < 1 || year > 9999)
        return date.toString(u"yyyy-MM-dd");
    const auto digit = [](int value) { return QChar(u'0' + value % 10); };
    const int month = date.month();
    const int day = date.day();
    const QChar text[] = { digit(year / 1000), digit(year / 100), digit(year / 10), digit(year), u'-',
        digit(month / 10), digit(month), u'-', digit(day / 10), digit(day) };
    return QString(text, std::size(text));
}

double printedValue(double distance)
{
    // Read from the same digits without the locale, so that a distance printed with an exponent
    // counts too.
    char digits[NumberFormat::charsCapacity];
    const qsizetype length = NumberFormat::toChars(distance, digits);
    double value = 0;
    std::from_chars(digits, digits + length, value);
    return value;
}

QStringList wrappedLines(const PrinterSurface &printer, const QString &text, double width, Breaks breaks)
{
    QStringList lines;
    for (QString piece : linePieces(text)) {
        while (piece.size() > 1 && printer.textWidth(piece) > width) {
            qsizetype n = qMin(wrapStart, piece.size());
            // At least one character a line, so a column narrower than a character still ends.
            while (n > 1 && printer.textWidth(piece.left(n)) > width)
                --n;
            if (n < piece.size() && piece.at(n - 1).isHighSurrogate())
                n += n > 1 ? -1 : 1; // never split a character in two
            qsizetype next = n;
            if (breaks == Breaks::AtBlanks && n < piece.size()) {
                // The blank a line ends at is left out; a word longer than the line is cut.
                const qsizetype blank = piece.at(n) == u' ' ? n : piece.lastIndexOf(u' ', n - 1);
                if (blank > 0) {
                    n = blank;
                    next = blank + 1;
                }
            }
            lines.append(piece.left(n));
            piece = piece.mid(next);
        }
        lines.append(piece);
    }
    return lines;
}

void printHeaderBlock(
    PrinterSurface &printer, const ReportHeader &header, Language language, const QList<CaptionLine> &extraLines)
{
    printer.setLineWidth(thickLine);
    printer.setLineStyle(LineStyle::Solid);
    printer.setTransparentText(true);
    printer.setFontFace(QStringLiteral("Arial"));
    printer.setFillColour(JournalReport::buttonFaceColour());

    // Company and title share the first line; the title ends at the right margin.
    printer.setPosY(companyTop);
    printer.setFontSize(20);
    printer.setBold(true);
    printer.setPosX(margin);
    printer.printItems({ header.company }, PrintEnd::Open);
    const QString title = catalogueText(TextId::ReportTitle, language);
    printer.setPosX(printer.printableWidth() - printer.textWidth(title) - margin);
    printer.printItems({ title }, PrintEnd::LineEnd);

    printer.setFontSize(12);
    printer.setPosY(printer.posY() + gapAboveFirstRule);
    headerRule(printer);

    captionLine(printer, catalogueText(TextId::ReportReferTo, language), header.heading);
    captionLine(printer, catalogueText(TextId::ReportName, language), header.firstName + u' ' + header.surname);
    if (header.socialSecurityNumberShown)
        captionLine(printer, catalogueText(TextId::ReportNumber, language), header.socialSecurityNumber);
    if (!header.registration.isEmpty())
        captionLine(printer, catalogueText(TextId::ReportRegistration, language), header.registration);
    for (const CaptionLine &line : extraLines)
        captionLine(printer, line.caption, line.value);

    printer.setPosY(printer.posY() + gapAboveSecondRule);
    headerRule(printer);

    printer.setLineWidth(thinLine);
    printer.setLineStyle(LineStyle::Solid);
}

RowTop beginRow(PrinterSurface &printer, const QDate &date, int rowHeight, bool weekCell, Calendar::WeekNumbering weeks)
{
    printer.setPosY(printer.posY() + textOffset);
    const double textY = roundEven(printer.posY());
    const double top = textY - textOffset;

    if (date.dayOfWeek() == Qt::Monday) {
        if (weekCell) {
            printer.setPosX(weekTextX);
            printer.printItems({ QString(u"v " + QString::number(Calendar::weekNumber(date, weeks))) }, PrintEnd::Open);
        }
    } else if (date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday) {
        printer.setDrawColour(JournalReport::buttonFaceColour());
        printer.setFillStyle(FillStyle::Solid);
        printer.drawLine(LinePoint::at(dateLeft, top), LinePoint::at(dateRight, top + rowHeight), LineShape::Box);
        printer.setFillStyle(FillStyle::Transparent);
        printer.setDrawColour(Qt::black);
        printer.setPosY(textY);
    }

    printer.setTransparentText(true);
    printer.setPosX(dateTextX);
    printer.printItems({ dateText(date) }, PrintEnd::Open);
    return { top, textY };
}

void endRow(PrinterSurface &printer, const RowTop &row, int rowHeight, const QList<double> &verticals, bool weekRule)
{
    printer.setPosY(printer.posY() + rowHeight - textOffset);
    const double bottom = roundEven(printer.posY());
    const double right = rightEdge(printer);
    printer.drawLine(LinePoint::at(dateLeft, row.top), LinePoint::at(right, row.top));
    printer.drawLine(LinePoint::at(dateLeft, bottom), LinePoint::at(right, bottom));
    for (const double x : verticals)
        printer.drawLine(LinePoint::at(x, row.top), LinePoint::at(x, bottom));
    if (weekRule) {
        // The week column's cells run from one Monday to the next.
        printer.drawLine(LinePoint::at(weekLeft, row.top), LinePoint::at(dateLeft, row.top));
        printer.setPosY(bottom);
    }
}

void closeWeekColumn(PrinterSurface &printer)
{
    printer.drawLine(LinePoint::at(weekLeft, printer.posY()), LinePoint::at(dateLeft, printer.posY()));
}

TablePages::TablePages(PrinterSurface &printer, Language language, std::function<void()> printHeadings)
    : m_printer(printer)
    , m_language(language)
    , m_printHeadings(std::move(printHeadings))
    , m_rowLimit(pageBreakLimit - bottomRaise(printer))
    , m_footerTop(footerRuleY - bottomRaise(printer))
{
}

void TablePages::beforeRow(qsizetype lines)
{
    // A row of many lines that would run into the footer goes to the next page whole, unless it
    // already starts a page. Rows that fit keep to the limit of afterRow.
    if (!m_firstRowOfPage && m_printer.posY() + double(lines) * tableRowHeight > m_footerTop)
        breakPage(true);
    m_firstRowOfPage = false;
}

void TablePages::afterRow(bool moreRows)
{
    // A row is never split: the test follows the whole row.
    if (m_printer.posY() > m_rowLimit)
        breakPage(moreRows);
}

void TablePages::keepAboveSignature(double height)
{
    if (m_printer.posY() == continuationTop || m_printer.posY() + height <= signatureRuleY - bottomRaise(m_printer))
        return;
    JournalReport::printPageFooter(m_printer, m_language);
    m_printer.newPage();
    m_printer.setPosY(continuationTop);
}

void TablePages::breakPage(bool headings)
{
    closeWeekColumn(m_printer);
    JournalReport::printPageFooter(m_printer, m_language);
    m_printer.newPage();
    m_printer.setPosY(continuationTop);
    if (headings)
        m_printHeadings();
    m_firstRowOfPage = true;
}

} // namespace ReportLayout

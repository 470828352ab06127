#pragma once

#include "print/printersurface.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

// Records every drawing, page and document operation with the settings in force, using fixed
// text metrics: every character is 10 twips wide per point of font size and a line end moves down
// 23 twips per point (a 10-point line is 230 twips, close to Arial). Lets the layout be checked
// by its positions.
class RecordingSurface final : public PrinterSurface
{
public:
    struct Operation {
        enum class Kind { Text, Line, Box, NewPage, EndDocument };
        Kind kind = Kind::Text;
        int document = 1; // counted from 1
        int page = 1; // page number within the document
        QPointF from; // text: top-left corner
        QPointF to; // text: the point right behind it
        QString text;
        double fontSize = 0;
        bool bold = false;
        bool italic = false;
        bool transparentText = true;
        int lineWidth = 1;
        LineStyle lineStyle = LineStyle::Solid;
        FillStyle fillStyle = FillStyle::Transparent;
        QColor fillColour;
        QColor drawColour;
    };

    static constexpr double charWidthPerPoint = 10;
    static constexpr double lineHeightPerPoint = 23;

    // The printable area of A4 portrait with margins of 10 points (the PDF printer's).
    static constexpr double a4PrintableWidth = 11500;
    static constexpr double a4PrintableHeight = 16440;

    explicit RecordingSurface(double printableWidth = a4PrintableWidth, double printableHeight = a4PrintableHeight);

    double printableWidth() const override { return m_printableWidth; }
    double printableHeight() const override { return m_printableHeight; }
    const QList<Operation> &operations() const { return m_operations; }
    void clear() { m_operations.clear(); }

protected:
    double measureText(const QString &text) const override;
    double lineHeight() const override;
    void paintText(const QPointF &topLeft, const QString &text, double width) override;
    void paintLine(const QPointF &from, const QPointF &to) override;
    void paintBox(const QRectF &box) override;
    void startNextPage() override;
    void finishDocument() override;

private:
    Operation current(Operation::Kind kind) const;

    double m_printableWidth;
    double m_printableHeight;
    int m_document = 1;
    QList<Operation> m_operations;
};

// The painter surface in the print preview, which records its pages as pictures: texts reach it
// with their characters, as Qt's own text drawing hands them over, so that the preview shows
// them as text.
#include "print/paintersurface.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTextLayout>

#include <functional>

namespace {

// The preview's first page as the widget shows it, drawn by the function.
QImage previewOf(const std::function<void(QPrinter &)> &draw)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview, [&](QPrinter *target) {
        target->setResolution(PainterSurface::twipsPerInch);
        draw(*target);
    });
    preview.resize(900, 1200);
    preview.setZoomFactor(2);
    preview.show();
    preview.updatePreview();
    QCoreApplication::processEvents();
    return preview.grab().toImage();
}

} // namespace

class TestPrintPreview : public QObject
{
    Q_OBJECT

private slots:
    void textsShowAsQtDrawsThem();
};

void TestPrintPreview::textsShowAsQtDrawsThem()
{
    const QString text = QStringLiteral("Office - Customer 611 - AVATAR 2015-01-11");
    const QPointF at(800, 900);
    const QImage drawn = previewOf([&](QPrinter &printer) {
        PainterSurface surface(printer);
        surface.setPosX(at.x());
        surface.setPosY(at.y());
        surface.printItems({ text }, PrinterSurface::PrintEnd::Open);
        QVERIFY(surface.finish());
    });
    const QImage byQt = previewOf([&](QPrinter &printer) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(10);
        QTextLayout layout(text, QFont(font, &printer));
        layout.beginLayout();
        layout.createLine().setLineWidth(1e9);
        layout.endLayout();
        QPainter painter(&printer);
        layout.draw(&painter, at);
    });
    QCOMPARE(drawn.size(), byQt.size());
    int dark = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            dark += qGray(drawn.pixel(x, y)) < 100;
    }
    QVERIFY2(dark > 100, "the text shows");
    QVERIFY(drawn == byQt);
}

QTEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"

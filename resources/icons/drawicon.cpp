// Draws the program icon in every size the desktop asks for: a journal whose page shows a road.
// Built and run by hand when the design changes; only the PNG files are used by the build:
//   g++ -std=c++20 -fPIC drawicon.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/drawicon && /tmp/drawicon .
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Everything is drawn on a 256-unit square; small sizes get thicker strokes so that they stay crisp.
QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    const bool small = size <= 48;

    // Cover with its spine.
    const QRectF cover(24, 12, 212, 232);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1d, 0x4f, 0x91));
    p.drawRoundedRect(cover, 22, 22);
    p.setBrush(QColor(0x14, 0x37, 0x66));
    QPainterPath spine;
    spine.addRoundedRect(QRectF(24, 12, 60, 232), 22, 22);
    spine.addRect(QRectF(60, 12, 24, 232));
    p.drawPath(spine.simplified());

    // Page.
    const QRectF page(72, 30, 146, 196);
    p.setBrush(QColor(0xfb, 0xf7, 0xea));
    p.drawRoundedRect(page, 10, 10);

    // Binding rings along the spine, only where there is room to see them.
    if (!small) {
        p.setBrush(QColor(0xd8, 0xdd, 0xe4));
        for (int i = 0; i < 5; ++i)
            p.drawRoundedRect(QRectF(42, 40 + i * 40, 44, 14), 7, 7);
    }

    // Ruled lines: the entries of the journal.
    p.setPen(QPen(QColor(0x7d, 0x93, 0xb2), small ? 12 : 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(92, 58), QPointF(198, 58));
    p.drawLine(QPointF(92, small ? 86 : 80), QPointF(small ? 170 : 176, small ? 86 : 80));

    // Green land and the road running into the distance.
    p.setPen(Qt::NoPen);
    QPainterPath land;
    land.addRoundedRect(QRectF(72, 112, 146, 114), 10, 10);
    land.addRect(QRectF(72, 112, 146, 20));
    p.setBrush(QColor(0x5c, 0xa8, 0x4a));
    p.drawPath(land.simplified());

    QPainterPath road;
    road.moveTo(138, 112);
    road.lineTo(152, 112);
    road.lineTo(206, 226);
    road.lineTo(84, 226);
    road.closeSubpath();
    p.setBrush(QColor(0x45, 0x48, 0x4e));
    p.drawPath(road);

    // Centre line dashes, longer and wider towards the viewer.
    p.setBrush(QColor(0xff, 0xd2, 0x3f));
    const struct {
        qreal top, bottom, topHalf, bottomHalf;
    } dashes[] = { { 120, 136, 2.5, 3.5 }, { 150, 176, 4.5, 6.5 }, { 194, 226, 8, 11 } };
    for (const auto &d : dashes) {
        const qreal widen = small ? 1.6 : 1.0;
        QPolygonF dash;
        dash << QPointF(145 - d.topHalf * widen, d.top) << QPointF(145 + d.topHalf * widen, d.top)
             << QPointF(145 + d.bottomHalf * widen, d.bottom) << QPointF(145 - d.bottomHalf * widen, d.bottom);
        p.drawPolygon(dash);
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    for (const int size : { 32, 48, 64, 128, 256 }) {
        if (!drawIcon(size).save(folder + QStringLiteral("/rallo-vimsa-%1.png").arg(size)))
            return 1;
    }
    return 0;
}

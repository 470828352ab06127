#include "ui/dialogs/frmuserinfoframe.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace {
// Gap between the border line and the check box on either side, in pixels.
constexpr int titleGap = 3;
} // namespace

frmUserinfoFrame::frmUserinfoFrame(QCheckBox *titleBox, QWidget *parent)
    : QWidget(parent)
    , m_titleBox(titleBox)
    , m_contentLayout(new QVBoxLayout)
{
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(margin, 0, margin, margin);

    // The check box stands where a title would, indented like one.
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(titleGap * 2, 0, 0, 0);
    titleRow->addWidget(titleBox);
    titleRow->addStretch();
    outer->addLayout(titleRow);
    outer->addLayout(m_contentLayout);
}

QStyleOptionFrame frmUserinfoFrame::frameOption(const QRect &rect) const
{
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = rect;
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    option.midLineWidth = 0;
    option.features = QStyleOptionFrame::None;
    option.frameShape = QFrame::StyledPanel;
    return option;
}

// Some styles draw a group frame's top line below the top of the rectangle they are given,
// leaving room for a title of their own; a trial drawing shows how far.
int frmUserinfoFrame::topLineOffset() const
{
    QImage probe(64, 64, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QPainter painter(&probe);
    const QStyleOptionFrame option = frameOption(probe.rect());
    style()->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, this);
    painter.end();
    for (int y = 0; y < probe.height(); ++y) {
        if (qAlpha(probe.pixel(probe.width() / 2, y)) != 0)
            return y;
    }
    return 0;
}

void frmUserinfoFrame::paintEvent(QPaintEvent *)
{
    // The top line runs through the middle of the check box.
    const QRect title = m_titleBox->geometry();
    const int lineTop = title.center().y();
    const QStyleOptionFrame option = frameOption(rect().adjusted(0, lineTop - topLineOffset(), 0, 0));

    // Only the line itself breaks behind the check box; the frame's inside stays whole.
    const int lineWidth = qMax(option.lineWidth, 1) + 2;
    const QRect gap(title.left() - titleGap, 0, title.width() + 2 * titleGap, lineTop + lineWidth);
    QPainter painter(this);
    painter.setClipRegion(QRegion(rect()) - QRegion(gap));
    style()->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, this);
}

#include "ui/dialogs/frmuserinfoframe.h"

#include <QCheckBox>
#include <QHBoxLayout>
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

void frmUserinfoFrame::paintEvent(QPaintEvent *)
{
    const QRect title = m_titleBox->geometry();

    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = rect().adjusted(0, title.center().y(), 0, 0);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    option.midLineWidth = 0;
    option.features = QStyleOptionFrame::None;
    option.frameShape = QFrame::StyledPanel;

    QPainter painter(this);
    painter.setClipRegion(QRegion(rect()) - QRegion(title.adjusted(-titleGap, 0, titleGap, 0)));
    style()->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, this);
}

#pragma once

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>

// Input that QTest has no call for: a click on a spin box's arrow or a group box's check, and the
// mouse wheel.
namespace DialogInput {

// Clicks the up arrow for steps > 0, the down arrow for steps < 0, |steps| times.
inline void clickArrow(QAbstractSpinBox *spin, int steps)
{
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = spin->hasFrame();
    option.buttonSymbols = spin->buttonSymbols();
    option.subControls
        = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QStyle::SubControl arrow = steps > 0 ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
    const QPoint at = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin).center();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::mouseClick(spin, Qt::LeftButton, {}, at);
}

// Where a checkable group box draws a part of its title: SC_GroupBoxCheckBox or SC_GroupBoxLabel.
inline QRect groupTitlePart(const QGroupBox *group, QStyle::SubControl part)
{
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    option.features = group->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    return group->style()->subControlRect(QStyle::CC_GroupBox, &option, part, group);
}

// Clicks a checkable group box's check box.
inline void clickGroupCheck(QGroupBox *group)
{
    QTest::mouseClick(group, Qt::LeftButton, {}, groupTitlePart(group, QStyle::SC_GroupBoxCheckBox).center());
}

// Turns the wheel over the widget by whole notches: positive away from the user.
inline void turnWheel(QWidget *widget, int notches)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace DialogInput

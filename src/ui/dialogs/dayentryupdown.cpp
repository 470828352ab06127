#include "ui/dialogs/dayentryupdown.h"

#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

DayEntryUpDown::DayEntryUpDown(QWidget *parent)
    : QWidget(parent)
{
    auto makeButton = [this](Qt::ArrowType arrow) {
        auto *button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        // The bound text box takes the keyboard; the arrows are for the mouse.
        button->setFocusPolicy(Qt::NoFocus);
        // Two arrows share the height of one text box.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setMinimumSize(8, 6);
        return button;
    };
    m_up = makeButton(Qt::UpArrow);
    m_up->setObjectName(QStringLiteral("upArrow"));
    m_down = makeButton(Qt::DownArrow);
    m_down->setObjectName(QStringLiteral("downArrow"));
    connect(m_up, &QToolButton::clicked, this, &DayEntryUpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &DayEntryUpDown::stepDown);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateButtons();
}

QSize DayEntryUpDown::sizeHint() const
{
    const int width = std::max(16, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    return { width, 2 * width };
}

QSize DayEntryUpDown::minimumSizeHint() const
{
    return { 8, 12 };
}

void DayEntryUpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    updateButtons();
}

void DayEntryUpDown::setSingleStep(int step)
{
    m_step = std::max(1, step);
}

void DayEntryUpDown::setValue(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    updateButtons();
    emit valueChanged(m_value);
}

void DayEntryUpDown::stepBy(int steps)
{
    if (steps == 0)
        return;
    // 64 bits: a value far outside the range plus the steps must not overflow.
    const qint64 wanted = static_cast<qint64>(m_value) + static_cast<qint64>(steps) * m_step;
    const int target = static_cast<int>(std::clamp<qint64>(wanted, m_minimum, m_maximum));
    if ((steps > 0 && target <= m_value) || (steps < 0 && target >= m_value))
        return;
    setValue(target);
}

void DayEntryUpDown::wheelEvent(QWheelEvent *event)
{
    m_wheelDelta += event->angleDelta().y();
    const int steps = m_wheelDelta / QWheelEvent::DefaultDeltasPerStep;
    m_wheelDelta %= QWheelEvent::DefaultDeltasPerStep;
    stepBy(steps);
    event->accept();
}

void DayEntryUpDown::updateButtons()
{
    m_up->setEnabled(m_value < m_maximum);
    m_down->setEnabled(m_value > m_minimum);
}

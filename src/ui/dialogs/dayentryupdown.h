#pragma once

#include <QWidget>

class QToolButton;

// A pair of arrow buttons that steps a number bound to a read-only text box: the up arrow
// increases it. A value set from outside the range is kept as it is until the user steps; a
// step then moves it to the nearest value of the range in the arrow's direction, never against it.
class DayEntryUpDown : public QWidget
{
    Q_OBJECT
public:
    explicit DayEntryUpDown(QWidget *parent = nullptr);

    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int singleStep() const { return m_step; }
    void setRange(int minimum, int maximum);
    void setSingleStep(int step);
    // Emits valueChanged when the value differs.
    void setValue(int value);

    void stepUp() { stepBy(1); }
    void stepDown() { stepBy(-1); }
    void stepBy(int steps);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void valueChanged(int value);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void updateButtons();

    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    int m_minimum = 0;
    int m_maximum = 99;
    int m_step = 1;
    int m_value = 0;
    int m_wheelDelta = 0;
};

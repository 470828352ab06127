#pragma once

#include <QSpinBox>

// A year field: 1950 to 2100 in steps of one, moved with its arrows, the arrow and page keys and
// the wheel; the year cannot be typed. A year outside the range that showYear puts in (a
// hand-edited journal can hold one) is kept as it is until the user steps; a step then moves it
// to the nearest year of the range in the arrow's direction, never against it.
class YearSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    static constexpr int firstYear = 1950;
    static constexpr int lastYear = 2100;

    explicit YearSpinBox(QWidget *parent = nullptr);

    // Shows the year as it is, also outside the range; setValue brings it into the range.
    void showYear(int year);

    void stepBy(int steps) override;

    // Width of the arrow buttons with the frame around them, in pixels.
    int arrowsWidth() const;

protected:
    // Plain decimal digits, whatever the locale.
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
};

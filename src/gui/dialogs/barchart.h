#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

// A bar chart of one series drawn with QPainter in the palette's colours: bars in the highlight
// colour from zero up, a value axis with round steps and grid lines on the left, and the bars'
// names below them. Where the names do not fit side by side, only every second (third...) bar is
// named, so that every name shown is whole. Each bar's name and value show as its tooltip; the
// accessible description lists them all, for a screen reader.
class BarChart : public QWidget
{
    Q_OBJECT
public:
    explicit BarChart(QWidget *parent = nullptr);

    // Replaces the bars; a name for each value.
    void setBars(const QStringList &names, const QList<double> &values);
    const QStringList &names() const { return m_names; }
    const QList<double> &values() const { return m_values; }

    // Where each bar is drawn, in the widget, at its present size.
    QRect barRect(int index) const;
    // The bars whose names the axis shows at the present size, in order.
    QList<int> namedBars() const;
    // The values at the value axis's steps, from zero up.
    QList<double> steps() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Layout {
        QRect plot; // the bars' area, zero at its bottom
        double top = 1; // the value at the plot's top
        int every = 1; // every how many bars a name is shown
    };
    Layout layout() const;
    QRect barRect(const Layout &layout, int index) const;
    QList<int> namedBars(const Layout &layout) const;
    QFont labelFont() const;
    QString valueText(double value) const;
    int barAt(const QPoint &position) const;
    void describe();

    QStringList m_names;
    QList<double> m_values;
    // The width of the widest name in the label font, measured once for the bars and the font:
    // every layout needs it, and measuring all names is most of a paint.
    mutable std::optional<int> m_widestName;
};

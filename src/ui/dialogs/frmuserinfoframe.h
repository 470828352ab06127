#pragma once

#include <QStyleOptionFrame>
#include <QWidget>

class QCheckBox;
class QVBoxLayout;

// A group frame whose title is a check box: the check box sits on the top border and the
// border line breaks behind it, as a plain group box does behind its title.
class frmUserinfoFrame : public QWidget
{
    Q_OBJECT
public:
    explicit frmUserinfoFrame(QCheckBox *titleBox, QWidget *parent = nullptr);

    // Holds the frame's contents, below the title.
    QVBoxLayout *contentLayout() const { return m_contentLayout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStyleOptionFrame frameOption(const QRect &rect) const;
    int topLineOffset() const;

    QCheckBox *m_titleBox;
    QVBoxLayout *m_contentLayout;
};

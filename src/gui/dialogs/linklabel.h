#pragma once

#include <QLabel>

// A label that shows one link in the palette's link colour, reached by the mouse and by the
// keyboard: Tab or Shift+Tab onto the label gives its link the focus at once, so that Enter
// activates it, and the next Tab or Shift+Tab hands the focus on. (A plain rich-text QLabel needs
// a second Tab to reach its link, and Shift+Tab cannot leave a link that starts its text.)
// The link is underlined from the moment the pointer is over the label until setUnderlined(false).
// Emits linkActivated with the address.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

    void setLink(const QString &address, const QString &text);
    void setUnderlined(bool underlined);
    bool isUnderlined() const { return m_underlined; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void showLink();

    QString m_address;
    QString m_text;
    bool m_underlined = false;
};

#include "gui/dialogs/linklabel.h"

#include <QFocusEvent>

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setOpenExternalLinks(false);
}

void LinkLabel::setLink(const QString &address, const QString &text)
{
    m_address = address;
    m_text = text;
    showLink();
}

void LinkLabel::setUnderlined(bool underlined)
{
    if (underlined == m_underlined)
        return;
    m_underlined = underlined;
    showLink();
}

void LinkLabel::showLink()
{
    // New text drops the link's keyboard focus; it is given back.
    const bool linkHadFocus = hasFocus() && hasSelectedText();
    setText(QStringLiteral("<a href=\"%1\" style=\"text-decoration: %2\">%3</a>")
                .arg(m_address.toHtmlEscaped(), m_underlined ? QStringLiteral("underline") : QStringLiteral("none"),
                    m_text.toHtmlEscaped()));
    if (linkHadFocus)
        setSelection(0, static_cast<int>(m_text.size()));
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
}

void LinkLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    setUnderlined(true);
}

bool LinkLabel::focusNextPrevChild(bool next)
{
    // From the one link, on to the next widget.
    return hasSelectedText() ? QWidget::focusNextPrevChild(next) : QLabel::focusNextPrevChild(next);
}

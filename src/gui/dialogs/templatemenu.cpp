#include "gui/dialogs/templatemenu.h"

#include "gui/mnemonics.h"

#include <QKeyEvent>

TemplateMenu::TemplateMenu(QWidget *parent)
    : QMenu(parent)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(2000);
    connect(&m_pause, &QTimer::timeout, this, [this] { m_typed.clear(); });
}

void TemplateMenu::showEvent(QShowEvent *event)
{
    m_typed.clear();
    QMenu::showEvent(event);
}

QAction *TemplateMenu::firstMatch() const
{
    if (m_typed.isEmpty())
        return nullptr;
    for (QAction *action : actions()) {
        if (action->isSeparator() || !action->isEnabled() || action->menu())
            continue;
        if (Mnemonics::plain(action->text()).startsWith(m_typed, Qt::CaseInsensitive))
            return action;
    }
    return nullptr;
}

void TemplateMenu::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool plainKey = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (plainKey && event->key() == Qt::Key_Backspace && !m_typed.isEmpty()) {
        m_typed.chop(1);
    } else if (plainKey && text.size() == 1 && text.front().isPrint() && !(m_typed.isEmpty() && text == u" ")) {
        m_typed += text;
    } else {
        QMenu::keyPressEvent(event);
        return;
    }
    m_pause.start();
    if (QAction *match = firstMatch())
        setActiveAction(match);
    event->accept();
}

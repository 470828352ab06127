#pragma once

#include <QMenu>
#include <QString>
#include <QTimer>

// A menu whose entries can be picked by typing the first letters of their names: each letter
// typed moves to the first entry that begins with what was typed so far (in any case), and
// Enter takes it, as the menu's arrows and Enter do. A pause of two seconds starts the typing
// anew; Backspace takes back a letter.
class TemplateMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TemplateMenu(QWidget *parent = nullptr);

    // What was typed since the menu opened.
    const QString &typed() const { return m_typed; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The first action that begins with the typed text; nullptr when none does.
    QAction *firstMatch() const;

    QString m_typed;
    QTimer m_pause;
};

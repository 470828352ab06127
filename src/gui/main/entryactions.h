#pragma once

#include <QObject>

class JournalBrowser;
class JournalDocument;
class Preferences;
class QAction;
class QMenu;
class QWidget;

// The Edit menu's Places... and Copy day..., and the day list's context menu: the list's own
// commands and Copy day. Copy day acts on the selected day and is enabled with it; both go
// through the journal document and are undone from its stack.
class EntryActions : public QObject
{
    Q_OBJECT
public:
    // Copy day goes into the menu after the action given, Places after the other one.
    EntryActions(JournalDocument &document, Preferences &preferences, JournalBrowser &browser, QMenu &editMenu,
        QAction *copyAfter, QAction *placesAfter, QWidget *window);

    QAction *copyDayAction() const { return m_copyDayAction; }
    QAction *placesAction() const { return m_placesAction; }

    void applyTexts();
    void setDayCommandsEnabled(bool enabled);

    // Asks for the date and copies the selected day there; a day is selected and listed there.
    void copyDay();
    void editPlaces();

private:
    JournalDocument &m_document;
    Preferences &m_preferences;
    JournalBrowser &m_browser;
    QWidget *m_window;
    QAction *m_copyDayAction;
    QAction *m_placesAction;
};

#pragma once

#include <QObject>
#include <QString>

class JournalDocument;
class Preferences;
class QAction;
class QMenu;
class QWidget;

// The File menu's commands on journals as documents: New journal..., Open journal..., Open
// recent and Save a copy as.... It asks for the path; whoever holds the journals (the lock, the
// document, the window) opens or writes it, so the requests come as signals.
class JournalMenu : public QObject
{
    Q_OBJECT
public:
    // The items go into the menu before the action given, on the window's document.
    JournalMenu(const JournalDocument &document, const Preferences &preferences, QMenu *fileMenu, QAction *before,
        QWidget *window);

    void applyTexts();

    QAction *newAction() const { return m_newAction; }
    QAction *openAction() const { return m_openAction; }
    QMenu *recentMenu() const { return m_recentMenu; }
    QAction *saveCopyAction() const { return m_saveCopyAction; }

    // The window's title: the program's, led by the journal's file name when it is not the
    // program's own journal; "[*]" marks unsaved changes.
    static QString windowTitle(const QString &journalPath, bool ownJournal);
    // An entry of Open recent: "&1 ABC 123 — car.rvk — ~/Documents".
    static QString recentText(int index, const QString &path, const QString &registration);

signals:
    // A journal to open; create: a new one, where no file is yet.
    void openRequested(const QString &path, bool create);
    void saveCopyRequested(const QString &path);

private:
    void newClicked();
    void openClicked();
    void saveCopyClicked();
    void fillRecent();
    // The folder the dialogs open in: the journal's own, or the documents folder for the
    // program's folder, which a user does not keep files in.
    QString startFolder() const;

    const JournalDocument &m_document;
    const Preferences &m_preferences;
    QWidget *m_window;
    QAction *m_newAction = nullptr;
    QAction *m_openAction = nullptr;
    QMenu *m_recentMenu = nullptr;
    QAction *m_saveCopyAction = nullptr;
};

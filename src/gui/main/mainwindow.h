#pragma once

#include <QMainWindow>
#include <QtGlobal>

#include <memory>

class JournalDocument;
class JournalBrowser;
class OutsideChanges;
class EntryActions;
class UnsavedChanges;
class Preferences;
class SettingsDialog;
class QAction;
class QLabel;
class QMenu;
class QSessionManager;
class QTimer;

// The program's main window on a journal document: the tree of years and months, the days of the
// chosen month with their total, and the commands that add, edit, delete, save and revert days.
// The views follow the document's signals; the day a change concerns is listed and selected.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Shows the document's journal; its texts follow the preferences, which it hands to the
    // dialogs it opens.
    MainWindow(JournalDocument &document, Preferences &preferences, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Sets every caption in the current language and unit word (again after a settings change).
    void applyTexts();

    // Asks about unsaved changes. True when the window may close: nothing unsaved, the changes
    // saved (Yes) or dropped (No). False for Cancel and for a save that failed.
    bool confirmClose();
    // The desktop session is ending. With leave to ask, as confirmClose. Without it, unsaved
    // changes are saved without a word; when that fails they are written to the recovery file
    // and the answer is false. False when the session should not end.
    bool sessionEnding(bool mayAsk);
    // When the recovery file holds the changes of a run that ended before they were saved, asks
    // whether to restore them (as unsaved changes; the data file stays as it is until Save) or
    // to discard them.
    void offerRecovery();
    // A request from outside to end (a signal). Unsaved changes are written to the recovery file
    // and the window closes without asking: true, and the caller ends the program. When the
    // recovery file cannot be written, the window closes as when the user closes it, asking
    // about the changes, and the answer is false.
    bool closeOnRequest();

    // Menu items whose actions are connected by the code that opens the other windows.
    QAction *printAction() const { return m_printAction; }
    QAction *settingsAction() const { return m_settingsAction; }
    QAction *userInfoAction() const { return m_userInfoAction; }
    QAction *vehicleAction() const { return m_vehicleAction; }
    QAction *productPageAction() const { return m_productPageAction; }
    QAction *makerPageAction() const { return m_makerPageAction; }
    QAction *aboutAction() const { return m_aboutAction; }
    // The month total under the day list.
    QLabel *monthTotalLabel() const;

    // The client area with the journal's years, months and days.
    JournalBrowser *browser() const { return m_browser; }
    // Places... and Copy day...
    EntryActions *entryActions() const { return m_entryActions; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    void buildStatusBar();

    void buildBrowser();
    // Changes of the journal's files by other programs, taken in as they come; the status bar
    // tells of them.
    void buildOutsideChanges();

    void addButtonClicked();
    void editButtonClicked();
    void deleteButtonClicked();
    void revertClicked();
    void restoreClicked();

    void printClicked();
    void exportPdfClicked();
    void exportCsvClicked();
    void userInfoClicked();
    void vehicleClicked();
    void settingsClicked();
    // The days as the change of unit in the settings dialog leaves them, as one undoable step.
    void applyUnitChange(const SettingsDialog &dialog);
    void aboutClicked();
    void openWebPage(const QString &address);
    void statisticsClicked();
    void historyClicked();
    void checkJournalClicked();

    void setSaveEnabled(bool enabled);
    void setDayCommandsEnabled(bool enabled);
    // The size, place and state the window had when it last closed, on a screen that exists.
    void restoreWindowGeometry();
    void updateClock();

    // Undo and Redo, made from the document's stack with the prefix of the current language;
    // made again when the language changes.
    void buildUndoActions();
    // The menu items beside the statistics, and the year panel of the status bar.
    void buildStatistics();
    void showHistoryAction();
    int statisticsYear() const;

    JournalDocument &m_document;
    Preferences &m_preferences;
    std::unique_ptr<UnsavedChanges> m_unsaved;

    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QMenu *m_webMenu = nullptr;
    QAction *m_revertAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_restoreAction = nullptr;
    QAction *m_printAction = nullptr;
    QAction *m_exportPdfAction = nullptr;
    QAction *m_exportCsvAction = nullptr;
    QAction *m_importAction = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_addAction = nullptr;
    QAction *m_editAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_settingsAction = nullptr;
    QAction *m_userInfoAction = nullptr;
    QAction *m_vehicleAction = nullptr;
    EntryActions *m_entryActions = nullptr;
    QAction *m_productPageAction = nullptr;
    QAction *m_makerPageAction = nullptr;
    QAction *m_aboutAction = nullptr;

    JournalBrowser *m_browser = nullptr;

    QLabel *m_datePanel = nullptr;
    QLabel *m_timePanel = nullptr;
    QTimer *m_clockTimer = nullptr;

    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_historyAction = nullptr;
    QAction *m_statisticsAction = nullptr;
    QAction *m_checkJournalAction = nullptr;
    QLabel *m_yearTotalPanel = nullptr;

    OutsideChanges *m_outside = nullptr;
};

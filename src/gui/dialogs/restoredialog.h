#pragma once

#include "journal/backupsummary.h"

#include <QDialog>
#include <QList>

class Preferences;
class QLabel;
class QPushButton;
class QTreeWidget;

// The backups of the journal, newest first, with the moment each was made, its number of days
// and its newest day; Restore (or a double click) chooses one. Choosing loads nothing: the
// caller reads chosenPath() after an accepted exec().
class RestoreDialog : public QDialog
{
    Q_OBJECT
public:
    RestoreDialog(const QList<BackupSummary> &backups, const Preferences &preferences, QWidget *parent = nullptr);

    // The backup chosen; empty when none is.
    QString chosenPath() const;

private:
    void applyTexts();
    void fillList();

    const Preferences &m_preferences;
    QList<BackupSummary> m_backups;
    QLabel *m_promptLabel;
    QTreeWidget *m_backupList;
    QPushButton *m_restoreButton;
    QPushButton *m_cancelButton;
};

#pragma once

#include "journal/import/importbatch.h"
#include "journal/journalday.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class ImportPreviewModel;
class Journal;
class Preferences;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeView;
class QTreeWidget;

// What an import of files would do, before anything changes: the days and trips it adds (their
// kinds can be changed), the days it leaves out as already in the journal, and every line of the
// files that could not be read, with its reason. More files or a folder can be added. Importing
// changes nothing here: the caller hands added() and changed() to the document after an accepted
// exec().
class ImportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    // Reads files for the preview, in the order of the paths; it may ask the user about a file
    // (a CSV file's columns).
    using Reader = std::function<QList<ImportSource>(const QStringList &paths, QWidget *parent)>;

    ImportPreviewDialog(
        const Journal &journal, const Preferences &preferences, Reader reader, QWidget *parent = nullptr);
    ~ImportPreviewDialog() override;

    // Files read; the preview shows them with those before, planned together.
    void addSources(const QList<ImportSource> &sources);

    // Days of dates the journal does not hold, and days it holds with the new trips added.
    QList<JournalDay> added() const;
    QList<JournalDay> changed() const;

    // The file dialogs of an import: the files chosen (several at once), or those of a folder
    // and the folders within it that the import reads. Empty when the user cancelled; a folder
    // without such files is said so.
    static QStringList chooseFiles(const Preferences &preferences, QWidget *parent);
    static QStringList chooseFolder(const Preferences &preferences, QWidget *parent);
    // The files of the folder (and below it) whose names end as those the import reads, in
    // name order.
    static QStringList filesInFolder(const QString &folder);

private:
    void applyTexts();
    // The counts in the summary and the tabs, and what can be done with them.
    void showCounts();
    void replan();
    void addFiles(bool folder);
    void setSelectedKind();

    const Journal &m_journal;
    const Preferences &m_preferences;
    Reader m_reader;
    QList<ImportSource> m_sources;
    qsizetype m_skipped = 0;
    qsizetype m_problems = 0;

    ImportPreviewModel *m_model;
    QLabel *m_summaryLabel;
    QLabel *m_readingsLabel;
    QTabWidget *m_tabs;
    QTreeView *m_addedView;
    QTreeWidget *m_skippedList;
    QTreeWidget *m_problemList;
    QLabel *m_kindLabel;
    QComboBox *m_kindCombo;
    QPushButton *m_setKindButton;
    QPushButton *m_addFilesButton;
    QPushButton *m_addFolderButton;
    QPushButton *m_importButton;
    QPushButton *m_cancelButton;
};

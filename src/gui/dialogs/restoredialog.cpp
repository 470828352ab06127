#include "gui/dialogs/restoredialog.h"

#include "core/preferences.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "journal/journaldisplay.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { SavedColumn, DaysColumn, NewestColumn, NoteColumn, ColumnCount };

constexpr int pathRole = Qt::UserRole;

} // namespace

RestoreDialog::RestoreDialog(const QList<BackupSummary> &backups, const Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
    , m_backups(backups)
    , m_promptLabel(named<QLabel>(QStringLiteral("promptLabel"), this))
    , m_backupList(named<QTreeWidget>(QStringLiteral("backupList"), this))
    , m_restoreButton(named<QPushButton>(QStringLiteral("restoreButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("RestoreDialog"));
    m_promptLabel->setWordWrap(true);
    m_backupList->setColumnCount(ColumnCount);
    m_backupList->setRootIsDecorated(false);
    m_backupList->setUniformRowHeights(true);
    m_backupList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_backupList->setAllColumnsShowFocus(true);
    m_restoreButton->setDefault(true);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_restoreButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_promptLabel);
    layout->addWidget(m_backupList);
    layout->addWidget(buttons);

    connect(m_restoreButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_backupList, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_backupList, &QTreeWidget::itemSelectionChanged, this,
        [this] { m_restoreButton->setEnabled(!m_backupList->selectedItems().isEmpty()); });

    applyTexts();
    fillList();
    const int textWidth = fontMetrics().averageCharWidth() * 80;
    m_promptLabel->setMinimumWidth(textWidth);
    resize(textWidth + 40, fontMetrics().height() * 20);
}

QString RestoreDialog::chosenPath() const
{
    const QList<QTreeWidgetItem *> selected = m_backupList->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->data(SavedColumn, pathRole).toString();
}

void RestoreDialog::applyTexts()
{
    setWindowTitle(uiText(m_preferences, TextId::RestoreCaption));
    m_promptLabel->setText(uiText(m_preferences, TextId::RestorePrompt));
    m_backupList->setHeaderLabels(
        { uiText(m_preferences, TextId::RestoreSavedColumn), uiText(m_preferences, TextId::RestoreDaysColumn),
            uiText(m_preferences, TextId::RestoreNewestColumn), uiText(m_preferences, TextId::RestoreNoteColumn) });
    // The list is named as the window, the prompt above it tells what to do with it.
    m_backupList->setAccessibleName(windowTitle());
    m_backupList->setAccessibleDescription(m_promptLabel->text());
    m_restoreButton->setText(Mnemonics::marked(m_preferences, TextId::RestoreButton));
    m_cancelButton->setText(Mnemonics::marked(m_preferences, TextId::RestoreCancel));
}

void RestoreDialog::fillList()
{
    for (const BackupSummary &summary : m_backups) {
        auto *row = new QTreeWidgetItem(m_backupList);
        // The same date form as the day list, to the second: several saves can fall in one minute.
        // When that version was saved; a copy that does not know it shows when it was taken.
        const QDateTime saved = summary.versionSavedAt.isValid() ? summary.versionSavedAt : summary.backup.savedAt;
        row->setText(SavedColumn, saved.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        row->setData(SavedColumn, pathRole, summary.backup.path);
        row->setToolTip(SavedColumn, summary.backup.path);
        if (summary.readable) {
            row->setText(DaysColumn, QString::number(summary.days));
            if (summary.newestDay)
                row->setText(NewestColumn, journalDateText(*summary.newestDay));
        }
        row->setTextAlignment(DaysColumn, Qt::AlignRight | Qt::AlignVCenter);
        QString note;
        if (!summary.readable)
            note = uiText(m_preferences, TextId::RestoreUnreadableNote);
        else if (summary.backup.kind == JournalBackups::Kind::Damaged)
            note = uiText(m_preferences, TextId::RestoreDamagedNote);
        else if (summary.backup.kind == JournalBackups::Kind::Outside)
            note = uiText(m_preferences, TextId::RestoreOutsideNote);
        row->setText(NoteColumn, note);
    }
    for (int column = 0; column < NoteColumn; ++column)
        m_backupList->resizeColumnToContents(column);
    if (QTreeWidgetItem *newest = m_backupList->topLevelItem(0))
        m_backupList->setCurrentItem(newest);
    m_restoreButton->setEnabled(!m_backupList->selectedItems().isEmpty());
}

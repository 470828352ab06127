#include "gui/dialogs/importpreviewdialog.h"

#include "core/preferences.h"
#include "gui/dialogs/importpreviewmodel.h"
#include "gui/filedialogs.h"
#include "gui/importsupport.h"
#include "gui/messages.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "gui/windowfit.h"
#include "journal/journal.h"
#include "journal/journaldisplay.h"
#include "journal/numberformat.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum Tab { AddedTab, SkippedTab, ProblemsTab };

// A folder of a whole archive (a phone's timeline export) holds files of many years; more than
// any import needs are not gathered.
constexpr qsizetype maximumFolderFiles = 20000;

const QStringList importedSuffixes { QStringLiteral("gpx"), QStringLiteral("json"), QStringLiteral("csv"),
    QStringLiteral("txt") };

int dateKey(const JournalDay &day)
{
    return day.year * 10000 + day.month * 100 + day.day;
}

// The kinds as a list in the cells of the kind column.
class KindDelegate : public QStyledItemDelegate
{
public:
    KindDelegate(std::array<QString, 3> names, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_names(std::move(names))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != ImportPreviewModel::KindColumn)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        for (const QString &name : m_names)
            combo->addItem(name);
        combo->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(index.data(Qt::EditRole).toInt());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            model->setData(index, combo->currentIndex());
    }

private:
    std::array<QString, 3> m_names;
};

} // namespace

ImportPreviewDialog::ImportPreviewDialog(
    const Journal &journal, const Preferences &preferences, Reader reader, QWidget *parent)
    : QDialog(parent)
    , m_journal(journal)
    , m_preferences(preferences)
    , m_reader(std::move(reader))
    , m_summaryLabel(named<QLabel>(QStringLiteral("summaryLabel"), this))
    , m_readingsLabel(named<QLabel>(QStringLiteral("readingsLabel"), this))
    , m_tabs(named<QTabWidget>(QStringLiteral("tabs"), this))
    , m_addedView(named<QTreeView>(QStringLiteral("addedView"), this))
    , m_skippedList(named<QTreeWidget>(QStringLiteral("skippedList"), this))
    , m_problemList(named<QTreeWidget>(QStringLiteral("problemList"), this))
    , m_kindLabel(named<QLabel>(QStringLiteral("kindLabel"), this))
    , m_kindCombo(named<QComboBox>(QStringLiteral("kindCombo"), this))
    , m_setKindButton(named<QPushButton>(QStringLiteral("setKindButton"), this))
    , m_addFilesButton(named<QPushButton>(QStringLiteral("addFilesButton"), this))
    , m_addFolderButton(named<QPushButton>(QStringLiteral("addFolderButton"), this))
    , m_importButton(named<QPushButton>(QStringLiteral("importButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("ImportPreviewDialog"));
    const auto text = [this](TextId id) { return uiText(m_preferences, id); };
    const std::array<QString, 3> kinds { text(TextId::TripBusiness), text(TextId::TripPrivate),
        text(TextId::TripCommute) };
    m_model = new ImportPreviewModel(
        { { text(TextId::CsvDate), text(TextId::TripTime), text(TextId::CsvRoute), text(TextId::TripDistance),
              text(TextId::TripKindHeading), text(TextId::ImportFileColumn), text(TextId::ImportNoteColumn) },
            kinds, text(TextId::ImportExtendsNote), m_preferences.unitWord(), text(TextId::MappingNone) },
        this);
    m_addedView->setModel(m_model);
    m_addedView->setItemDelegate(new KindDelegate(kinds, m_addedView));
    m_addedView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_addedView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_addedView->setAllColumnsShowFocus(true);
    m_addedView->setUniformRowHeights(true);
    m_addedView->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    for (QTreeWidget *list : { m_skippedList, m_problemList }) {
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAllColumnsShowFocus(true);
    }
    m_summaryLabel->setWordWrap(true);
    m_readingsLabel->setWordWrap(true);
    for (const QString &kind : kinds)
        m_kindCombo->addItem(kind);
    m_kindLabel->setBuddy(m_kindCombo);
    m_importButton->setDefault(true);

    m_tabs->addTab(m_addedView, QString());
    m_tabs->addTab(m_skippedList, QString());
    m_tabs->addTab(m_problemList, QString());

    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(m_kindLabel);
    kindRow->addWidget(m_kindCombo);
    kindRow->addWidget(m_setKindButton);
    kindRow->addStretch();

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_importButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    // More files on the left, apart from what closes the dialog.
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_addFilesButton);
    buttonRow->addWidget(m_addFolderButton);
    buttonRow->addStretch();
    buttonRow->addWidget(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summaryLabel);
    layout->addWidget(m_readingsLabel);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(kindRow);
    layout->addLayout(buttonRow);

    connect(m_importButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_setKindButton, &QPushButton::clicked, this, &ImportPreviewDialog::setSelectedKind);
    connect(m_addFilesButton, &QPushButton::clicked, this, [this] { addFiles(false); });
    connect(m_addFolderButton, &QPushButton::clicked, this, [this] { addFiles(true); });
    connect(m_addedView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_setKindButton->setEnabled(m_model->newTripCount() > 0 && m_addedView->selectionModel()->hasSelection());
    });

    applyTexts();
    replan();
    const int charWidth = fontMetrics().averageCharWidth();
    WindowFit::resizeWithin(this, QSize(charWidth * 150, fontMetrics().height() * 32));
}

ImportPreviewDialog::~ImportPreviewDialog() = default;

void ImportPreviewDialog::addSources(const QList<ImportSource> &sources)
{
    m_sources.append(sources);
    replan();
}

QList<JournalDay> ImportPreviewDialog::added() const
{
    return m_model->added();
}

QList<JournalDay> ImportPreviewDialog::changed() const
{
    return m_model->changed();
}

void ImportPreviewDialog::replan()
{
    const DistanceUnit unit = distanceUnitOf(m_preferences.unitWord());
    const qint64 start = lastReading(m_journal);
    const QList<ImportSource> &sources = m_sources;
    const ImportPlan plan = planSources(m_journal, sources, start, unit);

    QHash<int, QStringList> files;
    bool chained = false;
    for (const ImportSource &source : sources) {
        const QString name = QFileInfo(source.path).fileName();
        chained = chained || (source.chained && !source.result.days.isEmpty());
        for (const JournalDay &day : source.result.days) {
            QStringList &names = files[dateKey(day)];
            if (!names.contains(name))
                names.append(name);
        }
    }
    m_model->setPlan(plan, m_journal, files, unit);
    m_addedView->expandAll();
    for (int column = 0; column < ImportPreviewModel::NoteColumn; ++column)
        m_addedView->resizeColumnToContents(column);

    const auto text = [this](TextId id) { return uiText(m_preferences, id); };
    const QString unitWord = m_preferences.unitWord();
    m_skippedList->clear();
    for (const bool conflict : { false, true }) {
        for (const JournalDay &day : conflict ? plan.conflicts : plan.duplicates) {
            auto *row = new QTreeWidgetItem(m_skippedList);
            row->setText(0, journalDateText(day));
            if (day.distance >= 0)
                row->setText(1, NumberFormat::toString(day.distance) + u' ' + unitWord);
            row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            row->setText(2, QString(day.route).replace(u'\n', u' '));
            row->setText(3, files.value(dateKey(day)).join(QStringLiteral(", ")));
            row->setText(4, text(conflict ? TextId::ImportConflictNote : TextId::ImportDuplicateNote));
        }
    }
    m_skipped = plan.duplicates.size() + plan.conflicts.size();

    m_problemList->clear();
    m_problems = 0;
    for (const ImportSource &source : sources) {
        const QString name = QFileInfo(source.path).fileName();
        for (const ImportProblem &problem : source.result.problems) {
            auto *row = new QTreeWidgetItem(m_problemList);
            row->setText(0, name);
            row->setToolTip(0, source.path);
            if (problem.line > 0)
                row->setText(1, QString::number(problem.line));
            row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            row->setText(2, importProblemText(problem, m_preferences.language()));
        }
        if (const qsizetype more = source.result.problemCount - source.result.problems.size(); more > 0) {
            auto *row = new QTreeWidgetItem(m_problemList);
            row->setText(0, name);
            row->setText(2, text(TextId::CommandLineMoreProblems).arg(name).arg(more));
        }
        m_problems += source.result.problemCount;
    }
    for (QTreeWidget *list : { m_skippedList, m_problemList }) {
        for (int column = 0; column + 1 < list->columnCount(); ++column)
            list->resizeColumnToContents(column);
    }
    m_readingsLabel->setVisible(chained);
    m_readingsLabel->setText(
        start > 0 ? text(TextId::ImportReadingsNote).arg(readingText(start)) : text(TextId::ImportNoReadingsNote));
    showCounts();
    // What there is to see: the days to add, else why there are none.
    m_tabs->setCurrentIndex(m_model->dayCount() > 0 ? AddedTab : m_problems > 0 ? ProblemsTab : SkippedTab);
}

void ImportPreviewDialog::applyTexts()
{
    const auto text = [this](TextId id) { return uiText(m_preferences, id); };
    const auto marked = [this](TextId id) { return Mnemonics::marked(m_preferences, id); };
    setWindowTitle(text(TextId::ImportCaption));
    m_tabs->setAccessibleName(windowTitle());
    m_addedView->setAccessibleName(text(TextId::ImportAddedName));
    m_skippedList->setAccessibleName(text(TextId::ImportSkippedName));
    m_problemList->setAccessibleName(text(TextId::ImportProblemsName));
    m_skippedList->setHeaderLabels({ text(TextId::CsvDate), text(TextId::TripDistance), text(TextId::CsvRoute),
        text(TextId::ImportFileColumn), text(TextId::ImportNoteColumn) });
    m_problemList->setHeaderLabels(
        { text(TextId::ImportFileColumn), text(TextId::ImportLineColumn), text(TextId::ImportReasonColumn) });
    m_kindLabel->setText(marked(TextId::ImportKindLabel));
    m_setKindButton->setText(marked(TextId::ImportSetKind));
    m_addFilesButton->setText(marked(TextId::ImportAddFiles));
    m_addFolderButton->setText(marked(TextId::ImportAddFolder));
    m_importButton->setText(marked(TextId::ImportButton));
    m_cancelButton->setText(marked(TextId::ImportCancel));
}

void ImportPreviewDialog::showCounts()
{
    const auto marked = [this](TextId id) { return Mnemonics::marked(m_preferences, id); };
    m_summaryLabel->setText(uiText(m_preferences, TextId::ImportSummary)
                                .arg(m_model->dayCount())
                                .arg(m_model->newTripCount())
                                .arg(NumberFormat::toString(m_model->addedDistance()) + u' ' + m_preferences.unitWord())
                                .arg(m_skipped)
                                .arg(m_problems));
    m_tabs->setTabText(AddedTab, marked(TextId::ImportAddedTab).arg(m_model->dayCount()));
    m_tabs->setTabText(SkippedTab, marked(TextId::ImportSkippedTab).arg(m_skipped));
    m_tabs->setTabText(ProblemsTab, marked(TextId::ImportProblemsTab).arg(m_problems));
    m_importButton->setEnabled(m_model->dayCount() > 0);
    const bool trips = m_model->newTripCount() > 0;
    m_kindCombo->setEnabled(trips);
    m_setKindButton->setEnabled(trips && m_addedView->selectionModel()->hasSelection());
}

void ImportPreviewDialog::addFiles(bool folder)
{
    const QStringList paths = folder ? chooseFolder(m_preferences, this) : chooseFiles(m_preferences, this);
    if (!paths.isEmpty())
        addSources(m_reader(paths, this));
}

void ImportPreviewDialog::setSelectedKind()
{
    m_model->setKind(m_addedView->selectionModel()->selectedRows(), TripKind(m_kindCombo->currentIndex()));
}

QStringList ImportPreviewDialog::chooseFiles(const Preferences &preferences, QWidget *parent)
{
    FileDialogs::OpenRequest request;
    request.caption = uiText(preferences, TextId::ImportChooseFiles);
    request.folder = FileDialogs::importFolder();
    request.filters
        = QStringList { uiText(preferences, TextId::ImportFileFilter), uiText(preferences, TextId::ImportAllFiles) };
    const QStringList paths = FileDialogs::openFileNames(request, parent);
    if (!paths.isEmpty())
        FileDialogs::rememberImportFolder(QFileInfo(paths.front()).absolutePath());
    return paths;
}

QStringList ImportPreviewDialog::chooseFolder(const Preferences &preferences, QWidget *parent)
{
    FileDialogs::OpenRequest request;
    request.caption = uiText(preferences, TextId::ImportChooseFolder);
    request.folder = FileDialogs::importFolder();
    request.folderOnly = true;
    const QStringList chosen = FileDialogs::openFileNames(request, parent);
    if (chosen.isEmpty())
        return {};
    FileDialogs::rememberImportFolder(chosen.front());
    const QStringList files = filesInFolder(chosen.front());
    if (files.isEmpty())
        Messages::inform(
            uiText(preferences, TextId::ImportNoFilesInFolder).arg(QDir::toNativeSeparators(chosen.front())));
    return files;
}

QStringList ImportPreviewDialog::filesInFolder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (it.hasNext() && files.size() < maximumFolderFiles) {
        const QString path = it.next();
        if (importedSuffixes.contains(QFileInfo(path).suffix().toLower()))
            files.append(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

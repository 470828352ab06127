#include "gui/main/journalbrowser.h"

#include "core/preferences.h"
#include "document/journaldocument.h"
#include "gui/accessibility.h"
#include "gui/main/daylistmodel.h"
#include "gui/main/daylistview.h"
#include "gui/main/journaltreemodel.h"
#include "gui/main/mainlayout.h"
#include "gui/main/maintotals.h"
#include "gui/mnemonics.h"
#include "gui/twips.h"
#include "gui/uitext.h"

#include <QApplication>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace {

QFrame *makeLine(const QString &name, QPalette::ColorRole role, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(role);
    return line;
}

} // namespace

JournalBrowser::JournalBrowser(
    const JournalDocument &document, const Preferences &preferences, QLabel *yearPanel, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_preferences(preferences)
{
    setObjectName(QStringLiteral("client"));
    buildControls();
    m_totals = std::make_unique<MainTotals>(document.journal(), preferences, yearPanel, m_monthTotalLabel);
    m_treeModel->setToolTipProvider([this](qint16 year, qint16 month) { return m_totals->nodeToolTip(year, month); });

    // After the models, which follow the document by themselves: the day a change concerns is
    // listed and selected, whoever made the change (a dialog, undo, a load).
    connect(&m_document, &JournalDocument::dayAdded, this,
        [this](DayDate date) { showDay(date.year, date.month, date.day); });
    connect(&m_document, &JournalDocument::dayChanged, this,
        [this](DayDate, DayDate to) { showDay(to.year, to.month, to.day); });
    connect(&m_document, &JournalDocument::dayRemoved, this, &JournalBrowser::dayLeft);
    connect(&m_document, &JournalDocument::reset, this, &JournalBrowser::refreshTree);
    // The vehicle's rates price the totals, whoever changed them (the dialog, undo).
    connect(&m_document, &JournalDocument::vehicleChanged, this, &JournalBrowser::repriceTotals);
    applyTexts();
    m_monthTotalLabel->clear();
    refreshTree();
}

JournalBrowser::~JournalBrowser() = default;

void JournalBrowser::buildControls()
{
    m_upperLine = makeLine(QStringLiteral("upperLine"), QPalette::Dark, this);
    m_lowerLine = makeLine(QStringLiteral("lowerLine"), QPalette::Base, this);
    Accessibility::markDecorative(m_upperLine);
    Accessibility::markDecorative(m_lowerLine);

    m_treeModel = new JournalTreeModel(this);
    m_treeModel->observe(m_document);
    m_yearMonthTree = new QTreeView(this);
    m_yearMonthTree->setObjectName(QStringLiteral("yearMonthTree"));
    m_yearMonthTree->setHeaderHidden(true);
    m_yearMonthTree->setUniformRowHeights(true);
    m_yearMonthTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_yearMonthTree->setModel(m_treeModel);

    m_dateHeading = new QLabel(this);
    m_dateHeading->setObjectName(QStringLiteral("dateHeadingLabel"));
    m_unitHeading = new QLabel(this);
    m_unitHeading->setObjectName(QStringLiteral("unitHeadingLabel"));
    // Distances stand right-aligned in their column, so their unit does too.
    m_unitHeading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_routeHeading = new QLabel(this);
    m_routeHeading->setObjectName(QStringLiteral("routeHeadingLabel"));

    m_dayModel = new DayListModel(this);
    m_dayModel->observe(m_document);
    m_dayList = new DayListView(this);
    m_dayList->setObjectName(QStringLiteral("dayList"));
    m_dayList->setModel(m_dayModel);
    // A new desktop font moves the list's columns, and may widen the tree.
    connect(m_dayList, &DayListView::columnsMoved, this, &JournalBrowser::layoutControls);

    m_monthTotalLabel = new QLabel(this);
    m_monthTotalLabel->setObjectName(QStringLiteral("monthTotalLabel"));
    QFont bold = m_monthTotalLabel->font();
    bold.setBold(true);
    m_monthTotalLabel->setFont(bold);

    m_deleteButton = new QPushButton(this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_editButton = new QPushButton(this);
    m_editButton->setObjectName(QStringLiteral("editButton"));
    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(QStringLiteral("addButton"));

    // The user's clicks and arrow keys; selections made by the code are guarded.
    connect(m_yearMonthTree, &QAbstractItemView::clicked, this, &JournalBrowser::nodeClicked);
    connect(
        m_yearMonthTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &node) {
            if (!m_selectingNode && !m_treeModel->isUpdating())
                nodeClicked(node);
        });
    connect(m_dayList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &JournalBrowser::dayListClicked);
    connect(m_yearMonthTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &JournalBrowser::refreshYearTotal);

    // Reading order: the tree, the days, then the buttons from left to right.
    setTabOrder(m_yearMonthTree, m_dayList);
    setTabOrder(m_dayList, m_deleteButton);
    setTabOrder(m_deleteButton, m_editButton);
    setTabOrder(m_editButton, m_addButton);
}

void JournalBrowser::applyTexts()
{
    const auto marked = [this](TextId id) { return Mnemonics::marked(m_preferences, id); };
    m_dateHeading->setText(uiText(m_preferences, TextId::DateHeading));
    m_unitHeading->setText(m_preferences.unitWord());
    m_routeHeading->setText(uiText(m_preferences, TextId::RouteHeading));
    m_deleteButton->setText(marked(TextId::Delete));
    m_editButton->setText(marked(TextId::EditButton));
    m_addButton->setText(marked(TextId::AddButton));
    // The tree and the list have no caption on screen; the headings over the list are its
    // columns, which its rows give with each value.
    m_yearMonthTree->setAccessibleName(uiText(m_preferences, TextId::YearsAndMonthsName));
    m_dayList->setAccessibleName(uiText(m_preferences, TextId::DaysName));
    m_dayList->setAccessibleDescription(uiText(m_preferences, TextId::DaysDescription));
    m_dayModel->setHeadings({ uiText(m_preferences, TextId::DateHeading), m_preferences.unitWord(),
        uiText(m_preferences, TextId::RouteHeading) });
    m_dayModel->setUnitWord(m_preferences.unitWord());
    m_dayModel->setMismatchNote(uiText(m_preferences, TextId::TripsDoNotAddUp));
    refreshYearTotal();
    layoutControls(); // the buttons fit their captions
}

void JournalBrowser::applySettings()
{
    // The rest of the total keeps its language until a month is listed again.
    m_totals->retitleMonth();
    refreshYearTotal();
}

void JournalBrowser::repriceTotals()
{
    refreshYearTotal();
    const auto [year, month] = listedMonth();
    if (year != 0)
        m_totals->showMonth(m_dayModel->listedTotal(), year, month);
}

std::optional<JournalDay> JournalBrowser::selectedDay() const
{
    const QModelIndexList selected = m_dayList->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    return m_dayModel->day(selected.front().row());
}

std::pair<qint16, qint16> JournalBrowser::listedMonth() const
{
    if (m_dayModel->rowCount() == 0)
        return { 0, 0 };
    return { m_dayModel->day(0).year, m_dayModel->day(0).month };
}

qint16 JournalBrowser::chosenYear() const
{
    const QModelIndex node = m_yearMonthTree->currentIndex();
    return node.isValid() ? static_cast<qint16>(node.data(JournalTreeModel::YearRole).toInt()) : 0;
}

void JournalBrowser::refreshYearTotal()
{
    // Tool tips are asked for when they show; only the panel shows a total all the time.
    if (m_totals)
        m_totals->showYear(chosenYear());
}

void JournalBrowser::refreshTree()
{
    // The tree follows the document by itself; the newest month is listed, its year opened.
    // Years the user had opened stay open.
    m_dayModel->clear();
    refreshYearTotal();
    const QModelIndex newestMonth = m_treeModel->index(0, 0, m_treeModel->index(0, 0));
    if (!newestMonth.isValid()) {
        // An empty journal has no month to total; a total left from before would be wrong.
        m_totals->clearMonth();
        return;
    }
    m_selectingNode = true;
    m_yearMonthTree->expand(newestMonth.parent());
    m_yearMonthTree->setCurrentIndex(newestMonth);
    m_selectingNode = false;
    m_yearMonthTree->scrollTo(newestMonth);
    showMonth(static_cast<qint16>(newestMonth.data(JournalTreeModel::YearRole).toInt()),
        static_cast<qint16>(newestMonth.data(JournalTreeModel::MonthRole).toInt()));
}

void JournalBrowser::showMonth(qint16 year, qint16 month)
{
    // The month's lines that stay are kept, so that only what changed is repainted; no line is
    // selected afterwards, and the buttons are left as they are.
    m_listingMonth = true;
    m_dayModel->listMonth(year, month);
    m_dayList->selectionModel()->clear();
    m_listingMonth = false;
    if (m_dayModel->rowCount() == 0)
        m_totals->clearMonth();
    else
        m_totals->showMonth(m_dayModel->listedTotal(), year, month);
}

void JournalBrowser::selectMonthNode(qint16 year, qint16 month)
{
    const QModelIndex node = m_treeModel->monthIndex(year, month);
    m_selectingNode = true;
    if (node.isValid()) {
        m_yearMonthTree->expand(node.parent());
        m_yearMonthTree->setCurrentIndex(node);
        m_yearMonthTree->scrollTo(node);
    } else {
        // The month is gone (its last day deleted): no node stands for what is listed.
        m_yearMonthTree->selectionModel()->clear();
    }
    m_selectingNode = false;
}

void JournalBrowser::selectDay(qint16 day)
{
    const int row = m_dayModel->rowOfDay(day);
    if (row < 0)
        return;
    const QModelIndex line = m_dayModel->index(row, DayListModel::DateColumn);
    m_dayList->setCurrentIndex(line); // selects the line: the list's selection behaviour follows
    m_dayList->scrollTo(line);
}

void JournalBrowser::nodeClicked(const QModelIndex &node)
{
    if (!node.isValid())
        return;
    if (!JournalTreeModel::isMonth(node)) {
        // A year: nothing to list. Edit and Delete keep their state.
        m_dayModel->clear();
        m_totals->clearMonth();
        return;
    }
    showMonth(static_cast<qint16>(node.data(JournalTreeModel::YearRole).toInt()),
        static_cast<qint16>(node.data(JournalTreeModel::MonthRole).toInt()));
    emit daySelected(false);
}

void JournalBrowser::dayListClicked()
{
    if (m_listingMonth)
        return;
    emit daySelected(m_dayList->selectionModel()->hasSelection());
}

void JournalBrowser::showDay(qint16 year, qint16 month, qint16 day)
{
    refreshYearTotal();
    showMonth(year, month);
    selectMonthNode(year, month);
    selectDay(day);
}

void JournalBrowser::dayLeft(DayDate date)
{
    refreshYearTotal();
    // The month the day left, even with no day left in it.
    showMonth(date.year, date.month);
    selectMonthNode(date.year, date.month);
}

void JournalBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void JournalBrowser::layoutControls()
{
    if (window()->isMinimized())
        return;
    const qreal dpiX = logicalDpiX();
    const qreal dpiY = logicalDpiY();
    const QSize client(Twips::toTwips(width(), dpiX), Twips::toTwips(height(), dpiY));
    const MainLayout::Geometry g = MainLayout::forWindow(MainLayout::outerFromClient(client));

    // Edges are converted rather than sizes, so that controls sharing an edge keep sharing it.
    auto place = [dpiX, dpiY](QWidget *widget, const QRect &twips) {
        const int left = Twips::toPixels(twips.left(), dpiX);
        const int top = Twips::toPixels(twips.top(), dpiY);
        widget->setGeometry(left, top, Twips::toPixels(twips.left() + twips.width(), dpiX) - left,
            Twips::toPixels(twips.top() + twips.height(), dpiY) - top);
    };
    place(m_yearMonthTree, g.tree);
    place(m_dateHeading, g.dateHeading);
    place(m_unitHeading, g.unitHeading);
    place(m_routeHeading, g.routeHeading);
    place(m_dayList, g.list);
    place(m_monthTotalLabel, g.total);
    place(m_deleteButton, g.deleteButton);
    place(m_editButton, g.editButton);
    place(m_addButton, g.addButton);
    widenTreeForFont();
    // A caption in the platform's font can be wider than the designed button; such a button
    // grows to its caption and moves the next one along, keeping the designed gap.
    const int gap = m_editButton->x() - (m_deleteButton->x() + m_deleteButton->width());
    int buttonLeft = m_deleteButton->x();
    for (QPushButton *button : { m_deleteButton, m_editButton, m_addButton }) {
        const int caption = button->fontMetrics().horizontalAdvance(button->text())
            + 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
            + 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int width = std::max(button->width(), caption);
        button->setGeometry(buttonLeft, button->y(), width, button->height());
        buttonLeft += width + gap;
    }

    const int lineThickness = std::max(1, Twips::toPixels(15, dpiY));
    const QRect upper(g.lineLeft, g.upperLineTop, g.lineRight - g.lineLeft, 0);
    const QRect lower(g.lineLeft, g.lowerLineTop, g.lineRight - g.lineLeft, 0);
    place(m_upperLine, upper);
    place(m_lowerLine, lower);
    m_upperLine->resize(m_upperLine->width(), lineThickness);
    m_lowerLine->resize(m_lowerLine->width(), lineThickness);

    alignHeadings();
}

// With a desktop font larger than the one the window was designed for, the tree grows to its
// month names and the list, its headings, total and buttons move right by as much.
void JournalBrowser::widenTreeForFont()
{
    if (!DayListView::largerThanUsual(QApplication::font()))
        return;
    // The widest month name (or year), behind the branch marks of its level.
    const QAbstractItemModel *tree = m_yearMonthTree->model();
    const QFontMetrics metrics = m_yearMonthTree->fontMetrics();
    const int indent = m_yearMonthTree->indentation();
    int contents = 0;
    for (int y = 0; y < tree->rowCount(); ++y) {
        const QModelIndex year = tree->index(y, 0);
        contents = std::max(contents, indent + metrics.horizontalAdvance(year.data().toString()));
        for (int m = 0; m < tree->rowCount(year); ++m)
            contents
                = std::max(contents, 2 * indent + metrics.horizontalAdvance(tree->index(m, 0, year).data().toString()));
    }
    const QScrollBar *scroll = m_yearMonthTree->verticalScrollBar();
    const int needed = contents + 2 * metrics.averageCharWidth() + 2 * m_yearMonthTree->frameWidth()
        + (scroll->isVisible() ? scroll->width() : 0);
    // The list keeps at least half of the room it was given.
    const int extra = std::min(needed - m_yearMonthTree->width(), m_dayList->width() / 2);
    if (extra <= 0)
        return;
    m_yearMonthTree->resize(m_yearMonthTree->width() + extra, m_yearMonthTree->height());
    for (QWidget *moved : { static_cast<QWidget *>(m_dayList), static_cast<QWidget *>(m_monthTotalLabel) })
        moved->setGeometry(moved->x() + extra, moved->y(), moved->width() - extra, moved->height());
    for (QWidget *moved : { m_deleteButton, m_editButton, m_addButton })
        moved->move(moved->x() + extra, moved->y());
}

// The headings stand over the list's character columns, wherever the list's font and frame
// put them: the date over the first column, the unit right-aligned over the distances, the
// route over the routes.
void JournalBrowser::alignHeadings()
{
    // The viewport sits inside the list's frame (the list shows no header).
    const qreal textLeft = m_dayList->x() + m_dayList->frameWidth();
    auto column = [&](int index) { return qRound(textLeft + m_dayList->characterX(index)); };

    const int listRight = m_dayList->geometry().right();
    const int dateEnd = DayListView::dateStart + DayListView::dateLength;
    m_dateHeading->setGeometry(column(DayListView::dateStart), m_dateHeading->y(),
        column(dateEnd) - column(DayListView::dateStart), m_dateHeading->height());
    m_unitHeading->setGeometry(column(dateEnd), m_unitHeading->y(), column(DayListView::distanceEnd) - column(dateEnd),
        m_unitHeading->height());
    m_routeHeading->setGeometry(column(DayListView::routeStart), m_routeHeading->y(),
        std::max(0, listRight + 1 - column(DayListView::routeStart)), m_routeHeading->height());
}

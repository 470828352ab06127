/*
 * Lets the user settle the days on which two versions of a journal differ. The rows of the day
 * list, the conflicts of m_merge and the entries of m_choices run in the same order, so one index
 * serves all three. Selecting a day runs showConflict(), which fills both sides through fillSide()
 * and checks the button of the stored choice; clicking a button runs choose(), which stores the
 * new choice and updates the day's row. m_current links the two, as it names the conflict the
 * buttons act on.
 */
#include "gui/dialogs/mergedialog.h"

#include "core/preferences.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "gui/windowfit.h"
#include "journal/journaldisplay.h"
#include "journal/numberformat.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum DayColumn { DayDateColumn, DayKeptColumn };
// The order has to match the headings listed in applyTexts(), and VisitedColumn has to stay last,
// because tripTree() takes the number of columns from it.
enum TripColumn {
    TimeColumn,
    StartColumn,
    EndColumn,
    DistanceColumn,
    KindColumn,
    FromColumn,
    ToColumn,
    PurposeColumn,
    VisitedColumn
};

// journalDateText() takes a whole day, so one is made with nothing but its date filled in.
QString dateText(const JournalDate &date)
{
    return journalDateText(JournalDay { date.year, date.month, date.day });
}

// A reading or a distance in km as the day dialog shows it, with the locale's separator.
QString kmText(qint64 tenths)
{
    // This counts on readingText() writing a point before the decimals; a text without a point
    // passes unchanged.
    return readingText(tenths).replace(u'.', NumberFormat::decimalSeparator());
}

// A flat table for reading: no branches and no selection, so the only choice made in the dialog's
// lists is that of the day. It has nine columns, TimeColumn (0) to VisitedColumn (8).
QTreeWidget *tripTree(const QString &name, QWidget *parent)
{
    auto *tree = named<QTreeWidget>(name, parent);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    tree->setColumnCount(VisitedColumn + 1);
    return tree;
}

} // namespace

// Each conflict starts as Ours, so merging without touching a button keeps our version of all the
// days. The two boxes are parents of the summaries and trip tables, so they must be initialised
// before them, which depends on the order of the members in the class.
MergeDialog::MergeDialog(
    const JournalMerge &merge, const Preferences &preferences, const QString &copyName, QWidget *parent)
    : QDialog(parent)
    , m_merge(merge)
    , m_preferences(preferences)
    , m_copyName(copyName)
    , m_choices(merge.conflicts().size(), MergeChoice::Ours)
    , m_promptLabel(named<QLabel>(QStringLiteral("promptLabel"), this))
    , m_dayList(named<QTreeWidget>(QStringLiteral("dayList"), this))
    , m_oursBox(named<QGroupBox>(QStringLiteral("oursBox"), this))
    , m_oursSummary(named<QLabel>(QStringLiteral("oursSummary"), m_oursBox))
    , m_oursTrips(tripTree(QStringLiteral("oursTrips"), m_oursBox))
    , m_theirsBox(named<QGroupBox>(QStringLiteral("theirsBox"), this))
    , m_theirsSummary(named<QLabel>(QStringLiteral("theirsSummary"), m_theirsBox))
    , m_theirsTrips(tripTree(QStringLiteral("theirsTrips"), m_theirsBox))
    , m_keepOurs(named<QRadioButton>(QStringLiteral("keepOurs"), this))
    , m_keepTheirs(named<QRadioButton>(QStringLiteral("keepTheirs"), this))
    , m_keepBoth(named<QRadioButton>(QStringLiteral("keepBoth"), this))
    , m_mergeButton(named<QPushButton>(QStringLiteral("mergeButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("MergeDialog"));
    m_promptLabel->setWordWrap(true);
    m_dayList->setColumnCount(DayKeptColumn + 1);
    m_dayList->setRootIsDecorated(false);
    m_dayList->setUniformRowHeights(true);
    m_dayList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dayList->setAllColumnsShowFocus(true);
    for (QLabel *summary : { m_oursSummary, m_theirsSummary }) {
        summary->setWordWrap(true);
        summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
        summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // Enter merges with the choices as they stand, unless another push button has the focus.
    m_mergeButton->setDefault(true);

    auto *choiceGroup = new QButtonGroup(this);
    // The ids are the MergeChoice values themselves, so the handler of idClicked can cast the id
    // straight back.
    choiceGroup->addButton(m_keepOurs, int(MergeChoice::Ours));
    choiceGroup->addButton(m_keepTheirs, int(MergeChoice::Theirs));
    choiceGroup->addButton(m_keepBoth, int(MergeChoice::Both));

    // The two versions side by side, each with its own way to keep it below.
    auto *sides = new QHBoxLayout;
    for (QGroupBox *box : { m_oursBox, m_theirsBox }) {
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(box == m_oursBox ? m_oursSummary : m_theirsSummary);
        boxLayout->addWidget(box == m_oursBox ? m_oursTrips : m_theirsTrips, 1);
        sides->addWidget(box, 1);
    }
    auto *choiceRow = new QHBoxLayout;
    choiceRow->addWidget(m_keepOurs);
    choiceRow->addWidget(m_keepTheirs);
    choiceRow->addWidget(m_keepBoth);
    choiceRow->addStretch();
    auto *versions = new QVBoxLayout;
    versions->addLayout(sides, 1);
    versions->addLayout(choiceRow);

    auto *body = new QHBoxLayout;
    body->addWidget(m_dayList);
    body->addLayout(versions, 1);

    // The roles decide where the platform's style places the buttons; the dialog is closed by the
    // clicked connections below.
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_mergeButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_promptLabel);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    connect(m_mergeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // idClicked comes from clicks, not from setChecked(), so showConflict() can check a button
    // without storing a choice.
    connect(choiceGroup, &QButtonGroup::idClicked, this, [this](int id) { choose(MergeChoice(id)); });
    // Without a current item the index is -1, which makes showConflict() disable the choices.
    connect(m_dayList, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { showConflict(item ? m_dayList->indexOfTopLevelItem(item) : -1); });

    // The rows keep the order of the conflicts. Sorting this list would break the shared index,
    // and choices would land on the wrong days. The second cell stays empty until applyTexts()
    // fills it.
    for (const DayConflict &conflict : m_merge.conflicts())
        new QTreeWidgetItem(m_dayList, { dateText(conflict.date), QString() });
    // This has to come after the rows exist, since it writes their kept texts, and before the
    // first day is selected, since fillSide() fits the columns to the headings too.
    applyTexts();
    // Selecting the first day emits currentItemChanged, which fills both sides; the connection
    // above must already be in place.
    if (QTreeWidgetItem *first = m_dayList->topLevelItem(0))
        m_dayList->setCurrentItem(first);

    // Sizes follow the font: at an average character width of 8 pixels the list is 256 pixels wide
    // and the dialog asks for a width of 1520.
    const int charWidth = fontMetrics().averageCharWidth();
    m_dayList->resizeColumnToContents(DayDateColumn);
    m_dayList->setFixedWidth(charWidth * 32);
    WindowFit::resizeWithin(this, QSize(charWidth * 190, fontMetrics().height() * 24));
}

// The order matters in places: the accessible names and the description are read back from the
// window title, the prompt and the box titles, so those are set first.
void MergeDialog::applyTexts()
{
    setWindowTitle(uiText(m_preferences, TextId::MergeTitle));
    // An empty copy name selects the prompt for a change from outside; otherwise the name goes
    // into the placeholder of the copy prompt.
    m_promptLabel->setText(m_copyName.isEmpty() ? uiText(m_preferences, TextId::MergeOutsidePrompt)
                                                : uiText(m_preferences, TextId::MergeCopyPrompt).arg(m_copyName));
    m_dayList->setHeaderLabels(
        { uiText(m_preferences, TextId::MergeDayHeading), uiText(m_preferences, TextId::MergeKeptHeading) });
    m_dayList->setAccessibleName(windowTitle());
    m_dayList->setAccessibleDescription(m_promptLabel->text());
    m_oursBox->setTitle(uiText(m_preferences, TextId::MergeOursTitle));
    m_theirsBox->setTitle(uiText(m_preferences, TextId::MergeTheirsTitle));
    QStringList headings;
    // One heading for each TripColumn value, in the same order: TripDistance is the fourth here
    // and DistanceColumn is 3. A column added to one must be added to the other at the same place.
    for (const TextId id : { TextId::TripTime, TextId::TripStartReading, TextId::TripEndReading, TextId::TripDistance,
             TextId::TripKindHeading, TextId::TripFrom, TextId::TripTo, TextId::TripPurpose, TextId::TripVisited })
        headings.append(uiText(m_preferences, id));
    m_oursTrips->setHeaderLabels(headings);
    m_theirsTrips->setHeaderLabels(headings);
    m_oursTrips->setAccessibleName(m_oursBox->title() + u": " + uiText(m_preferences, TextId::TripsName));
    m_theirsTrips->setAccessibleName(m_theirsBox->title() + u": " + uiText(m_preferences, TextId::TripsName));
    m_keepOurs->setText(Mnemonics::marked(m_preferences, TextId::MergeKeepOurs));
    m_keepTheirs->setText(Mnemonics::marked(m_preferences, TextId::MergeKeepTheirs));
    m_keepBoth->setText(Mnemonics::marked(m_preferences, TextId::MergeKeepBoth));
    m_mergeButton->setText(Mnemonics::marked(m_preferences, TextId::MergeButton));
    m_cancelButton->setText(Mnemonics::marked(m_preferences, TextId::MergeCancel));
    // at() needs a choice for each row, which holds because both were made from the same
    // conflicts.
    for (int i = 0; i < m_dayList->topLevelItemCount(); ++i)
        m_dayList->topLevelItem(i)->setText(DayKeptColumn, choiceText(m_choices.at(i)));
}

QString MergeDialog::choiceText(MergeChoice choice) const
{
    switch (choice) {
    case MergeChoice::Ours:
        return uiText(m_preferences, TextId::MergeKeptOurs);
    case MergeChoice::Theirs:
        return uiText(m_preferences, TextId::MergeKeptTheirs);
    case MergeChoice::Both:
        return uiText(m_preferences, TextId::MergeKeptBoth);
    }
    // Reached only by a value outside the three cases; the day's cell is then empty.
    return {};
}

// The index is stored even when it is out of range, so that choose() ignores clicks while no day
// is shown. In that case the buttons are disabled and both sides keep what they last showed.
void MergeDialog::showConflict(int index)
{
    m_current = index;
    const bool shown = index >= 0 && index < m_merge.conflicts().size();
    for (QWidget *choice : std::initializer_list<QWidget *> { m_keepOurs, m_keepTheirs, m_keepBoth })
        choice->setEnabled(shown);
    if (!shown)
        return;
    const DayConflict &conflict = m_merge.conflicts().at(index);
    // The same call with the sides swapped: each is compared with the other, so trips found on one
    // side only stand out there.
    fillSide(m_oursSummary, m_oursTrips, conflict.ours, conflict.theirs);
    fillSide(m_theirsSummary, m_theirsTrips, conflict.theirs, conflict.ours);
    // This narrows the enabling above and must follow it, or the loop would offer Both for a day
    // that cannot keep both.
    m_keepBoth->setEnabled(conflict.canKeepBoth());
    const MergeChoice choice = m_choices.at(index);
    (choice == MergeChoice::Ours            ? m_keepOurs
            : choice == MergeChoice::Theirs ? m_keepTheirs
                                            : m_keepBoth)
        ->setChecked(true);
}

// The choice is stored for the day shown, so moving to another day and back brings it up again
// through showConflict().
void MergeDialog::choose(MergeChoice choice)
{
    if (m_current < 0 || m_current >= m_choices.size())
        return;
    m_choices[m_current] = choice;
    m_dayList->topLevelItem(m_current)->setText(DayKeptColumn, choiceText(choice));
}

// A side is a list of days and may be empty, when that version has no such day, or hold several,
// whose trips then share one table.
void MergeDialog::fillSide(
    QLabel *summary, QTreeWidget *trips, const QList<JournalDay> &days, const QList<JournalDay> &otherDays) const
{
    // The other side's trips are pooled, so a trip counts as present there whichever of its days
    // holds it.
    QList<Trip> otherTrips;
    for (const JournalDay &day : otherDays)
        otherTrips.append(day.trips);
    // Clearing comes before the early return, so no rows of the day shown before stay behind.
    trips->clear();
    if (days.isEmpty()) {
        summary->setText(uiText(m_preferences, TextId::MergeNoDay));
        trips->setVisible(false);
        return;
    }
    // The texts are looked up by the number of the kind, so their order must follow TripKind.
    const std::array<QString, 3> kinds { uiText(m_preferences, TextId::TripBusiness),
        uiText(m_preferences, TextId::TripPrivate), uiText(m_preferences, TextId::TripCommute) };
    QStringList lines;
    bool anyTrips = false;
    for (const JournalDay &day : days) {
        // A day entered without a distance shows none, as the day list does.
        const QString distance
            = day.distance < 0 ? QString() : journalDistanceText(day.distance) + u' ' + m_preferences.unitWord();
        // Each day adds two lines, distance and route. With several days the pairs follow one
        // another in the order of the days.
        lines.append(uiText(m_preferences, TextId::MergeDistanceLabel) + u' ' + distance);
        lines.append(uiText(m_preferences, TextId::MergeRouteLabel) + u' ' + day.route);
        for (const Trip &trip : day.trips) {
            auto *row = new QTreeWidgetItem(trips);
            row->setText(TimeColumn, trip.start.isValid() ? trip.start.toString(QStringLiteral("hh:mm")) : QString());
            row->setText(StartColumn, kmText(trip.startReading));
            row->setText(EndColumn, kmText(trip.endReading));
            row->setText(DistanceColumn, kmText(trip.distanceTenths()));
            row->setText(KindColumn, kinds.at(size_t(trip.kind)));
            row->setText(FromColumn, trip.from);
            row->setText(ToColumn, trip.to);
            row->setText(PurposeColumn, trip.purpose);
            row->setText(VisitedColumn, trip.visited);
            for (const int column : { StartColumn, EndColumn, DistanceColumn })
                row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
            // What the other version lacks stands out.
            if (!otherTrips.contains(trip)) {
                // The check asks whether the other side has the trip, not how often. A font
                // belongs to a single cell, so the whole row takes a loop over the columns.
                QFont bold = trips->font();
                bold.setBold(true);
                for (int column = 0; column < trips->columnCount(); ++column)
                    row->setFont(column, bold);
            }
            anyTrips = true;
        }
    }
    summary->setText(lines.join(u'\n'));
    // A table without rows is hidden, and one hidden for an earlier day comes back here.
    trips->setVisible(anyTrips);
    // Done last, because the widths are measured from the rows and their fonts, and bold text
    // needs more room.
    for (int column = 0; column < trips->columnCount(); ++column)
        trips->resizeColumnToContents(column);
}

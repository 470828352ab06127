/*
 * Builds the statistics window and turns the chosen period into figures. A change of period ends
 * in refresh, which works out the rows for one year, all years or an interval, hands them to the
 * model and then fits the table, the notes and the chart to what the model holds. The chart and
 * the clipboard read back from the model, so they show the same rows as the table. The figures of
 * all years come from a worker started in the constructor's initialiser list and are fetched
 * through allYears. Signals are connected before the fields are filled, and m_ready holds refresh
 * back until then.
 */
#include "gui/dialogs/statisticsdialog.h"

#include "core/preferences.h"
#include "gui/allowancesettings.h"
#include "gui/dialogs/barchart.h"
#include "gui/dialogs/datecombos.h"
#include "gui/dialogs/fittedtableview.h"
#include "gui/dialogs/statisticsmodel.h"
#include "gui/dialogs/yearspinbox.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "gui/windowfit.h"
#include "journal/calendar.h"
#include "journal/journal.h"
#include "journal/journalstatistics.h"
#include "journal/odometeryears.h"
#include "journal/rates.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Company-car notes in sight at once under the table; more scroll.
constexpr qsizetype notesInSight = 6;

// A bar's name: short, and unique on the axis.
QString barName(const StatisticsRow &row, StatisticsModel::RowNames names)
{
    if (names == StatisticsModel::RowNames::Years)
        return QString::number(row.year);
    // An interval can hold the same month of several years, so its bars carry the year as well
    // ("Mar 2023", "Mar 2024" in English). The months of a single year do without it.
    const QString month = QLocale().standaloneMonthName(row.month, QLocale::ShortFormat);
    return names == StatisticsModel::RowNames::MonthsWithYear ? month + u' ' + QString::number(row.year) : month;
}

// The amounts at the vehicle's rates of each row's days within from and to, and of the whole
// period last; none when the vehicle has no rates.
QList<AllowanceValuation> rowValuations(
    const Journal &journal, const JournalStatistics &statistics, QDate from, QDate to, DistanceUnit unit)
{
    // With an empty list the model falls back on the one stored rate for its amounts. Leaving here
    // when there are no rows also matters for all years, where from and to are then null dates.
    if (journal.vehicle().rates.isEmpty() || statistics.rows.isEmpty())
        return {};
    QList<AllowanceValuation> valuations;
    for (const StatisticsRow &row : statistics.rows) {
        // A row whose month is 0 stands for a whole year. February 2024 gives 1 to 29 February:
        // one month on is 1 March, and one day back from there is the leap day.
        const QDate first(row.year, row.month > 0 ? row.month : 1, 1);
        const QDate last = row.month > 0 ? first.addMonths(1).addDays(-1) : QDate(row.year, 12, 31);
        // An interval can begin or end inside a month, so the row is cut to it: from 10 February
        // to 5 March, the February row is valued from the 10th and the March row up to the 5th.
        valuations.append(allowanceValuation(journal, std::max(first, from), std::min(last, to), unit));
    }
    // The whole period is valued by itself and not summed from the rows. It must come last, and
    // must be there: the model takes the list only when it is one longer than the rows.
    valuations.append(allowanceValuation(journal, from, to, unit));
    return valuations;
}

} // namespace

StatisticsDialog::StatisticsDialog(const Journal &journal, const Preferences &preferences, int year, QWidget *parent)
    : QDialog(parent)
    , m_journal(journal)
    , m_allYearsWork(std::async(std::launch::async, [&journal] { return allYearsStatistics(journal); }))
    , m_preferences(preferences)
    , m_allowance(storedAllowance(preferences))
    , m_model(new StatisticsModel(this))
    , m_yearRadio(named<QRadioButton>(QStringLiteral("yearRadio"), this))
    , m_yearCombo(named<QComboBox>(QStringLiteral("yearCombo"), this))
    , m_allYearsRadio(named<QRadioButton>(QStringLiteral("allYearsRadio"), this))
    , m_intervalRadio(named<QRadioButton>(QStringLiteral("intervalRadio"), this))
    , m_dates { DateCombos::createDateFields(this, QStringLiteral("start")),
        DateCombos::createDateFields(this, QStringLiteral("end")) }
    , m_table(named<FittedTableView>(QStringLiteral("statisticsTable"), this))
    , m_companyCarNotes(named<QPlainTextEdit>(QStringLiteral("companyCarNotes"), this))
    , m_chart(named<BarChart>(QStringLiteral("statisticsChart"), this))
    , m_copyButton(named<QPushButton>(QStringLiteral("copyButton"), this))
    , m_closeButton(named<QPushButton>(QStringLiteral("closeButton"), this))
{
    setObjectName(QStringLiteral("StatisticsDialog"));
    m_table->setModel(m_model);
    m_model->setKinds(journalHasTrips(journal),
        CompanyCarLimits { preferences.privateOccasionsLimit(), preferences.privateDistanceLimitKm(),
            preferences.businessDistanceThresholdKm() });
    buildLayout();
    applyTexts();

    auto *periods = new QButtonGroup(this);
    for (QRadioButton *radio : { m_yearRadio, m_allYearsRadio, m_intervalRadio }) {
        periods->addButton(radio);
        // Changing the choice toggles two buttons, the one going off and the one coming on. Only
        // the second refreshes, so the figures are worked out once for each change.
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                refresh();
        });
    }
    connect(m_yearCombo, &QComboBox::currentIndexChanged, this, &StatisticsDialog::refresh);
    for (const DateFields &fields : m_dates) {
        DateCombos::fillMonths(fields.month);
        // A new year can change the length of February, so it takes the same path as a new month,
        // unless no month is chosen yet (index -1). The reference kept by the lambda points into
        // m_dates, whose elements stay in place as long as the dialog lives.
        connect(fields.year, &QSpinBox::valueChanged, this, [this, &fields] {
            if (fields.month->currentIndex() >= 0)
                monthChosen(fields);
        });
        connect(fields.month, &QComboBox::currentIndexChanged, this, [this, &fields] { monthChosen(fields); });
        connect(fields.day, &QComboBox::currentIndexChanged, this, &StatisticsDialog::refresh);
    }

    // Copy is also Ctrl+C (or the platform's copy keys) wherever the focus is in the window.
    auto *copyAction = new QAction(this);
    copyAction->setShortcut(QKeySequence::Copy);
    addAction(copyAction);
    connect(copyAction, &QAction::triggered, this, &StatisticsDialog::copyTable);
    connect(m_copyButton, &QPushButton::clicked, this, &StatisticsDialog::copyTable);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    fillYears(year);
    showDate(m_dates[Start], year, 1, 1);
    showDate(m_dates[End], year, 12, 31);
    m_yearRadio->setChecked(true);
    m_ready = true;
    refresh();
    fitToScreen();
    m_closeButton->setFocus();
    // Called for its wait and not for its result: the constructor returns only when the worker has
    // finished reading the journal.
    allYears();
}

// A future gives its result only once, so the first call keeps the figures in m_allYears and later
// calls return those. That first call blocks while the worker is still counting, and an exception
// thrown on the worker comes out here.
const JournalStatistics &StatisticsDialog::allYears()
{
    if (!m_allYears)
        m_allYears = m_allYearsWork.get();
    return *m_allYears;
}

void StatisticsDialog::buildLayout()
{
    // The period's choices on one line, the interval's dates behind its option (or under the
    // choices, where the screen is too narrow for one line: see fitToScreen).
    m_periodLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    auto *periodRow = new QHBoxLayout;
    auto *datesRow = new QHBoxLayout;
    // The choices must stay the first item: fitToScreen looks them up at index 0 to add a stretch
    // behind them.
    m_periodLayout->addLayout(periodRow);
    m_periodLayout->addLayout(datesRow);
    periodRow->addWidget(m_yearRadio);
    periodRow->addWidget(m_yearCombo);
    periodRow->addSpacing(fontMetrics().averageCharWidth() * 3);
    periodRow->addWidget(m_allYearsRadio);
    periodRow->addSpacing(fontMetrics().averageCharWidth() * 3);
    periodRow->addWidget(m_intervalRadio);
    for (const DateFields &fields : m_dates) {
        auto *grid = new QGridLayout(fields.box);
        // Room for a five-digit number beside the arrows.
        fields.year->setFixedWidth(
            fields.year->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14 + fields.year->arrowsWidth());
        const std::array<QLabel *, 3> labels { fields.yearLabel, fields.monthLabel, fields.dayLabel };
        const std::array<QWidget *, 3> widgets { fields.year, fields.month, fields.day };
        for (int column = 0; column < 3; ++column) {
            // The buddy lets a shortcut key in the label's text move the focus to its field.
            labels.at(column)->setBuddy(widgets.at(column));
            grid->addWidget(labels.at(column), 0, column);
            grid->addWidget(widgets.at(column), 1, column);
        }
        fields.month->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        fields.day->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        datesRow->addWidget(fields.box);
    }
    datesRow->addStretch();

    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);

    m_chart->setMinimumSize(fontMetrics().averageCharWidth() * 40, fontMetrics().height() * 14);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_table);
    splitter->addWidget(m_chart);
    // Width gained by enlarging the window is shared 3 to 2, while the sizes below set only the
    // opening split of 55 to 45 percent. With characters 6 pixels wide, the 190 characters make
    // 1140 pixels: 627 for the table and 513 for the chart. fitToScreen asks for the same 190
    // characters.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    const int width = fontMetrics().averageCharWidth() * 190;
    splitter->setSizes({ width * 11 / 20, width * 9 / 20 });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_copyButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    // Push buttons in a dialog are auto-default, so Enter in a date field would press one of them.
    // Here Enter must neither copy nor close.
    for (QPushButton *button : { m_copyButton, m_closeButton })
        button->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_periodLayout);
    layout->addWidget(splitter, 1);
    // Under the table, so that its lines read with the marked cells; hidden while there are none.
    // Read like a label, but a journal of many years has a line for nearly every year: a few
    // are in sight and the rest scroll, and only the lines in sight are laid out.
    m_companyCarNotes->setReadOnly(true);
    // setReadOnly picks interaction flags of its own, so these must be set after it. The keyboard
    // flag lets the notes be selected and copied without a mouse.
    m_companyCarNotes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_companyCarNotes->setFrameShape(QFrame::NoFrame);
    m_companyCarNotes->viewport()->setBackgroundRole(QPalette::Window);
    // Without a margin and a frame, the height that refresh sets can be counted in lines of text
    // alone.
    m_companyCarNotes->document()->setDocumentMargin(0);
    m_companyCarNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_companyCarNotes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_companyCarNotes->hide();
    layout->addWidget(m_companyCarNotes);
    layout->addLayout(buttons);
}

void StatisticsDialog::fitToScreen()
{
    // The widths compared here come from the texts of the buttons and labels, so applyTexts must
    // have run first.
    const int room = WindowFit::availableSize(this).width() - layout()->contentsMargins().left()
        - layout()->contentsMargins().right();
    if (m_periodLayout->minimumSize().width() > room) {
        m_periodLayout->setDirection(QBoxLayout::TopToBottom);
        // The choices keep their widths on a line of their own.
        if (auto *choices = qobject_cast<QBoxLayout *>(m_periodLayout->itemAt(0)->layout()))
            choices->addStretch();
    }
    WindowFit::resizeWithin(this, QSize(fontMetrics().averageCharWidth() * 190, fontMetrics().height() * 38));
}

void StatisticsDialog::applyTexts()
{
    setWindowTitle(uiText(m_preferences, TextId::StatisticsTitle));
    m_yearRadio->setText(uiText(m_preferences, TextId::StatisticsYear));
    m_allYearsRadio->setText(uiText(m_preferences, TextId::StatisticsAllYears));
    m_intervalRadio->setText(uiText(m_preferences, TextId::StatisticsInterval));
    m_dates[Start].box->setTitle(uiText(m_preferences, TextId::IntervalFrom));
    m_dates[End].box->setTitle(uiText(m_preferences, TextId::IntervalUpTo));
    for (const DateFields &fields : m_dates) {
        fields.yearLabel->setText(uiText(m_preferences, TextId::IntervalYear));
        fields.monthLabel->setText(uiText(m_preferences, TextId::IntervalMonth));
        fields.dayLabel->setText(uiText(m_preferences, TextId::IntervalDay));
    }
    m_companyCarNotes->setAccessibleName(uiText(m_preferences, TextId::StatisticsCompanyCarName));
    m_chart->setAccessibleName(uiText(m_preferences, TextId::StatisticsTotal));
    m_copyButton->setText(uiText(m_preferences, TextId::StatisticsCopy));
    m_closeButton->setText(uiText(m_preferences, TextId::StatisticsClose));
}

void StatisticsDialog::fillYears(int year)
{
    QList<int> years;
    for (const qint16 y : m_journal.years())
        years.append(y);
    if (!years.contains(year))
        years.append(year);
    // unique removes only equal neighbours, so the sort has to come before it. With 2021 and 2023
    // in the journal and 2024 asked for, the list becomes 2024, 2023, 2021 and the index below is
    // 0. The year asked for was added above, so it is always found.
    std::sort(years.begin(), years.end(), std::greater<int>());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    for (const int y : years)
        m_yearCombo->addItem(QString::number(y), y);
    m_yearCombo->setCurrentIndex(int(years.indexOf(year)));
}

void StatisticsDialog::showDate(const DateFields &fields, int year, int month, int day)
{
    // showYear keeps a year outside the fields' range that the journal holds.
    fields.year->showYear(year);
    // The day comes last, because a change of year or month refills the day list through
    // monthChosen and a day set earlier might not be there to choose. The lists count from 0: 31
    // December is month index 11 and day index 30.
    fields.month->setCurrentIndex(month - 1);
    fields.day->setCurrentIndex(day - 1);
}

void StatisticsDialog::monthChosen(const DateFields &fields)
{
    DateCombos::refillDays(fields);
    // This cannot be left to the day list's own signal: going from 15 January to 15 March, the
    // same day can stay chosen although the interval has changed.
    refresh();
}

void StatisticsDialog::refresh()
{
    if (!m_ready)
        return;
    const bool byYear = m_yearRadio->isChecked();
    const bool interval = m_intervalRadio->isChecked();
    m_yearCombo->setEnabled(byYear);
    for (const DateFields &fields : m_dates)
        fields.box->setEnabled(interval);

    JournalStatistics statistics;
    StatisticsModel::RowNames names = StatisticsModel::RowNames::Months;
    QDate from;
    QDate to;
    if (byYear) {
        // The number is read from the item's data, which fillYears stores beside the text. The
        // list holds at least the year the window was opened on, so there is a current item.
        const int year = m_yearCombo->currentData().toInt();
        statistics = yearStatistics(m_journal, year);
        from = QDate(year, 1, 1);
        to = QDate(year, 12, 31);
    } else if (interval) {
        // From later than to gives no rows.
        from = DateCombos::chosenDate(m_dates[Start]);
        to = DateCombos::chosenDate(m_dates[End]);
        statistics = journalStatistics(m_journal, from, to, StatisticsGrouping::ByMonth);
        names = StatisticsModel::RowNames::MonthsWithYear;
    } else {
        statistics = allYears();
        names = StatisticsModel::RowNames::Years;
        // The rows must run from the earliest year to the latest for these dates to span them all.
        // Without rows both dates stay null, and rowValuations returns before it uses them.
        if (!statistics.rows.isEmpty()) {
            from = QDate(statistics.rows.first().year, 1, 1);
            to = QDate(statistics.rows.last().year, 12, 31);
        }
    }
    // The model derives its unit from the same word, so the odometer years and the valuations made
    // here agree with the distances it writes.
    const DistanceUnit unit = distanceUnitOf(m_preferences.unitWord());
    // Without a vehicle, the table is as it always was.
    m_model->setStatistics(statistics, names, m_allowance, m_preferences.unitWord(), m_preferences.language(),
        m_journal.vehicle().hasCar() ? odometerYears(m_journal, unit) : QList<OdometerYearSummary>(),
        rowValuations(m_journal, statistics, from, to, unit));
    // Which columns there are depends on the figures, so the widths are measured again after each
    // change of statistics.
    m_table->resizeColumnsToContents();
    // Every column stays in sight where the screen has room for them all, the chart taking the
    // rest of the width; on a narrower screen or with a larger font the table scrolls instead.
    const int fullWidth = m_table->horizontalHeader()->length() + 2 * m_table->frameWidth()
        + m_table->verticalScrollBar()->sizeHint().width();
    // The full width counts the vertical scroll bar even while it is hidden, so that it does not
    // cover a column when it appears. A table 900 pixels wide gets all of them on a screen with
    // 1920 available, but 683 where there are 1366.
    m_table->setMinimumWidth(std::min(fullWidth, WindowFit::availableSize(this).width() / 2));
    const QStringList notes = m_model->companyCarNotes();
    const QString notesText = notes.join(u'\n');
    // Setting the text moves the view back to the top and drops the selection, so the same notes
    // are left as they are.
    if (notesText != m_companyCarNotes->toPlainText())
        m_companyCarNotes->setPlainText(notesText);
    // Nine notes with a line spacing of 16 pixels give 6 * 16 + 1 = 97 pixels and scroll; two
    // notes give 33.
    m_companyCarNotes->setFixedHeight(
        m_companyCarNotes->fontMetrics().lineSpacing() * int(std::min<qsizetype>(notes.size(), notesInSight)) + 1);
    // Its accessible name says what it is; a screen reader reads the notes as its description.
    m_companyCarNotes->setAccessibleDescription(notesText);
    m_companyCarNotes->setVisible(!notes.isEmpty());
    m_copyButton->setEnabled(m_model->rowCount() > 0);
    refreshChart();
}

// Reads the rows from the model, so it must run after setStatistics. The whole period gets no bar,
// since it would dwarf those of its parts. Names and totals are paired by index.
void StatisticsDialog::refreshChart()
{
    const JournalStatistics &statistics = m_model->statistics();
    QStringList names;
    QList<double> totals;
    names.reserve(statistics.rows.size());
    totals.reserve(statistics.rows.size());
    for (const StatisticsRow &row : statistics.rows) {
        totals.append(row.summary.total);
        names.append(barName(row, m_model->rowNames()));
    }
    m_chart->setBars(names, totals);
}

void StatisticsDialog::copyTable() const
{
    QGuiApplication::clipboard()->setText(m_model->tabSeparatedText());
}

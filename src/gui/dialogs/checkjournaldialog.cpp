#include "gui/dialogs/checkjournaldialog.h"

#include "core/clock.h"
#include "core/preferences.h"
#include "gui/dialogs/datecombos.h"
#include "gui/dialogs/yearspinbox.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "gui/windowfit.h"
#include "journal/calendar.h"
#include "journal/journal.h"
#include "journal/numberformat.h"
#include "journal/odometeryears.h"
#include "texts/catalogue.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString dateText(const JournalDate &date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year, date.month, date.day);
}

QString distanceText(qint64 tenths, DistanceUnit unit)
{
    return NumberFormat::toString(distanceInUnit(tenths, unit));
}

} // namespace

QString findingText(const JournalFinding &finding, const QString &unitWord, Language language)
{
    const DistanceUnit unit = distanceUnitOf(unitWord);
    const bool sameDay = finding.previousDate == finding.date;
    switch (finding.kind) {
    case JournalFinding::Kind::Gap:
    case JournalFinding::Kind::Overlap: {
        const bool gap = finding.kind == JournalFinding::Kind::Gap;
        if (sameDay)
            return catalogueText(gap ? TextId::CheckGapWithinDay : TextId::CheckOverlapWithinDay, language)
                .arg(distanceText(finding.tenths, unit), unitWord, dateText(finding.date));
        return catalogueText(gap ? TextId::CheckGapBetweenDays : TextId::CheckOverlapBetweenDays, language)
            .arg(distanceText(finding.tenths, unit), unitWord, dateText(finding.previousDate), dateText(finding.date));
    }
    case JournalFinding::Kind::DayNotAddingUp:
        return catalogueText(TextId::CheckDayNotAddingUp, language)
            .arg(NumberFormat::toString(finding.tripsDistance), unitWord,
                // A day entered without a distance says nothing.
                finding.dayDistance >= 0 ? NumberFormat::toString(finding.dayDistance) : QStringLiteral("–"),
                finding.dayDistance >= 0 ? unitWord : QString())
            .trimmed();
    case JournalFinding::Kind::ReversedReadings:
        return catalogueText(TextId::CheckReversedReadings, language)
            .arg(readingText(finding.endReading), readingText(finding.startReading));
    case JournalFinding::Kind::BusinessWithoutPurpose:
        return catalogueText(TextId::CheckBusinessWithoutPurpose, language);
    }
    return QString();
}

CheckJournalDialog::CheckJournalDialog(const Journal &journal, const Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_journal(journal)
    , m_preferences(preferences)
    , m_dates { DateCombos::createDateFields(this, QStringLiteral("start")),
        DateCombos::createDateFields(this, QStringLiteral("end")) }
    , m_problemsLabel(named<QLabel>(QStringLiteral("problemsLabel"), this))
    , m_table(named<QTableView>(QStringLiteral("findingsTable"), this))
    , m_model(new QStandardItemModel(0, 3, this))
    , m_summaryLabel(named<QLabel>(QStringLiteral("summaryLabel"), this))
    , m_closeButton(named<QPushButton>(QStringLiteral("closeButton"), this))
{
    setObjectName(QStringLiteral("CheckJournalDialog"));
    m_table->setModel(m_model);
    buildLayout();
    applyTexts();

    for (const DateFields &fields : m_dates) {
        DateCombos::fillMonths(fields.month);
        connect(fields.year, &QSpinBox::valueChanged, this, [this, &fields] {
            if (fields.month->currentIndex() >= 0)
                monthChosen(fields);
        });
        connect(fields.month, &QComboBox::currentIndexChanged, this, [this, &fields] { monthChosen(fields); });
        connect(fields.day, &QComboBox::currentIndexChanged, this, &CheckJournalDialog::refresh);
    }
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // A finding opens its day: Enter or a double-click.
    connect(m_table, &QTableView::activated, this, [this](const QModelIndex &index) {
        const QDate date = index.siblingAtColumn(0).data(Qt::UserRole).toDate();
        if (!date.isValid())
            return;
        m_openedDate = date;
        accept();
    });

    // The whole journal: from its oldest listed day to its newest; an empty one shows this year.
    QDate first;
    QDate last;
    for (const JournalDay *day : m_journal.listedDays(QDate(1, 1, 1), QDate(9999, 12, 31))) {
        const QDate date(day->year, day->month, day->day);
        if (!date.isValid())
            continue;
        if (!first.isValid())
            first = date;
        last = date;
    }
    if (!first.isValid()) {
        const int year = Clock::today().year();
        first = QDate(year, 1, 1);
        last = QDate(year, 12, 31);
    }
    showDate(m_dates[Start], first);
    showDate(m_dates[End], last);
    m_ready = true;
    refresh();
    m_closeButton->setFocus();
}

void CheckJournalDialog::buildLayout()
{
    auto *dateRow = new QHBoxLayout;
    for (const DateFields &fields : m_dates) {
        auto *grid = new QGridLayout(fields.box);
        fields.year->setFixedWidth(
            fields.year->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14 + fields.year->arrowsWidth());
        const std::array<QLabel *, 3> labels { fields.yearLabel, fields.monthLabel, fields.dayLabel };
        const std::array<QWidget *, 3> widgets { fields.year, fields.month, fields.day };
        for (int column = 0; column < 3; ++column) {
            labels.at(column)->setBuddy(widgets.at(column));
            grid->addWidget(labels.at(column), 0, column);
            grid->addWidget(widgets.at(column), 1, column);
        }
        fields.month->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        fields.day->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        dateRow->addWidget(fields.box);
    }
    dateRow->addStretch();

    m_problemsLabel->setBuddy(m_table);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_summaryLabel, 1);
    buttons->addWidget(m_closeButton);
    m_closeButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addWidget(m_problemsLabel);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    WindowFit::resizeWithin(this, QSize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 30));
}

void CheckJournalDialog::applyTexts()
{
    const Language language = m_preferences.language();
    setWindowTitle(uiText(m_preferences, TextId::CheckJournalTitle));
    m_dates[Start].box->setTitle(uiText(m_preferences, TextId::IntervalFrom));
    m_dates[End].box->setTitle(uiText(m_preferences, TextId::IntervalUpTo));
    m_dates[Start].yearLabel->setText(Mnemonics::marked(TextId::IntervalYear, language));
    m_dates[Start].monthLabel->setText(Mnemonics::marked(TextId::IntervalMonth, language));
    m_dates[Start].dayLabel->setText(Mnemonics::marked(TextId::IntervalDay, language));
    m_dates[End].yearLabel->setText(Mnemonics::markedSecond(TextId::IntervalYear, language));
    m_dates[End].monthLabel->setText(Mnemonics::markedSecond(TextId::IntervalMonth, language));
    m_dates[End].dayLabel->setText(Mnemonics::markedSecond(TextId::IntervalDay, language));
    m_problemsLabel->setText(Mnemonics::marked(TextId::CheckProblems, language));
    m_table->setAccessibleName(uiText(m_preferences, TextId::CheckProblemsName));
    m_model->setHorizontalHeaderLabels({ uiText(m_preferences, TextId::CheckDateHeading),
        uiText(m_preferences, TextId::CheckTimeHeading), uiText(m_preferences, TextId::CheckProblemHeading) });
    m_closeButton->setText(Mnemonics::marked(TextId::CheckClose, language));
}

void CheckJournalDialog::showDate(const DateFields &fields, QDate date)
{
    fields.year->showYear(date.year());
    fields.month->setCurrentIndex(date.month() - 1);
    fields.day->setCurrentIndex(date.day() - 1);
}

void CheckJournalDialog::monthChosen(const DateFields &fields)
{
    DateCombos::refillDays(fields);
    refresh();
}

void CheckJournalDialog::refresh()
{
    if (!m_ready)
        return;
    const QString unitWord = m_preferences.unitWord();
    const Language language = m_preferences.language();
    m_findings = checkJournal(m_journal, DateCombos::chosenDate(m_dates[Start]), DateCombos::chosenDate(m_dates[End]),
        distanceUnitOf(unitWord));
    m_model->removeRows(0, m_model->rowCount());
    for (const JournalFinding &finding : std::as_const(m_findings)) {
        QList<QStandardItem *> row {
            new QStandardItem(dateText(finding.date)),
            new QStandardItem(finding.start.isValid() ? finding.start.toString(QStringLiteral("hh:mm")) : QString()),
            new QStandardItem(findingText(finding, unitWord, language)),
        };
        for (QStandardItem *item : row)
            item->setEditable(false);
        row.front()->setData(QDate(finding.date.year, finding.date.month, finding.date.day), Qt::UserRole);
        m_model->appendRow(row);
    }
    // Each year of the interval whose odometer shows more than its days hold.
    const QDate from = DateCombos::chosenDate(m_dates[Start]);
    const QDate to = DateCombos::chosenDate(m_dates[End]);
    int unloggedYears = 0;
    for (const OdometerYearSummary &year : odometerYears(m_journal, distanceUnitOf(unitWord))) {
        if (!year.unlogged || *year.unlogged <= 0 || year.year < from.year() || year.year > to.year())
            continue;
        QList<QStandardItem *> row { new QStandardItem(QString::number(year.year)), new QStandardItem(),
            new QStandardItem(uiText(m_preferences, TextId::CheckUnloggedYear)
                                  .arg(NumberFormat::toString(*year.unlogged), unitWord, QString::number(year.year))) };
        for (QStandardItem *item : row)
            item->setEditable(false);
        m_model->appendRow(row);
        ++unloggedYears;
    }
    m_table->resizeColumnToContents(0);
    m_table->resizeColumnToContents(1);
    if (m_model->rowCount() > 0)
        m_table->setCurrentIndex(m_model->index(0, 0));
    if (unloggedYears > 0) {
        m_summaryLabel->setText(
            uiText(m_preferences, TextId::CheckProblemCount).arg(m_findings.size() + unloggedYears));
        return;
    }
    m_summaryLabel->setText(m_findings.isEmpty()
            ? uiText(m_preferences, TextId::CheckJournalClean)
            : uiText(m_preferences, TextId::CheckProblemCount).arg(m_findings.size()));
}

#include "gui/dialogs/daydialog.h"

#include "core/clock.h"
#include "core/messages.h"
#include "core/preferences.h"
#include "gui/daycommand.h"
#include "gui/dialogs/datecombos.h"
#include "gui/dialogs/routeedit.h"
#include "gui/dialogs/yearspinbox.h"
#include "gui/journalmessages.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "journal/calendar.h"
#include "journal/journal.h"
#include "journal/numberformat.h"
#include "journal/routecompletions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr int initialYear = 2000;
// Longest distance text accepted, every character counted.
constexpr qsizetype maximumDistanceLength = 6;

// The texts of either form: the same items, in the add block or the edit block of the catalogue.
enum Item {
    CaptionItem,
    YearItem,
    MonthItem,
    DayItem,
    DistanceItem,
    RouteItem,
    CancelItem,
    NoDayItem,
    NotANumberItem,
    NegativeStartItem,
    NegativeEndItem,
    TooLongStartItem,
    TooLongMiddleItem,
    TooLongCountItem,
    ItemCount
};

struct ItemText {
    TextId add;
    TextId edit;
};

constexpr std::array<ItemText, ItemCount> itemTexts { {
    { TextId::AddCaption, TextId::EditCaption },
    { TextId::AddYear, TextId::EditYear },
    { TextId::AddMonth, TextId::EditMonth },
    { TextId::AddDay, TextId::EditDay },
    { TextId::AddDistance, TextId::EditDistance },
    { TextId::AddRoute, TextId::EditRoute },
    { TextId::AddCancel, TextId::EditCancel },
    { TextId::AddNoDay, TextId::EditNoDay },
    { TextId::AddNotANumber, TextId::EditNotANumber },
    { TextId::AddNegativeStart, TextId::EditNegativeStart },
    { TextId::AddNegativeEnd, TextId::EditNegativeEnd },
    { TextId::AddTooLongStart, TextId::EditTooLongStart },
    { TextId::AddTooLongMiddle, TextId::EditTooLongMiddle },
    { TextId::AddTooLongCount, TextId::EditTooLongCount },
} };

// A line break inside a message box text: Qt's own "\n", so that a copy of the box's text
// carries no stray carriage return.
const QString lineBreak = QStringLiteral("\n");

} // namespace

DayDialog::DayDialog(
    Journal &journal, QUndoStack &undoStack, Mode mode, const Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_journal(journal)
    , m_undoStack(undoStack)
    , m_mode(mode)
    , m_preferences(preferences)
{
    setObjectName(mode == Mode::Add ? QStringLiteral("addDayDialog") : QStringLiteral("editDayDialog"));
    buildControls();
    applyTexts();

    DateCombos::fillMonths(m_monthCombo);
    m_distanceEdit->clear();
    m_routeEdit->clear();
}

void DayDialog::buildControls()
{
    m_yearSpin = named<YearSpinBox>(QStringLiteral("yearSpin"), this);
    m_yearSpin->setValue(initialYear);
    // Every change of the year, by arrow, key, wheel or code, refills the day list.
    connect(m_yearSpin, &QSpinBox::valueChanged, this, &DayDialog::onYearChanged);

    m_monthCombo = named<QComboBox>(QStringLiteral("monthCombo"), this);
    connect(m_monthCombo, &QComboBox::currentIndexChanged, this, &DayDialog::onMonthSelected);

    m_dayCombo = named<QComboBox>(QStringLiteral("dayCombo"), this);
    m_distanceEdit = named<QLineEdit>(QStringLiteral("distanceEdit"), this);

    m_routeEdit = new RouteEdit(m_preferences.language(), this);
    m_routeEdit->setObjectName(QStringLiteral("routeEdit"));
    connect(m_routeEdit, &RouteEdit::routeChosen, this, &DayDialog::routeChosen);
    m_routeEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the route box; Enter keeps giving line breaks.
    m_routeEdit->setTabChangesFocus(true);

    m_yearLabel = named<QLabel>(QStringLiteral("yearLabel"), this);
    m_monthLabel = named<QLabel>(QStringLiteral("monthLabel"), this);
    m_dayLabel = named<QLabel>(QStringLiteral("dayLabel"), this);
    m_distanceLabel = named<QLabel>(QStringLiteral("distanceLabel"), this);
    m_routeLabel = named<QLabel>(QStringLiteral("routeLabel"), this);
    // Each caption names its field and carries its key.
    m_yearLabel->setBuddy(m_yearSpin);
    m_monthLabel->setBuddy(m_monthCombo);
    m_dayLabel->setBuddy(m_dayCombo);
    m_distanceLabel->setBuddy(m_distanceEdit);
    m_routeLabel->setBuddy(m_routeEdit);

    m_okButton = named<QPushButton>(QStringLiteral("okButton"), this);
    m_okButton->setText(Mnemonics::okText());
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &DayDialog::onOk);
    m_cancelButton = named<QPushButton>(QStringLiteral("cancelButton"), this);
    connect(m_cancelButton, &QPushButton::clicked, this, &DayDialog::reject);

    // A four-digit year and a six-character distance fit with room to spare.
    const QFontMetrics metrics = m_distanceEdit->fontMetrics();
    const int arrowsWidth = std::max(16, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    m_yearSpin->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("000000")) + 12 + arrowsWidth);
    // As high as the distance box beside it, so the row keeps its height.
    m_yearSpin->setFixedHeight(m_distanceEdit->sizeHint().height());
    m_distanceEdit->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00000000")) + 12);
    m_distanceEdit->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("0000000000")) + 12);
    m_routeEdit->setMinimumHeight(metrics.lineSpacing() * 4 + 12);

    // Every caption sits below its field.
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(2);
    fields->addWidget(m_yearSpin, 0, 0);
    fields->addWidget(m_monthCombo, 0, 1);
    fields->addWidget(m_dayCombo, 0, 2);
    fields->addWidget(m_distanceEdit, 0, 3, Qt::AlignLeft);
    fields->addWidget(m_yearLabel, 1, 0);
    fields->addWidget(m_monthLabel, 1, 1);
    fields->addWidget(m_dayLabel, 1, 2);
    fields->addWidget(m_distanceLabel, 1, 3);
    // Extra width goes to an empty last column, so the fields keep their sizes.
    fields->setColumnStretch(4, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addWidget(m_routeEdit, 1);
    layout->addSpacing(2);
    layout->addWidget(m_routeLabel);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    setTabOrder(m_yearSpin, m_monthCombo);
    setTabOrder(m_monthCombo, m_dayCombo);
    setTabOrder(m_dayCombo, m_distanceEdit);
    setTabOrder(m_distanceEdit, m_routeEdit);
    setTabOrder(m_routeEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    // The day is what the user picks first.
    m_dayCombo->setFocus();
}

TextId DayDialog::textId(int item) const
{
    const ItemText &text = itemTexts.at(static_cast<size_t>(item));
    return m_mode == Mode::Add ? text.add : text.edit;
}

void DayDialog::applyTexts()
{
    setWindowTitle(uiText(m_preferences, textId(CaptionItem)));
    m_yearLabel->setText(Mnemonics::marked(m_preferences, textId(YearItem)));
    m_monthLabel->setText(Mnemonics::marked(m_preferences, textId(MonthItem)));
    m_dayLabel->setText(Mnemonics::marked(m_preferences, textId(DayItem)));
    m_distanceLabel->setText(
        Mnemonics::marked(m_preferences, textId(DistanceItem)) + u' ' + Mnemonics::escaped(m_preferences.unitWord()));
    m_routeLabel->setText(Mnemonics::marked(m_preferences, textId(RouteItem)));
    m_cancelButton->setText(Mnemonics::marked(m_preferences, textId(CancelItem)));

    // OK and Cancel as wide as each other, whatever the language.
    const int width = std::max(m_okButton->sizeHint().width(), m_cancelButton->sizeHint().width());
    m_okButton->setMinimumWidth(width);
    m_cancelButton->setMinimumWidth(width);
}

void DayDialog::showYear(int year)
{
    // A year outside the range stays as it is (a hand-edited journal can hold one), so the date
    // stays untouched until the user steps.
    m_yearSpin->showYear(year);
}

void DayDialog::selectMonth(int month)
{
    m_monthCombo->setCurrentIndex(month >= 1 && month <= 12 ? month - 1 : -1);
}

void DayDialog::showMeNow(qint16 year, qint16 month)
{
    m_filling = true;
    int shownYear = year;
    int shownMonth = month;
    if (year < 1900) {
        // No month given: today's, with the year brought into the range the year field offers.
        const QDate today = Clock::today();
        shownYear = std::clamp(today.year(), YearSpinBox::firstYear, YearSpinBox::lastYear);
        shownMonth = today.month();
    } else if (month < 1 || month > 12) {
        shownMonth = Clock::today().month();
    }
    showYear(shownYear);
    selectMonth(shownMonth);
    m_filling = false;
    fillDays();
    offerRoutes();
    exec();
}

void DayDialog::showMeNow(qint16 year, qint16 month, qint16 day, double distance, const QString &route)
{
    // Remembered first: the day list selects the old day on every refill.
    m_oldYear = year;
    m_oldMonth = month;
    m_oldDay = day;

    // The day is always shown as stored, whatever its year, so that OK without a change of
    // date never moves it.
    m_filling = true;
    showYear(year);
    selectMonth(month);
    m_filling = false;
    fillDays();
    m_distanceEdit->setText(distance < 0 ? QString() : journalDistanceText(distance));
    m_routeEdit->setRoute(route);
    offerRoutes();
    exec();
}

bool DayDialog::hasChanged() const
{
    return m_changed;
}

qint16 DayDialog::getYear() const
{
    return static_cast<qint16>(m_yearSpin->value());
}

qint16 DayDialog::getMonth() const
{
    return static_cast<qint16>(m_monthCombo->currentIndex() + 1);
}

qint16 DayDialog::getDay() const
{
    return static_cast<qint16>(DateCombos::chosenDay(m_dayCombo));
}

void DayDialog::fillDays()
{
    if (m_mode == Mode::Add) {
        // The user must pick the day: none is selected.
        QList<int> free;
        if (m_monthCombo->currentIndex() >= 0) {
            const auto taken = m_journal.takenDays(getYear(), getMonth());
            for (int day = 1; day <= 31; ++day) {
                if (!taken[static_cast<size_t>(day)])
                    free.append(day);
            }
        }
        DateCombos::fillDays(m_dayCombo, free);
    } else {
        DateCombos::fillDays(m_dayCombo, DateCombos::dayRange(31));
        m_dayCombo->setCurrentIndex(m_dayCombo->findData(int { m_oldDay }));
    }
}

void DayDialog::onYearChanged()
{
    if (!m_filling && m_monthCombo->currentIndex() >= 0)
        fillDays();
}

void DayDialog::onMonthSelected()
{
    if (!m_filling)
        fillDays();
}

void DayDialog::onOk()
{
    if (m_dayCombo->currentIndex() < 0) {
        Messages::inform(uiText(m_preferences, textId(NoDayItem)));
        m_dayCombo->setFocus();
        return;
    }
    // The date first, like the fields from left to right; the distance after.
    if (m_mode == Mode::Edit && !dateAcceptable())
        return;
    double distance = noDistance;
    if (!distanceAcceptable(distance))
        return;

    const qint16 year = getYear();
    const qint16 month = getMonth();
    const qint16 day = getDay();
    const JournalDay entered { year, month, day, distance, m_routeEdit->route() };
    const Language language = m_preferences.language();
    if (m_mode == Mode::Add) {
        // A full journal: the dialog stays open with the input.
        if (!JournalMessages::showStoreStatus(
                pushDayCommand(m_undoStack, DayCommand::add(m_journal, entered)), language))
            return;
    } else if (year == m_oldYear && month == m_oldMonth && day == m_oldDay) {
        // A refused update is nothing to tell.
        pushDayCommand(m_undoStack, DayCommand::edit(m_journal, m_oldYear, m_oldMonth, m_oldDay, entered));
    } else {
        // A move: the day goes to its place in date order. Taking the old day out makes room,
        // so that putting the new one in cannot find the journal full.
        if (m_journal.indexOfDate(m_oldYear, m_oldMonth, m_oldDay) < 0)
            JournalMessages::showStoreStatus(Journal::Status::NotFound, language);
        if (!JournalMessages::showStoreStatus(
                pushDayCommand(m_undoStack, DayCommand::edit(m_journal, m_oldYear, m_oldMonth, m_oldDay, entered)),
                language))
            return;
    }
    m_changed = true;
    accept();
}

bool DayDialog::dateAcceptable()
{
    // Only a journal edited by hand can hold a month that is not listed.
    if (m_monthCombo->currentIndex() < 0) {
        Messages::inform(uiText(m_preferences, TextId::EditDayNotInMonth));
        m_monthCombo->setFocus();
        return false;
    }
    const qint16 year = getYear();
    const qint16 month = getMonth();
    const qint16 day = getDay();
    // A day that keeps its date stores no new date, so one that a hand-edited file holds can
    // still get its distance and route corrected.
    const bool moved = year != m_oldYear || month != m_oldMonth || day != m_oldDay;
    // A date that does not exist would never be printed.
    if (moved && day > Calendar::daysInMonth(year, month)) {
        Messages::inform(uiText(m_preferences, TextId::EditDayNotInMonth));
        m_dayCombo->setFocus();
        return false;
    }
    // A second record of one date could be neither shown nor edited.
    if (moved && m_journal.takenDays(year, month)[static_cast<size_t>(day)]) {
        Messages::inform(uiText(m_preferences, TextId::EditDateTaken));
        m_dayCombo->setFocus();
        return false;
    }
    return true;
}

bool DayDialog::distanceAcceptable(double &distance)
{
    const QString text = m_distanceEdit->text();
    if (text.isEmpty()) {
        distance = noDistance;
        return true;
    }
    const std::optional<double> number = NumberFormat::toDouble(text);
    if (!number) {
        refuseDistance(uiText(m_preferences, textId(NotANumberItem)));
        return false;
    }
    if (*number < 0) {
        refuseDistance(uiText(m_preferences, textId(NegativeStartItem)) + u' ' + m_preferences.unitWord() + u' '
            + uiText(m_preferences, textId(NegativeEndItem)));
        return false;
    }
    if (text.size() > maximumDistanceLength) {
        refuseDistance(uiText(m_preferences, textId(TooLongStartItem)) + u' ' + m_preferences.unitWord() + u' '
            + uiText(m_preferences, textId(TooLongMiddleItem)) + lineBreak
            + uiText(m_preferences, textId(TooLongCountItem)) + u' ' + QString::number(text.size()) + u'.');
        return false;
    }
    distance = *number;
    return true;
}

void DayDialog::refuseDistance(const QString &message)
{
    Messages::inform(message);
    m_distanceEdit->setFocus();
    m_distanceEdit->selectAll();
}

void DayDialog::reject()
{
    m_changed = false;
    QDialog::reject();
}

void DayDialog::offerRoutes()
{
    // Built when the dialog opens, in one pass over the journal; routes the box could not take
    // are not offered.
    m_routeEdit->setCompletions(RouteCompletions(m_journal, RouteEdit::maximumLength));
}

void DayDialog::routeChosen(double lastDistance)
{
    // A distance the user typed stays; otherwise the one last driven on that route is offered,
    // selected, so that typing replaces it.
    if (!m_distanceEdit->text().isEmpty() || lastDistance < 0)
        return;
    m_distanceEdit->setText(journalDistanceText(lastDistance));
    m_distanceEdit->setFocus();
    m_distanceEdit->selectAll();
}

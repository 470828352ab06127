#include "gui/dialogs/daydialog.h"

#include "core/clock.h"
#include "core/preferences.h"
#include "document/journaldocument.h"
#include "gui/dialogs/datecombos.h"
#include "gui/dialogs/routeedit.h"
#include "gui/dialogs/templatemenu.h"
#include "gui/dialogs/tripdelegate.h"
#include "gui/dialogs/triptablemodel.h"
#include "gui/dialogs/yearspinbox.h"
#include "gui/fieldlook.h"
#include "gui/journalmessages.h"
#include "gui/messages.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "gui/windowfit.h"
#include "journal/calendar.h"
#include "journal/daycopy.h"
#include "journal/import/kindrule.h"
#include "journal/journal.h"
#include "journal/journalcheck.h"
#include "journal/journaldisplay.h"
#include "journal/numberformat.h"
#include "journal/routecompletions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr int initialYear = 2000;
// Longest distance text accepted, every character counted.
constexpr qsizetype maximumDistanceLength = 6;
// Long enough for any name a menu can show whole.
constexpr qsizetype maximumTemplateNameLength = 60;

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

DayDialog::DayDialog(JournalDocument &document, Mode mode, const Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_mode(mode)
    , m_preferences(preferences)
    , m_unit(distanceUnitOf(preferences.unitWord()))
{
    setObjectName(mode == Mode::Add ? QStringLiteral("addDayDialog") : QStringLiteral("editDayDialog"));
    buildControls();
    applyTexts();
    if (m_preferences.tripsEnabled())
        buildTripControls();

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
    m_layout = layout;
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addWidget(m_routeEdit, 1);
    layout->addSpacing(2);
    // The faster entry beside the route's caption, out of the way of the fields.
    m_routeRow = new QHBoxLayout;
    m_routeRow->addWidget(m_routeLabel, 0, Qt::AlignTop);
    m_routeRow->addStretch(1);
    buildFillControls(m_routeRow);
    layout->addLayout(m_routeRow);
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
    applyFillTexts();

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

void DayDialog::showMeNow(
    qint16 year, qint16 month, qint16 day, double distance, const QString &route, const QList<Trip> &trips)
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
    m_storedDistance = distance;
    m_storedRoute = route;
    // A day that has trips shows them, whatever the setting: they are never hidden.
    if (!trips.isEmpty() || m_tripModel) {
        m_openedMismatched
            = !tripsAddUp(JournalDay { year, month, day, distance < 0 ? noDistance : distance, route, trips }, m_unit);
        showTrips(trips);
    }
    offerRoutes();
    exec();
}

const Journal &DayDialog::journal() const
{
    return m_document.journal();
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
            const auto taken = journal().takenDays(getYear(), getMonth());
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
    const qint16 year = getYear();
    const qint16 month = getMonth();
    const qint16 day = getDay();
    JournalDay entered { year, month, day, noDistance, QString() };
    if (m_tripModel && !m_tripModel->isEmpty()) {
        if (!tripsAcceptable())
            return;
        entered.trips = m_tripModel->trips();
        entered.distance = tripsDistance(entered.trips, m_unit);
        entered.route = tripsRoute(entered.trips);
        if (tripsHaveMismatch()) {
            // The day's own distance stays the truth unless the user lets the trips replace it.
            Messages::Request request;
            request.text = uiText(m_preferences, TextId::TripsReplaceDistance)
                               .arg(distanceWithUnit(m_storedDistance), distanceWithUnit(entered.distance));
            request.buttons = { Messages::Button::Yes, Messages::Button::No, Messages::Button::Cancel };
            request.icon = Messages::Icon::Question;
            request.defaultButton = Messages::Button::Cancel;
            const Messages::Button answer = Messages::show(request);
            if (answer == Messages::Button::Cancel)
                return;
            if (answer == Messages::Button::No) {
                entered.distance = m_storedDistance < 0 ? noDistance : m_storedDistance;
                entered.route = m_storedRoute;
            }
        }
    } else {
        if (!distanceAcceptable(entered.distance))
            return;
        entered.route = m_routeEdit->route();
    }
    const Language language = m_preferences.language();
    const DayDate old { m_oldYear, m_oldMonth, m_oldDay };
    if (m_mode == Mode::Add) {
        // A full journal: the dialog stays open with the input.
        if (!JournalMessages::showStoreStatus(m_document.addDay(entered), language))
            return;
    } else if (year == m_oldYear && month == m_oldMonth && day == m_oldDay) {
        // A refused update is nothing to tell.
        m_document.changeDay(old, entered);
    } else {
        // A move: the day goes to its place in date order. Taking the old day out makes room,
        // so that putting the new one in cannot find the journal full.
        if (journal().indexOfDate(m_oldYear, m_oldMonth, m_oldDay) < 0)
            JournalMessages::showStoreStatus(Journal::Status::NotFound, language);
        if (!JournalMessages::showStoreStatus(m_document.changeDay(old, entered), language))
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
    if (moved && m_document.isDateTaken(year, month, day)) {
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
    m_routeEdit->setCompletions(RouteCompletions(journal(), RouteEdit::maximumLength));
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

// --- Trips ---

void DayDialog::buildTripControls()
{
    if (m_tripModel)
        return;
    m_tripModel = new TripTableModel(m_unit, this);
    m_tripModel->setObjectName(QStringLiteral("tripModel"));
    m_tripDelegate = new TripDelegate(this);
    m_tripView = named<QTableView>(QStringLiteral("tripView"), this);
    m_tripView->setModel(m_tripModel);
    m_tripView->setItemDelegate(m_tripDelegate);
    m_tripView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tripView->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_tripView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab leaves the table for the buttons; the arrows move between its cells.
    m_tripView->setTabKeyNavigation(false);
    m_tripView->verticalHeader()->hide();
    // The short columns take what their contents need; the places, the purpose and the party
    // visited share the rest, cut short with their whole text in a tool tip.
    for (int column = 0; column < TripTableModel::ColumnCount; ++column)
        m_tripView->horizontalHeader()->setSectionResizeMode(
            column, column >= TripTableModel::FromColumn ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    m_tripView->setTextElideMode(Qt::ElideRight);
    const QFontMetrics metrics = fontMetrics();
    m_tripView->setMinimumHeight(metrics.lineSpacing() * 8);

    m_tripsLabel = named<QLabel>(QStringLiteral("tripsLabel"), this);
    m_tripsLabel->setBuddy(m_tripView);
    m_mismatchLabel = named<QLabel>(QStringLiteral("mismatchLabel"), this);
    m_mismatchLabel->setWordWrap(true);
    m_mismatchLabel->hide();
    m_addTripButton = named<QPushButton>(QStringLiteral("addTripButton"), this);
    m_removeTripButton = named<QPushButton>(QStringLiteral("removeTripButton"), this);
    m_addTripButton->setAutoDefault(false);
    m_removeTripButton->setAutoDefault(false);
    connect(m_addTripButton, &QPushButton::clicked, this, &DayDialog::addTrip);
    connect(m_removeTripButton, &QPushButton::clicked, this, &DayDialog::removeTrip);
    connect(m_tripModel, &TripTableModel::tripsChanged, this, &DayDialog::tripsChanged);
    connect(m_tripModel, &TripTableModel::placesEdited, this, &DayDialog::offerTripDistance);
    connect(m_tripModel, &TripTableModel::placesEdited, this, &DayDialog::applyKindRule);
    // Every refill of the day list (a new year or month too) changes the chosen day.
    connect(m_dayCombo, &QComboBox::currentIndexChanged, this, &DayDialog::dateChanged);
    connect(m_tripView->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this] { m_removeTripButton->setEnabled(m_tripView->currentIndex().isValid()); });
    m_removeTripButton->setEnabled(false);

    auto *row = new QHBoxLayout;
    row->addWidget(m_tripsLabel);
    row->addStretch(1);
    // With trips the faster entry makes trips: beside the buttons that add and remove them.
    for (QPushButton *button : { m_returnTripButton, m_repeatButton, m_templatesButton }) {
        m_routeRow->removeWidget(button);
        row->addWidget(button);
    }
    row->addWidget(m_addTripButton);
    row->addWidget(m_removeTripButton);
    // Under the date, above the route: the trips make both.
    m_layout->insertSpacing(1, 8);
    m_layout->insertWidget(2, m_tripView, 2);
    m_layout->insertSpacing(3, 2);
    m_layout->insertLayout(4, row);
    m_layout->insertWidget(5, m_mismatchLabel);

    setTabOrder(m_distanceEdit, m_tripView);
    setTabOrder(m_tripView, m_addTripButton);
    setTabOrder(m_addTripButton, m_removeTripButton);
    setTabOrder(m_removeTripButton, m_routeEdit);

    m_tripCompletions = TripCompletions(journal());
    // The places the user named come first, then those of earlier trips.
    QStringList places;
    for (const Place &place : journal().places())
        places.append(place.name);
    for (const QString &place : m_tripCompletions.places()) {
        if (!places.contains(place, Qt::CaseInsensitive))
            places.append(place);
    }
    m_tripDelegate->setCompletions(places, m_tripCompletions.purposes(), m_tripCompletions.visited());
    applyTripTexts();
}

void DayDialog::applyTripTexts()
{
    m_tripsLabel->setText(Mnemonics::marked(m_preferences, TextId::TripsLabel));
    m_addTripButton->setText(Mnemonics::marked(m_preferences, TextId::AddTrip));
    m_removeTripButton->setText(Mnemonics::marked(m_preferences, TextId::RemoveTrip));
    m_tripView->setAccessibleName(uiText(m_preferences, TextId::TripsName));
    QStringList headings;
    for (const TextId id : { TextId::TripTime, TextId::TripStartReading, TextId::TripEndReading, TextId::TripDistance,
             TextId::TripKindHeading, TextId::TripFrom, TextId::TripTo, TextId::TripPurpose, TextId::TripVisited })
        headings.append(uiText(m_preferences, id));
    const std::array<QString, 3> kinds { uiText(m_preferences, TextId::TripBusiness),
        uiText(m_preferences, TextId::TripPrivate), uiText(m_preferences, TextId::TripCommute) };
    m_tripModel->setTexts(headings, m_preferences.unitWord(), kinds);
    m_tripDelegate->setKindNames(kinds);
    m_tripView->resizeColumnsToContents();
}

void DayDialog::showTrips(const QList<Trip> &trips)
{
    buildTripControls();
    m_tripModel->setTrips(trips);
    fitTripColumns();
}

void DayDialog::fitTripColumns()
{
    // Wide enough for every text of the trips shown, as far as the screen allows; where it does
    // not, the shared columns are cut short, never the table scrolled sideways.
    const QHeaderView *header = m_tripView->horizontalHeader();
    int width = 2 * m_tripView->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QFontMetrics metrics = m_tripView->fontMetrics();
    for (int column = 0; column < header->count(); ++column) {
        if (column < TripTableModel::FromColumn) {
            width += header->sectionSize(column); // sized to its contents
            continue;
        }
        int longest = header->sectionSizeHint(column);
        for (int row = 0; row < m_tripModel->rowCount(); ++row)
            longest = std::max(longest,
                metrics.horizontalAdvance(m_tripModel->index(row, column).data().toString())
                    + 2 * metrics.averageCharWidth());
        width += longest;
    }
    const QMargins margins = layout()->contentsMargins();
    width = std::min(width, WindowFit::availableSize(this).width() - margins.left() - margins.right());
    m_tripView->setMinimumWidth(std::max(m_tripView->minimumWidth(), width));
}

QList<Trip> DayDialog::countedTrips() const
{
    QList<Trip> trips;
    const QList<Trip> all = m_tripModel->trips();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const TripTableModel::Row &row = m_tripModel->row(int(i));
        if (row.startReading && row.endReading)
            trips.append(all[i]);
    }
    return trips;
}

bool DayDialog::tripsHaveMismatch() const
{
    if (!m_openedMismatched || m_tripModel->isEmpty())
        return false;
    return !tripsAddUp(JournalDay { 0, 0, 0, m_storedDistance, QString(), countedTrips() }, m_unit);
}

QString DayDialog::distanceWithUnit(double distance) const
{
    if (distance < 0)
        return uiText(m_preferences, TextId::TripsNoDistance);
    return journalDistanceText(distance) + u' ' + m_preferences.unitWord();
}

void DayDialog::tripsChanged()
{
    const bool hasTrips = !m_tripModel->isEmpty();
    // While the day has trips its distance and route are theirs; they are typed again only when
    // the last trip is gone.
    m_distanceEdit->setReadOnly(hasTrips);
    showReadOnly(m_distanceEdit, hasTrips);
    const bool mismatch = tripsHaveMismatch();
    m_mismatchLabel->setVisible(mismatch);
    if (!hasTrips) {
        // A route too long to edit stays locked.
        m_routeEdit->setReadOnly(m_routeEdit->isRouteTooLong());
        showReadOnly(m_routeEdit, m_routeEdit->isReadOnly());
        return;
    }
    const QList<Trip> trips = countedTrips();
    const double sum = tripsDistance(trips, m_unit);
    if (mismatch) {
        m_mismatchLabel->setText(uiText(m_preferences, TextId::TripsMismatchNote)
                                     .arg(distanceWithUnit(m_storedDistance), distanceWithUnit(sum)));
        m_distanceEdit->setText(m_storedDistance < 0 ? QString() : journalDistanceText(m_storedDistance));
        m_routeEdit->setRoute(m_storedRoute);
    } else {
        m_distanceEdit->setText(journalDistanceText(sum));
        m_routeEdit->setRoute(tripsRoute(trips));
    }
    m_routeEdit->setReadOnly(true);
    showReadOnly(m_routeEdit, true);
}

int DayDialog::dateKey() const
{
    // No day chosen yet: the trips before the month count.
    const int day = m_dayCombo->currentIndex() >= 0 ? getDay() : 0;
    return Calendar::dateKey(getYear(), getMonth(), day);
}

int DayDialog::skippedDateKey() const
{
    // The day being edited is not its own predecessor, wherever it is moved.
    return m_mode == Mode::Edit ? Calendar::dateKey(m_oldYear, m_oldMonth, m_oldDay) : 0;
}

std::optional<qint64> DayDialog::endReadingBefore(int row) const
{
    if (row > 0)
        return m_tripModel->row(row - 1).endReading;
    return m_tripCompletions.endReadingBefore(dateKey(), skippedDateKey());
}

void DayDialog::addTrip()
{
    m_tripDelegate->commitOpenEditor();
    TripTableModel::Row row;
    const int count = m_tripModel->rowCount();
    // The odometer goes on where the trip before ended.
    for (int above = count - 1; above >= 0 && !row.startReading; --above)
        row.startReading = m_tripModel->row(above).endReading;
    if (count == 0) {
        row.startReading = endReadingBefore(0);
        m_filledFirstStart = row.startReading;
    }
    if (count > 0)
        row.kind = m_tripModel->row(count - 1).kind;
    row.kindOpen = true;
    const int added = m_tripModel->appendRow(row);
    const QModelIndex first = m_tripModel->index(added, TripTableModel::TimeColumn);
    m_tripView->setFocus();
    m_tripView->setCurrentIndex(first);
    m_tripView->scrollTo(first);
}

void DayDialog::removeTrip()
{
    m_tripDelegate->commitOpenEditor();
    const QModelIndex current = m_tripView->currentIndex();
    if (!current.isValid())
        return;
    const int column = current.column();
    m_tripModel->removeTripRow(current.row());
    const int rows = m_tripModel->rowCount();
    if (rows > 0) {
        m_tripView->setCurrentIndex(m_tripModel->index(std::min(current.row(), rows - 1), column));
        m_tripView->setFocus();
    } else {
        m_removeTripButton->setEnabled(false);
        m_addTripButton->setFocus();
    }
}

void DayDialog::dateChanged()
{
    if (m_tripModel->isEmpty() || !m_filledFirstStart || m_tripModel->row(0).startReading != m_filledFirstStart)
        return;
    const std::optional<qint64> start = endReadingBefore(0);
    if (!start)
        return;
    m_filledFirstStart = start;
    m_tripModel->setData(m_tripModel->index(0, TripTableModel::StartColumn), TripTableModel::shownReading(*start));
}

void DayDialog::offerTripDistance(int row)
{
    // Offered only in place of a reading not typed yet.
    const TripTableModel::Row &trip = m_tripModel->row(row);
    if (!trip.startReading || trip.endReading || trip.from.isEmpty() || trip.to.isEmpty())
        return;
    if (const std::optional<qint64> distance = m_tripCompletions.lastDistance(trip.from, trip.to))
        m_tripModel->setEndReading(row, *trip.startReading + *distance);
}

void DayDialog::refuseTrip(const QString &message, int row, int column)
{
    Messages::inform(message);
    const QModelIndex at = m_tripModel->index(row, column);
    m_tripView->setFocus();
    m_tripView->setCurrentIndex(at);
    m_tripView->scrollTo(at);
}

bool DayDialog::tripsAcceptable()
{
    m_tripDelegate->commitOpenEditor();
    // Errors first, row by row; the gaps, which may be right, are asked about once nothing is wrong.
    QTime latestTime;
    for (int i = 0; i < m_tripModel->rowCount(); ++i) {
        const TripTableModel::Row &trip = m_tripModel->row(i);
        if (!trip.startReading) {
            refuseTrip(uiText(m_preferences, TextId::TripNoStartReading), i, TripTableModel::StartColumn);
            return false;
        }
        if (!trip.endReading) {
            refuseTrip(uiText(m_preferences, TextId::TripNoEndReading), i, TripTableModel::EndColumn);
            return false;
        }
        if (*trip.endReading < *trip.startReading) {
            refuseTrip(uiText(m_preferences, TextId::TripEndBelowStart), i, TripTableModel::EndColumn);
            return false;
        }
        const std::optional<qint64> before = endReadingBefore(i);
        if (before && *trip.startReading < *before) {
            refuseTrip(
                uiText(m_preferences, TextId::TripOverlap)
                    .arg(TripTableModel::shownReading(*trip.startReading), TripTableModel::shownReading(*before)),
                i, TripTableModel::StartColumn);
            return false;
        }
        if (trip.start.isValid()) {
            if (latestTime.isValid() && trip.start < latestTime) {
                refuseTrip(uiText(m_preferences, TextId::TripTimesOutOfOrder), i, TripTableModel::TimeColumn);
                return false;
            }
            latestTime = trip.start;
        }
        if (trip.kind == TripKind::Business && trip.purpose.isEmpty()) {
            refuseTrip(uiText(m_preferences, TextId::TripNoPurpose), i, TripTableModel::PurposeColumn);
            return false;
        }
    }
    for (int i = 0; i < m_tripModel->rowCount(); ++i) {
        const qint64 start = *m_tripModel->row(i).startReading;
        const std::optional<qint64> before = endReadingBefore(i);
        if (!before || start == *before)
            continue;
        Messages::Request request;
        request.text = uiText(m_preferences, TextId::TripGap)
                           .arg(TripTableModel::shownReading(start - *before), TripTableModel::shownReading(start),
                               TripTableModel::shownReading(*before));
        request.buttons = { Messages::Button::Yes, Messages::Button::No };
        request.icon = Messages::Icon::Question;
        request.defaultButton = Messages::Button::No;
        if (Messages::show(request) != Messages::Button::Yes) {
            const QModelIndex at = m_tripModel->index(i, TripTableModel::StartColumn);
            m_tripView->setFocus();
            m_tripView->setCurrentIndex(at);
            return false;
        }
    }
    return true;
}

// --- Faster entry ---

void DayDialog::buildFillControls(QHBoxLayout *buttons)
{
    m_returnTripButton = named<QPushButton>(QStringLiteral("returnTripButton"), this);
    m_repeatButton = named<QPushButton>(QStringLiteral("repeatButton"), this);
    m_templatesButton = named<QPushButton>(QStringLiteral("templatesButton"), this);
    m_templateMenu = new TemplateMenu(m_templatesButton);
    m_templateMenu->setObjectName(QStringLiteral("templateMenu"));
    m_templatesButton->setMenu(m_templateMenu);
    // Enter stays OK's; like a tool bar's buttons they are reached by their keys and leave the
    // focus where the typing is, so Tab still runs through the fields alone.
    for (QPushButton *button : { m_returnTripButton, m_repeatButton, m_templatesButton }) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    connect(m_returnTripButton, &QPushButton::clicked, this, &DayDialog::addReturnTrip);
    connect(m_repeatButton, &QPushButton::clicked, this, &DayDialog::repeatDayBefore);
    connect(m_templateMenu, &QMenu::aboutToShow, this, &DayDialog::fillTemplateMenu);
}

void DayDialog::applyFillTexts()
{
    m_returnTripButton->setText(Mnemonics::marked(m_preferences, TextId::ReturnTripButton));
    m_repeatButton->setText(Mnemonics::marked(m_preferences, TextId::RepeatButton));
    m_templatesButton->setText(Mnemonics::marked(m_preferences, TextId::TemplatesButton));
}

void DayDialog::appendChainedTrips(const QList<Trip> &trips)
{
    if (trips.isEmpty())
        return;
    m_tripDelegate->commitOpenEditor();
    const int first = m_tripModel->rowCount();
    const std::optional<qint64> start = endReadingBefore(first);
    const QList<Trip> chained = start ? chainedTrips(trips, *start) : trips;
    for (const Trip &trip : chained)
        m_tripModel->appendRow(TripTableModel::rowOf(trip));
    const QModelIndex at = m_tripModel->index(first, TripTableModel::TimeColumn);
    m_tripView->setFocus();
    m_tripView->setCurrentIndex(at);
    m_tripView->scrollTo(at);
}

bool DayDialog::fillRouteAndDistance(const QString &route, double distance)
{
    if ((m_tripModel && !m_tripModel->isEmpty()) || m_routeEdit->isReadOnly()) {
        Messages::inform(uiText(m_preferences, TextId::FillNeedsNoTrips));
        return false;
    }
    m_routeEdit->setRoute(route);
    m_distanceEdit->setText(distance < 0 ? QString() : journalDistanceText(distance));
    m_distanceEdit->setFocus();
    m_distanceEdit->selectAll();
    return true;
}

void DayDialog::addReturnTrip()
{
    if (m_tripModel && !m_tripModel->isEmpty()) {
        m_tripDelegate->commitOpenEditor();
        const TripTableModel::Row &last = m_tripModel->row(m_tripModel->rowCount() - 1);
        if (!last.startReading || !last.endReading || *last.endReading < *last.startReading || last.from.isEmpty()
            || last.to.isEmpty()) {
            refuseTrip(uiText(m_preferences, TextId::ReturnTripNoTrip), m_tripModel->rowCount() - 1,
                TripTableModel::StartColumn);
            return;
        }
        const Trip out = m_tripModel->trips().constLast();
        TripTableModel::Row back = TripTableModel::rowOf(returnTrip(out));
        const int added = m_tripModel->appendRow(back);
        const QModelIndex at = m_tripModel->index(added, TripTableModel::TimeColumn);
        m_tripView->setFocus();
        m_tripView->setCurrentIndex(at);
        m_tripView->scrollTo(at);
        return;
    }
    // Without trips the route is the way there, "Home – Office" (one line of two places); the
    // way back ends it at the start and is as long again.
    const QString route = m_routeEdit->route().trimmed();
    static const QRegularExpression spaced(QStringLiteral("\\s+[-–]\\s+"));
    static const QRegularExpression bare(QStringLiteral("\\s*[-–]\\s*"));
    QString separator;
    QStringList places;
    for (const QRegularExpression *rule : { &spaced, &bare }) {
        places = route.split(*rule);
        if (places.size() == 2) {
            separator = rule->match(route).captured();
            break;
        }
    }
    if (m_routeEdit->isReadOnly() || route.contains(u'\n') || places.size() != 2 || places[0].trimmed().isEmpty()
        || places[1].trimmed().isEmpty()) {
        Messages::inform(uiText(m_preferences, TextId::ReturnTripNoRoute));
        m_routeEdit->setFocus();
        return;
    }
    m_routeEdit->setRoute(route + separator + places[0].trimmed());
    const std::optional<double> there = NumberFormat::toDouble(m_distanceEdit->text());
    if (there && *there >= 0)
        m_distanceEdit->setText(journalDistanceText(*there * 2));
    m_distanceEdit->setFocus();
    m_distanceEdit->selectAll();
}

void DayDialog::repeatDayBefore()
{
    // No day chosen yet: the days of the month shown count too.
    const int key = m_dayCombo->currentIndex() >= 0 ? dateKey() : Calendar::dateKey(getYear(), getMonth(), 32);
    const std::optional<JournalDay> before = dayBefore(journal(), key, skippedDateKey());
    if (!before) {
        Messages::inform(uiText(m_preferences, TextId::RepeatNoDay));
        return;
    }
    if (!before->trips.isEmpty() && m_tripModel) {
        appendChainedTrips(before->trips);
        return;
    }
    fillRouteAndDistance(before->route, before->distance);
}

void DayDialog::fillTemplateMenu()
{
    // The submenu of the last opening goes with its actions.
    qDeleteAll(m_templateMenu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    m_templateMenu->clear();
    const QList<DayTemplate> &templates = journal().templates();
    for (const DayTemplate &dayTemplate : templates) {
        QAction *action = m_templateMenu->addAction(Mnemonics::escaped(dayTemplate.name));
        const QString name = dayTemplate.name;
        connect(action, &QAction::triggered, this, [this, name] {
            // Looked up again: the menu is made anew each time it opens.
            for (const DayTemplate &kept : journal().templates()) {
                if (kept.name == name) {
                    applyTemplate(kept);
                    return;
                }
            }
        });
    }
    if (!templates.isEmpty())
        m_templateMenu->addSeparator();
    QAction *save = m_templateMenu->addAction(uiText(m_preferences, TextId::SaveTemplate));
    save->setObjectName(QStringLiteral("saveTemplateAction"));
    connect(save, &QAction::triggered, this, &DayDialog::saveTemplate);
    QMenu *remove = m_templateMenu->addMenu(uiText(m_preferences, TextId::DeleteTemplateMenu));
    remove->setObjectName(QStringLiteral("deleteTemplateMenu"));
    remove->setEnabled(!templates.isEmpty());
    for (const DayTemplate &dayTemplate : templates) {
        const QString name = dayTemplate.name;
        connect(remove->addAction(Mnemonics::escaped(name)), &QAction::triggered, this,
            [this, name] { m_document.removeTemplate(name); });
    }
}

void DayDialog::applyTemplate(const DayTemplate &dayTemplate)
{
    if (dayTemplate.hasTrips() && m_tripModel) {
        appendChainedTrips(dayTemplate.trips);
        return;
    }
    if (dayTemplate.hasTrips())
        fillRouteAndDistance(tripsRoute(dayTemplate.trips), tripsDistance(dayTemplate.trips, m_unit));
    else
        fillRouteAndDistance(dayTemplate.route, templateDistance(dayTemplate, m_unit));
}

std::optional<JournalDay> DayDialog::enteredDay() const
{
    JournalDay day;
    if (m_tripModel && !m_tripModel->isEmpty()) {
        day.trips = countedTrips();
        if (day.trips.isEmpty())
            return std::nullopt;
        return day;
    }
    day.route = m_routeEdit->route();
    const QString text = m_distanceEdit->text().trimmed();
    const std::optional<double> distance = text.isEmpty() ? std::nullopt : NumberFormat::toDouble(text);
    if (distance && *distance >= 0)
        day.distance = *distance;
    if (day.distance < 0 && day.route.trimmed().isEmpty())
        return std::nullopt;
    return day;
}

void DayDialog::saveTemplate()
{
    const std::optional<JournalDay> day = enteredDay();
    if (!day) {
        Messages::inform(uiText(m_preferences, TextId::TemplateNothingToSave));
        return;
    }
    // The route's first line, or the first trip's places, as the name offered.
    QString offered = day->trips.isEmpty() ? day->route.trimmed().section(u'\n', 0, 0) : tripPlaces(day->trips.first());
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("templateNameDialog"));
    ask.setWindowTitle(uiText(m_preferences, TextId::TemplatesButton));
    ask.setLabelText(uiText(m_preferences, TextId::TemplateNamePrompt));
    ask.setTextValue(offered.left(maximumTemplateNameLength));
    ask.setOkButtonText(Mnemonics::plain(Mnemonics::okText()));
    ask.setCancelButtonText(Mnemonics::plain(Mnemonics::marked(m_preferences, textId(CancelItem))));
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString name = commentFieldText(ask.textValue()).trimmed().left(maximumTemplateNameLength);
    if (name.isEmpty())
        return;
    for (const DayTemplate &kept : journal().templates()) {
        if (kept.name.compare(name, Qt::CaseInsensitive) == 0
            && Messages::ask(uiText(m_preferences, TextId::TemplateReplace).arg(kept.name),
                   { Messages::Button::Yes, Messages::Button::No }, Messages::Icon::Question, Messages::Button::No)
                != Messages::Button::Yes)
            return;
    }
    m_document.saveTemplate(templateOf(name, *day, m_unit));
}

void DayDialog::applyKindRule(int row)
{
    const TripTableModel::Row &trip = m_tripModel->row(row);
    if (!trip.kindOpen || trip.from.isEmpty() || trip.to.isEmpty())
        return;
    // The kind the user set in the places' dialog, else the one the trip was given.
    const std::optional<TripKind> chosen = m_preferences.defaultTripKindLetter().size() == 1
        ? tripKindOfLetter(m_preferences.defaultTripKindLetter().front())
        : std::nullopt;
    // Without a day the weekday is not known: no trip counts as a weekday's.
    const QDate date = m_dayCombo->currentIndex() >= 0 ? QDate(getYear(), getMonth(), getDay()) : QDate();
    m_tripModel->setRuleKind(
        row, kindByRule(trip.from, trip.to, date, importPlaces(journal().places()), chosen.value_or(trip.kind)));
}

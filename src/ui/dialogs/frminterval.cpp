/*
 * Lets the user pick a start date, an end date and a heading, then prints the journal for that
 * range. The dates have no variables of their own: the year is read from the text of a read-only
 * box that mirrors the up-down control, month and day from list positions plus one. A changed year
 * or month refills the day list and rebuilds the default heading, and print reads the same
 * widgets. The signals are connected before the dates are preset, so the handlers already run
 * during construction and must cope with lists that have no selection yet.
 */
#include "ui/dialogs/frminterval.h"

#include "core/appinfo.h"
#include "core/clock.h"
#include "core/messages.h"
#include "core/preferences.h"
#include "journal/calendar.h"
#include "journal/numberformat.h"
#include "print/journalreport.h"
#include "ui/dialogs/printerdialog.h"
#include "ui/namedwidget.h"
#include "ui/uitext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QPalette>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// These limits bound the year controls, and so the years that can be picked.
constexpr int firstYear = 1950;
constexpr int lastYear = 2100;

// The employee's details as the employee dialog stored them, and the heading of this print.
ReportHeader reportHeader(const Preferences &preferences, const QString &heading)
{
    const EmployeeDetails employee = preferences.employee();
    ReportHeader header;
    header.company = employee.company;
    header.firstName = employee.firstName;
    header.surname = employee.surname;
    header.socialSecurityNumber = employee.number;
    // Only a stored value that reads as 1 (rounded half to even) turns the number line on. A value
    // that is not a number counts as 0 rather than ending the print, so a damaged setting cannot
    // block every print.
    const std::optional<double> inUse = NumberFormat::toDouble(preferences.employeeNumberInUseText());
    // A value of 0.6 or 1.4 rounds to 1 and shows the line; 0.5 rounds to 0 and 1.5 to 2, so both
    // leave it out.
    header.socialSecurityNumberShown = inUse && std::nearbyint(*inUse) == 1;
    header.heading = heading;
    return header;
}

QString indexed(const char *name, int index)
{
    // "Text1" with index 0 becomes "Text1_0".
    return QString::fromLatin1(name) + u'_' + QString::number(index);
}

// The up-down control beside a year box: arrows only, stepping with the mouse, the arrow keys and
// the wheel. The number is shown by the year box; nothing can be typed.
class YearUpDown : public QSpinBox
{
public:
    explicit YearUpDown(QWidget *parent)
        : QSpinBox(parent)
    {
        // A spin box starts at 0, so setting the range lifts its value to 1950. The dialog's
        // constructor copies that value into the year box before the real date is preset.
        setRange(firstYear, lastYear);
        setSingleStep(1);
        // Only the inner text field is read-only. The spin box itself is not, as that would stop
        // the arrows, keys and wheel from stepping too.
        lineEdit()->setReadOnly(true);
        // What little of the spin box's own text the narrow width leaves would show as a stray
        // digit beside the arrows.
        QPalette hidden = lineEdit()->palette();
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
            hidden.setColor(role, Qt::transparent);
        lineEdit()->setPalette(hidden);
        // Only the arrows show: the year box beside it carries the number.
        QStyleOptionSpinBox option;
        // The style can report the arrow area only for an option filled from this widget. The
        // width is the arrows, the frame on both sides and 2 spare pixels: arrows of 16 with a
        // frame of 2 give 16 + 4 + 2 = 22.
        initStyleOption(&option);
        const QRect arrows = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
        setFixedWidth(arrows.width() + 2 * style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth, &option, this) + 2);
    }
};

} // namespace

// Members are initialised in the order the class declares them, so the frames must stay declared
// before the heading widgets that take m_frame3 as their parent.
frmInterval::frmInterval(const Journal &journal, Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_journal(journal)
    , m_preferences(preferences)
    , m_frame1(named<QGroupBox>(QStringLiteral("Frame1"), this))
    , m_frame2(named<QGroupBox>(QStringLiteral("Frame2"), this))
    , m_frame3(named<QGroupBox>(QStringLiteral("Frame3"), this))
    , m_defaultHeading(named<QLabel>(QStringLiteral("Label2"), m_frame3))
    , m_customHeading(named<QLineEdit>(QStringLiteral("Text2"), m_frame3))
    , m_addButton(named<QPushButton>(QStringLiteral("addButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("frmInterval"));
    // The order matters: startGroup is 0 and endGroup is 1, and these values index this array and
    // the per-group widget arrays alike.
    const std::array<QGroupBox *, 2> frames { m_frame1, m_frame2 };
    for (int group : { startGroup, endGroup }) {
        QGroupBox *frame = frames.at(group);
        m_yearBox.at(group) = named<QLineEdit>(indexed("Text1", group), frame);
        m_yearBox.at(group)->setReadOnly(true);
        m_yearUpDown.at(group) = new YearUpDown(frame);
        m_yearUpDown.at(group)->setObjectName(indexed("UpDown1", group));
        m_yearBox.at(group)->setText(QString::number(m_yearUpDown.at(group)->value()));
        m_monthList.at(group) = named<QComboBox>(indexed("Combo1", group), frame);
        m_dayList.at(group) = named<QComboBox>(indexed("Combo3", group), frame);
    }
    for (int i = 0; i < 6; ++i)
        m_labels.at(i) = named<QLabel>(indexed("Label1", i), i < 3 ? m_frame1 : m_frame2);
    for (int i = 0; i < 2; ++i)
        m_headingOption.at(i) = named<QRadioButton>(indexed("Option1", i), m_frame3);

    // Neither button answers Enter or Escape.
    for (QPushButton *button : { m_addButton, m_cancelButton }) {
        // A push button in a QDialog is auto-default unless told otherwise, so clearing the
        // default flag alone would still let Enter press one of them.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    buildLayout();

    for (int group : { startGroup, endGroup }) {
        // The group is captured by value because the loop variable is gone by the time a signal
        // arrives.
        connect(m_yearUpDown.at(group), &QSpinBox::valueChanged, this,
            [this, group](int value) { yearChanged(group, value); });
        connect(m_monthList.at(group), &QComboBox::currentIndexChanged, this, [this, group] { monthChosen(group); });
        // A new day changes only the heading, while a new year or month can also change the length
        // of the day list.
        connect(m_dayList.at(group), &QComboBox::currentIndexChanged, this, &frmInterval::refreshHeading);
    }
    connect(m_addButton, &QPushButton::clicked, this, &frmInterval::print);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    applyTexts();
    presetDates();
    // The stored heading is restored after the dates are preset, since the default heading is
    // built from the date widgets. The explicit refresh fills it whether or not presetting caused
    // any signal.
    const PrintHeading stored = m_preferences.printHeading();
    m_customHeading->setText(stored.customText);
    refreshHeading();
    // Option 0 stands for the default heading and option 1 for the user's own text. Both buttons
    // share a parent, so checking one clears the other.
    m_headingOption.at(stored.useDefault ? 0 : 1)->setChecked(true);

    // Each call places the second widget directly after the first, so the calls have to follow the
    // chain from start to end. Cancel heads the chain and gets the focus.
    setTabOrder(m_cancelButton, m_yearBox[0]);
    setTabOrder(m_yearBox[0], m_yearUpDown[0]);
    setTabOrder(m_yearUpDown[0], m_monthList[0]);
    setTabOrder(m_monthList[0], m_dayList[0]);
    setTabOrder(m_dayList[0], m_yearBox[1]);
    setTabOrder(m_yearBox[1], m_yearUpDown[1]);
    setTabOrder(m_yearUpDown[1], m_monthList[1]);
    setTabOrder(m_monthList[1], m_dayList[1]);
    setTabOrder(m_dayList[1], m_headingOption[0]);
    setTabOrder(m_headingOption[0], m_headingOption[1]);
    setTabOrder(m_headingOption[1], m_customHeading);
    setTabOrder(m_customHeading, m_addButton);
    m_cancelButton->setFocus();
}

void frmInterval::buildLayout()
{
    const std::array<QGroupBox *, 2> frames { m_frame1, m_frame2 };
    // Label1 indexes of year, month and day: 0, 1, 2 in the start group, 5, 4, 3 in the end group.
    const std::array<std::array<int, 3>, 2> labelIndex { { { 0, 1, 2 }, { 5, 4, 3 } } };
    // Five zeros and 12 pixels leave some room around the four digits of a year.
    const int yearWidth = m_yearBox[0]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12;
    for (int group : { startGroup, endGroup }) {
        auto *grid = new QGridLayout(frames.at(group));
        auto *yearRow = new QHBoxLayout;
        // Without a gap the box and its arrows look like a single control.
        yearRow->setSpacing(0);
        m_yearBox.at(group)->setFixedWidth(yearWidth);
        yearRow->addWidget(m_yearBox.at(group));
        yearRow->addWidget(m_yearUpDown.at(group));
        const std::array<QWidget *, 3> fields { m_yearBox.at(group), m_monthList.at(group), m_dayList.at(group) };
        for (int column = 0; column < 3; ++column) {
            QLabel *label = m_labels.at(labelIndex.at(group).at(column));
            // The buddy is the field that gets the focus when the label's mnemonic is pressed.
            label->setBuddy(fields.at(column));
            grid->addWidget(label, 0, column);
        }
        grid->addLayout(yearRow, 1, 0);
        grid->addWidget(m_monthList.at(group), 1, 1);
        grid->addWidget(m_dayList.at(group), 1, 2);
        grid->setColumnStretch(1, 1);
        // The lists are still empty here. This policy lets them widen once month names and day
        // numbers are added.
        m_monthList.at(group)->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        m_dayList.at(group)->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }

    auto *headingGrid = new QGridLayout(m_frame3);
    headingGrid->addWidget(m_headingOption[0], 0, 0);
    headingGrid->addWidget(m_defaultHeading, 0, 1);
    headingGrid->addWidget(m_headingOption[1], 1, 0);
    headingGrid->addWidget(m_customHeading, 1, 1);
    headingGrid->setColumnStretch(1, 1);
    m_customHeading->setMinimumWidth(m_customHeading->fontMetrics().averageCharWidth() * 36);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame1);
    layout->addWidget(m_frame2);
    layout->addWidget(m_frame3);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Sets the fixed captions only. The default heading also contains translated text, but
// refreshHeading builds that, and the month names come from presetDates.
void frmInterval::applyTexts()
{
    setWindowTitle(uiText(m_preferences, TextId::IntervalCaption));
    m_frame1->setTitle(uiText(m_preferences, TextId::IntervalFrom));
    m_labels[0]->setText(uiText(m_preferences, TextId::IntervalYear));
    m_labels[1]->setText(uiText(m_preferences, TextId::IntervalMonth));
    m_labels[2]->setText(uiText(m_preferences, TextId::IntervalDay));
    m_frame2->setTitle(uiText(m_preferences, TextId::IntervalUpTo));
    m_labels[5]->setText(uiText(m_preferences, TextId::IntervalYear));
    m_labels[4]->setText(uiText(m_preferences, TextId::IntervalMonth));
    m_labels[3]->setText(uiText(m_preferences, TextId::IntervalDay));
    m_frame3->setTitle(uiText(m_preferences, TextId::IntervalHeading));
    m_addButton->setText(uiText(m_preferences, TextId::IntervalPrint));
    m_cancelButton->setText(uiText(m_preferences, TextId::IntervalCancel));
}

// Meant to run once per dialog, because the month names are appended without clearing the lists
// first.
void frmInterval::presetDates()
{
    // Month names come from the regional settings, not from the catalogue.
    const QLocale locale;
    for (QComboBox *list : m_monthList) {
        // Adding the first item to an empty combo box selects it, which would call monthChosen too
        // early. The blocker holds that back, and the position is then reset to -1 so that the
        // real choice below counts as a change.
        const QSignalBlocker blocker(list);
        for (int month = 1; month <= 12; ++month)
            list->addItem(locale.standaloneMonthName(month, QLocale::LongFormat));
        list->setCurrentIndex(-1);
    }

    // In each branch the year is set first, then the month, then the day list, then the day.
    // Choosing the month runs monthChosen, which reads the year box, and fillDays clears the day
    // selection, so the day has to come last.
    const QDate today = Clock::today();
    const int y = today.year();
    const int m = today.month();
    const int d = today.day();
    if (m == 1) {
        // In January the start is the same day number in December of the year before: 15 January
        // 2024 gives 2023-12-15. December has 31 days, so that day number exists there.
        setYear(startGroup, y - 1);
        m_monthList[startGroup]->setCurrentIndex(11);
        fillDays(startGroup, y - 1, 12);
        m_dayList[startGroup]->setCurrentIndex(d - 1);
    } else if (d + 1 <= daysInMonth(y, m - 1)) {
        // Positions count from 0, so m - 2 is the previous month and position d is day d + 1: 15
        // May gives 16 April.
        setYear(startGroup, y);
        m_monthList[startGroup]->setCurrentIndex(m - 2);
        fillDays(startGroup, y, m - 1);
        m_dayList[startGroup]->setCurrentIndex(d);
    } else {
        // The previous month has no day d + 1, so the range starts on the first of the current
        // month. On 30 May, day 31 does not exist in April, and the start becomes 1 May.
        setYear(startGroup, y);
        m_monthList[startGroup]->setCurrentIndex(m - 1);
        fillDays(startGroup, y, m);
        m_dayList[startGroup]->setCurrentIndex(0);
    }
    setYear(endGroup, y);
    m_monthList[endGroup]->setCurrentIndex(m - 1);
    fillDays(endGroup, y, m);
    m_dayList[endGroup]->setCurrentIndex(d - 1);
}

void frmInterval::setYear(int group, int year)
{
    // The control limits the year to its range, and the box takes the value back from the control
    // rather than from the argument: 1940 would show as 1950 in both.
    m_yearUpDown.at(group)->setValue(year);
    // The up-down control signals only a change; the box must show its value in any case.
    m_yearBox.at(group)->setText(QString::number(m_yearUpDown.at(group)->value()));
}

int frmInterval::daysInMonth(int year, int month)
{
    return Calendar::daysInMonth(year, month);
}

void frmInterval::fillDays(int group, int year, int month)
{
    QComboBox *list = m_dayList.at(group);
    // While the list is being rebuilt, day() would give passing values. Blocking the signals keeps
    // them out of the heading; the blocker ends with this method, so the caller's own selection is
    // signalled again.
    const QSignalBlocker blocker(list);
    list->clear();
    const int days = daysInMonth(year, month);
    for (int day = 1; day <= days; ++day)
        list->addItem(QString::number(day));
    // The first added item was selected automatically, so the selection is cleared explicitly. The
    // caller must choose a day afterwards.
    list->setCurrentIndex(-1);
}

void frmInterval::yearChanged(int group, int year)
{
    // The box has to be updated before monthChosen runs, because year() reads the box and not the
    // control. Otherwise February would get the length it had in the previous year.
    m_yearBox.at(group)->setText(QString::number(year));
    // With no month selected, month() is 0 and there is no day list to refill.
    if (m_monthList.at(group)->currentIndex() >= 0)
        monthChosen(group);
}

void frmInterval::monthChosen(int group)
{
    // The position has to be read before fillDays clears it.
    const int position = m_dayList.at(group)->currentIndex();
    fillDays(group, year(group), month(group));
    const int days = m_dayList.at(group)->count();
    // The day is kept where the new month has it and otherwise moved to the last day. Going from
    // 31 January to April, position 30 is not below 30, so position 29, day 30, is chosen; going
    // back to January leaves it at 30. A position of -1 stays -1.
    m_dayList.at(group)->setCurrentIndex(position < days ? position : days - 1);
    // Called directly because no signal comes from the day list when it had no selection and gets
    // none.
    refreshHeading();
}

void frmInterval::refreshHeading()
{
    m_defaultHeading->setText(defaultHeading());
}

int frmInterval::year(int group) const
{
    return m_yearBox.at(group)->text().toInt();
}

int frmInterval::month(int group) const
{
    // With nothing selected the position is -1 and the result 0, which is no valid month. The same
    // holds for day().
    return m_monthList.at(group)->currentIndex() + 1;
}

int frmInterval::day(int group) const
{
    return m_dayList.at(group)->currentIndex() + 1;
}

QString frmInterval::defaultHeading() const
{
    auto date = [this](int group) -> QString {
        // Month and day are padded to two digits: 2024, 3 and 7 give "2024-03-07". A missing
        // selection shows as "00".
        return m_yearBox.at(group)->text() + u'-' + QStringLiteral("%1").arg(month(group), 2, 10, QChar(u'0')) + u'-'
            + QStringLiteral("%1").arg(day(group), 2, 10, QChar(u'0'));
    };
    return date(startGroup) + uiText(m_preferences, TextId::IntervalJoin) + date(endGroup);
}

void frmInterval::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close the dialog: only the buttons do.
    if (event->key() == Qt::Key_Escape) {
        // The base class would answer Escape with reject(), so the key must not reach it. Other
        // keys still do.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmInterval::print()
{
    const int startKey = Calendar::dateKey(year(startGroup), month(startGroup), day(startGroup));
    const int endKey = Calendar::dateKey(year(endGroup), month(endGroup), day(endGroup));
    // Equal keys pass, so a single day can be printed.
    if (startKey > endKey) {
        Messages::inform(uiText(m_preferences, TextId::IntervalRefused) + u'\n'
            + uiText(m_preferences, TextId::IntervalFromAfterTo));
        return;
    }

    const bool useDefault = m_headingOption[0]->isChecked();
    // Saved before the printer dialog opens, so the choice is kept even if that dialog is
    // cancelled; a refused range returns before this point. The custom text is stored even while
    // the default heading is selected, so it is there again next time.
    m_preferences.setPrintHeading({ useDefault, m_customHeading->text() });

    // The journal's fixed positions are laid out for A4 portrait; the printer dialog may change it.
    QPrinter printer(QPrinter::HighResolution);
    // The page settings come before the printer dialog so that it starts from them and the user's
    // changes are not overwritten.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(uiText(m_preferences, TextId::ReportTitle));
    printer.setCreator(AppInfo::title());
    if (!PrinterDialog::exec(printer, this))
        return;

    const QDate fromDate(year(startGroup), month(startGroup), day(startGroup));
    const QDate toDate(year(endGroup), month(endGroup), day(endGroup));
    const ReportHeader header
        = reportHeader(m_preferences, useDefault ? m_defaultHeading->text() : m_customHeading->text());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Starts as Printed so that, if the callback never runs, the paper message below is not shown
    // by mistake. The callback overwrites it through its reference capture.
    JournalReport::Status status = JournalReport::Status::Printed;
    const bool printed = PrinterDialog::printCopies(printer, [&](PrinterSurface &surface) {
        status = JournalReport::printJournal(
            surface, m_journal, header, fromDate, toDate, m_preferences.unitWord(), m_preferences.language());
    });
    // Each override cursor needs its own restore. It is undone before any message, so the user
    // does not meet a wait cursor over a box that expects an answer.
    QGuiApplication::restoreOverrideCursor();
    // The report draws nothing on paper it does not fit, so nothing has reached the printer.
    if (status == JournalReport::Status::PaperTooSmall) {
        Messages::inform(uiText(m_preferences, TextId::PaperTooSmall));
        return;
    }
    // Only a successful print closes the dialog; otherwise the chosen dates and heading stay for
    // another try.
    if (printed)
        accept();
}

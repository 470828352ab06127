/*
 * Runs the day entry dialog in its add and edit modes and checks what it shows, what it refuses
 * and what it leaves in the journal. A test fills the shared journal, builds a dialog on it and
 * opens it through runAdd or runEdit, which pass a callback to runModal. The callback works the
 * controls while the dialog is open and copies state that closing would lose. The checks follow
 * once the dialog has closed. The final test drives the up-down control by itself.
 */
#include "common/testsupport.h"
#include "core/clock.h"
#include "journal/calendar.h"
#include "journal/journal.h"
#include "texts/catalogue.h"
#include "ui/dialogs/dayentrydialog.h"
#include "ui/dialogs/dayentryupdown.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <functional>

using Mode = DayEntryDialog::Mode;
// Test data columns travel through QVariant, so the types used with addColumn and QFETCH must be
// known to the meta-type system.
Q_DECLARE_METATYPE(DayEntryDialog::Mode)
Q_DECLARE_METATYPE(JournalDay)

namespace {

// Finds a child widget by object name and type. A wrong name or type stops the whole run through
// qFatal, so callers can use the result without a null check. The object names are therefore a
// contract between the dialog and these tests.
template <typename T> T *control(QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("control %s is missing", name);
    return widget;
}

QComboBox *dayList(QWidget &d)
{
    return control<QComboBox>(d, "Combo3");
}
QComboBox *monthList(QWidget &d)
{
    return control<QComboBox>(d, "Combo1");
}
QLineEdit *yearBox(QWidget &d)
{
    return control<QLineEdit>(d, "Text1");
}
QLineEdit *distanceBox(QWidget &d)
{
    return control<QLineEdit>(d, "Text3");
}
QPlainTextEdit *routeBox(QWidget &d)
{
    return control<QPlainTextEdit>(d, "Text2");
}
DayEntryUpDown *upDown(QWidget &d)
{
    return control<DayEntryUpDown>(d, "UpDown1");
}
void clickOk(QWidget &d)
{
    control<QPushButton>(d, "addButton")->click();
}

// Copies the texts out of the list, so a snapshot taken while the dialog is open can still be
// compared after the list has been refilled.
QStringList entries(const QComboBox *combo)
{
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result.append(combo->itemText(i));
    return result;
}

// Builds the day texts that a list should hold, both ends included. dayRange(1, 31, { 5 }) gives
// 30 entries, "1" to "4" and "6" to "31".
QStringList dayRange(int first, int last, const QList<int> &without = {})
{
    QStringList result;
    for (int day = first; day <= last; ++day) {
        if (!without.contains(day))
            result.append(QString::number(day));
    }
    return result;
}

// findText gives -1 for a day that is not listed, and setting that index clears the selection.
// Choosing a day that isn't offered thus leaves no day chosen instead of keeping the previous one.
void selectDay(QWidget &d, const QString &day)
{
    dayList(d)->setCurrentIndex(dayList(d)->findText(day));
}

// Every day of the journal by year and month, one line each, for comparing whole journals.
QStringList storeLines(const Journal &journal)
{
    QStringList lines;
    for (const qint16 year : journal.years()) {
        for (const qint16 month : journal.months(year)) {
            // Counts down to give the newest day first, and goes on to 0 because a test stores a
            // day 0. Each date yields at most one line, so a second record of the same date does
            // not show up here.
            for (int day = 31; day >= 0; --day) {
                // The route is filled in last, so a percent marker inside it would not be
                // replaced. An empty route leaves a blank at the end of the line, as in "2004-3-1
                // 1 ".
                if (const auto d = journal.day(year, month, static_cast<qint16>(day)))
                    lines.append(
                        QStringLiteral("%1-%2-%3 %4 %5").arg(year).arg(month).arg(day).arg(d->distance).arg(d->route));
            }
        }
    }
    return lines;
}

// Calls show (which runs the dialog modally), then act once the dialog is the active modal
// widget. Whatever act leaves open is cancelled; a safety timer closes a dialog that would
// otherwise hang the test. True when act ran and nothing timed out.
bool runModal(DayEntryDialog &dialog, const std::function<void()> &show, const std::function<void()> &act)
{
    bool acted = false;
    bool timedOut = false;
    // A single-shot timer of 0 ms fires as soon as an event loop runs, which here is the loop of
    // the modal dialog itself.
    QTimer actor;
    actor.setSingleShot(true);
    QObject::connect(&actor, &QTimer::timeout, [&] {
        // With another widget on top, act is skipped and acted stays false, so runModal returns
        // false once the dialog is closed.
        if (QApplication::activeModalWidget() != &dialog)
            return;
        acted = true;
        act();
        // Without this, show would not return after an act that leaves the dialog open, for
        // example after a refused OK.
        if (dialog.isVisible())
            dialog.reject();
    });
    QTimer safety;
    safety.setSingleShot(true);
    // Closes modal widgets from the top down until none is left, because a box opened above the
    // dialog would keep the dialog's own loop from ending.
    QObject::connect(&safety, &QTimer::timeout, [&] {
        timedOut = true;
        while (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    // Both timers must be started before show, since show does not return until the dialog closes.
    actor.start(0);
    safety.start(10000);
    show();
    return acted && !timedOut;
}

// Opens the dialog for a new day. Year and month are passed on as given, so a test can also hand
// over values that the dialog replaces with today's.
bool runAdd(DayEntryDialog &dialog, qint16 year, qint16 month, const std::function<void()> &act)
{
    return runModal(
        dialog, [&] { dialog.showMeNow(year, month); }, act);
}

// Opens the dialog on an existing day by handing over its five fields. The record should already
// be in the journal, as OK is expected to replace or move it there.
bool runEdit(DayEntryDialog &dialog, const JournalDay &day, const std::function<void()> &act)
{
    return runModal(
        dialog, [&] { dialog.showMeNow(day.year, day.month, day.day, day.distance, day.route); }, act);
}

// Clears the changed mark after adding, so that a later isChanged tells whether the dialog itself
// altered the journal.
void addDays(Journal &journal, const QList<JournalDay> &days)
{
    for (const JournalDay &d : days)
        journal.add(d);
    journal.clearChanged();
}

// Switches the environment to Swedish texts, the unit "mil" and a Swedish locale.
void useSwedish(TestEnvironment &env)
{
    env.preferences().setLanguage(Language::Swedish);
    env.preferences().setUnitWord(QStringLiteral("mil"));
    // The default locale belongs to the whole process and reaches QLocale objects made after this
    // call, so the tests switch to Swedish before they build a dialog.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, whose rows it is run with. Those names must therefore match exactly, and a renamed test
// needs its data slot renamed too.
class TestDayEntryDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void texts_data();
    void texts();
    void okChecks_data();
    void okChecks();
    void cancelStoresNothing_data();
    void cancelStoresNothing();

    void addStartMonth_data();
    void addStartMonth();
    void addDayList_data();
    void addDayList();
    void addFullMonthAsksForDay();
    void addStoresChosenValues();
    void addRefillsOnYearAndMonth();
    void fullJournal();

    void editShowsDay_data();
    void editShowsDay();
    void editUnchangedDateUpdates();
    void editMovesDay();
    void editRefusesBadDate_data();
    void editRefusesBadDate();
    void editRefillKeepsOldDay();
    void editYearOutsideRange_data();
    void editYearOutsideRange();

    void upDownSteps_data();
    void upDownSteps();

private:
    // The dialogs work directly on this journal, so a test reads their result from it after OK.
    Journal m_journal;
};

// Qt Test calls this before each test function and again before each data row, so no row sees days
// stored by the one before.
void TestDayEntryDialog::init()
{
    m_journal = Journal();
}

void TestDayEntryDialog::texts_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("swedish");
    QTest::addColumn<QStringList>("expected"); // title, year, month, day, distance, route, cancel
    QTest::addColumn<QString>("firstMonth");

    // The English distance label depends on the mode, "# of km" when adding and "Number of km"
    // when editing. The Swedish rows expect the same label in both.
    QTest::newRow("add, English") << Mode::Add << false
                                  << QStringList { "Add", "Year", "Month", "Day", "# of km", "Route", "Cancel" }
                                  << "January";
    QTest::newRow("edit, English") << Mode::Edit << false
                                   << QStringList { "Edit", "Year", "Month", "Day", "Number of km", "Route", "Cancel" }
                                   << "January";
    QTest::newRow("add, Swedish") << Mode::Add << true
                                  << QStringList { "Lägg till", "År", "Månad", "Dag", "Antal mil", "Färdväg", "Avbryt" }
                                  << "januari";
    QTest::newRow("edit, Swedish") << Mode::Edit << true
                                   << QStringList { "Redigera", "År", "Månad", "Dag", "Antal mil", "Färdväg", "Avbryt" }
                                   << "januari";
}

// The dialog is built but not shown, so this covers the state the constructor leaves, before
// showMeNow puts in a date.
void TestDayEntryDialog::texts()
{
    QFETCH(Mode, mode);
    QFETCH(bool, swedish);
    QFETCH(QStringList, expected);
    QFETCH(QString, firstMonth);
    TestEnvironment env;
    if (swedish)
        useSwedish(env);

    DayEntryDialog dialog(m_journal, mode, env.preferences());
    QCOMPARE(dialog.objectName(), mode == Mode::Add ? "frmAdd" : "frmEdit");
    // The order must follow the expected column, since the two lists are compared position by
    // position.
    const QStringList shown { dialog.windowTitle(), control<QLabel>(dialog, "Label1_0")->text(),
        control<QLabel>(dialog, "Label1_1")->text(), control<QLabel>(dialog, "Label1_2")->text(),
        control<QLabel>(dialog, "Label3")->text(), control<QLabel>(dialog, "Label2")->text(),
        control<QPushButton>(dialog, "cancelButton")->text() };
    QCOMPARE(shown, expected);

    auto *ok = control<QPushButton>(dialog, "addButton");
    QCOMPARE(ok->text(), "OK");
    QVERIFY(ok->isDefault());
    QCOMPARE(monthList(dialog)->count(), 12);
    QCOMPARE(monthList(dialog)->itemText(0), firstMonth);
    // The year cannot be typed. It changes through the up-down buttons or the arrow keys, which is
    // why no test covers a malformed year.
    QVERIFY(yearBox(dialog)->isReadOnly());
    QCOMPARE(yearBox(dialog)->text(), "2000");
    QCOMPARE(upDown(dialog)->value(), 2000);
    QCOMPARE(upDown(dialog)->minimum(), 1950);
    QCOMPARE(upDown(dialog)->maximum(), 2100);
    QVERIFY(distanceBox(dialog)->text().isEmpty());
    QVERIFY(routeBox(dialog)->toPlainText().isEmpty());
}

// The rows also fix the order of the checks: the day comes first, then whether the text is a
// number, then its sign, then its length. Several rows break two rules at once to show which
// message wins.
void TestDayEntryDialog::okChecks_data()
{
    QTest::addColumn<bool>("swedish");
    QTest::addColumn<QString>("day"); // empty: none chosen
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("message"); // empty: the day is stored
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("focus");

    const QString noDay = QStringLiteral("You must choose a day.");
    const QString notANumber = QStringLiteral("Only integers and decimal numbers.");
    const QString negative = QStringLiteral("Number of km must be positive.");
    // The count is the length of the text as typed, with blanks and the decimal separator
    // included.
    auto tooLong = [](int count) {
        return QStringLiteral("You can only specify the number of km with six (6) characters.\nYou have used %1.")
            .arg(count);
    };

    QTest::newRow("no day") << false << ""
                            << "12" << noDay << 0.0 << "Combo3";
    // Both the day and the distance are wrong here, and the day is reported, with the focus on the
    // day list.
    QTest::newRow("no day before a bad distance") << false << ""
                                                  << "abc" << noDay << 0.0 << "Combo3";
    // An empty distance is accepted and stored as -2, the value that stands for no distance. It is
    // a different case from "0", which is stored as 0.
    QTest::newRow("empty distance") << false << "5"
                                    << ""
                                    << "" << -2.0 << "";
    QTest::newRow("zero") << false << "5"
                          << "0"
                          << "" << 0.0 << "";
    QTest::newRow("minus zero") << false << "5"
                                << "-0"
                                << "" << 0.0 << "";
    QTest::newRow("decimal") << false << "5"
                             << "12.5"
                             << "" << 12.5 << "";
    // One blank on either side and a plus sign are accepted, and the five characters stay within
    // the limit of six.
    QTest::newRow("plus sign, blanks around") << false << "5"
                                              << " +12 "
                                              << "" << 12.0 << "";
    // Exactly six characters, decimal point included, is still accepted.
    QTest::newRow("six characters") << false << "5"
                                    << "999.99"
                                    << "" << 999.99 << "";
    QTest::newRow("letters") << false << "5"
                             << "abc" << notANumber << 0.0 << "Text3";
    // Blanks are not the same as an empty box: they count as text that is not a number.
    QTest::newRow("blanks only") << false << "5"
                                 << "   " << notANumber << 0.0 << "Text3";
    QTest::newRow("exponent") << false << "5"
                              << "1e5" << notANumber << 0.0 << "Text3";
    QTest::newRow("grouping") << false << "5"
                              << "1 000" << notANumber << 0.0 << "Text3";
    QTest::newRow("foreign separator") << false << "5"
                                       << "1,5" << notANumber << 0.0 << "Text3";
    QTest::newRow("two separators") << false << "5"
                                    << "1.2.3" << notANumber << 0.0 << "Text3";
    QTest::newRow("separator only") << false << "5"
                                    << "." << notANumber << 0.0 << "Text3";
    QTest::newRow("negative") << false << "5"
                              << "-5" << negative << 0.0 << "Text3";
    // The text has eight characters and would also be too long, but the sign is checked before the
    // length.
    QTest::newRow("long negative") << false << "5"
                                   << "-1234567" << negative << 0.0 << "Text3";
    QTest::newRow("seven digits") << false << "5"
                                  << "1234567" << tooLong(7) << 0.0 << "Text3";
    // Five digits and two blanks make seven characters, so this is refused, although " +12 " with
    // its blanks is short enough to pass.
    QTest::newRow("blanks counted") << false << "5"
                                    << " 12345 " << tooLong(7) << 0.0 << "Text3";
    QTest::newRow("long decimal") << false << "5"
                                  << "12.34567" << tooLong(8) << 0.0 << "Text3";

    // The decimal separator follows the locale: "12,5" is 12.5 in Swedish, where "12.5" is
    // refused, and "1,5" is refused in English.
    QTest::newRow("Swedish decimal comma") << true << "5"
                                           << "12,5"
                                           << "" << 12.5 << "";
    QTest::newRow("Swedish point") << true << "5"
                                   << "12.5"
                                   << "Endast heltal eller decimaltal." << 0.0 << "Text3";
    QTest::newRow("Swedish no day") << true << ""
                                    << ""
                                    << "Du måste välja en dag." << 0.0 << "Combo3";
    QTest::newRow("Swedish negative") << true << "5"
                                      << "-1"
                                      << "Antal körda mil måste vara positivt." << 0.0 << "Text3";
    // Four digits, the comma and two decimals make seven characters, one over the limit.
    QTest::newRow("Swedish too long") << true << "5"
                                      << "1234,56"
                                      << "Du kan endast ange antal körda mil med sex (6) tecken.\nDu har använt 7."
                                      << 0.0 << "Text3";
}

void TestDayEntryDialog::okChecks()
{
    QFETCH(bool, swedish);
    QFETCH(QString, day);
    QFETCH(QString, distance);
    QFETCH(QString, message);
    QFETCH(double, stored);
    QFETCH(QString, focus);
    TestEnvironment env;
    if (swedish)
        useSwedish(env);
    MessageRecorder messages;

    DayEntryDialog dialog(m_journal, Mode::Add, env.preferences());
    // These are filled in while the dialog is open, because runModal cancels a dialog that is left
    // open and the checks run afterwards. A failing QCOMPARE inside the callback would merely
    // leave the callback, not the test.
    bool openAfterOk = false;
    QString focusName;
    QString selected;
    QString distanceAfter;
    QVERIFY(runAdd(dialog, 2004, 3, [&] {
        // A new day starts with nothing selected, so skipping the choice is enough for the rows
        // without a day.
        if (!day.isEmpty())
            selectDay(dialog, day);
        distanceBox(dialog)->setText(distance);
        routeBox(dialog)->setPlainText(QStringLiteral("Home - office\nand back"));
        clickOk(dialog);
        openAfterOk = dialog.isVisible();
        focusName = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        selected = distanceBox(dialog)->selectedText();
        distanceAfter = distanceBox(dialog)->text();
    }));

    if (message.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(!openAfterOk);
        QVERIFY(dialog.hasChanged());
        QCOMPARE(m_journal.count(), 1);
        // If no such day was stored, value_or supplies a default record, so the comparison below
        // fails cleanly instead of reading an empty optional.
        const JournalDay r = m_journal.day(2004, 3, static_cast<qint16>(day.toInt())).value_or(JournalDay {});
        QCOMPARE(r.distance, stored);
        QCOMPARE(r.route, "Home - office\nand back");
        QVERIFY(m_journal.isChanged());
        return;
    }
    // Exactly one message is expected. This check must come before the calls to front below, which
    // need a request to be there.
    QCOMPARE(messages.texts(), QStringList { message });
    QCOMPARE(messages.requests().front().icon, Messages::Icon::None);
    QCOMPARE(messages.requests().front().buttons, QList<Messages::Button> { Messages::Button::Ok });
    QVERIFY(openAfterOk);
    QVERIFY(!dialog.hasChanged());
    QCOMPARE(m_journal.count(), 0);
    QVERIFY(!m_journal.isChanged());
    QCOMPARE(focusName, focus);
    // A refused text is left as typed, and when the distance is at fault it is also selected, so
    // that typing replaces it.
    QCOMPARE(distanceAfter, distance);
    if (focus == QLatin1String("Text3"))
        QCOMPARE(selected, distance);
}

void TestDayEntryDialog::cancelStoresNothing_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("how"); // 0 Cancel button, 1 Escape, 2 close box

    QTest::newRow("add, Cancel") << Mode::Add << 0;
    QTest::newRow("add, Escape") << Mode::Add << 1;
    QTest::newRow("add, close box") << Mode::Add << 2;
    QTest::newRow("edit, Cancel") << Mode::Edit << 0;
    QTest::newRow("edit, close box") << Mode::Edit << 2;
}

// Leaving the dialog without OK must keep the journal as it was, even after an earlier OK was
// refused and the input has since been corrected.
void TestDayEntryDialog::cancelStoresNothing()
{
    QFETCH(Mode, mode);
    QFETCH(int, how);
    TestEnvironment env;
    MessageRecorder messages;
    const JournalDay day { 2004, 3, 7, 12, QStringLiteral("A-B") };
    addDays(m_journal, { day });

    DayEntryDialog dialog(m_journal, mode, env.preferences());
    auto act = [&] {
        // Day 9 is free in both modes, so the distance "abc" is the one thing that makes the OK
        // below fail.
        selectDay(dialog, QStringLiteral("9"));
        distanceBox(dialog)->setText(QStringLiteral("abc"));
        clickOk(dialog); // a failed check first
        distanceBox(dialog)->setText(QStringLiteral("15"));
        if (how == 0)
            control<QPushButton>(dialog, "cancelButton")->click();
        else if (how == 1)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    };
    // The same steps run in both modes. In edit mode they would have moved day 7 to day 9 if OK
    // had gone through.
    QVERIFY(mode == Mode::Add ? runAdd(dialog, 2004, 3, act) : runEdit(dialog, day, act));
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.hasChanged());
    // The single message comes from the refused OK, so leaving the dialog asks nothing, although
    // there are unsaved entries.
    QCOMPARE(messages.texts().size(), 1);
    QCOMPARE(storeLines(m_journal), QStringList { "2004-3-7 12 A-B" });
    QVERIFY(!m_journal.isChanged());
}

void TestDayEntryDialog::addStartMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("shownYear");
    QTest::addColumn<int>("shownMonth");

    QTest::newRow("month given") << 2004 << 3 << QDate(2010, 8, 1) << "2004" << 3;
    // 1900 with a month is taken as given, although the up-down range begins at 1950. 1899 in the
    // row after next is instead replaced by today's date.
    QTest::newRow("year 1900 is a year") << 1900 << 2 << QDate(2010, 8, 1) << "1900" << 2;
    QTest::newRow("no month: today") << 0 << 0 << QDate(2010, 8, 1) << "2010" << 8;
    // Today's year is brought into the range of 1950 to 2100 while its month is kept, so February
    // 1930 opens as February 1950.
    QTest::newRow("no month, today before the range") << 1899 << 5 << QDate(1930, 2, 1) << "1950" << 2;
    QTest::newRow("no month, today after the range") << 0 << 0 << QDate(2150, 12, 1) << "2100" << 12;
}

void TestDayEntryDialog::addStartMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QDate, today);
    QFETCH(QString, shownYear);
    QFETCH(int, shownMonth);
    TestEnvironment env;
    // The date is fixed before the dialog opens, so the rows do not depend on the day the tests
    // are run.
    Clock::setToday(today);

    DayEntryDialog dialog(m_journal, Mode::Add, env.preferences());
    // An empty callback is enough here: runModal cancels the dialog, and its controls can still be
    // read afterwards.
    QVERIFY(runAdd(dialog, static_cast<qint16>(year), static_cast<qint16>(month), [] {}));
    QCOMPARE(yearBox(dialog)->text(), shownYear);
    QCOMPARE(upDown(dialog)->value(), shownYear.toInt());
    QCOMPARE(dialog.getMonth(), shownMonth);
    // The journal is empty, so the list must offer the full length of the month shown.
    QCOMPARE(dayList(dialog)->count(), Calendar::daysInMonth(shownYear.toInt(), shownMonth));
}

void TestDayEntryDialog::addDayList_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("February, leap year") << 2004 << 2 << QList<int> {} << dayRange(1, 29);
    QTest::newRow("February, common year") << 2003 << 2 << QList<int> {} << dayRange(1, 28);
    QTest::newRow("February 2000") << 2000 << 2 << QList<int> { 29 } << dayRange(1, 28);
    QTest::newRow("April with a day taken") << 2003 << 4 << QList<int> { 12 } << dayRange(1, 30, { 12 });
    // With 1 and 31 taken, the list starts at 2 and ends at 30, which covers both ends of the
    // month.
    QTest::newRow("March, first and last taken") << 2004 << 3 << QList<int> { 1, 31 } << dayRange(2, 30);
}

void TestDayEntryDialog::addDayList()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QList<int>, taken);
    QFETCH(QStringList, expected);
    TestEnvironment env;
    for (const int day : taken)
        addDays(
            m_journal, { { static_cast<qint16>(year), static_cast<qint16>(month), static_cast<qint16>(day), 1, {} } });
    // The same day in other months and years takes nothing here.
    addDays(m_journal,
        { { static_cast<qint16>(year), static_cast<qint16>(month % 12 + 1), 15, 1, {} },
            { static_cast<qint16>(year + 1), static_cast<qint16>(month), 15, 1, {} } });

    DayEntryDialog dialog(m_journal, Mode::Add, env.preferences());
    QVERIFY(runAdd(dialog, static_cast<qint16>(year), static_cast<qint16>(month), [] {}));
    QCOMPARE(entries(dayList(dialog)), expected);
    // No day is preselected when adding, so the user has to choose one before OK is accepted.
    QCOMPARE(dayList(dialog)->currentIndex(), -1);
}

// With all 30 days of April 2003 taken, the list is empty and OK can do nothing but ask for a day,
// even though the distance is valid.
void TestDayEntryDialog::addFullMonthAsksForDay()
{
    TestEnvironment env;
    MessageRecorder messages;
    for (qint16 day = 1; day <= 30; ++day)
        addDays(m_journal, { { 2003, 4, day, 10, {} } });

    DayEntryDialog dialog(m_journal, Mode::Add, env.preferences());
    QStringList listed;
    QVERIFY(runAdd(dialog, 2003, 4, [&] {
        listed = entries(dayList(dialog));
        distanceBox(dialog)->setText(QStringLiteral("5"));
        clickOk(dialog);
    }));
    QCOMPARE(listed, QStringList());
    QCOMPARE(messages.texts(), QStringList { "You must choose a day." });
    QVERIFY(!dialog.hasChanged());
    QCOMPARE(m_journal.count(), 30);
}

void TestDayEntryDialog::addStoresChosenValues()
{
    TestEnvironment env;
    MessageRecorder messages;
    // The existing days lie on both sides of the new one, day 5, so the result shows that it is
    // put in its place between them and not at an end.
    addDays(m_journal, { { 2004, 3, 10, 1, {} }, { 2004, 3, 1, 1, {} } });

    DayEntryDialog dialog(m_journal, Mode::Add, env.preferences());
    QVERIFY(runAdd(dialog, 2004, 3, [&] {
        selectDay(dialog, QStringLiteral("5"));
        distanceBox(dialog)->setText(QStringLiteral("42"));
        routeBox(dialog)->setPlainText(QStringLiteral("A-B\nB-A"));
        clickOk(dialog);
    }));
    QVERIFY(dialog.hasChanged());
    // After OK the getters give the date that was stored, which lets the caller find the new day.
    QCOMPARE(dialog.getYear(), 2004);
    QCOMPARE(dialog.getMonth(), 3);
    QCOMPARE(dialog.getDay(), 5);
    // In date order, newest first.
    QCOMPARE(storeLines(m_journal), (QStringList { "2004-3-10 1 ", "2004-3-5 42 A-B\nB-A", "2004-3-1 1 " }));
}

// Changing the year or month must rebuild the list from the days taken in that month, while a
// distance already typed stays.
void TestDayEntryDialog::addRefillsOnYearAndMonth()
{
    TestEnvironment env;
    MessageRecorder messages;
    // Each of the three months has a different day taken, so a list left over from the previous
    // month would be noticed.
    addDays(m_journal, { { 2004, 3, 5, 1, {} }, { 2005, 3, 10, 1, {} }, { 2005, 2, 1, 1, {} } });

    DayEntryDialog dialog(m_journal, Mode::Add, env.preferences());
    QStringList in2004;
    QStringList in2005;
    QStringList february2005;
    QStringList february2003;
    QString typed;
    QVERIFY(runAdd(dialog, 2004, 3, [&] {
        distanceBox(dialog)->setText(QStringLiteral("7"));
        in2004 = entries(dayList(dialog));
        upDown(dialog)->upButton()->click();
        in2005 = entries(dayList(dialog));
        // The list index counts from 0, so 1 is February. With day 1 taken in 2005, days 2 to 28
        // remain.
        monthList(dialog)->setCurrentIndex(1);
        february2005 = entries(dayList(dialog));
        // The arrow keys in the year box step the year as well.
        QTest::keyClick(yearBox(dialog), Qt::Key_Down);
        // The second press takes the year from 2004 to 2003, where nothing is stored, so February
        // offers all its 28 days.
        QTest::keyClick(yearBox(dialog), Qt::Key_Down);
        february2003 = entries(dayList(dialog));
        typed = distanceBox(dialog)->text();
        selectDay(dialog, QStringLiteral("28"));
        clickOk(dialog);
    }));
    QCOMPARE(in2004, dayRange(1, 31, { 5 }));
    QCOMPARE(in2005, dayRange(1, 31, { 10 }));
    QCOMPARE(february2005, dayRange(2, 28));
    QCOMPARE(february2003, dayRange(1, 28));
    QCOMPARE(typed, "7");
    QCOMPARE(dialog.getYear(), 2003);
    QCOMPARE(m_journal.day(2003, 2, 28)->distance, 7.0);
}

void TestDayEntryDialog::fullJournal()
{
    TestEnvironment env;
    MessageRecorder messages;
    // Filling up with one repeated date works because Journal::add does not refuse a date that is
    // already there.
    for (int i = 0; i < Journal::maximumDays; ++i)
        m_journal.add({ 1990, 1, 1, 1, {} });
    m_journal.add({ 1990, 1, 1, 1, {} }); // one past the limit: refused
    m_journal.add({ 1991, 5, 6, 1, {} }); // refused as well
    QCOMPARE(m_journal.count(), Journal::maximumDays);
    // Clears the traces of filling the journal, so that the checks below see what the dialog does
    // and nothing else.
    m_journal.clearChanged();
    messages.clear();

    DayEntryDialog add(m_journal, Mode::Add, env.preferences());
    bool openAfterOk = false;
    QVERIFY(runAdd(add, 2004, 3, [&] {
        selectDay(add, QStringLiteral("5"));
        // The distance is left empty, which is allowed, so the full journal is what stops this OK.
        // The dialog stays open with nothing stored.
        clickOk(add);
        openAfterOk = add.isVisible();
    }));
    QVERIFY(openAfterOk);
    QVERIFY(!add.hasChanged());
    QCOMPARE(messages.texts(), QStringList { catalogueText(TextId::JournalFull, Language::English) });
    QCOMPARE(m_journal.count(), Journal::maximumDays);
    QVERIFY(!m_journal.isChanged());

    // Moving a day in a full journal still works: the delete makes room.
    messages.clear();
    DayEntryDialog edit(m_journal, Mode::Edit, env.preferences());
    // Moves one of the 1990 records to 1 January 1991, a free date. The count stays at the limit
    // because one record goes and one comes.
    QVERIFY(runEdit(edit, { 1990, 1, 1, 1, {} }, [&] {
        upDown(edit)->upButton()->click();
        clickOk(edit);
    }));
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(edit.hasChanged());
    QCOMPARE(m_journal.count(), Journal::maximumDays);
    QCOMPARE(m_journal.years(), (QList<qint16> { 1991, 1990 }));
}

void TestDayEntryDialog::editShowsDay_data()
{
    QTest::addColumn<bool>("swedish");
    QTest::addColumn<double>("km");
    QTest::addColumn<QString>("shown");

    // -2 is the stored mark for no distance and must appear as an empty box, not as a number.
    QTest::newRow("no distance") << false << -2.0 << "";
    QTest::newRow("zero") << false << 0.0 << "0";
    QTest::newRow("decimal") << false << 12.5 << "12.5";
    QTest::newRow("no grouping") << false << 1234.5 << "1234.5";
    QTest::newRow("Swedish decimal") << true << 12.5 << "12,5";
}

void TestDayEntryDialog::editShowsDay()
{
    QFETCH(bool, swedish);
    QFETCH(double, km);
    QFETCH(QString, shown);
    TestEnvironment env;
    if (swedish)
        useSwedish(env);
    MessageRecorder messages;
    // A no-break space and the line break come back as they were.
    const JournalDay day { 2004, 3, 7, km, QStringLiteral("A\u00a0B\nB-C") };
    addDays(m_journal, { day });

    DayEntryDialog dialog(m_journal, Mode::Edit, env.preferences());
    // Nothing is edited before OK, so a stored value that doesn't survive being shown and read
    // back would fail the last check.
    QVERIFY(runEdit(dialog, day, [&] { clickOk(dialog); }));
    QCOMPARE(yearBox(dialog)->text(), "2004");
    QCOMPARE(monthList(dialog)->currentIndex(), 2);
    // Unlike when adding, the list holds every number from 1 to 31, whichever of them are taken.
    QCOMPARE(entries(dayList(dialog)), dayRange(1, 31));
    QCOMPARE(dayList(dialog)->currentText(), "7");
    QCOMPARE(distanceBox(dialog)->text(), shown);
    // toPlainText turns no-break spaces into ordinary ones, so a plain space is expected here. The
    // stored route is still compared with the original text below, so an untouched route must keep
    // its no-break space.
    QCOMPARE(routeBox(dialog)->toPlainText(), "A B\nB-C");
    // OK without a change stores what was there.
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(m_journal.day(2004, 3, 7), day);
}

void TestDayEntryDialog::editUnchangedDateUpdates()
{
    TestEnvironment env;
    MessageRecorder messages;
    // Two records of one date (possible from a hand-edited file): the first is the one edited.
    addDays(m_journal,
        { { 2004, 3, 8, 1, {} }, { 2004, 3, 7, 12, QStringLiteral("A-B") },
            { 2004, 3, 7, 99, QStringLiteral("second") } });

    DayEntryDialog dialog(m_journal, Mode::Edit, env.preferences());
    QVERIFY(runEdit(dialog, { 2004, 3, 7, 12, QStringLiteral("A-B") }, [&] {
        distanceBox(dialog)->setText(QStringLiteral("13"));
        routeBox(dialog)->setPlainText(QStringLiteral("A-C"));
        clickOk(dialog);
    }));
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(dialog.hasChanged());
    QVERIFY(m_journal.isChanged());
    // Still three records: the edited one was replaced in place, neither added again nor merged
    // with its double.
    QCOMPARE(m_journal.count(), 3);
    QCOMPARE(m_journal.day(2004, 3, 7), (JournalDay { 2004, 3, 7, 13, QStringLiteral("A-C") }));
    QCOMPARE(std::make_tuple(dialog.getYear(), dialog.getMonth(), dialog.getDay()), std::make_tuple(2004, 3, 7));
    // Removing the edited record shows that the second one is untouched.
    m_journal.remove(2004, 3, 7);
    QCOMPARE(m_journal.day(2004, 3, 7)->route, "second");
}

void TestDayEntryDialog::editMovesDay()
{
    TestEnvironment env;
    MessageRecorder messages;
    addDays(m_journal, { { 2004, 3, 7, 12, QStringLiteral("A-B") }, { 2004, 2, 1, 5, {} }, { 2003, 12, 24, 3, {} } });

    DayEntryDialog dialog(m_journal, Mode::Edit, env.preferences());
    QVERIFY(runEdit(dialog, { 2004, 3, 7, 12, QStringLiteral("A-B") }, [&] {
        // The month has to be chosen before the day, because changing it refills the list and
        // selects the original day again.
        monthList(dialog)->setCurrentIndex(0);
        selectDay(dialog, QStringLiteral("15"));
        distanceBox(dialog)->setText(QStringLiteral("20"));
        clickOk(dialog);
    }));
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(dialog.hasChanged());
    QCOMPARE(std::make_tuple(dialog.getYear(), dialog.getMonth(), dialog.getDay()), std::make_tuple(2004, 1, 15));
    // The record now stands under its new date, between February 2004 and December 2003. The route
    // was not touched and has moved along.
    QCOMPARE(storeLines(m_journal), (QStringList { "2004-2-1 5 ", "2004-1-15 20 A-B", "2003-12-24 3 " }));

    // Across a year, by the up-down.
    DayEntryDialog again(m_journal, Mode::Edit, env.preferences());
    QVERIFY(runEdit(again, { 2004, 1, 15, 20, QStringLiteral("A-B") }, [&] {
        // One step down goes to 2003. The refill selects the original day again, which is 15, so
        // only the year changes.
        upDown(again)->downButton()->click();
        clickOk(again);
    }));
    QCOMPARE(storeLines(m_journal), (QStringList { "2004-2-1 5 ", "2003-12-24 3 ", "2003-1-15 20 A-B" }));
}

void TestDayEntryDialog::editRefusesBadDate_data()
{
    QTest::addColumn<JournalDay>("day");
    QTest::addColumn<int>("month"); // chosen; 0 leaves the month as shown
    QTest::addColumn<QString>("chosenDay"); // empty leaves the day as shown
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("message"); // empty: stored
    QTest::addColumn<QString>("focus");

    const QString notInMonth = QStringLiteral("The chosen month does not have that day.");
    const QString taken = QStringLiteral("There is already a day with that date in the journal.");
    const JournalDay april { 2003, 4, 30, 12, {} };
    const JournalDay march { 2003, 3, 31, 12, {} };

    QTest::newRow("31 April") << april << 0 << "31"
                              << "12" << notInMonth << "Combo3";
    // The day list returns to the original 31 after the month changes, and April has no such day.
    QTest::newRow("31 March to April") << march << 4 << ""
                                       << "12" << notInMonth << "Combo3";
    QTest::newRow("29 February, common year") << march << 2 << "29"
                                              << "12" << notInMonth << "Combo3";
    QTest::newRow("29 February, leap year") << JournalDay { 2004, 3, 31, 12, {} } << 2 << "29"
                                            << "12"
                                            << ""
                                            << "";
    // The test stores another record on 10 April 2003, so this date is taken.
    QTest::newRow("date of another day") << april << 0 << "10"
                                         << "12" << taken << "Combo3";
    // Both the date and the distance are wrong. The date is reported, and the distance is not
    // mentioned.
    QTest::newRow("date checked before distance") << april << 0 << "10"
                                                  << "abc" << taken << "Combo3";
    QTest::newRow("free date, bad distance") << april << 0 << "11"
                                             << "abc"
                                             << "Only integers and decimal numbers."
                                             << "Text3";
    // An impossible date that is already stored may be kept, so its other fields can still be
    // edited. Only a changed date has to exist in the calendar.
    QTest::newRow("stored 31 April, unchanged") << JournalDay { 2003, 4, 31, 12, {} } << 0 << ""
                                                << "12"
                                                << ""
                                                << "";
    QTest::newRow("stored 31 April, moved") << JournalDay { 2003, 4, 31, 12, {} } << 0 << "30"
                                            << "12"
                                            << ""
                                            << "";
    // Day 0 matches no entry in the list of 1 to 31, so no day is selected and the dialog asks for
    // one.
    QTest::newRow("stored day 0") << JournalDay { 2003, 4, 0, 12, {} } << 0 << ""
                                  << "12"
                                  << "You must choose a day."
                                  << "Combo3";
    // Here the month is at fault, so the focus goes to the month list instead of the day list.
    QTest::newRow("stored month 13") << JournalDay { 2003, 13, 5, 12, {} } << 0 << ""
                                     << "12" << notInMonth << "Combo1";
}

void TestDayEntryDialog::editRefusesBadDate()
{
    QFETCH(JournalDay, day);
    QFETCH(int, month);
    QFETCH(QString, chosenDay);
    QFETCH(QString, distance);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestEnvironment env;
    MessageRecorder messages;
    addDays(m_journal, { day, { 2003, 4, 10, 1, QStringLiteral("other") } });
    // Taken before the dialog opens, so that a refused OK can be compared with the entire earlier
    // content, odd dates included.
    const QStringList before = storeLines(m_journal);

    DayEntryDialog dialog(m_journal, Mode::Edit, env.preferences());
    bool openAfterOk = false;
    QString focusName;
    QVERIFY(runEdit(dialog, day, [&] {
        // The month comes before the day, as its refill would undo the choice of day. Months in
        // the data count from 1 and the list from 0.
        if (month > 0)
            monthList(dialog)->setCurrentIndex(month - 1);
        if (!chosenDay.isEmpty())
            selectDay(dialog, chosenDay);
        distanceBox(dialog)->setText(distance);
        clickOk(dialog);
        openAfterOk = dialog.isVisible();
        focusName = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
    }));
    if (message.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(dialog.hasChanged());
        // Still two records: the old date must be gone when the new one is stored.
        QCOMPARE(m_journal.count(), 2);
        QCOMPARE(m_journal.day(dialog.getYear(), dialog.getMonth(), dialog.getDay())->distance, 12.0);
        return;
    }
    QCOMPARE(messages.texts(), QStringList { message });
    QVERIFY(openAfterOk);
    QCOMPARE(focusName, focus);
    QVERIFY(!dialog.hasChanged());
    QCOMPARE(storeLines(m_journal), before);
    QVERIFY(!m_journal.isChanged());
}

void TestDayEntryDialog::editRefillKeepsOldDay()
{
    TestEnvironment env;
    MessageRecorder messages;
    const JournalDay day { 2004, 3, 31, 12, QStringLiteral("A-B") };
    addDays(m_journal, { day, { 2005, 3, 31, 1, {} } });

    DayEntryDialog dialog(m_journal, Mode::Edit, env.preferences());
    QStringList afterMonth;
    QString selectedAfterMonth;
    QString selectedAfterYear;
    QString yearAfterStep;
    QVERIFY(runEdit(dialog, day, [&] {
        // A day other than the original is chosen first, to show that the refill goes back to 31
        // and does not keep 20.
        selectDay(dialog, QStringLiteral("20"));
        monthList(dialog)->setCurrentIndex(1);
        afterMonth = entries(dayList(dialog));
        selectedAfterMonth = dayList(dialog)->currentText();
        // Chosen again, because the month change has reset it. The year step must then reset it in
        // the same way.
        selectDay(dialog, QStringLiteral("20"));
        upDown(dialog)->upButton()->click();
        yearAfterStep = yearBox(dialog)->text();
        selectedAfterYear = dayList(dialog)->currentText();
    }));
    // The list keeps every day number, even in February, and comes back to the old day.
    QCOMPARE(afterMonth, dayRange(1, 31));
    QCOMPARE(selectedAfterMonth, "31");
    QCOMPARE(yearAfterStep, "2005");
    QCOMPARE(selectedAfterYear, "31");
    QVERIFY(!dialog.hasChanged());
}

void TestDayEntryDialog::editYearOutsideRange_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("steps"); // arrow clicks: positive up, negative down
    QTest::addColumn<int>("stored");

    QTest::newRow("1920 kept") << 1920 << 0 << 1920;
    QTest::newRow("1850 kept") << 1850 << 0 << 1850;
    QTest::newRow("2150 kept") << 2150 << 0 << 2150;
    // A step from outside lands on the nearest end of the range: 1920 goes to 1950, not to 1921.
    QTest::newRow("1920 up goes into the range") << 1920 << 1 << 1950;
    // A step that leads further away from the range changes nothing.
    QTest::newRow("1920 down stays") << 1920 << -1 << 1920;
    QTest::newRow("2150 down goes into the range") << 2150 << -1 << 2100;
    QTest::newRow("2150 up stays") << 2150 << 1 << 2150;
    QTest::newRow("2100 up stays") << 2100 << 1 << 2100;
    QTest::newRow("1950 down stays") << 1950 << -1 << 1950;
}

void TestDayEntryDialog::editYearOutsideRange()
{
    QFETCH(int, year);
    QFETCH(int, steps);
    QFETCH(int, stored);
    TestEnvironment env;
    MessageRecorder messages;
    // No row uses 2010, so a year wrongly replaced by today's would show up.
    Clock::setToday(QDate(2010, 8, 1));
    const JournalDay day { static_cast<qint16>(year), 5, 3, 12, QStringLiteral("A-B") };
    addDays(m_journal, { day });

    DayEntryDialog dialog(m_journal, Mode::Edit, env.preferences());
    QString shown;
    QVERIFY(runEdit(dialog, day, [&] {
        shown = yearBox(dialog)->text();
        // Clicks the button once per step, and with 0 steps not at all, which leaves the stored
        // year to pass through OK unchanged.
        for (int i = 0; i < std::abs(steps); ++i)
            (steps > 0 ? upDown(dialog)->upButton() : upDown(dialog)->downButton())->click();
        clickOk(dialog);
    }));
    QCOMPARE(shown, QString::number(year));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(dialog.getYear(), stored);
    QCOMPARE(storeLines(m_journal), QStringList { QStringLiteral("%1-5-3 12 A-B").arg(stored) });
}

void TestDayEntryDialog::upDownSteps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");

    QTest::newRow("up") << 2000 << 1 << 2001 << true << true;
    QTest::newRow("down") << 2000 << -1 << 1999 << true << true;
    QTest::newRow("up to the top") << 2099 << 1 << 2100 << false << true;
    // 2090 plus 20 would be 2110, so the value stops at 2100 and the up button is disabled.
    QTest::newRow("past the top") << 2090 << 20 << 2100 << false << true;
    QTest::newRow("down to the bottom") << 1951 << -1 << 1950 << true << false;
    // At the lower end, 1950, just the way up stays open.
    QTest::newRow("below the range, up") << 1920 << 1 << 1950 << true << false;
    // Below the range the value stays at 1920. The down button is disabled and the up button still
    // leads back in.
    QTest::newRow("below the range, down") << 1920 << -1 << 1920 << true << false;
    // -32768 is the lowest value of a 16-bit year. Stepping up from it must reach 1950 in one go.
    QTest::newRow("far below, up") << -32768 << 1 << 1950 << true << false;
    QTest::newRow("above the range, down") << 2150 << -1 << 2100 << false << true;
    QTest::newRow("above the range, up") << 2150 << 1 << 2150 << false << true;
}

void TestDayEntryDialog::upDownSteps()
{
    QFETCH(int, start);
    QFETCH(int, steps);
    QFETCH(int, expected);
    QFETCH(bool, upEnabled);
    QFETCH(bool, downEnabled);

    DayEntryUpDown upDown;
    upDown.setRange(1950, 2100);
    upDown.setValue(start);
    // setValue keeps a value outside the range as it is, which is what lets the dialog show a
    // stored year such as 1920. The range takes effect when stepping.
    QCOMPARE(upDown.value(), start);
    // Created after setValue, so it counts just the signals of the step.
    QSignalSpy changes(&upDown, &DayEntryUpDown::valueChanged);
    upDown.stepBy(steps);
    QCOMPARE(upDown.value(), expected);
    // A step of 20 gives one signal, not one per year, and a step that leaves the value unchanged
    // gives none.
    QCOMPARE(changes.size(), expected == start ? 0 : 1);
    QCOMPARE(upDown.upButton()->isEnabled(), upEnabled);
    QCOMPARE(upDown.downButton()->isEnabled(), downEnabled);
}

// Supplies main with the QApplication that widgets need. The moc output is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestDayEntryDialog)
#include "tst_dayentrydialog.moc"

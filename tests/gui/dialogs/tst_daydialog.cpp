#include "common/messagerecorder.h"
#include "common/modaldialogdriver.h"
#include "common/testsupport.h"
#include "core/clock.h"
#include "daydialogtesting.h"
#include "dialoginput.h"
#include "document/journaldocument.h"
#include "gui/dialogs/daydialog.h"
#include "gui/dialogs/routeedit.h"
#include "gui/dialogs/yearspinbox.h"
#include "journal/calendar.h"
#include "journal/journal.h"
#include "journal/journalfile.h"
#include "texts/catalogue.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <functional>

using Mode = DayDialog::Mode;
Q_DECLARE_METATYPE(DayDialog::Mode)
Q_DECLARE_METATYPE(JournalDay)

using namespace DialogTesting;

namespace {

QStringList entries(const QComboBox *combo)
{
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result.append(combo->itemText(i));
    return result;
}

QStringList dayRange(int first, int last, const QList<int> &without = {})
{
    QStringList result;
    for (int day = first; day <= last; ++day) {
        if (!without.contains(day))
            result.append(QString::number(day));
    }
    return result;
}

void selectDay(QWidget &d, const QString &day)
{
    control<QComboBox>(d, "dayCombo")->setCurrentIndex(control<QComboBox>(d, "dayCombo")->findText(day));
}

// Every day of the journal by year and month, one line each, for comparing whole journals.
QStringList storeLines(const Journal &journal)
{
    QStringList lines;
    for (const qint16 year : journal.years()) {
        for (const qint16 month : journal.months(year)) {
            for (int day = 31; day >= 0; --day) {
                if (const auto d = journal.day(year, month, static_cast<qint16>(day)))
                    lines.append(
                        QStringLiteral("%1-%2-%3 %4 %5").arg(year).arg(month).arg(day).arg(d->distance).arg(d->route));
            }
        }
    }
    return lines;
}

void addDays(Journal &journal, const QList<JournalDay> &days)
{
    for (const JournalDay &d : days)
        journal.add(d);
    journal.clearChanged();
}

} // namespace

class TestDayDialog : public QObject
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

    void yearSpinSteps_data();
    void yearSpinSteps();
    void everyYearAndMonthChangeRefills_data();
    void everyYearAndMonthChangeRefills();

    void routeCompletion_data();
    void routeCompletion();
    void completionListLetsClicksAndKeysThrough_data();
    void completionListLetsClicksAndKeysThrough();
    void routeLengthLimit_data();
    void routeLengthLimit();
    void longRouteKeptWhole_data();
    void longRouteKeptWhole();

private:
    JournalDocument m_document { QString() };
    Journal &m_journal = m_document.mutableJournal();
};

void TestDayDialog::init()
{
    m_document.undoStack()->clear();
    m_journal = Journal();
}

void TestDayDialog::texts_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("swedish");
    QTest::addColumn<QStringList>("expected"); // title, year, month, day, distance, route, cancel
    QTest::addColumn<QString>("firstMonth");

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

void TestDayDialog::texts()
{
    QFETCH(Mode, mode);
    QFETCH(bool, swedish);
    QFETCH(QStringList, expected);
    QFETCH(QString, firstMonth);
    TestEnvironment env;
    if (swedish)
        useSwedish(env);

    DayDialog dialog(m_document, mode, env.preferences());
    QCOMPARE(dialog.objectName(), mode == Mode::Add ? "addDayDialog" : "editDayDialog");
    const QStringList shown { dialog.windowTitle(), control<QLabel>(dialog, "yearLabel")->text(),
        control<QLabel>(dialog, "monthLabel")->text(), control<QLabel>(dialog, "dayLabel")->text(),
        control<QLabel>(dialog, "distanceLabel")->text(), control<QLabel>(dialog, "routeLabel")->text(),
        control<QPushButton>(dialog, "cancelButton")->text() };
    QCOMPARE(shownTexts(shown), expected);

    auto *ok = control<QPushButton>(dialog, "okButton");
    QCOMPARE(shownText(ok->text()), "OK");
    QVERIFY(ok->isDefault());
    QCOMPARE(control<QComboBox>(dialog, "monthCombo")->count(), 12);
    QCOMPARE(control<QComboBox>(dialog, "monthCombo")->itemText(0), firstMonth);
    auto *year = control<YearSpinBox>(dialog, "yearSpin");
    QCOMPARE(year->text(), "2000");
    QCOMPARE(year->value(), 2000);
    QCOMPARE(year->minimum(), 1950);
    QCOMPARE(year->maximum(), 2100);
    QCOMPARE(year->singleStep(), 1);
    // The year cannot be typed, nor pasted over.
    QVERIFY(year->findChild<QLineEdit *>()->isReadOnly());
    QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(year, QStringLiteral("1999"));
    QTest::keyClick(year, Qt::Key_Return);
    QCOMPARE(year->value(), 2000);
    QCOMPARE(year->text(), "2000");
    QVERIFY(control<QLineEdit>(dialog, "distanceEdit")->text().isEmpty());
    QVERIFY(control<QPlainTextEdit>(dialog, "routeEdit")->toPlainText().isEmpty());
}

void TestDayDialog::okChecks_data()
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
    auto tooLong = [](int count) {
        return QStringLiteral("You can only specify the number of km with six (6) characters.\nYou have used %1.")
            .arg(count);
    };

    QTest::newRow("no day") << false << ""
                            << "12" << noDay << 0.0 << "dayCombo";
    QTest::newRow("no day before a bad distance") << false << ""
                                                  << "abc" << noDay << 0.0 << "dayCombo";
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
    QTest::newRow("plus sign, blanks around") << false << "5"
                                              << " +12 "
                                              << "" << 12.0 << "";
    QTest::newRow("six characters") << false << "5"
                                    << "999.99"
                                    << "" << 999.99 << "";
    QTest::newRow("letters") << false << "5"
                             << "abc" << notANumber << 0.0 << "distanceEdit";
    QTest::newRow("blanks only") << false << "5"
                                 << "   " << notANumber << 0.0 << "distanceEdit";
    QTest::newRow("exponent") << false << "5"
                              << "1e5" << notANumber << 0.0 << "distanceEdit";
    QTest::newRow("grouping") << false << "5"
                              << "1 000" << notANumber << 0.0 << "distanceEdit";
    QTest::newRow("foreign separator") << false << "5"
                                       << "1,5" << notANumber << 0.0 << "distanceEdit";
    QTest::newRow("two separators") << false << "5"
                                    << "1.2.3" << notANumber << 0.0 << "distanceEdit";
    QTest::newRow("separator only") << false << "5"
                                    << "." << notANumber << 0.0 << "distanceEdit";
    QTest::newRow("negative") << false << "5"
                              << "-5" << negative << 0.0 << "distanceEdit";
    QTest::newRow("long negative") << false << "5"
                                   << "-1234567" << negative << 0.0 << "distanceEdit";
    QTest::newRow("seven digits") << false << "5"
                                  << "1234567" << tooLong(7) << 0.0 << "distanceEdit";
    QTest::newRow("blanks counted") << false << "5"
                                    << " 12345 " << tooLong(7) << 0.0 << "distanceEdit";
    QTest::newRow("long decimal") << false << "5"
                                  << "12.34567" << tooLong(8) << 0.0 << "distanceEdit";

    QTest::newRow("Swedish decimal comma") << true << "5"
                                           << "12,5"
                                           << "" << 12.5 << "";
    QTest::newRow("Swedish point") << true << "5"
                                   << "12.5"
                                   << "Endast heltal eller decimaltal." << 0.0 << "distanceEdit";
    QTest::newRow("Swedish no day") << true << ""
                                    << ""
                                    << "Du måste välja en dag." << 0.0 << "dayCombo";
    QTest::newRow("Swedish negative") << true << "5"
                                      << "-1"
                                      << "Antal körda mil måste vara positivt." << 0.0 << "distanceEdit";
    QTest::newRow("Swedish too long") << true << "5"
                                      << "1234,56"
                                      << "Du kan endast ange antal körda mil med sex (6) tecken.\nDu har använt 7."
                                      << 0.0 << "distanceEdit";
}

void TestDayDialog::okChecks()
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

    DayDialog dialog(m_document, Mode::Add, env.preferences());
    bool openAfterOk = false;
    QString focusName;
    QString selected;
    QString distanceAfter;
    QVERIFY(runAdd(dialog, 2004, 3, [&] {
        if (!day.isEmpty())
            selectDay(dialog, day);
        control<QLineEdit>(dialog, "distanceEdit")->setText(distance);
        control<QPlainTextEdit>(dialog, "routeEdit")->setPlainText(QStringLiteral("Home - office\nand back"));
        control<QPushButton>(dialog, "okButton")->click();
        openAfterOk = dialog.isVisible();
        focusName = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        selected = control<QLineEdit>(dialog, "distanceEdit")->selectedText();
        distanceAfter = control<QLineEdit>(dialog, "distanceEdit")->text();
    }));

    if (message.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(!openAfterOk);
        QVERIFY(dialog.hasChanged());
        QCOMPARE(m_journal.count(), 1);
        const JournalDay r = m_journal.day(2004, 3, static_cast<qint16>(day.toInt())).value_or(JournalDay {});
        QCOMPARE(r.distance, stored);
        QCOMPARE(r.route, "Home - office\nand back");
        QVERIFY(m_journal.isChanged());
        return;
    }
    QCOMPARE(messages.texts(), QStringList { message });
    QCOMPARE(messages.requests().front().icon, Messages::Icon::None);
    QCOMPARE(messages.requests().front().buttons, QList<Messages::Button> { Messages::Button::Ok });
    QVERIFY(openAfterOk);
    QVERIFY(!dialog.hasChanged());
    QCOMPARE(m_journal.count(), 0);
    QVERIFY(!m_journal.isChanged());
    QCOMPARE(focusName, focus);
    QCOMPARE(distanceAfter, distance);
    if (focus == QLatin1String("distanceEdit"))
        QCOMPARE(selected, distance);
}

void TestDayDialog::cancelStoresNothing_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("how"); // 0 Cancel button, 1 Escape, 2 close box

    QTest::newRow("add, Cancel") << Mode::Add << 0;
    QTest::newRow("add, Escape") << Mode::Add << 1;
    QTest::newRow("add, close box") << Mode::Add << 2;
    QTest::newRow("edit, Cancel") << Mode::Edit << 0;
    QTest::newRow("edit, close box") << Mode::Edit << 2;
}

void TestDayDialog::cancelStoresNothing()
{
    QFETCH(Mode, mode);
    QFETCH(int, how);
    TestEnvironment env;
    MessageRecorder messages;
    const JournalDay day { 2004, 3, 7, 12, QStringLiteral("A-B") };
    addDays(m_journal, { day });

    DayDialog dialog(m_document, mode, env.preferences());
    auto act = [&] {
        selectDay(dialog, QStringLiteral("9"));
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("abc"));
        control<QPushButton>(dialog, "okButton")->click(); // a failed check first
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("15"));
        if (how == 0)
            control<QPushButton>(dialog, "cancelButton")->click();
        else if (how == 1)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    };
    QVERIFY(mode == Mode::Add ? runAdd(dialog, 2004, 3, act) : runEdit(dialog, day, act));
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.hasChanged());
    QCOMPARE(messages.texts().size(), 1);
    QCOMPARE(storeLines(m_journal), QStringList { "2004-3-7 12 A-B" });
    QVERIFY(!m_journal.isChanged());
}

void TestDayDialog::addStartMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("shownYear");
    QTest::addColumn<int>("shownMonth");

    QTest::newRow("month given") << 2004 << 3 << QDate(2010, 8, 1) << "2004" << 3;
    QTest::newRow("year 1900 is a year") << 1900 << 2 << QDate(2010, 8, 1) << "1900" << 2;
    QTest::newRow("no month: today") << 0 << 0 << QDate(2010, 8, 1) << "2010" << 8;
    QTest::newRow("no month, today before the range") << 1899 << 5 << QDate(1930, 2, 1) << "1950" << 2;
    QTest::newRow("no month, today after the range") << 0 << 0 << QDate(2150, 12, 1) << "2100" << 12;
}

void TestDayDialog::addStartMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QDate, today);
    QFETCH(QString, shownYear);
    QFETCH(int, shownMonth);
    TestEnvironment env;
    Clock::setToday(today);

    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QVERIFY(runAdd(dialog, static_cast<qint16>(year), static_cast<qint16>(month), [] {}));
    QCOMPARE(control<YearSpinBox>(dialog, "yearSpin")->text(), shownYear);
    QCOMPARE(control<YearSpinBox>(dialog, "yearSpin")->value(), shownYear.toInt());
    QCOMPARE(dialog.getMonth(), shownMonth);
    QCOMPARE(control<QComboBox>(dialog, "dayCombo")->count(), Calendar::daysInMonth(shownYear.toInt(), shownMonth));
}

void TestDayDialog::addDayList_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("February, leap year") << 2004 << 2 << QList<int> {} << dayRange(1, 29);
    QTest::newRow("February, common year") << 2003 << 2 << QList<int> {} << dayRange(1, 28);
    QTest::newRow("February 2000") << 2000 << 2 << QList<int> { 29 } << dayRange(1, 28);
    QTest::newRow("April with a day taken") << 2003 << 4 << QList<int> { 12 } << dayRange(1, 30, { 12 });
    QTest::newRow("March, first and last taken") << 2004 << 3 << QList<int> { 1, 31 } << dayRange(2, 30);
}

void TestDayDialog::addDayList()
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

    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QVERIFY(runAdd(dialog, static_cast<qint16>(year), static_cast<qint16>(month), [] {}));
    QCOMPARE(entries(control<QComboBox>(dialog, "dayCombo")), expected);
    QCOMPARE(control<QComboBox>(dialog, "dayCombo")->currentIndex(), -1);
}

void TestDayDialog::addFullMonthAsksForDay()
{
    TestEnvironment env;
    MessageRecorder messages;
    for (qint16 day = 1; day <= 30; ++day)
        addDays(m_journal, { { 2003, 4, day, 10, {} } });

    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QStringList listed;
    QVERIFY(runAdd(dialog, 2003, 4, [&] {
        listed = entries(control<QComboBox>(dialog, "dayCombo"));
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("5"));
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QCOMPARE(listed, QStringList());
    QCOMPARE(messages.texts(), QStringList { "You must choose a day." });
    QVERIFY(!dialog.hasChanged());
    QCOMPARE(m_journal.count(), 30);
}

void TestDayDialog::addStoresChosenValues()
{
    TestEnvironment env;
    MessageRecorder messages;
    addDays(m_journal, { { 2004, 3, 10, 1, {} }, { 2004, 3, 1, 1, {} } });

    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QVERIFY(runAdd(dialog, 2004, 3, [&] {
        selectDay(dialog, QStringLiteral("5"));
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("42"));
        control<QPlainTextEdit>(dialog, "routeEdit")->setPlainText(QStringLiteral("A-B\nB-A"));
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QVERIFY(dialog.hasChanged());
    QCOMPARE(dialog.getYear(), 2004);
    QCOMPARE(dialog.getMonth(), 3);
    QCOMPARE(dialog.getDay(), 5);
    // In date order, newest first.
    QCOMPARE(storeLines(m_journal), (QStringList { "2004-3-10 1 ", "2004-3-5 42 A-B\nB-A", "2004-3-1 1 " }));
}

void TestDayDialog::addRefillsOnYearAndMonth()
{
    TestEnvironment env;
    MessageRecorder messages;
    addDays(m_journal, { { 2004, 3, 5, 1, {} }, { 2005, 3, 10, 1, {} }, { 2005, 2, 1, 1, {} } });

    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QStringList in2004;
    QStringList in2005;
    QStringList february2005;
    QStringList february2003;
    QString typed;
    QVERIFY(runAdd(dialog, 2004, 3, [&] {
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("7"));
        in2004 = entries(control<QComboBox>(dialog, "dayCombo"));
        DialogInput::clickArrow(control<YearSpinBox>(dialog, "yearSpin"), 1);
        in2005 = entries(control<QComboBox>(dialog, "dayCombo"));
        control<QComboBox>(dialog, "monthCombo")->setCurrentIndex(1);
        february2005 = entries(control<QComboBox>(dialog, "dayCombo"));
        // The arrow keys in the year box step the year as well.
        QTest::keyClick(control<YearSpinBox>(dialog, "yearSpin"), Qt::Key_Down);
        QTest::keyClick(control<YearSpinBox>(dialog, "yearSpin"), Qt::Key_Down);
        february2003 = entries(control<QComboBox>(dialog, "dayCombo"));
        typed = control<QLineEdit>(dialog, "distanceEdit")->text();
        selectDay(dialog, QStringLiteral("28"));
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QCOMPARE(in2004, dayRange(1, 31, { 5 }));
    QCOMPARE(in2005, dayRange(1, 31, { 10 }));
    QCOMPARE(february2005, dayRange(2, 28));
    QCOMPARE(february2003, dayRange(1, 28));
    QCOMPARE(typed, "7");
    QCOMPARE(dialog.getYear(), 2003);
    QCOMPARE(m_journal.day(2003, 2, 28)->distance, 7.0);
}

void TestDayDialog::fullJournal()
{
    TestEnvironment env;
    MessageRecorder messages;
    for (int i = 0; i < Journal::maximumDays; ++i)
        m_journal.add({ 1990, 1, 1, 1, {} });
    m_journal.add({ 1990, 1, 1, 1, {} }); // one past the limit: refused
    m_journal.add({ 1991, 5, 6, 1, {} }); // refused as well
    QCOMPARE(m_journal.count(), Journal::maximumDays);
    m_journal.clearChanged();
    messages.clear();

    DayDialog add(m_document, Mode::Add, env.preferences());
    bool openAfterOk = false;
    QVERIFY(runAdd(add, 2004, 3, [&] {
        selectDay(add, QStringLiteral("5"));
        control<QPushButton>(add, "okButton")->click();
        openAfterOk = add.isVisible();
    }));
    QVERIFY(openAfterOk);
    QVERIFY(!add.hasChanged());
    QCOMPARE(messages.texts(), QStringList { catalogueText(TextId::JournalFull, Language::English) });
    QCOMPARE(m_journal.count(), Journal::maximumDays);
    QVERIFY(!m_journal.isChanged());

    // Moving a day in a full journal still works: the delete makes room.
    messages.clear();
    DayDialog edit(m_document, Mode::Edit, env.preferences());
    QVERIFY(runEdit(edit, { 1990, 1, 1, 1, {} }, [&] {
        DialogInput::clickArrow(control<YearSpinBox>(edit, "yearSpin"), 1);
        control<QPushButton>(edit, "okButton")->click();
    }));
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(edit.hasChanged());
    QCOMPARE(m_journal.count(), Journal::maximumDays);
    QCOMPARE(m_journal.years(), (QList<qint16> { 1991, 1990 }));
}

void TestDayDialog::editShowsDay_data()
{
    QTest::addColumn<bool>("swedish");
    QTest::addColumn<double>("km");
    QTest::addColumn<QString>("shown");

    QTest::newRow("no distance") << false << -2.0 << "";
    QTest::newRow("zero") << false << 0.0 << "0";
    QTest::newRow("decimal") << false << 12.5 << "12.5";
    QTest::newRow("no grouping") << false << 1234.5 << "1234.5";
    QTest::newRow("Swedish decimal") << true << 12.5 << "12,5";
    // Six characters, as the file holds them, so that OK passes the six-character check.
    QTest::newRow("fraction") << false << 0.99999 << ".99999";
    QTest::newRow("tiny") << false << 0.00001 << ".00001";
    QTest::newRow("Swedish fraction") << true << 0.99999 << ",99999";
}

void TestDayDialog::editShowsDay()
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

    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    QVERIFY(runEdit(dialog, day, [&] { control<QPushButton>(dialog, "okButton")->click(); }));
    QCOMPARE(control<YearSpinBox>(dialog, "yearSpin")->text(), "2004");
    QCOMPARE(control<QComboBox>(dialog, "monthCombo")->currentIndex(), 2);
    QCOMPARE(entries(control<QComboBox>(dialog, "dayCombo")), dayRange(1, 31));
    QCOMPARE(control<QComboBox>(dialog, "dayCombo")->currentText(), "7");
    QCOMPARE(control<QLineEdit>(dialog, "distanceEdit")->text(), shown);
    QCOMPARE(control<QPlainTextEdit>(dialog, "routeEdit")->toPlainText(), "A B\nB-C");
    // OK without a change stores what was there.
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(m_journal.day(2004, 3, 7), day);
}

void TestDayDialog::editUnchangedDateUpdates()
{
    TestEnvironment env;
    MessageRecorder messages;
    // Two records of one date (possible from a hand-edited file): the first is the one edited.
    addDays(m_journal,
        { { 2004, 3, 8, 1, {} }, { 2004, 3, 7, 12, QStringLiteral("A-B") },
            { 2004, 3, 7, 99, QStringLiteral("second") } });

    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    QVERIFY(runEdit(dialog, { 2004, 3, 7, 12, QStringLiteral("A-B") }, [&] {
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("13"));
        control<QPlainTextEdit>(dialog, "routeEdit")->setPlainText(QStringLiteral("A-C"));
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(dialog.hasChanged());
    QVERIFY(m_journal.isChanged());
    QCOMPARE(m_journal.count(), 3);
    QCOMPARE(m_journal.day(2004, 3, 7), (JournalDay { 2004, 3, 7, 13, QStringLiteral("A-C") }));
    QCOMPARE(std::make_tuple(dialog.getYear(), dialog.getMonth(), dialog.getDay()), std::make_tuple(2004, 3, 7));
    // Removing the edited record shows that the second one is untouched.
    m_journal.remove(2004, 3, 7);
    QCOMPARE(m_journal.day(2004, 3, 7)->route, "second");
}

void TestDayDialog::editMovesDay()
{
    TestEnvironment env;
    MessageRecorder messages;
    addDays(m_journal, { { 2004, 3, 7, 12, QStringLiteral("A-B") }, { 2004, 2, 1, 5, {} }, { 2003, 12, 24, 3, {} } });

    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    QVERIFY(runEdit(dialog, { 2004, 3, 7, 12, QStringLiteral("A-B") }, [&] {
        control<QComboBox>(dialog, "monthCombo")->setCurrentIndex(0);
        selectDay(dialog, QStringLiteral("15"));
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("20"));
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(dialog.hasChanged());
    QCOMPARE(std::make_tuple(dialog.getYear(), dialog.getMonth(), dialog.getDay()), std::make_tuple(2004, 1, 15));
    QCOMPARE(storeLines(m_journal), (QStringList { "2004-2-1 5 ", "2004-1-15 20 A-B", "2003-12-24 3 " }));

    // Across a year, by the up-down.
    DayDialog again(m_document, Mode::Edit, env.preferences());
    QVERIFY(runEdit(again, { 2004, 1, 15, 20, QStringLiteral("A-B") }, [&] {
        DialogInput::clickArrow(control<YearSpinBox>(again, "yearSpin"), -1);
        control<QPushButton>(again, "okButton")->click();
    }));
    QCOMPARE(storeLines(m_journal), (QStringList { "2004-2-1 5 ", "2003-12-24 3 ", "2003-1-15 20 A-B" }));
}

void TestDayDialog::editRefusesBadDate_data()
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
                              << "12" << notInMonth << "dayCombo";
    QTest::newRow("31 March to April") << march << 4 << ""
                                       << "12" << notInMonth << "dayCombo";
    QTest::newRow("29 February, common year") << march << 2 << "29"
                                              << "12" << notInMonth << "dayCombo";
    QTest::newRow("29 February, leap year") << JournalDay { 2004, 3, 31, 12, {} } << 2 << "29"
                                            << "12"
                                            << ""
                                            << "";
    QTest::newRow("date of another day") << april << 0 << "10"
                                         << "12" << taken << "dayCombo";
    QTest::newRow("date checked before distance") << april << 0 << "10"
                                                  << "abc" << taken << "dayCombo";
    QTest::newRow("free date, bad distance") << april << 0 << "11"
                                             << "abc"
                                             << "Only integers and decimal numbers."
                                             << "distanceEdit";
    QTest::newRow("stored 31 April, unchanged") << JournalDay { 2003, 4, 31, 12, {} } << 0 << ""
                                                << "12"
                                                << ""
                                                << "";
    QTest::newRow("stored 31 April, moved") << JournalDay { 2003, 4, 31, 12, {} } << 0 << "30"
                                            << "12"
                                            << ""
                                            << "";
    QTest::newRow("stored day 0") << JournalDay { 2003, 4, 0, 12, {} } << 0 << ""
                                  << "12"
                                  << "You must choose a day."
                                  << "dayCombo";
    QTest::newRow("stored month 13") << JournalDay { 2003, 13, 5, 12, {} } << 0 << ""
                                     << "12" << notInMonth << "monthCombo";
}

void TestDayDialog::editRefusesBadDate()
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
    const QStringList before = storeLines(m_journal);

    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    bool openAfterOk = false;
    QString focusName;
    QVERIFY(runEdit(dialog, day, [&] {
        if (month > 0)
            control<QComboBox>(dialog, "monthCombo")->setCurrentIndex(month - 1);
        if (!chosenDay.isEmpty())
            selectDay(dialog, chosenDay);
        control<QLineEdit>(dialog, "distanceEdit")->setText(distance);
        control<QPushButton>(dialog, "okButton")->click();
        openAfterOk = dialog.isVisible();
        focusName = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
    }));
    if (message.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(dialog.hasChanged());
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

void TestDayDialog::editRefillKeepsOldDay()
{
    TestEnvironment env;
    MessageRecorder messages;
    const JournalDay day { 2004, 3, 31, 12, QStringLiteral("A-B") };
    addDays(m_journal, { day, { 2005, 3, 31, 1, {} } });

    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    QStringList afterMonth;
    QString selectedAfterMonth;
    QString selectedAfterYear;
    QString yearAfterStep;
    QVERIFY(runEdit(dialog, day, [&] {
        selectDay(dialog, QStringLiteral("20"));
        control<QComboBox>(dialog, "monthCombo")->setCurrentIndex(1);
        afterMonth = entries(control<QComboBox>(dialog, "dayCombo"));
        selectedAfterMonth = control<QComboBox>(dialog, "dayCombo")->currentText();
        selectDay(dialog, QStringLiteral("20"));
        DialogInput::clickArrow(control<YearSpinBox>(dialog, "yearSpin"), 1);
        yearAfterStep = control<YearSpinBox>(dialog, "yearSpin")->text();
        selectedAfterYear = control<QComboBox>(dialog, "dayCombo")->currentText();
    }));
    // The list keeps every day number, even in February, and comes back to the old day.
    QCOMPARE(afterMonth, dayRange(1, 31));
    QCOMPARE(selectedAfterMonth, "31");
    QCOMPARE(yearAfterStep, "2005");
    QCOMPARE(selectedAfterYear, "31");
    QVERIFY(!dialog.hasChanged());
}

void TestDayDialog::editYearOutsideRange_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("steps"); // arrow clicks: positive up, negative down
    QTest::addColumn<int>("stored");

    QTest::newRow("1920 kept") << 1920 << 0 << 1920;
    QTest::newRow("1850 kept") << 1850 << 0 << 1850;
    QTest::newRow("2150 kept") << 2150 << 0 << 2150;
    QTest::newRow("1920 up goes into the range") << 1920 << 1 << 1950;
    QTest::newRow("1920 down stays") << 1920 << -1 << 1920;
    QTest::newRow("2150 down goes into the range") << 2150 << -1 << 2100;
    QTest::newRow("2150 up stays") << 2150 << 1 << 2150;
    QTest::newRow("2100 up stays") << 2100 << 1 << 2100;
    QTest::newRow("1950 down stays") << 1950 << -1 << 1950;
}

void TestDayDialog::editYearOutsideRange()
{
    QFETCH(int, year);
    QFETCH(int, steps);
    QFETCH(int, stored);
    TestEnvironment env;
    MessageRecorder messages;
    Clock::setToday(QDate(2010, 8, 1));
    const JournalDay day { static_cast<qint16>(year), 5, 3, 12, QStringLiteral("A-B") };
    addDays(m_journal, { day });

    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    QString shown;
    QVERIFY(runEdit(dialog, day, [&] {
        shown = control<YearSpinBox>(dialog, "yearSpin")->text();
        DialogInput::clickArrow(control<YearSpinBox>(dialog, "yearSpin"), steps);
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QCOMPARE(shown, QString::number(year));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(dialog.getYear(), stored);
    QCOMPARE(storeLines(m_journal), QStringList { QStringLiteral("%1-5-3 12 A-B").arg(stored) });
}

void TestDayDialog::yearSpinSteps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");

    QTest::newRow("up") << 2000 << 1 << 2001 << true << true;
    QTest::newRow("down") << 2000 << -1 << 1999 << true << true;
    QTest::newRow("up to the top") << 2099 << 1 << 2100 << false << true;
    QTest::newRow("past the top") << 2090 << 20 << 2100 << false << true;
    QTest::newRow("down to the bottom") << 1951 << -1 << 1950 << true << false;
    QTest::newRow("below the range, up") << 1920 << 1 << 1950 << true << false;
    QTest::newRow("below the range, down") << 1920 << -1 << 1920 << true << false;
    QTest::newRow("below the range, ten up") << 1920 << 40 << 1960 << true << true;
    QTest::newRow("far below, up") << -32768 << 1 << 1950 << true << false;
    QTest::newRow("above the range, down") << 2150 << -1 << 2100 << false << true;
    QTest::newRow("above the range, up") << 2150 << 1 << 2150 << false << true;
}

void TestDayDialog::yearSpinSteps()
{
    QFETCH(int, start);
    QFETCH(int, steps);
    QFETCH(int, expected);
    QFETCH(bool, upEnabled);
    QFETCH(bool, downEnabled);

    // Shows which arrows the spin box offers.
    struct Probe : YearSpinBox {
        using YearSpinBox::stepEnabled;
    } year;
    year.showYear(start);
    QCOMPARE(year.value(), start);
    QSignalSpy changes(&year, &QSpinBox::valueChanged);
    year.stepBy(steps);
    QCOMPARE(year.value(), expected);
    QCOMPARE(changes.size(), expected == start ? 0 : 1);
    QCOMPARE(year.stepEnabled().testFlag(QAbstractSpinBox::StepUpEnabled), upEnabled);
    QCOMPARE(year.stepEnabled().testFlag(QAbstractSpinBox::StepDownEnabled), downEnabled);
    // Once inside, the year stays inside.
    if (expected != start) {
        QCOMPARE(year.minimum(), 1950);
        QCOMPARE(year.maximum(), 2100);
    }

    // A screen reader's Increase adds the smallest step the accessibility bus reports: one year.
    QAccessibleValueInterface *readout = QAccessible::queryAccessibleInterface(&year)->valueInterface();
    QVERIFY(readout);
    QCOMPARE(readout->minimumStepSize().toInt(), 1);
}

void TestDayDialog::everyYearAndMonthChangeRefills_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("days");

    const QStringList march2005 = dayRange(1, 31, { 10 });
    QTest::newRow("up arrow") << "arrow" << 2005 << 3 << march2005;
    QTest::newRow("Up key") << "up key" << 2005 << 3 << march2005;
    QTest::newRow("Page Up key") << "page up key" << 2014 << 3 << dayRange(1, 31, { 20 });
    QTest::newRow("wheel over the year") << "year wheel" << 2005 << 3 << march2005;
    QTest::newRow("year set by code") << "year code" << 2014 << 3 << dayRange(1, 31, { 20 });
    QTest::newRow("Down key in the month list") << "month key" << 2004 << 4 << dayRange(1, 30, { 4 });
    QTest::newRow("wheel over the month list") << "month wheel" << 2004 << 4 << dayRange(1, 30, { 4 });
}

void TestDayDialog::everyYearAndMonthChangeRefills()
{
    QFETCH(QString, how);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QStringList, days);
    TestEnvironment env;
    MessageRecorder messages;
    addDays(
        m_journal, { { 2005, 3, 10, 1, {} }, { 2014, 3, 20, 1, {} }, { 2004, 4, 4, 1, {} }, { 2004, 3, 5, 1, {} } });

    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QStringList listed;
    QVERIFY(runAdd(dialog, 2004, 3, [&] {
        auto *yearSpin = control<YearSpinBox>(dialog, "yearSpin");
        auto *monthCombo = control<QComboBox>(dialog, "monthCombo");
        if (how == u"arrow")
            DialogInput::clickArrow(yearSpin, 1);
        else if (how == u"up key")
            QTest::keyClick(yearSpin, Qt::Key_Up);
        else if (how == u"page up key")
            QTest::keyClick(yearSpin, Qt::Key_PageUp);
        else if (how == u"year wheel")
            DialogInput::turnWheel(yearSpin, 1);
        else if (how == u"year code")
            yearSpin->setValue(2014);
        else if (how == u"month key")
            QTest::keyClick(monthCombo, Qt::Key_Down);
        else if (how == u"month wheel")
            DialogInput::turnWheel(monthCombo, -1);
        listed = entries(control<QComboBox>(dialog, "dayCombo"));
        selectDay(dialog, days.constFirst());
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QCOMPARE(listed, days);
    QCOMPARE(std::make_tuple(int { dialog.getYear() }, int { dialog.getMonth() }), std::make_tuple(year, month));
    QCOMPARE(m_journal.day(static_cast<qint16>(year), static_cast<qint16>(month), 1).value_or(JournalDay {}).distance,
        noDistance);
}

namespace {

const QString warehouse = QStringLiteral("Warehouse\nvia the depot");

// Office-Customer is used most but never holds "dep"; Office-Depot-Site is the most used route
// that does, and its newest day has no distance.
void addRouteDays(Journal &journal)
{
    const auto day = [](int dayOfMonth, double distance, const QString &route) {
        return JournalDay { 2004, 3, qint16(dayOfMonth), distance, route };
    };
    const QString customer = QStringLiteral("Office-Customer");
    const QString depot = QStringLiteral("Office-Depot-Site");
    addDays(journal,
        { day(20, 8, customer), day(19, -2, QStringLiteral("Home-DEPOT")), day(18, 8, customer), day(17, -2, depot),
            day(16, 14.5, depot), day(15, 31, warehouse), day(14, 8, customer), day(13, 12, depot),
            day(12, 8, customer), day(11, 29, warehouse), day(10, 8, customer) });
}

QStringList offeredRoutes(const QCompleter *completer)
{
    QStringList lines;
    const QAbstractItemModel *shown = completer->popup()->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        lines.append(shown->index(row, 0).data(Qt::DisplayRole).toString());
    return lines;
}

} // namespace

void TestDayDialog::routeCompletion_data()
{
    QTest::addColumn<QString>("distanceBefore");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("key"); // Qt::Key that ends the choice
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<bool>("distanceSelected");

    const QStringList dep { "Office-Depot-Site", "Warehouse", "Home-DEPOT" };
    QTest::newRow("first offered") << ""
                                   << "dep" << dep << 1 << int(Qt::Key_Return) << "Office-Depot-Site"
                                   << "14.5" << true;
    QTest::newRow("most used first") << ""
                                     << "office" << QStringList { "Office-Customer", "Office-Depot-Site" } << 1
                                     << int(Qt::Key_Return) << "Office-Customer"
                                     << "8" << true;
    QTest::newRow("line breaks inserted whole") << ""
                                                << "dep" << dep << 2 << int(Qt::Key_Enter) << warehouse << "31" << true;
    QTest::newRow("typed distance stays") << "5"
                                          << "dep" << dep << 1 << int(Qt::Key_Return) << "Office-Depot-Site"
                                          << "5" << false;
    QTest::newRow("route never driven with a distance")
        << ""
        << "home" << QStringList { "Home-DEPOT" } << 1 << int(Qt::Key_Return) << "Home-DEPOT"
        << "" << false;
    QTest::newRow("Tab chooses") << ""
                                 << "dep" << dep << 1 << int(Qt::Key_Tab) << "Office-Depot-Site"
                                 << "14.5" << true;
}

// The list open under the route box, a click or a key does what it does without the list: the
// click reaches what it lands on, Escape cancels the dialog, and Enter and Tab with no route
// marked in the list start a new line and move on. Sent to the dialog's window, as the desktop
// sends them, so that they pass through the open list.
void TestDayDialog::completionListLetsClicksAndKeysThrough_data()
{
    QTest::addColumn<QString>("click"); // the control clicked, or empty
    QTest::addColumn<int>("key"); // pressed instead of a click
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("focus");
    QTest::newRow("OK stores at once") << "okButton" << 0 << true << false << "Office"
                                       << "";
    QTest::newRow("Cancel") << "cancelButton" << 0 << false << false << "Office"
                            << "";
    QTest::newRow("another field") << "distanceEdit" << 0 << false << true << "Office"
                                   << "distanceEdit";
    QTest::newRow("Escape cancels") << "" << int(Qt::Key_Escape) << false << false << "Office"
                                    << "";
    QTest::newRow("Enter starts a new line") << "" << int(Qt::Key_Return) << false << true << "Office\n"
                                             << "routeEdit";
    QTest::newRow("Tab moves on") << "" << int(Qt::Key_Tab) << false << true << "Office"
                                  << "okButton";
}

void TestDayDialog::completionListLetsClicksAndKeysThrough()
{
    QFETCH(QString, click);
    QFETCH(int, key);
    QFETCH(bool, stored);
    QFETCH(bool, open);
    QFETCH(QString, route);
    QFETCH(QString, focus);
    TestEnvironment env;
    MessageRecorder messages;
    addDays(m_journal, { { 2004, 3, 10, 12, QStringLiteral("Office-Depot") } });

    DayDialog dialog(m_document, Mode::Add, env.preferences());
    bool listOpen = false;
    bool openAfter = true;
    QString routeAfter;
    QString focusAfter;
    QVERIFY(runAdd(dialog, 2004, 3, [&] {
        selectDay(dialog, QStringLiteral("5"));
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("7"));
        auto *routeEdit = control<RouteEdit>(dialog, "routeEdit");
        routeEdit->setFocus();
        QTest::keyClicks(routeEdit, QStringLiteral("Office"));
        QAbstractItemView *list = routeEdit->completer()->popup();
        QTRY_VERIFY(list->isVisible());
        QWindow *window = dialog.windowHandle();
        if (!click.isEmpty()) {
            QWidget *target = dialog.findChild<QWidget *>(click);
            QTest::mouseClick(window, Qt::LeftButton, {}, target->mapTo(&dialog, target->rect().center()));
        } else {
            QTest::keyClick(window, Qt::Key(key));
        }
        QCoreApplication::processEvents();
        listOpen = list->isVisible();
        openAfter = dialog.isVisible();
        routeAfter = routeEdit->route();
        focusAfter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }));
    QVERIFY(!listOpen);
    QCOMPARE(openAfter, open);
    QCOMPARE(routeAfter, route);
    if (open)
        QCOMPARE(focusAfter, focus);
    QCOMPARE(m_journal.day(2004, 3, 5).has_value(), stored);
    if (stored)
        QCOMPARE(m_journal.day(2004, 3, 5)->route, QStringLiteral("Office"));
    QCOMPARE(messages.texts(), QStringList());
}

void TestDayDialog::routeCompletion()
{
    QFETCH(QString, distanceBefore);
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    QFETCH(int, downs);
    QFETCH(int, key);
    QFETCH(QString, route);
    QFETCH(QString, distance);
    QFETCH(bool, distanceSelected);
    TestEnvironment env;
    MessageRecorder messages;
    addRouteDays(m_journal);

    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QStringList shown;
    bool listOpenAfter = true;
    bool dialogOpenAfter = false;
    QString routeAfter;
    QString distanceAfter;
    bool selectedAfter = false;
    QVERIFY(runAdd(dialog, 2004, 4, [&] {
        auto *routeEdit = control<RouteEdit>(dialog, "routeEdit");
        auto *distanceEdit = control<QLineEdit>(dialog, "distanceEdit");
        QAbstractItemView *list = routeEdit->completer()->popup();
        distanceEdit->setText(distanceBefore);
        routeEdit->setFocus();
        QTest::keyClicks(routeEdit, typed);
        QTRY_VERIFY(list->isVisible());
        shown = offeredRoutes(routeEdit->completer());
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key(key));
        listOpenAfter = list->isVisible();
        dialogOpenAfter = dialog.isVisible();
        routeAfter = routeEdit->route();
        distanceAfter = distanceEdit->text();
        selectedAfter = dialog.focusWidget() == distanceEdit && distanceEdit->selectedText() == distanceEdit->text();
    }));
    QCOMPARE(shown, offered);
    QVERIFY(!listOpenAfter);
    QVERIFY(dialogOpenAfter);
    QCOMPARE(routeAfter, route);
    QCOMPARE(distanceAfter, distance);
    QCOMPARE(selectedAfter, distanceSelected);
    QCOMPARE(messages.texts(), QStringList());
}

void TestDayDialog::routeLengthLimit_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("pasted"); // empty: typed instead
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("cutMessage");

    const QString full(RouteEdit::maximumLength, u'b');
    const QString digits = QStringLiteral("0123456789").repeated(250);
    const QString short10(RouteEdit::maximumLength - 10, u'b');
    QTest::newRow("paste that fits") << "" << false << full << "" << full << false;
    QTest::newRow("paste cut to the limit") << "" << false << digits << "" << digits.left(2000) << true;
    QTest::newRow("paste cut at the room left") << short10 << false << "0123456789ABC"
                                                << "" << short10 + "0123456789" << true;
    QTest::newRow("paste in place of the selection") << full << true << "xyz"
                                                     << ""
                                                     << "xyz" << false;
    QTest::newRow("pasted line ends count once") << short10 << false << "1234\r\n678\r9"
                                                 << "" << short10 + "1234\n678\n9" << false;
    QTest::newRow("surrogate pair kept whole")
        << full.left(1999) << false << QStringLiteral("\U0001F600x") << "" << full.left(1999) << true;
    QTest::newRow("typing stops at the limit") << full.left(1998) << false << ""
                                               << "xyz" << full.left(1998) + "xy" << false;
    QTest::newRow("no line break past the limit") << full << false << ""
                                                  << "\r" << full << false;
}

void TestDayDialog::routeLengthLimit()
{
    QFETCH(QString, existing);
    QFETCH(bool, selectAll);
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, cutMessage);
    TestEnvironment env;
    MessageRecorder messages;

    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QString shown;
    QVERIFY(runAdd(dialog, 2004, 3, [&] {
        auto *routeEdit = control<RouteEdit>(dialog, "routeEdit");
        routeEdit->setRoute(existing);
        routeEdit->setFocus();
        if (selectAll)
            routeEdit->selectAll();
        else
            routeEdit->moveCursor(QTextCursor::End);
        if (pasted.isEmpty()) {
            QTest::keyClicks(routeEdit, typed);
        } else {
            QGuiApplication::clipboard()->setText(pasted);
            routeEdit->paste();
        }
        shown = routeEdit->route();
        selectDay(dialog, QStringLiteral("5"));
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QCOMPARE(shown, expected);
    QCOMPARE(m_journal.day(2004, 3, 5).value_or(JournalDay {}).route, expected);
    QCOMPARE(messages.texts(),
        cutMessage ? QStringList { "The pasted text was cut: a route holds at most 2000 characters." } : QStringList());
}

void TestDayDialog::longRouteKeptWhole_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<bool>("editable");

    QTest::newRow("a million characters") << 1000000 << false << false;
    QTest::newRow("a million characters, moved") << 1000000 << true << false;
    QTest::newRow("one past the limit") << 2001 << false << false;
    QTest::newRow("at the limit") << 2000 << false << true;
}

// A route longer than the box takes, from the file: the dialog opens at once and saves it whole.
void TestDayDialog::longRouteKeptWhole()
{
    QFETCH(int, length);
    QFETCH(bool, moved);
    QFETCH(bool, editable);
    TestEnvironment env;
    MessageRecorder messages;
    const QString route = QStringLiteral("Depot-Site ").repeated(length / 11 + 1).left(length);
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure."), "2004-03-07     12 " + route });
    JournalFile file(env.dataFile());
    QVERIFY(!file.load(m_journal).failure);
    const JournalDay day = m_journal.day(2004, 3, 7).value_or(JournalDay {});
    QCOMPARE(day.route, route);

    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    QElapsedTimer opening;
    qint64 openedAfter = -1;
    bool readOnly = true;
    QString shown;
    bool distanceEditable = false;
    opening.start();
    QVERIFY(runEdit(dialog, day, [&] {
        openedAfter = opening.elapsed();
        auto *routeEdit = control<RouteEdit>(dialog, "routeEdit");
        readOnly = routeEdit->isReadOnly();
        shown = routeEdit->toPlainText();
        // Typed into, it changes nothing.
        routeEdit->setFocus();
        if (readOnly)
            QTest::keyClicks(routeEdit, QStringLiteral("xy"));
        auto *distanceEdit = control<QLineEdit>(dialog, "distanceEdit");
        distanceEditable = distanceEdit->isEnabled() && !distanceEdit->isReadOnly();
        distanceEdit->setText(QStringLiteral("9"));
        if (moved)
            selectDay(dialog, QStringLiteral("8"));
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QVERIFY2(openedAfter < 5000, qPrintable(QString::number(openedAfter)));
    QCOMPARE(readOnly, !editable);
    QCOMPARE(shown,
        editable
            ? route
            : QStringLiteral("This route is too long to edit here (%1 characters); it is kept as it is.").arg(length));
    QVERIFY(distanceEditable);
    QVERIFY(dialog.hasChanged());
    QCOMPARE(messages.texts(), QStringList());
    const JournalDay stored = m_journal.day(2004, 3, moved ? 8 : 7).value_or(JournalDay {});
    QCOMPARE(stored.distance, 9.0);
    QCOMPARE(stored.route, route);

    QVERIFY(file.save(m_journal).saved());
    const LoadReport reread = readJournalFile(env.dataFile());
    QCOMPARE(reread.days.size(), 1);
    QCOMPARE(reread.days.front().route, route);

    // Nor is it offered while a route is typed: the box could not take it.
    DayDialog add(m_document, Mode::Add, env.preferences());
    bool offered = true;
    QVERIFY(runAdd(add, 2004, 3, [&] {
        auto *routeEdit = control<RouteEdit>(add, "routeEdit");
        routeEdit->setFocus();
        QTest::keyClicks(routeEdit, QStringLiteral("Depot"));
        offered = routeEdit->completer()->popup()->isVisible();
    }));
    QCOMPARE(offered, editable);
}

QTEST_MAIN(TestDayDialog)
#include "tst_daydialog.moc"

/*
 * Drives the day dialog through its trip table and checks what reaches the journal. A test fills
 * the shared journal, builds a dialog on the shared document and hands runAdd or runEdit a lambda
 * that works the controls while the dialog is up. The lambda acts through the widgets and the
 * table's model and copies what it sees into locals, which are compared once the run is over,
 * along with the journal or the recorded messages. Preferences such as the trips switch, the unit
 * and the language are set before the dialog is built.
 */
#include "common/messagerecorder.h"
#include "common/modaldialogdriver.h"
#include "common/testsupport.h"
#include "daydialogtesting.h"
#include "document/journaldocument.h"
#include "gui/dialogs/daydialog.h"
#include "gui/dialogs/routeedit.h"
#include "gui/dialogs/triptablemodel.h"
#include "journal/journal.h"
#include "journal/journalformat.h"
#include "texts/catalogue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QTest>

#include <functional>

using Mode = DayDialog::Mode;
// Makes the mode known to Qt's meta-type system, through which QTest columns and QFETCH carry
// their values.
Q_DECLARE_METATYPE(DayDialog::Mode)

using namespace DialogTesting;

namespace {

// A row as the user types it: texts of the cells, the kind by its number.
struct TripInput {
    // An empty text stores a trip without a time, a null QTime.
    QString time;
    // Readings are in km, with a point or a comma before the tenths: "1012,3" and "1012.3" both
    // arrive as 10123.
    QString start;
    QString end;
    TripKind kind = TripKind::Business;
    QString from;
    QString to;
    QString purpose;
};

using C = TripTableModel::Column;

// Readings in whole km.
Trip trip(qint64 startKm, qint64 endKm, const QString &from = QStringLiteral("A"),
    const QString &to = QStringLiteral("B"), TripKind kind = TripKind::Business,
    const QString &purpose = QStringLiteral("Visit"))
{
    // A trip holds its readings in tenths of a km, so 1000 km becomes 10000. The time stays null,
    // and the default purpose matters because OK refuses a business trip without one.
    return Trip { QTime(), kind, startKm * 10, endKm * 10, from, to, purpose, QString() };
}

// Adds a row with the button and types the cells.
void addTrip(QWidget &d, const TripInput &input)
{
    control<QPushButton>(d, "addTripButton")->click();
    TripTableModel *model = tripModel(d);
    // The button is expected to append, so the new trip is the last row.
    const int row = model->rowCount() - 1;
    // Cells are written even when the text is empty. The dialog may have filled in a start reading
    // of its own, and the "no start reading" check depends on the empty text wiping it.
    model->setData(model->index(row, C::TimeColumn), input.time);
    model->setData(model->index(row, C::StartColumn), input.start);
    model->setData(model->index(row, C::EndColumn), input.end);
    // The model takes the kind as its number, not as the name shown in the cell.
    model->setData(model->index(row, C::KindColumn), int(input.kind));
    // The places go in after the readings. By then a typed end reading is in place, so a distance
    // offered for a known pair of places does not replace it.
    model->setData(model->index(row, C::FromColumn), input.from);
    model->setData(model->index(row, C::ToColumn), input.to);
    model->setData(model->index(row, C::PurposeColumn), input.purpose);
}

// Tells where a refused OK has left the cursor. It is called inside the lambda, right after the
// click, while the dialog is still being worked.
QModelIndex currentCell(QWidget &d)
{
    return control<QTableView>(d, "tripView")->currentIndex();
}

} // namespace

// Qt Test runs the private slots as tests, except init, which it calls before each test and each
// data row, and the slots ending in _data, which supply the rows for the slot of the same name. A
// new test needs its declaration here to be run.
class TestDayDialogTrips : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void tripsOffKeepsTheDayDialog_data();
    void tripsOffKeepsTheDayDialog();
    void tripsOfADayShownWhenOff();
    void texts_data();
    void texts();
    void addStoresTrips_data();
    void addStoresTrips();
    void removingEveryTripFreesTheFields();
    void defaultStartReading_data();
    void defaultStartReading();
    void startFollowsTheDate();
    void checks_data();
    void checks();
    void gapAsked_data();
    void gapAsked();
    void lastDistanceOffered();
    void placesCompletedMostUsedFirst();
    void keyboardOnly();
    void mismatchShownAndFixed_data();
    void mismatchShownAndFixed();
    void undoAndRedo();
    void placeSharedWithOtherTripsChangedOnOne();
    void fullJournal();

private:
    // Must stay declared before m_journal, which is bound to the journal inside it; members are
    // initialised in the order of declaration.
    JournalDocument m_document { QString() };
    Journal &m_journal = m_document.mutableJournal();
};

// Gives each test and each data row an empty journal and an empty undo history.
void TestDayDialogTrips::init()
{
    // Steps recorded by an earlier run belong to the journal that is about to be replaced, so they
    // go first.
    m_document.undoStack()->clear();
    // Assigned in place: the document keeps the same journal object and the m_journal reference
    // stays valid.
    m_journal = Journal();
}

void TestDayDialogTrips::tripsOffKeepsTheDayDialog_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("add") << Mode::Add;
    QTest::newRow("edit") << Mode::Edit;
}

// With trips off and none on the day, the dialog must have no table, button or mismatch note, and
// both fields must take typing. The same lambda serves adding and editing.
void TestDayDialogTrips::tripsOffKeepsTheDayDialog()
{
    QFETCH(Mode, mode);
    // Declared before the dialog, here and in the other tests, because the dialog is given the
    // environment's preferences and locals are destroyed in reverse order.
    TestEnvironment env;
    MessageRecorder messages;
    const JournalDay old { 2026, 3, 7, 12, QStringLiteral("A-B") };
    m_journal.add(old);
    DayDialog dialog(m_document, mode, env.preferences());
    // Starts as true so that a lambda that stops early fails the check below instead of passing
    // unseen.
    bool readOnly = true;
    auto act = [&] {
        // A failing QVERIFY in a lambda returns from the lambda alone. The test function goes on,
        // though the run is already marked as failed.
        QVERIFY(!dialog.findChild<QTableView *>());
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("addTripButton")));
        QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("mismatchLabel")));
        readOnly = control<QLineEdit>(dialog, "distanceEdit")->isReadOnly()
            || control<RouteEdit>(dialog, "routeEdit")->isReadOnly();
        // Picks a date other than that of the stored day, the 7th, so the result below cannot be
        // mistaken for the old entry.
        selectDay(dialog, 9);
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("15"));
        control<RouteEdit>(dialog, "routeEdit")->setRoute(QStringLiteral("C-D"));
        control<QPushButton>(dialog, "okButton")->click();
    };
    // The result of runAdd and runEdit does not tell OK from a dialog left open:
    // defaultStartReading presses no OK and still expects true. Whether something was stored is
    // asked of hasChanged and the journal.
    QVERIFY(mode == Mode::Add ? runAdd(dialog, 2026, 3, act) : runEdit(dialog, old, act));
    QVERIFY(!readOnly);
    QVERIFY(dialog.hasChanged());
    // The whole day is compared, so this also proves that no trips were attached to it.
    QCOMPARE(
        m_journal.day(2026, 3, 9), std::optional<JournalDay>(JournalDay { 2026, 3, 9, 15, QStringLiteral("C-D") }));
    QVERIFY(messages.texts().isEmpty());
}

// A day that already has trips shows them even though the preference was not turned on. Its fields
// are then derived and locked, and pressing OK must give back the same day.
void TestDayDialogTrips::tripsOfADayShownWhenOff()
{
    TestEnvironment env;
    const JournalDay day = dayWith(2026, 3, 7, { trip(1000, 1123), trip(1123, 1200) });
    m_journal.add(day);
    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    int rows = 0;
    QString distance;
    QVERIFY(runEdit(dialog, day, [&] {
        rows = tripModel(dialog)->rowCount();
        distance = control<QLineEdit>(dialog, "distanceEdit")->text();
        QVERIFY(control<QLineEdit>(dialog, "distanceEdit")->isReadOnly());
        QVERIFY(control<RouteEdit>(dialog, "routeEdit")->isReadOnly());
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QCOMPARE(rows, 2);
    // The sum of the two trips: 1123 - 1000 = 123 km and 1200 - 1123 = 77 km, together 200.
    QCOMPARE(distance, QStringLiteral("200"));
    QCOMPARE(m_journal.day(2026, 3, 7), std::optional<JournalDay>(day));
}

void TestDayDialogTrips::texts_data()
{
    QTest::addColumn<bool>("swedish");
    // The nine headings must stand in the order of the model's columns, since the test collects
    // them by counting columns from 0.
    QTest::addColumn<QStringList>("expected"); // caption, add, remove, then the column headings
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("English") << false
                             << QStringList { "Trips", "Add trip", "Remove trip", "Time", "Odometer start (km)",
                                    "Odometer end (km)", "Distance (km)", "Kind", "From", "To", "Purpose", "Visited" }
                             << QStringList { "Business", "Private", "Commute" };
    // The odometer columns stay in km in both languages; just the distance heading changes to mil
    // here.
    QTest::newRow("Swedish") << true
                             << QStringList { "Resor", "Lägg till resa", "Ta bort resa", "Tid", "Mätare start (km)",
                                    "Mätare slut (km)", "Sträcka (mil)", "Typ", "Från", "Till", "Ärende", "Besökt" }
                             << QStringList { "Tjänst", "Privat", "Pendling" };
}

void TestDayDialogTrips::texts()
{
    QFETCH(bool, swedish);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, kinds);
    TestEnvironment env;
    if (swedish)
        useSwedish(env);
    // Without this the dialog would have no trip table, as the day being added has no trips yet.
    env.preferences().setTripsEnabled(true);
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QStringList shown { control<QLabel>(dialog, "tripsLabel")->text(),
        control<QPushButton>(dialog, "addTripButton")->text(),
        control<QPushButton>(dialog, "removeTripButton")->text() };
    TripTableModel *model = tripModel(dialog);
    for (int column = 0; column < model->columnCount(); ++column)
        shown.append(model->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(shownTexts(shown), expected);
    // The buddy is the widget that a label's mnemonic key moves the focus to. The accessible name
    // is checked as well, because that is what a screen reader announces for the table.
    QCOMPARE(control<QLabel>(dialog, "tripsLabel")->buddy(), control<QTableView>(dialog, "tripView"));
    QCOMPARE(control<QTableView>(dialog, "tripView")->accessibleName(),
        swedish ? QStringLiteral("Dagens resor") : QStringLiteral("Trips of the day"));
    QCOMPARE(QStringList({ model->kindName(TripKind::Business), model->kindName(TripKind::Private),
                 model->kindName(TripKind::Commute) }),
        kinds);
}

void TestDayDialogTrips::addStoresTrips_data()
{
    // The unit applies to distances and not to readings: both rows type the same readings and
    // expect the same stored trips.
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("distances"); // each row's, then the day's field
    QTest::addColumn<double>("stored");
    // 1012.3 - 1000 = 12.3 km and 1012.7 - 1012.3 = 0.4 km, which add up to 12.7 for the day.
    QTest::newRow("km") << "km" << QStringList { "12.3", "0.4", "12.7" } << 12.7;
    // A mil is 10 km, so the same trips give 1.23, 0.04 and 1.27. Two decimals are needed to keep
    // the tenths of a km.
    QTest::newRow("mil") << "mil" << QStringList { "1.23", "0.04", "1.27" } << 1.27;
}

// Follows two typed trips to the journal: each row's distance comes from its readings, the day's
// distance is their sum, and the day's route has one "from – to" line per trip.
void TestDayDialogTrips::addStoresTrips()
{
    QFETCH(QString, unit);
    QFETCH(QStringList, distances);
    QFETCH(double, stored);
    TestEnvironment env;
    env.preferences().setUnitWord(unit);
    env.preferences().setTripsEnabled(true);
    MessageRecorder messages;
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QStringList shown;
    QString route;
    QVERIFY(runAdd(dialog, 2026, 3, [&] {
        selectDay(dialog, 9);
        // Neither a typed distance nor a typed route survives the first trip.
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("99"));
        // The comma in the end reading is deliberate: it must be read the same way as the point in
        // the next row's start.
        addTrip(dialog, { "07:30", "1000", "1012,3", TripKind::Business, "Home", "Office", "Audit" });
        addTrip(dialog, { "", "1012.3", "1012.7", TripKind::Private, "Office", "Shop", "" });
        TripTableModel *model = tripModel(dialog);
        shown = { model->index(0, C::DistanceColumn).data().toString(),
            model->index(1, C::DistanceColumn).data().toString(), control<QLineEdit>(dialog, "distanceEdit")->text() };
        route = control<RouteEdit>(dialog, "routeEdit")->route();
        // The distance is worked out from the readings, so its cell must not offer an editor.
        QVERIFY(!(model->flags(model->index(0, C::DistanceColumn)) & Qt::ItemIsEditable));
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QCOMPARE(shown, distances);
    QCOMPARE(route, QStringLiteral("Home – Office\nOffice – Shop"));
    QVERIFY(messages.texts().isEmpty());
    const JournalDay day = m_journal.day(2026, 3, 9).value_or(JournalDay {});
    // The day's distance is stored in the chosen unit, 12.7 or 1.27, while the trips below keep
    // tenths of a km in both cases.
    QCOMPARE(day.distance, stored);
    QCOMPARE(day.route, route);
    QCOMPARE(day.trips,
        QList<Trip>({ Trip { QTime(7, 30), TripKind::Business, 10000, 10123, "Home", "Office", "Audit", "" },
            Trip { QTime(), TripKind::Private, 10123, 10127, "Office", "Shop", "", "" } }));
}

// The distance and route are locked just as long as the day has trips. Taking the last one away
// must unlock both at once, and a distance typed after that is stored as the day's own.
void TestDayDialogTrips::removingEveryTripFreesTheFields()
{
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    const JournalDay day = dayWith(2026, 3, 7, { trip(1000, 1123) });
    m_journal.add(day);
    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    // Fields that cannot be typed in look so: the window's background, not a field's.
    const auto looksReadOnly = [&](const char *name) {
        const QWidget *field = control<QWidget>(dialog, name);
        return field->palette().color(QPalette::Base) == field->palette().color(QPalette::Window);
    };
    QVERIFY(runEdit(dialog, day, [&] {
        QVERIFY(looksReadOnly("distanceEdit"));
        QVERIFY(looksReadOnly("routeEdit"));
        // The remove button works on the current row, so a cell of the trip has to be made current
        // first.
        control<QTableView>(dialog, "tripView")->setCurrentIndex(tripModel(dialog)->index(0, C::FromColumn));
        control<QPushButton>(dialog, "removeTripButton")->click();
        QVERIFY(!control<QLineEdit>(dialog, "distanceEdit")->isReadOnly());
        QVERIFY(!control<RouteEdit>(dialog, "routeEdit")->isReadOnly());
        QVERIFY(!looksReadOnly("distanceEdit"));
        QVERIFY(!looksReadOnly("routeEdit"));
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("30"));
        control<QPushButton>(dialog, "okButton")->click();
    }));
    // A day that is not found gives an empty one, so a failure shows up as a failed comparison
    // instead of reading an empty optional.
    const JournalDay stored = m_journal.day(2026, 3, 7).value_or(JournalDay {});
    QVERIFY(stored.trips.isEmpty());
    QCOMPARE(stored.distance, 30.0);
}

void TestDayDialogTrips::defaultStartReading_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");
    // The journal: 2026-03-05 ends at 5200 km, 2026-02-27 at 4100, 2025-12-31 at 3000.
    QTest::newRow("same month") << Mode::Add << 2026 << 3 << 9 << "5200";
    // The nearest day before 1 March is 27 February, and 28 February in between has no entry. The
    // reading is found by going back to a stored day, not by asking for yesterday.
    QTest::newRow("a day between") << Mode::Add << 2026 << 3 << 1 << "4100";
    QTest::newRow("across a month") << Mode::Add << 2026 << 2 << 28 << "4100";
    QTest::newRow("across a year") << Mode::Add << 2026 << 1 << 10 << "3000";
    // One day earlier than the oldest entry, so there is no reading to go on from and the cell
    // stays empty.
    QTest::newRow("nothing before") << Mode::Add << 2025 << 12 << 30 << "";
    // Two days are passed over here: 5 March itself, which ends at 5200, and 2 March, which has no
    // trips. That leaves 27 February with 4100.
    QTest::newRow("edited day is not its own predecessor") << Mode::Edit << 2026 << 3 << 5 << "4100";
}

// A new first trip starts where the latest earlier day with trips ended, and a second one starts
// where the first ended. The start is filled in as soon as the row is added, so no OK is pressed.
void TestDayDialogTrips::defaultStartReading()
{
    QFETCH(Mode, mode);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, expected);
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    // The days run from newest to oldest, as in the other lists given to setDays in these tests.
    m_journal.setDays({ dayWith(2026, 3, 5, { trip(4100, 5000), trip(5000, 5200) }),
        JournalDay { 2026, 3, 2, 10, QStringLiteral("no trips") }, dayWith(2026, 2, 27, { trip(3000, 4100) }),
        dayWith(2025, 12, 31, { trip(2000, 3000) }) });
    DayDialog dialog(m_document, mode, env.preferences());
    QString first;
    QString second;
    auto act = [&] {
        auto *model = tripModel(dialog);
        if (mode == Mode::Edit) {
            // Its trips taken away, the edited day starts where the day before it ended.
            while (model->rowCount() > 0)
                model->removeTripRow(0);
        }
        // The day is chosen before the trip is added, because the start offered depends on the
        // date.
        selectDay(dialog, day);
        control<QPushButton>(dialog, "addTripButton")->click();
        first = model->index(0, C::StartColumn).data().toString();
        // The next trip of the day goes on from the one before.
        model->setData(model->index(0, C::EndColumn), QStringLiteral("6000.5"));
        control<QPushButton>(dialog, "addTripButton")->click();
        second = model->index(1, C::StartColumn).data().toString();
    };
    // Editing takes the entry of 5 March directly, so the year and month columns matter to the
    // adding rows alone.
    QVERIFY(mode == Mode::Add ? runAdd(dialog, qint16(year), qint16(month), act)
                              : runEdit(dialog, m_journal.day(2026, 3, 5).value_or(JournalDay {}), act));
    QCOMPARE(first, expected);
    QCOMPARE(second, QStringLiteral("6000.5"));
}

// A start reading filled in by the dialog is worked out again when the date changes, until the
// user types one.
void TestDayDialogTrips::startFollowsTheDate()
{
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    m_journal.setDays({ dayWith(2026, 3, 5, { trip(4100, 5200) }), dayWith(2026, 2, 27, { trip(3000, 4100) }) });
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QStringList starts;
    QVERIFY(runAdd(dialog, 2026, 3, [&] {
        TripTableModel *model = tripModel(dialog);
        // Added before a day is chosen: the trips before the month count.
        control<QPushButton>(dialog, "addTripButton")->click();
        starts.append(model->index(0, C::StartColumn).data().toString());
        selectDay(dialog, 9);
        starts.append(model->index(0, C::StartColumn).data().toString());
        // A reading the user typed stays, whatever the date.
        model->setData(model->index(0, C::StartColumn), QStringLiteral("5300"));
        // Going by the date, 1 March would give 4100, the end of 27 February. The typed 5300 must
        // survive that.
        selectDay(dialog, 1);
        starts.append(model->index(0, C::StartColumn).data().toString());
    }));
    // With no day chosen, the days before March count: 4100 from 27 February. For 9 March it is
    // 5200 from 5 March. The last is the typed reading.
    QCOMPARE(starts, QStringList({ "4100", "5200", "5300" }));
}

void TestDayDialogTrips::checks_data()
{
    QTest::addColumn<QList<TripInput>>("rows");
    QTest::addColumn<QString>("message");
    // The row and column name the cell at which a refused OK must leave the cursor.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // The day before ends at 1000 km.
    const QString purpose = QStringLiteral("Visit");
    // The first trips start at 1000 or below. A higher start would leave a gap after the day
    // before and bring up the question that gapAsked covers.
    QTest::newRow("no end reading") << QList<TripInput> { { "", "1000", "", TripKind::Private, "", "", "" } }
                                    << "Enter the odometer reading at the end of the trip." << 0 << int(C::EndColumn);
    QTest::newRow("no start reading") << QList<TripInput> { { "", "", "1010", TripKind::Private, "", "", "" } }
                                      << "Enter the odometer reading at the start of the trip." << 0
                                      << int(C::StartColumn);
    QTest::newRow("end below start") << QList<TripInput> { { "", "1000", "1020", TripKind::Private, "", "", "" },
        { "", "1020", "1019.9", TripKind::Private, "", "", "" } }
                                     << "The odometer reading at the end of the trip is below the one at its start."
                                     << 1 << int(C::EndColumn);
    QTest::newRow("overlap with the day before")
        << QList<TripInput> { { "", "999.5", "1020", TripKind::Private, "", "", "" } }
        << "The trip starts at 999.5 km, below the 1000 km at which the trip before it ended. Trips must not overlap."
        << 0 << int(C::StartColumn);
    QTest::newRow("overlap within the day")
        << QList<TripInput> { { "", "1000", "1020", TripKind::Private, "", "", "" },
               { "", "1010", "1030", TripKind::Private, "", "", "" } }
        << "The trip starts at 1010 km, below the 1020 km at which the trip before it ended. Trips must not overlap."
        << 1 << int(C::StartColumn);
    // The middle trip has no time and is passed over: 11:59 is compared with 12:00 two rows up,
    // and the fault is reported on the last row.
    QTest::newRow("times out of order") << QList<TripInput> { { "12:00", "1000", "1020", TripKind::Private, "", "",
                                                                  "" },
        { "", "1020", "1030", TripKind::Private, "", "", "" },
        { "11:59", "1030", "1040", TripKind::Private, "", "", "" } }
                                        << "The trips are out of order: this trip starts before the one above it." << 2
                                        << int(C::TimeColumn);
    // A commute may go without a purpose, so the first row passes. The single space in the second
    // counts as no purpose.
    QTest::newRow("business without purpose")
        << QList<TripInput> { { "", "1000", "1020", TripKind::Commute, "", "", "" },
               { "", "1020", "1030", TripKind::Business, "A", "B", " " } }
        << "A business trip needs a purpose." << 1 << int(C::PurposeColumn);
    // Also marks the limits that are still allowed: a trip may start exactly where the last one
    // ended, and may end at its own start, 1020 to 1020. The -1 values are not compared, as the
    // test returns before that.
    QTest::newRow("all well: equal times, a private trip without purpose")
        << QList<TripInput> { { "08:00", "1000", "1020", TripKind::Business, "", "", purpose },
               { "08:00", "1020", "1020", TripKind::Private, "", "", "" } }
        << "" << -1 << -1;
}

// A trip that breaks a rule must bring one message, leave the dialog open and the journal
// untouched, and put the focus on the cell to correct. An empty message stands for input that has
// to be accepted.
void TestDayDialogTrips::checks()
{
    QFETCH(QList<TripInput>, rows);
    QFETCH(QString, message);
    QFETCH(int, row);
    QFETCH(int, column);
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    MessageRecorder messages;
    m_journal.add(dayWith(2026, 3, 1, { trip(900, 1000) }));
    const QList<JournalDay> before = m_journal.days();
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    bool open = false;
    QModelIndex selected;
    bool tableFocused = false;
    QVERIFY(runAdd(dialog, 2026, 3, [&] {
        selectDay(dialog, 9);
        for (const TripInput &input : rows)
            addTrip(dialog, input);
        control<QPushButton>(dialog, "okButton")->click();
        // Read straight after the click, inside the lambda: it is what tells a refused OK from an
        // accepted one.
        open = dialog.isVisible();
        selected = currentCell(dialog);
        // Asks the dialog for its own focus widget instead of the application's, so the check does
        // not depend on the window being active.
        tableFocused = dialog.focusWidget() == control<QTableView>(dialog, "tripView");
    }));
    if (message.isEmpty()) {
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(!open);
        QCOMPARE(m_journal.day(2026, 3, 9)->trips.size(), rows.size());
        return;
    }
    QCOMPARE(messages.texts(), QStringList { message });
    QVERIFY(open);
    // The full list of days is compared with the copy taken before, so a partly stored day would
    // be noticed.
    QCOMPARE(m_journal.days(), before);
    QVERIFY(tableFocused);
    QCOMPARE(selected.row(), row);
    QCOMPARE(selected.column(), column);
}

void TestDayDialogTrips::gapAsked_data()
{
    QTest::addColumn<bool>("swedish");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("question");
    // The gap is the start less the end of the trip before it: 1012.5 - 1000 = 12.5 km.
    const QString english = QStringLiteral("12.5 km are not logged before this trip: it starts at 1012.5 km, and the "
                                           "trip before it ended at 1000 km. Keep the trips as they are?");
    QTest::newRow("kept") << false << true << english;
    QTest::newRow("not kept") << false << false << english;
    // The decimal comma is expected in the numbers inside the message too, not just in the words
    // around them.
    QTest::newRow("Swedish") << true << false
                             << QStringLiteral("12,5 km är inte loggade före denna resa: den börjar vid 1012,5 km och "
                                               "resan före den slutade vid 1000 km. Behålla resorna som de är?");
}

// Unlike an overlap, a gap is allowed if the user says so. Yes stores the day; No leaves the
// journal alone and puts the cursor on the start reading.
void TestDayDialogTrips::gapAsked()
{
    QFETCH(bool, swedish);
    QFETCH(bool, keep);
    QFETCH(QString, question);
    TestEnvironment env;
    if (swedish)
        useSwedish(env);
    env.preferences().setTripsEnabled(true);
    MessageRecorder messages;
    // Queued before the dialog runs, because the question comes up during the click on OK and
    // needs its answer there.
    messages.queueAnswer(keep ? Messages::Button::Yes : Messages::Button::No);
    m_journal.add(dayWith(2026, 3, 1, { trip(900, 1000) }));
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QModelIndex selected;
    QVERIFY(runAdd(dialog, 2026, 3, [&] {
        selectDay(dialog, 9);
        addTrip(dialog, { "", "1012.5", "1020", TripKind::Private, "", "", "" });
        control<QPushButton>(dialog, "okButton")->click();
        selected = currentCell(dialog);
    }));
    QCOMPARE(messages.texts(), QStringList { question });
    QCOMPARE(
        messages.requests().front().buttons, QList<Messages::Button>({ Messages::Button::Yes, Messages::Button::No }));
    // One flag decides both outcomes: the dialog reports a change exactly when the day was stored.
    QCOMPARE(dialog.hasChanged(), keep);
    QCOMPARE(m_journal.day(2026, 3, 9).has_value(), keep);
    if (!keep)
        QCOMPARE(selected, tripModel(dialog)->index(0, C::StartColumn));
}

// Once both places are known, the end reading is offered from the latest trip between the same two
// places. The distance is added to the start already in the row.
void TestDayDialogTrips::lastDistanceOffered()
{
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    // The two trips differ in length, 125 and 300 km, so the end offered reveals which one was
    // used: 925 + 125 = 1050, or 925 + 300 = 1225.
    m_journal.setDays({ dayWith(2026, 3, 2, { trip(800, 925, "Home", "Office") }),
        dayWith(2026, 3, 1, { trip(500, 800, "Home", "Office") }) });
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QStringList ends;
    QVERIFY(runAdd(dialog, 2026, 3, [&] {
        selectDay(dialog, 9);
        TripTableModel *model = tripModel(dialog);
        control<QPushButton>(dialog, "addTripButton")->click();
        model->setData(model->index(0, C::FromColumn), QStringLiteral("Home"));
        ends.append(model->index(0, C::EndColumn).data().toString()); // one place is not a pair
        model->setData(model->index(0, C::ToColumn), QStringLiteral("Office"));
        ends.append(model->index(0, C::EndColumn).data().toString());
        // A reading the user typed stays.
        model->setData(model->index(0, C::EndColumn), QStringLiteral("1000"));
        model->setData(model->index(0, C::FromColumn), QStringLiteral("Office"));
        model->setData(model->index(0, C::ToColumn), QStringLiteral("Home"));
        ends.append(model->index(0, C::EndColumn).data().toString());
    }));
    // The newest trip between the two, 125 km, from where the day before ended.
    QCOMPARE(ends, QStringList({ "", "1050", "1000" }));
}

// The list behind a place editor runs from the most used place to the least, counting both ends of
// the trips.
void TestDayDialogTrips::placesCompletedMostUsedFirst()
{
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    m_journal.setDays({ dayWith(2026, 3, 2, { trip(800, 925, "Home", "Office"), trip(925, 950, "Office", "Port") }),
        dayWith(2026, 3, 1, { trip(500, 800, "Depot", "Office") }) });
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QStringList offered;
    QVERIFY(runAdd(dialog, 2026, 3, [&] {
        selectDay(dialog, 9);
        control<QPushButton>(dialog, "addTripButton")->click();
        auto *view = control<QTableView>(dialog, "tripView");
        // Opens the editor for the cell. Qt makes it a child of the table's viewport, which is why
        // it is searched for there.
        view->edit(tripModel(dialog)->index(0, C::ToColumn));
        auto *editor = view->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QVERIFY(editor->completer());
        offered = qobject_cast<QStringListModel *>(editor->completer()->model())->stringList();
    }));
    // Office is named three times, the others once. Among those, Home and Port come from the newer
    // day and precede Depot, so ties do not go by the alphabet.
    QCOMPARE(offered, QStringList({ "Office", "Home", "Port", "Depot" }));
}

// Enters a whole trip and stores it without the mouse. The steps hang together: each key goes to
// the widget that the step before left with the focus.
void TestDayDialogTrips::keyboardOnly()
{
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    MessageRecorder messages;
    // Gives the new trip its start reading of 1000, which is why the start cell is skipped when
    // typing below.
    m_journal.add(dayWith(2026, 3, 1, { trip(900, 1000) }));
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QVERIFY(runAdd(dialog, 2026, 3, [&] {
        selectDay(dialog, 9);
        auto *view = control<QTableView>(dialog, "tripView");
        // From the distance, Tab reaches the table and then its add button, which adds a row
        // and puts the cursor on its time.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        control<QLineEdit>(dialog, "distanceEdit")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view);
        // A table view by default uses Tab to step between cells. Here it has to move on to the
        // button, or the keyboard user would be caught in the table.
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QPushButton>(dialog, "addTripButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(tripModel(dialog)->rowCount(), 1);
        QCOMPARE(QApplication::focusWidget(), view);
        // Typing starts editing the current cell; Enter stores it, the arrows move on.
        auto type = [&](const QString &text) {
            // The first key goes to the table and opens the editor. The rest go to whatever has
            // the focus by then, so the focus widget is asked for again and not kept.
            QTest::keyClick(view, text.at(0).toLatin1());
            QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        type(QStringLiteral("0715"));
        // Two steps to the right lead from the time past the start to the end reading.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Right);
        type(QStringLiteral("1042,5"));
        // Four steps from the end reading pass the distance, the kind and the from cell and stop
        // at the to cell.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(view, Qt::Key_Right);
        type(QStringLiteral("Office"));
        QTest::keyClick(view, Qt::Key_Right);
        type(QStringLiteral("Audit"));
        // Tab leaves the table.
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QPushButton>(dialog, "addTripButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier);
    }));
    // Enter on the dialog is OK: the add button takes no Enter of its own.
    QVERIFY(messages.texts().isEmpty());
    const JournalDay day = m_journal.day(2026, 3, 9).value_or(JournalDay {});
    // The text 0715 was read as 7:15 and the comma in 1042,5 as a decimal one. The kind was not
    // touched, so a new trip is a business trip by default.
    QCOMPARE(
        day.trips, QList<Trip>({ Trip { QTime(7, 15), TripKind::Business, 10000, 10425, "", "Office", "Audit", "" } }));
}

void TestDayDialogTrips::mismatchShownAndFixed_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("route");
    QTest::newRow("replaced") << int(Messages::Button::Yes) << true << 123.0 << "A – B";
    // Keeping the day still counts as pressing OK: the dialog closes with a change even though
    // distance and route read as before.
    QTest::newRow("day kept") << int(Messages::Button::No) << true << 20.0 << "by hand";
    QTest::newRow("back to the dialog") << int(Messages::Button::Cancel) << false << 20.0 << "by hand";
}

// A stored day may hold a distance that its trips do not add up to. The dialog must say so and
// leave the day's value standing until the user chooses on OK.
void TestDayDialogTrips::mismatchShownAndFixed()
{
    QFETCH(int, answer);
    QFETCH(bool, stored);
    QFETCH(double, distance);
    QFETCH(QString, route);
    TestEnvironment env;
    MessageRecorder messages;
    // The column carries the answer as a plain int, so it is turned back into a button here.
    messages.queueAnswer(Messages::Button(answer));
    // The line says 20 km; the trips, 123 km.
    const JournalDay day { 2026, 3, 7, 20, QStringLiteral("by hand"), { trip(1000, 1123) } };
    m_journal.add(day);
    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    QString note;
    QString shownDistance;
    QVERIFY(runEdit(dialog, day, [&] {
        auto *label = control<QLabel>(dialog, "mismatchLabel");
        QVERIFY(label->isVisibleTo(&dialog));
        note = label->text();
        // Still 20, not 123: opening the day does not replace its distance by the sum.
        shownDistance = control<QLineEdit>(dialog, "distanceEdit")->text();
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QCOMPARE(
        note, QStringLiteral("The trips do not add up to the day's distance: the day holds 20 km, the trips 123 km."));
    QCOMPARE(shownDistance, QStringLiteral("20"));
    QCOMPARE(messages.texts(), QStringList { "Replace the day's distance of 20 km by the trips' sum of 123 km?" });
    QCOMPARE(dialog.hasChanged(), stored);
    const JournalDay after = m_journal.day(2026, 3, 7).value_or(JournalDay {});
    QCOMPARE(after.distance, distance);
    QCOMPARE(after.route, route);
    // The choice concerns the distance and the route. The trips come through unchanged whatever
    // the answer.
    QCOMPARE(after.trips, day.trips);
}

// Each OK makes one step on the undo stack, however many cells and rows it changed. Two dialogs
// are run, then both steps are taken back and made again.
void TestDayDialogTrips::undoAndRedo()
{
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    MessageRecorder messages;
    {
        DayDialog dialog(m_document, Mode::Add, env.preferences());
        QVERIFY(runAdd(dialog, 2026, 3, [&] {
            selectDay(dialog, 9);
            addTrip(dialog, { "", "1000", "1010", TripKind::Private, "A", "B", "" });
            addTrip(dialog, { "", "1010", "1030", TripKind::Private, "B", "C", "" });
            control<QPushButton>(dialog, "okButton")->click();
        }));
    }
    const JournalDay added = m_journal.day(2026, 3, 9).value_or(JournalDay {});
    QCOMPARE(added.trips.size(), 2);
    {
        DayDialog dialog(m_document, Mode::Edit, env.preferences());
        QVERIFY(runEdit(dialog, added, [&] {
            TripTableModel *model = tripModel(dialog);
            // Removing the first trip moves the second up to row 0, which is the one that gets the
            // purpose.
            control<QTableView>(dialog, "tripView")->setCurrentIndex(model->index(0, C::FromColumn));
            control<QPushButton>(dialog, "removeTripButton")->click();
            model->setData(model->index(0, C::PurposeColumn), QStringLiteral("Errand"));
            control<QPushButton>(dialog, "okButton")->click();
        }));
    }
    const JournalDay edited = m_journal.day(2026, 3, 9).value_or(JournalDay {});
    QCOMPARE(edited.trips.size(), 1);
    QCOMPARE(edited.trips.front().purpose, QStringLiteral("Errand"));
    // The trips were 10 and 20 km long; with the first removed, 20 remain.
    QCOMPARE(edited.distance, 20.0);

    m_document.undoStack()->undo();
    // One undo brings back the removed trip, the old purpose and the distance of 30 km together.
    // The next takes the added day out altogether.
    QCOMPARE(m_journal.day(2026, 3, 9), std::optional<JournalDay>(added));
    m_document.undoStack()->undo();
    QVERIFY(!m_journal.day(2026, 3, 9));
    m_document.undoStack()->redo();
    QCOMPARE(m_journal.day(2026, 3, 9), std::optional<JournalDay>(added));
    m_document.undoStack()->redo();
    QCOMPARE(m_journal.day(2026, 3, 9), std::optional<JournalDay>(edited));
    QVERIFY(messages.texts().isEmpty());
}

// Changing a place on one trip must not reach other trips that name it, although they share the
// text in memory.
void TestDayDialogTrips::placeSharedWithOtherTripsChangedOnOne()
{
    // Read from the data file, trips of several days share the text of a place they name.
    const LoadReport read
        = readJournalBytes("'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n"
                           "2026-03-08     10 Home – B\r\n'T\t\t1000\t1010\tB\tHome\tB\tVisit\t\r\n"
                           "2026-03-07     10 Home – B\r\n'T\t\t990\t1000\tB\tHome\tB\tVisit\t\r\n");
    QCOMPARE(read.days.size(), 2);
    // Compares addresses, not texts: it proves that both days point to the same characters. If the
    // reader stopped sharing them, the checks below would pass without testing anything.
    QCOMPARE(read.days[0].trips[0].from.text().constData(), read.days[1].trips[0].from.text().constData());
    m_journal.setDays(read.days);
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    MessageRecorder messages;
    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    QVERIFY(runEdit(dialog, read.days[0], [&] {
        TripTableModel *model = tripModel(dialog);
        model->setData(model->index(0, C::FromColumn), QStringLiteral("Depot"));
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(m_journal.day(2026, 3, 8).value_or(JournalDay {}).trips.value(0).from, QStringLiteral("Depot"));
    QCOMPARE(m_journal.day(2026, 3, 8).value_or(JournalDay {}).route, QStringLiteral("Depot – B"));
    // The 7th was not edited, so it must still say Home. So must the list the journal was filled
    // from, checked next.
    QCOMPARE(m_journal.day(2026, 3, 7).value_or(JournalDay {}).trips.value(0).from, QStringLiteral("Home"));
    QCOMPARE(read.days[0].trips[0].from, QStringLiteral("Home"));
}

// Guards the speed of the dialog with as many days as a journal may hold, and with a different
// place for each day so that the list of places is long as well.
void TestDayDialogTrips::fullJournal()
{
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    // Every day from 1970 on, newest first, two trips each with places of their own.
    QList<JournalDay> days;
    QDate date(1970, 1, 1);
    qint64 reading = 0;
    // Readings run on without a gap at 20 km a day: the first day has 0 to 10 and 10 to 20, the
    // second 20 to 30 and 30 to 40.
    for (int i = 0; i < Journal::maximumDays; ++i, date = date.addDays(1), reading += 20) {
        const QString place = QStringLiteral("Place %1").arg(i);
        days.prepend(dayWith(date.year(), date.month(), date.day(),
            { trip(reading, reading + 10, QStringLiteral("Home"), place),
                trip(reading + 10, reading + 20, place, QStringLiteral("Home")) }));
    }
    m_journal.setDays(days);
    const JournalDay middle = days.at(days.size() / 2);

    DayDialog dialog(m_document, Mode::Edit, env.preferences());
    QElapsedTimer timer;
    // The clock starts once the dialog is built, so the first figure covers what runEdit does up
    // to calling the lambda. It is restarted there to time the work on the trips.
    timer.start();
    qint64 openedAfter = -1;
    qint64 workedFor = -1;
    QStringList starts;
    QVERIFY(runEdit(dialog, middle, [&] {
        openedAfter = timer.elapsed();
        timer.restart();
        TripTableModel *model = tripModel(dialog);
        while (model->rowCount() > 0)
            model->removeTripRow(0);
        // Each new trip and each place typed is a look-up, never a walk over the journal.
        for (int i = 0; i < 50; ++i) {
            control<QPushButton>(dialog, "addTripButton")->click();
            model->setData(model->index(i, C::FromColumn), QStringLiteral("Home"));
            model->setData(model->index(i, C::ToColumn), QStringLiteral("Place 7"));
            // Filling in both places also offers an end reading, and the next row's start depends
            // on it.
            starts.append(model->index(i, C::StartColumn).data().toString());
        }
        workedFor = timer.elapsed();
    }));
    // Generous bounds, met many times over unless something scans the journal per step.
    QVERIFY2(openedAfter < 3000, qPrintable(QString::number(openedAfter)));
    QVERIFY2(workedFor < 3000, qPrintable(QString::number(workedFor)));
    // The first trip goes on from the day before the edited one; each next from the one above.
    QCOMPARE(starts.front(), TripTableModel::shownReading(middle.trips.front().startReading));
    // The known trip from Home to Place 7 is 10 km long. The first new trip therefore ends 100
    // tenths above its start, and the second begins there.
    QCOMPARE(starts.at(1), TripTableModel::shownReading(middle.trips.front().startReading + 100));
}

// Supplies a main function with the QApplication that widgets need. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDayDialogTrips)
#include "tst_daydialogtrips.moc"

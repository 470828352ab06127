/*
 * Drives the day dialog from the outside: each test puts days, places or preferences into a shared
 * document, runs a dialog through runAdd or runEdit with a lambda that types and clicks, and
 * copies what it wants to check into locals. Most checks then follow once the run has returned,
 * against those locals, the journal, the recorded messages or the undo stack. The journal and undo
 * stack are shared by the tests, so init() empties both in between. Readings are whole tenths of a
 * km in the models, while typed text and the distance field are in the user's unit.
 */
#include "common/messagerecorder.h"
#include "common/modaldialogdriver.h"
#include "common/testsupport.h"
#include "daydialogtesting.h"
#include "document/journaldocument.h"
#include "gui/dialogs/daydialog.h"
#include "gui/dialogs/routeedit.h"
#include "gui/dialogs/templatemenu.h"
#include "gui/dialogs/tripdelegate.h"
#include "gui/dialogs/triptablemodel.h"
#include "journal/journal.h"
#include "texts/catalogue.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCompleter>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <functional>

using Mode = DayDialog::Mode;
using C = TripTableModel::Column;

using namespace DialogTesting;

namespace {

// Readings in tenths of a km.
Trip trip(qint64 start, qint64 end, const QString &from, const QString &to, TripKind kind = TripKind::Business)
{
    // Positional initialisation, so the values must stay in the order of Trip's members. The time
    // is left null.
    return Trip { QTime(), kind, start, end, from, to, QStringLiteral("Visit"), QString() };
}

// A new row with the button, its places and readings typed.
void typeTrip(QWidget &d, const QString &from, const QString &to, const QString &start = QString(),
    const QString &end = QString())
{
    // The click appends the row, so the index of the last row must be read after it.
    control<QPushButton>(d, "addTripButton")->click();
    TripTableModel *model = tripModel(d);
    const int row = model->rowCount() - 1;
    // An empty reading is left alone instead of written, so whatever the dialog put into the new
    // row stays. That is how tests see the start chained from the trip before, as 47500 in
    // returnTripWithTrips.
    if (!start.isEmpty())
        model->setData(model->index(row, C::StartColumn), start);
    if (!end.isEmpty())
        model->setData(model->index(row, C::EndColumn), end);
    model->setData(model->index(row, C::PurposeColumn), QStringLiteral("Visit"));
    model->setData(model->index(row, C::FromColumn), from);
    model->setData(model->index(row, C::ToColumn), to);
}

// The template menu as it opens.
TemplateMenu *openedMenu(QWidget &d)
{
    auto *menu = control<TemplateMenu>(d, "templateMenu");
    // Emitted by hand so that whatever is connected to the signal runs without a popup on screen.
    // Callers look actions up afterwards, and call this again after a change instead of keeping
    // the old actions.
    emit menu->aboutToShow();
    return menu;
}

// One line for each row, such as "47500-47625 Home>Office 2": start and end in tenths of a km, the
// places, then the kind as its enum number. A missing reading shows as -1, so it can't be mistaken
// for a reading of zero.
QStringList rowsText(const TripTableModel &model)
{
    QStringList rows;
    for (const TripTableModel::Row &row : model.rows())
        rows.append(QStringLiteral("%1-%2 %3>%4 %5")
                        .arg(row.startReading.value_or(-1))
                        .arg(row.endReading.value_or(-1))
                        .arg(row.from, row.to)
                        .arg(int(row.kind)));
    return rows;
}

} // namespace

// The day dialog's faster entry: the return trip, the day before repeated, templates saved and
// applied, new trips' kinds by the marked places, places offered first. Nothing is stored before
// OK; a template saved is a step of its own on the undo stack.
class TestDayFill : public QObject
{
    Q_OBJECT

private slots:
    // QTest finds these slots by name. init() runs before each test and again before each data
    // row, and a slot ending in _data fills the table for the slot it is named after.
    void init();
    void returnTripWithTrips();
    void returnTripOfARoute_data();
    void returnTripOfARoute();
    void repeat_data();
    void repeat();
    void templateOfTripsSavedAndApplied();
    void templateOfARoute();
    void kindByMarkedPlaces_data();
    void kindByMarkedPlaces();
    void placesOfferedFirst();

private:
    // Must stay declared before m_journal, whose initialiser calls it; members are initialised in
    // the order of declaration.
    JournalDocument m_document { QString() };
    // A reference into the document, so days added here are what the dialogs see, and what they
    // store can be read back here.
    Journal &m_journal = m_document.mutableJournal();
};

void TestDayFill::init()
{
    // The steps on the stack belong to the contents about to be replaced, so they go first.
    // Assigning through the reference then empties the document's own journal, which also drops
    // saved places and templates.
    m_document.undoStack()->clear();
    m_journal = Journal();
}

// The row starts at 47500, where the day before ended, and the typed 4762,5 with a decimal comma
// makes its end 47625. That is 125 tenths, so the return trip runs from 47625 to 47750 with the
// places swapped.
void TestDayFill::returnTripWithTrips()
{
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    MessageRecorder messages;
    m_journal.add(dayWith(2026, 12, 15, { trip(47000, 47500, QStringLiteral("Home"), QStringLiteral("Depot")) }));
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QStringList rows;
    QVERIFY(runAdd(dialog, 2026, 12, [&] {
        selectDay(dialog, 16);
        typeTrip(dialog, QStringLiteral("Home"), QStringLiteral("Office"), QString(), QStringLiteral("4762,5"));
        // Changed from the kind a new row gets, so that the return trip shows it copies the kind
        // of the trip it reverses.
        tripModel(dialog)->setData(tripModel(dialog)->index(0, C::KindColumn), int(TripKind::Commute));
        control<QPushButton>(dialog, "returnTripButton")->click();
        rows = rowsText(*tripModel(dialog));
        control<QPushButton>(dialog, "okButton")->click();
    }));
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'\n')));
    // Back from where it ended, as far again, the same kind.
    QCOMPARE(rows, (QStringList { "47500-47625 Home>Office 2", "47625-47750 Office>Home 2" }));
    // A copy, taken before the undo below removes the day. Two trips of 125 tenths give 25.0 km,
    // and the route gets one line for each trip.
    const JournalDay stored = *m_journal.day(2026, 12, 16);
    QCOMPARE(stored.distance, 25.0);
    QCOMPARE(stored.route, QStringLiteral("Home – Office\nOffice – Home"));
    // One undo takes the whole day away, so OK must store it as a single step, both trips
    // included.
    m_document.undoStack()->undo();
    QVERIFY(!m_journal.day(2026, 12, 16));

    // A trip without its end reading has no way back to give.
    DayDialog again(m_document, Mode::Add, env.preferences());
    int rowsAfter = 0;
    QVERIFY(runAdd(again, 2026, 12, [&] {
        typeTrip(again, QStringLiteral("Home"), QStringLiteral("Office"));
        control<QPushButton>(again, "returnTripButton")->click();
        rowsAfter = tripModel(again)->rowCount();
    }));
    QCOMPARE(rowsAfter, 1);
    // The recorder was empty after the first dialog, so this one message comes from the second
    // click.
    QCOMPARE(messages.texts(), QStringList { catalogueText(TextId::ReturnTripNoTrip, Language::English) });
}

// An empty newRoute marks a route that can't be turned back: the test then expects the old route,
// the distance as typed and one message. Otherwise the first place is added at the end and the
// distance doubled.
void TestDayFill::returnTripOfARoute_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("newRoute");
    QTest::addColumn<QString>("newDistance");
    QTest::newRow("as trips write it") << "Home – Office"
                                       << "12"
                                       << "Home – Office – Home"
                                       << "24";
    // The dash is repeated as it was written, without spaces, and an empty distance stays empty
    // instead of becoming zero.
    QTest::newRow("a bare dash, no distance") << "Home-Office"
                                              << ""
                                              << "Home-Office-Home"
                                              << "";
    // The spaced dash separates the places, so the hyphen inside the street's name must not split
    // it. Doubling 2.5 gives "5", without a trailing decimal.
    QTest::newRow("a name with a dash") << "Jean-Paul street - Office"
                                        << "2.5"
                                        << "Jean-Paul street - Office - Jean-Paul street"
                                        << "5";
    QTest::newRow("one place") << "Office"
                               << "7"
                               << ""
                               << "7";
    // Only a route of exactly two places on one line has a clear way back; one place, three places
    // and two lines are refused.
    QTest::newRow("three places") << "A – B – C"
                                  << "7"
                                  << ""
                                  << "7";
    QTest::newRow("two lines") << "A – B\nB – C"
                               << "7"
                               << ""
                               << "7";
}

// Trips are not switched on here, so the button works on the route and distance fields instead of
// the trip table.
void TestDayFill::returnTripOfARoute()
{
    QFETCH(QString, route);
    QFETCH(QString, distance);
    QFETCH(QString, newRoute);
    QFETCH(QString, newDistance);
    TestEnvironment env;
    MessageRecorder messages;
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QString routeAfter;
    QString distanceAfter;
    QVERIFY(runAdd(dialog, 2026, 12, [&] {
        control<RouteEdit>(dialog, "routeEdit")->setRoute(route);
        control<QLineEdit>(dialog, "distanceEdit")->setText(distance);
        control<QPushButton>(dialog, "returnTripButton")->click();
        routeAfter = control<RouteEdit>(dialog, "routeEdit")->route();
        distanceAfter = control<QLineEdit>(dialog, "distanceEdit")->text();
    }));
    QCOMPARE(routeAfter, newRoute.isEmpty() ? route : newRoute);
    QCOMPARE(distanceAfter, newDistance);
    QCOMPARE(messages.texts().size(), newRoute.isEmpty() ? 1 : 0);
}

// Both trips of the 14th are 125 tenths long. Its last reading is 47900, so the repeated ones
// become 47900-48025 and 48025-48150. With trips off the same day gives its two route lines and 25
// km.
void TestDayFill::repeat_data()
{
    QTest::addColumn<bool>("tripsOn");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<bool>("refused");
    // The 14th has trips, the 12th a route by hand; the dialog is for the 16th (in Edit mode the
    // 16th itself holds a day, which is not its own day before).
    QTest::newRow("trips, chained from the day before")
        << true << Mode::Add << QStringList { "47900-48025 Home>Office 0", "48025-48150 Office>Home 0" } << ""
        << "" << false;
    QTest::newRow("trips off: the day's route and distance")
        << false << Mode::Add << QStringList() << "Home – Office\nOffice – Home"
        << "25" << false;
    QTest::newRow("edit skips the day itself")
        << true << Mode::Edit << QStringList { "47900-48025 Home>Office 0", "48025-48150 Office>Home 0" } << ""
        << "" << false;
}

void TestDayFill::repeat()
{
    QFETCH(bool, tripsOn);
    QFETCH(Mode, mode);
    QFETCH(QStringList, rows);
    QFETCH(QString, route);
    QFETCH(QString, distance);
    QFETCH(bool, refused);
    TestEnvironment env;
    env.preferences().setTripsEnabled(tripsOn);
    MessageRecorder messages;
    // An earlier day with other contents, so that picking it instead of the nearest day before the
    // 16th would show in the result.
    m_journal.add({ 2026, 12, 12, 7, QStringLiteral("By hand") });
    m_journal.add(dayWith(2026, 12, 14,
        { trip(47650, 47775, QStringLiteral("Home"), QStringLiteral("Office")),
            trip(47775, 47900, QStringLiteral("Office"), QStringLiteral("Home")) }));
    const JournalDay edited = dayWith(2026, 12, 16, { trip(47900, 48000, QStringLiteral("X"), QStringLiteral("Y")) });
    DayDialog dialog(m_document, mode, env.preferences());
    QStringList rowsAfter;
    QString routeAfter;
    QString distanceAfter;
    // Shared by both modes, so adding and editing go through the same clicks.
    auto act = [&] {
        selectDay(dialog, 16);
        // The edited day opens with its own trip X to Y. With that row gone, the table holds just
        // what the button adds, and the readings must chain from the 14th's 47900, not from the
        // 48000 this trip ended at.
        if (mode == Mode::Edit)
            tripModel(dialog)->removeTripRow(0);
        control<QPushButton>(dialog, "repeatButton")->click();
        // With trips off the list stays empty, which is what that data row expects.
        if (tripsOn)
            rowsAfter = rowsText(*tripModel(dialog));
        routeAfter = control<RouteEdit>(dialog, "routeEdit")->route();
        distanceAfter = control<QLineEdit>(dialog, "distanceEdit")->text();
    };
    if (mode == Mode::Edit) {
        // Stored before the run because editing needs the day in the journal. That also makes it a
        // candidate for the day to repeat, which the button has to pass over.
        m_journal.add(edited);
        QVERIFY(runEdit(dialog, edited, act));
    } else {
        QVERIFY(runAdd(dialog, 2026, 12, act));
    }
    QCOMPARE(rowsAfter, rows);
    // With trips on, the route and distance columns are mere placeholders and are not compared.
    if (!tripsOn) {
        QCOMPARE(routeAfter, route);
        QCOMPARE(distanceAfter, distance);
    }
    QCOMPARE(!messages.texts().isEmpty(), refused);

    // Nothing before the month: nothing to repeat.
    DayDialog first(m_document, Mode::Add, env.preferences());
    messages.clear();
    QVERIFY(runAdd(first, 2026, 11, [&] { control<QPushButton>(first, "repeatButton")->click(); }));
    QCOMPARE(messages.texts(), QStringList { catalogueText(TextId::RepeatNoDay, Language::English) });
}

// Three dialogs share one journal: the first saves a template, the second applies it, the third
// replaces and deletes it. The order matters, since each relies on the template the one before
// left.
void TestDayFill::templateOfTripsSavedAndApplied()
{
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    MessageRecorder messages;
    m_journal.add(dayWith(2026, 12, 14, { trip(47000, 47500, QStringLiteral("Home"), QStringLiteral("Depot")) }));
    // Saved from the day as typed; the name offered is the first trip's places.
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QString offered;
    QVERIFY(runAdd(dialog, 2026, 12, [&] {
        selectDay(dialog, 15);
        typeTrip(dialog, QStringLiteral("Home"), QStringLiteral("Office"), QString(), QStringLiteral("4762.5"));
        typeTrip(dialog, QStringLiteral("Office"), QStringLiteral("Home"), QString(), QStringLiteral("4775"));
        // Must exist before the action is triggered, because the name dialog is modal and
        // trigger() doesn't return until it closes. Any other dialog is rejected so that it can't
        // hold up the run.
        ModalDialogDriver nameDriver([&](QDialog *modal) {
            auto *ask = qobject_cast<QInputDialog *>(modal);
            if (!ask)
                return modal->reject();
            offered = ask->textValue();
            // The tab is there on purpose: the name has to be stored with a plain space, as "Work
            // day".
            ask->setTextValue(QStringLiteral("Work\tday"));
            ask->accept();
        });
        openedMenu(dialog)->findChild<QAction *>(QStringLiteral("saveTemplateAction"))->trigger();
    }));
    QCOMPARE(offered, QStringLiteral("Home – Office"));
    QCOMPARE(m_journal.templates().size(), 1);
    const DayTemplate kept = m_journal.templates().front();
    QCOMPARE(kept.name, QStringLiteral("Work day"));
    QCOMPARE(kept.trips.size(), 2);
    // The second trip got its start from the first one's end: 47750 less 47625 is 125. The
    // template is asked for a length, which is what lets it be laid onto other readings later.
    QCOMPARE(kept.trips[1].distanceTenths(), 125);
    QCOMPARE(m_document.undoStack()->undoText(), QStringLiteral("template Work day"));
    // The dialog was cancelled: the template stays, the day was not stored.
    QVERIFY(!m_journal.day(2026, 12, 15));

    // Applied by its first letters in the menu, after the trip there is, readings chained.
    DayDialog next(m_document, Mode::Add, env.preferences());
    QStringList rows;
    QVERIFY(runAdd(next, 2026, 12, [&] {
        selectDay(next, 16);
        typeTrip(next, QStringLiteral("Home"), QStringLiteral("Shop"), QString(), QStringLiteral("4710"));
        TemplateMenu *menu = openedMenu(next);
        // Really shown this time, since the test types into the menu. popup() returns at once,
        // unlike exec(), so the key presses below can follow.
        menu->popup(next.mapToGlobal(QPoint(0, 0)));
        QTest::keyClicks(menu, QStringLiteral("wo"));
        // A failing QCOMPARE returns from the function it stands in, here the lambda, so the code
        // after runAdd still runs.
        QCOMPARE(menu->activeAction() ? menu->activeAction()->text() : QString(), QStringLiteral("Work day"));
        QTest::keyClick(menu, Qt::Key_Return);
        rows = rowsText(*tripModel(next));
    }));
    // The typed 4710 is 47100 tenths, and the template continues from there: 47100 plus 125 is
    // 47225, plus 125 is 47350. The row typed by hand stays first and unchanged.
    QCOMPARE(
        rows, (QStringList { "47500-47100 Home>Shop 0", "47100-47225 Home>Office 0", "47225-47350 Office>Home 0" }));

    // Saved again under the same name only when the user says so; deleted from the menu.
    DayDialog third(m_document, Mode::Add, env.preferences());
    QVERIFY(runAdd(third, 2026, 12, [&] {
        typeTrip(third, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("2"));
        // The name differs from the stored one only in case and still counts as the same. The
        // answer is queued before the trigger because the question comes up while trigger() is
        // running.
        for (const Messages::Button answer : { Messages::Button::No, Messages::Button::Yes }) {
            messages.queueAnswer(answer);
            ModalDialogDriver nameDriver([&](QDialog *modal) {
                qobject_cast<QInputDialog *>(modal)->setTextValue(QStringLiteral("WORK DAY"));
                modal->accept();
            });
            openedMenu(third)->findChild<QAction *>(QStringLiteral("saveTemplateAction"))->trigger();
            // The typed day has one trip and the stored template two, so the count tells them
            // apart: No leaves 2, Yes leaves 1.
            QCOMPARE(m_journal.templates().front().trips.size(), answer == Messages::Button::Yes ? 1 : 2);
        }
        // Opened afresh so that the submenu lists the template as just replaced.
        QMenu *remove = openedMenu(third)->findChild<QMenu *>(QStringLiteral("deleteTemplateMenu"));
        remove->actions().front()->trigger();
    }));
    QVERIFY(m_journal.templates().isEmpty());
    // Undoes the deletion alone. The name coming back in capitals shows that the replacement took
    // the new spelling and was a step of its own.
    m_document.undoStack()->undo();
    QCOMPARE(m_journal.templates().front().name, QStringLiteral("WORK DAY"));
}

void TestDayFill::templateOfARoute()
{
    TestEnvironment env;
    MessageRecorder messages;
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QVERIFY(runAdd(dialog, 2026, 12, [&] {
        // Nothing typed: nothing to keep.
        openedMenu(dialog)->findChild<QAction *>(QStringLiteral("saveTemplateAction"))->trigger();
        QCOMPARE(messages.texts(), QStringList { catalogueText(TextId::TemplateNothingToSave, Language::English) });
        control<RouteEdit>(dialog, "routeEdit")->setRoute(QStringLiteral("Office – Depot\nDepot – Office"));
        control<QLineEdit>(dialog, "distanceEdit")->setText(QStringLiteral("12.5"));
        // Accepts the name as offered, which is the first line of the route.
        ModalDialogDriver nameDriver([](QDialog *modal) { modal->accept(); });
        openedMenu(dialog)->findChild<QAction *>(QStringLiteral("saveTemplateAction"))->trigger();
    }));
    QCOMPARE(m_journal.templates().size(), 1);
    QCOMPARE(m_journal.templates().front().name, QStringLiteral("Office – Depot"));
    QCOMPARE(m_journal.templates().front().distanceKm, 12.5);

    // In another unit the distance follows it.
    env.preferences().setUnitWord(QStringLiteral("mil"));
    DayDialog inMil(m_document, Mode::Add, env.preferences());
    QString route;
    QString distance;
    QVERIFY(runAdd(inMil, 2026, 12, [&] {
        // Relies on the saved templates standing first in the menu, ahead of the fixed actions.
        openedMenu(inMil)->actions().front()->trigger();
        route = control<RouteEdit>(inMil, "routeEdit")->route();
        distance = control<QLineEdit>(inMil, "distanceEdit")->text();
    }));
    QCOMPARE(route, QStringLiteral("Office – Depot\nDepot – Office"));
    QCOMPARE(distance, QStringLiteral("1.25"));
}

// Between the places marked home and work a trip is a commute in either direction, but only with a
// weekday chosen. Day 0 means that no day is picked. The first row writes "home" in lower case, so
// places match regardless of case.
void TestDayFill::kindByMarkedPlaces_data()
{
    QTest::addColumn<int>("day"); // of December 2026: the 16th is a Wednesday, the 19th a Saturday
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("defaultKind");
    QTest::addColumn<bool>("chosenByHand");
    QTest::addColumn<int>("kind");
    QTest::newRow("home to work on a weekday") << 16 << "home"
                                               << "Work"
                                               << "" << false << int(TripKind::Commute);
    QTest::newRow("work to home") << 16 << "Work"
                                  << "Home"
                                  << "" << false << int(TripKind::Commute);
    QTest::newRow("on a Saturday") << 19 << "Home"
                                   << "Work"
                                   << "" << false << int(TripKind::Business);
    QTest::newRow("no day chosen yet") << 0 << "Home"
                                       << "Work"
                                       << "" << false << int(TripKind::Business);
    // Saturday and a default of "P" both speak against it, so Business can only come from the
    // customer's mark.
    QTest::newRow("to a customer") << 19 << "Home"
                                   << "AB Volvo"
                                   << "P" << false << int(TripKind::Business);
    QTest::newRow("elsewhere, a default set") << 16 << "Home"
                                              << "Shop"
                                              << "P" << false << int(TripKind::Private);
    QTest::newRow("elsewhere, none set") << 16 << "Home"
                                         << "Shop"
                                         << "" << false << int(TripKind::Business);
    // Places and day would give Commute, so Private shows that a kind set by hand wins.
    QTest::newRow("chosen by hand") << 16 << "Home"
                                    << "Work"
                                    << "" << true << int(TripKind::Private);
}

void TestDayFill::kindByMarkedPlaces()
{
    QFETCH(int, day);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, defaultKind);
    QFETCH(bool, chosenByHand);
    QFETCH(int, kind);
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    env.preferences().setDefaultTripKindLetter(defaultKind);
    MessageRecorder messages;
    Place home;
    home.name = QStringLiteral("Home");
    home.mark = Place::Mark::Home;
    // Copied from home for the remaining fields; both name and mark must then be overwritten.
    Place work = home;
    work.name = QStringLiteral("Work");
    work.mark = Place::Mark::Work;
    Place customer = home;
    customer.name = QStringLiteral("AB Volvo");
    customer.mark = Place::Mark::Customer;
    m_journal.setPlaces({ home, work, customer });
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    int kindAfter = -1;
    QVERIFY(runAdd(dialog, 2026, 12, [&] {
        if (day)
            selectDay(dialog, day);
        control<QPushButton>(dialog, "addTripButton")->click();
        TripTableModel *model = tripModel(dialog);
        // Set before the places are typed, because filling those in is what could change the kind
        // again.
        if (chosenByHand)
            model->setData(model->index(0, C::KindColumn), int(TripKind::Private));
        model->setData(model->index(0, C::FromColumn), from);
        model->setData(model->index(0, C::ToColumn), to);
        kindAfter = int(model->row(0).kind);
    }));
    QCOMPARE(kindAfter, kind);
}

// Earlier trips go to Alpha and Beta, and the saved places are Zeta and beta. The saved ones keep
// their given order, not the alphabet's, and Beta is taken as the same place as beta.
void TestDayFill::placesOfferedFirst()
{
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    m_journal.add(dayWith(2026, 12, 14,
        { trip(100, 200, QStringLiteral("Alpha"), QStringLiteral("Beta")),
            trip(200, 300, QStringLiteral("Beta"), QStringLiteral("Alpha")) }));
    Place zeta;
    zeta.name = QStringLiteral("Zeta");
    Place beta = zeta;
    beta.name = QStringLiteral("beta");
    m_journal.setPlaces({ zeta, beta });
    DayDialog dialog(m_document, Mode::Add, env.preferences());
    QStringList offers;
    QVERIFY(runAdd(dialog, 2026, 12, [&] {
        control<QPushButton>(dialog, "addTripButton")->click();
        auto *view = control<QTableView>(dialog, "tripView");
        // Asks the delegate for its editor directly, without opening one in the view, so the test
        // owns it and deletes it below.
        QWidget *editor = view->itemDelegate()->createEditor(
            view->viewport(), QStyleOptionViewItem(), tripModel(dialog)->index(0, C::FromColumn));
        // The completer's source model, not its completion model, so the whole list is read
        // whatever text the editor holds. It is read before the editor is deleted.
        QAbstractItemModel *model = qobject_cast<QLineEdit *>(editor)->completer()->model();
        for (int i = 0; i < model->rowCount(); ++i)
            offers.append(model->index(i, 0).data().toString());
        delete editor;
    }));
    // The saved places as named, then the other places of earlier trips; a place both saved and
    // driven to is offered once, as saved.
    QCOMPARE(offers, (QStringList { "Zeta", "beta", "Alpha" }));
}

// Supplies main() with the application object that widgets need. The moc include has to follow
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestDayFill)
#include "tst_dayfill.moc"

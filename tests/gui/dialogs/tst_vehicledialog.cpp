/*
 * Tests the vehicle dialog alone, then through the main window, and last the journal check that
 * uses the yearly odometer readings stored with a vehicle. Readings are held in tenths of a
 * kilometre but shown and typed as text, so 123455 appears as 12345.5. A modal dialog blocks its
 * caller, so a test that opens one sets up a ModalDialogDriver first, whose function edits the
 * fields and presses a button while the dialog is open. The test then compares the vehicle the
 * dialog gives back, or the journal and its data file, with what was typed.
 */
#include "common/messagerecorder.h"
#include "common/modaldialogdriver.h"
#include "common/testsupport.h"
#include "dialogcontrols.h"
#include "document/journaldocument.h"
#include "gui/dialogs/checkjournaldialog.h"
#include "gui/dialogs/vehicledialog.h"
#include "gui/main/mainwindow.h"
#include "journal/journal.h"
#include "journal/journalfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace DialogTesting;

namespace {

// The starting vehicle for the dialog tests. Its 2026 entry has a start reading of 12345.5 km and
// no end reading, and expected results are built from it by changing single fields.
Vehicle saab()
{
    Vehicle v;
    v.registration = QStringLiteral("ABC 123");
    v.makeAndModel = QStringLiteral("Saab 9-5");
    v.kind = Vehicle::Kind::CompanyCar;
    v.fuel = Vehicle::Fuel::Electric;
    v.startReading = 123455;
    v.years = { { 2026, 123455, std::nullopt } };
    return v;
}

// The button is found by object name, so the names passed here must match those the dialog gives
// its widgets. QPushButton::click() does nothing on a disabled button.
void click(QWidget *dialog, const char *button)
{
    control<QPushButton>(dialog, button)->click();
}

} // namespace

// The Vehicle dialog and the journal it edits through the main window.
class TestVehicleDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsAndTakesTheValues();
    void readingThatDoesNotReadKeepsTheDialogOpen();
    void cancelChangesNothing();
    void readingsByYear();
    void mainWindowStoresTheVehicleInTheJournal();
    void checkReportsUnloggedDistanceByYear();
};

// The vehicle is checked first in the widgets and, after an edit, in what vehicle() returns.
// Fields that were not edited, such as the make and the 2026 readings, must come back unchanged,
// even though no yearly summaries are passed in.
void TestVehicleDialog::showsAndTakesTheValues()
{
    TestEnvironment env;
    VehicleDialog dialog(saab(), {}, env.preferences());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Vehicle"));
    QCOMPARE(control<QLineEdit>(&dialog, "registrationEdit")->text(), QStringLiteral("ABC 123"));
    QCOMPARE(control<QLineEdit>(&dialog, "startReadingEdit")->text(), QStringLiteral("12345.5"));
    QCOMPARE(control<QComboBox>(&dialog, "kindCombo")->currentText(), QStringLiteral("Company car"));
    QCOMPARE(control<QComboBox>(&dialog, "fuelCombo")->currentText(), QStringLiteral("Electric"));

    ModalDialogDriver driver([](QDialog *open) {
        // The spaces around the registration must be gone from the result, and the comma in
        // 12400,5 must be read as a decimal sign, which gives 124005.
        control<QLineEdit>(open, "registrationEdit")->setText(QStringLiteral("  XYZ 987 "));
        // The combo boxes are set by position, so the order of their entries matters: kind 2 must
        // be the benefit car and fuel 1 the plug-in hybrid.
        control<QComboBox>(open, "kindCombo")->setCurrentIndex(2);
        control<QComboBox>(open, "fuelCombo")->setCurrentIndex(1);
        control<QLineEdit>(open, "startReadingEdit")->setText(QStringLiteral("12400,5"));
        click(open, "okButton");
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    Vehicle expected = saab();
    expected.registration = QStringLiteral("XYZ 987");
    expected.kind = Vehicle::Kind::BenefitCar;
    expected.fuel = Vehicle::Fuel::PlugInHybrid;
    expected.startReading = 124005;
    QCOMPARE(dialog.vehicle(), expected);
}

// Tries a refused reading and then an empty one in a single run of the dialog. On a refusal the
// dialog must stay open with the field in focus and its text selected, ready to be typed over.
void TestVehicleDialog::readingThatDoesNotReadKeepsTheDialogOpen()
{
    TestEnvironment env;
    MessageRecorder messages;
    VehicleDialog dialog(saab(), {}, env.preferences());
    bool stayedOpen = false;
    ModalDialogDriver driver([&](QDialog *open) {
        auto *reading = control<QLineEdit>(open, "startReadingEdit");
        reading->setText(QStringLiteral("12 345"));
        click(open, "okButton");
        // The window's focus widget, not hasFocus(): a busy test machine may not have activated it yet.
        stayedOpen = open->isVisible() && open->focusWidget() == reading && reading->selectedText() == reading->text();
        // An empty reading is no reading, and fine.
        reading->clear();
        click(open, "okButton");
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(stayedOpen);
    // Exactly one message: the space in 12 345 brought it up, and the empty field on the second
    // try added none.
    QCOMPARE(messages.texts(),
        QStringList { QStringLiteral("An odometer reading is a number of km with at most one decimal, or nothing.") });
    QVERIFY(!dialog.vehicle().startReading);
}

// The dialog must give back the vehicle it was passed, although the registration field held
// another text when Cancel was pressed.
void TestVehicleDialog::cancelChangesNothing()
{
    TestEnvironment env;
    VehicleDialog dialog(saab(), {}, env.preferences());
    ModalDialogDriver driver([](QDialog *open) {
        control<QLineEdit>(open, "registrationEdit")->setText(QStringLiteral("XYZ 987"));
        click(open, "cancelButton");
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.vehicle(), saab());
}

void TestVehicleDialog::readingsByYear()
{
    TestEnvironment env;
    MessageRecorder messages;
    // 2025 has readings from trips, 10000 to 10030 km. The 2026 summary has only its year set, so
    // what that row shows must come from the vehicle's own years.
    OdometerYearSummary withTrips;
    withTrips.year = 2025;
    withTrips.fromTrips = true;
    withTrips.start = 100000;
    withTrips.end = 100300;
    OdometerYearSummary byHand;
    byHand.year = 2026;
    Vehicle vehicle = saab(); // 2026 starts at 12345.5 by hand
    vehicle.years.prepend({ 2025, 1, 2 }); // trips hold over what was typed
    VehicleDialog dialog(vehicle, { withTrips, byHand }, env.preferences());
    auto *table = control<QTableWidget>(&dialog, "yearsTable");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("31 December"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("10000"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("10030"));
    // The 2025 reading is locked because it comes from trips, while the missing end reading of
    // 2026 can still be typed.
    QVERIFY(!(table->item(0, 1)->flags() & Qt::ItemIsEditable));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("12345.5"));
    QVERIFY(table->item(1, 2)->flags() & Qt::ItemIsEditable);

    bool refused = false;
    ModalDialogDriver driver([&](QDialog *open) {
        auto *years = control<QTableWidget>(open, "yearsTable");
        years->item(1, 2)->setText(QStringLiteral("13 000"));
        click(open, "okButton");
        // A refusal also makes the faulty cell the current one, which takes the user to it.
        refused = open->isVisible() && years->currentItem() == years->item(1, 2);
        years->item(1, 2)->setText(QStringLiteral("13000,5"));
        click(open, "okButton");
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(refused);
    QCOMPARE(messages.texts().size(), 1);
    // The 2025 entry of 1 and 2 is gone, because trips give that year its readings. 2026 keeps its
    // start and gains 13000.5 as its end.
    QCOMPARE(dialog.vehicle().years, (QList<OdometerYear> { { 2026, 123455, 130005 } }));
}

void TestVehicleDialog::mainWindowStoresTheVehicleInTheJournal()
{
    TestEnvironment env;
    MessageRecorder messages;
    // The file holds one day and no vehicle, so the journal starts with an empty vehicle, the
    // state that undo must return to.
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure."),
        QStringLiteral("2026-12-16     25 Home - Office") });
    JournalDocument document(env.dataFile());
    document.load();
    MainWindow window(document, env.preferences());
    QVERIFY(!window.isWindowModified());
    // Connected after load(), so the count covers only what happens from here on.
    QSignalSpy changed(&document, &JournalDocument::vehicleChanged);
    ModalDialogDriver driver([](QDialog *open) {
        control<QLineEdit>(open, "registrationEdit")->setText(QStringLiteral("ABC 123"));
        click(open, "okButton");
    });
    window.vehicleAction()->trigger();
    QCOMPARE(document.journal().vehicle().registration, QStringLiteral("ABC 123"));
    QCOMPARE(changed.size(), 1);
    QVERIFY(document.isModified());
    // One step to undo, and the journal is as saved.
    document.undoStack()->undo();
    QVERIFY(document.journal().vehicle().isEmpty());
    QVERIFY(!document.isModified());
    // The undo left the vehicle empty, so it has to be brought back before the save for the file
    // to contain it.
    document.undoStack()->redo();
    QVERIFY(document.save().saved());
    // The vehicle takes one line of tab-separated fields directly before the first day, and empty
    // fields keep their tabs. Lines end in CR LF.
    QVERIFY(env.readDataFile().contains("\r\n'C\tABC 123\t\tO\tP\t\r\n2026-12-16"));
}

// The missing distance is the year's odometer difference less what was logged: 10000 - 5000 tenths
// is 500 km, and less 450.5 that leaves 49.5 for 2025.
void TestVehicleDialog::checkReportsUnloggedDistanceByYear()
{
    TestEnvironment env;
    Journal journal;
    // 2025 by hand: 500 km on the odometer, 450.5 logged; 2026 by trips with no gap.
    journal.add({ 2025, 3, 1, 450.5, QStringLiteral("Depot"), {} });
    Trip trip;
    // These readings are 12.5 km apart, the same as the distance of the day the trip belongs to,
    // so 2026 gives no finding.
    trip.startReading = 100000;
    trip.endReading = 100125;
    trip.kind = TripKind::Private; // a business trip would need a purpose
    journal.add({ 2026, 1, 2, 12.5, QStringLiteral("A"), { trip } });
    Vehicle vehicle;
    vehicle.years = { { 2025, 5000, 10000 } };
    journal.setVehicle(vehicle);
    CheckJournalDialog dialog(journal, env.preferences());
    const QAbstractItemModel *rows = control<QTableView>(&dialog, "findingsTable")->model();
    QCOMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("2025"));
    QCOMPARE(rows->index(0, 2).data().toString(), QStringLiteral("49.5 km driven in 2025 that are not in the journal"));
}

// QTEST_MAIN makes the application object before the tests run, which widgets cannot do without.
QTEST_MAIN(TestVehicleDialog)
#include "tst_vehicledialog.moc"

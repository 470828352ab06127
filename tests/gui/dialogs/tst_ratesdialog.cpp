/*
 * Drives the rates dialog through its own widgets, found by object name, and checks what it shows,
 * what it hands back and what ends up in the data file. Two tests build the dialog directly: one
 * fills it from a preset, the other starts from given rates and spoils one cell. The last test
 * reaches the dialog through the main window and the vehicle dialog, then follows the rates into
 * the journal, the month total and the saved file.
 */
#include "common/messagerecorder.h"
#include "common/modaldialogdriver.h"
#include "common/testsupport.h"
#include "dialogcontrols.h"
#include "document/journaldocument.h"
#include "gui/dialogs/ratesdialog.h"
#include "gui/main/mainwindow.h"
#include "journal/journal.h"
#include "texts/catalogue.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUndoStack>
#include <QtTest>

using namespace DialogTesting;

namespace {

QTableWidget *table(const QWidget *dialog)
{
    return control<QTableWidget>(dialog, "ratesTable");
}

// The cell must already hold an item, since the pointer is used without a check.
QString cell(const QWidget *dialog, int row, int column)
{
    return table(dialog)->item(row, column)->text();
}

// The preset is picked by the start of its text, so whatever follows "Sweden" in the list may
// change. Choosing it fills nothing by itself here; the button click does.
void usePreset(QWidget *dialog)
{
    auto *presets = control<QComboBox>(dialog, "presetCombo");
    presets->setCurrentIndex(presets->findText(QStringLiteral("Sweden"), Qt::MatchStartsWith));
    control<QPushButton>(dialog, "usePresetButton")->click();
}

} // namespace

// The vehicle's table of rates as the user sees it: presets, rates per unit of the journal,
// checks of what is typed, and the table kept with the vehicle through the main window.
class TestRatesDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each test with the function of the same name ending in _data and runs it once
    // per row, so the two names must change together.
    void presetShownPerUnitAndChanged_data();
    void presetShownPerUnitAndChanged();
    void entriesThatDoNotReadKeepTheDialogOpen_data();
    void entriesThatDoNotReadKeepTheDialogOpen();
    void mainWindowKeepsTheRatesWithTheVehicle();
};

void TestRatesDialog::presetShownPerUnitAndChanged_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("ownCar");
    QTest::addColumn<QString>("typed");
    // One mil is 10 km, so 2.5 per km shows as 25 per mil, and a typed 30.5 per mil comes back as
    // 3.05 per km. Both rows therefore share the expected results in the test.
    QTest::newRow("km") << "km"
                        << "2.5"
                        << "3.05";
    QTest::newRow("mil") << "mil"
                         << "25"
                         << "30.5";
}

void TestRatesDialog::presetShownPerUnitAndChanged()
{
    QFETCH(QString, unit);
    QFETCH(QString, ownCar);
    QFETCH(QString, typed);
    TestEnvironment env;
    env.startWith(unit, Language::English);
    // Starting without rates proves that the five rows counted below come from the preset.
    RatesDialog dialog({}, env.preferences());
    QCOMPARE(table(&dialog)->rowCount(), 0);
    usePreset(&dialog);
    QCOMPARE(table(&dialog)->rowCount(), 5);
    QCOMPARE(cell(&dialog, 0, 0), QStringLiteral("2023-01-01"));
    QCOMPARE(cell(&dialog, 0, 3), ownCar);
    QCOMPARE(cell(&dialog, 0, 4), ownCar);
    // The employer pays more than the tax-free rate.
    table(&dialog)->item(0, 3)->setText(typed);
    control<QPushButton>(&dialog, "okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.rates().size(), 5);
    QCOMPARE(dialog.rates().first().kind, Vehicle::Kind::OwnCar);
    QVERIFY(!dialog.rates().first().fuel);
    QCOMPARE(dialog.rates().first().paidPerKm, 3.05);
    // Only column 3 was edited, so the tax-free rate from column 4 keeps the preset's value.
    QCOMPARE(dialog.rates().first().taxFreePerKm, 2.5);
    QCOMPARE(dialog.rates().last().fuel, Vehicle::Fuel::Other);
}

void TestRatesDialog::entriesThatDoNotReadKeepTheDialogOpen_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextId>("message");
    QTest::newRow("impossible date") << 0 << "2023-02-30" << TextId::RatesInvalidDate;
    QTest::newRow("no date") << 0 << "" << TextId::RatesInvalidDate;
    QTest::newRow("rate not a number") << 3 << "25 kr" << TextId::RatesInvalidRate;
    QTest::newRow("negative rate") << 4 << "-1" << TextId::RatesInvalidRate;
    // The row below holds the same date, kind and fuel.
    QTest::newRow("twice") << 0 << "2023-01-01" << TextId::RatesTwice;
}

void TestRatesDialog::entriesThatDoNotReadKeepTheDialogOpen()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(TextId, message);
    TestEnvironment env;
    MessageRecorder messages;
    const QList<Rate> rates { { QDate(2022, 1, 1), Vehicle::Kind::OwnCar, std::nullopt, 1.85, 1.85 },
        { QDate(2023, 1, 1), Vehicle::Kind::OwnCar, std::nullopt, 2.5, 2.5 } };
    RatesDialog dialog(rates, env.preferences());
    // The dialog must be shown first, or the later visibility check would fail whether or not OK
    // was refused.
    dialog.show();
    table(&dialog)->item(0, column)->setText(text);
    control<QPushButton>(&dialog, "okButton")->click();
    // Comparing the whole list also catches a second message for the same mistake.
    QCOMPARE(messages.texts(), QStringList { catalogueText(message, Language::English) });
    QVERIFY(dialog.isVisible());
    // The row at fault is the current one, and nothing was taken.
    QCOMPARE(table(&dialog)->currentRow(), message == TextId::RatesTwice ? 1 : 0);
    // The rates are still those given to the constructor, even though the table holds the edited
    // text.
    QCOMPARE(dialog.rates(), rates);
}

void TestRatesDialog::mainWindowKeepsTheRatesWithTheVehicle()
{
    TestEnvironment env;
    MessageRecorder messages;
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure."),
        QStringLiteral("2026-12-16     25 Home - Office") });
    JournalDocument document(env.dataFile());
    document.load();
    MainWindow window(document, env.preferences());
    window.show();
    auto *total = control<QLabel>(&window, "monthTotalLabel");
    QCOMPARE(total->text(), QStringLiteral("Total: 25 km"));

    // Vehicle..., Rates..., the preset, OK, and OK.
    ModalDialogDriver driver([](QDialog *vehicle) {
        // Opening a modal dialog blocks the click until it closes, so the inner driver has to be
        // in place before the button is pressed. The outer driver precedes the menu action for the
        // same reason.
        ModalDialogDriver rates([](QDialog *open) {
            usePreset(open);
            control<QPushButton>(open, "okButton")->click();
        });
        control<QPushButton>(vehicle, "ratesButton")->click();
        QVERIFY(rates.ran());
        control<QPushButton>(vehicle, "okButton")->click();
    });
    window.vehicleAction()->trigger();
    QVERIFY(driver.ran());
    QCOMPARE(document.journal().vehicle().rates.size(), 5);
    // 25 km × 2.50; English names no currency.
    QCOMPARE(total->text(), QStringLiteral("Total: 25 km \u00B7 62.50"));
    // The whole trip through both dialogs makes one undo step, not one per rate.
    QCOMPARE(document.undoStack()->count(), 1);
    QVERIFY(document.save().saved());
    // Fields are separated by tabs and lines end in CR LF. The own car has no fuel, which leaves
    // an empty field and so two tabs in a row after the O. Only the first two of the five rates
    // are checked, and they must be adjacent.
    QVERIFY(env.readDataFile().contains("'R\t2023-01-01\tO\t\t2.5\t2.5\r\n'R\t2023-01-01\tB\tP\t1.2\t1.2\r\n"));
}

// The moc output is included below because the Q_OBJECT class is declared in this source file
// rather than in a header.
QTEST_MAIN(TestRatesDialog)
#include "tst_ratesdialog.moc"

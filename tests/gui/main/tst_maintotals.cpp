/*
 * Runs the main window against a small journal written to a data file and compares the total texts
 * it shows with exact expected strings. Each test calls createWindow(), which builds the
 * environment, the message recorder, the loaded journal and the window in that order and looks up
 * the widgets the checks read. The test then clicks nodes, edits the document or drives a modal
 * dialog, and reads the labels and tooltips again. The members hold the state of one test run;
 * cleanup() takes them down in reverse order before the next one.
 */
#include "common/messagerecorder.h"
#include "common/testsupport.h"
#include "mainwindowtesting.h"

#include "core/settingsstore.h"
#include "gui/main/mainwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using namespace MainWindowTesting;

// The totals beside the month total: the nodes' tooltips, the selected year's panel, the
// allowance's amount on the total line, and the Statistics window opened on the selected year.
class TestMainTotals : public QObject
{
    Q_OBJECT
private slots:
    // Each test destroys its window in cleanup() while the application lives on. Without this,
    // closing the last window could ask the application to quit in the middle of the run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // Qt Test calls this after every test function and after every data row.
    // settingsChangeRateAndUnitAtOnce() also calls it by hand to start over, so it has to work
    // when the members are already null.
    void cleanup();

    // Qt Test pairs a _data slot with the test of the same name and runs that test once for each
    // row.
    void totalsWithAndWithoutRate_data();
    void totalsWithAndWithoutRate();
    void halfTotalsRoundUp();
    void panelFollowsTheSelectedYear();
    void totalsFollowADeletedDayAndItsUndo();
    void totalsFollowTheVehiclesRatesAndTheirUndo();
    void settingsChangeRateAndUnitAtOnce();
    void statisticsOpenOnTheSelectedYear_data();
    void statisticsOpenOnTheSelectedYear();

private:
    // The defaults give kilometres, English texts, no stored rate and the shared journal lines,
    // where May 2004 sums to 52.5 and all of 2004 to 1052.5.
    void createWindow(const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates),
        const QString &unit = QStringLiteral("km"), Language language = Language::English,
        const QString &storedRate = QString(), const QStringList &lines = journalLines());
    QString toolTip(const QString &path) const;
    void changeSettings(std::function<void(QDialog *)> fill);

    // Declared in the order they are built, since each later object may rely on the earlier ones.
    // Implicit destruction runs backwards and so matches the order in cleanup().
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<LoadedJournal> m_journal;
    std::unique_ptr<MainWindow> m_window;
    // Found inside m_window, not owned here. The pointers are good only while that window lives,
    // and createWindow() sets them anew.
    QTreeView *m_tree = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_panel = nullptr;
};

void TestMainTotals::createWindow(
    const QLocale &locale, const QString &unit, Language language, const QString &storedRate, const QStringList &lines)
{
    m_env = std::make_unique<TestEnvironment>(locale);
    m_env->startWith(unit, language);
    // Null and empty differ: a null rate leaves the key unwritten, while an empty string is stored
    // as an empty value. The rows "no rate" and "empty rate" rest on this. The rate and the
    // currency are both written before the window is constructed, so they are in place when it
    // first shows its totals.
    if (!storedRate.isNull())
        SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("AllowanceRate"), storedRate);
    // The currency set by hand: English has none by default.
    SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("AllowanceCurrency"), QStringLiteral("kr"));
    m_messages = std::make_unique<MessageRecorder>();
    m_env->writeDataFile(lines);
    m_journal = std::make_unique<LoadedJournal>(m_env->dataFile());
    // The window works on the journal's own document, so a change made directly through
    // m_journal->document reaches the labels. The document must therefore outlive the window.
    m_window = std::make_unique<MainWindow>(m_journal->document, m_env->preferences());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_tree = child<QTreeView>(m_window.get(), "yearMonthTree");
    m_total = child<QLabel>(m_window.get(), "monthTotalLabel");
    m_panel = child<QLabel>(m_window.get(), "yearTotalPanel");
    QVERIFY(m_tree && m_total && m_panel);
}

void TestMainTotals::cleanup()
{
    // The window goes first, because it still uses the journal's document and the environment's
    // preferences.
    m_window.reset();
    m_journal.reset();
    QVERIFY(!QApplication::activeModalWidget());
    m_messages.reset();
    m_env.reset();
}

QString TestMainTotals::toolTip(const QString &path) const
{
    const QModelIndex item = node(m_tree, path);
    // A missing node gives a text naming its path, so a failed comparison shows which node was not
    // found instead of an empty tooltip.
    return item.isValid() ? item.data(Qt::ToolTipRole).toString() : QStringLiteral("<no node %1>").arg(path);
}

void TestMainTotals::changeSettings(std::function<void(QDialog *)> fill)
{
    // The driver must exist before the action is triggered, since the dialog is open and being
    // filled in while trigger() runs. The function passed in has to close the dialog itself, by
    // clicking a button or by reject().
    ModalDialogDriver driver(std::move(fill));
    child<QAction>(m_window.get(), "settingsAction")->trigger();
    QVERIFY(driver.ran());
    QVERIFY(!driver.timedOut());
}

void TestMainTotals::totalsWithAndWithoutRate_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("storedRate"); // null: not stored
    QTest::addColumn<QString>("total"); // the line under the list: May 2004, 52.5
    QTest::addColumn<QString>("panel"); // 2004: 1052.5
    QTest::addColumn<QStringList>("toolTips"); // 2004, May, March, 2003, January

    // May is 40 + 12.5 = 52.5 and is shown as 53; with the 1000 of March the year is 1052.5, shown
    // as 1 053. Halves round up: rounding to the nearest even number would give 52 and 1 052.
    QTest::newRow("no rate") << "en_US"
                             << "km" << Language::English << QString() << "Total: 53 km"
                             << "2004: 1 053 km"
                             << QStringList { "Total: 1 053 km", "Total: 53 km", "Total: 1 000 km", "Total: 10 km",
                                    "Total: 10 km" };
    // The amount of the exact total, not of the rounded one.
    QTest::newRow("rate") << "en_US"
                          << "km" << Language::English << "2.5"
                          << "Total: 53 km \u00B7 131.25 kr"
                          << "2004: 1 053 km \u00B7 2 631.25 kr"
                          << QStringList { "Total: 1 053 km \u00B7 2 631.25 kr", "Total: 53 km \u00B7 131.25 kr",
                                 "Total: 1 000 km \u00B7 2 500.00 kr", "Total: 10 km \u00B7 25.00 kr",
                                 "Total: 10 km \u00B7 25.00 kr" };
    // 52.5 × 25 = 1312.5 and 1052.5 × 25 = 26312.5. The decimal comma comes with the Swedish
    // locale, the word "Totalt" with the Swedish language.
    QTest::newRow("Swedish, mil") << "sv_SE"
                                  << "mil" << Language::Swedish << "25"
                                  << "Totalt: 53 mil \u00B7 1 312,50 kr"
                                  << "2004: 1 053 mil \u00B7 26 312,50 kr"
                                  << QStringList { "Totalt: 1 053 mil \u00B7 26 312,50 kr",
                                         "Totalt: 53 mil \u00B7 1 312,50 kr", "Totalt: 1 000 mil \u00B7 25 000,00 kr",
                                         "Totalt: 10 mil \u00B7 250,00 kr", "Totalt: 10 mil \u00B7 250,00 kr" };
    // A unit word the settings dialog never stores is shown as it is.
    QTest::newRow("unit word as stored") << "en_US"
                                         << "furlong" << Language::English << QString() << "Total: 53 furlong"
                                         << "2004: 1 053 furlong"
                                         << QStringList { "Total: 1 053 furlong", "Total: 53 furlong",
                                                "Total: 1 000 furlong", "Total: 10 furlong", "Total: 10 furlong" };
    // Text after the number makes the whole rate unusable: the totals appear without an amount, as
    // if no rate were stored, and the leading 2.5 is not picked out.
    QTest::newRow("stored rate not a number")
        << "en_US"
        << "km" << Language::English << "2.5 kr"
        << "Total: 53 km"
        << "2004: 1 053 km"
        << QStringList { "Total: 1 053 km", "Total: 53 km", "Total: 1 000 km", "Total: 10 km", "Total: 10 km" };
    // An empty stored rate also means no amount. The Swedish locale with English texts shows that
    // "Total" follows the language setting and not the locale.
    QTest::newRow("empty rate") << "sv_SE"
                                << "km" << Language::English << ""
                                << "Total: 53 km"
                                << "2004: 1 053 km"
                                << QStringList { "Total: 1 053 km", "Total: 53 km", "Total: 1 000 km", "Total: 10 km",
                                       "Total: 10 km" };
}

void TestMainTotals::totalsWithAndWithoutRate()
{
    QFETCH(QString, locale);
    QFETCH(QString, unit);
    QFETCH(Language, language);
    QFETCH(QString, storedRate);
    QFETCH(QString, total);
    QFETCH(QString, panel);
    QFETCH(QStringList, toolTips);
    createWindow(QLocale(locale), unit, language, storedRate);

    // Nothing has been clicked yet: the window starts with May 2004 listed, so these are the
    // totals of that month and its year.
    QCOMPARE(m_total->text(), total);
    QCOMPARE(m_panel->text(), panel);
    // The month nodes are named in the row's locale, not in its language, so the paths are built
    // from the locale. The order below must match the order of the toolTips column.
    const QLocale names(locale);
    const QString may = names.standaloneMonthName(5);
    const QString march = names.standaloneMonthName(3);
    const QString january = names.standaloneMonthName(1);
    QCOMPARE((QStringList { toolTip("2004"), toolTip("2004/" + may), toolTip("2004/" + march), toolTip("2003"),
                 toolTip("2003/" + january) }),
        toolTips);
}

// 0.3 + 0.15 + 0.05 in binary is 0.49999999999999994; the total is the decimal sum, 0.5.
void TestMainTotals::halfTotalsRoundUp()
{
    createWindow(QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("km"), Language::English,
        QStringLiteral("10"),
        commentLines
            + QStringList { QStringLiteral("2024-11-03    0.3 A"), QStringLiteral("2024-11-02   0.15 B"),
                QStringLiteral("2024-11-01   0.05 C") });
    // The decimal sum 0.5 rounds up to 1, where the binary sum would round down to 0. The amount
    // is 0.5 × 10 = 5.00, taken from the exact total; the rounded one would give 10.00.
    QCOMPARE(m_total->text(), QStringLiteral("Total: 1 km \u00B7 5.00 kr"));
    QCOMPARE(m_panel->text(), QStringLiteral("2024: 1 km \u00B7 5.00 kr"));
    QCOMPARE(toolTip(QStringLiteral("2024")), QStringLiteral("Total: 1 km \u00B7 5.00 kr"));
}

void TestMainTotals::panelFollowsTheSelectedYear()
{
    createWindow();
    // A widget added to a status bar becomes its child, so the parent shows that the panel really
    // sits there.
    QCOMPARE(m_panel->parentWidget(), m_window->statusBar());
    // Beside the date and the time, to their left.
    QVERIFY(m_panel->isVisible());
    QVERIFY(m_panel->x() < child<QLabel>(m_window.get(), "datePanel")->x());

    // The window opened on 2004, so selecting 2003 has to change the panel.
    clickNode(m_tree, QStringLiteral("2003"));
    QCOMPARE(m_panel->text(), QStringLiteral("2003: 10 km"));
    // A year shows no month total, but its panel all the same.
    QCOMPARE(m_total->text(), QString());
    // Going from a year node to a month brings the month total back, and the panel still covers
    // the whole year, not just March.
    clickNode(m_tree, QStringLiteral("2004/March"));
    QCOMPARE(m_panel->text(), QStringLiteral("2004: 1 053 km"));
    QCOMPARE(m_total->text(), QStringLiteral("Total: 1 000 km"));
    clickNode(m_tree, QStringLiteral("2003/January"));
    QCOMPARE(m_panel->text(), QStringLiteral("2003: 10 km"));
}

void TestMainTotals::totalsFollowADeletedDayAndItsUndo()
{
    createWindow(QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("km"), Language::English,
        QStringLiteral("2.5"));
    auto *list = child<QAbstractItemView>(m_window.get(), "dayList");
    // May: the 20th (40) above the 2nd (12.5).
    clickLine(list, 1);
    // Queued before the click, because the deletion asks its question while click() is running and
    // needs the answer by then.
    m_messages->queueAnswer(Messages::Button::Yes);
    child<QPushButton>(m_window.get(), "deleteButton")->click();

    // Without the 12.5 of 2 May, the month is 40 and the year 1040; at 2.5 that makes 100.00 and 2
    // 600.00.
    QCOMPARE(lines(list).size(), 1);
    QCOMPARE(m_total->text(), QStringLiteral("Total: 40 km \u00B7 100.00 kr"));
    QCOMPARE(m_panel->text(), QStringLiteral("2004: 1 040 km \u00B7 2 600.00 kr"));
    QCOMPARE(toolTip("2004/May"), QStringLiteral("Total: 40 km \u00B7 100.00 kr"));
    QCOMPARE(toolTip("2004"), QStringLiteral("Total: 1 040 km \u00B7 2 600.00 kr"));

    // Undone, the day and its totals are back.
    child<QAction>(m_window.get(), "undoAction")->trigger();
    QCOMPARE(m_total->text(), QStringLiteral("Total: 53 km \u00B7 131.25 kr"));
    QCOMPARE(m_panel->text(), QStringLiteral("2004: 1 053 km \u00B7 2 631.25 kr"));
    QCOMPARE(toolTip("2004/May"), QStringLiteral("Total: 53 km \u00B7 131.25 kr"));
}

// Rates of the vehicle price the totals at once, and undoing them brings the settings' rate back.
void TestMainTotals::totalsFollowTheVehiclesRatesAndTheirUndo()
{
    createWindow(QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("km"), Language::English,
        QStringLiteral("2.5"));
    Vehicle car;
    car.registration = QStringLiteral("ABC 123");
    // The period starts in 2000 and so covers every day in the journal. Its rate of 3 replaces the
    // 2.5 from the settings: 52.5 × 3 = 157.50 and 1052.5 × 3 = 3 157.50.
    car.rates = { { QDate(2000, 1, 1), Vehicle::Kind::OwnCar, std::nullopt, 3, 2.5 } };
    m_journal->document.setVehicle(car);
    QCOMPARE(m_total->text(), QStringLiteral("Total: 53 km \u00B7 157.50 kr"));
    QCOMPARE(m_panel->text(), QStringLiteral("2004: 1 053 km \u00B7 3 157.50 kr"));

    // The vehicle was set on the document and not through the window, yet the window's own undo
    // action takes it back.
    child<QAction>(m_window.get(), "undoAction")->trigger();
    QCOMPARE(m_total->text(), QStringLiteral("Total: 53 km \u00B7 131.25 kr"));
    QCOMPARE(m_panel->text(), QStringLiteral("2004: 1 053 km \u00B7 2 631.25 kr"));
}

void TestMainTotals::settingsChangeRateAndUnitAtOnce()
{
    createWindow();
    // Builds the function that changeSettings() runs on the dialog. The inner lambda copies both
    // values, since it is called after setRate has returned and its parameters are gone.
    auto setRate = [](const QString &rate, bool otherUnit) {
        return [rate, otherUnit](QDialog *dialog) {
            // With false the unit buttons are left alone, so a unit chosen in an earlier round
            // stays.
            if (otherUnit)
                dialog->findChild<QRadioButton *>(QStringLiteral("otherUnitRadio"))->setChecked(true);
            dialog->findChild<QLineEdit *>(QStringLiteral("rateEdit"))->setText(rate);
            dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        };
    };

    changeSettings(setRate(QStringLiteral("2.5"), false));
    QCOMPARE(m_total->text(), QStringLiteral("Total: 53 km \u00B7 131.25 kr"));
    QCOMPARE(m_panel->text(), QStringLiteral("2004: 1 053 km \u00B7 2 631.25 kr"));
    QCOMPARE(toolTip("2004/March"), QStringLiteral("Total: 1 000 km \u00B7 2 500.00 kr"));

    // The unit word changes in front of the amount.
    changeSettings(setRate(QStringLiteral("0.5"), true));
    // 52.5 × 0.5 = 26.25 and 1052.5 × 0.5 = 526.25. Only the unit word changes; the distances are
    // not converted.
    QCOMPARE(m_total->text(), QStringLiteral("Total: 53 miles \u00B7 26.25 kr"));
    QCOMPARE(m_panel->text(), QStringLiteral("2004: 1 053 miles \u00B7 526.25 kr"));

    // A null string clears the field. The amounts disappear, while the miles from the previous
    // round remain.
    changeSettings(setRate(QString(), false));
    QCOMPARE(m_total->text(), QStringLiteral("Total: 53 miles"));
    QCOMPARE(m_panel->text(), QStringLiteral("2004: 1 053 miles"));
    QCOMPARE(toolTip("2004/March"), QStringLiteral("Total: 1 000 miles"));

    // Cancelled, nothing changes.
    changeSettings([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("rateEdit"))->setText(QStringLiteral("9"));
        dialog->reject();
    });
    QCOMPARE(m_total->text(), QStringLiteral("Total: 53 miles"));

    // A hand-edited unit word is replaced whole.
    cleanup();
    // A fresh window is needed because the unit word is stored before the window is built. The old
    // one was taken down first, so two environments never exist at once.
    createWindow(QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("furlong"));
    QCOMPARE(m_total->text(), QStringLiteral("Total: 53 furlong"));
    changeSettings([](QDialog *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("kmRadio"))->setChecked(true);
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    QCOMPARE(m_total->text(), QStringLiteral("Total: 53 km"));
}

void TestMainTotals::statisticsOpenOnTheSelectedYear_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("year");
    // An empty click means that no node is clicked, which leaves the selection the window starts
    // with, May 2004.
    QTest::newRow("month listed at start") << QString() << "2004";
    QTest::newRow("year node") << "2003"
                               << "2003";
    QTest::newRow("month node") << "2003/January"
                                << "2003";
}

void TestMainTotals::statisticsOpenOnTheSelectedYear()
{
    QFETCH(QString, click);
    QFETCH(QString, year);
    createWindow();
    if (!click.isEmpty())
        clickNode(m_tree, click);
    QString shownYear;
    // Runs while trigger() below is still showing the dialog, so capturing local variables by
    // reference works. The year is copied out here and compared after the dialog has closed.
    ModalDialogDriver driver([&](QDialog *dialog) {
        QCOMPARE(dialog->parentWidget(), m_window.get());
        shownYear = dialog->findChild<QComboBox *>(QStringLiteral("yearCombo"))->currentText();
        dialog->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
    });
    QAction *statistics = child<QAction>(m_window.get(), "statisticsAction");
    QCOMPARE(shownText(statistics->text()), QStringLiteral("Statistics..."));
    statistics->trigger();
    QVERIFY(driver.ran());
    QVERIFY(!driver.timedOut());
    QCOMPARE(driver.dialogName(), QStringLiteral("StatisticsDialog"));
    QCOMPARE(shownYear, year);
    // Reading the journal changes nothing in it.
    QVERIFY(!m_journal->document.isModified());
}

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestMainTotals)
#include "tst_maintotals.moc"

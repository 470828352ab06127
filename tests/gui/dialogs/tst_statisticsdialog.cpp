/*
 * Drives the statistics dialog through its real controls and checks what the user gets from it:
 * table texts, bars of the chart, notes about limits, and the text put on the clipboard. A test
 * stores its settings, fills a journal, builds the dialog on both and then operates radio buttons
 * and date fields found by object name. The helpers in the first unnamed namespace turn the table
 * model into plain string lists, so that an expected table can be written out as it looks on the
 * screen. The distances are picked so that totals, averages and amounts can be worked out by hand.
 * Settings are stored before the dialog is built, and the dialog is built last, so it is also
 * destroyed before the journal and environment it was given.
 */
#include "common/spreadsheet.h"
#include "common/testsupport.h"
#include "core/settingsstore.h"
#include "gui/dialogs/barchart.h"
#include "gui/dialogs/statisticsdialog.h"
#include "gui/dialogs/yearspinbox.h"
#include "journal/journal.h"
#include "journal/trip.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// Searches the whole tree below the dialog for a widget that has both this object name and this
// type. A miss ends the program through qFatal, so callers may use the result without a null
// check; renaming a control in the dialog therefore stops the run at its first use here.
template <typename T> T *child(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Three years; January 2004 holds a day without a distance, which is listed but not driven.
Journal smallJournal()
{
    Journal journal;
    // Newest day first, the order the other journals in these tests use too. The distance -2 on 12
    // January is the day without a distance. The year 2004 thus has four driven days: 1000 + 14 +
    // 30 + 10 = 1054.
    journal.setDays({
        { 2005, 2, 1, 7, QStringLiteral("A-B") },
        { 2004, 3, 31, 1000, QStringLiteral("Long trip") },
        { 2004, 3, 1, 14, QStringLiteral("Office") },
        { 2004, 1, 15, 30, QStringLiteral("Depot") },
        { 2004, 1, 12, -2, QStringLiteral("Office") },
        { 2004, 1, 10, 10, QStringLiteral("A-B") },
        { 2003, 12, 31, 20, QStringLiteral("Home") },
    });
    return journal;
}

// The table as shown: one list of cell texts per row, the headings first.
QList<QStringList> tableTexts(const StatisticsDialog &dialog)
{
    // Reads through the model, not the painted view, so the dialog need not be visible. With the
    // headings in front, model row n ends up at index n + 1 of the result.
    const QAbstractItemModel *model = child<QTableView>(dialog, "statisticsTable")->model();
    QList<QStringList> rows;
    QStringList headings;
    for (int column = 0; column < model->columnCount(); ++column)
        headings.append(model->headerData(column, Qt::Horizontal).toString());
    rows.append(headings);
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        rows.append(cells);
    }
    return rows;
}

// The prefix is "start" or "end" and picks one of the two groups of date fields. Month and day
// count from 1 here but from 0 in the combo boxes. The day has to be set last, because the days on
// offer depend on the month: a 31st chosen while February is still set would not stick.
void chooseDate(const StatisticsDialog &dialog, const char *prefix, int year, int month, int day)
{
    const QByteArray name(prefix);
    // The joined name is a temporary that lives until the end of the whole statement, so the
    // pointer from constData() stays valid during the call.
    child<YearSpinBox>(dialog, QByteArray(name + "YearSpin").constData())->setValue(year);
    child<QComboBox>(dialog, QByteArray(name + "MonthCombo").constData())->setCurrentIndex(month - 1);
    child<QComboBox>(dialog, QByteArray(name + "DayCombo").constData())->setCurrentIndex(day - 1);
}

QStringList barNames(const StatisticsDialog &dialog)
{
    return child<BarChart>(dialog, "statisticsChart")->names();
}

QList<qreal> barValues(const StatisticsDialog &dialog)
{
    return child<BarChart>(dialog, "statisticsChart")->values();
}

// The colour drawn in the middle of a bar, or at a point of the chart.
QColor drawnAt(BarChart *chart, QPoint point)
{
    // grab() renders at the screen's pixel ratio while the point is in widget coordinates, hence
    // the scaling: at a ratio of 2, the point (10, 5) is read from pixel (20, 10).
    return chart->grab().toImage().pixelColor(point * chart->devicePixelRatioF());
}

// The columns present when no rate is stored, no vehicle is set and no trips are recorded. A table
// by year swaps the first heading and keeps the rest through mid(1).
const QStringList headings { "Month", "Days driven", "Total (km)", "Average per day (km)", "Longest day (km)" };
// The cells after the name in a row without driven days. Count and total are 0, but the average
// and the longest day are blank, since there is no day to take them from.
const QStringList emptyMonth { "0", "0", "", "" };

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table of rows for the
// test of the same name, which then runs once for each row. Every test sets up its own environment
// and journal, so none depends on what another one left behind.
class TestStatisticsDialog : public QObject
{
    Q_OBJECT

private slots:
    void yearByMonth();
    void allYears();
    void interval();
    void intervalBackwardsIsEmpty();
    void amountColumnWithRate_data();
    void amountColumnWithRate();
    void swedish();
    void yearListAndGreying();
    void copyPutsTheTableOnTheClipboard_data();
    void copyPutsTheTableOnTheClipboard();
    void decimalsShownAndCopiedAsNumbers_data();
    void decimalsShownAndCopiedAsNumbers();
    void chartFollowsThePalette();
    void chartNamesThinOutAndStayWhole();
    void totalsByKindAndCompanyCarLimits_data();
    void totalsByKindAndCompanyCarLimits();
    void vehicleReadingsAndRates();
};

// The view the dialog opens with: the months of the year handed to the constructor, without any
// control being touched.
void TestStatisticsDialog::yearByMonth()
{
    TestEnvironment env;
    const Journal journal = smallJournal();
    StatisticsDialog dialog(journal, env.preferences(), 2004);
    dialog.show();
    QVERIFY(child<QRadioButton>(dialog, "yearRadio")->isChecked());

    const QList<QStringList> rows = tableTexts(dialog);
    // Headings, twelve months and the whole period. Months without driving keep their row, so
    // rows.at(n) is month n.
    QCOMPARE(rows.size(), 1 + 12 + 1);
    QCOMPARE(rows.at(0), headings);
    // Driven days only: the day without a distance counts for neither average nor total.
    QCOMPARE(rows.at(1), (QStringList { "January", "2", "40", "20.0", "30 (2004-01-15)" }));
    QCOMPARE(rows.at(2), QStringList { "February" } + emptyMonth);
    // The total is grouped in thousands, while the longest day is written without grouping and
    // with its date. 1000 + 14 = 1014 over 2 days gives 507.0.
    QCOMPARE(rows.at(3), (QStringList { "March", "2", "1 014", "507.0", "1000 (2004-03-31)" }));
    QCOMPARE(rows.at(12), QStringList { "December" } + emptyMonth);
    QCOMPARE(rows.at(13), (QStringList { "Whole period", "4", "1 054", "263.5", "1000 (2004-03-31)" }));

    // A bar for each month, the whole period none.
    QCOMPARE(barNames(dialog).size(), 12);
    QCOMPARE(barNames(dialog).first(), QStringLiteral("Jan"));
    // January is 30 + 10 = 40; the -2 of the 12th is not subtracted. Empty months still get a bar,
    // of length 0, so the index of a bar is the month minus one.
    QCOMPARE(barValues(dialog), (QList<qreal> { 40, 0, 1014, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

// One row for each year that has days, oldest first although the journal holds them newest first.
// The average of the whole period is taken over days, not over the years' averages: 1081 / 6 =
// 180.17, shown as 180.2.
void TestStatisticsDialog::allYears()
{
    TestEnvironment env;
    const Journal journal = smallJournal();
    StatisticsDialog dialog(journal, env.preferences(), 2004);
    dialog.show();
    QTest::mouseClick(child<QRadioButton>(dialog, "allYearsRadio"), Qt::LeftButton);

    QCOMPARE(tableTexts(dialog),
        (QList<QStringList> { QStringList { "Year" } + headings.mid(1),
            { "2003", "1", "20", "20.0", "20 (2003-12-31)" }, { "2004", "4", "1 054", "263.5", "1000 (2004-03-31)" },
            { "2005", "1", "7", "7.0", "7 (2005-02-01)" },
            { "Whole period", "6", "1 081", "180.2", "1000 (2004-03-31)" } }));
    QCOMPARE(barNames(dialog), (QStringList { "2003", "2004", "2005" }));
    QCOMPARE(barValues(dialog), (QList<qreal> { 20, 1054, 7 }));
}

// An interval is split by month like a year, but its months carry the year in their names, and
// only the months from the first date to the last are listed.
void TestStatisticsDialog::interval()
{
    TestEnvironment env;
    const Journal journal = smallJournal();
    StatisticsDialog dialog(journal, env.preferences(), 2004);
    dialog.show();
    QTest::mouseClick(child<QRadioButton>(dialog, "intervalRadio"), Qt::LeftButton);
    // Over the year's end; the 15th of January lies past the interval's last day.
    chooseDate(dialog, "start", 2003, 12, 15);
    // With the 14th as the last day, January keeps only the 10 km of the 10th. The whole period is
    // then (20 + 10) / 2 = 15.0.
    chooseDate(dialog, "end", 2004, 1, 14);

    QCOMPARE(tableTexts(dialog),
        (QList<QStringList> { headings, { "December 2003", "1", "20", "20.0", "20 (2003-12-31)" },
            { "January 2004", "1", "10", "10.0", "10 (2004-01-10)" },
            { "Whole period", "2", "30", "15.0", "20 (2003-12-31)" } }));
    QCOMPARE(barNames(dialog), (QStringList { "Dec 2003", "Jan 2004" }));
    QCOMPARE(barValues(dialog), (QList<qreal> { 20, 10 }));

    // A shorter month keeps its last day: the 31st of March becomes the 29th of February.
    chooseDate(dialog, "end", 2004, 3, 31);
    // Changes the month alone, without chooseDate, so that the day shown afterwards is the
    // dialog's own doing. Index 1 is February, which has 29 days in the leap year 2004.
    child<QComboBox>(dialog, "endMonthCombo")->setCurrentIndex(1);
    QCOMPARE(child<QComboBox>(dialog, "endDayCombo")->currentText(), QStringLiteral("29"));
    // Also shows that the table followed the corrected date: the 30 km of 15 January are now
    // inside and the days of March are outside, so 20 + 10 + 30 = 60 over 3 days.
    QCOMPARE(tableTexts(dialog).last(), (QStringList { "Whole period", "3", "60", "20.0", "30 (2004-01-15)" }));
}

// The start lies one day after the end, the smallest step backwards. The table then has its
// headings but not even a row for the whole period, the chart has no bars, and there is nothing to
// copy.
void TestStatisticsDialog::intervalBackwardsIsEmpty()
{
    TestEnvironment env;
    const Journal journal = smallJournal();
    StatisticsDialog dialog(journal, env.preferences(), 2004);
    dialog.show();
    child<QRadioButton>(dialog, "intervalRadio")->click();
    chooseDate(dialog, "start", 2004, 3, 2);
    chooseDate(dialog, "end", 2004, 3, 1);

    QCOMPARE(tableTexts(dialog), QList<QStringList> { headings });
    QVERIFY(barValues(dialog).isEmpty());
    QVERIFY(!child<QPushButton>(dialog, "copyButton")->isEnabled());
}

// The rate is stored as text and multiplied with the distances: at 2.5, January gives 40 * 2.5 =
// 100.00 and the year 1054 * 2.5 = 2635.00. At 0.125, March gives 1014 * 0.125 = 126.75.
void TestStatisticsDialog::amountColumnWithRate_data()
{
    QTest::addColumn<QString>("storedRate");
    QTest::addColumn<QString>("currency"); // empty: not stored
    QTest::addColumn<QStringList>("amounts"); // heading, January, February, March, whole; empty: no column
    QTest::newRow("rate") << "2.5"
                          << "" << QStringList { "Amount (kr)", "100.00", "0.00", "2 535.00", "2 635.00" };
    QTest::newRow("other currency") << "0.125"
                                    << "EUR" << QStringList { "Amount (EUR)", "5.00", "0.00", "126.75", "131.75" };
    QTest::newRow("no rate") << ""
                             << "" << QStringList();
    // A stored rate needs a decimal point. With a comma it does not count as a number, and the
    // column is left out just as when no rate is stored.
    QTest::newRow("rate not a number") << "2,5"
                                       << "" << QStringList();
}

void TestStatisticsDialog::amountColumnWithRate()
{
    QFETCH(QString, storedRate);
    QFETCH(QString, currency);
    QFETCH(QStringList, amounts);
    TestEnvironment env;
    SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("AllowanceRate"), storedRate);
    // The currency set by hand: English has none by default.
    SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("AllowanceCurrency"), QStringLiteral("kr"));
    // An empty currency in the row means "keep the kr stored above"; it is not written as an empty
    // setting.
    if (!currency.isEmpty())
        SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("AllowanceCurrency"), currency);
    const Journal journal = smallJournal();
    StatisticsDialog dialog(journal, env.preferences(), 2004);

    const QList<QStringList> rows = tableTexts(dialog);
    // Without the column, the last cell of a row would be the longest day, so the comparison below
    // would look at the wrong thing. The unchanged headings are the whole check in this case.
    if (amounts.isEmpty()) {
        QCOMPARE(rows.at(0), headings);
        return;
    }
    QCOMPARE(rows.at(0).size(), 6);
    // Takes the last cell of the headings, January, February, March and the whole period, in the
    // order the test data lists them. February was not driven but still shows 0.00, not a blank.
    QCOMPARE((QStringList {
                 rows.at(0).last(), rows.at(1).last(), rows.at(2).last(), rows.at(3).last(), rows.last().last() }),
        amounts);
}

// Language, locale and unit together: the words and headings are Swedish, decimals take a comma,
// and the headings name the mil. The distances are not converted, since a day's number is already
// in the chosen unit: January stays 40, and its amount is 40 * 25 = 1 000,00.
void TestStatisticsDialog::swedish()
{
    TestEnvironment env { QLocale(QLocale::Swedish, QLocale::Sweden) };
    env.startWith(QStringLiteral("mil"), Language::Swedish);
    SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("AllowanceRate"), QStringLiteral("25"));
    // The currency set by hand: English has none by default.
    SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("AllowanceCurrency"), QStringLiteral("kr"));
    const Journal journal = smallJournal();
    StatisticsDialog dialog(journal, env.preferences(), 2004);
    dialog.show();

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Statistik"));
    QStringList controls;
    for (const char *name : { "yearRadio", "allYearsRadio", "intervalRadio" })
        controls.append(child<QRadioButton>(dialog, name)->text());
    for (const char *name : { "startDateBox", "endDateBox" })
        controls.append(child<QGroupBox>(dialog, name)->title());
    for (const char *name : { "copyButton", "closeButton" })
        controls.append(child<QPushButton>(dialog, name)->text());
    QCOMPARE(
        controls, (QStringList { "År", "Alla år", "Intervall", "Från och med", "Till och med", "Kopiera", "Stäng" }));

    const QList<QStringList> rows = tableTexts(dialog);
    QCOMPARE(rows.at(0),
        (QStringList {
            "Månad", "Körda dagar", "Totalt (mil)", "Medel per dag (mil)", "Längsta dag (mil)", "Belopp (kr)" }));
    QCOMPARE(rows.at(1), (QStringList { "januari", "2", "40", "20,0", "30 (2004-01-15)", "1 000,00" }));
    QCOMPARE(rows.last(), (QStringList { "Hela perioden", "4", "1 054", "263,5", "1000 (2004-03-31)", "26 350,00" }));
    // The chart as a screen reader hears it, with the locale's month names and numbers.
    const auto *chart = child<BarChart>(dialog, "statisticsChart");
    QCOMPARE(chart->accessibleName(), QStringLiteral("Totalt"));
    // Compares only the start, which is enough to show the order of the bars, the short month
    // names, a month with 0, and that numbers are spoken without grouping.
    QVERIFY2(chart->accessibleDescription().startsWith(QStringLiteral("jan.: 40; feb.: 0; mars: 1014;")),
        qPrintable(chart->accessibleDescription()));
}

void TestStatisticsDialog::yearListAndGreying()
{
    TestEnvironment env;
    const Journal journal = smallJournal();
    // A year without a day still opens, with empty months.
    StatisticsDialog dialog(journal, env.preferences(), 2010);
    dialog.show();
    auto *years = child<QComboBox>(dialog, "yearCombo");
    QStringList listed;
    for (int i = 0; i < years->count(); ++i)
        listed.append(years->itemText(i));
    // The year asked for joins the years found in the journal, newest first and each once, though
    // 2004 has five days in it.
    QCOMPARE(listed, (QStringList { "2010", "2005", "2004", "2003" }));
    QCOMPARE(years->currentText(), QStringLiteral("2010"));
    QCOMPARE(tableTexts(dialog).last(), (QStringList { "Whole period" } + emptyMonth));
    // Index 3 is 2003 in the list checked above. Its only day is in December, so row 12 shows that
    // the table was rebuilt for the new year.
    years->setCurrentIndex(3);
    QCOMPARE(tableTexts(dialog).at(12), (QStringList { "December", "1", "20", "20.0", "20 (2003-12-31)" }));

    // Each choice's fields are usable only while it is chosen.
    auto *start = child<QGroupBox>(dialog, "startDateBox");
    auto *end = child<QGroupBox>(dialog, "endDateBox");
    QVERIFY(years->isEnabled() && !start->isEnabled() && !end->isEnabled());
    child<QRadioButton>(dialog, "intervalRadio")->click();
    QVERIFY(!years->isEnabled() && start->isEnabled() && end->isEnabled());
    child<QRadioButton>(dialog, "allYearsRadio")->click();
    QVERIFY(!years->isEnabled() && !start->isEnabled() && !end->isEnabled());

    // The interval starts as the chosen year.
    QCOMPARE(child<YearSpinBox>(dialog, "startYearSpin")->value(), 2010);
    // The year list was moved to 2003 above, yet the interval still begins in 2010: the year given
    // to the constructor sets it, and picking another year in the list does not move it. The month
    // indices 0 and 11 are January and December.
    QCOMPARE(child<QComboBox>(dialog, "startMonthCombo")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(dialog, "endMonthCombo")->currentIndex(), 11);
    QCOMPARE(child<QComboBox>(dialog, "endDayCombo")->currentText(), QStringLiteral("31"));
}

// The three ways to copy give the same text. The last one presses the keys while a radio button
// has the focus, so the shortcut has to work in the dialog and not only in the table.
void TestStatisticsDialog::copyPutsTheTableOnTheClipboard_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Copy button") << "button";
    QTest::newRow("Ctrl+C in the table") << "keys";
    QTest::newRow("Ctrl+C on the period") << "keys on the period";
}

void TestStatisticsDialog::copyPutsTheTableOnTheClipboard()
{
    QFETCH(QString, how);
    TestEnvironment env;
    SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("AllowanceRate"), QStringLiteral("2.5"));
    // The currency set by hand: English has none by default.
    SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("AllowanceCurrency"), QStringLiteral("kr"));
    const Journal journal = smallJournal();
    StatisticsDialog dialog(journal, env.preferences(), 2004);
    dialog.show();
    // Keyboard focus needs an active window; without the wait, the key press could come before the
    // dialog can take it.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    child<QRadioButton>(dialog, "allYearsRadio")->click();
    // The clipboard outlives a test row, so the text of the row before would let a copy that does
    // nothing pass.
    QGuiApplication::clipboard()->clear();

    if (how == u"button") {
        QTest::mouseClick(child<QPushButton>(dialog, "copyButton"), Qt::LeftButton);
    } else {
        auto *table = child<QTableView>(dialog, "statisticsTable");
        // Makes the total of 2004 the current cell, so that a copy of just the current cell would
        // give a different text from the one expected.
        table->setCurrentIndex(table->model()->index(1, 2));
        // The casts give both branches of the conditional a common type, which it needs to
        // compile.
        QWidget *target = how == u"keys" ? static_cast<QWidget *>(table)
                                         : static_cast<QWidget *>(child<QRadioButton>(dialog, "allYearsRadio"));
        target->setFocus();
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    }
    // The whole table, not the current cell, its numbers without grouping.
    QCOMPARE(QGuiApplication::clipboard()->text(),
        QStringLiteral("Year\tDays driven\tTotal (km)\tAverage per day (km)\tLongest day (km)\tAmount (kr)\n"
                       "2003\t1\t20\t20.0\t20 (2003-12-31)\t50.00\n"
                       "2004\t4\t1054\t263.5\t1000 (2004-03-31)\t2635.00\n"
                       "2005\t1\t7\t7.0\t7 (2005-02-01)\t17.50\n"
                       "Whole period\t6\t1081\t180.2\t1000 (2004-03-31)\t2702.50\n"));
}

// The distances are chosen to need rounding. January is 13146.19 + 15466 = 28612.19, its average
// 14306.095 becomes 14306.1 and its amount 71530.475 becomes 71530.48. March has 3.25, whose
// average is shown as 3.3 and whose amount of 8.125 becomes 8.13: halves go up. Total and amount
// are grouped, the average is not.
void TestStatisticsDialog::decimalsShownAndCopiedAsNumbers_data()
{
    QTest::addColumn<bool>("swedish");
    QTest::addColumn<QStringList>("january"); // as the table shows it
    QTest::addColumn<QStringList>("march");
    QTest::newRow("English") << false
                             << QStringList { "January", "2", "28 612.19", "14306.1", "15466 (2004-01-10)",
                                    "71 530.48" }
                             << QStringList { "March", "1", "3.25", "3.3", "3.25 (2004-03-07)", "8.13" };
    QTest::newRow("Swedish") << true
                             << QStringList { "januari", "2", "28 612,19", "14306,1", "15466 (2004-01-10)",
                                    "71 530,48" }
                             << QStringList { "mars", "1", "3,25", "3,3", "3,25 (2004-03-07)", "8,13" };
}

// The total has the decimals the days have, and Copy hands a spreadsheet numbers in the user's
// language.
void TestStatisticsDialog::decimalsShownAndCopiedAsNumbers()
{
    QFETCH(bool, swedish);
    QFETCH(QStringList, january);
    QFETCH(QStringList, march);
    // A missing LibreOffice fails the test instead of skipping it, so a run cannot pass without
    // the import having been tried.
    QVERIFY2(!libreOfficeProgram().isEmpty(), "LibreOffice (soffice) is missing: scripts/setup installs it");
    // The two languages need different constructor arguments, and the environment has to outlive
    // the branch that makes it, hence the pointer.
    std::unique_ptr<TestEnvironment> env;
    if (swedish) {
        env = std::make_unique<TestEnvironment>(QLocale(QLocale::Swedish, QLocale::Sweden));
        env->startWith(QStringLiteral("km"), Language::Swedish);
    } else {
        env = std::make_unique<TestEnvironment>();
    }
    SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("AllowanceRate"), QStringLiteral("2.5"));
    // The currency set by hand: English has none by default.
    SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("AllowanceCurrency"), QStringLiteral("kr"));
    Journal journal;
    journal.setDays({ { 2004, 3, 7, 3.25, QStringLiteral("Depot") }, { 2004, 1, 11, 13146.19, QStringLiteral("B") },
        { 2004, 1, 10, 15466, QStringLiteral("A") } });
    StatisticsDialog dialog(journal, env->preferences(), 2004);
    dialog.show();
    const QList<QStringList> rows = tableTexts(dialog);
    QCOMPARE(rows.at(1), january);
    QCOMPARE(rows.at(3), march);

    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(child<QPushButton>(dialog, "copyButton"), Qt::LeftButton);
    // Hands the copied text to LibreOffice as a file parted by tabs, in the language the numbers
    // were written in: the same cell is 28612,19 in Swedish and 28612.19 in English.
    const std::optional<SheetRows> cells = libreOfficeImport(
        QGuiApplication::clipboard()->text().toUtf8(), u'\t', swedish ? QLocale::Swedish : QLocale::English);
    QVERIFY(cells);
    QCOMPARE(cells->size(), 14);
    // Gives the value of each cell the import took as a number and "text" for the others. A number
    // that was read as text, for instance because of a grouping space, thus shows up as "text" and
    // fails the comparison.
    auto numbers = [&](int row) {
        QStringList values;
        for (const SheetCell &cell : cells->at(row))
            values.append(cell.type == u"float" ? cell.value : QStringLiteral("text"));
        return values;
    };
    // Imported values have a decimal point in both languages, so one set of expectations serves
    // both. The longest day is text because its cell also holds the date.
    QCOMPARE(numbers(1), (QStringList { "text", "2", "28612.19", "14306.1", "text", "71530.48" }));
    QCOMPARE(numbers(3), (QStringList { "text", "1", "3.25", "3.3", "text", "8.13" }));
    // The whole period, after the headings and twelve months: 28612.19 + 3.25 = 28615.44, over 3
    // days 9538.5, and times 2.5 it is 71538.6.
    QCOMPARE(numbers(13), (QStringList { "text", "3", "28615.44", "9538.5", "text", "71538.6" }));
}

// Reads the colours from rendered pixels, first with the palette the dialog starts with and then
// with one set while it is open.
void TestStatisticsDialog::chartFollowsThePalette()
{
    TestEnvironment env;
    const Journal journal = smallJournal();
    StatisticsDialog dialog(journal, env.preferences(), 2004);
    dialog.show();
    auto *chart = child<BarChart>(dialog, "statisticsChart");
    // March 2004, the year's longest bar.
    QCOMPARE(drawnAt(chart, chart->barRect(2).center()), dialog.palette().color(QPalette::Highlight));

    // The new colours are set on the dialog and not on the chart, so the chart has to pick them up
    // through Qt's passing of palettes from parent to child, and repaint.
    QPalette dark = dialog.palette();
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0xff, 0x80, 0x00));
    dialog.setPalette(dark);
    QCOMPARE(drawnAt(chart, chart->barRect(2).center()), QColor(0xff, 0x80, 0x00));
    // The top right corner, above December. That month has no distance, so no bar reaches the
    // point and the background colour shows.
    QCOMPARE(drawnAt(chart, QPoint(chart->width() - 2, 1)), QColor(0x20, 0x20, 0x20));
    // The names and values are drawn in the text colour.
    const QImage drawn = chart->grab().toImage();
    bool textColour = false;
    // Starts just below the bars, where the names stand, and stops at the first pixel of exactly
    // the text colour. The smoothed edges of letters are blends, so one fully covered pixel is
    // enough.
    for (int y = chart->barRect(2).bottom() + 2; y < drawn.height() && !textColour; ++y) {
        for (int x = 0; x < drawn.width() && !textColour; ++x)
            textColour = drawn.pixelColor(x, y) == QColor(0xee, 0xee, 0xee);
    }
    QVERIFY(textColour);

    // New bars after a change of period keep the colours.
    child<QRadioButton>(dialog, "allYearsRadio")->click();
    // By year, bar 1 is 2004, again the longest, so its middle is well inside the colour.
    QCOMPARE(drawnAt(chart, chart->barRect(1).center()), QColor(0xff, 0x80, 0x00));
}

void TestStatisticsDialog::chartNamesThinOutAndStayWhole()
{
    // Fifty-seven years side by side do not fit: every so many is named, whole, and the names
    // shown are spread over the whole axis.
    TestEnvironment env;
    QList<JournalDay> days;
    // One day a year, whose distance is the year minus 2000, so the text for screen readers below
    // can be foretold: 2044 has 44. From 2044 to 2100, both included, there are 57 years.
    for (qint16 year = 2100; year >= 2044; --year)
        days.append({ year, 6, 1, double(year - 2000), QStringLiteral("Office") });
    Journal journal;
    journal.setDays(days);
    StatisticsDialog dialog(journal, env.preferences(), 2100);
    dialog.resize(900, 500);
    dialog.show();
    child<QRadioButton>(dialog, "allYearsRadio")->click();
    auto *chart = child<BarChart>(dialog, "statisticsChart");
    QCOMPARE(chart->names().size(), 57);
    const QList<int> named = chart->namedBars();
    // Some names must be gone but more than three left; this also makes sure that named[0] and
    // named[1] exist for the step taken below.
    QVERIFY2(named.size() > 3 && named.size() < 57, qPrintable(QString::number(named.size())));
    QCOMPARE(named.front(), 0);
    const int every = named[1] - named[0];
    // The gaps must be equal, and the last name must lie less than one step from the end. With a
    // step of 5, for example, the names would be bars 0, 5, up to 55, and 55 + 5 passes 57.
    for (qsizetype i = 1; i < named.size(); ++i)
        QCOMPARE(named[i] - named[i - 1], every);
    QVERIFY(named.back() + every >= 57);
    // Each name shown has room for itself beside the next one shown.
    const QFontMetrics metrics(chart->font());
    // The distance between the middles of two neighbouring names, measured on the bars. It is
    // compared with the width of a four-digit year in the chart's own font.
    const int pitch = chart->barRect(every).center().x() - chart->barRect(0).center().x();
    QVERIFY(pitch > metrics.horizontalAdvance(QStringLiteral("2100")) * 0.85);
    // A wide chart names every year again.
    chart->setFixedWidth(57 * metrics.horizontalAdvance(QStringLiteral("00000")) * 2);
    QCOMPARE(chart->namedBars().size(), 57);
    // ...until a larger font makes the names too wide for their bars.
    QFont large = chart->font();
    large.setPointSizeF(large.pointSizeF() * 4);
    // The width stays as it was, so only the new font can make the names thin out; the chart has
    // to work out its names again when the font changes.
    chart->setFont(large);
    QVERIFY(chart->namedBars().size() < 57);
    // A screen reader hears every bar, whichever are named.
    QVERIFY(chart->accessibleDescription().startsWith(QStringLiteral("2044: 44; 2045: 45;")));
    QCOMPARE(chart->accessibleName(), QStringLiteral("Total"));
}

namespace {

// 2026: a business trip of 30 km and 11 private trips of 10 km on one day, and a day of 40
// without trips; 2025: 10 private trips of 10 km. Day distances in the unit, as stored.
Journal journalWithTrips(DistanceUnit unit)
{
    auto trips = [](int privateTrips, bool business) {
        QList<Trip> list;
        qint64 reading = 10000;
        // Readings are in tenths of a kilometre, so 300 is a trip of 30 km. The running reading is
        // moved on in the same statement that sets the end, so each trip starts where the one
        // before it ended.
        auto add = [&](TripKind kind, qint64 tenths) {
            Trip trip;
            trip.kind = kind;
            trip.startReading = reading;
            trip.endReading = reading += tenths;
            trip.purpose = QStringLiteral("Errand");
            list.append(trip);
        };
        if (business)
            add(TripKind::Business, 300);
        for (int i = 0; i < privateTrips; ++i)
            add(TripKind::Private, 100);
        return list;
    };
    JournalDay busy { 2026, 3, 2, 0, QStringLiteral("Trips") };
    busy.trips = trips(11, true);
    // Derived from the trips, so that day and trips agree: 300 + 11 * 100 = 1400 tenths, or 140
    // km. The distance of 0 given at first is only a placeholder until the trips are in.
    busy.distance = tripsDistance(busy.trips, unit);
    JournalDay earlier { 2025, 6, 1, 0, QStringLiteral("Trips") };
    earlier.trips = trips(10, false);
    earlier.distance = tripsDistance(earlier.trips, unit);
    Journal journal;
    journal.setDays(
        { { 2026, 3, 5, unit == DistanceUnit::Kilometre ? 40.0 : 4.0, QStringLiteral("Office") }, busy, earlier });
    return journal;
}

// Lists the marked cells as "row name/column heading", row by row. A cell counts as marked when
// the model gives it a background. One whose tooltip is empty or differs from its accessible
// description gets a suffix, so it can never match an expected entry.
QStringList markedCells(const StatisticsDialog &dialog)
{
    const QAbstractItemModel *model = child<QTableView>(dialog, "statisticsTable")->model();
    QStringList marked;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (!cell.data(Qt::BackgroundRole).isValid())
                continue;
            // A marked cell says why, to the mouse and to a screen reader alike.
            const QString note = cell.data(Qt::ToolTipRole).toString();
            const bool told = !note.isEmpty() && note == cell.data(Qt::AccessibleDescriptionRole).toString();
            marked.append(model->index(row, 0).data().toString() + u'/'
                + model->headerData(column, Qt::Horizontal).toString() + (told ? "" : " without a note"));
        }
    }
    return marked;
}

} // namespace

// The year 2026 adds up as 30 business + 110 private + 40 without trips = 180 over 2 days, average
// 90.0. A year without any day lacking trips leaves that column blank, while a kind of trip that
// did not occur shows 0. The Swedish row is the same driving in mil, a tenth of each distance,
// with the limits in the notes converted as well.
void TestStatisticsDialog::totalsByKindAndCompanyCarLimits_data()
{
    QTest::addColumn<bool>("swedish");
    QTest::addColumn<QList<QStringList>>("allYears");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("notes");

    QTest::newRow("km") << false
                        << QList<QStringList> { { "Year", "Days driven", "Total (km)", "Business (km)", "Private (km)",
                                                    "Commute (km)", "Without trips (km)", "Private trips",
                                                    "Average per day (km)", "Longest day (km)" },
                               { "2025", "1", "100", "0", "100", "0", "", "10", "100.0", "100 (2025-06-01)" },
                               { "2026", "2", "180", "30", "110", "0", "40", "11", "90.0", "140 (2026-03-02)" },
                               { "Whole period", "3", "280", "30", "210", "0", "40", "21", "93.3",
                                   "140 (2026-03-02)" } }
                        << QStringList { "2026/Business (km)", "2026/Private (km)", "2026/Private trips" }
                        << "2026: 11 private trips, more than 10\n2026: 110 km of private driving, more than 100 km\n"
                           "2026: 30 km of business driving, 30 km or more";
    QTest::newRow("mil, Swedish")
        << true
        << QList<QStringList> { { "År", "Körda dagar", "Totalt (mil)", "Tjänst (mil)", "Privat (mil)", "Pendling (mil)",
                                    "Utan resor (mil)", "Privata resor", "Medel per dag (mil)", "Längsta dag (mil)" },
               { "2025", "1", "10", "0", "10", "0", "", "10", "10,0", "10 (2025-06-01)" },
               { "2026", "2", "18", "3", "11", "0", "4", "11", "9,0", "14 (2026-03-02)" },
               { "Hela perioden", "3", "28", "3", "21", "0", "4", "21", "9,3", "14 (2026-03-02)" } }
        << QStringList { "2026/Tjänst (mil)", "2026/Privat (mil)", "2026/Privata resor" }
        << "2026: 11 privata resor, fler än 10\n2026: 11 mil privat körning, mer än 10 mil\n"
           "2026: 3 mil tjänstekörning, 3 mil eller mer";
}

void TestStatisticsDialog::totalsByKindAndCompanyCarLimits()
{
    QFETCH(bool, swedish);
    QFETCH(QList<QStringList>, allYears);
    QFETCH(QStringList, marked);
    QFETCH(QString, notes);
    std::unique_ptr<TestEnvironment> env;
    if (swedish) {
        env = std::make_unique<TestEnvironment>(QLocale(QLocale::Swedish, QLocale::Sweden));
        env->startWith(QStringLiteral("mil"), Language::Swedish);
    } else {
        env = std::make_unique<TestEnvironment>();
    }
    // 2026 passes each limit by its smallest step; 2025 stays exactly at the private ones.
    env->preferences().setPrivateDistanceLimitKm(100);
    env->preferences().setBusinessDistanceThresholdKm(30);
    const Journal journal = journalWithTrips(swedish ? DistanceUnit::SwedishMile : DistanceUnit::Kilometre);
    StatisticsDialog dialog(journal, env->preferences(), 2026);
    dialog.show();
    auto *label = child<QPlainTextEdit>(dialog, "companyCarNotes");

    // One year's months: only the whole year is marked, and the months split by kind.
    const QList<QStringList> months = tableTexts(dialog);
    // Columns 3 to 7 are business, private, commute, without trips and the number of private
    // trips. All days of 2026 are in March, so that month must equal the year's row in the other
    // table.
    QCOMPARE(months.at(3).mid(3, 5), allYears.at(2).mid(3, 5));
    // January has no days, and its split is blank instead of 0.
    QCOMPARE(months.at(1).mid(3, 5), (QStringList { "", "", "", "", "" }));
    QCOMPARE(markedCells(dialog).size(), 3);
    // Marks are listed from the top row down, so when the first one is in the last row, the other
    // two are as well.
    QVERIFY(markedCells(dialog).first().startsWith(months.last().first() + u'/'));
    QCOMPARE(label->toPlainText(), notes);
    QVERIFY(label->isVisible());
    // A screen reader reads the notes, not only the label's name.
    QAccessibleInterface *readout = QAccessible::queryAccessibleInterface(label);
    QVERIFY(readout);
    QCOMPARE(readout->text(QAccessible::Description), notes);

    QTest::mouseClick(child<QRadioButton>(dialog, "allYearsRadio"), Qt::LeftButton);
    QCOMPARE(tableTexts(dialog), allYears);
    QCOMPARE(markedCells(dialog), marked);
    QCOMPARE(label->toPlainText(), notes);

    // An interval is not a year: nothing is marked.
    QTest::mouseClick(child<QRadioButton>(dialog, "intervalRadio"), Qt::LeftButton);
    // The interval begins in 2026, whose driving passes the limits, so the missing marks come from
    // the kind of period and not from the distances.
    QVERIFY(markedCells(dialog).isEmpty());
    QVERIFY(!label->isVisible());

    // 2025 alone stays at its limits.
    QTest::mouseClick(child<QRadioButton>(dialog, "yearRadio"), Qt::LeftButton);
    auto *years = child<QComboBox>(dialog, "yearCombo");
    // Looks the year up by the number stored with the item, so the test does not depend on its
    // place in the list.
    years->setCurrentIndex(years->findData(2025));
    QVERIFY(markedCells(dialog).isEmpty());
    QVERIFY(!label->isVisible());
}

// A vehicle adds three columns for the odometer and three for the money, here without a currency
// in the headings because none is stored. The expected amounts follow from the distances since
// March: 2004 has 1014 * 3 = 3042.00 paid, 1014 * 2.5 = 2535.00 tax-free and the rest, 507.00,
// taxable.
void TestStatisticsDialog::vehicleReadingsAndRates()
{
    TestEnvironment env;
    Journal journal = smallJournal();
    // The odometer shows 1100 km in 2004, the days 1054; the employer pays 3.00 kr/km from March
    // 2004, 2.50 of it tax-free, and nothing before.
    Vehicle vehicle;
    vehicle.registration = QStringLiteral("ABC 123");
    // Readings in tenths of a kilometre at the start and end of the year: 1 000 and 2 100 km in
    // the table. The difference of 1100 less the 1054 in the journal leaves 46 not accounted for.
    vehicle.years = { { 2004, 10000, 21000 } };
    vehicle.rates = { { QDate(2004, 3, 1), Vehicle::Kind::OwnCar, std::nullopt, 3, 2.5 } };
    journal.setVehicle(vehicle);
    StatisticsDialog dialog(journal, env.preferences(), 2004);
    dialog.show();
    QTest::mouseClick(child<QRadioButton>(dialog, "allYearsRadio"), Qt::LeftButton);
    // The rate has no end, so it also covers 2005: 7 * 3 = 21.00. Years without readings leave the
    // three odometer cells blank, as does the whole period, whereas driving before the first rate
    // shows 0.00.
    QCOMPARE(tableTexts(dialog),
        (QList<QStringList> {
            { "Year", "Days driven", "Total (km)", "Average per day (km)", "Longest day (km)", "1 January (km)",
                "31 December (km)", "Not in the journal (km)", "Amount", "Tax-free", "Taxable" },
            { "2003", "1", "20", "20.0", "20 (2003-12-31)", "", "", "", "0.00", "0.00", "0.00" },
            { "2004", "4", "1 054", "263.5", "1000 (2004-03-31)", "1 000", "2 100", "46", "3 042.00", "2 535.00",
                "507.00" },
            { "2005", "1", "7", "7.0", "7 (2005-02-01)", "", "", "", "21.00", "17.50", "3.50" },
            { "Whole period", "6", "1 081", "180.2", "1000 (2004-03-31)", "", "", "", "3 063.00", "2 552.50",
                "510.50" } }));

    // One year's months: the year's readings in its whole-period row, each month's amount.
    QTest::mouseClick(child<QRadioButton>(dialog, "yearRadio"), Qt::LeftButton);
    const QList<QStringList> months = tableTexts(dialog);
    // mid(5) skips the name and the four columns that are there without a vehicle. January was
    // driven, 40 km, but before the rate began, so its amounts are 0.00.
    QCOMPARE(months.at(1).mid(5), (QStringList { "", "", "", "0.00", "0.00", "0.00" }));
    // The readings belong to the year and not to a month, so March leaves them blank and only its
    // amounts are filled.
    QCOMPARE(months.at(3).mid(5), (QStringList { "", "", "", "3 042.00", "2 535.00", "507.00" }));
    QCOMPARE(months.last().mid(5), (QStringList { "1 000", "2 100", "46", "3 042.00", "2 535.00", "507.00" }));
}

// Makes the main function that runs the tests, with a QApplication, which widgets need. The moc
// output is included because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestStatisticsDialog)
#include "tst_statisticsdialog.moc"

// Windows open within the screen: a 1600 x 900 screen at scale 1.5 (1067 x 600 to the program),
// with the usual font and a larger one.
#include "common/modaldialogdriver.h"
#include "common/testsupport.h"

#include "document/journaldocument.h"
#include "gui/dialogs/aboutdialog.h"
#include "gui/dialogs/checkjournaldialog.h"
#include "gui/dialogs/copydaydialog.h"
#include "gui/dialogs/csvmappingdialog.h"
#include "gui/dialogs/daydialog.h"
#include "gui/dialogs/employeedialog.h"
#include "gui/dialogs/historydialog.h"
#include "gui/dialogs/importpreviewdialog.h"
#include "gui/dialogs/mergedialog.h"
#include "gui/dialogs/placesdialog.h"
#include "gui/dialogs/printintervaldialog.h"
#include "gui/dialogs/ratesdialog.h"
#include "gui/dialogs/restoredialog.h"
#include "gui/dialogs/settingsdialog.h"
#include "gui/dialogs/statisticsdialog.h"
#include "gui/dialogs/triptablemodel.h"
#include "gui/dialogs/vehicledialog.h"
#include "gui/main/mainwindow.h"
#include "journal/journal.h"
#include "journal/journalmerge.h"
#include "journal/odometeryears.h"
#include "journal/trip.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Takes whole kilometres and stores tenths, so 1000 becomes 10000. The long purpose and company
// texts make the table columns ask for much width.
Trip trip(qint64 startKm, qint64 endKm, const QString &from, const QString &to, TripKind kind)
{
    return Trip { QTime(8, 0), kind, startKm * 10, endKm * 10, from, to, QStringLiteral("Customer visit and delivery"),
        QStringLiteral("AB Västerås Mekaniska Verkstad") };
}

// Years of days with trips of every kind: the statistics table gets all its columns.
Journal busyJournal()
{
    // Gives 84 days, the 3rd of each month for seven years, each with one business trip of 120 km
    // and one private trip of 15 km. The odometer runs on without a gap from 1000 to 12340 km.
    Journal journal;
    qint64 km = 1000;
    for (int year = 2020; year <= 2026; ++year)
        for (int month = 1; month <= 12; ++month) {
            const QList<Trip> trips { trip(km, km + 120, QStringLiteral("Västerås, Stora Gatan 14"),
                                          QStringLiteral("Eskilstuna, Kungsgatan 3"), TripKind::Business),
                trip(km + 120, km + 135, QStringLiteral("Eskilstuna, Kungsgatan 3"), QStringLiteral("Home"),
                    TripKind::Private) };
            // Must equal the length of the two trips together, 120 + 15, or the next day would not
            // start where this one ended.
            km += 135;
            journal.add(JournalDay { qint16(year), qint16(month), 3, tripsDistance(trips, DistanceUnit::Kilometre),
                tripsRoute(trips), trips });
        }
    return journal;
}

// Text for a failed check, such as "window at 0,0 size 1100x580 on 1067x600", where the width is
// what does not fit.
QString placed(const QWidget &window)
{
    const QRect room = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    return QStringLiteral("window at %1,%2 size %3x%4 on %5x%6")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(room.width())
        .arg(room.height());
}

// Compares the frame, title bar included, with the part of the screen left free for windows. A
// window that fills that area exactly still counts as inside. Ask only once the window is shown,
// since its frame is not settled before.
bool withinScreen(const QWidget &window)
{
    return window.screen()->availableGeometry().contains(window.frameGeometry());
}

} // namespace

// Qt Test calls init() before and cleanup() after each data row, so a row that enlarges the
// application font does not affect the next one.
class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { QApplication::setFont(m_usualFont); }
    void statisticsWithinTheScreen_data();
    void statisticsWithinTheScreen();
    void tripTableFitsTheDialog_data();
    void tripTableFitsTheDialog();
    void everyWindowWithinTheScreen_data();
    void everyWindowWithinTheScreen();

private:
    // Call it before making the window under test, so that the window works out its size in the
    // row's font.
    void useFont();
    // Taken in init() and put back by cleanup(); useFont() builds the larger font from it, so only
    // the size differs.
    QFont m_usualFont;
};

void TestWindowFit::init()
{
    // The application has its usual font whenever this runs, because cleanup() has undone any
    // larger one, so a larger font is never stored here.
    if (m_usualFont == QFont())
        m_usualFont = QApplication::font();
    // 1600 / 1.5 rounds to 1067 and 900 / 1.5 is 600. On a screen of another size the fit checks
    // would prove nothing, and a failure here keeps the test function from running.
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1067, 600));
}

void TestWindowFit::useFont()
{
    // QFETCH reads from the current data row, so each test that calls this needs a points column
    // of type double.
    QFETCH(double, points);
    // Zero stands for the usual font. It must not reach setPointSizeF(), which accepts only sizes
    // above zero.
    if (points > 0) {
        QFont larger = m_usualFont;
        larger.setPointSizeF(points);
        QApplication::setFont(larger);
    }
}

void TestWindowFit::statisticsWithinTheScreen_data()
{
    QTest::addColumn<double>("points");
    QTest::newRow("usual font") << 0.0;
    QTest::newRow("larger font") << 13.0;
}

void TestWindowFit::statisticsWithinTheScreen()
{
    useFont();
    TestEnvironment env;
    // The journal and the environment are declared before the dialog and so are destroyed after
    // it.
    const Journal journal = busyJournal();
    StatisticsDialog dialog(journal, env.preferences(), 2026);
    dialog.show();
    // The window has to be on the screen before it is measured, and show() alone does not wait for
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY2(withinScreen(dialog), qPrintable(placed(dialog)));
    // The table can still show each column: it scrolls where the window is narrow.
    auto *table = dialog.findChild<QTableView *>();
    QVERIFY(table);
    QVERIFY(table->width() > 0 && table->isVisible());
}

void TestWindowFit::tripTableFitsTheDialog_data()
{
    QTest::addColumn<double>("points");
    QTest::newRow("usual font") << 0.0;
    QTest::newRow("larger font") << 13.0;
}

void TestWindowFit::tripTableFitsTheDialog()
{
    useFont();
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    JournalDocument document { QString() };
    document.mutableJournal() = busyJournal();
    // The date must be one that busyJournal() fills, the 3rd of a month. For another date
    // value_or() would give an empty day, without the long places this test is about.
    const JournalDay day = document.journal().day(2026, 5, 3).value_or(JournalDay {});
    DayDialog dialog(document, DayDialog::Mode::Edit, env.preferences());
    // This text stays, and fails the test, if the driver never gets to its function.
    QString problem = QStringLiteral("the dialog did not open");
    // Faults are collected in a string and checked after the dialog has closed. A failing QVERIFY
    // in here would return from the function before reject() and leave the dialog open.
    ModalDialogDriver driver([&](QDialog *shown) {
        problem.clear();
        if (!withinScreen(*shown))
            problem = placed(*shown);
        auto *view = shown->findChild<QTableView *>(QStringLiteral("tripView"));
        // Every column in sight without scrolling sideways; the long places are cut short and
        // their whole text is the tool tip.
        if (view->horizontalScrollBar()->maximum() > 0)
            problem += QStringLiteral(" the trip table scrolls sideways");
        // The first trip's starting place. The display text must be the whole place as well, since
        // shortening belongs to the drawing and not to the model's data.
        const QModelIndex place = view->model()->index(0, TripTableModel::FromColumn);
        if (place.data(Qt::ToolTipRole).toString() != place.data().toString())
            problem += QStringLiteral(" no tool tip on the place");
        // Closes the dialog without saving, which lets showMeNow() return.
        shown->reject();
    });
    dialog.showMeNow(day.year, day.month, day.day, day.distance, day.route, day.trips);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Makes one of the program's windows, on the journal, for the preferences given.
using WindowMaker = std::function<std::unique_ptr<QWidget>(JournalDocument &, Preferences &)>;
// Test data columns carry their values by metatype, so the function type is declared as one. The
// macro specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(WindowMaker)

void TestWindowFit::everyWindowWithinTheScreen_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<double>("points");
    // The rows hold functions, not windows, because a window has to be made later, in the row's
    // own font and on its own document. Each function returns the window as a QWidget, whose
    // virtual destructor deletes the real type.
    const QList<std::pair<const char *, WindowMaker>> windows {
        { "main window",
            [](JournalDocument &document, Preferences &preferences) -> std::unique_ptr<QWidget> {
                return std::make_unique<MainWindow>(document, preferences);
            } },
        { "settings",
            [](JournalDocument &, Preferences &preferences) -> std::unique_ptr<QWidget> {
                return std::make_unique<SettingsDialog>(preferences);
            } },
        { "employee",
            [](JournalDocument &, Preferences &preferences) -> std::unique_ptr<QWidget> {
                return std::make_unique<EmployeeDialog>(preferences);
            } },
        { "print interval",
            [](JournalDocument &document, Preferences &preferences) -> std::unique_ptr<QWidget> {
                return std::make_unique<PrintIntervalDialog>(document.journal(), preferences);
            } },
        { "check journal",
            [](JournalDocument &document, Preferences &preferences) -> std::unique_ptr<QWidget> {
                return std::make_unique<CheckJournalDialog>(document.journal(), preferences);
            } },
        { "history",
            [](JournalDocument &, Preferences &preferences) -> std::unique_ptr<QWidget> {
                return std::make_unique<HistoryDialog>(QList<HistoryEntry> {}, preferences);
            } },
        { "restore",
            [](JournalDocument &, Preferences &preferences) -> std::unique_ptr<QWidget> {
                return std::make_unique<RestoreDialog>(QList<BackupSummary> {}, preferences);
            } },
        { "vehicle",
            [](JournalDocument &document, Preferences &preferences) -> std::unique_ptr<QWidget> {
                // busyJournal() sets no vehicle, so the vehicle fields are blank and the content
                // comes from the journal's yearly readings.
                return std::make_unique<VehicleDialog>(document.journal().vehicle(),
                    odometerYears(document.journal(), DistanceUnit::Kilometre), preferences);
            } },
        { "about",
            [](JournalDocument &, Preferences &preferences) -> std::unique_ptr<QWidget> {
                return std::make_unique<AboutDialog>(preferences);
            } },
        { "merge",
            [](JournalDocument &document, Preferences &preferences) -> std::unique_ptr<QWidget> {
                // Every day changed differently on both sides: a conflict for each.
                QList<JournalDay> ours = document.journal().days();
                // Both lists are copies, so the journal's own days stay as they were and serve as
                // the common base of the merge. All 84 days then differ on the two sides.
                QList<JournalDay> theirs = ours;
                for (JournalDay &day : ours)
                    day.route += QStringLiteral(" here");
                for (JournalDay &day : theirs)
                    day.route += QStringLiteral(" there");
                return std::make_unique<MergeDialog>(
                    mergeJournals(document.journal().days(), ours, theirs), preferences);
            } },
        { "import preview",
            [](JournalDocument &document, Preferences &preferences) -> std::unique_ptr<QWidget> {
                // A year of trips to add, one for each day the journal holds.
                ImportSource source { QStringLiteral("year.gpx"), {}, true };
                // Each day is copied by value and moved a century on, 2020 to 2120 for example, so
                // no date meets one already in the journal.
                for (JournalDay day : document.journal().days()) {
                    day.year += 100;
                    source.result.days.append(day);
                }
                // Kept in a variable because the sources must be added before the window is handed
                // over to be shown.
                auto dialog = std::make_unique<ImportPreviewDialog>(document.journal(), preferences, nullptr);
                dialog->addSources({ source });
                return dialog;
            } },
        { "CSV columns",
            [](JournalDocument &, Preferences &preferences) -> std::unique_ptr<QWidget> {
                QByteArray bytes = "Date,Time,Odometer start,Odometer end,Distance,From,To,Purpose,Kind,Visited\n";
                for (int i = 0; i < 60; ++i)
                    bytes
                        += "2026-01-05,08:00,12345,12400,5.5,A long way from home,Somewhere far away,Work,B,Bexmark\n";
                const CsvMapping::Sample sample = CsvMapping::sample(bytes, 50);
                // The opening column mapping is guessed from the same sample that the dialog is
                // given.
                return std::make_unique<CsvMappingDialog>(
                    QStringLiteral("log.csv"), sample, CsvMapping::guess(sample), preferences);
            } },
        { "places",
            [](JournalDocument &, Preferences &preferences) -> std::unique_ptr<QWidget> {
                QList<Place> places;
                // Thirty places that differ only in the number at the end of the name, for a long
                // list with wide texts.
                for (int i = 0; i < 30; ++i)
                    places.append(Place { QStringLiteral("AB Västerås Mekaniska Verkstad %1").arg(i),
                        QStringLiteral("Stora Gatan 14, 722 12 Västerås"), 59.6099, 16.5448 });
                return std::make_unique<PlacesDialog>(places, preferences);
            } },
        { "copy day",
            [](JournalDocument &, Preferences &preferences) -> std::unique_ptr<QWidget> {
                return std::make_unique<CopyDayDialog>(
                    QStringLiteral("2026-05-03 Västerås, Stora Gatan 14 – Eskilstuna, Kungsgatan 3"), QDate(2026, 5, 4),
                    preferences);
            } },
        { "rates",
            [](JournalDocument &, Preferences &preferences) -> std::unique_ptr<QWidget> {
                QList<Vehicle::Rate> rates;
                // Twelve rates, one from 1 January of each year.
                for (int year = 2015; year <= 2026; ++year)
                    rates.append({ QDate(year, 1, 1), Vehicle::Kind::BenefitCar, Vehicle::Fuel::Electric, 0.95, 0.95 });
                return std::make_unique<RatesDialog>(rates, preferences);
            } },
    };
    // Two rows for each of the 15 windows, with tags such as "merge, larger font". Each row keeps
    // its own copy of the function, so the list may go when this returns.
    for (const auto &[name, make] : windows) {
        QTest::addRow("%s, usual font", name) << make << 0.0;
        QTest::addRow("%s, larger font", name) << make << 13.0;
    }
}

// Each window opens within the screen with a journal of several years of trips.
void TestWindowFit::everyWindowWithinTheScreen()
{
    QFETCH(WindowMaker, make);
    useFont();
    TestEnvironment env;
    env.preferences().setTripsEnabled(true);
    JournalDocument document { QString() };
    document.mutableJournal() = busyJournal();
    // Made only after the font, the preferences and the journal are in place, since the window may
    // use any of them as it is built. It is also declared last, so it is destroyed before the
    // document and preferences it was given.
    const std::unique_ptr<QWidget> window = make(document, env.preferences());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY2(withinScreen(*window), qPrintable(placed(*window)));
}

// Replaces QTEST_MAIN because the platform and the scale have to be set before the application
// object exists; Qt reads both while that is constructed.
int main(int argc, char *argv[])
{
    // One screen of 1600 x 900 pixels at scale 1.5.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" RV_SCREEN_CONFIG);
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    // Made after the application, because its QFont member needs one to exist.
    TestWindowFit test;
    // The result is the number of failed tests, so the process ends with zero only when none
    // failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfit.moc"

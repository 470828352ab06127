// The main window's size and place, kept for each arrangement of screens: a laptop of 1600 x 900
// with a monitor of 1280 x 1024 to its right.
#include "common/testsupport.h"
#include "mainwindowtesting.h"

#include "gui/main/mainwindow.h"
#include "gui/windowfit.h"

#include <QFile>
#include <QScreen>
#include <QtTest>

using namespace MainWindowTesting;

namespace {

const QRect laptop(0, 0, 1600, 900);
const QRect monitor(1600, 0, 1280, 1024);

QByteArray geometryAt(const QRect &place)
{
    QWidget window;
    window.setGeometry(place);
    return window.saveGeometry();
}

bool withinAScreen(const QWidget &window)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
        [&](const QScreen *screen) { return screen->availableGeometry().contains(window.frameGeometry()); });
}

} // namespace

class TestWindowPlace : public QObject
{
    Q_OBJECT

private slots:
    void fittedFrame_data();
    void fittedFrame();
    void arrangementNamesEachScreen();
    void placeKeptForEachArrangement();
    void windowBackOnTheMonitorItWasClosedOn();
    void placeOnAScreenGoneIsFitted();
};

void TestWindowPlace::fittedFrame_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("within the laptop") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
    QTest::newRow("within the monitor") << QRect(1700, 50, 1000, 900) << QRect(1700, 50, 1000, 900);
    QTest::newRow("off the monitor's right edge") << QRect(2600, 100, 800, 600) << QRect(2080, 100, 800, 600);
    QTest::newRow("on a screen gone") << QRect(5000, -300, 800, 600) << QRect(2080, 0, 800, 600);
    QTest::newRow("larger than the laptop") << QRect(0, 0, 1700, 1000) << QRect(0, 0, 1600, 900);
    QTest::newRow("mostly on the monitor") << QRect(1400, 100, 600, 400) << QRect(1600, 100, 600, 400);
}

void TestWindowPlace::fittedFrame()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, fitted);
    QCOMPARE(WindowFit::fittedFrame(frame, { laptop, monitor }), fitted);
    QCOMPARE(WindowFit::fittedFrame(frame, {}), frame);
}

void TestWindowPlace::arrangementNamesEachScreen()
{
    QCOMPARE(WindowFit::screenArrangement(), QStringLiteral("1600x900+0+0,1280x1024+1600+0"));
}

void TestWindowPlace::placeKeptForEachArrangement()
{
    TestEnvironment env;
    Preferences &preferences = env.preferences();
    preferences.setMainWindowGeometry("alone", QStringLiteral("1600x900+0+0"));
    preferences.setMainWindowGeometry("docked", QStringLiteral("1600x900+0+0,1280x1024+1600+0"));
    QCOMPARE(preferences.mainWindowGeometry(QStringLiteral("1600x900+0+0")), "alone");
    QCOMPARE(preferences.mainWindowGeometry(QStringLiteral("1600x900+0+0,1280x1024+1600+0")), "docked");
    // An arrangement never seen takes the place saved last.
    QCOMPARE(preferences.mainWindowGeometry(QStringLiteral("1920x1080+0+0")), "docked");
    QCOMPARE(preferences.mainWindowGeometry(), "docked");
    // Window places are state, not settings: none is written to the settings file.
    QFile settings(env.settingsFile());
    QVERIFY(!settings.exists() || (settings.open(QIODevice::ReadOnly) && !settings.readAll().contains("Geometry")));
}

void TestWindowPlace::windowBackOnTheMonitorItWasClosedOn()
{
    TestEnvironment env;
    env.writeDataFile(journalLines());
    const QRect place(1800, 100, 900, 700);
    {
        LoadedJournal loaded(env.dataFile());
        MainWindow window(loaded.document, env.preferences());
        window.show();
        window.setGeometry(place);
        QVERIFY(window.close());
    }
    // The laptop alone in between: its own place, which leaves the monitor's as it was.
    env.preferences().setMainWindowGeometry(geometryAt(QRect(10, 10, 700, 500)), QStringLiteral("1600x900+0+0"));
    LoadedJournal loaded(env.dataFile());
    MainWindow window(loaded.document, env.preferences());
    window.show();
    QCOMPARE(window.geometry(), place);
    QCOMPARE(window.screen()->name(), QStringLiteral("monitor"));
}

void TestWindowPlace::placeOnAScreenGoneIsFitted()
{
    // Saved last beside a screen that is not there now, in an arrangement without a place of
    // its own: brought whole onto a screen that is.
    TestEnvironment env;
    env.writeDataFile(journalLines());
    env.preferences().setMainWindowGeometry(
        geometryAt(QRect(4000, 200, 1400, 1000)), QStringLiteral("1600x900+0+0,2560x1440+1600+0"));
    LoadedJournal loaded(env.dataFile());
    MainWindow window(loaded.document, env.preferences());
    window.show();
    const QRect frame = window.frameGeometry();
    QVERIFY2(withinAScreen(window),
        qPrintable(QStringLiteral("window at %1,%2 size %3x%4 min %5")
                       .arg(frame.x())
                       .arg(frame.y())
                       .arg(frame.width())
                       .arg(frame.height())
                       .arg(window.minimumSizeHint().height())));
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" RV_SCREEN_CONFIG);
    QApplication app(argc, argv);
    TestWindowPlace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplace.moc"

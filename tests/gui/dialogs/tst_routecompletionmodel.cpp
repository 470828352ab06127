/*
 * Real key presses go into a line edit whose completer draws on a RouteCompletionModel, and the
 * tests read back what the popup offers and what a choice inserts. A small journal is turned into
 * RouteCompletions, the model serves those, and the completer filters them by the typed text. Each
 * run builds a new fixture and must show it successfully before typing. Replacing the completions
 * of a model already in use is covered last.
 */
#include "gui/dialogs/routecompletionmodel.h"
#include "journal/journal.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// The popup shows just the first line, "Warehouse", while matching and insertion use the whole
// text. Only the second line contains "dep" and "via".
const QString warehouse = QStringLiteral("Warehouse\nvia the depot");

// Office-Customer is used most but never holds "dep"; Office-Depot-Site is the most used route
// that does, and its newest day has no distance.
Journal fixtureJournal()
{
    const auto day = [](int month, int dayOfMonth, double distance, const QString &route) {
        return JournalDay { 2004, qint16(month), qint16(dayOfMonth), distance, route };
    };
    const QString customer = QStringLiteral("Office-Customer");
    const QString depot = QStringLiteral("Office-Depot-Site");
    Journal journal;
    // Days run newest first, from 20 down to 9 March. Office-Customer occurs 5 times,
    // Office-Depot-Site 3, the warehouse route 2 and Home-DEPOT once. Home-DEPOT is newer than the
    // other two "dep" routes yet expected after them, so use outranks recency.
    journal.setDays({ day(3, 20, 8, customer), day(3, 19, -2, QStringLiteral("Home-DEPOT")), day(3, 18, 8, customer),
        day(3, 17, -2, depot), day(3, 16, 14.5, depot), day(3, 15, 31, warehouse), day(3, 14, 8, customer),
        day(3, 13, 12, depot), day(3, 12, 8, customer), day(3, 11, 29, warehouse), day(3, 10, 8, customer),
        day(3, 9, 5, QString()) });
    return journal;
}

// A route box stand-in in a window of its own, with the route completer attached and focus.
struct Fixture {
    // Declaration order matters: the window is built first because the others take it as parent,
    // and the model before the tester that watches it. The window owns the heap objects and, being
    // destroyed last, deletes the model only after the tester is gone.
    QWidget window;
    QLineEdit *edit = new QLineEdit(&window);
    RouteCompletionModel *model = new RouteCompletionModel(RouteCompletions(fixtureJournal()), &window);
    // It rechecks the model whenever the model signals a change, and reports a breach as a failure
    // of the running test.
    QAbstractItemModelTester tester { model, QAbstractItemModelTester::FailureReportingMode::QtTest };
    QCompleter *completer = new QCompleter(&window);

    Fixture()
    {
        (new QVBoxLayout(&window))->addWidget(edit);
        configureRouteCompleter(*completer, model);
        edit->setCompleter(completer);
    }
    // Returns false instead of verifying here, since a failed QVERIFY would leave only this
    // helper; callers wrap the call in QVERIFY. Focus is essential: a line edit connects to its
    // completer's activated signal on gaining focus, and without that a choice would not reach its
    // text.
    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit->setFocus();
        return edit->hasFocus();
    }
    // The first lines the popup offers, top to bottom; empty when it is not shown.
    QStringList offered() const
    {
        QStringList lines;
        if (!completer->popup()->isVisible())
            return lines;
        // This is the completer's filtered model, not the full RouteCompletionModel, so its rows
        // are just the matches.
        const QAbstractItemModel *shown = completer->popup()->model();
        for (int row = 0; row < shown->rowCount(); ++row)
            lines.append(shown->index(row, 0).data(Qt::DisplayRole).toString());
        return lines;
    }
};

} // namespace

class TestRouteCompletionModel : public QObject
{
    Q_OBJECT

private slots:
    void offeredAsTyped_data();
    void offeredAsTyped();
    void choosing_data();
    void choosing();
    void newCompletionsReplaceOld();
};

void TestRouteCompletionModel::offeredAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");

    const QStringList dep { "Office-Depot-Site", "Warehouse", "Home-DEPOT" };
    QTest::newRow("dep") << "dep" << dep;
    QTest::newRow("any case") << "DeP" << dep;
    // The match may start inside a word and run across the hyphen. Home-DEPOT and the warehouse
    // route end at "depot", so they drop out.
    QTest::newRow("inside a word") << "epot-s" << QStringList { "Office-Depot-Site" };
    QTest::newRow("most used first") << "office" << QStringList { "Office-Customer", "Office-Depot-Site" };
    QTest::newRow("later line matches") << "via" << QStringList { "Warehouse" };
    QTest::newRow("nothing matches") << "xyz" << QStringList {};
}

void TestRouteCompletionModel::offeredAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    Fixture f;
    QVERIFY(f.show());
    QTest::keyClicks(f.edit, typed);
    // Polls, since the popup may appear a little after the keys. For "xyz" a hidden popup counts
    // as the empty list.
    QTRY_COMPARE(f.offered(), offered);
}

void TestRouteCompletionModel::choosing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("route");
    QTest::addColumn<double>("lastDistance");

    // One Down reaches the first row. The route's newest day, 17 March, holds -2 and is passed
    // over, so 14.5 from 16 March is expected.
    QTest::newRow("first offered") << "dep" << 1 << "Office-Depot-Site" << 14.5;
    // Two Downs reach the second row; 31 is from 15 March, the newer of its two days.
    QTest::newRow("line breaks inserted whole") << "dep" << 2 << warehouse << 31.0;
    QTest::newRow("never a distance") << "home" << 1 << "Home-DEPOT" << noDistance;
}

void TestRouteCompletionModel::choosing()
{
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QString, route);
    QFETCH(double, lastDistance);
    Fixture f;
    QVERIFY(f.show());
    // The signal is overloaded for text and index; the index version is needed to read the route
    // and distance roles.
    QSignalSpy chosen(f.completer, qOverload<const QModelIndex &>(&QCompleter::activated));
    QTest::keyClicks(f.edit, typed);
    QTRY_VERIFY(f.completer->popup()->isVisible());
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(f.completer->popup(), Qt::Key_Down);
    QTest::keyClick(f.completer->popup(), Qt::Key_Return);

    QCOMPARE(chosen.size(), 1);
    // The first argument of the first signal. Its roles are read directly, so they must come
    // through the completer's filtering.
    const QModelIndex index = chosen.front().front().value<QModelIndex>();
    QCOMPARE(index.data(RouteCompletionModel::RouteRole).toString(), route);
    QCOMPARE(index.data(Qt::EditRole).toString(), route);
    QCOMPARE(index.data(RouteCompletionModel::LastDistanceRole).toDouble(), lastDistance);
    QCOMPARE(f.edit->text(), route);
    QVERIFY(!f.completer->popup()->isVisible());
}

void TestRouteCompletionModel::newCompletionsReplaceOld()
{
    Fixture f;
    QVERIFY(f.show());
    Journal journal;
    journal.setDays({ JournalDay { 2005, 1, 2, 3, QStringLiteral("Depot-North") } });
    // The old routes would match "dep" too, so any left over would show up in the offered list.
    f.model->setCompletions(RouteCompletions(journal));
    QTest::keyClicks(f.edit, QStringLiteral("dep"));
    QTRY_COMPARE(f.offered(), QStringList { "Depot-North" });

    // Without this the next keys would make "depdep", which matches nothing whatever the model
    // holds.
    f.edit->clear();
    f.model->setCompletions(RouteCompletions());
    QTest::keyClicks(f.edit, QStringLiteral("dep"));
    QCOMPARE(f.offered(), QStringList {});
}

QTEST_MAIN(TestRouteCompletionModel)
#include "tst_routecompletionmodel.moc"

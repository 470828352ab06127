/*
 * Checks how a month's days become table cells: the date as year-month-day, the distance in the
 * default locale's format, the route on one line and cut to a fixed length, while the model keeps
 * each day unchanged. The columns test takes its cases from its data function and sets the default
 * locale before it fills a model; cleanup puts US English back. No window is needed, so it runs
 * without a GUI application.
 */
#include "gui/main/daylistmodel.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QtTest>

// Lets a JournalDay be stored in a test data column and fetched again.
Q_DECLARE_METATYPE(JournalDay)

// The days of a month as rows of date, distance and route.
class TestDayListModel : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each data row, also a failed one, so the Swedish default does not reach later
    // tests.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void columns_data();
    void columns();
    void longRouteIsCut();
    void rowOfDay();
};

void TestDayListModel::columns_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<JournalDay>("day");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("route");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("plain") << english << JournalDay { 2004, 3, 7, 125, "Office-Depot-Office" } << "2004-03-07"
                           << "125"
                           << "Office-Depot-Office";
    // A missing distance gives an empty cell, while the next row's distance of 0 is a record and
    // shows "0".
    QTest::newRow("no distance") << english << JournalDay { 2004, 3, 8, noDistance, "Office" } << "2004-03-08"
                                 << ""
                                 << "Office";
    QTest::newRow("distance 0, no route") << english << JournalDay { 2004, 3, 1, 0, "" } << "2004-03-01"
                                          << "0"
                                          << "";
    QTest::newRow("Swedish decimals") << QLocale(QLocale::Swedish, QLocale::Sweden)
                                      << JournalDay { 2004, 5, 2, 12.5, "Kontor" } << "2004-05-02"
                                      << "12,5"
                                      << "Kontor";
    // Three breaks, three marks: "\n", "\r\n" and a lone "\r" each become one.
    QTest::newRow("line breaks") << english << JournalDay { 2004, 5, 21, 5, "Home\nOffice\r\nHome\rDepot" }
                                 << "2004-05-21"
                                 << "5" << QStringLiteral("Home\u00B6Office\u00B6Home\u00B6Depot");
}

void TestDayListModel::columns()
{
    QFETCH(QLocale, locale);
    QFETCH(JournalDay, day);
    QLocale::setDefault(locale);
    DayListModel model;
    // Attached before setDays, so it also watches the model's signals while the days are filled
    // in; a broken model rule fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDays({ day });

    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 3);
    QTEST(model.index(0, DayListModel::DateColumn).data().toString(), "date");
    QTEST(model.index(0, DayListModel::DistanceColumn).data().toString(), "distance");
    QTEST(model.index(0, DayListModel::RouteColumn).data().toString(), "route");
    // Distances line up on their last digit; dates and routes start at their column's left.
    QCOMPARE(model.index(0, DayListModel::DistanceColumn).data(Qt::TextAlignmentRole).toInt(),
        int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(model.index(0, DayListModel::RouteColumn).data(Qt::TextAlignmentRole).toInt(),
        int(Qt::AlignLeft | Qt::AlignVCenter));
    // The day itself stays as the journal holds it.
    QCOMPARE(model.day(0), day);
}

// A route of megabytes is shown by its beginning only; the day keeps it whole.
void TestDayListModel::longRouteIsCut()
{
    // The line break near the start makes one route test both the replacement and the cut.
    const QString route = QStringLiteral("Start\n") + QString(5 * 1024 * 1024, u'x');
    DayListModel model;
    model.setDays({ { 2004, 3, 7, 1, route } });
    const QString shown = model.index(0, DayListModel::RouteColumn).data().toString();
    QCOMPARE(shown.size(), DayListModel::shownRouteLength);
    QVERIFY(shown.startsWith(QStringLiteral("Start\u00B6xxx")));
    QCOMPARE(model.day(0).route, route);
    // A route of exactly the shown length is shown whole; a CR LF counts as one character.
    const QString fits = QString(DayListModel::shownRouteLength / 2, u'y') + QStringLiteral("\r\n")
        + QString(DayListModel::shownRouteLength / 2 - 1, u'z');
    // With a shown length of n, the source has n/2 + 2 + (n/2 - 1) = n + 1 characters but only n
    // once CR LF is one mark. Cutting before replacing would lose the last 'z'.
    QCOMPARE(DayListModel::routeText(fits),
        QString(DayListModel::shownRouteLength / 2, u'y') + QStringLiteral("\u00B6")
            + QString(DayListModel::shownRouteLength / 2 - 1, u'z'));
    // 2n breaks give n marks, so the limit holds for a text made of breaks alone.
    QCOMPARE(DayListModel::routeText(QString(2 * DayListModel::shownRouteLength, u'\n')),
        QString(DayListModel::shownRouteLength, QChar(0x00B6)));
}

void TestDayListModel::rowOfDay()
{
    DayListModel model;
    // Rows follow the given order, newest first: day 31 is row 0, day 8 row 1, day 1 row 2.
    model.setDays({ { 2004, 3, 31, 1, "A" }, { 2004, 3, 8, 2, "B" }, { 2004, 3, 1, 3, "C" } });
    QCOMPARE(model.rowOfDay(8), 1);
    QCOMPARE(model.rowOfDay(31), 0);
    // A day that is not listed gives -1, not the row of a neighbour; after clear the same holds
    // for day 8.
    QCOMPARE(model.rowOfDay(9), -1);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.rowOfDay(8), -1);
}

QTEST_GUILESS_MAIN(TestDayListModel)
#include "tst_daylistmodel.moc"

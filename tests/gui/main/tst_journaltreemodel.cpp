#include "gui/main/journaltreemodel.h"
#include "journal/journal.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

// Years and months of a journal as a tree, built in one pass and then updated row by row.
class TestJournalTreeModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void buildsInOrderOfFirstAppearance();
    void updateInsertsAndRemovesOnlyWhatDiffers_data();
    void updateInsertsAndRemovesOnlyWhatDiffers();
    void nodesOutlastRowsAroundThem();
    void lookups();
};

namespace {

// Each entry "YYYY-MM": one day on the 1st of that month, in the order given.
Journal journalOf(const QStringList &months)
{
    QList<JournalDay> days;
    for (const QString &month : months)
        days.append({ qint16(month.left(4).toInt()), qint16(month.mid(5).toInt()), 1, 5, QStringLiteral("A-B") });
    Journal journal;
    journal.setDays(days);
    return journal;
}

// One entry per node, months indented by two blanks; each node's year and month from its roles.
QStringList shape(const JournalTreeModel &model)
{
    QStringList result;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex year = model.index(i, 0);
        result.append(year.data().toString());
        for (int j = 0; j < model.rowCount(year); ++j) {
            const QModelIndex month = model.index(j, 0, year);
            result.append(QStringLiteral("  %1 %2-%3")
                              .arg(month.data().toString())
                              .arg(month.data(JournalTreeModel::YearRole).toInt())
                              .arg(month.data(JournalTreeModel::MonthRole).toInt()));
        }
    }
    return result;
}

} // namespace

void TestJournalTreeModel::buildsInOrderOfFirstAppearance()
{
    JournalTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A hand-edited file: 2004 again after 2003, March again after May.
    model.update(journalOf({ "2004-05", "2004-03", "2004-05", "2003-01", "2004-02", "2003-01" }));
    QCOMPARE(shape(model),
        (QStringList { "2004", "  May 2004-5", "  March 2004-3", "  February 2004-2", "2003", "  January 2003-1" }));
    QCOMPARE(model.index(0, 0).data(JournalTreeModel::KeyRole).toString(), QStringLiteral("ar2004"));
    QCOMPARE(
        model.index(1, 0, model.index(0, 0)).data(JournalTreeModel::KeyRole).toString(), QStringLiteral("2004 3node"));
    QCOMPARE(model.index(0, 0).data(JournalTreeModel::MonthRole).toInt(), 0);
    QVERIFY(!JournalTreeModel::isMonth(model.index(0, 0)));
    QVERIFY(JournalTreeModel::isMonth(model.index(0, 0, model.index(0, 0))));
    // A month that only a hand-edited file holds shows its number.
    model.update(journalOf({ "2004-13" }));
    QCOMPARE(shape(model), (QStringList { "2004", "  13 2004-13" }));
}

void TestJournalTreeModel::updateInsertsAndRemovesOnlyWhatDiffers_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("resets");

    const QStringList journal { "2004-05", "2004-03", "2003-01" };
    QTest::newRow("same months") << journal << QStringList { "2004-05", "2004-05", "2004-03", "2003-01" } << 0 << 0
                                 << 0;
    QTest::newRow("new month") << journal << QStringList { "2004-05", "2004-04", "2004-03", "2003-01" } << 1 << 0 << 0;
    QTest::newRow("new year") << journal << QStringList { "2004-05", "2004-03", "2003-01", "2002-12" } << 1 << 0 << 0;
    QTest::newRow("month gone") << journal << QStringList { "2004-05", "2003-01" } << 0 << 1 << 0;
    QTest::newRow("year gone") << journal << QStringList { "2004-05", "2004-03" } << 0 << 1 << 0;
    QTest::newRow("moved to a new month of a new year")
        << journal << QStringList { "2005-01", "2004-05", "2003-01" } << 1 << 1 << 0;
    // A year out of place (a hand-edited file) is taken out and put in again.
    QTest::newRow("years reordered") << journal << QStringList { "2003-01", "2004-05", "2004-03" } << 1 << 1 << 0;
    QTest::newRow("from empty") << QStringList {} << journal << 0 << 0 << 1;
    QTest::newRow("to empty") << journal << QStringList {} << 0 << 0 << 1;
}

void TestJournalTreeModel::updateInsertsAndRemovesOnlyWhatDiffers()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    JournalTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.update(journalOf(before));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.update(journalOf(after));
    QTEST(int(inserted.size()), "inserted");
    QTEST(int(removed.size()), "removed");
    QTEST(int(resets.size()), "resets");

    // Whatever rows it took, the tree is the one a fresh build gives.
    JournalTreeModel fresh;
    fresh.update(journalOf(after));
    QCOMPARE(shape(model), shape(fresh));
}

// The views keep persistent indexes (the current node, the open years): a month's index must
// still name that month after years were inserted and removed before it.
void TestJournalTreeModel::nodesOutlastRowsAroundThem()
{
    JournalTreeModel model;
    model.update(journalOf({ "2004-05", "2004-03", "2003-01" }));
    const QPersistentModelIndex january(model.monthIndex(2003, 1));
    const QPersistentModelIndex year2004(model.yearIndex(2004));

    model.update(journalOf({ "2005-02", "2004-05", "2004-03", "2003-06", "2003-01" }));
    QCOMPARE(january.data(JournalTreeModel::YearRole).toInt(), 2003);
    QCOMPARE(january.data(JournalTreeModel::MonthRole).toInt(), 1);
    QCOMPARE(january.parent().data().toString(), QStringLiteral("2003"));
    QCOMPARE(QModelIndex(january), model.monthIndex(2003, 1));

    model.update(journalOf({ "2003-06", "2003-01" }));
    QVERIFY(!year2004.isValid());
    QCOMPARE(QModelIndex(january), model.monthIndex(2003, 1));
    QCOMPARE(january.row(), 1);
}

void TestJournalTreeModel::lookups()
{
    JournalTreeModel model;
    model.update(journalOf({ "2004-05", "2004-03", "2003-01" }));
    QCOMPARE(model.yearIndex(2003).row(), 1);
    QCOMPARE(model.monthIndex(2004, 3).row(), 1);
    QCOMPARE(model.monthIndex(2004, 3).parent(), model.yearIndex(2004));
    QVERIFY(!model.monthIndex(2004, 4).isValid());
    QVERIFY(!model.monthIndex(2002, 1).isValid());
    QVERIFY(!model.yearIndex(2002).isValid());
    QCOMPARE(model.flags(model.monthIndex(2004, 3)) & Qt::ItemNeverHasChildren, Qt::ItemNeverHasChildren);
}

QTEST_GUILESS_MAIN(TestJournalTreeModel)
#include "tst_journaltreemodel.moc"

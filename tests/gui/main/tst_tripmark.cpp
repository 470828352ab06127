#include "gui/dialogs/triptablemodel.h"
#include "mainwindowtesting.h"

#include <QIcon>
#include <QTableView>

using namespace MainWindowTesting;

// The day list marks a day whose trips do not add up to its distance (its line was changed
// outside the program), and the day dialog opened on it shows its trips and the mismatch.
class TestTripMark : public QObject, public MainWindowFixture
{
    Q_OBJECT
private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void mismatchMarked_data();
    void mismatchMarked();
    void editShowsTheTrips();
};

void TestTripMark::mismatchMarked_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("goodDistance"); // what the 9th's trips add up to in the unit
    QTest::addColumn<QString>("note");
    QTest::newRow("km, English") << "km" << Language::English << "12.3"
                                 << "The trips do not add up to the day's distance";
    QTest::newRow("mil, Swedish") << "mil" << Language::Swedish << "1.23"
                                  << "Resorna summerar inte till dagens körsträcka";
}

void TestTripMark::mismatchMarked()
{
    QFETCH(QString, unit);
    QFETCH(Language, language);
    QFETCH(QString, goodDistance);
    QFETCH(QString, note);
    m_env->startWith(unit, language);
    MainWindowFixture::open(commentLines
        + QStringList { QStringLiteral("2026-03-09 %1 Home – Office").arg(goodDistance, 6),
            QStringLiteral("'T\t07:30\t1000\t1012.3\tB\tHome\tOffice\tAudit\t"),
            QStringLiteral("2026-03-08     20 by hand"), QStringLiteral("'T\t\t900\t912.3\tP\tA\tB\t\t"),
            QStringLiteral("2026-03-07      5 no trips") });
    clickNode(m_yearMonthTree, QStringLiteral("2026/") + QLocale().monthName(3));
    const QAbstractItemModel *model = m_dayList->model();
    QCOMPARE(model->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const bool marked = row == 1;
        const QModelIndex date = model->index(row, DayListModel::DateColumn);
        const QModelIndex route = model->index(row, DayListModel::RouteColumn);
        QCOMPARE(!route.data(Qt::DecorationRole).value<QIcon>().isNull(), marked);
        QCOMPARE(route.data(Qt::ToolTipRole).toString(), marked ? note : QString());
        QCOMPARE(date.data(Qt::AccessibleTextRole).toString(),
            marked ? QStringLiteral("2026-03-08, ") + note : date.data().toString());
    }
    // The distance shown is the line's.
    QCOMPARE(model->index(1, DayListModel::DistanceColumn).data().toString(), QStringLiteral("20"));
}

void TestTripMark::editShowsTheTrips()
{
    MainWindowFixture::open(commentLines
        + QStringList { QStringLiteral("2026-03-08     20 by hand"), QStringLiteral("'T\t\t900\t912.3\tP\tA\tB\t\t") });
    clickNode(m_yearMonthTree, QStringLiteral("2026/March"));
    clickLine(m_dayList, 0);
    int rows = -1;
    bool noteShown = false;
    ModalDialogDriver driver([&](QDialog *dialog) {
        rows = dialog->findChild<QTableView *>(QStringLiteral("tripView"))->model()->rowCount();
        noteShown = dialog->findChild<QLabel *>(QStringLiteral("mismatchLabel"))->isVisibleTo(dialog);
        dialog->reject();
    });
    m_editButton->click();
    QVERIFY(driver.ran());
    QCOMPARE(rows, 1);
    QVERIFY(noteShown);
}

QTEST_MAIN(TestTripMark)
#include "tst_tripmark.moc"

#include "mainwindowtesting.h"

#include "gui/dialogs/copydaydialog.h"
#include "gui/main/entryactions.h"
#include "texts/catalogue.h"

#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QTableWidget>
#include <QUndoStack>

using namespace MainWindowTesting;

// The main window's Copy day (Edit menu and the day list's context menu) and Places, each through
// the document and undone from the Edit menu.
class TestMainEntry : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void copyDay_data();
    void copyDay();
    void contextMenu();
    void placesThroughTheDocument();
};

void TestMainEntry::copyDay_data()
{
    QTest::addColumn<QDate>("to");
    QTest::addColumn<bool>("copied");
    QTest::newRow("a free date") << QDate(2004, 5, 21) << true;
    QTest::newRow("another year") << QDate(2005, 1, 3) << true;
    QTest::newRow("a date with a day") << QDate(2004, 5, 20) << false;
}

void TestMainEntry::copyDay()
{
    QFETCH(QDate, to);
    QFETCH(bool, copied);
    open(journalLines());
    QAction *copy = action("copyDayAction");
    QVERIFY(!copy->isEnabled());
    clickNode(m_yearMonthTree, QStringLiteral("2004/May"));
    clickLine(m_dayList, 1);
    QVERIFY(copy->isEnabled());
    QDate offered;
    ModalDialogDriver driver([&](QDialog *dialog) {
        auto *date = dialog->findChild<QDateEdit *>(QStringLiteral("copyDateEdit"));
        offered = date->date();
        date->setDate(to);
        dialog->accept();
    });
    copy->trigger();
    QCOMPARE(driver.dialogName(), QStringLiteral("CopyDayDialog"));
    // The next free date is offered.
    QCOMPARE(offered, QDate(2004, 5, 3));
    const Journal &journal = m_journal->document.journal();
    const std::optional<JournalDay> made = journal.day(qint16(to.year()), qint16(to.month()), qint16(to.day()));
    if (!copied) {
        QCOMPARE(m_messages->texts(), QStringList { catalogueText(TextId::EditDateTaken, Language::English) });
        QCOMPARE(made->route, QStringLiteral("Home-Office"));
        QCOMPARE(journal.count(), 6);
        return;
    }
    QVERIFY(m_messages->texts().isEmpty());
    QCOMPARE(made->distance, 12.5);
    QCOMPARE(made->route, QStringLiteral("Office-Depot-Office"));
    // Listed and selected where it went; undone from the Edit menu.
    QCOMPARE(selectedLines(m_dayList).front().left(10), to.toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(m_window->isWindowModified());
    action("undoAction")->trigger();
    QVERIFY(!journal.day(qint16(to.year()), qint16(to.month()), qint16(to.day())));
    QVERIFY(!m_window->isWindowModified());
}

void TestMainEntry::contextMenu()
{
    open(journalLines());
    QCOMPARE(m_dayList->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList names;
    for (const QAction *item : m_dayList->actions())
        names.append(item->isSeparator() ? QStringLiteral("-") : item->objectName());
    QCOMPARE(names, (QStringList { "editAction", "deleteAction", "-", "copyDayAction" }));
    QCOMPARE(m_window->entryActions()->copyDayAction()->text(), QStringLiteral("C&opy day..."));
}

void TestMainEntry::placesThroughTheDocument()
{
    open(journalLines());
    ModalDialogDriver driver([](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("addPlaceButton"))->click();
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("placesTable"));
        table->item(0, 0)->setText(QStringLiteral("Home"));
        table->item(0, 2)->setText(QStringLiteral("57.7089"));
        table->item(0, 3)->setText(QStringLiteral("11.9746"));
        qobject_cast<QComboBox *>(table->cellWidget(0, 5))->setCurrentIndex(int(Place::Mark::Home));
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    action("placesAction")->trigger();
    QCOMPARE(driver.dialogName(), QStringLiteral("PlacesDialog"));
    const QList<Place> &places = m_journal->document.journal().places();
    QCOMPARE(places.size(), 1);
    QCOMPARE(places.front().mark, Place::Mark::Home);
    QCOMPARE(*places.front().longitude, 11.9746);
    QCOMPARE(m_journal->document.undoStack()->undoText(), QStringLiteral("places"));
    action("undoAction")->trigger();
    QVERIFY(m_journal->document.journal().places().isEmpty());
}

QTEST_MAIN(TestMainEntry)
#include "tst_mainentry.moc"

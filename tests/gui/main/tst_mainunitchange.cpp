#include "mainwindowtesting.h"

#include "gui/dialogs/settingsdialog.h"
#include "journal/numberformat.h"

#include <QRadioButton>
#include <QUndoStack>

using namespace MainWindowTesting;

namespace {

using Button = Messages::Button;

// Every day's date and distance, as the journal holds them.
QStringList distances(const Journal &journal)
{
    QStringList result;
    for (const JournalDay &day : journal.days())
        result.append(QStringLiteral("%1-%2 %3").arg(day.month).arg(day.day).arg(NumberFormat::toString(day.distance)));
    return result;
}

} // namespace

// A change between km and Swedish mil in the settings: every distance converted exactly when the
// user says so, days with trips following their readings in any case, each as one undoable step.
class TestMainUnitChange : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void answers_data();
    void answers();
    void tooWideConvertsNothing();
    void languageAloneAsksNothing();

private:
    // Opens the settings, picks the unit, presses OK and then Cancel if the dialog is still open.
    void chooseUnit(bool km, bool stillOpen = false);
};

void TestMainUnitChange::chooseUnit(bool km, bool stillOpen)
{
    bool open = false;
    ModalDialogDriver driver([&](QDialog *dialog) {
        dialog->findChild<QRadioButton *>(km ? QStringLiteral("kmRadio") : QStringLiteral("otherUnitRadio"))
            ->setChecked(true);
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        open = dialog->isVisible();
        if (open)
            dialog->reject();
    });
    action("settingsAction")->trigger();
    QVERIFY(driver.ran());
    QCOMPARE(open, stillOpen);
}

void TestMainUnitChange::answers_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("unitAfter");

    // 0.5, 12.5, a day with 12.5 km of trips, a day without a distance.
    const QStringList inKm { "5-20 0.5", "5-2 12.5", "5-1 12.5", "3-8 -2" };
    QTest::newRow("km to mil, convert") << "km" << Button::Yes
                                        << QStringList { "5-20 0.05", "5-2 1.25", "5-1 1.25", "3-8 -2" } << "miles";
    QTest::newRow("km to mil, keep") << "km" << Button::No
                                     << QStringList { "5-20 0.5", "5-2 12.5", "5-1 1.25", "3-8 -2" } << "miles";
    QTest::newRow("km to mil, back to the dialog") << "km" << Button::Cancel << inKm << "km";
    // Held in mil, the day with trips among them as its trips give it.
    QTest::newRow("mil to km, convert") << "miles" << Button::Yes
                                        << QStringList { "5-20 5", "5-2 125", "5-1 12.5", "3-8 -2" } << "km";
}

void TestMainUnitChange::answers()
{
    QFETCH(QString, from);
    QFETCH(Button, answer);
    QFETCH(QStringList, after);
    QFETCH(QString, unitAfter);
    const bool inKm = from == u"km";
    m_env->startWith(from, Language::English);
    open(commentLines
        + QStringList { QStringLiteral("2004-05-20    0.5 Home"), QStringLiteral("2004-05-02   12.5 Depot"),
            inKm ? QStringLiteral("2004-05-01   12.5 Home \u2013 Office")
                 : QStringLiteral("2004-05-01   1.25 Home \u2013 Office"),
            QStringLiteral("'T\t07:30\t4750\t4762.5\tB\tHome\tOffice\t\t"),
            QStringLiteral("2004-03-08     -2 Office") });
    const Journal &journal = m_journal->document.journal();
    const QStringList before = distances(journal);
    QUndoStack *undo = m_journal->document.undoStack();

    m_messages->queueAnswer(answer);
    chooseUnit(!inKm, answer == Button::Cancel);
    QCOMPARE(m_messages->requests().size(), 1);
    QCOMPARE(m_messages->requests().first().icon, Messages::Icon::Question);
    QCOMPARE(m_env->preferences().unitWord(), unitAfter);
    QCOMPARE(distances(journal), after);
    if (after == before) {
        QCOMPARE(undo->count(), 0);
        return;
    }
    // One step back gives every distance as it was, and forth again.
    QCOMPARE(undo->count(), 1);
    QVERIFY(m_journal->document.isModified());
    action("undoAction")->trigger();
    QCOMPARE(distances(journal), before);
    action("redoAction")->trigger();
    QCOMPARE(distances(journal), after);
    // The converted days save and load as they show.
    QVERIFY(m_journal->document.save().saved());
    Journal loaded;
    JournalFile(m_env->dataFile()).load(loaded);
    QCOMPARE(distances(loaded), after);
}

void TestMainUnitChange::tooWideConvertsNothing()
{
    // 0.99999 km would be 0.099999 mil, seven characters: the data file could not hold it.
    open(commentLines
        + QStringList { QStringLiteral("2004-05-20 .99999 Home"), QStringLiteral("2004-05-02   12.5 Depot") });
    m_messages->queueAnswer(Button::Yes);
    chooseUnit(false, true);
    QCOMPARE(m_messages->requests().size(), 2);
    QVERIFY(m_messages->requests().at(1).text.contains(u"2004-05-20"));
    QVERIFY(!m_messages->requests().at(1).text.contains(u"2004-05-02"));
    QCOMPARE(distances(m_journal->document.journal()), (QStringList { "5-20 0.99999", "5-2 12.5" }));
    QCOMPARE(m_env->preferences().unitWord(), QStringLiteral("km"));
    QCOMPARE(m_journal->document.undoStack()->count(), 0);

    // From mil, the same digits in km fit: .99999 mil is 9.9999 km.
    m_env->preferences().setUnitWord(QStringLiteral("miles"));
    m_messages->clear();
    m_messages->queueAnswer(Button::Yes);
    chooseUnit(true);
    QCOMPARE(distances(m_journal->document.journal()), (QStringList { "5-20 9.9999", "5-2 125" }));
}

void TestMainUnitChange::languageAloneAsksNothing()
{
    m_env->startWith(QStringLiteral("miles"), Language::English);
    open(journalLines());
    ModalDialogDriver driver([&](QDialog *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("swedishRadio"))->setChecked(true);
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    action("settingsAction")->trigger();
    QVERIFY(driver.ran());
    QVERIFY(m_messages->requests().isEmpty());
    QCOMPARE(m_env->preferences().unitWord(), QStringLiteral("mil"));
    QCOMPARE(m_journal->document.undoStack()->count(), 0);
}

QTEST_MAIN(TestMainUnitChange)
#include "tst_mainunitchange.moc"

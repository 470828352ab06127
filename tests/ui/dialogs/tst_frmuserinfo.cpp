/*
 * Tests the employee information dialog against the settings store: it fills its boxes from the
 * store when constructed, writes all five values on OK and writes nothing when cancelled. Each
 * test creates its TestEnvironment first, then puts values into the store if it needs any, and
 * only then builds the dialog, since later changes to the store would not reach the boxes. The
 * check box enables or greys the number box without touching its text. Results are read back
 * through new SettingsStore objects.
 */
#include "common/testsupport.h"
#include "core/settingsstore.h"
#include "ui/dialogs/frmuserinfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

const QString section = QStringLiteral("Userinfo");
// The order matters: storedValues() follows it, and the list expected after OK is written in the
// same order.
const QStringList keys = { QStringLiteral("Company"), QStringLiteral("Name"), QStringLiteral("Surname"),
    QStringLiteral("Personnummer"), QStringLiteral("Aktiverat_personnummer") };
// Read back in place of an absent value, so that "never written" shows.
const QString absent = QStringLiteral("<absent>");

// Gives one entry for each key, with the marker for a key that is missing, so a single comparison
// covers both changed and unwritten values.
QStringList storedValues()
{
    QStringList values;
    for (const QString &key : keys)
        values.append(SettingsStore().value(section, key, absent));
    return values;
}

// Needs both the object name and the class T to match. A miss ends the run through qFatal, so
// callers do not check for null.
template <typename T> T *child(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Text9 shows Company, Text1 Name, Text2 Surname and Text3 Personnummer.
QLineEdit *box(const QWidget &dialog, const char *name)
{
    return child<QLineEdit>(dialog, name);
}
QCheckBox *check(const QWidget &dialog)
{
    return child<QCheckBox>(dialog, "Check1");
}

// Stores the flag as "1", so a dialog opened afterwards has its number box enabled. The texts
// include a comma, an ampersand and letters outside ASCII, which must come back unchanged.
void storeSample()
{
    SettingsStore store;
    store.setValue(section, QStringLiteral("Company"), QStringLiteral("Bexmark, Åkeri & Co"));
    store.setValue(section, QStringLiteral("Name"), QStringLiteral("Åsa"));
    store.setValue(section, QStringLiteral("Surname"), QStringLiteral("Öberg"));
    store.setValue(section, QStringLiteral("Personnummer"), QStringLiteral("19700101-1234"));
    store.setValue(section, QStringLiteral("Aktiverat_personnummer"), QStringLiteral("1"));
}

// Runs the dialog modally and lets `action` close it; a safety timer ends a dialog left open.
void runModal(frmUserinfo &dialog, const std::function<void(QWidget *)> &action)
{
    // exec() blocks, so the action has to be queued before it. The zero timer fires once the
    // dialog's own event loop runs, when the dialog is the active modal widget.
    QTimer::singleShot(0, &dialog, [action] {
        if (QWidget *modal = QApplication::activeModalWidget())
            action(modal);
    });
    QTimer safety;
    safety.setSingleShot(true);
    // -1 is neither Accepted nor Rejected, so a dialog ended by the timer cannot pass for one that
    // was cancelled.
    QObject::connect(&safety, &QTimer::timeout, &dialog, [&dialog] { dialog.done(-1); });
    safety.start(5000);
    dialog.exec();
    // A single-shot timer is inactive once it has fired, so an active one means the dialog closed
    // within the five seconds. A failure here returns only from this helper; the calling test is
    // marked failed but runs on.
    QVERIFY2(safety.isActive(), "the dialog did not close");
}

} // namespace

// The slots cover loading, saving, cancelling, the behaviour of the boxes and the texts; those
// with a _data partner run once per row.
class TestFrmUserinfo : public QObject
{
    Q_OBJECT

private slots:
    void firstUseShowsEmptyBoxesAndGreyedNumber();
    void opensWithStoredValues();
    void enabledFlag_data();
    void enabledFlag();
    void okWritesEveryValueAsTyped();
    void okWithBoxOffStillStoresNumber();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void checkBoxGreysNumberWithoutClearingIt();
    void numberTakesAtMostTwentyCharacters();
    void focusSelectsWholeText();
    void textsAndCheckBoxWidthFollowLanguage_data();
    void textsAndCheckBoxWidthFollowLanguage();
};

void TestFrmUserinfo::firstUseShowsEmptyBoxesAndGreyedNumber()
{
    TestEnvironment env;
    frmUserinfo dialog(env.preferences());
    for (const char *name : { "Text9", "Text1", "Text2", "Text3" })
        QVERIFY2(box(dialog, name)->text().isEmpty(), name);
    QVERIFY(!check(dialog)->isChecked());
    QVERIFY(!box(dialog, "Text3")->isEnabled());
    // Opening reads only.
    QCOMPARE(storedValues(), QStringList(keys.size(), absent));
}

void TestFrmUserinfo::opensWithStoredValues()
{
    TestEnvironment env;
    storeSample();
    frmUserinfo dialog(env.preferences());
    QCOMPARE(box(dialog, "Text9")->text(), QStringLiteral("Bexmark, Åkeri & Co"));
    QCOMPARE(box(dialog, "Text1")->text(), QStringLiteral("Åsa"));
    QCOMPARE(box(dialog, "Text2")->text(), QStringLiteral("Öberg"));
    QCOMPARE(box(dialog, "Text3")->text(), QStringLiteral("19700101-1234"));
    QVERIFY(check(dialog)->isChecked());
    QVERIFY(box(dialog, "Text3")->isEnabled());
}

// Of these texts only "1" ticks the box; an empty or non-numeric flag counts as off and is no
// error.
void TestFrmUserinfo::enabledFlag_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");
    QTest::newRow("1") << QStringLiteral("1") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("not a number") << QStringLiteral("yes") << false;
}

void TestFrmUserinfo::enabledFlag()
{
    QFETCH(QString, stored);
    QFETCH(bool, checked);
    TestEnvironment env;
    SettingsStore().setValue(section, QStringLiteral("Aktiverat_personnummer"), stored);
    SettingsStore().setValue(section, QStringLiteral("Personnummer"), QStringLiteral("555"));
    frmUserinfo dialog(env.preferences());
    QCOMPARE(check(dialog)->isChecked(), checked);
    QCOMPARE(box(dialog, "Text3")->isEnabled(), checked);
    // The number is loaded whatever the flag says; the flag decides only whether it can be edited.
    QCOMPARE(box(dialog, "Text3")->text(), QStringLiteral("555"));
}

void TestFrmUserinfo::okWritesEveryValueAsTyped()
{
    TestEnvironment env;
    storeSample();
    frmUserinfo dialog(env.preferences());
    dialog.show();
    // The blanks at both ends, the emptied box, the quotes and the number without its hyphen must
    // all reach the store as they are: nothing is trimmed, checked or reformatted.
    box(dialog, "Text9")->setText(QStringLiteral(" Vimsa AB, Göteborg "));
    box(dialog, "Text1")->setText(QString());
    box(dialog, "Text2")->setText(QStringLiteral("O'Brien \"Jr\""));
    box(dialog, "Text3")->setText(QStringLiteral("700101 1234"));
    QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The final "1" comes from the sample, as the check box is not touched. The parentheses around
    // the list keep its commas from splitting the macro's arguments.
    QCOMPARE(storedValues(),
        (QStringList { QStringLiteral(" Vimsa AB, Göteborg "), QString(), QStringLiteral("O'Brien \"Jr\""),
            QStringLiteral("700101 1234"), QStringLiteral("1") }));

    // The next opening shows what was stored.
    frmUserinfo again(env.preferences());
    QCOMPARE(box(again, "Text9")->text(), QStringLiteral(" Vimsa AB, Göteborg "));
    QCOMPARE(box(again, "Text2")->text(), QStringLiteral("O'Brien \"Jr\""));
    QCOMPARE(box(again, "Text3")->text(), QStringLiteral("700101 1234"));
}

void TestFrmUserinfo::okWithBoxOffStillStoresNumber()
{
    TestEnvironment env;
    frmUserinfo dialog(env.preferences());
    dialog.show();
    // Ticking the box first gives the later click() something to turn off: the flag goes from on
    // to off, "0" is stored, and the number entered in between is still saved.
    check(dialog)->setChecked(true);
    box(dialog, "Text3")->setText(QStringLiteral("19800202-5678"));
    check(dialog)->click();
    QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    QCOMPARE(SettingsStore().value(section, QStringLiteral("Personnummer"), absent), QStringLiteral("19800202-5678"));
    QCOMPARE(SettingsStore().value(section, QStringLiteral("Aktiverat_personnummer"), absent), QStringLiteral("0"));
    // Empty boxes are written as empty values, not left out.
    QCOMPARE(SettingsStore().value(section, QStringLiteral("Company"), absent), QString());
}

void TestFrmUserinfo::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << QStringLiteral("button");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("close box") << QStringLiteral("close");
}

void TestFrmUserinfo::cancelWritesNothing()
{
    QFETCH(QString, how);
    TestEnvironment env;
    storeSample();
    // Taken before the dialog is built, so a write during opening would be noticed as well as one
    // on closing.
    const QStringList before = storedValues();

    frmUserinfo dialog(env.preferences());
    runModal(dialog, [how](QWidget *modal) {
        for (const char *name : { "Text9", "Text1", "Text2", "Text3" })
            box(*modal, name)->setText(QStringLiteral("changed"));
        // The sample has the flag on, so this turns it off; now all five values in the dialog
        // differ from the stored ones.
        check(*modal)->click();
        // Escape is sent to a line edit, as when a user is typing. The line edit leaves the key
        // unhandled, and it passes up to the dialog.
        if (how == QLatin1String("button"))
            QTest::mouseClick(child<QPushButton>(*modal, "cmdCancel"), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(box(*modal, "Text1"), Qt::Key_Escape);
        else
            modal->close();
    });
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(storedValues(), before);
}

void TestFrmUserinfo::checkBoxGreysNumberWithoutClearingIt()
{
    TestEnvironment env;
    // Only the number is stored; with its flag missing the box starts unticked and the number
    // greyed.
    SettingsStore().setValue(section, QStringLiteral("Personnummer"), QStringLiteral("19700101-1234"));
    frmUserinfo dialog(env.preferences());
    dialog.show();
    QLineEdit *number = box(dialog, "Text3");
    QVERIFY(!number->isEnabled());

    QTest::mouseClick(check(dialog), Qt::LeftButton);
    QVERIFY(number->isEnabled());
    QCOMPARE(number->text(), QStringLiteral("19700101-1234"));

    QTest::mouseClick(check(dialog), Qt::LeftButton);
    QVERIFY(!number->isEnabled());
    QCOMPARE(number->text(), QStringLiteral("19700101-1234"));
}

void TestFrmUserinfo::numberTakesAtMostTwentyCharacters()
{
    TestEnvironment env;
    // The flag must be on, because a disabled line edit would not take the typed keys.
    SettingsStore().setValue(section, QStringLiteral("Aktiverat_personnummer"), QStringLiteral("1"));
    frmUserinfo dialog(env.preferences());
    QLineEdit *number = box(dialog, "Text3");
    // Types 25 characters; the first 20 stay and the last five are dropped.
    QTest::keyClicks(number, QStringLiteral("1234567890123456789012345"));
    QCOMPARE(number->text(), QStringLiteral("12345678901234567890"));
}

void TestFrmUserinfo::focusSelectsWholeText()
{
    TestEnvironment env;
    // The sample also keeps the number box enabled; a disabled box would be passed over by Tab.
    storeSample();
    frmUserinfo dialog(env.preferences());
    dialog.show();
    dialog.activateWindow();
    // hasFocus() is true only in the active window, so the focus checks below depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // Focus given by the program, which a line edit does not select by itself.
    QLineEdit *company = box(dialog, "Text9");
    // Focus has to leave the company box first, since setFocus() on a box that already has it
    // sends no focus event. With any old selection removed, the selected text can only come from
    // gaining focus.
    box(dialog, "Text2")->setFocus(Qt::OtherFocusReason);
    company->deselect();
    company->setFocus(Qt::OtherFocusReason);
    QVERIFY(company->hasFocus());
    QCOMPARE(company->selectedText(), company->text());

    // Tabbing on, through every box.
    for (const char *name : { "Text1", "Text2", "Text3" }) {
        QLineEdit *next = box(dialog, name);
        // Placing the cursor clears any selection, so a fully selected text afterwards is the work
        // of the focus change.
        next->setCursorPosition(1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!next->hasFocus()) // the check box lies between the surname and the number
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(next->hasFocus(), name);
        QCOMPARE(next->selectedText(), next->text());
        QCOMPARE(next->selectionStart(), 0);
    }
}

// checkTwips is the expected minimum width in twips, 1440 to the inch, and differs by language
// because the captions differ in length.
void TestFrmUserinfo::textsAndCheckBoxWidthFollowLanguage_data()
{
    QTest::addColumn<int>("languageBase");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("checkText");
    QTest::addColumn<QString>("cancelText");
    QTest::addColumn<int>("checkTwips");
    QTest::newRow("English") << 0 << QStringLiteral("Employee information")
                             << QStringLiteral("Use social security number") << QStringLiteral("Cancel") << 2310;
    QTest::newRow("Swedish") << 100 << QStringLiteral("Personinformation") << QStringLiteral("Använd personnummer")
                             << QStringLiteral("Avbryt") << 1950;
}

void TestFrmUserinfo::textsAndCheckBoxWidthFollowLanguage()
{
    QFETCH(int, languageBase);
    QFETCH(QString, title);
    QFETCH(QString, checkText);
    QFETCH(QString, cancelText);
    QFETCH(int, checkTwips);
    TestEnvironment env;
    // Set before the dialog is built, which is when it picks its texts and the check box width.
    env.preferences().setLanguage(languageBase == 100 ? Language::Swedish : Language::English);
    frmUserinfo dialog(env.preferences());
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(check(dialog)->text(), checkText);
    QCOMPARE(child<QPushButton>(dialog, "cmdCancel")->text(), cancelText);
    QCOMPARE(child<QPushButton>(dialog, "cmdOK")->text(), QStringLiteral("OK"));
    const double dpi = check(dialog)->logicalDpiX();
    // At 96 dpi, 2310 twips give 2310 * 96 / 1440 = 154 pixels and 1950 give 130. At 120 dpi the
    // first is 192.5, which qRound makes 193.
    QCOMPARE(check(dialog)->minimumWidth(), qRound(checkTwips * dpi / 1440));

    // Nothing clips: every caption gets at least the room its text needs.
    dialog.show();
    // Widths are compared after show(), when the layout has given the labels their final size.
    for (const char *name : { "Label1_0", "Label1_1", "Label2" }) {
        auto *label = child<QLabel>(dialog, name);
        QVERIFY2(label->width() >= label->sizeHint().width(), name);
    }
    QVERIFY(check(dialog)->width() >= check(dialog)->sizeHint().width());
}

QTEST_MAIN(TestFrmUserinfo)
#include "tst_frmuserinfo.moc"

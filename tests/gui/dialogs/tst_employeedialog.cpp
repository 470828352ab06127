/*
 * Drives the employee dialog through its named child widgets and compares what it shows and writes
 * with the settings store. Each test creates a TestEnvironment, puts any values it needs into the
 * store or preferences, and only then constructs the dialog, because the stored values and the
 * language are expected to be in place once the constructor returns. Most tests show the dialog
 * without blocking and send it input directly, while the cancel test runs it modally with a
 * callback that closes it. The store is the shared state: tests write to it before opening and
 * read it back after OK or a cancel.
 */
#include "common/modaldialogdriver.h"
#include "common/testsupport.h"
#include "core/settingsstore.h"
#include "dialoginput.h"
#include "gui/dialogs/employeedialog.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

const QString section = QStringLiteral("Userinfo");
// The order matters: storedValues() returns its results in this sequence, and tests compare
// against lists written in the same order or cut the result by position.
const QStringList keys = { QStringLiteral("Company"), QStringLiteral("Name"), QStringLiteral("Surname"),
    QStringLiteral("Personnummer"), QStringLiteral("Aktiverat_personnummer") };
// Read back in place of an absent value, so that "never written" shows.
const QString absent = QStringLiteral("<absent>");

// Takes a snapshot with one entry for each key, so that two states of the store can be compared
// whole. A key stored as empty gives an empty string, which differs from the marker given for a
// missing key.
QStringList storedValues()
{
    QStringList values;
    for (const QString &key : keys)
        values.append(SettingsStore().value(section, key, absent));
    return values;
}

// Finds a descendant by both object name and widget type, so a control that kept its name but
// changed its class also counts as missing. qFatal ends the whole test program instead of failing
// one test, which is why callers use the result without a null check.
template <typename T> T *child(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Takes a plain QWidget so that it serves both a dialog owned by a test and the modal pointer
// handed to the callback in runModal().
QLineEdit *edit(const QWidget &dialog, const char *name)
{
    return child<QLineEdit>(dialog, name);
}
QGroupBox *numberGroup(const QWidget &dialog)
{
    return child<QGroupBox>(dialog, "numberGroup");
}

// Must run before the dialog is constructed. The flag is "1", so the number box starts enabled,
// and every value is non-empty, which the text selection checks rely on.
void storeSample()
{
    SettingsStore store;
    store.setValue(section, QStringLiteral("Company"), QStringLiteral("Bexmark, Åkeri & Co"));
    store.setValue(section, QStringLiteral("Name"), QStringLiteral("Åsa"));
    store.setValue(section, QStringLiteral("Surname"), QStringLiteral("Öberg"));
    store.setValue(section, QStringLiteral("Personnummer"), QStringLiteral("19700101-1234"));
    store.setValue(section, QStringLiteral("Aktiverat_personnummer"), QStringLiteral("1"));
}

// Runs the dialog modally and lets `action` close it; the driver's safety timer ends a dialog
// left open.
void runModal(EmployeeDialog &dialog, const std::function<void(QWidget *)> &action)
{
    // The driver has to exist before exec(), which blocks until the dialog closes. Capturing the
    // action by reference is enough because exec() returns before this function does.
    ModalDialogDriver driver([&action](QDialog *modal) { action(modal); });
    dialog.exec();
    // A failure here is recorded but returns only from this helper, so the calling test goes on to
    // its own checks.
    QVERIFY2(!driver.timedOut(), "the dialog did not close");
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. Each test builds its own environment,
// so none depends on an earlier one.
class TestEmployeeDialog : public QObject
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
    void checkGreysNumberWithoutClearingIt_data();
    void checkGreysNumberWithoutClearingIt();
    void numberTakesAtMostTwentyCharacters();
    void focusSelectsWholeText();
    void textsFollowLanguage_data();
    void textsFollowLanguage();
};

void TestEmployeeDialog::firstUseShowsEmptyBoxesAndGreyedNumber()
{
    // Declared before the dialog so that it is destroyed after it, since the dialog is given this
    // object's preferences.
    TestEnvironment env;
    EmployeeDialog dialog(env.preferences());
    for (const char *name : { "companyEdit", "firstNameEdit", "surnameEdit", "numberEdit" })
        QVERIFY2(edit(dialog, name)->text().isEmpty(), name);
    QVERIFY(!numberGroup(dialog)->isChecked());
    // isEnabled() also takes disabled parents into account, so this holds whether the box is
    // disabled itself or through its group.
    QVERIFY(!edit(dialog, "numberEdit")->isEnabled());
    // Opening reads only.
    QCOMPARE(storedValues(), QStringList(keys.size(), absent));
}

void TestEmployeeDialog::opensWithStoredValues()
{
    TestEnvironment env;
    storeSample();
    EmployeeDialog dialog(env.preferences());
    QCOMPARE(edit(dialog, "companyEdit")->text(), QStringLiteral("Bexmark, Åkeri & Co"));
    QCOMPARE(edit(dialog, "firstNameEdit")->text(), QStringLiteral("Åsa"));
    QCOMPARE(edit(dialog, "surnameEdit")->text(), QStringLiteral("Öberg"));
    QCOMPARE(edit(dialog, "numberEdit")->text(), QStringLiteral("19700101-1234"));
    QVERIFY(numberGroup(dialog)->isChecked());
    QVERIFY(edit(dialog, "numberEdit")->isEnabled());
}

// Of these four stored values only "1" ticks the box; an empty value or text that is no number
// counts as off.
void TestEmployeeDialog::enabledFlag_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");
    QTest::newRow("1") << QStringLiteral("1") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("not a number") << QStringLiteral("yes") << false;
}

void TestEmployeeDialog::enabledFlag()
{
    QFETCH(QString, stored);
    QFETCH(bool, checked);
    TestEnvironment env;
    SettingsStore().setValue(section, QStringLiteral("Aktiverat_personnummer"), stored);
    SettingsStore().setValue(section, QStringLiteral("Personnummer"), QStringLiteral("555"));
    EmployeeDialog dialog(env.preferences());
    QCOMPARE(numberGroup(dialog)->isChecked(), checked);
    QCOMPARE(edit(dialog, "numberEdit")->isEnabled(), checked);
    // The flag decides whether the number can be edited, not whether it is shown: "555" appears in
    // every row.
    QCOMPARE(edit(dialog, "numberEdit")->text(), QStringLiteral("555"));
}

void TestEmployeeDialog::okWritesEveryValueAsTyped()
{
    TestEnvironment env;
    storeSample();
    EmployeeDialog dialog(env.preferences());
    // show() returns at once, unlike exec(), so the test can go on to type and click. It also
    // gives the later visibility check a meaning, as a dialog never shown would pass it.
    dialog.show();
    edit(dialog, "companyEdit")->setText(QStringLiteral(" Vimsa AB, Göteborg "));
    // The store holds "Åsa" at this point, so the empty string expected below proves that clearing
    // a box overwrites the old value.
    edit(dialog, "firstNameEdit")->setText(QString());
    edit(dialog, "surnameEdit")->setText(QStringLiteral("O'Brien \"Jr\""));
    edit(dialog, "numberEdit")->setText(QStringLiteral("700101 1234"));
    QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The outer spaces, comma and quotation marks must survive unchanged. The final "1" comes from
    // the sample, since this test leaves the check box alone.
    QCOMPARE(storedValues(),
        (QStringList { QStringLiteral(" Vimsa AB, Göteborg "), QString(), QStringLiteral("O'Brien \"Jr\""),
            QStringLiteral("700101 1234"), QStringLiteral("1") }));

    // The next opening shows what was stored.
    EmployeeDialog again(env.preferences());
    QCOMPARE(edit(again, "companyEdit")->text(), QStringLiteral(" Vimsa AB, Göteborg "));
    QCOMPARE(edit(again, "surnameEdit")->text(), QStringLiteral("O'Brien \"Jr\""));
    QCOMPARE(edit(again, "numberEdit")->text(), QStringLiteral("700101 1234"));
}

void TestEmployeeDialog::okWithBoxOffStillStoresNumber()
{
    TestEnvironment env;
    EmployeeDialog dialog(env.preferences());
    dialog.show();
    // The store is empty, so the box starts off. It is switched on here, the number is entered,
    // and the click then switches it off again, leaving a number in a disabled box when OK is
    // pressed.
    numberGroup(dialog)->setChecked(true);
    edit(dialog, "numberEdit")->setText(QStringLiteral("19800202-5678"));
    DialogInput::clickGroupCheck(numberGroup(dialog));
    QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(SettingsStore().value(section, QStringLiteral("Personnummer"), absent), QStringLiteral("19800202-5678"));
    QCOMPARE(SettingsStore().value(section, QStringLiteral("Aktiverat_personnummer"), absent), QStringLiteral("0"));
    // Empty boxes are written as empty values, not left out.
    QCOMPARE(SettingsStore().value(section, QStringLiteral("Company"), absent), QString());
}

// The callback in the test tells these names apart; whatever is neither "button" nor "escape"
// closes the window directly.
void TestEmployeeDialog::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << QStringLiteral("button");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("close box") << QStringLiteral("close");
}

void TestEmployeeDialog::cancelWritesNothing()
{
    QFETCH(QString, how);
    TestEnvironment env;
    storeSample();
    // Taken after the sample is stored and before the dialog exists, so any write made by opening,
    // editing or closing would show as a difference.
    const QStringList before = storedValues();

    EmployeeDialog dialog(env.preferences());
    runModal(dialog, [how](QWidget *modal) {
        for (const char *name : { "companyEdit", "firstNameEdit", "surnameEdit", "numberEdit" })
            edit(*modal, name)->setText(QStringLiteral("changed"));
        // The sample has the box ticked, so this click unticks it. If a cancel path saved, the
        // stored flag would turn from "1" to "0" and the texts would become "changed".
        DialogInput::clickGroupCheck(numberGroup(*modal));
        // Escape is sent to a line edit rather than to the dialog, so it must pass through the
        // edit unhandled before the dialog can reject on it.
        if (how == QLatin1String("button"))
            QTest::mouseClick(child<QPushButton>(*modal, "cancelButton"), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(edit(*modal, "firstNameEdit"), Qt::Key_Escape);
        else
            modal->close();
    });
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(storedValues(), before);
}

void TestEmployeeDialog::checkGreysNumberWithoutClearingIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << QStringLiteral("click");
    QTest::newRow("click on the caption") << QStringLiteral("caption");
    QTest::newRow("Space key") << QStringLiteral("space");
    QTest::newRow("setChecked") << QStringLiteral("setChecked");
    QTest::newRow("assistive toggle action") << QStringLiteral("toggle action");
}

void TestEmployeeDialog::checkGreysNumberWithoutClearingIt()
{
    QFETCH(QString, how);
    TestEnvironment env;
    EmployeeDialog dialog(env.preferences());
    dialog.show();
    QGroupBox *group = numberGroup(dialog);
    QLineEdit *number = edit(dialog, "numberEdit");
    // Flips the check box once by the route named in the row. It is called three times, taking the
    // box from off to on, off and on again.
    const auto toggle = [&] {
        if (how == u"click") {
            DialogInput::clickGroupCheck(group);
        } else if (how == u"caption") {
            QTest::mouseClick(
                group, Qt::LeftButton, {}, DialogInput::groupTitlePart(group, QStyle::SC_GroupBoxLabel).center());
        } else if (how == u"space") {
            group->setFocus();
            QTest::keyClick(group, Qt::Key_Space);
        } else if (how == u"setChecked") {
            group->setChecked(!group->isChecked());
        } else {
            // This is the route that assistive tools such as screen readers take. The interface
            // can be null, hence the check, which on failure leaves only the lambda; the box then
            // stays as it was and the state check after the call fails too.
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(group);
            QAccessibleActionInterface *actions = accessible ? accessible->actionInterface() : nullptr;
            QVERIFY(actions);
            actions->doAction(QAccessibleActionInterface::toggleAction());
        }
    };
    QVERIFY(!number->isEnabled());

    // On: the number can be typed, and OK stores what was typed as in use.
    toggle();
    QVERIFY(group->isChecked());
    QVERIFY(number->isEnabled());
    // Key events are ignored by a disabled widget, while setText() would work on it, so typing
    // proves that the box really accepts input.
    QTest::keyClicks(number, QStringLiteral("19700101-1234"));
    QCOMPARE(number->text(), QStringLiteral("19700101-1234"));

    // Off: greyed, the text kept.
    toggle();
    QVERIFY(!group->isChecked());
    QVERIFY(!number->isEnabled());
    QCOMPARE(number->text(), QStringLiteral("19700101-1234"));

    toggle();
    QVERIFY(number->isEnabled());
    QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    // Position 3 skips company, name and surname and leaves the number and its flag.
    QCOMPARE(storedValues().mid(3), (QStringList { QStringLiteral("19700101-1234"), QStringLiteral("1") }));
}

void TestEmployeeDialog::numberTakesAtMostTwentyCharacters()
{
    TestEnvironment env;
    // Without the flag the number box would be disabled and would drop the keys. No number is
    // stored, so the whole length is free: 25 digits are typed, the first 20 stay and the last
    // five are dropped.
    SettingsStore().setValue(section, QStringLiteral("Aktiverat_personnummer"), QStringLiteral("1"));
    EmployeeDialog dialog(env.preferences());
    QLineEdit *number = edit(dialog, "numberEdit");
    QTest::keyClicks(number, QStringLiteral("1234567890123456789012345"));
    QCOMPARE(number->text(), QStringLiteral("12345678901234567890"));
}

void TestEmployeeDialog::focusSelectsWholeText()
{
    TestEnvironment env;
    storeSample();
    EmployeeDialog dialog(env.preferences());
    dialog.show();
    dialog.activateWindow();
    // A widget has keyboard focus only in the active window, so the focus checks below need this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // Focus given by the program, which a line edit does not select by itself.
    QLineEdit *company = edit(dialog, "companyEdit");
    // Focus is parked on another box first, because setting it on a box that already has it raises
    // no focus event. The deselect() then removes any selection left from opening, so the one
    // found later must come from the new focus.
    edit(dialog, "surnameEdit")->setFocus(Qt::OtherFocusReason);
    company->deselect();
    company->setFocus(Qt::OtherFocusReason);
    QVERIFY(company->hasFocus());
    QCOMPARE(company->selectedText(), company->text());

    // Tabbing on, through every box.
    for (const char *name : { "firstNameEdit", "surnameEdit", "numberEdit" }) {
        QLineEdit *next = edit(dialog, name);
        // Moving the cursor clears any selection and puts it inside the text, so a full selection
        // afterwards can only come from the Tab.
        next->setCursorPosition(1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!next->hasFocus()) // the check box lies between the surname and the number
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(next->hasFocus(), name);
        QCOMPARE(next->selectedText(), next->text());
        // selectionStart() is -1 when nothing is selected, so this would fail on an empty box,
        // where the comparison above would pass.
        QCOMPARE(next->selectionStart(), 0);
    }
}

void TestEmployeeDialog::textsFollowLanguage_data()
{
    QTest::addColumn<int>("languageBase");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("checkText");
    QTest::addColumn<QString>("cancelText");
    QTest::newRow("English") << 0 << QStringLiteral("Employee information")
                             << QStringLiteral("Use social security number") << QStringLiteral("Cancel");
    QTest::newRow("Swedish") << 100 << QStringLiteral("Personinformation") << QStringLiteral("Använd personnummer")
                             << QStringLiteral("Avbryt");
}

void TestEmployeeDialog::textsFollowLanguage()
{
    QFETCH(int, languageBase);
    QFETCH(QString, title);
    QFETCH(QString, checkText);
    QFETCH(QString, cancelText);
    TestEnvironment env;
    // Set before the dialog is constructed, since its texts are checked right after that. A base
    // of 100 selects Swedish and the other row English.
    env.preferences().setLanguage(languageBase == 100 ? Language::Swedish : Language::English);
    EmployeeDialog dialog(env.preferences());
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(shownText(numberGroup(dialog)->title()), checkText);
    QVERIFY(numberGroup(dialog)->isCheckable());
    QCOMPARE(shownText(child<QPushButton>(dialog, "cancelButton")->text()), cancelText);
    // The same in both languages, so it has no column in the table.
    QCOMPARE(shownText(child<QPushButton>(dialog, "okButton")->text()), QStringLiteral("OK"));

    // Nothing clips: every caption gets at least the room its text needs.
    dialog.show();
    for (const char *name : { "companyLabel", "firstNameLabel", "surnameLabel" }) {
        auto *label = child<QLabel>(dialog, name);
        // Widths mean something only once show() has let the layout place the widgets. The size
        // hint is the width the label asks for with its current text and font, so a narrower label
        // would cut the caption.
        QVERIFY2(label->width() >= label->sizeHint().width(), name);
    }
    QGroupBox *group = numberGroup(dialog);
    QVERIFY(group->width() >= group->sizeHint().width());
    const QRect caption = DialogInput::groupTitlePart(group, QStyle::SC_GroupBoxLabel);
    QVERIFY(group->rect().contains(caption));
    // The caption's rectangle must lie within the group and also be at least as wide as the text
    // measured in the group's font; a shortened rectangle would pass the first check alone.
    QVERIFY(caption.width() >= group->fontMetrics().horizontalAdvance(checkText));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestEmployeeDialog)
#include "tst_employeedialog.moc"

/*
 * Drives the settings dialog from outside and checks two effects: the Preferences object it was
 * given and the values in the settings store. Each test creates its TestEnvironment before it
 * touches the store or builds a dialog, then looks up controls by object name and clicks them. The
 * dialog takes its selection and texts when constructed, so language and unit must be set before
 * that. OK passes the choice on to preferences and store, while the other ways of closing leave
 * both alone.
 */
#include "common/testsupport.h"
#include "core/preferences.h"
#include "core/settingsstore.h"
#include "ui/dialogs/frmsettings.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>

namespace {

const QString section = QStringLiteral("Settings");
// Default handed to the store on reading, so a key that was never written can be told from one
// stored as an empty text.
const QString absent = QStringLiteral("<absent>");

// Finds a descendant by object name and class together, so a control of the right name but another
// class counts as missing. qFatal ends the whole run, which lets callers use the result without a
// null check.
template <typename T> T *child(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// The first digit is the group and the second the choice: Option1 holds the unit (0 is km, 1 the
// second unit), Option2 the language (0 English, 1 Swedish).
QRadioButton *option(const QWidget &dialog, const char *name)
{
    return child<QRadioButton>(dialog, name);
}

// Clicks an option on its caption, where a user would.
void clickOption(const QWidget &dialog, const QString &name)
{
    // The text from qPrintable lives only until the end of this statement, so the pointer must not
    // be kept for later use.
    QRadioButton *button = option(dialog, qPrintable(name));
    // Half of sizeHint() stays on the indicator and caption even when the layout stretches the
    // button. With a hint of 80 and a width of 300 the click lands at x = 40, not 150, where there
    // may be nothing that responds.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->sizeHint().width() / 2, button->height() / 2));
}

QString stored(const QString &key)
{
    return SettingsStore().value(section, key, absent);
}

} // namespace

// Qt Test runs the private slots in declared order, and a slot ending in _data supplies the rows
// for its namesake. Rename such a pair together, or the QFETCH calls find no data.
class TestFrmSettings : public QObject
{
    Q_OBJECT

private slots:
    void preselection_data();
    void preselection();
    void okStoresLanguageThenUnitWord_data();
    void okStoresLanguageThenUnitWord();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void tabsShowOnePageAtATime();
    void textsAreInTheLanguageAtOpening();
};

// The base is 0 for English and 100 for Swedish. Just the exact text "km" selects the first unit;
// the remaining words select the second, whatever the language.
void TestFrmSettings::preselection_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("languageBase");
    QTest::addColumn<bool>("firstUnit");
    QTest::addColumn<bool>("swedish");
    QTest::newRow("km, English") << QStringLiteral("km") << 0 << true << false;
    QTest::newRow("km, Swedish") << QStringLiteral("km") << 100 << true << true;
    QTest::newRow("miles, English") << QStringLiteral("miles") << 0 << false << false;
    QTest::newRow("mil, Swedish") << QStringLiteral("mil") << 100 << false << true;
    // A unit word from the other language or an edited store is not "km", so it is the second unit.
    QTest::newRow("mil, English") << QStringLiteral("mil") << 0 << false << false;
    // The comparison respects case, and the next row shows that it does not trim blanks either.
    QTest::newRow("KM") << QStringLiteral("KM") << 0 << false << false;
    QTest::newRow("km with a blank") << QStringLiteral("km ") << 0 << false << false;
    // An empty word counts as the second unit too; it does not fall back to km.
    QTest::newRow("empty") << QString() << 100 << false << true;
}

void TestFrmSettings::preselection()
{
    QFETCH(QString, unit);
    QFETCH(int, languageBase);
    QFETCH(bool, firstUnit);
    QFETCH(bool, swedish);
    TestEnvironment env;
    env.startWith(unit, languageBase == 100 ? Language::Swedish : Language::English);

    frmSettings dialog(env.preferences());
    QCOMPARE(option(dialog, "Option1_0")->isChecked(), firstUnit);
    QCOMPARE(option(dialog, "Option1_1")->isChecked(), !firstUnit);
    QCOMPARE(option(dialog, "Option2_1")->isChecked(), swedish);
    QCOMPARE(option(dialog, "Option2_0")->isChecked(), !swedish);
    // It opens on the unit page.
    QCOMPARE(child<QTabBar>(dialog, "TabStrip1")->currentIndex(), 0);
    // The dialog is not shown in this test, so isVisible() would be false for both pages.
    // isHidden() tells which page was explicitly hidden.
    QVERIFY(!child<QFrame>(dialog, "Frame1")->isHidden());
    QVERIFY(child<QFrame>(dialog, "Frame2")->isHidden());
    // Opening takes the values the program started with and writes nothing.
    QCOMPARE(stored(QStringLiteral("Language")), absent);
    // Holds only as long as startWith() itself leaves these two keys unwritten.
    QCOMPARE(stored(QStringLiteral("Langdenhet")), absent);
}

// An empty chooseUnit or chooseLanguage means no click in that group. The expected unit word
// depends on the language in force after OK: the second unit is "mil" with 100 and "miles" with 0.
void TestFrmSettings::okStoresLanguageThenUnitWord_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("languageBase");
    QTest::addColumn<QString>("chooseUnit");
    QTest::addColumn<QString>("chooseLanguage");
    QTest::addColumn<QString>("storedLanguage");
    QTest::addColumn<QString>("storedUnit");
    // Starts as km in English; the clicks pick the second unit and Swedish, so "100" and "mil" are
    // stored. Taking the word from the old language would give "miles".
    QTest::newRow("to Swedish, second unit") << QStringLiteral("km") << 0 << "Option1_1"
                                             << "Option2_1"
                                             << "100"
                                             << "mil";
    QTest::newRow("to English, second unit") << QStringLiteral("km") << 100 << "Option1_1"
                                             << "Option2_0"
                                             << "0"
                                             << "miles";
    QTest::newRow("km, Swedish") << QStringLiteral("miles") << 0 << "Option1_0"
                                 << "Option2_1"
                                 << "100"
                                 << "km";
    QTest::newRow("km, English") << QStringLiteral("mil") << 100 << "Option1_0"
                                 << "Option2_0"
                                 << "0"
                                 << "km";
    // The unit is not clicked, yet its word changes: "mil" preselects the second unit, and that
    // choice is written in the new language as "miles".
    QTest::newRow("only the language: mil to miles") << QStringLiteral("mil") << 100 << ""
                                                     << "Option2_0"
                                                     << "0"
                                                     << "miles";
    QTest::newRow("only the language: miles to mil") << QStringLiteral("miles") << 0 << ""
                                                     << "Option2_1"
                                                     << "100"
                                                     << "mil";
    QTest::newRow("nothing changed") << QStringLiteral("miles") << 0 << ""
                                     << ""
                                     << "0"
                                     << "miles";
    // The original word is not kept: "leagues" preselects the second unit, and OK alone replaces
    // it with "miles".
    QTest::newRow("unknown word becomes the second unit") << QStringLiteral("leagues") << 0 << ""
                                                          << ""
                                                          << "0"
                                                          << "miles";
}

void TestFrmSettings::okStoresLanguageThenUnitWord()
{
    QFETCH(QString, unit);
    QFETCH(int, languageBase);
    QFETCH(QString, chooseUnit);
    QFETCH(QString, chooseLanguage);
    QFETCH(QString, storedLanguage);
    QFETCH(QString, storedUnit);
    TestEnvironment env;
    env.startWith(unit, languageBase == 100 ? Language::Swedish : Language::English);

    frmSettings dialog(env.preferences());
    dialog.show();
    QTabBar *tabs = child<QTabBar>(dialog, "TabStrip1");
    // The unit comes first because its page is the one open at the start; the language options can
    // be reached by mouse only after the second tab is clicked.
    if (!chooseUnit.isEmpty())
        clickOption(dialog, chooseUnit);
    if (!chooseLanguage.isEmpty()) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        clickOption(dialog, chooseLanguage);
    }
    QTest::mouseClick(child<QPushButton>(dialog, "addButton"), Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(stored(QStringLiteral("Language")), storedLanguage);
    QCOMPARE(stored(QStringLiteral("Langdenhet")), storedUnit);
    const Language chosen = storedLanguage == QLatin1String("100") ? Language::Swedish : Language::English;
    // The dialog works on the caller's Preferences object, so the new choice holds at once,
    // without reading the store again.
    QCOMPARE(env.preferences().language(), chosen);
    QCOMPARE(env.preferences().unitWord(), storedUnit);

    // The next start reads back what was stored.
    const Preferences next;
    QCOMPARE(next.unitWord(), storedUnit);
    QCOMPARE(next.language(), chosen);
}

void TestFrmSettings::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << QStringLiteral("button");
    QTest::newRow("close box") << QStringLiteral("close");
    QTest::newRow("Escape") << QStringLiteral("escape");
}

void TestFrmSettings::cancelChangesNothing()
{
    QFETCH(QString, how);
    TestEnvironment env;
    // Known values go in first, so an unwanted write would show as a change from "0" to "100" or
    // from "km" to "mil".
    SettingsStore().setValue(section, QStringLiteral("Language"), QStringLiteral("0"));
    SettingsStore().setValue(section, QStringLiteral("Langdenhet"), QStringLiteral("km"));

    frmSettings dialog(env.preferences());
    dialog.show();
    option(dialog, "Option1_1")->click();
    // click() works on a button whose page is hidden, so no tab has to be changed first.
    option(dialog, "Option2_1")->click();
    if (how == QLatin1String("button"))
        QTest::mouseClick(child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(env.preferences().language(), Language::English);
    QCOMPARE(env.preferences().unitWord(), QStringLiteral("km"));
    QCOMPARE(stored(QStringLiteral("Language")), QStringLiteral("0"));
    QCOMPARE(stored(QStringLiteral("Langdenhet")), QStringLiteral("km"));
}

void TestFrmSettings::tabsShowOnePageAtATime()
{
    TestEnvironment env;
    frmSettings dialog(env.preferences());
    dialog.show();
    QTabBar *tabs = child<QTabBar>(dialog, "TabStrip1");
    QFrame *unitPage = child<QFrame>(dialog, "Frame1");
    QFrame *languagePage = child<QFrame>(dialog, "Frame2");
    QCOMPARE(tabs->count(), 2);

    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    // The dialog is shown here, so isVisible() gives the real state of each page.
    QVERIFY(!unitPage->isVisible());
    QVERIFY(languagePage->isVisible());
    // Swedish stands above English, km above the other unit.
    QVERIFY(option(dialog, "Option2_1")->y() < option(dialog, "Option2_0")->y());

    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QVERIFY(unitPage->isVisible());
    QVERIFY(!languagePage->isVisible());
    QVERIFY(option(dialog, "Option1_0")->y() < option(dialog, "Option1_1")->y());
    // The pages share one place.
    QCOMPARE(unitPage->geometry(), languagePage->geometry());
}

void TestFrmSettings::textsAreInTheLanguageAtOpening()
{
    TestEnvironment env;
    env.startWith(QStringLiteral("mil"), Language::Swedish);
    frmSettings dialog(env.preferences());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Inställningar"));
    QTabBar *tabs = child<QTabBar>(dialog, "TabStrip1");
    QCOMPARE(tabs->tabText(0), QStringLiteral("Enhet"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Språk"));
    QCOMPARE(option(dialog, "Option1_0")->text(), QStringLiteral("km"));
    QCOMPARE(option(dialog, "Option1_1")->text(), QStringLiteral("mil"));
    QCOMPARE(option(dialog, "Option2_0")->text(), QStringLiteral("Engelska (English)"));
    QCOMPARE(option(dialog, "Option2_1")->text(), QStringLiteral("Svenska (Swedish)"));
    QCOMPARE(child<QPushButton>(dialog, "addButton")->text(), QStringLiteral("OK"));
    QCOMPARE(child<QPushButton>(dialog, "cancelButton")->text(), QStringLiteral("Avbryt"));

    // Choosing English does not change the dialog's own texts before it closes.
    option(dialog, "Option2_0")->click();
    // The click only marks a choice; the texts set at construction stay in Swedish.
    QCOMPARE(child<QPushButton>(dialog, "cancelButton")->text(), QStringLiteral("Avbryt"));

    // The long note wraps inside its page instead of being cut.
    auto *note = child<QLabel>(dialog, "Label2");
    QVERIFY(note->wordWrap());
    // heightForWidth() gives the height the wrapped text needs at the label's present width, so a
    // smaller label would cut off the last lines.
    QVERIFY(note->height() >= note->heightForWidth(note->width()));
}

// QTEST_MAIN sets up the QApplication that widgets need. The moc output is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFrmSettings)
#include "tst_frmsettings.moc"

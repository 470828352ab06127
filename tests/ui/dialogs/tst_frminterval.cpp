// The print interval dialog: presets, refills, the heading settings, the range check, and the
// journal printed through the printer dialog's path into a PDF file.
#include "common/testsupport.h"

#include "core/clock.h"
#include "core/settingsstore.h"
#include "journal/calendar.h"
#include "journal/journal.h"
#include "journal/numberformat.h"
#include "ui/dialogs/frminterval.h"
#include "ui/dialogs/printerdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Looks the control up by class and object name among all descendants. A missing control, or one
// of another class, ends the whole run through qFatal, so callers use the pointer without a null
// check.
template <typename T> T *child(const QWidget &parent, const QString &name)
{
    T *widget = parent.findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// Builds the object name of a control that exists once per index: "Combo1" with 0 gives
// "Combo1_0".
QString indexed(const char *name, int index)
{
    return QString::fromLatin1(name) + u'_' + QString::number(index);
}

// The list position is the month minus one: January is 0, December 11.
QComboBox *monthList(const QWidget &dialog, int group)
{
    return child<QComboBox>(dialog, indexed("Combo1", group));
}
QComboBox *dayList(const QWidget &dialog, int group)
{
    return child<QComboBox>(dialog, indexed("Combo3", group));
}
// Holds the year as a number. The year box beside it shows the same year as text, and the tests
// compare the two.
QSpinBox *upDown(const QWidget &dialog, int group)
{
    return child<QSpinBox>(dialog, indexed("UpDown1", group));
}
QLineEdit *yearBox(const QWidget &dialog, int group)
{
    return child<QLineEdit>(dialog, indexed("Text1", group));
}
QLabel *defaultHeading(const QWidget &dialog)
{
    return child<QLabel>(dialog, QStringLiteral("Label2"));
}
QLineEdit *customHeading(const QWidget &dialog)
{
    return child<QLineEdit>(dialog, QStringLiteral("Text2"));
}
// Index 0 stands for the default heading, index 1 for the custom one.
QRadioButton *option(const QWidget &dialog, int index)
{
    return child<QRadioButton>(dialog, indexed("Option1", index));
}
QPushButton *button(const QWidget &dialog, const char *name)
{
    return child<QPushButton>(dialog, QString::fromLatin1(name));
}

// The date a group shows: year box, month and day as list positions plus one.
QDate shownDate(const QWidget &dialog, int group)
{
    // The year comes from the text box, not the up-down control, so a box that did not follow the
    // control would show up here. With no day chosen the list position is -1, which makes day 0
    // and an invalid date.
    return QDate(yearBox(dialog, group)->text().toInt(), monthList(dialog, group)->currentIndex() + 1,
        dayList(dialog, group)->currentIndex() + 1);
}

// Goes through the controls themselves, so the dialog's refills run as they do for a user. The day
// has to come last: a change of year or month refills the day list, and day 31 has no entry to
// select while a shorter month is showing.
void choose(const QWidget &dialog, int group, const QDate &date)
{
    upDown(dialog, group)->setValue(date.year());
    monthList(dialog, group)->setCurrentIndex(date.month() - 1);
    dayList(dialog, group)->setCurrentIndex(date.day() - 1);
}

// The marker "<absent>" keeps a key that was not written apart from one stored with empty text;
// the row with an empty custom heading depends on the difference.
QString printSetting(const char *key)
{
    return SettingsStore().value(QStringLiteral("Print"), QString::fromLatin1(key), QStringLiteral("<absent>"));
}

// Answers the printer dialog in the user's place: a PDF file as the printer, a number of copies.
class PrinterAnswer
{
public:
    // Installs the handler at construction, so the object must exist before the test clicks the
    // print button and stay alive until the click has been handled. The arguments are captured by
    // value; the call counter is reached through this.
    explicit PrinterAnswer(const QString &file, int copies = 1, bool accept = true,
        std::optional<QPageSize::PageSizeId> paper = std::nullopt)
    {
        PrinterDialog::setHandler([=, this](QPrinter &printer, QWidget *) {
            ++m_calls;
            // Qt writes PDF files itself, so the tests need no installed printer.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setCopyCount(copies);
            // Without a paper argument the handler leaves the page size alone; journalToPdf then
            // expects A4 in the finished file.
            if (paper)
                printer.setPageSize(QPageSize(*paper));
            // The result stands for the user's answer: true for print, false for cancel.
            return accept;
        });
    }
    // The handler holds a pointer to this object, so it must be taken away before the object goes.
    // It clears whatever handler is installed, which means two answers must not overlap in one
    // test.
    ~PrinterAnswer() { PrinterDialog::setHandler({}); }
    // A copy would count calls in the wrong object, as the installed handler points to the first
    // one, and its destructor would remove the handler too early.
    PrinterAnswer(const PrinterAnswer &) = delete;
    PrinterAnswer &operator=(const PrinterAnswer &) = delete;

    int calls() const { return m_calls; }

private:
    // Lets a test tell a printer dialog that was not opened (0) from one that was opened and
    // cancelled (1).
    int m_calls = 0;
};

// Output of a poppler tool, or a null string when it is not installed.
QString runTool(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return QString();
    QProcess process;
    process.start(program, arguments);
    // Waits for at most a minute. A failure comes back as readable text instead of an empty
    // string: pageCount finds no number in it and gives -1, and a failed text comparison can show
    // the tool's own error.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A macro because QSKIP returns from the function it stands in; inside a helper function it would
// leave the helper and the test would go on. It belongs at the top of a test, before any work is
// done. The do/while wrapper makes it behave as one statement.
#define REQUIRE_POPPLER()                                                                                              \
    do {                                                                                                               \
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()                                        \
            || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())                                  \
            QSKIP("poppler-utils (pdfinfo, pdftotext) are not installed");                                             \
    } while (false)

// Reads the line "Pages: 3" of pdfinfo as 3. When the file is missing or the tool fails there is
// no match, and -1 makes the comparison in the test fail.
int pageCount(const QString &pdf)
{
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool(QStringLiteral("pdfinfo"), { pdf }));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pageText(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    // The same number as first and last page limits the output to that page. The layout option
    // keeps a label and its value on one line, which the search for "Sum:" followed by 42 needs,
    // and the final dash sends the text to standard output.
    return runTool(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-layout"), pdf,
            QStringLiteral("-") });
}

void addDay(Journal &journal, const QDate &date, double distance, const QString &route)
{
    // The casts are needed because braces do not allow an int to be narrowed to qint16 silently.
    journal.add({ static_cast<qint16>(date.year()), static_cast<qint16>(date.month()), static_cast<qint16>(date.day()),
        distance, route });
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. The tests create their TestEnvironment before the journal and the dialog,
// so it is destroyed after them, and they count on finding no Print settings left over from an
// earlier test.
class tst_frmInterval : public QObject
{
    Q_OBJECT

private slots:
    void controls();
    void texts_data();
    void texts();
    void tabOrderFromCancel();
    void presets_data();
    void presets();
    void headingSettingsAtOpening_data();
    void headingSettingsAtOpening();
    void refillsKeepOrClampTheDay();
    void rangeMessage();
    void settingsWrittenAndPrinterDialogCancelled_data();
    void settingsWrittenAndPrinterDialogCancelled();
    void cancelStoresNothing();
    void enterAndEscapeDoNothing();
    void journalToPdf_data();
    void journalToPdf();
    void oneDayInterval();
    void numberLineFromStoredSetting_data();
    void numberLineFromStoredSetting();
    void paperTooSmallMessage();
    void failedPrintEndsSilently();
    void realPrinterDialogOffersNoSelection();
};

void tst_frmInterval::controls()
{
    TestEnvironment env;
    Journal journal;
    frmInterval dialog(journal, env.preferences());

    // The returned pointers are dropped on purpose: the lookup is the check, since child() ends
    // the run when a control is missing.
    for (const char *name : { "Frame1", "Frame2", "Frame3" })
        child<QGroupBox>(dialog, QString::fromLatin1(name));
    for (int i = 0; i < 6; ++i)
        child<QLabel>(dialog, indexed("Label1", i));
    for (int group = 0; group < 2; ++group) {
        // The year moves only with the up-down control, between 1950 and 2100.
        QVERIFY(yearBox(dialog, group)->isReadOnly());
        QCOMPARE(upDown(dialog, group)->minimum(), 1950);
        QCOMPARE(upDown(dialog, group)->maximum(), 2100);
        QCOMPARE(upDown(dialog, group)->singleStep(), 1);
        QVERIFY(!upDown(dialog, group)->wrapping());
        // A step of 500 overshoots from any year in the range, even 1950 to 2450, so the value has
        // to stop at 2100 and the text box has to follow it there.
        upDown(dialog, group)->stepBy(500);
        QCOMPARE(yearBox(dialog, group)->text(), QStringLiteral("2100"));
        QVERIFY(!monthList(dialog, group)->isEditable());
        QVERIFY(!dayList(dialog, group)->isEditable());
    }
    // The two options carry no caption of their own, which is why texts() does not collect any
    // from them.
    for (int i = 0; i < 2; ++i)
        QVERIFY(option(dialog, i)->text().isEmpty());
    QVERIFY(!customHeading(dialog)->isReadOnly());
    // A push button in a QDialog is normally an auto-default button and would react to Enter. Both
    // properties must be off for enterAndEscapeDoNothing to hold.
    for (const char *name : { "addButton", "cancelButton" }) {
        QVERIFY(!button(dialog, name)->autoDefault());
        QVERIFY(!button(dialog, name)->isDefault());
    }
}

void tst_frmInterval::texts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("locale");
    // Twelve texts in the order in which texts() collects them: window title, three frames, six
    // labels, then the print and cancel buttons. A change of order on one side must be made on the
    // other.
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("january");
    QTest::addColumn<QString>("heading");

    QTest::newRow("English") << 0 << "en_US"
                             << QStringList { "Print inteval", "As from", "Up to", "Heading", "Year", "Month", "Day",
                                    "Day", "Month", "Year", "Print...", "Cancel" }
                             << "January"
                             << "2004-02-21 to 2004-03-20";
    // The month names follow the regional settings, not the language of the texts.
    QTest::newRow("Swedish texts, English months")
        << 100 << "en_US"
        << QStringList { "Utskriftsintervall", "Från och med", "Till och med", "Rubrik för utskrift", "År", "Månad",
               "Dag", "Dag", "Månad", "År", "Skriv ut...", "Avbryt" }
        << "January"
        << "2004-02-21 till 2004-03-20";
    // Changes the locale only: the month name turns Swedish while the captions and the word
    // between the dates stay English.
    QTest::newRow("Swedish regional settings") << 0 << "sv_SE"
                                               << QStringList { "Print inteval", "As from", "Up to", "Heading", "Year",
                                                      "Month", "Day", "Day", "Month", "Year", "Print...", "Cancel" }
                                               << "januari"
                                               << "2004-02-21 to 2004-03-20";
}

void tst_frmInterval::texts()
{
    QFETCH(int, language);
    QFETCH(QString, locale);
    QFETCH(QStringList, captions);
    QFETCH(QString, january);
    QFETCH(QString, heading);
    TestEnvironment env { QLocale(locale) };
    Journal journal;
    // In the rows 100 means Swedish, and any other number gives English.
    env.preferences().setLanguage(language == 100 ? Language::Swedish : Language::English);
    // Locale, language and date are all in place before the dialog is built, because the texts are
    // read straight after construction. 20 March 2004 gives the interval from 21 February that the
    // expected headings contain.
    Clock::setToday(QDate(2004, 3, 20));
    frmInterval dialog(journal, env.preferences());

    QStringList shown { dialog.windowTitle() };
    for (const char *frame : { "Frame1", "Frame2", "Frame3" })
        shown.append(child<QGroupBox>(dialog, QString::fromLatin1(frame))->title());
    for (int i = 0; i < 6; ++i)
        shown.append(child<QLabel>(dialog, indexed("Label1", i))->text());
    shown << button(dialog, "addButton")->text() << button(dialog, "cancelButton")->text();
    QCOMPARE(shown, captions);

    for (int group = 0; group < 2; ++group) {
        QCOMPARE(monthList(dialog, group)->count(), 12);
        QCOMPARE(monthList(dialog, group)->itemText(0), january);
    }
    // The label and the method must give the same heading, so both are compared with the one
    // expected text.
    QCOMPARE(defaultHeading(dialog)->text(), heading);
    QCOMPARE(dialog.defaultHeading(), heading);
}

// Checks the order twice: first along the focus chain Qt keeps, then with real Tab presses, which
// also depend on which controls accept focus.
void tst_frmInterval::tabOrderFromCancel()
{
    TestEnvironment env;
    Journal journal;
    frmInterval dialog(journal, env.preferences());
    dialog.show();
    // Without an active window there is no focus widget, and the key presses further down would
    // have no target.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), button(dialog, "cancelButton"));

    const QStringList expected { "cancelButton", "Text1_0", "UpDown1_0", "Combo1_0", "Combo3_0", "Text1_1", "UpDown1_1",
        "Combo1_1", "Combo3_1", "Option1_0", "Option1_1", "Text2", "addButton" };
    QStringList chain;
    QWidget *widget = button(dialog, "cancelButton");
    // The chain is a ring that also holds frames, labels and inner parts of controls. Names
    // outside the expected list are skipped, and the walk ends when it is back at the cancel
    // button.
    do {
        if (expected.contains(widget->objectName()))
            chain.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != button(dialog, "cancelButton"));
    QCOMPARE(chain, expected);

    // The keyboard follows it; of the two heading options Tab visits the chosen one only.
    QStringList visited;
    // Twelve presses make one full round: thirteen controls, less the heading option that is not
    // chosen. The last press lands on the cancel button again.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    // Derived from the expected order: the starting button is dropped from the front and added at
    // the end. Option1_1 is taken out because, with no stored setting, the dialog opens with the
    // first option chosen.
    QStringList keyboard = expected.mid(1);
    keyboard.removeOne(QStringLiteral("Option1_1"));
    keyboard.append(QStringLiteral("cancelButton"));
    QCOMPARE(visited, keyboard);
}

// Outside January the start is the day after the same day one month back, so 20 March gives 21
// February. The January rows expect the same day number in December instead, without the extra
// day.
void tst_frmInterval::presets_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");

    QTest::newRow("2004-03-20") << QDate(2004, 3, 20) << QDate(2004, 2, 21);
    // 28 February plus one day is the 29th in the leap year 2004; the 2003 row for the same day
    // gives 1 March.
    QTest::newRow("2004-03-28") << QDate(2004, 3, 28) << QDate(2004, 2, 29);
    QTest::newRow("2004-03-29") << QDate(2004, 3, 29) << QDate(2004, 3, 1);
    // February has no 30th, so the day falls back to the 29th, and the day after is 1 March. The
    // row before it reaches the same start without the fallback.
    QTest::newRow("2004-03-30") << QDate(2004, 3, 30) << QDate(2004, 3, 1);
    QTest::newRow("2004-05-31") << QDate(2004, 5, 31) << QDate(2004, 5, 1);
    QTest::newRow("2004-01-20") << QDate(2004, 1, 20) << QDate(2003, 12, 20);
    QTest::newRow("2004-01-31") << QDate(2004, 1, 31) << QDate(2003, 12, 31);
    QTest::newRow("2003-03-28") << QDate(2003, 3, 28) << QDate(2003, 3, 1);
}

void tst_frmInterval::presets()
{
    QFETCH(QDate, today);
    QFETCH(QDate, start);
    TestEnvironment env;
    Journal journal;
    Clock::setToday(today);
    frmInterval dialog(journal, env.preferences());

    QCOMPARE(shownDate(dialog, frmInterval::startGroup), start);
    QCOMPARE(shownDate(dialog, frmInterval::endGroup), today);
    for (int group = 0; group < 2; ++group) {
        const QDate shown = shownDate(dialog, group);
        // Year box and up-down control are separate controls and must agree from the start;
        // otherwise the first step would jump from a year that is not shown.
        QCOMPARE(upDown(dialog, group)->value(), shown.year());
        // The day list must be as long as the month shown, for example 29 entries for February
        // 2004.
        QCOMPARE(dayList(dialog, group)->count(), Calendar::daysInMonth(shown.year(), shown.month()));
        QCOMPARE(dayList(dialog, group)->itemText(0), QStringLiteral("1"));
    }
    QCOMPARE(defaultHeading(dialog)->text(),
        start.toString(u"yyyy-MM-dd") + QStringLiteral(" to ") + today.toString(u"yyyy-MM-dd"));
}

void tst_frmInterval::headingSettingsAtOpening_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("checked");

    // A null string means that nothing is stored, while the empty string in the last row is stored
    // as a value. The two give opposite results: an absent key chooses the default heading, an
    // empty one the custom heading.
    QTest::newRow("absent") << QString() << 0;
    QTest::newRow("True") << "True" << 0;
    QTest::newRow("False") << "False" << 1;
    // The comparison is case-sensitive: "True" chooses the default heading, "true" does not.
    QTest::newRow("true") << "true" << 1;
    QTest::newRow("empty") << "" << 1;
}

void tst_frmInterval::headingSettingsAtOpening()
{
    QFETCH(QString, stored);
    QFETCH(int, checked);
    TestEnvironment env;
    Journal journal;
    SettingsStore().setValue(QStringLiteral("Print"), QStringLiteral("Heading"), QStringLiteral("Customer visits"));
    // Tests for null, not for empty, so that the row with the empty text really writes its value.
    if (!stored.isNull())
        SettingsStore().setValue(QStringLiteral("Print"), QStringLiteral("UseDefaultHeading"), stored);
    frmInterval dialog(journal, env.preferences());

    QVERIFY(option(dialog, checked)->isChecked());
    QVERIFY(!option(dialog, 1 - checked)->isChecked());
    // The custom text is loaded whichever option is chosen.
    QCOMPARE(customHeading(dialog)->text(), QStringLiteral("Customer visits"));
}

void tst_frmInterval::refillsKeepOrClampTheDay()
{
    TestEnvironment env;
    Journal journal;
    // With this date the start preset is 29 February 2004, a day that the next year does not have.
    Clock::setToday(QDate(2004, 3, 28));
    frmInterval dialog(journal, env.preferences());
    customHeading(dialog)->setText(QStringLiteral("mine"));
    const int start = frmInterval::startGroup;
    QCOMPARE(shownDate(dialog, start), QDate(2004, 2, 29));

    // 29 February 2004, one year on: 28 February 2005.
    upDown(dialog, start)->stepBy(1);
    QCOMPARE(shownDate(dialog, start), QDate(2005, 2, 28));
    QCOMPARE(dayList(dialog, start)->count(), 28);
    QCOMPARE(defaultHeading(dialog)->text(), QStringLiteral("2005-02-28 to 2004-03-28"));

    // 31 January to April gives 30 April; back to March keeps 30 March.
    choose(dialog, start, QDate(2005, 1, 31));
    // Position 3 is April. The clamped day replaces the old one: going on to March gives the 30th,
    // not the 31st chosen at first.
    monthList(dialog, start)->setCurrentIndex(3);
    QCOMPARE(shownDate(dialog, start), QDate(2005, 4, 30));
    monthList(dialog, start)->setCurrentIndex(2);
    QCOMPARE(shownDate(dialog, start), QDate(2005, 3, 30));
    QCOMPARE(dayList(dialog, start)->count(), 31);

    // The end group behaves alike; the default heading follows every change, the custom text none.
    dayList(dialog, frmInterval::endGroup)->setCurrentIndex(0);
    QCOMPARE(defaultHeading(dialog)->text(), QStringLiteral("2005-03-30 to 2004-03-01"));
    QCOMPARE(customHeading(dialog)->text(), QStringLiteral("mine"));

    // fillDays leaves no day chosen.
    dialog.fillDays(frmInterval::endGroup, 2004, 2);
    QCOMPARE(dayList(dialog, frmInterval::endGroup)->count(), 29);
    QCOMPARE(dayList(dialog, frmInterval::endGroup)->currentIndex(), -1);
}

void tst_frmInterval::rangeMessage()
{
    TestEnvironment env;
    Journal journal;
    MessageRecorder messages;
    QTemporaryDir folder;
    PrinterAnswer answer(folder.filePath(QStringLiteral("journal.pdf")));
    Clock::setToday(QDate(2004, 3, 20));
    frmInterval dialog(journal, env.preferences());
    dialog.show();
    // One day past the end date, the smallest interval that must be refused. oneDayInterval covers
    // the other side of the limit, where both dates are equal and printing goes ahead.
    choose(dialog, frmInterval::startGroup, QDate(2004, 3, 21));

    QTest::mouseClick(button(dialog, "addButton"), Qt::LeftButton);

    QCOMPARE(messages.texts(), QStringList { "Can not print the selected range.\nFrom-date is past to-date." });
    QCOMPARE(messages.requests().first().buttons, QList<Messages::Button> { Messages::Button::Ok });
    QCOMPARE(messages.requests().first().icon, Messages::Icon::None);
    // The range check comes before everything else: the printer dialog is not opened, and neither
    // heading setting is written.
    QCOMPARE(answer.calls(), 0);
    QCOMPARE(printSetting("Heading"), QStringLiteral("<absent>"));
    QCOMPARE(printSetting("UseDefaultHeading"), QStringLiteral("<absent>"));
    // The dialog stays open with the dates as chosen, so the user can correct them.
    QVERIFY(dialog.isVisible());
    QCOMPARE(shownDate(dialog, frmInterval::startGroup), QDate(2004, 3, 21));
    QCOMPARE(shownDate(dialog, frmInterval::endGroup), QDate(2004, 3, 20));
}

void tst_frmInterval::settingsWrittenAndPrinterDialogCancelled_data()
{
    QTest::addColumn<bool>("useDefault");
    QTest::addColumn<QString>("heading");

    // The typed text is stored even when the default heading is chosen.
    QTest::newRow("default heading") << true << "kept too";
    QTest::newRow("custom heading") << false << "Customer visits";
    QTest::newRow("empty custom heading") << false << "";
}

void tst_frmInterval::settingsWrittenAndPrinterDialogCancelled()
{
    QFETCH(bool, useDefault);
    QFETCH(QString, heading);
    TestEnvironment env;
    Journal journal;
    MessageRecorder messages;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("journal.pdf"));
    // The last argument makes the handler answer as a user who cancels the printer dialog.
    PrinterAnswer answer(pdf, 1, false);
    frmInterval dialog(journal, env.preferences());
    dialog.show();
    option(dialog, useDefault ? 0 : 1)->setChecked(true);
    customHeading(dialog)->setText(heading);

    QTest::mouseClick(button(dialog, "addButton"), Qt::LeftButton);

    QCOMPARE(answer.calls(), 1);
    // The heading settings are written as soon as the range is accepted, whatever the printer
    // dialog answers, so they remain after a cancel. The dialog stays open and no message appears.
    QCOMPARE(printSetting("Heading"), heading);
    QCOMPARE(printSetting("UseDefaultHeading"), useDefault ? QStringLiteral("True") : QStringLiteral("False"));
    QVERIFY(messages.requests().isEmpty());
    QVERIFY(dialog.isVisible());
    QVERIFY(!QFile::exists(pdf));
}

void tst_frmInterval::cancelStoresNothing()
{
    TestEnvironment env;
    Journal journal;
    frmInterval dialog(journal, env.preferences());
    dialog.show();
    // Both heading settings are changed first, so that a cancel which stored them would be
    // noticed.
    customHeading(dialog)->setText(QStringLiteral("typed"));
    option(dialog, 1)->setChecked(true);

    QTest::mouseClick(button(dialog, "cancelButton"), Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(printSetting("Heading"), QStringLiteral("<absent>"));
    QCOMPARE(printSetting("UseDefaultHeading"), QStringLiteral("<absent>"));
}

void tst_frmInterval::enterAndEscapeDoNothing()
{
    TestEnvironment env;
    Journal journal;
    QTemporaryDir folder;
    PrinterAnswer answer(folder.filePath(QStringLiteral("journal.pdf")));
    frmInterval dialog(journal, env.preferences());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // Covers three places where the keys could act: both buttons and the text line. The casts give
    // the braced list one common element type. Escape is tried as well, since a plain QDialog
    // closes on it.
    for (QWidget *focus : { static_cast<QWidget *>(button(dialog, "cancelButton")),
             static_cast<QWidget *>(customHeading(dialog)), static_cast<QWidget *>(button(dialog, "addButton")) }) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Enter);
        QTest::keyClick(focus, Qt::Key_Escape);
    }
    QVERIFY(dialog.isVisible());
    // The dialog may still be visible after a press that opened the printer dialog, so the call
    // count is checked too.
    QCOMPARE(answer.calls(), 0);
}

void tst_frmInterval::journalToPdf_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("copies");
    // These texts may stand on any page of the first copy; the page word is checked page by page.
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("pageWord");

    QTest::newRow("English") << 0 << 1
                             << QStringList { "Driver's journal", "Refer to:", "2004-01-01 to 2004-04-09", "date", "km",
                                    "route", "Sum:", "Date", "Signature" }
                             << "Page";
    QTest::newRow("Swedish") << 100 << 1
                             << QStringList { "Körjournal", "Avser:", "2004-01-01 till 2004-04-09", "Datum", "Färdväg",
                                    "Totalt:", "Underskrift" }
                             << "Sida";
    // The PDF printer cannot make copies: both land in the one file, each numbered from page 1.
    QTest::newRow("two copies") << 0 << 2 << QStringList { "Driver's journal" } << "Page";
}

void tst_frmInterval::journalToPdf()
{
    QFETCH(int, language);
    QFETCH(int, copies);
    QFETCH(QStringList, expected);
    QFETCH(QString, pageWord);
    REQUIRE_POPPLER();
    TestEnvironment env;
    Journal journal;
    env.preferences().setLanguage(language == 100 ? Language::Swedish : Language::English);
    MessageRecorder messages;
    SettingsStore().setValue(QStringLiteral("Userinfo"), QStringLiteral("Company"), QStringLiteral("Bexmark AB"));
    SettingsStore().setValue(QStringLiteral("Userinfo"), QStringLiteral("Name"), QStringLiteral("Ann"));
    SettingsStore().setValue(QStringLiteral("Userinfo"), QStringLiteral("Surname"), QStringLiteral("Berg"));

    // A hundred days, a journey on every working day.
    const QDate from(2004, 1, 1);
    const QDate to(2004, 4, 9);
    double total = 0;
    int mondays = 0;
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        // The comparison adds 1 or 0. The interval holds 14 Mondays, from 5 January to 5 April,
        // and the count is used below to check the week marks.
        mondays += d.dayOfWeek() == Qt::Monday;
        if (d.dayOfWeek() >= Qt::Saturday)
            continue;
        addDay(journal, d, 12.5, QStringLiteral("Office - Customer %1 - Office").arg(d.dayOfYear()));
        // 72 working days at 12.5 km make 900 in all.
        total += 12.5;
    }

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("journal.pdf"));
    PrinterAnswer answer(pdf, copies);
    // The end group opens on today's date, so setting the clock to the last day leaves only the
    // start to choose.
    Clock::setToday(to);
    frmInterval dialog(journal, env.preferences());
    dialog.show();
    choose(dialog, frmInterval::startGroup, from);
    QTest::mouseClick(button(dialog, "addButton"), Qt::LeftButton);

    QVERIFY(messages.requests().isEmpty());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(QFile::exists(pdf));
    // A hundred days fill three pages, so two copies give six.
    QCOMPARE(pageCount(pdf), 3 * copies);
    QVERIFY(runTool(QStringLiteral("pdfinfo"), { pdf }).contains(QStringLiteral("(A4)")));

    QString all;
    for (int page = 1; page <= 3 * copies; ++page) {
        const QString text = pageText(pdf, page);
        // Numbering starts again with each copy: page 4 of the file is page 1 of the second copy,
        // as (4 - 1) % 3 + 1 = 1.
        const int number = (page - 1) % 3 + 1;
        QVERIFY2(text.contains(pageWord + u' ' + QString::number(number)), qPrintable(text));
        for (int other = 1; other <= 3; ++other)
            QCOMPARE(text.contains(pageWord + u' ' + QString::number(other)), other == number);
        // Only the first copy is gathered, because the count of week marks below would double with
        // the second.
        if (page <= 3)
            all += text;
    }
    for (const QString &text : expected)
        QVERIFY2(all.contains(text), qPrintable(text));
    // Matches a "v" at the start or after white space, followed by a number, such as "v 2". One
    // such mark is expected for every Monday.
    QCOMPARE(all.count(QRegularExpression(QStringLiteral("(^|\\s)v ?\\d+\\s"))), mondays);
    QVERIFY(all.contains(NumberFormat::toString(total)));
    // 29 February 2004 is a Sunday without a journey, so finding it shows that days with no entry
    // are printed as well.
    QVERIFY(all.contains(QStringLiteral("2004-02-29")));
    // 9 April is day 100 of the year, so this is the route of the last day in the interval.
    QVERIFY(all.contains(QStringLiteral("Office - Customer 100 - Office")));
}

void tst_frmInterval::oneDayInterval()
{
    REQUIRE_POPPLER();
    TestEnvironment env;
    Journal journal;
    addDay(journal, QDate(2004, 3, 10), 42, QStringLiteral("Depot"));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("journal.pdf"));
    PrinterAnswer answer(pdf);
    Clock::setToday(QDate(2004, 3, 20));
    frmInterval dialog(journal, env.preferences());
    dialog.show();
    choose(dialog, frmInterval::startGroup, QDate(2004, 3, 10));
    // The end group opens on 20 March and has to be moved back to the start date to make the
    // interval a single day.
    choose(dialog, frmInterval::endGroup, QDate(2004, 3, 10));
    QTest::mouseClick(button(dialog, "addButton"), Qt::LeftButton);

    QCOMPARE(pageCount(pdf), 1);
    const QString text = pageText(pdf, 1);
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\d"))), 3); // heading and the row
    QVERIFY(text.contains(QStringLiteral("Depot")));
    // The white space between label and sum varies with the layout, so the pattern accepts any
    // amount.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("Sum:\\s+42"))));
}

void tst_frmInterval::numberLineFromStoredSetting_data()
{
    // The optional separates a key that is not stored from one stored with empty text; the first
    // and last rows use the two cases.
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("numberLine");

    QTest::newRow("missing") << std::optional<QString>() << false;
    QTest::newRow("0") << std::optional<QString>(QStringLiteral("0")) << false;
    QTest::newRow("1") << std::optional<QString>(QStringLiteral("1")) << true;
    // The setting must come out as exactly 1; other numbers above zero do not switch the line on.
    QTest::newRow("2") << std::optional<QString>(QStringLiteral("2")) << false;
    QTest::newRow("1.4 rounds to 1") << std::optional<QString>(QStringLiteral("1.4")) << true;
    QTest::newRow("1.5 rounds to 2") << std::optional<QString>(QStringLiteral("1.5")) << false;
    // A half goes to the even neighbour: 1.5 becomes 2 and 0.5 becomes 0. Rounding 0.5 upwards
    // would give 1 and print the line.
    QTest::newRow("0.5 rounds to 0") << std::optional<QString>(QStringLiteral("0.5")) << false;
    // A value that is not a number does not stop the print.
    QTest::newRow("not a number") << std::optional<QString>(QStringLiteral("yes")) << false;
    QTest::newRow("empty") << std::optional<QString>(QString()) << false;
}

void tst_frmInterval::numberLineFromStoredSetting()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, numberLine);
    REQUIRE_POPPLER();
    TestEnvironment env;
    // The number itself is stored in every row, so whether it is printed depends on the second
    // setting alone.
    SettingsStore().setValue(
        QStringLiteral("Userinfo"), QStringLiteral("Personnummer"), QStringLiteral("19700101-1234"));
    if (stored)
        SettingsStore().setValue(QStringLiteral("Userinfo"), QStringLiteral("Aktiverat_personnummer"), *stored);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("journal.pdf"));
    PrinterAnswer answer(pdf);
    Clock::setToday(QDate(2004, 3, 20));
    // The journal stays empty: an interval without journeys still prints its page.
    Journal journal;
    frmInterval dialog(journal, env.preferences());
    dialog.show();
    choose(dialog, frmInterval::startGroup, QDate(2004, 3, 10));
    QTest::mouseClick(button(dialog, "addButton"), Qt::LeftButton);

    QCOMPARE(pageCount(pdf), 1);
    const QString text = pageText(pdf, 1);
    // Label and number must appear together or not at all.
    QCOMPARE(text.contains(QStringLiteral("Social security number:")), numberLine);
    QCOMPARE(text.contains(QStringLiteral("19700101-1234")), numberLine);
}

void tst_frmInterval::paperTooSmallMessage()
{
    TestEnvironment env;
    MessageRecorder messages;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("journal.pdf"));
    // The paper is chosen inside the printer dialog, so its size can be judged only after that
    // dialog was accepted; hence one call and then the message.
    PrinterAnswer answer(pdf, 1, true, QPageSize::A5);
    Journal journal;
    frmInterval dialog(journal, env.preferences());
    dialog.show();

    QTest::mouseClick(button(dialog, "addButton"), Qt::LeftButton);

    QCOMPARE(answer.calls(), 1);
    QCOMPARE(messages.texts(), QStringList { "The paper is too small for the driver's journal. Choose A4 or Letter." });
    QCOMPARE(messages.requests().first().icon, Messages::Icon::None);
    // Nothing was printed, and the dialog waits for another try.
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(dialog.isVisible());
}

void tst_frmInterval::failedPrintEndsSilently()
{
    TestEnvironment env;
    Journal journal;
    MessageRecorder messages;
    QTemporaryDir folder;
    // The folder in this path is not created, so the PDF file cannot be opened for writing.
    PrinterAnswer answer(folder.filePath(QStringLiteral("missing-folder/journal.pdf")));
    frmInterval dialog(journal, env.preferences());
    dialog.show();

    QTest::mouseClick(button(dialog, "addButton"), Qt::LeftButton);

    QCOMPARE(answer.calls(), 1);
    QVERIFY(messages.requests().isEmpty());
    // Unlike a successful print, a failed one leaves the dialog open.
    QVERIFY(dialog.isVisible());
    // The settings were written before printing began. With nothing stored the default heading was
    // chosen, hence "True".
    QCOMPARE(printSetting("UseDefaultHeading"), QStringLiteral("True"));
}

void tst_frmInterval::realPrinterDialogOffersNoSelection()
{
    TestEnvironment env;
    QPrinter printer;
    bool seen = false;
    QPrintDialog::PrintDialogOptions offered;
    // PrinterDialog::exec blocks in an event loop of its own, so the look at the dialog must be
    // queued beforehand. The timer fires inside that loop, when the dialog is the active modal
    // widget, notes its options and rejects it.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            seen = true;
            offered = dialog->options();
            dialog->reject();
        }
    });
    // If the first timer does not meet a QPrintDialog, nothing would end the modal loop. After ten
    // seconds this one closes whatever modal widget is open, so the test fails instead of hanging.
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    safety.start(10000);

    // No PrinterAnswer exists in this test, so the real dialog opens; its rejection comes back as
    // false.
    QVERIFY(!PrinterDialog::exec(printer, nullptr));
    // Must be checked before the options: had no dialog been seen, the empty option set would pass
    // the two checks below.
    QVERIFY(seen);
    QVERIFY(!offered.testFlag(QAbstractPrintDialog::PrintSelection));
    QVERIFY(!offered.testFlag(QAbstractPrintDialog::PrintPageRange));
}

// Supplies main() with the QApplication that widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_frmInterval)
#include "tst_frminterval.moc"

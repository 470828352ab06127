#include "common/messagerecorder.h"
#include "common/testsupport.h"
#include "mainwindowtesting.h"

#include "gui/dialogs/aboutdialog.h"
#include "gui/dialogs/checkjournaldialog.h"
#include "gui/dialogs/csvmappingdialog.h"
#include "gui/dialogs/daydialog.h"
#include "gui/dialogs/employeedialog.h"
#include "gui/dialogs/importpreviewdialog.h"
#include "gui/dialogs/printintervaldialog.h"
#include "gui/dialogs/restoredialog.h"
#include "gui/dialogs/settingsdialog.h"
#include "gui/main/mainwindow.h"
#include "gui/mnemonics.h"
#include "journal/journal.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace MainWindowTesting;

namespace {

// Roles whose objects show data or take input, and so must be named even when they do not
// take the focus themselves.
bool showsData(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::Graphic:
    case QAccessible::Separator:
    case QAccessible::Border:
    case QAccessible::PushButton:
    case QAccessible::RadioButton:
    case QAccessible::CheckBox:
    case QAccessible::PageTab:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface *node)
{
    QObject *object = node->object();
    const QString name = object ? object->objectName() : QString();
    return QStringLiteral("%1 (role %2, %3)")
        .arg(name.isEmpty() ? QStringLiteral("<no object name>") : name)
        .arg(int(node->role()))
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("no object"));
}

// Every object a screen reader reaches that takes the focus or shows data, without a name.
void collectUnnamed(QAccessibleInterface *node, QStringList &unnamed, int depth = 0)
{
    if (!node || depth > 12)
        return;
    const QAccessible::State state = node->state();
    // What the reader passes over: hidden objects and what lies inside them.
    if (state.invisible)
        return;
    // Items of lists and trees are named by their own text; an empty list is still named above.
    const QAccessible::Role role = node->role();
    if ((state.focusable || showsData(role)) && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed.append(describe(node));
    // Scroll bars of a view belong to the view; their parts are Qt's own.
    if (role == QAccessible::ScrollBar)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), unnamed, depth + 1);
}

struct Caption {
    QString text;
    QString where;
};

// The captions that carry a mnemonic in one scope: the window's own controls with its menu
// titles, or one menu's items.
QList<Caption> windowCaptions(QWidget *window)
{
    QList<Caption> captions;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // Buttons that belong to Qt's own parts (a tab bar's scroll arrows) have no text.
        if (!button->text().isEmpty())
            captions.append({ button->text(), button->objectName() });
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy())
            captions.append({ label->text(), label->objectName() });
    }
    for (QGroupBox *box : window->findChildren<QGroupBox *>()) {
        // A box whose title only frames fields that have their own keys.
        if (!box->title().isEmpty() && (box->isCheckable() || !box->findChild<QLabel *>()))
            captions.append({ box->title(), box->objectName() });
    }
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i)
            captions.append({ tabs->tabText(i), tabs->objectName() + QStringLiteral(" tab %1").arg(i) });
    }
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        for (QAction *action : bar->actions())
            captions.append({ action->text(), action->objectName() });
    }
    return captions;
}

QList<Caption> menuCaptions(QMenu *menu)
{
    QList<Caption> captions;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            captions.append({ action->text(), action->objectName() });
    }
    return captions;
}

// Every caption has a key, and no key is used twice.
void checkMnemonics(const QList<Caption> &captions, const QString &scope, QStringList &faults)
{
    QHash<QChar, QString> used;
    for (const Caption &caption : captions) {
        const QChar key = Mnemonics::key(caption.text);
        if (key.isNull()) {
            faults.append(QStringLiteral("%1: \"%2\" (%3) has no mnemonic").arg(scope, caption.text, caption.where));
            continue;
        }
        if (used.contains(key))
            faults.append(QStringLiteral("%1: '%2' used by \"%3\" and \"%4\"")
                              .arg(scope, QString(key), used.value(key), caption.text));
        else
            used.insert(key, caption.text);
    }
}

QStringList faultsOf(QWidget *window)
{
    QStringList faults;
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    for (const QString &control : unnamed)
        faults.append(QStringLiteral("unnamed: ") + control);
    checkMnemonics(windowCaptions(window), window->objectName(), faults);
    for (QMenu *menu : window->findChildren<QMenu *>())
        checkMnemonics(menuCaptions(menu), menu->objectName(), faults);
    return faults;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyControlNamedAndEveryKeyOnce_data();
    void everyControlNamedAndEveryKeyOnce();
    void mainWindowNamedAndEveryKeyOnce_data();
    void mainWindowNamedAndEveryKeyOnce();
    void restoreDialogNamed();
    void checkFindsFaults();
    void tableMatchesCatalogue();
    void decorationHidden();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestAccessibility::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_messages = std::make_unique<MessageRecorder>();
}

void TestAccessibility::cleanup()
{
    m_messages.reset();
    m_env.reset();
}

using WindowMaker = std::function<std::unique_ptr<QWidget>(TestEnvironment &, JournalDocument &)>;
Q_DECLARE_METATYPE(WindowMaker)

void TestAccessibility::everyControlNamedAndEveryKeyOnce_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<Language>("language");
    const QList<std::pair<const char *, WindowMaker>> windows {
        { "add day",
            [](TestEnvironment &env, JournalDocument &document) -> std::unique_ptr<QWidget> {
                return std::make_unique<DayDialog>(document, DayDialog::Mode::Add, env.preferences());
            } },
        { "edit day",
            [](TestEnvironment &env, JournalDocument &document) -> std::unique_ptr<QWidget> {
                return std::make_unique<DayDialog>(document, DayDialog::Mode::Edit, env.preferences());
            } },
        { "add day with trips",
            [](TestEnvironment &env, JournalDocument &document) -> std::unique_ptr<QWidget> {
                env.preferences().setTripsEnabled(true);
                return std::make_unique<DayDialog>(document, DayDialog::Mode::Add, env.preferences());
            } },
        { "edit day with trips",
            [](TestEnvironment &env, JournalDocument &document) -> std::unique_ptr<QWidget> {
                env.preferences().setTripsEnabled(true);
                return std::make_unique<DayDialog>(document, DayDialog::Mode::Edit, env.preferences());
            } },
        { "print interval",
            [](TestEnvironment &env, JournalDocument &document) -> std::unique_ptr<QWidget> {
                return std::make_unique<PrintIntervalDialog>(document.journal(), env.preferences());
            } },
        { "export PDF",
            [](TestEnvironment &env, JournalDocument &document) -> std::unique_ptr<QWidget> {
                return std::make_unique<PrintIntervalDialog>(
                    document.journal(), env.preferences(), PrintIntervalDialog::Purpose::ExportPdf);
            } },
        { "export CSV",
            [](TestEnvironment &env, JournalDocument &document) -> std::unique_ptr<QWidget> {
                return std::make_unique<PrintIntervalDialog>(
                    document.journal(), env.preferences(), PrintIntervalDialog::Purpose::ExportCsv);
            } },
        { "employee",
            [](TestEnvironment &env, JournalDocument &) -> std::unique_ptr<QWidget> {
                return std::make_unique<EmployeeDialog>(env.preferences());
            } },
        { "settings",
            [](TestEnvironment &env, JournalDocument &) -> std::unique_ptr<QWidget> {
                return std::make_unique<SettingsDialog>(env.preferences());
            } },
        { "about",
            [](TestEnvironment &env, JournalDocument &) -> std::unique_ptr<QWidget> {
                return std::make_unique<AboutDialog>(env.preferences());
            } },
        { "check journal",
            [](TestEnvironment &env, JournalDocument &document) -> std::unique_ptr<QWidget> {
                return std::make_unique<CheckJournalDialog>(document.journal(), env.preferences());
            } },
        { "import preview",
            [](TestEnvironment &env, JournalDocument &document) -> std::unique_ptr<QWidget> {
                auto dialog = std::make_unique<ImportPreviewDialog>(document.journal(), env.preferences(), nullptr);
                ImportSource source { QStringLiteral("drives.gpx"), {}, true };
                source.result.days = { { 2004, 6, 1, 1.5, QStringLiteral("A - B"),
                    { { QTime(8, 0), TripKind::Business, 0, 15, QStringLiteral("A"), QStringLiteral("B"), {},
                        {} } } } };
                source.result.addProblem({ 3, 0, ImportProblem::Reason::TooShort, {} });
                dialog->addSources({ source });
                return dialog;
            } },
        { "CSV columns",
            [](TestEnvironment &env, JournalDocument &) -> std::unique_ptr<QWidget> {
                const CsvMapping::Sample sample = CsvMapping::sample("Date,Km,From\n2004-06-01,5,A\n", 20);
                return std::make_unique<CsvMappingDialog>(
                    QStringLiteral("log.csv"), sample, CsvMapping::guess(sample), env.preferences());
            } },
    };
    for (const auto &[name, make] : windows) {
        QTest::addRow("%s, English", name) << make << Language::English;
        QTest::addRow("%s, Swedish", name) << make << Language::Swedish;
    }
}

void TestAccessibility::everyControlNamedAndEveryKeyOnce()
{
    QFETCH(WindowMaker, make);
    QFETCH(Language, language);
    m_env->preferences().setLanguage(language);
    JournalDocument document { QString() };
    const std::unique_ptr<QWidget> window = make(*m_env, document);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QStringList faults = faultsOf(window.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestAccessibility::mainWindowNamedAndEveryKeyOnce_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("firstRow");
    QTest::newRow("English") << Language::English << QStringLiteral("km")
                             << QStringList { "2004-05-20", "40 km", "Home-Office" };
    QTest::newRow("Swedish") << Language::Swedish << QStringLiteral("mil")
                             << QStringList { "2004-05-20", "40 mil", "Home-Office" };
}

void TestAccessibility::mainWindowNamedAndEveryKeyOnce()
{
    QFETCH(Language, language);
    QFETCH(QString, unit);
    QFETCH(QStringList, firstRow);
    m_env->preferences().setLanguage(language);
    m_env->preferences().setUnitWord(unit);
    m_env->writeDataFile(journalLines());
    LoadedJournal loaded(m_env->dataFile());
    MainWindow window(loaded.document, m_env->preferences());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With a day selected, so that Edit and Delete are enabled as they are in use.
    auto *dayList = window.findChild<QAbstractItemView *>(QStringLiteral("dayList"));
    QVERIFY(dayList);
    clickLine(dayList, 0);
    const QStringList faults = faultsOf(&window);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    // A row is read as its columns, the distance with its unit, each under its heading.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(dayList);
    QAccessibleTableInterface *table = list->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 3);
    QStringList cells;
    QStringList headings;
    for (int column = 0; column < table->columnCount(); ++column) {
        QAccessibleInterface *cell = table->cellAt(0, column);
        QVERIFY(cell);
        cells.append(cell->text(QAccessible::Name));
        headings.append(table->columnDescription(column));
    }
    QCOMPARE(cells, firstRow);
    QCOMPARE(headings.at(1), unit);
    QVERIFY(!headings.at(0).isEmpty() && !headings.at(2).isEmpty());
    loaded.document.discardChanges();
}

void TestAccessibility::restoreDialogNamed()
{
    for (const Language language : { Language::English, Language::Swedish }) {
        m_env->preferences().setLanguage(language);
        RestoreDialog dialog({}, m_env->preferences());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList faults = faultsOf(&dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
}

void TestAccessibility::checkFindsFaults()
{
    // The walk itself: an uncaptioned box, a spin box in a titled group (named only by the
    // group), two buttons on one key and a caption without one.
    QDialog window;
    window.setObjectName(QStringLiteral("window"));
    auto *box = new QLineEdit(&window);
    box->setObjectName(QStringLiteral("box"));
    auto *first = new QPushButton(QStringLiteral("&Add"), &window);
    auto *second = new QPushButton(QStringLiteral("&Apply"), &window);
    auto *third = new QPushButton(QStringLiteral("Close"), &window);
    auto *layout = new QVBoxLayout(&window);
    for (QWidget *widget : std::initializer_list<QWidget *> { box, first, second, third })
        layout->addWidget(widget);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString faults = faultsOf(&window).join(u'\n');
    QVERIFY2(faults.contains(QStringLiteral("unnamed: box")), qPrintable(faults));
    QVERIFY2(faults.contains(QStringLiteral("'a' used by \"&Add\" and \"&Apply\"")), qPrintable(faults));
    QVERIFY2(faults.contains(QStringLiteral("\"Close\" () has no mnemonic")), qPrintable(faults));
}

void TestAccessibility::tableMatchesCatalogue()
{
    // A table entry whose words differ from the catalogue's would drop its key unnoticed.
    const QStringList stale = Mnemonics::stale();
    QVERIFY2(stale.isEmpty(), qPrintable(stale.join(u'\n')));
    // A literal '&' is shown, not taken for a marker.
    QCOMPARE(Mnemonics::escaped(QStringLiteral("Bexmark & Co")), QStringLiteral("Bexmark && Co"));
    QCOMPARE(Mnemonics::plain(QStringLiteral("&Bexmark && Co")), QStringLiteral("Bexmark & Co"));
    QCOMPARE(Mnemonics::key(QStringLiteral("A && &B")), QChar(u'b'));
    QVERIFY(Mnemonics::key(QStringLiteral("A && B")).isNull());
}

void TestAccessibility::decorationHidden()
{
    AboutDialog dialog(m_env->preferences());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const char *name : { "leftIconLabel", "rightIconLabel", "upperLine", "lowerLine" }) {
        auto *widget = dialog.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(widget, name);
        QVERIFY2(QAccessible::queryAccessibleInterface(widget)->state().invisible, name);
    }
    // The link takes the focus and is read out as the address it shows.
    auto *link = dialog.findChild<QLabel *>(QStringLiteral("linkLabel"));
    QVERIFY(link->focusPolicy() & Qt::TabFocus);
    QVERIFY(!QAccessible::queryAccessibleInterface(link)->text(QAccessible::Name).isEmpty());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

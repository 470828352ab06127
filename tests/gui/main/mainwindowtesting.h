#pragma once

#include "common/messagerecorder.h"
#include "common/modaldialogdriver.h"
#include "common/testsupport.h"
#include "document/journaldocument.h"
#include "gui/journalmessages.h"
#include "gui/main/daylistmodel.h"
#include "gui/main/mainwindow.h"
#include "journal/journal.h"
#include "journal/journalfile.h"
#include "texts/catalogue.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>

// Helpers shared by the main window tests.
namespace MainWindowTesting {

inline const QStringList commentLines { QStringLiteral("'Source file for Rallo Vimsa"),
    QStringLiteral("'Do not change this file unless absolutely sure.") };

// A journal of three months; March is out of date order, as a hand-edited file may be.
inline QStringList journalLines()
{
    return commentLines
        + QStringList { QStringLiteral("2004-05-20     40 Home-Office"),
              QStringLiteral("2004-05-02   12.5 Office-Depot-Office"), QStringLiteral("2004-03-08     -2 Office"),
              QStringLiteral("2004-03-01      0 "), QStringLiteral("2004-03-31   1000 Long trip"),
              QStringLiteral("2003-01-10     10 A-B") };
}

// The journal and its data file as start-up hands them to the window: loaded, with the load's
// messages shown (in English, as the test environment starts).
struct LoadedJournal {
    explicit LoadedJournal(const QString &path)
        : document(path)
    {
        JournalMessages::showLoadReport(document.load(), Language::English);
    }

    JournalDocument document;
};

// The window tests start in English.
inline QString text(TextId id)
{
    return catalogueText(id, Language::English);
}

// A path as the messages show it.
inline QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

template <typename T> T *child(const QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child named %s", name);
    return found;
}

// A line of the day list as it reads on the screen: the date, the distance right-aligned in
// six characters and the route, a blank between them.
inline QString lineText(const QAbstractItemView *dayList, int row)
{
    const QAbstractItemModel *model = dayList->model();
    auto text = [&](int column) { return model->index(row, column).data().toString(); };
    return text(DayListModel::DateColumn) + u' ' + text(DayListModel::DistanceColumn).rightJustified(6, u' ') + u' '
        + text(DayListModel::RouteColumn);
}

inline QStringList lines(const QAbstractItemView *dayList)
{
    QStringList result;
    for (int row = 0; row < dayList->model()->rowCount(); ++row)
        result.append(lineText(dayList, row));
    return result;
}

inline QStringList selectedLines(const QAbstractItemView *dayList)
{
    QStringList result;
    for (const QModelIndex &index : dayList->selectionModel()->selectedRows())
        result.append(lineText(dayList, index.row()));
    return result;
}

// The texts of the tree, one entry per node in order, months indented by two blanks.
inline QStringList treeTexts(const QTreeView *tree)
{
    const QAbstractItemModel *model = tree->model();
    QStringList result;
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex year = model->index(i, 0);
        result.append(year.data().toString());
        for (int j = 0; j < model->rowCount(year); ++j)
            result.append(QStringLiteral("  ") + model->index(j, 0, year).data().toString());
    }
    return result;
}

// A node by its text path: "2004" or "2004/March"; invalid when there is none.
inline QModelIndex node(const QTreeView *tree, const QString &path)
{
    const QAbstractItemModel *model = tree->model();
    const QStringList parts = path.split(u'/');
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex year = model->index(i, 0);
        if (year.data().toString() != parts.front())
            continue;
        if (parts.size() == 1)
            return year;
        for (int j = 0; j < model->rowCount(year); ++j) {
            const QModelIndex month = model->index(j, 0, year);
            if (month.data().toString() == parts.back())
                return month;
        }
    }
    return {};
}

// Clicks a node as the user does (its parent is opened first, as the user would).
inline void clickNode(QTreeView *tree, const QString &path)
{
    const QModelIndex index = node(tree, path);
    QVERIFY2(index.isValid(), qPrintable(path));
    if (index.parent().isValid())
        tree->expand(index.parent());
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

inline void clickLine(QAbstractItemView *dayList, int row)
{
    const QModelIndex index = dayList->model()->index(row, 0);
    QVERIFY(index.isValid());
    QTest::mouseClick(dayList->viewport(), Qt::LeftButton, {}, dayList->visualRect(index).center());
}

inline void doubleClickLine(QAbstractItemView *dayList, int row)
{
    const QModelIndex index = dayList->model()->index(row, 0);
    QVERIFY(index.isValid());
    const QPoint at = dayList->visualRect(index).center();
    QTest::mouseClick(dayList->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dayList->viewport(), Qt::LeftButton, {}, at);
}

// The main window on a data file loaded as start-up loads it, with its controls found by name.
// The main window tests derive from it: init() calls setUp(), cleanup() tearDown().
class MainWindowFixture
{
protected:
    // A fresh program folder, settings store and message recorder, in that locale; any window
    // of before is closed first.
    void setUp(const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates))
    {
        tearDown();
        m_env = std::make_unique<TestEnvironment>(locale);
        m_messages = std::make_unique<MessageRecorder>();
    }

    // Writes the data file, loads it and shows a main window on it.
    void open(const QStringList &dataLines)
    {
        m_env->writeDataFile(dataLines);
        m_journal = std::make_unique<LoadedJournal>(m_env->dataFile());
        reopen();
        show();
    }

    // A new main window on the same journal and preferences, not shown yet.
    void reopen()
    {
        m_window.reset();
        m_window = std::make_unique<MainWindow>(m_journal->document, m_env->preferences());
        m_yearMonthTree = child<QTreeView>(m_window.get(), "yearMonthTree");
        m_dayList = child<QTreeView>(m_window.get(), "dayList");
        m_monthTotalLabel = child<QLabel>(m_window.get(), "monthTotalLabel");
        m_addButton = child<QPushButton>(m_window.get(), "addButton");
        m_editButton = child<QPushButton>(m_window.get(), "editButton");
        m_deleteButton = child<QPushButton>(m_window.get(), "deleteButton");
        QVERIFY(m_yearMonthTree && m_dayList && m_monthTotalLabel && m_addButton && m_editButton && m_deleteButton);
    }

    void show()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The window goes without asking about changes; nothing of the test is left behind.
    void tearDown()
    {
        if (m_journal)
            m_journal->document.discardChanges();
        m_window.reset();
        m_journal.reset();
        QVERIFY(!QApplication::activeModalWidget());
        m_messages.reset();
        m_env.reset();
    }

    QAction *action(const char *name) const { return child<QAction>(m_window.get(), name); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<LoadedJournal> m_journal;
    std::unique_ptr<MainWindow> m_window;
    QTreeView *m_yearMonthTree = nullptr;
    QTreeView *m_dayList = nullptr;
    QLabel *m_monthTotalLabel = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};

} // namespace MainWindowTesting

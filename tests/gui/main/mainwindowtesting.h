#pragma once

#include "journal/journal.h"
#include "journal/journalfile.h"
#include "gui/journalmessages.h"
#include "gui/main/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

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
        : file(path)
    {
        JournalMessages::showLoadReport(file.load(journal), Language::English);
    }

    Journal journal;
    JournalFile file;
};

template <typename T> T *child(const QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child named %s", name);
    return found;
}

inline QStringList lines(const QListWidget *list)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result.append(list->item(row)->text());
    return result;
}

inline QStringList selectedLines(const QListWidget *list)
{
    QStringList result;
    for (const QListWidgetItem *item : list->selectedItems())
        result.append(item->text());
    return result;
}

// The texts of the tree, one entry per node in order, months indented by two blanks.
inline QStringList treeTexts(const QTreeWidget *tree)
{
    QStringList result;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *year = tree->topLevelItem(i);
        result.append(year->text(0));
        for (int j = 0; j < year->childCount(); ++j)
            result.append(QStringLiteral("  ") + year->child(j)->text(0));
    }
    return result;
}

// A node by its text path: "2004" or "2004/March".
inline QTreeWidgetItem *node(const QTreeWidget *tree, const QString &path)
{
    const QStringList parts = path.split(u'/');
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *year = tree->topLevelItem(i);
        if (year->text(0) != parts.front())
            continue;
        if (parts.size() == 1)
            return year;
        for (int j = 0; j < year->childCount(); ++j) {
            if (year->child(j)->text(0) == parts.back())
                return year->child(j);
        }
    }
    return nullptr;
}

// Clicks a node as the user does (its parent is opened first, as the user would).
inline void clickNode(QTreeWidget *tree, const QString &path)
{
    QTreeWidgetItem *item = node(tree, path);
    QVERIFY2(item, qPrintable(path));
    if (item->parent())
        item->parent()->setExpanded(true);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

inline void clickLine(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

inline void doubleClickLine(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Works the next modal dialog that opens: `fill` gets it and is expected to close it. A dialog
// still open after the safety time is rejected, so a failed check cannot hang the test.
class ModalDialogDriver
{
public:
    explicit ModalDialogDriver(std::function<void(QDialog *)> fill)
        : m_fill(std::move(fill))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_poll.stop();
            m_dialogName = dialog->objectName();
            m_fill(dialog);
        });
        m_poll.start();
        m_safety.setSingleShot(true);
        m_safety.setInterval(10000);
        QObject::connect(&m_safety, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                m_timedOut = true;
                dialog->reject();
            }
        });
        m_safety.start();
    }

    bool ran() const { return !m_dialogName.isEmpty(); }
    QString dialogName() const { return m_dialogName; }
    bool timedOut() const { return m_timedOut; }

private:
    std::function<void(QDialog *)> m_fill;
    QTimer m_poll;
    QTimer m_safety;
    QString m_dialogName;
    bool m_timedOut = false;
};

} // namespace MainWindowTesting

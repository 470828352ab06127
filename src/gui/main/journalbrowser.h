#pragma once

#include <QWidget>
#include <QtGlobal>

#include <memory>
#include <optional>

class DayListModel;
class DayListView;
class JournalDocument;
class JournalTreeModel;
class MainTotals;
class Preferences;
class QFrame;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;
struct DayDate;
struct JournalDay;

// The main window's client area: the tree of years and months, the days of the chosen month
// under their headings with the month's total, the Delete, Edit and Add buttons, laid out as
// the design places them. It follows the document: after each change the day's month is listed
// and the day selected (or the month it left listed), after a reset the newest month; the year
// panel given shows the selected year's total.
class JournalBrowser : public QWidget
{
    Q_OBJECT

public:
    JournalBrowser(
        const JournalDocument &document, const Preferences &preferences, QLabel *yearPanel, QWidget *parent = nullptr);
    ~JournalBrowser() override;

    // Every caption, heading and accessible name in the current language and unit word.
    void applyTexts();
    // After a settings change: the totals follow the unit word and the allowance.
    void applySettings();
    // The year's and the listed month's totals priced again (the vehicle's rates changed).
    void repriceTotals();

    QTreeView *tree() const { return m_yearMonthTree; }
    DayListView *dayList() const { return m_dayList; }
    QLabel *monthTotalLabel() const { return m_monthTotalLabel; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *editButton() const { return m_editButton; }
    QPushButton *addButton() const { return m_addButton; }

    // The day selected in the list, as the journal holds it (the first of its date).
    std::optional<JournalDay> selectedDay() const;
    // The year and month of the days listed; none (0) when no day is listed.
    std::pair<qint16, qint16> listedMonth() const;
    // The year of the node the user chose; 0 when none is.
    qint16 chosenYear() const;
    // Lists the day's month and selects the day, as after the day was stored.
    void showDay(qint16 year, qint16 month, qint16 day);

signals:
    // A day is selected or no longer: Edit and Delete apply or not.
    void daySelected(bool selected);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    // The newest month listed, its year opened; years the user had opened stay open.
    void refreshTree();
    void showMonth(qint16 year, qint16 month);
    void selectMonthNode(qint16 year, qint16 month);
    void selectDay(qint16 day);
    void dayLeft(DayDate date);
    void nodeClicked(const QModelIndex &node);
    void dayListClicked();
    void refreshYearTotal();
    void layoutControls();
    void alignHeadings();
    void widenTreeForFont();

    const JournalDocument &m_document;
    const Preferences &m_preferences;
    std::unique_ptr<MainTotals> m_totals;

    QFrame *m_upperLine = nullptr;
    QFrame *m_lowerLine = nullptr;
    JournalTreeModel *m_treeModel = nullptr;
    QTreeView *m_yearMonthTree = nullptr;
    QLabel *m_dateHeading = nullptr;
    QLabel *m_unitHeading = nullptr;
    QLabel *m_routeHeading = nullptr;
    DayListModel *m_dayModel = nullptr;
    DayListView *m_dayList = nullptr;
    QLabel *m_monthTotalLabel = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_addButton = nullptr;

    // Set while the code selects a tree node, which is not a click of the user.
    bool m_selectingNode = false;
    // Set while a month is listed, which clears the day list's selection without a click.
    bool m_listingMonth = false;
};

#pragma once

#include "journal/allowance.h"
#include "journal/journalstatistics.h"

#include <QDialog>

#include "gui/dialogs/datecombos.h"

#include <array>
#include <future>
#include <optional>

class Journal;
class Preferences;
class BarChart;
class QBoxLayout;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class StatisticsModel;
class YearSpinBox;

// The statistics window: for one year (by month), for all years (by year) or for an interval
// chosen with the print dialog's date fields (by month), a table of the days driven, the total,
// the average per day driven, the longest day and, with an allowance rate, the amount; beside it
// a bar chart of the same totals in the colours of the palette. Copy and Ctrl+C put the table on
// the clipboard as tab-separated text. A journal with trips adds the totals by kind and, under
// the table, a line for each company-car limit a shown year crosses. Reads the journal and the
// preferences; changes nothing.
//
// The journal must not change while the window is open (it is modal; outside changes wait for
// it): the figures of all years are worked out once, on a worker thread while the window builds.
class StatisticsDialog : public QDialog
{
    Q_OBJECT
public:
    // Opens on the months of the year given, which the year list holds even when the journal has
    // no day in it.
    StatisticsDialog(const Journal &journal, const Preferences &preferences, int year, QWidget *parent = nullptr);

    // Puts the table's text on the clipboard.
    void copyTable() const;

private:
    using DateFields = DateCombos::DateFields;
    enum DateIndex { Start = 0, End = 1 };

    void buildLayout();
    void fitToScreen();
    void applyTexts();
    void fillYears(int year);
    void showDate(const DateFields &fields, int year, int month, int day);
    void monthChosen(const DateFields &fields);
    void refresh();
    void refreshChart();
    const JournalStatistics &allYears();

    const Journal &m_journal;
    // Started first, so that it runs while the widgets are made; taken by the end of the
    // constructor, before the event loop could let anything change the journal.
    std::future<JournalStatistics> m_allYearsWork;
    std::optional<JournalStatistics> m_allYears;
    const Preferences &m_preferences;
    const Allowance m_allowance;
    StatisticsModel *m_model;
    QRadioButton *m_yearRadio;
    QComboBox *m_yearCombo;
    QRadioButton *m_allYearsRadio;
    QRadioButton *m_intervalRadio;
    std::array<DateFields, 2> m_dates;
    QBoxLayout *m_periodLayout = nullptr;
    QTableView *m_table;
    QPlainTextEdit *m_companyCarNotes;
    BarChart *m_chart;
    QPushButton *m_copyButton;
    QPushButton *m_closeButton;
    // False while the constructor sets the fields up, which refreshes once at its end.
    bool m_ready = false;
};

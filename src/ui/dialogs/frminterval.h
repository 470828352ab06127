#pragma once

#include <QDialog>

#include <array>

class Journal;
class Preferences;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The print interval dialog: a start and an end date (both printed), the heading of the print,
// then the printer dialog and the journal in as many copies as it asks for. Opens preset to the
// month that ends today. The caller shows it with exec(); it closes itself after printing or on
// Cancel, and stays open after a refused range, a cancelled printer dialog or a failed print.
class frmInterval : public QDialog
{
    Q_OBJECT
public:
    // Groups of the date controls.
    static constexpr int startGroup = 0;
    static constexpr int endGroup = 1;

    // Prints from the journal given; its texts, the print heading and the employee's details come
    // from the preferences.
    explicit frmInterval(const Journal &journal, Preferences &preferences, QWidget *parent = nullptr);

    static int daysInMonth(int year, int month);
    // Refills the group's day list with "1" to the month's length; no day is selected afterwards.
    void fillDays(int group, int year, int month);
    // "yyyy-mm-dd to yyyy-mm-dd" of the two groups, the joining text in the current language.
    QString defaultHeading() const;
    void applyTexts();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildLayout();
    void presetDates();
    void setYear(int group, int year);
    void yearChanged(int group, int year);
    void monthChosen(int group);
    void refreshHeading();
    int year(int group) const;
    int month(int group) const;
    int day(int group) const;
    void print();

    const Journal &m_journal;
    Preferences &m_preferences;
    QGroupBox *m_frame1;
    QGroupBox *m_frame2;
    QGroupBox *m_frame3;
    std::array<QLineEdit *, 2> m_yearBox {}; // Text1
    std::array<QSpinBox *, 2> m_yearUpDown {}; // UpDown1
    std::array<QComboBox *, 2> m_monthList {}; // Combo1
    std::array<QComboBox *, 2> m_dayList {}; // Combo3
    std::array<QLabel *, 6> m_labels {}; // Label1: 0-2 start, 5-3 end
    std::array<QRadioButton *, 2> m_headingOption {};
    QLabel *m_defaultHeading; // Label2
    QLineEdit *m_customHeading; // Text2
    QPushButton *m_addButton;
    QPushButton *m_cancelButton;
};

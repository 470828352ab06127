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
class YearSpinBox;

// The print interval dialog: a start and an end date (both printed), the heading of the print,
// then the printer dialog and the journal in as many copies as it asks for. Opens preset to the
// month that ends today. The caller shows it with exec(); it closes itself after printing or on
// Cancel, and stays open after a refused range, a cancelled printer dialog or a failed print.
class PrintIntervalDialog : public QDialog
{
    Q_OBJECT
public:
    // Prints from the journal given; its texts, the print heading and the employee's details come
    // from the preferences.
    explicit PrintIntervalDialog(const Journal &journal, Preferences &preferences, QWidget *parent = nullptr);

    // "yyyy-mm-dd to yyyy-mm-dd" of the two dates, the joining text in the current language.
    QString defaultHeading() const;
    void applyTexts();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The year, month and day fields of one date, with their captions.
    struct DateFields {
        QGroupBox *box = nullptr;
        YearSpinBox *year = nullptr;
        QComboBox *month = nullptr;
        QComboBox *day = nullptr;
        QLabel *yearLabel = nullptr;
        QLabel *monthLabel = nullptr;
        QLabel *dayLabel = nullptr;
    };
    enum DateIndex { Start = 0, End = 1 };

    DateFields createDateFields(const QString &prefix);
    void buildLayout();
    void presetDates();
    void showDate(const DateFields &fields, int year, int month, int day);
    void monthChosen(const DateFields &fields);
    void refreshHeading();
    static QDate chosenDate(const DateFields &fields);
    static QString headingDate(const DateFields &fields);
    void print();

    const Journal &m_journal;
    Preferences &m_preferences;
    std::array<DateFields, 2> m_dates;
    QGroupBox *m_headingBox;
    QRadioButton *m_defaultHeadingRadio;
    QLabel *m_defaultHeadingLabel;
    QRadioButton *m_customHeadingRadio;
    QLineEdit *m_customHeadingEdit;
    QPushButton *m_printButton;
    QPushButton *m_cancelButton;
};

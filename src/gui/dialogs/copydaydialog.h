#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class Preferences;
class QDateEdit;
class QLabel;
class QPushButton;

// Asks for the date to copy a day to. OK closes it with that date; the caller copies the day
// through the journal document, which refuses a date that holds a day.
class CopyDayDialog : public QDialog
{
    Q_OBJECT
public:
    // The day's date as the list shows it, and the date offered.
    CopyDayDialog(const QString &dayText, QDate offered, const Preferences &preferences, QWidget *parent = nullptr);

    QDate date() const;

private:
    QDateEdit *m_dateEdit;
    QLabel *m_label;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

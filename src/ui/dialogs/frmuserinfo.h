#pragma once

#include <QDialog>

class Preferences;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The employee's details that head the printed journal. Reads them from the settings store
// when it opens and writes them back on OK; Cancel, Escape and the close box write nothing.
class frmUserinfo : public QDialog
{
    Q_OBJECT
public:
    explicit frmUserinfo(Preferences &preferences, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyTexts();
    void loadSettings();
    void applyNumberBoxRule();
    void saveAndClose();

    Preferences &m_preferences;
    QLineEdit *m_company;
    QLineEdit *m_firstName;
    QLineEdit *m_surname;
    QCheckBox *m_useNumber;
    QLineEdit *m_number;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

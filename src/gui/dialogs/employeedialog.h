#pragma once

#include <QDialog>

class Preferences;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The employee's details that head the printed journal. Reads them from the settings store
// when it opens and writes them back on OK; Cancel, Escape and the close box write nothing.
class EmployeeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EmployeeDialog(Preferences &preferences, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyTexts();
    void loadSettings();
    void saveAndClose();

    Preferences &m_preferences;
    QLineEdit *m_companyEdit;
    QLineEdit *m_firstNameEdit;
    QLineEdit *m_surnameEdit;
    QLabel *m_companyLabel;
    QLabel *m_firstNameLabel;
    QLabel *m_surnameLabel;
    QGroupBox *m_numberGroup;
    QLineEdit *m_numberEdit;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

#pragma once

#include <QDialog>

class Preferences;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedLayout;
class QTabBar;

// Chooses the distance unit and the language. OK stores both and changes them for the whole
// program at once; Cancel and the close box leave everything as it was.
class frmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit frmSettings(Preferences &preferences, QWidget *parent = nullptr);

private:
    void applyTexts();
    void showPage(int tab);
    void saveAndClose();

    Preferences &m_preferences;
    QTabBar *m_tabs;
    QStackedLayout *m_pages;
    QFrame *m_unitPage;
    QFrame *m_languagePage;
    QLabel *m_unitPrompt;
    QLabel *m_unitNote;
    QLabel *m_languagePrompt;
    QRadioButton *m_km;
    QRadioButton *m_otherUnit;
    QRadioButton *m_english;
    QRadioButton *m_swedish;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

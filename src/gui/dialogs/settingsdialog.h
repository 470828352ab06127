#pragma once

#include <QDialog>

class Preferences;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

// Chooses the distance unit and the language. OK stores both and changes them for the whole
// program at once; Cancel and the close box leave everything as it was.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(Preferences &preferences, QWidget *parent = nullptr);

private:
    void applyTexts();
    void saveAndClose();

    Preferences &m_preferences;
    QTabWidget *m_pageTabs;
    QWidget *m_unitPage;
    QWidget *m_languagePage;
    QLabel *m_unitPromptLabel;
    QLabel *m_unitNoteLabel;
    QLabel *m_languagePromptLabel;
    QRadioButton *m_kmRadio;
    QRadioButton *m_otherUnitRadio;
    QRadioButton *m_englishRadio;
    QRadioButton *m_swedishRadio;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

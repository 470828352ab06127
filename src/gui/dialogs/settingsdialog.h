#pragma once

#include "journal/journalday.h"

#include <QDialog>
#include <QList>

class Journal;
class Preferences;
class QCheckBox;
class QLabel;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// Chooses the distance unit, the language, the mileage allowance (a rate per unit, empty for
// none, and a currency), whether days are recorded as trips and the company-car limits. OK stores them all and changes
// the unit and the language for the whole program at once; OK stays greyed while the rate is neither empty nor a
// number. Cancel and the close box leave everything as it was.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(Preferences &preferences, QWidget *parent = nullptr);

    // The journal's file holds a change history: the history check box shows checked and cannot
    // be cleared, since a history once started is never dropped.
    void setHistoryStarted(bool started);
    // The journal whose days a change of unit concerns: OK then asks whether to convert every
    // day's distance to the new unit. Without one, no day is touched.
    void setJournal(const Journal *journal) { m_journal = journal; }
    // After OK: every day as the change of unit leaves it, for the caller to put in the journal
    // as one undoable step (every distance converted, or only the days with trips following their
    // readings); empty when nothing changes.
    const QList<JournalDay> &convertedDays() const { return m_convertedDays; }
    // Whether convertedDays converts every distance, or only the days with trips.
    bool convertsEveryDay() const { return m_convertsEveryDay; }

private:
    void applyTexts();
    void saveAndClose();
    // False when the user went back to the dialog.
    bool askToConvert();
    void buildAllowancePage();
    void applyAllowanceTexts();
    void showStoredAllowance();
    void rateEdited();
    void saveAllowance();
    void buildTripsPage();
    void applyTripsTexts();
    void showStoredTrips();
    void unitToggled();
    void saveTrips();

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
    QCheckBox *m_keepHistoryCheck;
    QCheckBox *m_isoWeeksCheck;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;

    QWidget *m_allowancePage = nullptr;
    QLabel *m_rateLabel = nullptr;
    QLineEdit *m_rateEdit = nullptr;
    QLabel *m_currencyLabel = nullptr;
    QLineEdit *m_currencyEdit = nullptr;
    QString m_shownCurrency;
    QLabel *m_rateHintLabel = nullptr;

    QWidget *m_tripsPage = nullptr;
    QCheckBox *m_recordTripsCheck = nullptr;
    QLabel *m_limitsLabel = nullptr;
    QLabel *m_privateOccasionsLabel = nullptr;
    QSpinBox *m_privateOccasionsSpin = nullptr;
    QLabel *m_privateDistanceLabel = nullptr;
    QSpinBox *m_privateDistanceSpin = nullptr;
    QLabel *m_businessDistanceLabel = nullptr;
    QSpinBox *m_businessDistanceSpin = nullptr;
    // The two distances in km as they are kept, and whether the boxes show them in mil: a value
    // the user leaves alone is stored back unrounded.
    int m_privateDistanceKm = 0;
    int m_businessDistanceKm = 0;
    bool m_limitsInMil = false;

    const Journal *m_journal = nullptr;
    QList<JournalDay> m_convertedDays;
    bool m_convertsEveryDay = false;
};

#pragma once

#include "journal/rates.h"
#include "texts/catalogue.h"

#include <QDialog>

class Preferences;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The vehicle's table of rates: one row per rate, with the date it applies from, the kind of car,
// the fuel (or every fuel), and what the employer pays and what of it is tax-free, both per unit
// of the journal. A preset fills the table, to be changed as the employer pays. OK takes the table
// only when every row reads and no two rows apply from one date to one use; Cancel, Escape and
// the close box change nothing.
class RatesDialog : public QDialog
{
    Q_OBJECT
public:
    RatesDialog(const QList<Rate> &rates, const Preferences &preferences, QWidget *parent = nullptr);

    // The table as edited, kept per km, in date order.
    const QList<Rate> &rates() const { return m_rates; }

private:
    void applyTexts();
    void fill(const QList<Rate> &rates);
    void addRow(const Rate &rate);
    void usePreset();
    void acceptIfValid();
    void refuse(TextId text, int row, int column);

    const Preferences &m_preferences;
    QList<Rate> m_rates;
    QList<RatePreset> m_presets;
    QLabel *m_noteLabel;
    QTableWidget *m_table;
    QPushButton *m_addButton;
    QPushButton *m_removeButton;
    QLabel *m_presetLabel;
    QComboBox *m_presetCombo;
    QPushButton *m_presetButton;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

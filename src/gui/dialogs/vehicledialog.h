#pragma once

#include "journal/odometeryears.h"
#include "journal/vehicle.h"

#include <QDialog>

class Preferences;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The car a journal is kept for: registration, make and model, kind, fuel, the odometer when
// the journal began, and a table of the readings on 1 January and 31 December of each year the
// journal covers: those of years with trips come from the trips and cannot be typed, the others
// are typed by hand. Rates... opens the vehicle's table of rates. OK takes the values only when every reading reads;
// the caller stores vehicle() in the journal. Cancel, Escape and the close box change nothing.
class VehicleDialog : public QDialog
{
    Q_OBJECT
public:
    VehicleDialog(const Vehicle &vehicle, const QList<OdometerYearSummary> &years, const Preferences &preferences,
        QWidget *parent = nullptr);

    // The vehicle as edited.
    const Vehicle &vehicle() const { return m_vehicle; }

private:
    void applyTexts();
    void acceptIfValid();
    void fillYears(const QList<OdometerYearSummary> &years);
    // The box or cell that does not read gets the message and the focus.
    void refuseReading(QWidget *field);

    const Preferences &m_preferences;
    Vehicle m_vehicle;
    QLineEdit *m_registrationEdit;
    QLineEdit *m_makeAndModelEdit;
    QComboBox *m_kindCombo;
    QComboBox *m_fuelCombo;
    QLineEdit *m_startReadingEdit;
    QLabel *m_registrationLabel;
    QLabel *m_makeAndModelLabel;
    QLabel *m_kindLabel;
    QLabel *m_fuelLabel;
    QLabel *m_startReadingLabel;
    QTableWidget *m_yearsTable;
    QLabel *m_yearsLabel;
    QPushButton *m_ratesButton;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

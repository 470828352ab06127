#pragma once

#include "journal/place.h"
#include "texts/textid.h"

#include <QDialog>
#include <QList>

class Preferences;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The places the user named: name, address, coordinates, radius and what the place is (home,
// work, a customer), one row each, and the kind that other new trips take. OK takes the rows
// only when every one reads; the caller stores places() through the journal document. The kind
// is stored in the settings by OK, and only when the user changed it. Cancel, Escape and the
// close box change nothing.
class PlacesDialog : public QDialog
{
    Q_OBJECT
public:
    enum Column { NameColumn, AddressColumn, LatitudeColumn, LongitudeColumn, RadiusColumn, MarkColumn, ColumnCount };

    PlacesDialog(const QList<Place> &places, Preferences &preferences, QWidget *parent = nullptr);

    // The places as edited; rows left wholly blank are dropped.
    const QList<Place> &places() const { return m_places; }

private:
    void applyTexts();
    void addRow(const Place &place);
    void addPlace();
    void removePlace();
    void acceptIfValid();
    QString cellText(int row, int column) const;
    void refuse(TextId message, const QString &argument, int row, int column);

    Preferences &m_preferences;
    QList<Place> m_places;
    int m_shownKind = 0; // the entry of the kind combo when the dialog opened
    QTableWidget *m_table;
    QLabel *m_tableLabel;
    QPushButton *m_addButton;
    QPushButton *m_removeButton;
    QComboBox *m_kindCombo;
    QLabel *m_kindLabel;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

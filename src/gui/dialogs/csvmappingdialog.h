#pragma once

#include "journal/import/csvmapping.h"
#include "journal/import/csvreader.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

class Preferences;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Which column of another program's CSV file holds what (date, time, readings, distance, from,
// to, purpose, kind, visited), and how its dates, decimals and distances are written. The file's
// first rows are shown, and how many of them the choice reads. OK needs a date and a distance or
// both readings; the caller reads mapping() after an accepted exec().
class CsvMappingDialog : public QDialog
{
    Q_OBJECT
public:
    CsvMappingDialog(const QString &fileName, const CsvMapping::Sample &sample, const CsvReader::Mapping &initial,
        const Preferences &preferences, QWidget *parent = nullptr);

    CsvReader::Mapping mapping() const;

    void accept() override;

private:
    enum Field { Date, Time, StartReading, EndReading, Distance, From, To, Purpose, Kind, Visited, FieldCount };

    void applyTexts();
    void fillColumns();
    void showSample();
    void showRead();

    const Preferences &m_preferences;
    QString m_fileName;
    CsvMapping::Sample m_sample;
    CsvReader::Mapping m_initial;

    QLabel *m_promptLabel;
    QTableWidget *m_sampleTable;
    std::array<QLabel *, FieldCount> m_fieldLabels {};
    std::array<QComboBox *, FieldCount> m_columnCombos {};
    QLabel *m_dateFormatLabel;
    QComboBox *m_dateFormatCombo;
    QLabel *m_decimalLabel;
    QComboBox *m_decimalCombo;
    QLabel *m_unitLabel;
    QComboBox *m_unitCombo;
    QCheckBox *m_headerCheck;
    QLabel *m_readLabel;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

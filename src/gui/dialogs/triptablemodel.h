#pragma once

#include "journal/trip.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

// The trips of the day the day dialog edits, one row each. A row may lack its readings while it
// is typed; the dialog's checks refuse such a row before anything is stored.
class TripTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        TimeColumn,
        StartColumn,
        EndColumn,
        DistanceColumn, // end less start in the journal's unit; never edited
        KindColumn,
        FromColumn,
        ToColumn,
        PurposeColumn,
        VisitedColumn,
        ColumnCount
    };

    struct Row {
        QTime start; // invalid: no time recorded
        std::optional<qint64> startReading; // tenths of a km
        std::optional<qint64> endReading;
        TripKind kind = TripKind::Business;
        QString from;
        QString to;
        QString purpose;
        QString visited;
        // A new trip whose kind the user has not chosen: the places may still decide it.
        bool kindOpen = false;

        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit TripTableModel(DistanceUnit unit, QObject *parent = nullptr);

    void setTrips(const QList<Trip> &trips);
    // The rows as trips; rows without a reading take 0, so call only once the checks passed.
    QList<Trip> trips() const;
    const Row &row(int row) const { return m_rows[row]; }
    const QList<Row> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Appends a row and returns its number.
    int appendRow(const Row &row);
    void removeTripRow(int row);
    void setEndReading(int row, qint64 tenths);
    // The kind as a rule gives it, leaving it open for the rule.
    void setRuleKind(int row, TripKind kind);
    static Row rowOf(const Trip &trip);

    // The column names, the unit word of the distances, the names of the kinds
    // (Business, Private, Commute) and the word after readings ("km").
    void setTexts(const QStringList &headings, const QString &unitWord, const std::array<QString, 3> &kindNames);
    QString kindName(TripKind kind) const;

    // The readings with the locale's decimal separator.
    static QString shownReading(qint64 tenths);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // Any change of the rows, for the derived distance and route.
    void tripsChanged();
    // The user set a row's from or to place.
    void placesEdited(int row);

private:
    QString displayText(const Row &row, int column) const;

    DistanceUnit m_unit;
    QList<Row> m_rows;
    QStringList m_headings;
    QString m_unitWord;
    std::array<QString, 3> m_kindNames;
};

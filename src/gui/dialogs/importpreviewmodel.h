#pragma once

#include "journal/import/importplan.h"
#include "journal/journalday.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class Journal;

// The days an import adds, and the days of the journal it adds trips to, as a tree: each day,
// with the trips it gains below it. The kinds of those trips can be changed here (on a day's
// row, for all of them); the days as they are then go to the document.
class ImportPreviewModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column {
        DateColumn,
        TimeColumn,
        RouteColumn,
        DistanceColumn,
        KindColumn,
        FileColumn,
        NoteColumn,
        ColumnCount
    };

    struct Texts {
        QStringList headings; // one for each column
        std::array<QString, 3> kinds; // by TripKind
        QString extendsNote; // beside a day of the journal that gains trips
        QString unitWord;
        // How a screen reader reads an empty cell, after its heading.
        QString none;
    };

    explicit ImportPreviewModel(Texts texts, QObject *parent = nullptr);

    // The plan's added and extended days; the journal tells which trips of an extended day are
    // new. files: the names of the files a date's days came from, by year * 10000 + month * 100
    // + day. Kinds changed before stay changed for the same trips.
    void setPlan(
        const ImportPlan &plan, const Journal &journal, const QHash<int, QStringList> &files, DistanceUnit unit);

    // The days of dates the journal does not hold, and those it holds with the new trips added.
    QList<JournalDay> added() const;
    QList<JournalDay> changed() const;
    qsizetype dayCount() const { return m_days.size(); }
    qsizetype newTripCount() const;
    // What the import adds, in the journal's unit: the new trips, and the days without trips.
    double addedDistance() const;

    // The new trips of the rows (of a day's row: all its new trips) take the kind.
    void setKind(const QModelIndexList &rows, TripKind kind);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Day {
        JournalDay day;
        QList<qsizetype> newTrips; // indexes into day.trips
        bool extends = false;
        QString files;
    };
    // A trip as the user sees it, to keep its changed kind across a new plan.
    static QString tripKey(const JournalDay &day, const Trip &trip);
    bool setTripKind(qsizetype day, qsizetype trip, TripKind kind);
    void tripsChanged(qsizetype day);

    Texts m_texts;
    DistanceUnit m_unit = DistanceUnit::Kilometre;
    QList<Day> m_days;
    QHash<QString, TripKind> m_changedKinds;
};

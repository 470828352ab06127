#pragma once

#include "journal/daytemplate.h"
#include "journal/journalday.h"
#include "journal/trip.h"
#include "journal/tripcompletions.h"
#include "texts/textid.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class Journal;
class JournalDocument;
class Preferences;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class RouteEdit;
class TemplateMenu;
class TripDelegate;
class TripTableModel;
class YearSpinBox;

// The dialog in which a journal day is typed: in Add mode it stores a new day, in Edit mode it
// changes the date, distance or route of an existing one. With trips recorded (the setting, or a
// day that has trips) it lists the day's trips under the date; while there are any, the day's
// distance and route are theirs. It makes the change through the journal document, which tells
// its observers.
class DayDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Add, Edit }; // objectName "addDayDialog" / "editDayDialog"

    DayDialog(JournalDocument &document, Mode mode, const Preferences &preferences, QWidget *parent = nullptr);

    // Add: fills the dialog for that month and runs it modally. A year below 1900 means
    // "no month given": today's month is used.
    void showMeNow(qint16 year, qint16 month);
    // Edit: fills the dialog with the day to change and runs it modally.
    // A distance below 0 means none was given.
    void showMeNow(
        qint16 year, qint16 month, qint16 day, double distance, const QString &route, const QList<Trip> &trips = {});

    // True when the last closing stored a day.
    bool hasChanged() const;
    qint16 getYear() const;
    // 1 to 12; 0 when no month is selected.
    qint16 getMonth() const;
    // Meaningful after a successful OK only.
    qint16 getDay() const;

    // Cancel, Escape and the close box: nothing is stored.
    void reject() override;

private:
    void buildControls();
    void applyTexts();
    TextId textId(int item) const;
    void showYear(int year);
    void selectMonth(int month);
    void fillDays();
    void onYearChanged();
    void onMonthSelected();
    void onOk();
    bool dateAcceptable();
    bool distanceAcceptable(double &distance);
    void refuseDistance(const QString &message);
    void offerRoutes();
    void routeChosen(double lastDistance);

    // Trips.
    void buildTripControls();
    void applyTripTexts();
    void showTrips(const QList<Trip> &trips);
    void fitTripColumns();
    void tripsChanged();
    void addTrip();
    void removeTrip();
    void offerTripDistance(int row);
    void dateChanged();
    int dateKey() const;
    int skippedDateKey() const;
    // The end reading of the trip before the row: the row above, or the latest earlier day's.
    std::optional<qint64> endReadingBefore(int row) const;
    bool tripsAcceptable();
    void refuseTrip(const QString &message, int row, int column);
    bool tripsHaveMismatch() const;
    QString distanceWithUnit(double distance) const;
    // The trips with both readings, as the day's derived distance and route count them.
    QList<Trip> countedTrips() const;

    // Faster entry: the way back of the last trip, the day before repeated, templates. Each adds
    // to what is typed; none of them stores anything before OK (a template saved is a change of
    // the journal of its own, undone on its own).
    void buildFillControls(QHBoxLayout *buttons);
    void applyFillTexts();
    void addReturnTrip();
    void repeatDayBefore();
    void fillTemplateMenu();
    void applyTemplate(const DayTemplate &dayTemplate);
    void saveTemplate();
    // The trips after the rows there are, readings chained from the trip before.
    void appendChainedTrips(const QList<Trip> &trips);
    // A route and distance in place of what the boxes hold; refused while the day has trips.
    bool fillRouteAndDistance(const QString &route, double distance);
    // The day as the dialog holds it, for a template; nullopt when it holds nothing to keep.
    std::optional<JournalDay> enteredDay() const;
    // A new trip's kind by the places marked Home, Work and customer, once both its places are given.
    void applyKindRule(int row);

    const Journal &journal() const;

    JournalDocument &m_document;
    Mode m_mode;
    const Preferences &m_preferences;
    bool m_changed = false;
    bool m_filling = false;
    qint16 m_oldYear = 0;
    qint16 m_oldMonth = 0;
    qint16 m_oldDay = 0;

    YearSpinBox *m_yearSpin = nullptr;
    QComboBox *m_monthCombo = nullptr;
    QComboBox *m_dayCombo = nullptr;
    QLineEdit *m_distanceEdit = nullptr;
    RouteEdit *m_routeEdit = nullptr;
    QLabel *m_yearLabel = nullptr;
    QLabel *m_monthLabel = nullptr;
    QLabel *m_dayLabel = nullptr;
    QLabel *m_distanceLabel = nullptr;
    QLabel *m_routeLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_returnTripButton = nullptr;
    QPushButton *m_repeatButton = nullptr;
    QPushButton *m_templatesButton = nullptr;
    TemplateMenu *m_templateMenu = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_routeRow = nullptr;

    DistanceUnit m_unit = DistanceUnit::Kilometre;
    TripCompletions m_tripCompletions;
    // Set when the day opened had trips that do not add up to its distance: until the trips do,
    // the day's own distance and route are shown.
    bool m_openedMismatched = false;
    double m_storedDistance = noDistance;
    QString m_storedRoute;
    TripTableModel *m_tripModel = nullptr;
    TripDelegate *m_tripDelegate = nullptr;
    QTableView *m_tripView = nullptr;
    QLabel *m_tripsLabel = nullptr;
    QLabel *m_mismatchLabel = nullptr;
    QPushButton *m_addTripButton = nullptr;
    QPushButton *m_removeTripButton = nullptr;
    // The start reading the first trip was given for the date then chosen; while it holds that,
    // another date gives it that date's.
    std::optional<qint64> m_filledFirstStart;
};

// File > Import... end to end: the file dialog (answered by the test), the column choice of a
// foreign CSV file, the preview and what Import does to the document, its undo and the next save.
#include "common/testsupport.h"
#include "mainwindowtesting.h"

#include "gui/dialogs/csvmappingdialog.h"
#include "gui/dialogs/importpreviewdialog.h"
#include "gui/dialogs/importpreviewmodel.h"
#include "gui/filedialogs.h"
#include "journal/place.h"
#include "print/csvexport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>
#include <list>
#include <numbers>
#include <optional>

using namespace MainWindowTesting;

namespace {

struct Track {
    QString start; // ISO time with its offset
    int points;
    double stepMetres; // north (south when negative) along the meridian, one point a minute
    double fromMetres = 0; // north of (57.7, 11.9)
};

// A GPX file of one track per entry.
QByteArray gpx(const QList<Track> &tracks)
{
    const double degreesPerMetre = 180 / (std::numbers::pi * 6371008.8);
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
                                  "xmlns=\"http://www.topografix.com/GPX/1/1\">\n");
    for (const Track &track : tracks) {
        const QDateTime start = QDateTime::fromString(track.start, Qt::ISODate);
        text += QStringLiteral("<trk><trkseg>\n");
        for (int i = 0; i < track.points; ++i) {
            text += QStringLiteral("<trkpt lat=\"%1\" lon=\"11.9\"><time>%2</time></trkpt>\n")
                        .arg(57.7 + (track.fromMetres + i * track.stepMetres) * degreesPerMetre, 0, 'f', 9)
                        .arg(start.addSecs(60 * i).toString(Qt::ISODateWithMs));
        }
        text += QStringLiteral("</trkseg></trk>\n");
    }
    return (text + QStringLiteral("</gpx>\n")).toUtf8();
}

// This program's export of one row per trip, in English.
QByteArray tripExport(const Journal &journal)
{
    CsvRequest request;
    request.fromDate = QDate(1900, 1, 1);
    request.toDate = QDate(2100, 12, 31);
    request.unitWord = QStringLiteral("km");
    request.numberLocale = QLocale(QLocale::English, QLocale::UnitedStates);
    request.trips = CsvTripTexts { { "Date", "Time", "Odometer start", "Odometer end", "Distance", "Unit", "Kind",
                                       "From", "To", "Purpose", "Visited" },
        "Business", "Private", "Commute" };
    return csvBytes(journal, request);
}

// A logbook app's export: a byte-order mark, ';' and decimal commas, a purpose over two lines
// and a row whose date does not read.
const QByteArray foreignCsv = "\xEF\xBB\xBF"
                              "Datum;Tid;Från;Till;Sträcka (km);Ärende\r\n"
                              "2004-07-01;07:45;Home;Depot;10,5;\"Meeting\r\nwith the board\"\r\n"
                              "2004-07-01;16:10;Depot;Home;10,5;\r\n"
                              "Totals;;;;21;\r\n"
                              "2004-07-02;08:00;Home;Site;1,25;\r\n";

template <typename T> T *in(QDialog *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child named %s", name);
    return found;
}

QStringList columnTexts(const QTreeWidget *list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.append(list->topLevelItem(i)->text(column));
    return texts;
}

} // namespace

class TestMainImport : public QObject, public MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup();

    void previewThenOneUndoableStepThenSaved();
    void damagedFilesChangeNothing_data();
    void damagedFilesChangeNothing();
    void foreignColumnsChosenAndRememberedPerLayout();
    void folderAddedInThePreviewAndCancelChangesNothing();
    void ownTripExportRoundTripsThroughThePreview();
    void placesNameTheEndsAndGiveTheKinds();

private:
    QString write(const QString &name, const QByteArray &bytes) const;
    // Triggers File > Import... with the files chosen; each dialog that opens in turn is given
    // to the next of the fills.
    void importFiles(const QStringList &paths, QList<std::function<void(QDialog *)>> fills);

    std::unique_ptr<QTemporaryDir> m_files;
    QList<FileDialogs::OpenRequest> m_openRequests;
    QList<QStringList> m_openAnswers;
};

void TestMainImport::init()
{
    setUp();
    m_files = std::make_unique<QTemporaryDir>();
    m_openRequests.clear();
    m_openAnswers.clear();
    FileDialogs::setOpenHandler([this](const FileDialogs::OpenRequest &request, QWidget *) {
        m_openRequests.append(request);
        return m_openAnswers.isEmpty() ? QStringList() : m_openAnswers.takeFirst();
    });
}

void TestMainImport::cleanup()
{
    FileDialogs::setOpenHandler({});
    tearDown();
    m_files.reset();
}

QString TestMainImport::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = QDir(m_files->path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

void TestMainImport::importFiles(const QStringList &paths, QList<std::function<void(QDialog *)>> fills)
{
    m_openAnswers.append(paths);
    // Each driver starts when the dialog before it has been worked, so that it takes the next one.
    std::list<ModalDialogDriver> drivers;
    std::function<void()> next = [&] {
        if (fills.isEmpty())
            return;
        auto fill = fills.takeFirst();
        drivers.emplace_back([fill, &next](QDialog *dialog) {
            next();
            fill(dialog);
        });
    };
    next();
    action("importAction")->trigger();
    for (const ModalDialogDriver &driver : drivers) {
        QVERIFY2(driver.ran(), "a dialog that was expected did not open");
        QVERIFY(!driver.timedOut());
    }
    QVERIFY(!QApplication::activeModalWidget());
}

// Tracks, a CSV export and what the journal holds: the preview shows it all before anything
// changes; Import adds the days with the kinds chosen as one step, which the next save writes.
void TestMainImport::previewThenOneUndoableStepThenSaved()
{
    open(journalLines());
    JournalDocument &document = m_journal->document;
    const QList<JournalDay> before = document.journal().days();
    // A drive of 1.5 km on a new date, one on 2004-05-20 (40 km in the journal, no trips) and one
    // too short to be a drive.
    const QString tracks = write(QStringLiteral("drives.gpx"),
        gpx({ { "2004-06-01T08:00:00+01:00", 16, 100 }, { "2004-05-20T09:00:00+01:00", 11, 100 },
            { "2004-06-03T10:00:00+01:00", 3, 10 } }));
    // A day with one trip of its own readings, and 2004-05-02 as the journal holds it.
    Journal exported;
    exported.setDays({ { 2004, 6, 2, 5, "Office - Depot",
                           { { QTime(7, 30), TripKind::Commute, 123400, 123450, "Office", "Depot", {}, {} } } },
        { 2004, 5, 2, 12.5, "Office-Depot-Office" } });
    const QString csv = write(QStringLiteral("trips.csv"), tripExport(exported));

    importFiles({ tracks, csv }, { [&](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("ImportPreviewDialog"));
        // Nothing has changed yet.
        QCOMPARE(document.journal().days(), before);
        QCOMPARE(in<QLabel>(dialog, "summaryLabel")->text(),
            QStringLiteral("Days to add: 2; trips: 2; distance: 6.5 km. Days already in the journal: 2. Not read: 1."));
        QVERIFY(in<QLabel>(dialog, "readingsLabel")->isVisible());
        QVERIFY(
            in<QLabel>(dialog, "readingsLabel")->text().startsWith(u"The new trips' odometer readings start at 0 km"));
        auto *view = in<QTreeView>(dialog, "addedView");
        const QAbstractItemModel *model = view->model();
        QCOMPARE(model->rowCount(), 2);
        const QModelIndex first = model->index(0, 0);
        QCOMPARE(first.data().toString(), QStringLiteral("2004-06-01"));
        QCOMPARE(model->rowCount(first), 1);
        QCOMPARE(model->index(0, ImportPreviewModel::TimeColumn, first).data().toString(), QStringLiteral("08:00"));
        QCOMPARE(
            model->index(0, ImportPreviewModel::DistanceColumn, first).data().toString(), QStringLiteral("1.5 km"));
        QCOMPARE(model->index(0, ImportPreviewModel::KindColumn, first).data().toString(), QStringLiteral("Business"));
        QCOMPARE(model->index(1, ImportPreviewModel::FileColumn).data().toString(), QStringLiteral("trips.csv"));
        QCOMPARE(model->index(0, ImportPreviewModel::KindColumn, model->index(1, 0)).data().toString(),
            QStringLiteral("Commute"));

        auto *skipped = in<QTreeWidget>(dialog, "skippedList");
        QCOMPARE(columnTexts(skipped, 0), (QStringList { "2004-05-02", "2004-05-20" }));
        QCOMPARE(columnTexts(skipped, 4),
            (QStringList {
                "the same day is in the journal", "the journal holds this date with another distance; left out" }));
        auto *problems = in<QTreeWidget>(dialog, "problemList");
        QCOMPARE(columnTexts(problems, 0), QStringList { "drives.gpx" });
        QCOMPARE(columnTexts(problems, 2), QStringList { "a track shorter than 50 m" });
        auto *tabs = in<QTabWidget>(dialog, "tabs");
        QCOMPARE(shownTexts({ tabs->tabText(0), tabs->tabText(1), tabs->tabText(2) }),
            (QStringList { "Days to add (2)", "Already in the journal (2)", "Not read (1)" }));

        // The kinds: of a day's trips at once through the list, of one trip in its cell.
        view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        in<QComboBox>(dialog, "kindCombo")->setCurrentIndex(int(TripKind::Private));
        in<QPushButton>(dialog, "setKindButton")->click();
        QCOMPARE(model->index(0, ImportPreviewModel::KindColumn, first).data().toString(), QStringLiteral("Private"));
        const QModelIndex csvTrip = model->index(0, ImportPreviewModel::KindColumn, model->index(1, 0));
        QVERIFY(model->flags(csvTrip) & Qt::ItemIsEditable);
        view->model()->setData(csvTrip, int(TripKind::Business));
        in<QPushButton>(dialog, "importButton")->click();
    } });

    const std::optional<JournalDay> drive = document.journal().day(2004, 6, 1);
    QVERIFY(drive);
    QCOMPARE(drive->distance, 1.5);
    QCOMPARE(drive->trips.size(), 1);
    QCOMPARE(drive->trips[0].kind, TripKind::Private);
    // Readings follow on from the journal's highest, which it has none of.
    QCOMPARE(drive->trips[0].startReading, 0);
    QCOMPARE(drive->trips[0].endReading, 15);
    QCOMPARE(drive->trips[0].start, QTime(8, 0));
    const std::optional<JournalDay> csvDay = document.journal().day(2004, 6, 2);
    QVERIFY(csvDay);
    QCOMPARE(csvDay->trips[0].startReading, 123400);
    QCOMPARE(csvDay->trips[0].kind, TripKind::Business);
    QCOMPARE(document.journal().day(2004, 5, 20)->distance, 40.0);
    QCOMPARE(document.journal().count(), before.size() + 2);

    // One step, undone and done again as one.
    QCOMPARE(document.undoStack()->count(), 1);
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("import of 2 days"));
    document.undoStack()->undo();
    QCOMPARE(document.journal().days(), before);
    QVERIFY(!document.isModified());
    document.undoStack()->redo();
    QVERIFY(document.isModified());

    // The same files again add nothing: every day is in the journal now.
    importFiles({ tracks, csv }, { [&](QDialog *dialog) {
        QVERIFY(!in<QPushButton>(dialog, "importButton")->isEnabled());
        QCOMPARE(in<QTabWidget>(dialog, "tabs")->currentIndex(), 2);
        QCOMPARE(in<QTreeWidget>(dialog, "skippedList")->topLevelItemCount(), 4);
        dialog->reject();
    } });
    QCOMPARE(document.undoStack()->count(), 1);

    // The next save writes them.
    action("saveAction")->trigger();
    QVERIFY(!document.isModified());
    JournalDocument reloaded(m_env->dataFile());
    reloaded.load();
    QCOMPARE(reloaded.journal().day(2004, 6, 1), drive);
    QCOMPARE(reloaded.journal().day(2004, 6, 2), csvDay);
    QVERIFY(m_messages->texts().isEmpty());
}

void TestMainImport::damagedFilesChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray track = gpx({ { "2004-06-01T08:00:00+01:00", 16, 100 } });
    QTest::newRow("GPX cut short") << "cut.gpx" << track.left(track.size() / 2)
                                   << "cut.gpx:11: the file is damaged: Premature end of document.";
    QTest::newRow("not JSON") << "timeline.json" << QByteArray("{\"timelineObjects\": [")
                              << "timeline.json:1: the file is damaged: unterminated array";
    QTest::newRow("empty") << "empty.csv" << QByteArray() << "empty.csv: not a file the import reads";
    QTest::newRow("a picture") << "photo.csv" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << "photo.csv: not a file the import reads";
}

// A file that cannot be read at all says why, and nothing opens or changes.
void TestMainImport::damagedFilesChangeNothing()
{
    open(journalLines());
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QList<JournalDay> before = m_journal->document.journal().days();
    importFiles({ write(name, bytes) }, {});
    QCOMPARE(m_messages->texts().size(), 1);
    const QString text = m_messages->texts().front();
    QVERIFY2(text.startsWith(QStringLiteral("Nothing could be imported; the journal is unchanged.\n\n") + reason),
        qPrintable(text));
    QCOMPARE(m_journal->document.journal().days(), before);
    QCOMPARE(m_journal->document.undoStack()->count(), 0);
    QVERIFY(!m_journal->document.isModified());
}

// Another program's CSV: its columns are chosen once, kept for files of its layout (with the
// windows' state, not among the settings) only once chosen, and offered again next time.
void TestMainImport::foreignColumnsChosenAndRememberedPerLayout()
{
    open(journalLines());
    const QString log = write(QStringLiteral("log.csv"), foreignCsv);
    const auto stored = [] {
        QSettings window(
            QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vimsa"), QStringLiteral("Rallo-window"));
        window.beginGroup(QStringLiteral("CsvColumns"));
        return window.childKeys().size();
    };

    // Cancelled: nothing is kept, and the file is not imported.
    importFiles({ log }, { [](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("CsvMappingDialog"));
        dialog->reject();
    } });
    QCOMPARE(stored(), 0);
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY(m_messages->texts().front().endsWith(QStringLiteral("log.csv: the columns of this file were not chosen")));
    m_messages->clear();

    importFiles({ log },
        { [](QDialog *dialog) {
             // The guess from the column names and values.
             QCOMPARE(in<QComboBox>(dialog, "dateCombo")->currentData().toInt(), 0);
             QCOMPARE(in<QComboBox>(dialog, "timeCombo")->currentData().toInt(), 1);
             QCOMPARE(in<QComboBox>(dialog, "fromCombo")->currentData().toInt(), 2);
             QCOMPARE(in<QComboBox>(dialog, "toCombo")->currentData().toInt(), 3);
             QCOMPARE(in<QComboBox>(dialog, "distanceCombo")->currentData().toInt(), 4);
             QCOMPARE(in<QComboBox>(dialog, "purposeCombo")->currentData().toInt(), 5);
             QCOMPARE(in<QComboBox>(dialog, "decimalCombo")->currentIndex(), 1);
             QCOMPARE(in<QComboBox>(dialog, "dateFormatCombo")->currentText(), QStringLiteral("yyyy-MM-dd"));
             QCOMPARE(in<QLabel>(dialog, "readLabel")->text(),
                 QStringLiteral("3 of 4 rows read. Line 5: not a date: Totals"));
             // Without a distance there is nothing to import: said so, and the dialog stays.
             in<QComboBox>(dialog, "distanceCombo")->setCurrentIndex(0);
             in<QPushButton>(dialog, "okButton")->click();
             QVERIFY(dialog->isVisible());
             // The distances are Swedish mil, as the user knows.
             in<QComboBox>(dialog, "distanceCombo")->setCurrentIndex(5);
             in<QComboBox>(dialog, "unitCombo")->setCurrentIndex(2);
             in<QPushButton>(dialog, "okButton")->click();
         },
            [](QDialog *dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("ImportPreviewDialog"));
                QCOMPARE(in<QTreeWidget>(dialog, "problemList")->topLevelItem(0)->text(1), QStringLiteral("5"));
                in<QPushButton>(dialog, "importButton")->click();
            } });
    QCOMPARE(m_messages->texts(),
        QStringList { "Choose the column of the date, and that of the distance or those of both odometer readings." });
    const std::optional<JournalDay> day = m_journal->document.journal().day(2004, 7, 1);
    QVERIFY(day);
    QCOMPARE(day->trips.size(), 2);
    QCOMPARE(day->trips[0].distanceTenths(), 1050);
    QCOMPARE(day->trips[0].purpose, QStringLiteral("Meeting\nwith the board"));
    QCOMPARE(day->trips[1].startReading, day->trips[0].endReading);
    QVERIFY(m_journal->document.journal().day(2004, 7, 2));
    QCOMPARE(stored(), 1);
    QFile settings(m_env->settingsFile());
    QVERIFY(!settings.open(QIODevice::ReadOnly) || !settings.readAll().contains("CsvColumns"));

    // Another file of that layout opens with the columns chosen before.
    const QString other = write(QStringLiteral("august.csv"),
        "\xEF\xBB\xBF"
        "Datum;Tid;Från;Till;Sträcka (km);Ärende\r\n2004-08-03;09:00;Home;Depot;2,5;\r\n");
    importFiles({ other }, { [](QDialog *dialog) {
        QCOMPARE(in<QComboBox>(dialog, "unitCombo")->currentIndex(), 2);
        QCOMPARE(in<QComboBox>(dialog, "distanceCombo")->currentData().toInt(), 4);
        dialog->reject();
    } });
}

// A folder added in the preview brings the files in it and below it that the import reads; Cancel
// leaves the journal as it was.
void TestMainImport::folderAddedInThePreviewAndCancelChangesNothing()
{
    open(journalLines());
    const QString first = write(QStringLiteral("one.gpx"), gpx({ { "2004-06-01T08:00:00+01:00", 16, 100 } }));
    write(QStringLiteral("year/07/two.GPX"), gpx({ { "2004-07-01T08:00:00+02:00", 21, 100 } }));
    write(QStringLiteral("year/08/three.gpx"), gpx({ { "2004-08-01T08:00:00+02:00", 31, 100 } }));
    write(QStringLiteral("year/notes.pdf"), "%PDF-1.4");
    importFiles({ first }, { [&](QDialog *dialog) {
        const QAbstractItemModel *model = in<QTreeView>(dialog, "addedView")->model();
        QCOMPARE(model->rowCount(), 1);
        m_openAnswers.append(QStringList { QDir(m_files->path()).filePath(QStringLiteral("year")) });
        in<QPushButton>(dialog, "addFolderButton")->click();
        QCOMPARE(m_openRequests.last().folderOnly, true);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->index(2, ImportPreviewModel::FileColumn).data().toString(), QStringLiteral("three.gpx"));
        QCOMPARE(in<QLabel>(dialog, "summaryLabel")->text(),
            QStringLiteral("Days to add: 3; trips: 3; distance: 6.5 km. Days already in the journal: 0. Not read: 0."));
        // Readings chained across the files in time order.
        const QList<JournalDay> added = qobject_cast<ImportPreviewDialog *>(dialog)->added();
        QCOMPARE(added.size(), 3);
        QCOMPARE((QList<qint64> { added[0].trips[0].startReading, added[1].trips[0].startReading,
                     added[2].trips[0].startReading, added[2].trips[0].endReading }),
            (QList<qint64> { 0, 15, 35, 65 }));
        dialog->reject();
    } });
    QCOMPARE(m_openRequests.front().folderOnly, false);
    QCOMPARE(m_openRequests.front().caption, QStringLiteral("Import trips from files"));
    QCOMPARE(m_journal->document.undoStack()->count(), 0);
    QVERIFY(!m_journal->document.isModified());
}

// This program's export of one row per trip, imported into an empty journal, exports the same
// bytes again.
void TestMainImport::ownTripExportRoundTripsThroughThePreview()
{
    Journal source;
    source.setDays({ { 2004, 6, 2, 5.1, "Office - Depot, \"North\"",
                         { { QTime(7, 30), TripKind::Commute, 123400, 123450, "Office", "Depot, \"North\"", {}, {} },
                             { QTime(), TripKind::Private, 123450, 123451, "=Depot", {}, "-", "Bexmark" } } },
        { 2004, 5, 2, 12.5, "Office-Depot-Office\nand back" }, { 2004, 5, 1, noDistance, "no distance" } });
    const QByteArray exported = tripExport(source);
    const QString path = write(QStringLiteral("export.csv"), exported);
    open(commentLines);
    importFiles({ path }, { [](QDialog *dialog) { in<QPushButton>(dialog, "importButton")->click(); } });
    QCOMPARE(tripExport(m_journal->document.journal()), exported);
}

// The journal's places name the ends of a track, and its marks and the default kind of the
// settings give the kinds the preview offers: a week of drives from one folder.
void TestMainImport::placesNameTheEndsAndGiveTheKinds()
{
    const double degreesPerMetre = 180 / (std::numbers::pi * 6371008.8);
    const auto at = [&](const char *name, double metres, Place::Mark mark) {
        return Place { QString::fromUtf8(name), {}, 57.7 + metres * degreesPerMetre, 11.9, 150, mark };
    };
    open(journalLines());
    m_journal->document.mutableJournal().setPlaces({ at("Home", 0, Place::Mark::Home),
        at("Office", 1500, Place::Mark::Work), at("Bexmark AB", 5000, Place::Mark::Customer) });
    m_env->preferences().setDefaultTripKindLetter(QStringLiteral("P"));
    // Tuesday to the office, on to a customer and home; Wednesday to the office and back; a
    // Saturday's drive; one on a day the journal holds, and a few metres in a car park.
    write(QStringLiteral("week/2004-06-01.gpx"),
        gpx({ { "2004-06-01T07:40:00+02:00", 16, 100 }, { "2004-06-01T10:15:00+02:00", 36, 100, 1500 },
            { "2004-06-01T16:30:00+02:00", 51, -100, 5000 } }));
    write(QStringLiteral("week/2004-06-02.gpx"),
        gpx({ { "2004-06-02T07:45:00+02:00", 16, 100 }, { "2004-06-02T17:05:00+02:00", 16, -100, 1500 } }));
    write(QStringLiteral("week/2004-06-05.gpx"),
        gpx({ { "2004-06-05T11:20:00+02:00", 81, 150, 1500 }, { "2004-06-05T14:00:00+02:00", 3, 10 } }));
    write(QStringLiteral("week/2004-05-20.gpx"), gpx({ { "2004-05-20T08:00:00+02:00", 16, 100 } }));
    const QString week = QDir(m_files->path()).filePath(QStringLiteral("week"));
    importFiles(ImportPreviewDialog::filesInFolder(week), { [](QDialog *dialog) {
        const QAbstractItemModel *model = in<QTreeView>(dialog, "addedView")->model();
        QCOMPARE(model->rowCount(), 3);
        const auto trip = [&](int day, int row, int column) {
            return model->index(row, column, model->index(day, 0)).data().toString();
        };
        using Column = ImportPreviewModel::Column;
        QCOMPARE((QStringList { trip(0, 0, Column::RouteColumn), trip(0, 1, Column::RouteColumn),
                     trip(0, 2, Column::RouteColumn), trip(1, 1, Column::RouteColumn) }),
            (QStringList { "Home – Office", "Office – Bexmark AB", "Bexmark AB – Home", "Office – Home" }));
        QCOMPARE((QStringList { trip(0, 0, Column::KindColumn), trip(0, 1, Column::KindColumn),
                     trip(1, 1, Column::KindColumn), trip(2, 0, Column::KindColumn) }),
            (QStringList { "Commute", "Business", "Commute", "Private" }));
        // Coordinates where no place is near.
        QCOMPARE(trip(2, 0, Column::RouteColumn), QStringLiteral("Office – 57.8214, 11.9000"));
        // The picture of the preview in the README: RV_IMPORT_PREVIEW_PNG=docs/import-preview.png.
        if (const QString picture = qEnvironmentVariable("RV_IMPORT_PREVIEW_PNG"); !picture.isEmpty()) {
            auto *view = in<QTreeView>(dialog, "addedView");
            // The way home from the customer, about to be made a business trip.
            view->selectionModel()->select(model->index(2, 0, model->index(0, 0)),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            in<QComboBox>(dialog, "kindCombo")->setCurrentIndex(int(TripKind::Business));
            QVERIFY(dialog->grab().save(picture));
        }
        in<QPushButton>(dialog, "importButton")->click();
    } });
    QCOMPARE(m_journal->document.journal().day(2004, 6, 1)->trips[0].kind, TripKind::Commute);
    QCOMPARE(m_journal->document.journal().day(2004, 6, 1)->trips[2].kind, TripKind::Private);
    QCOMPARE(m_journal->document.journal().day(2004, 6, 5)->trips[0].kind, TripKind::Private);
}

QTEST_MAIN(TestMainImport)
#include "tst_mainimport.moc"

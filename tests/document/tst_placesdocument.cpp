#include "common/testsupport.h"
#include "document/journaldocument.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

Trip trip(qint64 start, qint64 end, const QString &from, const QString &to)
{
    return Trip { QTime(8, 0), TripKind::Business, start, end, from, to, QStringLiteral("Visit"), QString() };
}

Place place(const QString &name, Place::Mark mark = Place::Mark::None)
{
    Place p;
    p.name = name;
    p.mark = mark;
    return p;
}

DayTemplate routeTemplate(const QString &name, double km)
{
    DayTemplate t;
    t.name = name;
    t.route = QStringLiteral("Office – Depot");
    t.distanceKm = km;
    return t;
}

} // namespace

// Places, templates and copied days as changes of the journal document: each one step of the undo
// stack, announced to the observers, saved with the journal.
class TestPlacesDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void placesUndoneAndSaved();
    void templatesByName();
    void copyDay();
    void copyDayRefused();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<JournalDocument> m_document;
};

void TestPlacesDocument::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_env->writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure.") });
    m_document = std::make_unique<JournalDocument>(m_env->dataFile());
    m_document->load();
}

void TestPlacesDocument::placesUndoneAndSaved()
{
    QSignalSpy changed(m_document.get(), &JournalDocument::placesChanged);
    const QList<Place> places { place(QStringLiteral("Home"), Place::Mark::Home), place(QStringLiteral("Office")) };
    m_document->setPlaces(places);
    QCOMPARE(m_document->journal().places(), places);
    QVERIFY(m_document->isModified());
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("places"));
    QCOMPARE(changed.size(), 1);
    // The same list again is no change.
    m_document->setPlaces(places);
    QCOMPARE(m_document->undoStack()->count(), 1);

    m_document->undoStack()->undo();
    QVERIFY(m_document->journal().places().isEmpty());
    QVERIFY(!m_document->isModified());
    QCOMPARE(changed.size(), 2);
    m_document->undoStack()->redo();
    QVERIFY(m_document->save().saved());
    QVERIFY(!m_document->isModified());

    JournalDocument reopened(m_env->dataFile());
    reopened.load();
    QCOMPARE(reopened.journal().places(), places);
}

void TestPlacesDocument::templatesByName()
{
    QSignalSpy changed(m_document.get(), &JournalDocument::templatesChanged);
    m_document->saveTemplate(routeTemplate(QStringLiteral("Depot"), 12.5));
    m_document->saveTemplate(routeTemplate(QStringLiteral("Airport"), 40));
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("template Airport"));
    // The same name in another case replaces the template, in its place.
    m_document->saveTemplate(routeTemplate(QStringLiteral("DEPOT"), 13));
    QCOMPARE(m_document->journal().templates().size(), 2);
    QCOMPARE(m_document->journal().templates().front().name, QStringLiteral("DEPOT"));
    QCOMPARE(m_document->journal().templates().front().distanceKm, 13.0);
    m_document->removeTemplate(QStringLiteral("Airport"));
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("deleted template Airport"));
    QCOMPARE(m_document->journal().templates().size(), 1);
    QCOMPARE(changed.size(), 4);

    m_document->undoStack()->undo();
    m_document->undoStack()->undo();
    QCOMPARE(m_document->journal().templates().front().distanceKm, 12.5);
    QCOMPARE(m_document->journal().templates().size(), 2);
    m_document->undoStack()->setIndex(0);
    QVERIFY(m_document->journal().templates().isEmpty());
    QVERIFY(!m_document->isModified());
}

void TestPlacesDocument::copyDay()
{
    m_document->addDay({ 2026, 12, 14, 25, QString(),
        { trip(47500, 47625, QStringLiteral("Home"), QStringLiteral("Office")),
            trip(47625, 47750, QStringLiteral("Office"), QStringLiteral("Home")) } });
    m_document->addDay(
        { 2026, 12, 15, 3, QString(), { trip(47760, 47790, QStringLiteral("Home"), QStringLiteral("Shop")) } });
    const int before = m_document->undoStack()->count();
    QSignalSpy added(m_document.get(), &JournalDocument::dayAdded);

    QCOMPARE(m_document->copyDay({ 2026, 12, 14 }, { 2026, 12, 16 }), Journal::Status::Ok);
    QCOMPARE(m_document->undoStack()->count(), before + 1);
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("copy of 2026-12-14 to 2026-12-16"));
    QCOMPARE(added.size(), 1);
    const JournalDay copy = *m_document->journal().day(2026, 12, 16);
    // Trips as they were, readings going on from the 15th's last trip.
    QCOMPARE(copy.trips.size(), 2);
    QCOMPARE(copy.trips[0].startReading, 47790);
    QCOMPARE(copy.trips[1].endReading, 48040);
    QCOMPARE(copy.trips[1].to, QStringLiteral("Home"));
    QCOMPARE(copy.distance, 25.0);
    QCOMPARE(copy.route, m_document->journal().day(2026, 12, 14)->route);

    m_document->undoStack()->undo();
    QVERIFY(!m_document->journal().day(2026, 12, 16));
    QCOMPARE(m_document->journal().count(), 2);

    // A day without trips is copied as it is.
    m_document->addDay({ 2026, 11, 2, 12.5, QStringLiteral("Depot") });
    QCOMPARE(m_document->copyDay({ 2026, 11, 2 }, { 2026, 11, 3 }), Journal::Status::Ok);
    QCOMPARE(m_document->journal().day(2026, 11, 3)->distance, 12.5);
    QCOMPARE(m_document->journal().day(2026, 11, 3)->route, QStringLiteral("Depot"));
}

void TestPlacesDocument::copyDayRefused()
{
    m_document->addDay({ 2026, 12, 14, 25, QStringLiteral("A") });
    m_document->addDay({ 2026, 12, 15, 5, QStringLiteral("B") });
    const int before = m_document->undoStack()->count();
    QCOMPARE(m_document->copyDay({ 2026, 12, 14 }, { 2026, 12, 15 }), Journal::Status::DateTaken);
    QCOMPARE(m_document->copyDay({ 2026, 12, 13 }, { 2026, 12, 16 }), Journal::Status::NotFound);
    QCOMPARE(m_document->undoStack()->count(), before);
    QCOMPARE(m_document->journal().day(2026, 12, 15)->route, QStringLiteral("B"));
}

QTEST_GUILESS_MAIN(TestPlacesDocument)
#include "tst_placesdocument.moc"

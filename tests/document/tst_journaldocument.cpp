#include "common/testsupport.h"
#include "document/journaldocument.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

const QStringList commentLines { QStringLiteral("'Source file for Rallo Vimsa"),
    QStringLiteral("'Do not change this file unless absolutely sure.") };

// March out of date order and 7 March twice, as a hand-edited file may hold them.
const QStringList journalLines = commentLines
    + QStringList { QStringLiteral("2004-05-20     40 A"), QStringLiteral("2004-03-07      1 first"),
          QStringLiteral("2004-03-31   1000 C"), QStringLiteral("2004-03-07      2 second") };

void writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

QStringList storeOrder(const Journal &journal)
{
    QStringList lines;
    for (const JournalDay &d : journal.days())
        lines.append(QStringLiteral("%1-%2-%3 %4 %5").arg(d.year).arg(d.month).arg(d.day).arg(d.distance).arg(d.route));
    return lines;
}

QString dateText(DayDate date)
{
    return QStringLiteral("%1-%2-%3").arg(date.year).arg(date.month).arg(date.day);
}

// Every signal of the document, one line each, in the order they came.
class Recorder
{
public:
    explicit Recorder(JournalDocument &document)
    {
        QObject::connect(&document, &JournalDocument::dayAdded, &m_context,
            [this](DayDate date) { m_lines.append("added " + dateText(date)); });
        QObject::connect(&document, &JournalDocument::dayChanged, &m_context,
            [this](DayDate from, DayDate to) { m_lines.append("changed " + dateText(from) + " to " + dateText(to)); });
        QObject::connect(&document, &JournalDocument::dayRemoved, &m_context,
            [this](DayDate date) { m_lines.append("removed " + dateText(date)); });
        QObject::connect(
            &document, &JournalDocument::aboutToReset, &m_context, [this] { m_lines.append("about to reset"); });
        QObject::connect(&document, &JournalDocument::reset, &m_context, [this] { m_lines.append("reset"); });
        QObject::connect(&document, &JournalDocument::modifiedChanged, &m_context,
            [this](bool modified) { m_lines.append(modified ? "modified" : "unmodified"); });
    }

    QStringList take() { return std::exchange(m_lines, {}); }

private:
    QObject m_context;
    QStringList m_lines;
};

using Operation = std::function<Journal::Status(JournalDocument &)>;

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Journal::Status)

// The journal document without any window: what each operation changes, tells and refuses, its
// undo and redo, and what counts as unsaved.
class TestJournalDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void operations_data();
    void operations();
    void importIsOneStep();
    void replaceIsOneStep();
    void importExtendsDaysInOneStep();
    void importRefused_data();
    void importRefused();
    void modifiedState_data();
    void modifiedState();
    void restoreThatFailsChangesNothing();
    void adoptedRecoveryIsUnsaved();
    void commandTextsFollowTheLanguage();
    void moveTellsThePath();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<JournalDocument> m_document;
};

void TestJournalDocument::init()
{
    m_document.reset();
    m_env = std::make_unique<TestEnvironment>();
    m_env->writeDataFile(journalLines);
    m_document = std::make_unique<JournalDocument>(m_env->dataFile());
    m_document->load();
}

void TestJournalDocument::operations_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Journal::Status>("status");
    QTest::addColumn<QStringList>("told"); // of the operation; undo and redo tell the reverse and the same
    QTest::addColumn<QStringList>("after");

    QTest::newRow("add") << Operation([](JournalDocument &d) {
        return d.addDay({ 2004, 3, 20, 5, "new" });
    }) << Journal::Status::Ok
                         << QStringList { "added 2004-3-20", "modified" }
                         << QStringList { "2004-5-20 40 A", "2004-3-20 5 new", "2004-3-7 1 first", "2004-3-31 1000 C",
                                "2004-3-7 2 second" };
    QTest::newRow("change in place, the first of two days of a date")
        << Operation([](JournalDocument &d) {
               return d.changeDay({ 2004, 3, 7 }, { 2004, 3, 7, 9, "changed" });
           })
        << Journal::Status::Ok << QStringList { "changed 2004-3-7 to 2004-3-7", "modified" }
        << QStringList { "2004-5-20 40 A", "2004-3-7 9 changed", "2004-3-31 1000 C", "2004-3-7 2 second" };
    QTest::newRow("move") << Operation([](JournalDocument &d) {
        return d.changeDay({ 2004, 3, 31 }, { 2004, 4, 1, 7, "C" });
    }) << Journal::Status::Ok
                          << QStringList { "changed 2004-3-31 to 2004-4-1", "modified" }
                          << QStringList { "2004-5-20 40 A", "2004-4-1 7 C", "2004-3-7 1 first", "2004-3-7 2 second" };
    QTest::newRow("remove") << Operation([](JournalDocument &d) {
        return d.removeDay({ 2004, 5, 20 });
    }) << Journal::Status::Ok
                            << QStringList { "removed 2004-5-20", "modified" }
                            << QStringList { "2004-3-7 1 first", "2004-3-31 1000 C", "2004-3-7 2 second" };
    // One day per date, through the document as through the dialog.
    QTest::newRow("add on a taken date") << Operation([](JournalDocument &d) {
        return d.addDay({ 2004, 5, 20, 1, "twice" });
    }) << Journal::Status::DateTaken << QStringList()
                                         << QStringList();
    QTest::newRow("move onto a taken date") << Operation([](JournalDocument &d) {
        return d.changeDay({ 2004, 5, 20 }, { 2004, 3, 31, 1, "A" });
    }) << Journal::Status::DateTaken << QStringList()
                                            << QStringList();
    QTest::newRow("remove of a date not held") << Operation([](JournalDocument &d) {
        return d.removeDay({ 2004, 3, 8 });
    }) << Journal::Status::NotFound << QStringList()
                                               << QStringList();
    QTest::newRow("change of a date not held") << Operation([](JournalDocument &d) {
        return d.changeDay({ 2004, 3, 8 }, { 2004, 3, 8, 1, "x" });
    }) << Journal::Status::NotFound << QStringList()
                                               << QStringList();
    QTest::newRow("add to a full journal") << Operation([](JournalDocument &d) {
        return d.addDay({ 2005, 1, 1, 1, "x" });
    }) << Journal::Status::Full << QStringList()
                                           << QStringList();
}

void TestJournalDocument::operations()
{
    QFETCH(Operation, operation);
    QFETCH(Journal::Status, status);
    QFETCH(QStringList, told);
    QFETCH(QStringList, after);
    const QStringList loaded = storeOrder(m_document->journal());
    QStringList undone;
    for (const QString &line : told) {
        if (line == u"modified")
            undone.append(QStringLiteral("unmodified"));
        else if (line.startsWith(u"added "))
            undone.append(QStringLiteral("removed ") + line.mid(6));
        else if (line.startsWith(u"removed "))
            undone.append(QStringLiteral("added ") + line.mid(8));
        else {
            const QStringList parts = line.split(u' ');
            undone.append(QStringLiteral("changed %1 to %2").arg(parts.at(3), parts.at(1)));
        }
    }

    if (status == Journal::Status::Full) {
        m_document->replaceDays(QList<JournalDay>(Journal::maximumDays, JournalDay { 1990, 1, 1, 1, {} }));
        m_document->discardChanges();
    }
    Recorder recorder(*m_document);
    const QStringList unchanged = storeOrder(m_document->journal());
    QCOMPARE(operation(*m_document), status);
    if (status != Journal::Status::Ok) {
        QCOMPARE(recorder.take(), QStringList());
        QCOMPARE(storeOrder(m_document->journal()), unchanged);
        QCOMPARE(m_document->undoStack()->count(), 0);
        QVERIFY(!m_document->isModified());
        return;
    }
    QCOMPARE(recorder.take(), told);
    QCOMPARE(storeOrder(m_document->journal()), after);
    QCOMPARE(m_document->undoStack()->count(), 1);
    QVERIFY(m_document->isModified());
    for (int round = 0; round < 2; ++round) {
        m_document->undoStack()->undo();
        QCOMPARE(recorder.take(), undone);
        QCOMPARE(storeOrder(m_document->journal()), loaded);
        QVERIFY(!m_document->isModified());
        m_document->undoStack()->redo();
        QCOMPARE(recorder.take(), told);
        QCOMPARE(storeOrder(m_document->journal()), after);
    }
}

void TestJournalDocument::importIsOneStep()
{
    const QStringList loaded = storeOrder(m_document->journal());
    Recorder recorder(*m_document);
    const QList<JournalDay> days { { 2004, 6, 1, 1, "a" }, { 2003, 1, 2, 2, "b" }, { 2004, 3, 8, 3, "c" } };
    QCOMPARE(m_document->importDays(days), Journal::Status::Ok);
    QCOMPARE(recorder.take(), (QStringList { "added 2004-6-1", "added 2003-1-2", "added 2004-3-8", "modified" }));
    QCOMPARE(m_document->undoStack()->count(), 1);
    QCOMPARE(m_document->journal().count(), loaded.size() + 3);
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("import of 3 days"));

    m_document->undoStack()->undo();
    QCOMPARE(
        recorder.take(), (QStringList { "removed 2004-3-8", "removed 2003-1-2", "removed 2004-6-1", "unmodified" }));
    QCOMPARE(storeOrder(m_document->journal()), loaded);
    m_document->undoStack()->redo();
    QCOMPARE(m_document->journal().count(), loaded.size() + 3);
    QCOMPARE(m_document->journal().day(2003, 1, 2)->route, QStringLiteral("b"));
}

// A replace of every day keeps the hand-edited order for undo, and a day edited before it is still
// undone where it was.
void TestJournalDocument::replaceIsOneStep()
{
    const QStringList loaded = storeOrder(m_document->journal());
    QCOMPARE(m_document->changeDay({ 2004, 5, 20 }, { 2004, 5, 20, 41, "A2" }), Journal::Status::Ok);
    const QStringList edited = storeOrder(m_document->journal());
    Recorder recorder(*m_document);

    m_document->replaceDaysUndoable(m_document->journal().days(), [](Language) { return QStringLiteral("same"); });
    QCOMPARE(m_document->undoStack()->count(), 1);
    QVERIFY(recorder.take().isEmpty());

    const QList<JournalDay> merged { { 2004, 3, 7, 5, "merged" }, { 2004, 5, 20, 41, "A2" } };
    m_document->replaceDaysUndoable(merged, [](Language language) {
        return language == Language::Swedish ? QStringLiteral("sammanslagning") : QStringLiteral("merge");
    });
    QCOMPARE(recorder.take(), (QStringList { "about to reset", "reset" }));
    QCOMPARE(m_document->journal().days(), merged);
    QCOMPARE(m_document->undoStack()->count(), 2);
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("merge"));
    m_document->setLanguage(Language::Swedish);
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("sammanslagning"));

    m_document->undoStack()->undo();
    QCOMPARE(storeOrder(m_document->journal()), edited);
    QVERIFY(m_document->isModified());
    m_document->undoStack()->undo();
    QCOMPARE(storeOrder(m_document->journal()), loaded);
    QVERIFY(!m_document->isModified());
    m_document->undoStack()->redo();
    m_document->undoStack()->redo();
    QCOMPARE(m_document->journal().days(), merged);
}

void TestJournalDocument::importExtendsDaysInOneStep()
{
    const QStringList loaded = storeOrder(m_document->journal());
    Recorder recorder(*m_document);
    const Trip trip { QTime(8, 0), TripKind::Business, 100, 500, "A", "B", "visit", {} };
    const JournalDay extended { 2004, 5, 20, 40, "A - B", { trip } };
    QCOMPARE(m_document->importDays({ { 2004, 6, 1, 1, "a" } }, { extended }), Journal::Status::Ok);
    QCOMPARE(recorder.take(), (QStringList { "changed 2004-5-20 to 2004-5-20", "added 2004-6-1", "modified" }));
    QCOMPARE(m_document->undoStack()->count(), 1);
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("import of 2 days"));
    QCOMPARE(m_document->journal().day(2004, 5, 20)->trips, QList<Trip> { trip });

    m_document->undoStack()->undo();
    QCOMPARE(recorder.take(), (QStringList { "removed 2004-6-1", "changed 2004-5-20 to 2004-5-20", "unmodified" }));
    QCOMPARE(storeOrder(m_document->journal()), loaded);
    QVERIFY(m_document->journal().day(2004, 5, 20)->trips.isEmpty());
    m_document->undoStack()->redo();
    QCOMPARE(m_document->journal().day(2004, 5, 20)->trips, QList<Trip> { trip });
}

void TestJournalDocument::importRefused_data()
{
    QTest::addColumn<QList<JournalDay>>("days");
    QTest::addColumn<QList<JournalDay>>("changed");
    QTest::addColumn<Journal::Status>("status");
    const QList<JournalDay> none;
    QTest::newRow("a date the journal holds")
        << QList<JournalDay> { { 2004, 6, 1, 1, "a" }, { 2004, 3, 31, 1, "b" } } << none << Journal::Status::DateTaken;
    QTest::newRow("one date twice") << QList<JournalDay> { { 2004, 6, 1, 1, "a" }, { 2004, 6, 1, 2, "b" } } << none
                                    << Journal::Status::DateTaken;
    QTest::newRow("more than fit") << QList<JournalDay>(Journal::maximumDays - 3, JournalDay { 1990, 1, 1, 1, {} })
                                   << none << Journal::Status::Full;
    QTest::newRow("changed day not in the journal")
        << QList<JournalDay> { { 2004, 6, 1, 1, "a" } } << QList<JournalDay> { { 2004, 6, 2, 1, "b" } }
        << Journal::Status::NotFound;
    QTest::newRow("changed twice") << none << QList<JournalDay> { { 2004, 5, 20, 1, "a" }, { 2004, 5, 20, 2, "b" } }
                                   << Journal::Status::DateTaken;
    QTest::newRow("added and changed") << QList<JournalDay> { { 2004, 5, 20, 1, "a" } }
                                       << QList<JournalDay> { { 2004, 5, 20, 2, "b" } } << Journal::Status::DateTaken;
}

void TestJournalDocument::importRefused()
{
    QFETCH(QList<JournalDay>, days);
    QFETCH(QList<JournalDay>, changed);
    QFETCH(Journal::Status, status);
    const QStringList loaded = storeOrder(m_document->journal());
    Recorder recorder(*m_document);
    QCOMPARE(m_document->importDays(days, changed), status);
    QCOMPARE(recorder.take(), QStringList());
    QCOMPARE(storeOrder(m_document->journal()), loaded);
    QCOMPARE(m_document->undoStack()->count(), 0);
}

void TestJournalDocument::modifiedState_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("undoable");

    QTest::newRow("add") << "add" << true << 1;
    QTest::newRow("saved") << "add save" << false << 1;
    QTest::newRow("undo past the save") << "add save undo" << true << 0;
    QTest::newRow("redo to the saved state") << "add save undo redo" << false << 1;
    QTest::newRow("undo back to the load") << "add remove undo undo" << false << 0;
    QTest::newRow("revert") << "add revert" << false << 0;
    QTest::newRow("revert after a save") << "add save remove revert" << false << 0;
    // Days replaced as a whole stay unsaved whatever is undone after them.
    QTest::newRow("restore") << "restore" << true << 0;
    QTest::newRow("restore, add, undo") << "restore add undo" << true << 0;
    QTest::newRow("restore, save") << "restore save" << false << 0;
    QTest::newRow("restore, save, add, undo") << "restore save add undo" << false << 0;
    QTest::newRow("discarded") << "add discard" << false << 1;
}

void TestJournalDocument::modifiedState()
{
    QFETCH(QString, steps);
    QFETCH(bool, modified);
    QFETCH(int, undoable);
    QTemporaryDir folder;
    const QString backup = folder.filePath(QStringLiteral("backup.rvk"));
    writeLines(backup, commentLines + QStringList { QStringLiteral("2001-01-01      1 restored") });
    QSignalSpy changes(m_document.get(), &JournalDocument::modifiedChanged);
    QSignalSpy resets(m_document.get(), &JournalDocument::reset);
    int expectedResets = 0;

    for (const QString &step : steps.split(u' ')) {
        if (step == u"add") {
            QCOMPARE(m_document->addDay({ 2004, 6, 1, 1, "a" }), Journal::Status::Ok);
        } else if (step == u"remove") {
            QCOMPARE(m_document->removeDay({ 2004, 5, 20 }), Journal::Status::Ok);
        } else if (step == u"save") {
            QVERIFY(m_document->save().saved());
        } else if (step == u"undo") {
            m_document->undoStack()->undo();
        } else if (step == u"redo") {
            m_document->undoStack()->redo();
        } else if (step == u"revert") {
            QVERIFY(!m_document->revert().failure);
            ++expectedResets;
        } else if (step == u"restore") {
            QVERIFY(!m_document->restoreBackup(backup).failure);
            QCOMPARE(m_document->journal().count(), 1);
            ++expectedResets;
        } else if (step == u"discard") {
            m_document->discardChanges();
        } else {
            QFAIL(qPrintable(step));
        }
    }
    QCOMPARE(m_document->isModified(), modified);
    QCOMPARE(m_document->undoStack()->index(), undoable);
    QCOMPARE(resets.count(), expectedResets);
    // Told at every change of the state, and only then.
    bool shown = false;
    for (const QList<QVariant> &change : std::as_const(changes)) {
        QVERIFY(change.front().toBool() != shown);
        shown = change.front().toBool();
    }
    QCOMPARE(shown, modified);
}

void TestJournalDocument::restoreThatFailsChangesNothing()
{
    const QStringList loaded = storeOrder(m_document->journal());
    QCOMPARE(m_document->addDay({ 2004, 6, 1, 1, "a" }), Journal::Status::Ok);
    Recorder recorder(*m_document);
    const LoadReport report = m_document->restoreBackup(m_env->dataFile() + QStringLiteral(".missing"));
    QVERIFY(report.failure);
    QCOMPARE(recorder.take(), QStringList());
    QCOMPARE(m_document->journal().count(), loaded.size() + 1);
    QCOMPARE(m_document->undoStack()->count(), 1);
    QVERIFY(m_document->isModified());
}

void TestJournalDocument::adoptedRecoveryIsUnsaved()
{
    QTemporaryDir folder;
    m_document->keepRecoveryIn(folder.path());
    QCOMPARE(m_document->addDay({ 2004, 6, 1, 1, "a" }), Journal::Status::Ok);
    Recorder recorder(*m_document);
    const QList<JournalDay> kept { { 2002, 2, 2, 2, "kept" } };
    LoadReport read;
    read.days = kept;
    m_document->adoptRecovery(read, RecoveredContent::DaysOnly, m_document->file().contentDigest());
    QCOMPARE(recorder.take(), (QStringList { "about to reset", "reset" }));
    QCOMPARE(m_document->journal().days(), kept);
    QVERIFY(m_document->isModified());
    QCOMPARE(m_document->undoStack()->count(), 0);
    // The keeper writes what is unsaved, as it does after any change.
    QVERIFY(m_document->recovery()->writeNow().saved());
    QCOMPARE(m_document->recovery()->file().read().days, kept);
    // Saved, nothing is unsaved and the recovery file goes.
    QVERIFY(m_document->save().saved());
    QVERIFY(!m_document->recovery()->file().exists());
}

void TestJournalDocument::commandTextsFollowTheLanguage()
{
    QCOMPARE(m_document->addDay({ 2004, 6, 1, 1, "a" }), Journal::Status::Ok);
    QCOMPARE(m_document->removeDay({ 2004, 5, 20 }), Journal::Status::Ok);
    m_document->undoStack()->undo();
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("add 2004-06-01"));
    QCOMPARE(m_document->undoStack()->redoText(), QStringLiteral("delete 2004-05-20"));
    m_document->setLanguage(Language::Swedish);
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("tillägg 2004-06-01"));
    QCOMPARE(m_document->undoStack()->redoText(), QStringLiteral("borttagning 2004-05-20"));
    QCOMPARE(m_document->changeDay({ 2004, 6, 1 }, { 2004, 6, 2, 1, "a" }), Journal::Status::Ok);
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("ändring 2004-06-01"));
}

void TestJournalDocument::moveTellsThePath()
{
    QTemporaryDir folder;
    const QString moved = folder.filePath(QStringLiteral("datasource.rvk"));
    QSignalSpy paths(m_document.get(), &JournalDocument::filePathChanged);
    QVERIFY(m_document->moveTo(moved).moved);
    QCOMPARE(paths.count(), 1);
    QCOMPARE(paths.front().front().toString(), moved);
    QCOMPARE(m_document->path(), moved);
}

QTEST_GUILESS_MAIN(TestJournalDocument)
#include "tst_journaldocument.moc"

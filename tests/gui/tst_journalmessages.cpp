#include "common/testsupport.h"

#include "gui/journalmessages.h"
#include "journal/journal.h"
#include "journal/journalfile.h"
#include "texts/catalogue.h"

#include <QDir>
#include <QTest>

Q_DECLARE_METATYPE(LoadReport)
Q_DECLARE_METATYPE(SaveResult)
Q_DECLARE_METATYPE(Journal::Status)

namespace {

const QString path = QStringLiteral("/journal/datasource.rvk");

LoadReport failed(FileFailure::Action action, QFileDevice::FileError error)
{
    LoadReport report;
    report.path = path;
    report.failure = FileFailure { action, error, QStringLiteral("Permission denied") };
    report.partial = action != FileFailure::Action::Create;
    return report;
}

LoadReport damaged(const QList<DamagedLine> &lines, bool limitReached = false)
{
    LoadReport report;
    report.path = path;
    report.days = { { 2004, 3, 10, 1, QStringLiteral("a") } };
    report.damagedLines = lines;
    report.limitReached = limitReached;
    report.partial = limitReached;
    return report;
}

QString skipped(int line, const char *field, const QString &text)
{
    return QStringLiteral("error: line %1 of the data file is not a day (the %2 does not read as a number) and was "
                          "skipped:\n%3")
        .arg(line)
        .arg(QLatin1String(field), text);
}

} // namespace

class TestJournalMessages : public QObject
{
    Q_OBJECT

private slots:
    void loadReport_data();
    void loadReport();
    void damagedFileEndToEnd();
    void folderInPlaceOfFileEndToEnd();
    void saveResult_data();
    void saveResult();
    void storeStatus_data();
    void storeStatus();
};

void TestJournalMessages::loadReport_data()
{
    using Action = FileFailure::Action;
    using Reason = DamagedLine::Reason;
    QTest::addColumn<LoadReport>("report");
    QTest::addColumn<QStringList>("texts");

    const QString file = QDir::toNativeSeparators(path);
    // The first message of the damaged lines says that the file is kept as it is at the next save.
    const QString keptAtSave = "\n\n" + catalogueText(TextId::DamagedKeptAtSave, Language::English);
    QTest::newRow("whole file") << damaged({}) << QStringList {};
    // A file that cannot be reached adds "What"; other failures say only what went wrong.
    QTest::newRow("cannot be created") << failed(Action::Create, QFileDevice::OpenError)
                                       << QStringList { "error: the data file " + file
                                                  + " cannot be created: Permission denied",
                                              "What" };
    QTest::newRow("cannot be opened") << failed(Action::Open, QFileDevice::PermissionsError)
                                      << QStringList { "error: the data file " + file
                                                 + " cannot be opened: Permission denied",
                                             "What" };
    QTest::newRow("cannot be read") << failed(Action::Read, QFileDevice::ReadError)
                                    << QStringList { "error: the data file " + file
                                           + " cannot be read: Permission denied" };
    QTest::newRow("damaged lines in order")
        << damaged({ { 3, QStringLiteral("abcd-03-07    125 A-B"), Reason::Year }, { 4, QString(), Reason::Blank },
               { 7, QStringLiteral("2004-ab-07"), Reason::Month }, { 8, QStringLiteral("2004-03-x7"), Reason::Day },
               { 9, QStringLiteral("2004-03-07    1e5 x"), Reason::Distance } })
        << QStringList { skipped(3, "year", QStringLiteral("abcd-03-07    125 A-B")) + keptAtSave,
               QStringLiteral("error: line 4 of the data file is blank and was skipped."),
               skipped(7, "month", QStringLiteral("2004-ab-07")), skipped(8, "day", QStringLiteral("2004-03-x7")),
               skipped(9, "distance", QStringLiteral("2004-03-07    1e5 x")) };
    const QString longLine = QStringLiteral("abcd") + QString(120, u'x');
    QTest::newRow("long line quoted in part")
        << damaged({ { 2, longLine, Reason::Year } })
        << QStringList { skipped(2, "year", longLine.left(100) + QChar(0x2026)) + keptAtSave };
    QTest::newRow("too many days, after the damaged lines")
        << damaged({ { 5, QString(), Reason::Blank } }, true)
        << QStringList { QStringLiteral("error: line 5 of the data file is blank and was skipped.") + keptAtSave,
               catalogueText(TextId::FileTooLarge, Language::English) };
}

void TestJournalMessages::loadReport()
{
    QFETCH(LoadReport, report);
    QFETCH(QStringList, texts);
    TestEnvironment env;
    MessageRecorder messages;
    JournalMessages::showLoadReport(report, Language::English);
    QCOMPARE(messages.texts(), texts);
    for (const Messages::Request &request : messages.requests())
        QCOMPARE(request.buttons, QList<Messages::Button> { Messages::Button::Ok });
}

void TestJournalMessages::damagedFileEndToEnd()
{
    TestEnvironment env;
    MessageRecorder messages;
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"), QStringLiteral("2004-03-10      1 a"),
        QStringLiteral("abcd-03-07    125 A-B"), QString(), QStringLiteral("2004-03-01      3 c") });
    Journal journal;
    JournalMessages::showLoadReport(JournalFile(env.dataFile()).load(journal), Language::English);
    QCOMPARE(journal.count(), 2);
    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), 2);
    for (const QString &text : texts)
        QVERIFY2(text.startsWith(QLatin1String("error")), qPrintable(text));
    // The message leads the user to the line.
    QVERIFY2(texts[0].contains(QLatin1String("line 3")) && texts[0].contains(QLatin1String("abcd-03-07    125 A-B")),
        qPrintable(texts[0]));
    QVERIFY2(texts[1].contains(QLatin1String("line 4")), qPrintable(texts[1]));
}

void TestJournalMessages::folderInPlaceOfFileEndToEnd()
{
    TestEnvironment env;
    MessageRecorder messages;
    QVERIFY(QDir(env.programFolder()).mkdir(QStringLiteral("datasource.rvk")));
    Journal journal;
    JournalMessages::showLoadReport(JournalFile(env.dataFile()).load(journal), Language::English);
    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[0].startsWith(QLatin1String("error")), qPrintable(texts[0]));
    QCOMPARE(texts[1], QStringLiteral("What"));
}

void TestJournalMessages::saveResult_data()
{
    using Status = SaveResult::Status;
    QTest::addColumn<SaveResult>("result");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("saved") << SaveResult {} << true << QStringList {};
    const QString tooWide = catalogueText(TextId::DistanceTooWide, Language::English);
    const QString failed = catalogueText(TextId::SaveFailed, Language::English);
    const QString partial = catalogueText(TextId::SaveRefusedPartialLoad, Language::English);
    QTest::newRow("distance too wide") << SaveResult { Status::DistanceTooWide,
        { 2004, 3, 7, 1e10, QStringLiteral("x") }, {} }
                                       << false << QStringList { tooWide + "\n2004-03-07" };
    QTest::newRow("short year") << SaveResult { Status::DistanceTooWide, { 999, 3, 7, 1e10, QString() }, {} } << false
                                << QStringList { tooWide + "\n0999-03-07" };
    QTest::newRow("write failed") << SaveResult { Status::WriteFailed, {}, QStringLiteral("Permission denied") }
                                  << false << QStringList { failed + "\nPermission denied" };
    QTest::newRow("file read in part") << SaveResult { Status::RefusedPartialLoad, {}, {} } << false
                                       << QStringList { partial };
}

void TestJournalMessages::saveResult()
{
    QFETCH(SaveResult, result);
    QFETCH(bool, saved);
    QFETCH(QStringList, texts);
    TestEnvironment env;
    MessageRecorder messages;
    QCOMPARE(JournalMessages::showSaveResult(result, Language::English), saved);
    QCOMPARE(messages.texts(), texts);
}

void TestJournalMessages::storeStatus_data()
{
    QTest::addColumn<Journal::Status>("status");
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("done") << Journal::Status::Ok << Language::English << true << QStringList {};
    QTest::newRow("full") << Journal::Status::Full << Language::English << false
                          << QStringList { catalogueText(TextId::JournalFull, Language::English) };
    QTest::newRow("full, Swedish") << Journal::Status::Full << Language::Swedish << false
                                   << QStringList { catalogueText(TextId::JournalFull, Language::Swedish) };
    // Not a catalogue text: the same in either language.
    QTest::newRow("not found, Swedish") << Journal::Status::NotFound << Language::Swedish << false
                                        << QStringList { QStringLiteral("not found") };
}

void TestJournalMessages::storeStatus()
{
    QFETCH(Journal::Status, status);
    QFETCH(Language, language);
    QFETCH(bool, done);
    QFETCH(QStringList, texts);
    TestEnvironment env;
    MessageRecorder messages;
    QCOMPARE(JournalMessages::showStoreStatus(status, language), done);
    QCOMPARE(messages.texts(), texts);
    for (const Messages::Request &request : messages.requests()) {
        QCOMPARE(request.buttons, QList<Messages::Button> { Messages::Button::Ok });
        QCOMPARE(request.icon, Messages::Icon::None);
    }
}

QTEST_GUILESS_MAIN(TestJournalMessages)
#include "tst_journalmessages.moc"

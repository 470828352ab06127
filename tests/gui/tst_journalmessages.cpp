#include "common/messagerecorder.h"
#include "common/testsupport.h"

#include "gui/journalmessages.h"
#include "gui/widgetmessages.h"
#include "journal/journal.h"
#include "journal/journalfile.h"
#include "texts/catalogue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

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
    // More days than damaged lines: a journal with some damage.
    for (qint16 day = 1; day <= 10; ++day)
        report.days.append({ 2004, 3, day, 1, QStringLiteral("a") });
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
    void manyDamagedLinesOneBox();
    void notAJournalFixtures_data();
    void notAJournalFixtures();
    void boxShowsDetails();
    void folderInPlaceOfFileEndToEnd();
    void saveResult_data();
    void saveResult();
    void storeStatus_data();
    void storeStatus();
    void startUpReports();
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
    // One box for all of them: the count and the first lines, then every line in the details.
    const QList<DamagedLine> five { { 3, QStringLiteral("abcd-03-07    125 A-B"), Reason::Year },
        { 4, QString(), Reason::Blank }, { 7, QStringLiteral("2004-ab-07"), Reason::Month },
        { 8, QStringLiteral("2004-03-x7"), Reason::Day },
        { 9, QStringLiteral("2004-03-07  1 000 x"), Reason::Distance } };
    const QStringList each { skipped(3, "year", QStringLiteral("abcd-03-07    125 A-B")),
        QStringLiteral("error: line 4 of the data file is blank and was skipped."),
        skipped(7, "month", QStringLiteral("2004-ab-07")), skipped(8, "day", QStringLiteral("2004-03-x7")),
        skipped(9, "distance", QStringLiteral("2004-03-07  1 000 x")) };
    QTest::newRow("damaged lines in one box")
        << damaged(five)
        << QStringList { (QStringList { catalogueText(TextId::DamagedLines, Language::English).arg(5) } + each.mid(0, 3)
                             + QStringList { catalogueText(TextId::DamagedLinesDetails, Language::English) })
                             .join(u'\n')
               + keptAtSave };
    QTest::newRow("one damaged line") << damaged(five.mid(0, 1)) << QStringList { each[0] + keptAtSave };
    // Controls of a binary line do not break the box's text.
    QTest::newRow("control characters quoted")
        << damaged({ { 2, QStringLiteral("ab\x01\0\tc"), Reason::Year } })
        << QStringList { skipped(2, "year", QStringLiteral("ab\uFFFD\uFFFD\tc")) + keptAtSave };
    const QString longLine = QStringLiteral("abcd") + QString(120, u'x');
    QTest::newRow("long line quoted in part")
        << damaged({ { 2, longLine, Reason::Year } })
        << QStringList { skipped(2, "year", longLine.left(100) + QChar(0x2026)) + keptAtSave };
    QTest::newRow("too many days, after the damaged lines")
        << damaged({ { 5, QString(), Reason::Blank } }, true)
        << QStringList { QStringLiteral("error: line 5 of the data file is blank and was skipped.") + keptAtSave,
               catalogueText(TextId::FileTooLarge, Language::English) };
    LoadReport mixed = damaged({});
    mixed.windows1252Lines = 3;
    QTest::newRow("lines read as Windows-1252")
        << mixed
        << QStringList { QStringLiteral("3 lines of the data file are not UTF-8 and were read as Windows-1252. Check "
                                        "their routes; the file as it is now is kept when you save.") };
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
    // One box for both lines; it leads the user to each of them.
    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), 1);
    const QStringList parts = texts[0].split(u'\n');
    QCOMPARE(parts.size(), 6); // then the note, after a blank line
    QVERIFY2(parts[1].startsWith(QLatin1String("error: line 3")), qPrintable(texts[0]));
    QCOMPARE(parts[2], QStringLiteral("abcd-03-07    125 A-B"));
    QVERIFY2(parts[3].startsWith(QLatin1String("error: line 4")), qPrintable(texts[0]));
}

void TestJournalMessages::manyDamagedLinesOneBox()
{
    TestEnvironment env;
    MessageRecorder messages;
    QStringList lines { QStringLiteral("'Source file for Rallo Vimsa") };
    for (int day = 1; day <= 28; ++day) {
        lines.append(QStringLiteral("2004-03-%1      1 r").arg(day, 2, 10, QChar(u'0')));
        if (day % 2 == 0)
            lines.append(QStringLiteral("2004-03-%1    1 000 r").arg(day, 2, 10, QChar(u'0')));
    }
    env.writeDataFile(lines);
    Journal journal;
    JournalMessages::showLoadReport(JournalFile(env.dataFile()).load(journal), Language::Swedish);
    QCOMPARE(journal.count(), 28);
    QCOMPARE(messages.requests().size(), 1);
    const Messages::Request &box = messages.requests().front();
    QVERIFY2(box.text.startsWith(catalogueText(TextId::DamagedLines, Language::Swedish).arg(14)), qPrintable(box.text));
    QVERIFY2(box.text.contains(QLatin1String("line 10 ")) && !box.text.contains(QLatin1String("line 13 ")),
        qPrintable(box.text));
    // Every damaged line, in order, with its number, its reason and its text.
    const QStringList details = box.detailedText.split(u'\n');
    QCOMPARE(details.size(), 2 * 14);
    for (int i = 0; i < 14; ++i) {
        QCOMPARE(details[2 * i],
            QStringLiteral("error: line %1 of the data file is not a day (the distance does not read "
                           "as a number) and was skipped:")
                .arg(4 + 3 * i));
        QCOMPARE(details[2 * i + 1], lines[3 + 3 * i]);
    }
    QCOMPARE(box.buttons, QList<Messages::Button> { Messages::Button::Ok });

    // Ten thousand damaged lines among twice as many days: still one box.
    messages.clear();
    QByteArray many;
    for (int i = 0; i < 10000; ++i)
        many += "2004-03-01      1 a\r\n2004-03-02      1 b\r\n2004-03-03    x y\r\n";
    QFile file(env.dataFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(many);
    file.close();
    JournalMessages::showLoadReport(JournalFile(env.dataFile()).load(journal), Language::English);
    QCOMPARE(messages.requests().size(), 1);
    QVERIFY(messages.requests().front().text.startsWith(QLatin1String("10000 lines")));
    QCOMPARE(messages.requests().front().detailedText.count(QLatin1String("error: line ")), 10000);
}

void TestJournalMessages::notAJournalFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("damaged lines") << QStringLiteral("damaged.rvk") << Language::English
                                   << catalogueText(TextId::NotAJournal, Language::English);
    QTest::newRow("binary, Swedish") << QStringLiteral("binary.rvk") << Language::Swedish
                                     << catalogueText(TextId::NotAJournalBinary, Language::Swedish);
}

void TestJournalMessages::notAJournalFixtures()
{
    QFETCH(QString, file);
    QFETCH(Language, language);
    QFETCH(QString, text);
    TestEnvironment env;
    MessageRecorder messages;
    QVERIFY(QFile::copy(QStringLiteral(RV_TEST_DATA "/") + file, env.dataFile()));
    Journal journal;
    const LoadReport report = JournalFile(env.dataFile()).load(journal);
    JournalMessages::showLoadReport(report, language);
    // One message that says so, whatever the number of lines.
    QCOMPARE(messages.requests().size(), 1);
    const Messages::Request &box = messages.requests().front();
    const QString dataFile = QDir::toNativeSeparators(env.dataFile());
    qsizetype notDays = 0;
    for (const DamagedLine &line : report.damagedLines)
        notDays += line.reason != DamagedLine::Reason::Blank;
    QCOMPARE(box.text,
        (report.binary ? text.arg(dataFile).arg(journal.count()) : text.arg(dataFile).arg(notDays).arg(journal.count()))
            + "\n\n" + catalogueText(TextId::DamagedKeptAtSave, language));
    QCOMPARE(box.detailedText.count(QLatin1String("error: line ")), report.damagedLines.size());
}

void TestJournalMessages::boxShowsDetails()
{
    TestEnvironment env;
    installWidgetMessages(env.preferences());
    QString shownText;
    QString shownDetails;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shownText = box->text();
        shownDetails = box->detailedText();
        box->accept();
    });
    Messages::Request request;
    request.text = QStringLiteral("two lines were skipped");
    request.detailedText = QStringLiteral("line 3\nline 4");
    Messages::show(request);
    Messages::setHandler({});
    QCOMPARE(shownText, request.text);
    QCOMPARE(shownDetails, request.detailedText);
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

void TestJournalMessages::startUpReports()
{
    TestEnvironment env;
    MessageRecorder messages;
    LoadReport report;
    report.path = QStringLiteral("/media/usb/datasource.rvk");
    report.unfinishedSavePath = QStringLiteral("/home/a/.local/share/Vimsa/Rallo/backups/x.unfinished.rvk");
    messages.queueAnswer(Messages::Button::No);
    QVERIFY(!JournalMessages::askRestoreUnfinishedSave(report, Language::English));
    QCOMPARE(messages.texts(),
        QStringList { QStringLiteral("The last save of the journal was cut short, and the data file "
                                     "/media/usb/datasource.rvk may be damaged. The complete version that was being "
                                     "saved is kept in /home/a/.local/share/Vimsa/Rallo/backups/x.unfinished.rvk.\n\n"
                                     "Do you want to restore it? The data file stays as it is until you save.") });
    QCOMPARE(messages.requests().front().defaultButton, Messages::Button::Yes);

    messages.clear();
    JournalMessages::showJournalFoundInDataFolder(
        QStringLiteral("/home/a/.local/share/Vimsa/Rallo/datasource.rvk"), Language::English);
    QCOMPARE(messages.texts(),
        QStringList { QStringLiteral("The journal could not be saved beside the program and is kept in your data "
                                     "folder: /home/a/.local/share/Vimsa/Rallo/datasource.rvk\n\nThat journal has "
                                     "been opened.") });
}

QTEST_MAIN(TestJournalMessages)
#include "tst_journalmessages.moc"

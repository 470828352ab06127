// The PDF export of the journal report, read back with poppler's pdfinfo and pdftotext and
// compared with the report printed on a PDF printer and on the recording surface.
#include "common/testsupport.h"

#include "core/appinfo.h"
#include "journal/journal.h"
#include "print/journalreport.h"
#include "print/paintersurface.h"
#include "print/pdfexport.h"
#include "print/recordingsurface.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The data tables below have columns of this enum, and QtTest stores and fetches column values by
// meta type.
Q_DECLARE_METATYPE(PdfPaper)

namespace {

// Both ends belong to the range. The heading in header() and the Subject that metadataAndPages
// expects spell out the same dates, so they change together.
const QDate fromDate(2004, 1, 1);
const QDate toDate(2004, 3, 31);

QString tool(const char *name)
{
    // Gives an empty string when the program is not on the search path, which is what
    // popplerMissing() tests.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// An empty err means that the program ended with exit code 0 and wrote nothing to standard error.
struct Output {
    QString out;
    QString err;
};

Output run(const char *program, const QStringList &arguments)
{
    QProcess process;
    process.start(tool(program), arguments);
    // A program that does not start, or runs longer than 60 seconds, fails here as a non-zero exit
    // code does. The failure is put in err, so callers that test err for emptiness notice it
    // without a separate flag.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return { QString(), QStringLiteral("%1 failed").arg(QLatin1String(program)) };
    return { QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()) };
}

// Three months of days, some with line breaks, no distance or Swedish letters; three pages.
Journal threeMonths()
{
    QList<JournalDay> days;
    // Runs from the newest day to the oldest. The range has 91 days, 13 of them Sundays, so 78
    // entries come out.
    for (QDate d = toDate; d >= fromDate; d = d.addDays(-1)) {
        if (d.dayOfWeek() == 7)
            continue;
        // The 9th, 18th and 27th have no distance. Other days get quarters, such as 10.75 on the
        // 3rd and 12.5 on the 10th, so decimals of different lengths occur.
        const double distance = d.day() % 9 == 0 ? noDistance : 10 + d.day() / 4.0;
        QString route = QStringLiteral("Office - Depot %1").arg(d.day());
        if (d.day() == 10)
            route = QStringLiteral("Åre – Östersund\nväg 14");
        // The casts are needed because brace initialization does not accept a narrowing from int.
        days.append(JournalDay { qint16(d.year()), qint16(d.month()), qint16(d.day()), distance, route });
    }
    Journal journal;
    journal.setDays(days);
    return journal;
}

ReportHeader header(const QString &firstName, const QString &surname)
{
    ReportHeader h;
    h.company = QStringLiteral("Åkeri AB");
    h.firstName = firstName;
    h.surname = surname;
    h.heading = QStringLiteral("2004-01-01 to 2004-03-31");
    return h;
}

// Shared by the PDF printer and the recording surface, so that both lay the report out for the
// same paper.
QPageSize pageSize(PdfPaper paper)
{
    return QPageSize(paper == PdfPaper::Letter ? QPageSize::Letter : QPageSize::A4);
}

// The text of every page, as pdftotext gives it; empty when the file does not read cleanly.
QStringList pageTexts(const QString &pdf)
{
    // The final "-" sends the text to standard output, where run() collects it.
    const Output text = run("pdftotext", { QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-") });
    if (!text.err.isEmpty()) {
        qWarning("pdftotext: %s", qPrintable(text.err));
        return {};
    }
    // pdftotext ends each page with a form feed, so three pages split into four pieces, the last
    // one empty. Only that one piece is dropped: a blank last page still counts as a page.
    QStringList pages = text.out.split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// pdfinfo's fields by name ("Title", "Pages").
QMap<QString, QString> pdfInfo(const QString &pdf, QString *errors)
{
    const Output info = run("pdfinfo", { QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf });
    *errors = info.err;
    QMap<QString, QString> fields;
    // The name ends at the first colon, so a value with colons of its own, such as the time in
    // CreationDate, stays whole.
    static const QRegularExpression line(QStringLiteral("^([^:]+):\\s*(.*)$"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : line.globalMatch(info.out))
        fields.insert(match.captured(1), match.captured(2).trimmed());
    return fields;
}

// As the program prints: a QPrinter, here one that writes PDF, in twips.
bool printToPdfPrinter(const QString &path, const Journal &journal, const ReportHeader &h, PdfPaper paper,
    Language language = Language::English)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(pageSize(paper));
    // One device unit of the printer becomes one twip, the unit in which the report is drawn.
    printer.setResolution(PainterSurface::twipsPerInch);
    PainterSurface surface(printer);
    // finish() is reached only when the report was printed, and both must succeed for the file to
    // count.
    return JournalReport::printJournal(surface, journal, h, fromDate, toDate, QStringLiteral("km"), language)
        == JournalReport::Status::Printed
        && surface.finish();
}

// The texts the report draws on each page, without blanks, on the recording surface with the
// printable area of the PDF printer's page.
QList<QStringList> recordedTexts(
    const Journal &journal, const ReportHeader &h, PdfPaper paper, Language language = Language::English)
{
    const QSizeF size = pageSize(paper).size(QPageSize::Point);
    // The size is in points, and 20 twips make a point. Each dimension loses 20 points for the
    // margins: A4, 595 by 842 points, gives 11500 by 16440 twips.
    RecordingSurface surface((size.width() - 20) * 20, (size.height() - 20) * 20);
    // The empty list makes the callers' comparison of page counts fail.
    if (JournalReport::printJournal(surface, journal, h, fromDate, toDate, QStringLiteral("km"), language)
        != JournalReport::Status::Printed)
        return {};
    QList<QStringList> pages;
    for (const RecordingSurface::Operation &op : surface.operations()) {
        if (op.kind != RecordingSurface::Operation::Kind::Text || op.text.trimmed().isEmpty())
            continue;
        // Pages are numbered from 1. Filling up to op.page keeps index and page number in step
        // even when a page before it has no text.
        while (pages.size() < op.page)
            pages.append(QStringList());
        // simplified() turns line breaks into blanks before the blanks go, so "väg 14" becomes
        // "väg14". samePagesAsPrinting treats the extracted text alike, which makes wrapping and
        // spacing irrelevant.
        pages[op.page - 1].append(op.text.simplified().remove(u' '));
    }
    return pages;
}

// Poppler rebuilds a file whose last cross-reference section is out of place without a word, so
// that is checked here: startxref points at the section, and every entry at its object.
bool lastCrossReferenceHolds(const QByteArray &pdf)
{
    // A PDF that has been updated by appending holds several of these; readers start from the
    // last.
    const qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return false;
    // Nothing but white space may follow the end marker.
    static const QRegularExpression offset(QStringLiteral("^startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const QRegularExpressionMatch start = offset.match(QString::fromLatin1(pdf.sliced(at)));
    if (!start.hasMatch())
        return false;
    const qsizetype sectionAt = start.captured(1).toLongLong();
    // sliced() requires a position inside the data, so an offset past the end is turned away
    // first.
    if (sectionAt >= pdf.size())
        return false;
    // Latin-1 maps each byte to one character, so positions in the string are byte offsets in the
    // file, also across binary data.
    const QString section = QString::fromLatin1(pdf.sliced(sectionAt));
    // The two numbers are the first object number and the count of entries that follow.
    static const QRegularExpression head(QStringLiteral("^xref\\n(\\d+) (\\d+)\\n"));
    const QRegularExpressionMatch subsection = head.match(section);
    if (!subsection.hasMatch())
        return false;
    const int first = subsection.captured(1).toInt();
    const int count = subsection.captured(2).toInt();
    // Entries are exactly 20 bytes each; all of them must fit before they are cut out below.
    if (subsection.capturedEnd() + 20 * count > section.size())
        return false;
    for (int i = 0; i < count; ++i) {
        // An entry is a ten-digit offset, a blank, a five-digit generation, a blank, the type and
        // a two-byte line end. With first 12 and i 2, "0000000017 00000 n" means that "14 0 obj"
        // must start at byte 17.
        const QStringView entry = QStringView(section).sliced(subsection.capturedEnd() + 20 * i, 20);
        const QByteArray object
            = QByteArray::number(first + i) + ' ' + QByteArray::number(entry.sliced(11, 5).toInt()) + " obj";
        const qsizetype objectAt = entry.first(10).toLongLong();
        // Only entries in use (n) pass; a free entry (f) fails the check.
        if (!entry.endsWith(u"n \n") || objectAt >= pdf.size() || !pdf.sliced(objectAt).startsWith(object))
            return false;
    }
    return true;
}

QString version()
{
    return QStringLiteral("%1.%2.%3")
        .arg(AppInfo::versionMajor())
        .arg(AppInfo::versionMinor())
        .arg(AppInfo::versionRevision());
}

// The tests that read a PDF back skip when either tool is absent, as they could not tell a bad
// file from a missing program.
bool popplerMissing()
{
    return tool("pdfinfo").isEmpty() || tool("pdftotext").isEmpty();
}

} // namespace

// QtTest runs the private slots in order. A slot with a _data partner runs once for each row of
// that table, and the rows share no state: each run makes its own folder and report.
class TestPdfExport : public QObject
{
    Q_OBJECT

private slots:
    void paperFollowsTheLocale_data();
    void paperFollowsTheLocale();
    void metadataAndPages_data();
    void metadataAndPages();
    void samePagesAsPrinting_data();
    void samePagesAsPrinting();
    void unwritableFolder();
};

void TestPdfExport::paperFollowsTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<PdfPaper>("paper");
    // The first two rows share the language, so the territory has to decide the paper.
    QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates) << PdfPaper::Letter;
    QTest::newRow("United Kingdom") << QLocale(QLocale::English, QLocale::UnitedKingdom) << PdfPaper::A4;
    QTest::newRow("Sweden") << QLocale(QLocale::Swedish, QLocale::Sweden) << PdfPaper::A4;
}

void TestPdfExport::paperFollowsTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(PdfPaper, paper);
    QCOMPARE(pdfPaperFor(locale), paper);
}

void TestPdfExport::metadataAndPages_data()
{
    // 100 selects Swedish in metadataAndPages, and other values English.
    QTest::addColumn<int>("languageBase");
    QTest::addColumn<PdfPaper>("paper");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author"); // empty: none in the file
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<QString>("firstPageNumber");

    // Parentheses delimit strings in PDF and the letters lie outside ASCII, so this name tests
    // both escaping and encoding.
    QTest::newRow("English, A4, named") << 0 << PdfPaper::A4 << "Åsa"
                                        << "Öberg (Nord)"
                                        << "Driver's journal"
                                        << "Åsa Öberg (Nord)"
                                        << "(A4)"
                                        << "Page 1";
    QTest::newRow("Swedish, Letter, no name") << 100 << PdfPaper::Letter << ""
                                              << ""
                                              << "Körjournal"
                                              << ""
                                              << "(letter)"
                                              << "Sida 1";
    // The author must be "Berg" alone, with no blank left over from the missing first name.
    QTest::newRow("surname only") << 0 << PdfPaper::A4 << ""
                                  << "Berg"
                                  << "Driver's journal"
                                  << "Berg"
                                  << "(A4)"
                                  << "Page 1";
}

void TestPdfExport::metadataAndPages()
{
    QFETCH(int, languageBase);
    QFETCH(PdfPaper, paper);
    QFETCH(QString, firstName);
    QFETCH(QString, surname);
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QString, pageSize);
    QFETCH(QString, firstPageNumber);
    if (popplerMissing())
        QSKIP("poppler-utils (pdfinfo, pdftotext) are not installed");
    TestEnvironment env;
    const Language language = languageBase == 100 ? Language::Swedish : Language::English;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.pdf"));
    const Journal journal = threeMonths();
    const ReportHeader h = header(firstName, surname);

    const ExportResult result = writePdfFile(path, journal, h, fromDate, toDate, QStringLiteral("km"), language, paper);
    QVERIFY2(result.written(), qPrintable(result.errorString));
    // Only the finished file is left in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "journal.pdf" });

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Looks at the raw bytes before poppler does, since poppler would repair a misplaced section
    // silently.
    QVERIFY(lastCrossReferenceHolds(file.readAll()));
    QString errors;
    const QMap<QString, QString> info = pdfInfo(path, &errors);
    // A damaged cross-reference table or trailer makes poppler complain here.
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    QCOMPARE(info.value(QStringLiteral("Title")), title);
    QCOMPARE(info.value(QStringLiteral("Author")), author);
    // value() gives an empty string for a missing field too, so contains() is needed to tell no
    // Author from an empty one.
    QCOMPARE(info.contains(QStringLiteral("Author")), !author.isEmpty());
    // Differs from the heading, which has "to" between the dates: the Subject is not a copy of it.
    QCOMPARE(info.value(QStringLiteral("Subject")), QStringLiteral("2004-01-01 – 2004-03-31"));
    QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Rallo Vimsa ") + version());
    QVERIFY(info.value(QStringLiteral("Producer")).startsWith(QStringLiteral("Qt ")));
    QVERIFY(!info.value(QStringLiteral("CreationDate")).isEmpty());
    // pdfinfo gives the measurements first and the paper's name last, so only the end is compared.
    QVERIFY2(info.value(QStringLiteral("Page size")).endsWith(pageSize), qPrintable(info.value("Page size")));
    // Recorded in English for the Swedish row as well; only the number of pages is used. The fixed
    // 3 makes sure that the sample data still covers several pages.
    const int pages = int(recordedTexts(journal, h, paper).size());
    QCOMPARE(pages, 3);
    QCOMPARE(info.value(QStringLiteral("Pages")), QString::number(pages));

    const QStringList texts = pageTexts(path);
    // Also catches a failed extraction, which gives no pages, before front() is called.
    QCOMPARE(texts.size(), pages);
    QVERIFY(texts.front().contains(title));
    QVERIFY(texts.front().contains(firstPageNumber));
}

void TestPdfExport::samePagesAsPrinting_data()
{
    QTest::addColumn<PdfPaper>("paper");
    QTest::newRow("A4") << PdfPaper::A4;
    QTest::newRow("Letter") << PdfPaper::Letter;
}

void TestPdfExport::samePagesAsPrinting()
{
    QFETCH(PdfPaper, paper);
    if (popplerMissing())
        QSKIP("poppler-utils (pdfinfo, pdftotext) are not installed");
    TestEnvironment env;
    QTemporaryDir folder;
    const Journal journal = threeMonths();
    const ReportHeader h = header(QStringLiteral("Åsa"), QStringLiteral("Öberg"));

    const QString exported = folder.filePath(QStringLiteral("exported.pdf"));
    const ExportResult result
        = writePdfFile(exported, journal, h, fromDate, toDate, QStringLiteral("km"), Language::English, paper);
    QVERIFY2(result.written(), qPrintable(result.errorString));
    const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
    QVERIFY(printToPdfPrinter(printed, journal, h, paper));

    const QStringList exportedPages = pageTexts(exported);
    const QStringList printedPages = pageTexts(printed);
    QCOMPARE(exportedPages.size(), 3);
    // Compares the extracted text exactly, line breaks and spacing included, unlike the loop
    // below.
    QCOMPARE(exportedPages, printedPages);

    // Every text the report draws is on the page it was drawn on.
    const QList<QStringList> recorded = recordedTexts(journal, h, paper);
    // The loop indexes both lists with the same page, so their sizes must agree first.
    QCOMPARE(recorded.size(), exportedPages.size());
    for (qsizetype page = 0; page < recorded.size(); ++page) {
        const QString onPage = exportedPages.at(page).simplified().remove(u' ');
        for (const QString &text : recorded.at(page))
            QVERIFY2(onPage.contains(text), qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(text)));
    }
}

// Needs no poppler, as no PDF is to come out of it.
void TestPdfExport::unwritableFolder()
{
    TestEnvironment env;
    QTemporaryDir root;
    // A file where the folder should be.
    const QString folder = root.filePath(QStringLiteral("exports"));
    // A plain file in the folder's place stops the export even for a user whom folder permissions
    // would not hold back.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = folder + QStringLiteral("/journal.pdf");

    const ExportResult result = writePdfFile(path, threeMonths(), header(QString(), QString()), fromDate, toDate,
        QStringLiteral("km"), Language::English, PdfPaper::A4);
    QVERIFY(!result.written());
    QVERIFY(!result.errorString.isEmpty());
    QVERIFY(!QFile::exists(path));
    // The blocking file must be the only thing left, so a failed export may not leave a partial or
    // temporary file beside it.
    QCOMPARE(
        QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList { "exports" });
}

// Supplies main(). The moc output is included after it because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"

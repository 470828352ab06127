// Layout of the printed journal, read from the recording surface (every character 10 twips wide
// per point, a line end 23 twips per point, printable width 11500 unless a test says otherwise).
#include "common/testsupport.h"
#include "journal/journal.h"
#include "journal/rates.h"
#include "print/journalreport.h"
#include "print/recordingsurface.h"
#include "texts/catalogue.h"

#include <QtTest>

#include <limits>
#include <optional>

// Prints small made-up journals through JournalReport onto a RecordingSurface, which keeps each
// drawing call as an operation with its place, font and style. Each test builds a journal, prints
// it whole through printJournal or as a bare table through tableFrom, then picks operations out of
// the record by kind, text, page or x position. Columns are recognised by fixed x values such as
// 1430 for dates and 3900 for routes, so moving a column in the layout means changing the helpers
// too. Expected heights are sums of line heights: 230 for a 10-point line, 276 for 12 points, 266
// for one line of a table row.
Q_DECLARE_METATYPE(Allowance)
Q_DECLARE_METATYPE(Vehicle)

using Op = RecordingSurface::Operation;
using Kind = Op::Kind;
using LineStyle = PrinterSurface::LineStyle;
using FillStyle = PrinterSurface::FillStyle;

namespace {

// The whole journal on the surface, with an empty header, in English and km unless told otherwise.
void printJournal(RecordingSurface &surface, const Journal &journal, const QDate &from, const QDate &to,
    const ReportHeader &header = {}, const QString &unitWord = QStringLiteral("km"),
    Language language = Language::English)
{
    // qFail records the failure but does not leave the calling test, which goes on with whatever
    // the surface holds. Tests that expect a refusal therefore call JournalReport directly, as
    // paperTooSmallDrawsNothing does.
    if (JournalReport::printJournal(surface, journal, header, from, to, unitWord, language)
        != JournalReport::Status::Printed)
        QTest::qFail("the journal was not printed", __FILE__, __LINE__);
}

// Puts one day's record in the journal. Dates the journal has no record for still print as rows,
// so tests add only the days whose contents matter.
void addDay(Journal &journal, const QDate &date, double distance, const QString &route)
{
    // QDate returns int, and brace initialisation refuses an implicit narrowing, hence the three
    // casts to qint16.
    journal.add({ static_cast<qint16>(date.year()), static_cast<qint16>(date.month()), static_cast<qint16>(date.day()),
        distance, route });
}

// Picks the operations of one kind in the order they were drawn. Pages count from 1, so page 0 is
// free to mean the whole document.
QList<Op> ofKind(const RecordingSurface &surface, Kind kind, int page = 0)
{
    // The list holds copies, so a caller may keep an operation after the temporary list is gone.
    QList<Op> result;
    for (const Op &op : surface.operations())
        if (op.kind == kind && (page == 0 || op.page == page))
            result.append(op);
    return result;
}

QStringList textsOf(const RecordingSurface &surface, int page = 0)
{
    QStringList result;
    for (const Op &op : ofKind(surface, Kind::Text, page))
        result.append(op.text);
    return result;
}

// The first text operation with exactly this text.
std::optional<Op> findText(const RecordingSurface &surface, const QString &text, int page = 0)
{
    // Equality is exact and takes case into account: "date" finds the table heading and "Date" the
    // caption in the signature block.
    for (const Op &op : ofKind(surface, Kind::Text, page))
        if (op.text == text)
            return op;
    return std::nullopt;
}

// Gives the place of a text among operations of every kind, not just texts, so that two results
// can be compared to see what was drawn first. A text that was not drawn gives -1, which sorts
// before any real index.
qsizetype indexOfText(const RecordingSurface &surface, const QString &text)
{
    const QList<Op> &ops = surface.operations();
    for (qsizetype i = 0; i < ops.size(); ++i)
        if (ops.at(i).kind == Kind::Text && ops.at(i).text == text)
            return i;
    return -1;
}

// Looks for a line by its two ends. The direction counts: a rule drawn from right to left does not
// match one asked for from left to right.
bool hasLine(const RecordingSurface &surface, QPointF from, QPointF to, int page = 0)
{
    for (const Op &op : ofKind(surface, Kind::Line, page))
        if (op.from == from && op.to == to)
            return true;
    return false;
}

// Date texts of the rows, in the order printed.
QStringList rowDates(const RecordingSurface &surface, int page = 0)
{
    // Date texts begin at 1430, 30 inside the rule at 1400. The table heading starts at 1450 and
    // the signature caption at 1500, so neither is taken for a row.
    QStringList result;
    for (const Op &op : ofKind(surface, Kind::Text, page))
        if (op.from.x() == 1430)
            result.append(op.text);
    return result;
}

// A day table drawn on its own from a chosen y, in the 12-point font the header block leaves.
void tableFrom(RecordingSurface &surface, const Journal &journal, double y, const QDate &from, const QDate &to,
    const Allowance &allowance = {})
{
    // Font and position must be set before the call, since no header block is printed here to
    // leave them behind. The table's headings begin 276 below y, one 12-point line, and the first
    // row's top lies at y + 276 + 316 + 12, which is y + 604. A start of 12364 thus puts the first
    // row at 12968.
    surface.setFontSize(12);
    surface.setPosY(y);
    // Only the table is drawn: no signature block and no end of document. A page gets its footer
    // here just when the table breaks to the next one.
    JournalReport::printDayTable(surface, journal, from, to, QStringLiteral("km"), Language::English, allowance);
}

// Every operation as one line of text, to compare two prints whole.
QStringList describe(const RecordingSurface &surface)
{
    // Two prints are equal when these lists are equal, so a moved rule, a changed pen or an extra
    // page shows up as well as a changed text. The fill colour is not part of the line;
    // weekendShadingAndMondayCells looks at it.
    QStringList lines;
    for (const Op &op : surface.operations()) {
        // The colour name and the text go in together through the last arg call. Qt replaces both
        // markers in one pass, so a percent sign with a digit inside a route is not taken for a
        // marker.
        lines.append(QStringLiteral("%1 %2/%3 (%4,%5)-(%6,%7) %8 %9%10%11 w%12 s%13 f%14 %15 %16")
                         .arg(int(op.kind))
                         .arg(op.document)
                         .arg(op.page)
                         .arg(op.from.x())
                         .arg(op.from.y())
                         .arg(op.to.x())
                         .arg(op.to.y())
                         .arg(op.fontSize)
                         .arg(op.bold ? u'b' : u'-')
                         .arg(op.italic ? u'i' : u'-')
                         .arg(op.transparentText ? u't' : u'-')
                         .arg(op.lineWidth)
                         .arg(int(op.lineStyle))
                         .arg(int(op.fillStyle))
                         .arg(op.drawColour.name(), op.text));
    }
    return lines;
}

Allowance rateOf(double rate, const QString &currency = QStringLiteral("kr"))
{
    // The rate is always set here, even when it is negative or not a number. An Allowance without
    // a rate is written as Allowance {} or with std::nullopt.
    return Allowance { rate, currency };
}

// The first text that begins with the caption.
std::optional<Op> findLineStarting(const RecordingSurface &surface, const QString &caption)
{
    // Matching by the beginning lets a test find a line and then compare the whole text, so a
    // wrong amount is reported as a difference and not as a missing line.
    for (const Op &op : ofKind(surface, Kind::Text))
        if (op.text.startsWith(caption))
            return op;
    return std::nullopt;
}

// The right edge of the table at the default width: 10700, with 800 left free on each side. A test
// with another width must work out its own edge, as routeLines does with rowRight.
constexpr double right = 11500 - 800;

} // namespace

// Qt Test runs the private slots one by one. A slot ending in _data fills the table for the slot
// of the same name without the ending, which then runs once for each row of that table. The tests
// share no members: each makes its own environment, journal and surface, so their order does not
// matter.
class TestJournalReport : public QObject
{
    Q_OBJECT

private slots:
    void headerBlock_data();
    void headerBlock();
    void emptyDetails();
    void swedishTexts();
    void tableHeadingsAndOneRow();
    void distancesAndTotal_data();
    void distancesAndTotal();
    void everyDateInOrder_data();
    void everyDateInOrder();
    void weekendShadingAndMondayCells();
    void weekNumbers_data();
    void weekNumbers();
    void routeLines_data();
    void routeLines();
    void rowEndingAtLimitStaysOnPage();
    void longRowCrossingLimitStaysWhole();
    void lastRowPastLimitPutsTotalOnNewPage();
    void rowRunningIntoFooterMovesWhole();
    void threePagesNumberedWithRepeatedHeadings();
    void signatureDottedBeforeSolidFooter();
    void pageBottomFollowsPrintableHeight_data();
    void pageBottomFollowsPrintableHeight();
    void paperTooSmallDrawsNothing();
    void allowanceLineUnderTotal_data();
    void allowanceLineUnderTotal();
    void noRateNoLine_data();
    void noRateNoLine();
    void allowanceLineAtPageBottom_data();
    void allowanceLineAtPageBottom();
    void yearReadingsAboveTotal_data();
    void yearReadingsAboveTotal();
    void linesAroundTotalKeepToOnePage();
    void ratesUnderTotal_data();
    void ratesUnderTotal();
    void oneRateInTableAsOneRateSetting();
};

// Crosses the two optional header lines, number and registration, so that each is seen alone,
// together and absent. The lines below must close up when one is missing.
void TestJournalReport::headerBlock_data()
{
    QTest::addColumn<bool>("numberLine");
    QTest::addColumn<QString>("registration"); // the vehicle's; empty: no line

    QTest::newRow("number hidden") << false << QString();
    QTest::newRow("number shown") << true << QString();
    QTest::newRow("registration") << false << QStringLiteral("ABC 123");
    QTest::newRow("number and registration") << true << QStringLiteral("ABC 123");
}

// Checks the header block from the top down. The title line is at 800 in 20 points, which is 460
// high; the rule lies 100 lower at 1360, and the caption lines follow 276 apart from 1636.
void TestJournalReport::headerBlock()
{
    QFETCH(bool, numberLine);
    QFETCH(QString, registration);
    TestEnvironment env;
    Journal journal;
    ReportHeader header;
    header.registration = registration;
    header.company = QStringLiteral("Bexmark AB");
    header.firstName = QStringLiteral("Ann");
    header.surname = QStringLiteral("Berg");
    header.socialSecurityNumber = QStringLiteral("19700101-1234");
    // The number itself is set in every row; only this flag decides whether it prints. The rows
    // with the flag off thus prove that a number that is present stays off the paper.
    header.socialSecurityNumberShown = numberLine;
    header.heading = QStringLiteral("March");

    RecordingSurface surface;
    // A single Wednesday without a record is enough: the table still prints its one row, and no
    // weekend shading comes in between.
    printJournal(surface, journal, QDate(2004, 3, 10), QDate(2004, 3, 10), header);

    // Company and title share the first line; the title ends 800 from the right edge.
    const auto company = findText(surface, QStringLiteral("Bexmark AB"));
    QVERIFY(company);
    QCOMPARE(company->from, QPointF(800, 800));
    QCOMPARE(company->fontSize, 20.0);
    QVERIFY(company->bold);
    const auto title = findText(surface, QStringLiteral("Driver's journal"));
    QVERIFY(title);
    QCOMPARE(title->from.y(), 800.0);
    // The title is placed by its right end, so its start depends on the text's width. Only the end
    // is fixed, at 10700.
    QCOMPARE(title->to.x(), right);

    // Captions start behind ten spaces, values two spaces behind the caption, a 12-point line apart.
    const auto refer = findText(surface, QStringLiteral("Refer to:"));
    const auto heading = findText(surface, QStringLiteral("March"));
    const auto nameCaption = findText(surface, QStringLiteral("Name:"));
    const auto name = findText(surface, QStringLiteral("Ann Berg"));
    QVERIFY(refer && heading && nameCaption && name);
    // At 12 points a character is 120 wide, so ten spaces make 1200. The height is 1360 for the
    // rule plus one line of 276.
    QCOMPARE(refer->from, QPointF(1200, 1636));
    QVERIFY(refer->bold);
    // 240 is two spaces of 120. The value follows the caption's own end, so a longer caption
    // pushes its value to the right.
    QCOMPARE(heading->from, QPointF(refer->to.x() + 240, 1636));
    QVERIFY(!heading->bold);
    QCOMPARE(nameCaption->from, QPointF(1200, 1912));
    QCOMPARE(name->from, QPointF(nameCaption->to.x() + 240, 1912));

    const auto numberCaption = findText(surface, QStringLiteral("Social security number:"));
    const auto number = findText(surface, QStringLiteral("19700101-1234"));
    // Caption and value must come and go together; a hidden number must not leave its caption
    // behind.
    QCOMPARE(bool(numberCaption), numberLine);
    QCOMPARE(bool(number), numberLine);
    if (numberLine) {
        QCOMPARE(numberCaption->from, QPointF(1200, 2188));
        QCOMPARE(number->from, QPointF(numberCaption->to.x() + 240, 2188));
    }

    // The vehicle's registration on a line of its own, below the number when there is one.
    const auto registrationCaption = findText(surface, QStringLiteral("Registration number:"));
    QCOMPARE(bool(registrationCaption), !registration.isEmpty());
    // Without the number line the registration takes its place at 2188; with it, the registration
    // goes one line of 276 lower, to 2464.
    const double registrationY = numberLine ? 2464 : 2188;
    if (registrationCaption) {
        QCOMPARE(registrationCaption->from, QPointF(1200, registrationY));
        QVERIFY(registrationCaption->bold);
        QCOMPARE(findText(surface, registration)->from, QPointF(registrationCaption->to.x() + 240, registrationY));
    }

    // The two thick rules: 100 below the title line, 200 below the last caption line.
    const double shift = (numberLine ? 276 : 0) + (registration.isEmpty() ? 0 : 276);
    // The table's top frame rule has the same width and the same ends as the header's rules. The
    // height limit of 2900 + shift keeps it out, since the frame begins at 2940 + shift.
    QList<double> rules;
    for (const Op &op : ofKind(surface, Kind::Line))
        if (op.lineWidth == 10 && op.from.x() == 800 && op.to.x() == right && op.from.y() < 2900 + shift)
            rules.append(op.from.y());
    // With no optional line the last caption is the name at 1912: 1912 + 276 + 200 gives 2388.
    // Each optional line moves the second rule down by 276.
    QCOMPARE(rules, (QList<double> { 1360, 2388 + shift }));
    // The table follows the second rule at a fixed distance of 552, two 12-point lines, whatever
    // the header holds.
    QCOMPARE(findText(surface, QStringLiteral("date"))->from.y(), 2940 + shift);
    QCOMPARE(ofKind(surface, Kind::EndDocument).size(), 1);
}

// A header with nothing filled in still prints its title and its captions, while the missing
// values leave no text behind.
void TestJournalReport::emptyDetails()
{
    TestEnvironment env;
    Journal journal;
    RecordingSurface surface;
    printJournal(surface, journal, QDate(2004, 3, 10), QDate(2004, 3, 10));

    QCOMPARE(findText(surface, QStringLiteral("Driver's journal"))->to.x(), right);
    // At height 800 only the title may stand, so an empty company name must not leave an operation
    // of its own there.
    for (const Op &op : ofKind(surface, Kind::Text))
        QVERIFY2(op.from.y() != 800 || op.text == QStringLiteral("Driver's journal"), qPrintable(op.text));
    // "Refer to:" with nothing behind it; the name line holds the single space between the names.
    QVERIFY(findText(surface, QStringLiteral("Refer to:")));
    const auto nameCaption = findText(surface, QStringLiteral("Name:"));
    const auto name = findText(surface, QStringLiteral(" "));
    QVERIFY(nameCaption && name);
    // First name and surname are joined by a space even when both are empty, which is why the
    // value to look for is a single space.
    QCOMPARE(name->from, QPointF(nameCaption->to.x() + 240, nameCaption->from.y()));
    for (const Op &op : ofKind(surface, Kind::Text))
        QVERIFY(op.from.y() != 1636 || op.text == QStringLiteral("Refer to:"));
}

// Prints with the Swedish catalogue and the unit mil, and looks for one text from each part of the
// page: title, header captions, table headings, total, signature and footer.
void TestJournalReport::swedishTexts()
{
    TestEnvironment env;
    Journal journal;
    ReportHeader header;
    // The number is left empty on purpose of the header's default: the flag alone is enough to
    // bring out its caption, which is what the list below looks for.
    header.socialSecurityNumberShown = true;
    header.heading = QStringLiteral("mars");
    header.registration = QStringLiteral("ABC 123");
    RecordingSurface surface;
    printJournal(
        surface, journal, QDate(2004, 3, 10), QDate(2004, 3, 10), header, QStringLiteral("mil"), Language::Swedish);

    const QStringList texts = textsOf(surface);
    // The literals hold letters outside ASCII, so they must be read as UTF-8 before they are
    // compared.
    for (const char *expected : { "Körjournal", "Avser:", "Namn:", "Personnummer:", "Registreringsnummer:", "Datum",
             "mil", "Färdväg", "Totalt:", "Underskrift", "Sida 1" })
        QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
    // Date heading of the table and date caption of the signature block.
    QCOMPARE(texts.count(QStringLiteral("Datum")), 2);
}

// Fixes the geometry of the table with one row and one total. Other tests build on these numbers:
// 316 for the heading frame, 12 down to the first row, 266 for a row of one line.
void TestJournalReport::tableHeadingsAndOneRow()
{
    TestEnvironment env;
    Journal journal;
    addDay(journal, QDate(2004, 3, 10), 12.5, QStringLiteral("Home - Office"));
    RecordingSurface surface;
    printJournal(surface, journal, QDate(2004, 3, 10), QDate(2004, 3, 10));

    // Bold 12-point headings in a thick frame with no rule at x = 1400.
    for (const auto &[text, x] : { std::pair { "date", 1450.0 }, { "km", 3000.0 }, { "route", 6700.0 } }) {
        const auto op = findText(surface, QString::fromLatin1(text));
        QVERIFY2(op, text);
        QCOMPARE(op->from, QPointF(x, 2940));
        QVERIFY(op->bold);
        QCOMPARE(op->fontSize, 12.0);
    }
    // Collects the thick lines that lie wholly inside the heading's height. The total's frame is
    // recorded as a box and the header's rules lie higher, so neither gets in.
    QList<QLineF> frame;
    for (const Op &op : ofKind(surface, Kind::Line))
        if (op.lineWidth == 10 && op.from.y() >= 2940 && op.to.y() <= 3256)
            frame.append(QLineF(op.from, op.to));
    // The lists are compared in order, so the drawing order counts too: top, bottom, left, right,
    // then the dividers at 2700 and 3830. The height of 316 is a 12-point line of 276 and 40 more.
    QCOMPARE(frame,
        (QList<QLineF> { { 800, 2940, right, 2940 }, { 800, 3256, right, 3256 }, { 800, 2940, 800, 3256 },
            { right, 2940, right, 3256 }, { 2700, 2940, 2700, 3256 }, { 3830, 2940, 3830, 3256 } }));

    // The row: its top 12 below the frame, its text 30 lower, the distance ending at 3750.
    QCOMPARE(findText(surface, QStringLiteral("2004-03-10"))->from, QPointF(1430, 3298));
    // Distances are placed by their right end, 80 inside the rule at 3830, so that digits of
    // different lengths line up.
    const auto distance = findText(surface, QStringLiteral("12.5"));
    QCOMPARE(distance->to, QPointF(3750, 3298));
    QCOMPARE(distance->fontSize, 10.0);
    QVERIFY(!distance->bold);
    QCOMPARE(findText(surface, QStringLiteral("Home - Office"))->from, QPointF(3900, 3298));
    // The rules across start at 1400, since the week column runs on through the days of a week.
    // The short rule from 800 to 1400 at 3534 closes that column below the table's last row.
    for (const QLineF &rule : { QLineF(1400, 3268, right, 3268), QLineF(1400, 3534, right, 3534),
             QLineF(1400, 3268, 1400, 3534), QLineF(right, 3268, right, 3534), QLineF(800, 3268, 800, 3534),
             QLineF(2700, 3268, 2700, 3534), QLineF(3830, 3268, 3830, 3534), QLineF(800, 3534, 1400, 3534) })
        QVERIFY2(hasLine(surface, rule.p1(), rule.p2()), qPrintable(QString::number(rule.y1())));

    // The total one 12-point line below, in a thick frame divided at 2300.
    const auto caption = findText(surface, QStringLiteral("Sum:"));
    // The row ends at 3534, and 276 more gives 3810.
    QCOMPARE(caption->from, QPointF(1000, 3810));
    QVERIFY(caption->bold);
    const auto total = findText(surface, QStringLiteral(" 12.5 "));
    QVERIFY(total);
    // The digits end one space behind 3650.
    QCOMPARE(total->from.x(), 3650 - 480.0);
    const QList<Op> boxes = ofKind(surface, Kind::Box);
    // The day is a Wednesday, so there is no shading box and the total's frame is the only one.
    QCOMPARE(boxes.size(), 1);
    // The frame begins 55 above the caption's height of 3810 and is 366 high, which leaves room
    // around a line of 276.
    QCOMPARE(boxes.first().from, QPointF(800, 3755));
    QCOMPARE(boxes.first().to, QPointF(3830, 4121));
    QCOMPARE(boxes.first().fillStyle, FillStyle::Transparent);
    QCOMPARE(boxes.first().lineWidth, 10);
    QVERIFY(hasLine(surface, { 2300, 3755 }, { 2300, 4121 }));
}

// Each row gives the text in the distance cell and the text of the total, which is the same number
// with a space on each side. An empty distance means that no text is drawn in the cell.
void TestJournalReport::distancesAndTotal_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<double>("km");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("total");

    QTest::newRow("distance") << "en_US" << true << 12.5 << "12.5"
                              << " 12.5 ";
    // A recorded zero is printed as 0, unlike a day without a distance, whose cell stays empty.
    QTest::newRow("zero") << "en_US" << true << 0.0 << "0"
                          << " 0 ";
    // A negative distance stands for none: the cell is empty and the total stays 0 instead of
    // becoming -2, but the route is still printed.
    QTest::newRow("no distance") << "en_US" << true << -2.0 << ""
                                 << " 0 ";
    QTest::newRow("no record") << "en_US" << false << 0.0 << ""
                               << " 0 ";
    QTest::newRow("decimal comma") << "sv_SE" << true << 12.5 << "12,5"
                                   << " 12,5 ";
    // Printed with an exponent, and still counted.
    QTest::newRow("tiny distance") << "en_US" << true << 0.00001 << "1e-05"
                                   << " 1e-05 ";
    // Numbers are printed with 15 significant digits, so the last digits of 1234.567890123456 are
    // rounded to 1234.56789012346.
    QTest::newRow("15 digits") << "en_US" << true << 1234.567890123456 << "1234.56789012346"
                               << " 1234.56789012346 ";
}

void TestJournalReport::distancesAndTotal()
{
    QFETCH(QString, locale);
    QFETCH(bool, recorded);
    QFETCH(double, km);
    QFETCH(QString, distance);
    QFETCH(QString, total);
    // The decimal sign follows the environment's locale, not the report's language: sv_SE gives
    // 12,5 even though the journal is printed in English.
    TestEnvironment env { QLocale(locale) };
    Journal journal;
    if (recorded)
        addDay(journal, QDate(2004, 3, 10), km, QStringLiteral("A-B"));
    RecordingSurface surface;
    printJournal(surface, journal, QDate(2004, 3, 10), QDate(2004, 3, 10));

    // The cell is found by its right end at 3750. Searching for the text itself would not tell a
    // missing distance from a wrong one.
    QStringList distanceCell;
    for (const Op &op : ofKind(surface, Kind::Text))
        if (op.to.x() == 3750)
            distanceCell.append(op.text);
    QCOMPARE(distanceCell, distance.isEmpty() ? QStringList() : QStringList { distance });
    QCOMPARE(bool(findText(surface, QStringLiteral("A-B"))), recorded);
    QVERIFY(findText(surface, total));
}

// Intervals that cross a month, a year or the end of February, where stepping from date to date
// can go wrong. Both ends of the interval belong to it.
void TestJournalReport::everyDateInOrder_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("dates");

    QTest::newRow("one day") << QDate(2004, 3, 10) << QDate(2004, 3, 10) << QStringList { "2004-03-10" };
    QTest::newRow("year end") << QDate(2003, 12, 30) << QDate(2004, 1, 2)
                              << QStringList { "2003-12-30", "2003-12-31", "2004-01-01", "2004-01-02" };
    QTest::newRow("leap day") << QDate(2004, 2, 28) << QDate(2004, 3, 1)
                              << QStringList { "2004-02-28", "2004-02-29", "2004-03-01" };
    // 2003 has no 29 February, so the row after the 28th must be 1 March.
    QTest::newRow("no leap day") << QDate(2003, 2, 28) << QDate(2003, 3, 1)
                                 << QStringList { "2003-02-28", "2003-03-01" };
}

void TestJournalReport::everyDateInOrder()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, dates);
    TestEnvironment env;
    Journal journal;
    // Only the first and the last day have a record. The days between must get rows all the same.
    addDay(journal, from, 10, QStringLiteral("first"));
    // With an interval of one day a second record would fall on the same date, so it is left out
    // and the total is 10 instead of 10 + 5.
    if (to != from)
        addDay(journal, to, 5, QStringLiteral("last"));
    RecordingSurface surface;
    printJournal(surface, journal, from, to);

    QCOMPARE(rowDates(surface), dates);
    // Each row starts where the one above ended.
    const QList<Op> texts = ofKind(surface, Kind::Text);
    // A height of -1 means that no row has been seen yet. The check of 266 from row to row holds
    // within one page only, which the intervals of at most four days keep to.
    double y = -1;
    for (const Op &op : texts) {
        if (op.from.x() != 1430)
            continue;
        if (y >= 0)
            QCOMPARE(op.from.y(), y + 266);
        y = op.from.y();
    }
    QVERIFY(findText(surface, QString::fromLatin1(from == to ? " 10 " : " 15 ")));
}

void TestJournalReport::weekendShadingAndMondayCells()
{
    TestEnvironment env;
    Journal journal;
    // Saturday 3 January 2004 to Monday 12 January 2004.
    RecordingSurface surface;
    // Ten days with two weekends and two Mondays, beginning in the middle of a week so that the
    // first rows belong to a week without a number.
    printJournal(surface, journal, QDate(2004, 1, 3), QDate(2004, 1, 12));

    // The text stands 30 below the row's top, so the top is worked out from the date text and kept
    // under the date for the checks below.
    QMap<QString, double> rowTop;
    for (const Op &op : ofKind(surface, Kind::Text))
        if (op.from.x() == 1430)
            rowTop.insert(op.text, op.from.y() - 30);
    QCOMPARE(rowTop.size(), 10);

    // Weekend date cells (records or not) get a grey box over their first line, drawn before the text.
    QList<double> shaded;
    for (const Op &op : ofKind(surface, Kind::Box)) {
        // The frame around the total is a transparent box and is passed over; the solid ones are
        // the shading.
        if (op.fillStyle != FillStyle::Solid)
            continue;
        QCOMPARE(op.fillColour, JournalReport::buttonFaceColour());
        QCOMPARE(op.drawColour, JournalReport::buttonFaceColour());
        QCOMPARE(op.from.x(), 1400.0);
        QCOMPARE(op.to, QPointF(2700, op.from.y() + 266));
        shaded.append(op.from.y());
    }
    // The list shows both that the four weekend days are shaded and that no weekday is, in the
    // order of the rows.
    QCOMPARE(shaded,
        (QList<double> { rowTop["2004-01-03"], rowTop["2004-01-04"], rowTop["2004-01-10"], rowTop["2004-01-11"] }));
    // What is drawn later covers what was drawn before, so a box after its date would hide the
    // text. The loop stops at the first box.
    qsizetype firstBox = -1;
    for (qsizetype i = 0; i < surface.operations().size() && firstBox < 0; ++i)
        if (surface.operations().at(i).kind == Kind::Box)
            firstBox = i;
    QVERIFY(firstBox >= 0 && firstBox < indexOfText(surface, QStringLiteral("2004-01-03")));
    // The shading draws with the grey as its line colour too. The colour must be set back to black
    // before the next text, or dates would turn grey.
    for (const Op &op : ofKind(surface, Kind::Text))
        QCOMPARE(op.drawColour, QColor(Qt::black));

    // Only Monday rows carry the week number, and a week cell begins at each Monday.
    QStringList weekTexts;
    for (const Op &op : ofKind(surface, Kind::Text))
        if (op.from.x() == 830)
            weekTexts.append(op.text);
    // The interval's first two days belong to the week before 5 January and get no number, so the
    // list begins with week 2.
    QCOMPARE(weekTexts, (QStringList { "v 2", "v 3" }));
    QCOMPARE(findText(surface, QStringLiteral("v 2"))->from.y(), rowTop["2004-01-05"] + 30);
    // A rule from 800 to 1400 marks where a week cell begins, and one more closes the last cell.
    // There is none above the first row, because it is a Saturday.
    QList<double> weekRules;
    for (const Op &op : ofKind(surface, Kind::Line))
        if (op.from.x() == 800 && op.to.x() == 1400)
            weekRules.append(op.from.y());
    const double tableEnd = rowTop["2004-01-12"] + 266;
    QCOMPARE(weekRules, (QList<double> { rowTop["2004-01-05"], rowTop["2004-01-12"], tableEnd }));
}

// Mondays around the new year, where the two ways of counting differ, with both expected texts
// side by side.
void TestJournalReport::weekNumbers_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("week");
    QTest::addColumn<QString>("isoWeek");

    QTest::newRow("2004-01-05") << QDate(2004, 1, 5) << "v 2"
                                << "v 2";
    // 1 and 2 January 2005 were a weekend and belong to the last ISO week of 2004, so the Monday
    // after them starts ISO week 1 while the other count is already at 2.
    QTest::newRow("2005-01-03") << QDate(2005, 1, 3) << "v 2"
                                << "v 1";
    QTest::newRow("2001-01-01") << QDate(2001, 1, 1) << "v 1"
                                << "v 1";
    // An ISO week belongs to the year its Thursday falls in. The Thursday after 31 December 2012
    // is 3 January 2013, so the Monday is already in week 1.
    QTest::newRow("2012-12-31") << QDate(2012, 12, 31) << "v 53"
                                << "v 1";
    QTest::newRow("2025-12-29") << QDate(2025, 12, 29) << "v 53"
                                << "v 1";
    // The number is printed on Mondays only, so a single Tuesday leaves the week column without
    // text in either numbering.
    QTest::newRow("a Tuesday") << QDate(2004, 1, 6) << ""
                               << "";
}

void TestJournalReport::weekNumbers()
{
    QFETCH(QDate, date);
    QFETCH(QString, week);
    QFETCH(QString, isoWeek);
    TestEnvironment env;
    Journal journal;
    // One journal printed twice: the numbering is a setting of the header and the records need no
    // change. Each turn takes a new surface, as the operations of two prints would otherwise lie
    // in one list.
    for (const auto &[numbering, expected] : { std::pair { Calendar::WeekNumbering::FirstOfJanuary, week },
             std::pair { Calendar::WeekNumbering::Iso8601, isoWeek } }) {
        ReportHeader header;
        header.weekNumbering = numbering;
        RecordingSurface surface;
        printJournal(surface, journal, date, date, header);

        QStringList weekCell;
        for (const Op &op : ofKind(surface, Kind::Text))
            if (op.from.x() == 830)
                weekCell.append(op.text);
        QCOMPARE(weekCell, expected.isEmpty() ? QStringList() : QStringList { expected });
    }
}

// Covers how a route is broken: at line breaks first, then each piece by the width of the column.
void TestJournalReport::routeLines_data()
{
    QTest::addColumn<double>("printableWidth");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("lines");

    // Printable width 11500: the route column takes 6800 twips, 68 characters of 10 points.
    const QString fits(68, u'a');
    QTest::newRow("exactly the width") << 11500.0 << fits << QStringList { fits };
    QTest::newRow("one past the width") << 11500.0 << QString(fits + u'b') << QStringList { fits, "b" };
    // Width 20000 takes 153 characters, but a broken line holds at most 70; the rest once it fits.
    QTest::newRow("at most 70") << 20000.0 << QString(230, u'c')
                                << QStringList { QString(70, u'c'), QString(70, u'c'), QString(90, u'c') };
    // A carriage return with a line feed counts as one break. If it counted as two, an empty line
    // would stand between Office and Shop.
    QTest::newRow("line breaks") << 11500.0 << "Home\nOffice\r\nShop" << QStringList { "Home", "Office", "Shop" };
    QTest::newRow("blank line") << 11500.0 << "A\n\nB" << QStringList { "A", "", "B" };
    QTest::newRow("each piece wrapped") << 11500.0 << QString(fits + u'b' + u'\n' + u"end")
                                        << QStringList { fits, "b", "end" };
    // A column narrower than one character still ends, one character a line.
    QTest::newRow("column narrower than a character") << 4750.0 << "xyz" << QStringList { "x", "y", "z" };
}

// Prints one route on a Saturday and checks both the pieces and the rules around them, since the
// row's height comes from the number of lines.
void TestJournalReport::routeLines()
{
    QFETCH(double, printableWidth);
    QFETCH(QString, route);
    QFETCH(QStringList, lines);
    TestEnvironment env;
    Journal journal;
    // A Saturday, so that the row also has a shading box whose height can be compared with the
    // row's.
    const QDate saturday(2004, 3, 6);
    addDay(journal, saturday, 7, route);
    RecordingSurface surface(printableWidth);
    printJournal(surface, journal, saturday, saturday);

    // The first line of the route stands level with the date, so the date's height is where the
    // lines are counted from.
    const double textTop = findText(surface, QStringLiteral("2004-03-06"))->from.y();
    // The entries begin as empty strings, so a blank line compares equal whether or not a text is
    // recorded for it.
    QStringList printed(lines.size());
    for (const Op &op : ofKind(surface, Kind::Text)) {
        // Route lines start at 3900. The height bounds leave out what stands above the row and
        // what belongs to the foot of the page.
        if (op.from.x() != 3900 || op.from.y() < textTop || op.from.y() > 14000)
            continue;
        const double line = (op.from.y() - textTop) / 266;
        QCOMPARE(line, std::floor(line));
        QVERIFY(line < lines.size());
        printed[qsizetype(line)] = op.text;
    }
    QCOMPARE(printed, lines);

    // The row's rules span every line; the weekend shading only the first.
    const double top = textTop - 30;
    const double bottom = top + 266 * double(lines.size());
    const double rowRight = printableWidth - 800;
    QVERIFY(hasLine(surface, { 1400, bottom }, { rowRight, bottom }));
    for (const double x : { 800.0, 1400.0, 2700.0, 3830.0, rowRight })
        QVERIFY(hasLine(surface, { x, top }, { x, bottom }));
    // Boxes are listed in drawing order and the shading comes with the row, so it stands before
    // the total's frame.
    const QList<Op> boxes = ofKind(surface, Kind::Box);
    QCOMPARE(boxes.first().fillStyle, FillStyle::Solid);
    QCOMPARE(boxes.first().to.y(), top + 266);
}

void TestJournalReport::rowEndingAtLimitStaysOnPage()
{
    TestEnvironment env;
    Journal journal;
    RecordingSurface surface;
    // The first row's top lies at 12968, so the second row ends at exactly 13500.
    tableFrom(surface, journal, 12364, QDate(2004, 3, 2), QDate(2004, 3, 5));

    // The first two rows end at 13234 and 13500. The third starts at exactly 13500 and is still
    // printed here: the page is broken after the first row that ends below the limit, not before
    // it.
    QCOMPARE(rowDates(surface, 1), (QStringList { "2004-03-02", "2004-03-03", "2004-03-04" }));
    QVERIFY(hasLine(surface, { 1400, 13500 }, { right, 13500 }, 1));
    // The third row ends below 13500: the week column is closed there and the page gets its footer.
    QVERIFY(hasLine(surface, { 800, 13766 }, { 1400, 13766 }, 1));
    QVERIFY(findText(surface, QStringLiteral("Page 1"), 1));
    QCOMPARE(ofKind(surface, Kind::NewPage).size(), 1);
    // The next page repeats the headings at 900 before its first row.
    QCOMPARE(findText(surface, QStringLiteral("date"), 2)->from.y(), 900.0);
    QCOMPARE(rowDates(surface, 2), QStringList { "2004-03-05" });
    // On a page that only continues the table the headings begin at 900 itself: 316 for the frame,
    // 12 down to the row and 30 down to the text give 1258.
    QCOMPARE(findText(surface, QStringLiteral("2004-03-05"))->from.y(), 900 + 316 + 12 + 30.0);
}

// A row of several lines may pass the limit of 13500 as long as it stays clear of the footer rule
// at 15350. It is not split, and the row after it opens the next page.
void TestJournalReport::longRowCrossingLimitStaysWhole()
{
    TestEnvironment env;
    Journal journal;
    addDay(journal, QDate(2004, 3, 2), 3, QStringLiteral("one\ntwo\nthree"));
    RecordingSurface surface;
    // The first row's top lies at 13234; its three lines take it to 14032.
    tableFrom(surface, journal, 12630, QDate(2004, 3, 2), QDate(2004, 3, 3));

    for (const char *line : { "one", "two", "three" })
        QCOMPARE(findText(surface, QString::fromLatin1(line))->page, 1);
    // The bottom is 13234 plus three lines of 266, which is 14032. The rules across and down must
    // both reach it on the same page.
    QVERIFY(hasLine(surface, { 1400, 14032 }, { right, 14032 }, 1));
    QVERIFY(hasLine(surface, { 3830, 13234 }, { 3830, 14032 }, 1));
    QCOMPARE(rowDates(surface, 2), QStringList { "2004-03-03" });
}

// The third and last row ends at 13766, past the limit, so the page is broken although no row is
// left to print.
void TestJournalReport::lastRowPastLimitPutsTotalOnNewPage()
{
    TestEnvironment env;
    Journal journal;
    addDay(journal, QDate(2004, 3, 4), 8, QString());
    RecordingSurface surface;
    tableFrom(surface, journal, 12364, QDate(2004, 3, 2), QDate(2004, 3, 4));

    QCOMPARE(rowDates(surface, 1).size(), 3);
    // The new page holds the total near its top and no headings, nor a closing rule at 900.
    QCOMPARE(textsOf(surface, 2), (QStringList { "Sum:", " 8 " }));
    // The total keeps its distance of one 12-point line below the start of the page, just as it
    // does below a table's last row. The frame begins 55 higher, at 1121.
    QCOMPARE(findText(surface, QStringLiteral("Sum:"), 2)->from.y(), 900 + 276.0);
    QCOMPARE(ofKind(surface, Kind::Box, 2).first().from, QPointF(800, 1176 - 55));
    for (const Op &op : ofKind(surface, Kind::Line, 2))
        QVERIFY(op.from.x() != 800 || op.to.x() != 1400);
}

// The other side of longRowCrossingLimitStaysWhole: a row that would reach the footer rule at
// 15350 is moved to the next page as a whole, even though it starts above the limit of 13500.
void TestJournalReport::rowRunningIntoFooterMovesWhole()
{
    TestEnvironment env;
    Journal journal;
    QStringList stops;
    for (int i = 1; i <= 10; ++i)
        stops.append(QStringLiteral("stop %1").arg(i));
    // Ten lines take 2660. From 13234 that ends 544 below the footer rule.
    addDay(journal, QDate(2004, 3, 3), 40, stops.join(u'\n'));
    RecordingSurface surface;
    // The second row would start at 13234 and its ten lines would end at 15894, over the footer rule.
    tableFrom(surface, journal, 12364, QDate(2004, 3, 2), QDate(2004, 3, 3));

    QCOMPARE(rowDates(surface, 1), QStringList { "2004-03-02" });
    QVERIFY(findText(surface, QStringLiteral("Page 1"), 1));
    QCOMPARE(findText(surface, QStringLiteral("date"), 2)->from.y(), 900.0);
    QCOMPARE(rowDates(surface, 2), QStringList { "2004-03-03" });
    QCOMPARE(findText(surface, QStringLiteral("stop 10"))->page, 2);
    // The moved day's distance must be counted once and stand with the total on the second page.
    QCOMPARE(textsOf(surface, 2).contains(QStringLiteral(" 40 ")), true);

    // A row taller than a page that already starts its page prints there as it is.
    for (int i = 11; i <= 60; ++i)
        stops.append(QStringLiteral("stop %1").arg(i));
    // The list now has 60 entries, which need 15960, more than a page has. Moving such a row would
    // not help, as it would not fit on the next page either, so the first row of a page is printed
    // where it is.
    addDay(journal, QDate(2004, 3, 10), 5, stops.join(u'\n'));
    RecordingSurface alone;
    tableFrom(alone, journal, 900, QDate(2004, 3, 10), QDate(2004, 3, 10));
    QCOMPARE(rowDates(alone, 1), QStringList { "2004-03-10" });
    QCOMPARE(findText(alone, QStringLiteral("stop 60"))->page, 1);
}

// A hundred days make three pages. The first row of page 1 is at 3268 and 39 rows fit before the
// break; page 2 starts at 1228 and takes 47; the last 14 go on page 3.
void TestJournalReport::threePagesNumberedWithRepeatedHeadings()
{
    TestEnvironment env;
    Journal journal;
    const QDate from(2004, 1, 1);
    // The last date belongs to the interval, so 99 days on gives 100 rows, and with the leap day
    // the last is 9 April.
    const QDate to = from.addDays(99);
    for (QDate d = from; d <= to; d = d.addDays(1))
        addDay(journal, d, 1.1, QStringLiteral("Office"));
    RecordingSurface surface;
    printJournal(surface, journal, from, to);

    QCOMPARE(ofKind(surface, Kind::NewPage).size(), 2);
    QStringList dates;
    for (int page = 1; page <= 3; ++page) {
        // Footer rule and centred number on every page; headings on every page.
        QVERIFY(hasLine(surface, { 800, 15350 }, { right, 15350 }, page));
        const auto number = findText(surface, QStringLiteral("Page %1").arg(page), page);
        QVERIFY(number);
        QCOMPARE(number->from.y(), 15350 + 230.0);
        // Start and end of a centred text lie equally far from the two edges, so together they
        // make the width of 11500.
        QCOMPARE(number->from.x() + number->to.x(), 11500.0);
        QCOMPARE(findText(surface, QStringLiteral("date"), page)->from.y(), page == 1 ? 2940.0 : 900.0);
        // Each page's rows stop at the first row that ends below 13500.
        const QStringList onPage = rowDates(surface, page);
        const double lastTop = findText(surface, onPage.last(), page)->from.y() - 30;
        // A page other than the last is filled until one row has passed the limit: that row starts
        // at or above 13500 and ends below it. On page 1 it ends at 13642.
        QVERIFY(page == 3 || (lastTop + 266 > 13500 && lastTop <= 13500));
        if (page < 3)
            QVERIFY(hasLine(surface, { 800, lastTop + 266 }, { 1400, lastTop + 266 }, page));
        // The pages are joined in order, so the count below shows that no date is lost or repeated
        // at a break.
        dates += onPage;
    }
    QCOMPARE(dates.size(), 100);
    QCOMPARE(dates.first(), QStringLiteral("2004-01-01"));
    QCOMPARE(dates.last(), QStringLiteral("2004-04-09"));
    // One total for the whole interval, on the last page.
    QCOMPARE(findText(surface, QStringLiteral(" 110 "))->page, 3);
    QCOMPARE(textsOf(surface).count(QStringLiteral("Sum:")), 1);
}

// Both the order and the pen matter at the foot of the page: dotted rules and italic captions
// first, then the footer, which must have gone back to a solid line and upright text.
void TestJournalReport::signatureDottedBeforeSolidFooter()
{
    TestEnvironment env;
    Journal journal;
    RecordingSurface surface;
    printJournal(surface, journal, QDate(2004, 3, 10), QDate(2004, 3, 10));

    const QList<Op> &ops = surface.operations();
    // Both stay -1 when the line is not found, which makes the two checks after the loop fail.
    qsizetype firstRule = -1;
    qsizetype footerRule = -1;
    for (qsizetype i = 0; i < ops.size(); ++i) {
        const Op &op = ops.at(i);
        if (op.kind == Kind::Line && op.from == QPointF(1500, 14900)) {
            firstRule = i;
            QCOMPARE(op.to, QPointF(4000, 14900));
            QCOMPARE(op.lineStyle, LineStyle::Dotted);
            // The rule for the signature must be the very next operation after the one for the
            // date, with the same dotted pen.
            QCOMPARE(ops.at(i + 1).from, QPointF(4300, 14900));
            QCOMPARE(ops.at(i + 1).to, QPointF(11500 - 1500, 14900));
            QCOMPARE(ops.at(i + 1).lineStyle, LineStyle::Dotted);
        }
        if (op.kind == Kind::Line && op.from == QPointF(800, 15350)) {
            footerRule = i;
            QCOMPARE(op.lineStyle, LineStyle::Solid);
            QCOMPARE(op.lineWidth, 1);
        }
    }
    QVERIFY(firstRule > 0);
    QVERIFY(footerRule > firstRule);
    const auto date = findText(surface, QStringLiteral("Date"));
    const auto signature = findText(surface, QStringLiteral("Signature"));
    QCOMPARE(date->from, QPointF(1500, 14980));
    QCOMPARE(signature->from, QPointF(4300, 14980));
    QVERIFY(date->italic && signature->italic && !date->bold);
    QCOMPARE(date->fontSize, 10.0);
    // Nothing may be drawn after the document is closed, so the end must be the last operation in
    // the record.
    QCOMPARE(ops.last().kind, Kind::EndDocument);
    QVERIFY(!findText(surface, QStringLiteral("Page 1"))->italic);
}

// The second number is how far the foot of the page moves up. It is what the height lacks to
// 15850: at 15440 that is 410, and from 15850 upwards nothing moves.
void TestJournalReport::pageBottomFollowsPrintableHeight_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("raise");

    // Down to where the page number ends, the fixed positions hold.
    QTest::newRow("A4") << RecordingSurface::a4PrintableHeight << 0.0;
    QTest::newRow("A4 with wide margins") << 15850.0 << 0.0;
    QTest::newRow("Letter") << 15440.0 << 410.0;
    QTest::newRow("Letter with half-inch margins") << JournalReport::minimumPrintableHeight << 1450.0;
}

// Repeats the checks of the page foot with the page limit, signature and footer all lifted by the
// same amount, for paper from A4 down to the lowest that is accepted.
void TestJournalReport::pageBottomFollowsPrintableHeight()
{
    QFETCH(double, height);
    QFETCH(double, raise);
    TestEnvironment env;
    Journal journal;
    const QDate from(2004, 1, 1);
    const QDate to = from.addDays(99);
    for (QDate d = from; d <= to; d = d.addDays(1))
        addDay(journal, d, 1.1, QStringLiteral("Office"));
    RecordingSurface surface(11500, height);
    printJournal(surface, journal, from, to);

    // Nothing lies below the printable area: a text takes one line of its font.
    for (const Op &op : surface.operations()) {
        // A text is recorded by its top, so one line of its font is added: 23 a point, or 230 at
        // 10 points. For rules and boxes the lower of the two ends counts.
        const double bottom = op.kind == Kind::Text ? op.from.y() + RecordingSurface::lineHeightPerPoint * op.fontSize
                                                    : qMax(op.from.y(), op.to.y());
        QVERIFY2(bottom <= height, qPrintable(QStringLiteral("%1 at %2").arg(op.text).arg(op.from.y())));
    }
    // The first page has no NewPage operation, so there is one page more than there are breaks.
    // The number is not fixed, since lower paper may take more pages.
    const int pages = int(ofKind(surface, Kind::NewPage).size()) + 1;
    QVERIFY(pages >= 3);
    QStringList dates;
    for (int page = 1; page <= pages; ++page) {
        // The width stays 11500 in each case, so only the heights take the raise; the ends of the
        // rules are as before.
        QVERIFY(hasLine(surface, { 800, 15350 - raise }, { right, 15350 - raise }, page));
        const auto number = findText(surface, QStringLiteral("Page %1").arg(page), page);
        QVERIFY(number);
        QCOMPARE(number->from.y(), 15350 - raise + 230);
        // Each page's rows stop at the first row that ends below the limit.
        const QStringList onPage = rowDates(surface, page);
        const double lastTop = findText(surface, onPage.last(), page)->from.y() - 30;
        QVERIFY(page == pages || (lastTop + 266 > 13500 - raise && lastTop <= 13500 - raise));
        dates += onPage;
    }
    QCOMPARE(dates.size(), 100);
    QCOMPARE(findText(surface, QStringLiteral(" 110 "))->page, pages);
    QVERIFY(hasLine(surface, { 1500, 14900 - raise }, { 4000, 14900 - raise }, pages));
    QVERIFY(hasLine(surface, { 4300, 14900 - raise }, { 11500 - 1500, 14900 - raise }, pages));
    QCOMPARE(findText(surface, QStringLiteral("Date"))->from, QPointF(1500, 14980 - raise));
    QCOMPARE(findText(surface, QStringLiteral("Signature"))->from, QPointF(4300, 14980 - raise));

    // The limit moves with the footer: a row ending exactly at it stays, the next is the page's last.
    RecordingSurface table(11500, height);
    // The start is lifted with the limit. With a raise of 1450 the table starts at 10914, its
    // first row at 11518, and the second ends at 12050, which is 13500 - 1450.
    tableFrom(table, journal, 12364 - raise, QDate(2004, 3, 2), QDate(2004, 3, 5));
    QCOMPARE(rowDates(table, 1), (QStringList { "2004-03-02", "2004-03-03", "2004-03-04" }));
    QVERIFY(hasLine(table, { 1400, 13500 - raise }, { right, 13500 - raise }, 1));
    // A row of eight lines that would end 12 below the footer rule starts the next page.
    QStringList stops;
    for (int i = 1; i <= 8; ++i)
        stops.append(QStringLiteral("stop %1").arg(i));
    // The date lies after the hundred days recorded above, so it adds a new day instead of meeting
    // an old one. From 13234 eight lines end at 15362, just past the rule at 15350.
    addDay(journal, QDate(2004, 4, 13), 40, stops.join(u'\n'));
    RecordingSurface longRow(11500, height);
    tableFrom(longRow, journal, 12364 - raise, QDate(2004, 4, 12), QDate(2004, 4, 13));
    QCOMPARE(rowDates(longRow, 1), QStringList { "2004-04-12" });
    QCOMPARE(findText(longRow, QStringLiteral("stop 8"))->page, 2);
}

// Paper that is too low is refused before anything is drawn, so no half-printed document is left
// on the surface.
void TestJournalReport::paperTooSmallDrawsNothing()
{
    TestEnvironment env;
    Journal journal;
    // Just under the lowest printable area the page fits, and A5.
    for (const double height : { JournalReport::minimumPrintableHeight - 1, 11500.0 }) {
        RecordingSurface surface(11500, height);
        // Called directly, because the helper printJournal counts any status but Printed as a
        // failure.
        QCOMPARE(JournalReport::printJournal(surface, journal, ReportHeader(), QDate(2004, 3, 1), QDate(2004, 3, 31),
                     QStringLiteral("km"), Language::English),
            JournalReport::Status::PaperTooSmall);
        QVERIFY(surface.operations().isEmpty());
        QCOMPARE(surface.pageNumber(), 1);
    }
}

// The line is distance times rate with the amount behind it. The caption follows the language, the
// decimal sign follows the locale, and the unit stands behind both the distance and the rate.
void TestJournalReport::allowanceLineUnderTotal_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("second"); // the second day's distance; the first drove 1000
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("line");

    // 1000 + 13 is 1013, and 1013 times 2.5 is 2532.5. Rates and amounts get two decimals, while
    // the distance keeps only those it needs.
    QTest::newRow("English") << "en_US" << Language::English << "km" << 13.0 << 2.5
                             << "Allowance: 1 013 km \u00D7 2.50 kr/km = 2 532.50 kr";
    QTest::newRow("Swedish") << "sv_SE" << Language::Swedish << "mil" << 13.0 << 25.0
                             << "Ers\u00E4ttning: 1 013 mil \u00D7 25,00 kr/mil = 25 325,00 kr";
    // The printed total with its decimals, not the rounded month total.
    QTest::newRow("decimal total") << "en_US" << Language::English << "km" << 12.5 << 2.5
                                   << "Allowance: 1 012.5 km \u00D7 2.50 kr/km = 2 531.25 kr";
    // Two decimals are the least a rate shows, not the most: 1.005 keeps its third, and rounding
    // it away would make the printed multiplication wrong.
    QTest::newRow("rate with three decimals") << "en_US" << Language::English << "km" << 0.0 << 1.005
                                              << "Allowance: 1 000 km \u00D7 1.005 kr/km = 1 005.00 kr";
    // A rate of 0 is a rate and prints its line, unlike the missing rate in noRateNoLine. The row
    // also pairs English words with a decimal comma, which shows that language and locale are
    // independent.
    QTest::newRow("rate 0") << "sv_SE" << Language::English << "km" << 13.0 << 0.0
                            << "Allowance: 1 013 km \u00D7 0,00 kr/km = 0,00 kr";
}

void TestJournalReport::allowanceLineUnderTotal()
{
    QFETCH(QString, locale);
    QFETCH(Language, language);
    QFETCH(QString, unit);
    QFETCH(double, second);
    QFETCH(double, rate);
    QFETCH(QString, line);
    TestEnvironment env { QLocale(locale) };
    Journal journal;
    addDay(journal, QDate(2004, 3, 10), 1000, QStringLiteral("Long trip"));
    addDay(journal, QDate(2004, 3, 11), second, QStringLiteral("A-B"));
    ReportHeader header;
    header.allowance = rateOf(rate);
    RecordingSurface surface;
    printJournal(surface, journal, QDate(2004, 3, 10), QDate(2004, 3, 11), header, unit, language);

    // The caption comes from the same catalogue as the report, so one search works for both
    // languages; the exact words are checked by the comparison with the row.
    const auto printed = findLineStarting(surface, catalogueText(TextId::AllowanceLineCaption, language));
    QVERIFY(printed);
    QCOMPARE(printed->text, line);
    // Level with the total's caption, 100 below the total's frame, in the rows' regular font.
    const Op frame = ofKind(surface, Kind::Box).last();
    // The total's frame is the last box on the surface, and the allowance is placed from its lower
    // edge rather than from the page.
    QCOMPARE(printed->from, QPointF(1000, frame.to.y() + 100));
    QCOMPARE(printed->fontSize, 10.0);
    QVERIFY(!printed->bold && !printed->italic);
    // After the total, before the signature block, and clear of its rule.
    const qsizetype at = indexOfText(surface, printed->text);
    // Order in the record stands for order on the page here: total, allowance, signature.
    QVERIFY(at > indexOfText(surface, catalogueText(TextId::ReportSum, language)));
    QVERIFY(at < indexOfText(surface, catalogueText(TextId::ReportSignature, language)));
    // The line is 230 high at 10 points and must end above the signature rule at 14900.
    QVERIFY(printed->from.y() + 230 < 14900);
    QCOMPARE(textsOf(surface).count(printed->text), 1);
}

// Allowances that cannot give an amount: no rate at all, a rate below zero and one that is not a
// number. A currency alone is not enough either.
void TestJournalReport::noRateNoLine_data()
{
    QTest::addColumn<Allowance>("allowance");
    QTest::newRow("no rate") << Allowance {};
    QTest::newRow("no rate, other currency") << Allowance { std::nullopt, QStringLiteral("EUR") };
    QTest::newRow("negative rate") << rateOf(-2.5);
    QTest::newRow("rate not a number") << rateOf(std::numeric_limits<double>::quiet_NaN());
}

// Compares two whole prints, so that an unusable rate neither prints a line nor moves anything
// else. A hundred days bring the page breaks into the comparison.
void TestJournalReport::noRateNoLine()
{
    QFETCH(Allowance, allowance);
    TestEnvironment env;
    Journal journal;
    const QDate from(2004, 1, 1);
    const QDate to = from.addDays(99);
    for (QDate d = from; d <= to; d = d.addDays(1))
        addDay(journal, d, 10.5, QStringLiteral("Office"));
    ReportHeader plain;
    plain.heading = QStringLiteral("Spring");
    // A copy of the plain header, so the allowance is the only thing in which the two prints can
    // differ.
    ReportHeader withAllowance = plain;
    withAllowance.allowance = allowance;

    RecordingSurface before;
    printJournal(before, journal, from, to, plain);
    RecordingSurface after;
    printJournal(after, journal, from, to, withAllowance);
    // Every recorded operation is the same.
    QCOMPARE(describe(after), describe(before));
    QVERIFY(!findLineStarting(after, QStringLiteral("Allowance")));
}

// The line under the total needs room at the foot of the page. The rows try the lowest place a
// total can get on a page and the case where it goes to the next one, each on high and on low
// paper.
void TestJournalReport::allowanceLineAtPageBottom_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("raise");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("totalPage");

    // From 12364 the second row ends at exactly the page-break limit, the third below it.
    const QDate atLimit(2004, 3, 3);
    const QDate pastLimit(2004, 3, 4);
    QTest::newRow("A4, last row ends at the limit") << RecordingSurface::a4PrintableHeight << 0.0 << atLimit << 1;
    QTest::newRow("A4, last row past the limit") << RecordingSurface::a4PrintableHeight << 0.0 << pastLimit << 2;
    QTest::newRow("Letter, last row ends at the limit")
        << JournalReport::minimumPrintableHeight << 1450.0 << atLimit << 1;
    QTest::newRow("Letter, last row past the limit")
        << JournalReport::minimumPrintableHeight << 1450.0 << pastLimit << 2;
}

// Prints the same table with and without a rate: the extra line must find its place without
// changing where the rows break.
void TestJournalReport::allowanceLineAtPageBottom()
{
    QFETCH(double, height);
    QFETCH(double, raise);
    QFETCH(QDate, to);
    QFETCH(int, totalPage);
    TestEnvironment env;
    Journal journal;
    const QDate from(2004, 3, 2);
    for (QDate d = from; d <= to; d = d.addDays(1))
        addDay(journal, d, 100, QStringLiteral("Office"));

    RecordingSurface plain(11500, height);
    tableFrom(plain, journal, 12364 - raise, from, to);
    RecordingSurface priced(11500, height);
    tableFrom(priced, journal, 12364 - raise, from, to, rateOf(2.5));
    // tableFrom draws no signature block, so it is added here to see that it lands on the page
    // with the total. It needs the surface as the table left it.
    JournalReport::printSignature(priced, Language::English);

    // The rows break into pages as without the line.
    QCOMPARE(ofKind(priced, Kind::NewPage).size(), ofKind(plain, Kind::NewPage).size());
    for (int page = 1; page <= 2; ++page)
        QCOMPARE(rowDates(priced, page), rowDates(plain, page));
    // The total is on the last page, and the breaks are one fewer than the pages.
    QCOMPARE(ofKind(priced, Kind::NewPage).size(), qsizetype(totalPage - 1));

    // The total and the line under it share the page; the line ends above the signature rule.
    const auto sum = findText(priced, QStringLiteral("Sum:"));
    const auto line = findLineStarting(priced, QStringLiteral("Allowance:"));
    QVERIFY(sum && line);
    QCOMPARE(sum->page, totalPage);
    QCOMPARE(line->page, totalPage);
    // Each day has 100 km, so the last date decides the amount: two days give 200 and 500.00,
    // three days give 300 and 750.00.
    const QString expected = to == QDate(2004, 3, 3)
        ? QStringLiteral("Allowance: 200 km \u00D7 2.50 kr/km = 500.00 kr")
        : QStringLiteral("Allowance: 300 km \u00D7 2.50 kr/km = 750.00 kr");
    QCOMPARE(line->text, expected);
    QVERIFY(line->from.y() > sum->from.y());
    // Ending exactly at the rule is allowed, so the comparison includes equality. The rule moves
    // up with the raise on lower paper.
    QVERIFY(line->from.y() + 230 <= 14900 - raise);
    QCOMPARE(findText(priced, QStringLiteral("Signature"))->page, totalPage);
}

namespace {

// The texts printed between the table's last row and the total's caption.
QStringList textsAboveTotal(const RecordingSurface &surface, const QString &sumCaption)
{
    // Walks back from the total's caption as long as the texts start at 1000, where the odometer
    // lines stand, and stops at the last row's text. Prepending restores the printed order. If the
    // caption is missing the walk does not begin and the list is empty.
    QStringList result;
    const QList<Op> texts = ofKind(surface, Kind::Text);
    qsizetype sum = -1;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts.at(i).text == sumCaption)
            sum = i;
    }
    for (qsizetype i = sum - 1; i >= 0 && texts.at(i).from.x() == 1000; --i)
        result.prepend(texts.at(i).text);
    return result;
}

// Each year holds the reading at its start and at its end, in tenths of a kilometre: 47500 is
// printed as 4750.0 km. The end reading may be missing.
Vehicle carWithYears(const QList<OdometerYear> &years)
{
    Vehicle car;
    car.registration = QStringLiteral("ABC 123");
    car.years = years;
    return car;
}

} // namespace

// The odometer lines print when the interval is exactly one calendar year and the vehicle has
// readings for that year. The second line compares the distance driven with the distance in the
// journal.
void TestJournalReport::yearReadingsAboveTotal_data()
{
    QTest::addColumn<Vehicle>("vehicle");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("lines");

    const QDate first(2026, 1, 1);
    const QDate last(2026, 12, 31);
    // The days hold 1000.5 km (or mil); the odometer shows 1240.5 km.
    const Vehicle byHand = carWithYears({ { 2026, 47500, 59905 } });
    QTest::newRow("whole year") << byHand << "km" << first << last
                                << QStringList { "Odometer on 1 January: 4750.0 km, on 31 December: 5990.5 km",
                                       "240 km driven in 2026 that are not in the journal" };
    // Readings stay in km while the difference follows the journal's unit. Here 15990.5 - 4750.0
    // is 11240.5 km or 1124.05 mil, and less the 1000.5 in the journal that leaves 123.55.
    QTest::newRow("whole year, journal in mil")
        << carWithYears({ { 2026, 47500, 159905 } }) << "mil" << first << last
        << QStringList { "Odometer on 1 January: 4750.0 km, on 31 December: 15990.5 km",
               "123.55 mil driven in 2026 that are not in the journal" };
    // The odometer shows 750 km against 1000.5 in the journal. The difference of 250.5 is printed
    // without a sign, in a sentence of its own for this case.
    QTest::newRow("more logged than driven")
        << carWithYears({ { 2026, 47500, 55000 } }) << "km" << first << last
        << QStringList { "Odometer on 1 January: 4750.0 km, on 31 December: 5500.0 km",
               "250.5 km more in the journal than the odometer shows for 2026" };
    // Without an end reading a dash takes its place, and there is no second line, as no distance
    // can be worked out.
    QTest::newRow("start reading only") << carWithYears({ { 2026, 47500, std::nullopt } }) << "km" << first << last
                                        << QStringList {
                                               "Odometer on 1 January: 4750.0 km, on 31 December: \u2013 km"
                                           };
    // One day short of the year is enough to leave the lines out, since the readings belong to its
    // first and last day.
    QTest::newRow("not a whole year") << byHand << "km" << first << QDate(2026, 12, 30) << QStringList();
    QTest::newRow("another year's readings")
        << carWithYears({ { 2025, 1, 2 } }) << "km" << first << last << QStringList();
    QTest::newRow("no vehicle") << Vehicle() << "km" << first << last << QStringList();
}

// Checks the lines themselves where they are expected. Where they are not, the print must equal
// that of a journal without a vehicle.
void TestJournalReport::yearReadingsAboveTotal()
{
    QFETCH(Vehicle, vehicle);
    QFETCH(QString, unit);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, lines);
    TestEnvironment env;
    Journal journal;
    addDay(journal, QDate(2026, 3, 1), 1000, QStringLiteral("Long trip"));
    addDay(journal, QDate(2026, 12, 30), 0.5, QStringLiteral("Shop"));
    // The readings come from the journal's vehicle, not from the header. The header is left empty,
    // so the vehicle's registration is not printed on its own account.
    journal.setVehicle(vehicle);
    RecordingSurface surface;
    printJournal(surface, journal, from, to, {}, unit);

    QCOMPARE(textsAboveTotal(surface, QStringLiteral("Sum:")), lines);
    if (lines.isEmpty()) {
        // As the journal without its vehicle prints.
        Journal plain;
        addDay(plain, QDate(2026, 3, 1), 1000, QStringLiteral("Long trip"));
        addDay(plain, QDate(2026, 12, 30), 0.5, QStringLiteral("Shop"));
        RecordingSurface before;
        printJournal(before, plain, from, to, {}, unit);
        QCOMPARE(describe(surface), describe(before));
        return;
    }
    // Below the last row, in the rows' font, on the total's page.
    const Op first = *findText(surface, lines.first());
    const Op sum = *findText(surface, QStringLiteral("Sum:"));
    QCOMPARE(first.fontSize, 10.0);
    QCOMPARE(first.page, sum.page);
    // The whole year runs over several pages, but the last date and the odometer lines are
    // expected on the same one, so their heights can be compared.
    QVERIFY(first.from.y() > findText(surface, QStringLiteral("2026-12-31"))->from.y());
    QVERIFY(first.from.y() < sum.from.y());
}

// The lines above the total, the total and the lines under it form one block that must not be
// split between pages, however little room the last row leaves.
void TestJournalReport::linesAroundTotalKeepToOnePage()
{
    TestEnvironment env;
    Journal journal;
    Vehicle car = carWithYears({ { 2026, 10, 99990 } });
    // Each rate holds from its date until the next one begins. The last two numbers are the rate
    // and its tax-free part, so 3 with 2.5 leaves 0.5 taxable and makes the line with the split
    // appear.
    car.rates = { { QDate(2026, 1, 1), Vehicle::Kind::OwnCar, std::nullopt, 3, 2.5 },
        { QDate(2026, 7, 1), Vehicle::Kind::OwnCar, std::nullopt, 3.5, 2.5 } };
    journal.setVehicle(car);
    // A day on each side of the change of rate: two rate lines, the amount in all, and its split.
    addDay(journal, QDate(2026, 3, 1), 100, QStringLiteral("Customer"));
    // The first trip falls under the rate from January and the second under the one from July, so
    // both rates are in use and both get a line.
    addDay(journal, QDate(2026, 9, 1), 100, QStringLiteral("Customer"));
    // Wherever the last row ends, the readings, the total and the rates' four lines stay together
    // above the signature block.
    for (double y = 1300; y < 1300 + 13 * 266; y += 133) {
        RecordingSurface surface;
        tableFrom(surface, journal, y, QDate(2026, 1, 1), QDate(2026, 12, 31));
        const std::optional<Op> reading = findLineStarting(surface, QStringLiteral("Odometer on"));
        const std::optional<Op> split = findLineStarting(surface, QStringLiteral("Of which"));
        QVERIFY(reading && split);
        // The odometer line is the first of the block and the split is the last, so if these two
        // share a page the lines between them do too.
        QCOMPARE(reading->page, split->page);
        QVERIFY2(split->from.y() + 230 <= 14900, qPrintable(QString::number(y)));
    }
}

// A record before the first rate, one on the last day of the older rate and one on the first day
// of the newer. Each rate in use gets its line, and the sum, the split and the distance without a
// rate follow.
void TestJournalReport::ratesUnderTotal_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("lines");

    // 5 before any rate, 10 at 1.85 kr/km, 10 at 3.00 of which 2.50 tax-free.
    QTest::newRow("km") << "en_US" << Language::English << "km"
                        << QStringList { "Allowance: 10 km \u00D7 1.85 kr/km = 18.50 kr",
                               "Allowance: 10 km \u00D7 3.00 kr/km = 30.00 kr", "Allowance in all: 48.50 kr",
                               "Of which tax-free: 43.50 kr, taxable: 5.00 kr", "No rate applies to 5 km" };
    // Rates are kept per km and a mil is 10 km, so 1.85 becomes 18,50 per mil. The amounts are ten
    // times those of the km row for the same numbers of distance.
    QTest::newRow("mil") << "sv_SE" << Language::Swedish << "mil"
                         << QStringList { "Ers\u00E4ttning: 10 mil \u00D7 18,50 kr/mil = 185,00 kr",
                                "Ers\u00E4ttning: 10 mil \u00D7 30,00 kr/mil = 300,00 kr",
                                "Ers\u00E4ttning totalt: 485,00 kr",
                                "Varav skattefritt: 435,00 kr, skattepliktigt: 50,00 kr",
                                "Ingen ers\u00E4ttning g\u00E4ller f\u00F6r 5 mil" };
}

// Checks the wording and the order of all the lines under the total for a vehicle with a table of
// rates.
void TestJournalReport::ratesUnderTotal()
{
    QFETCH(QString, locale);
    QFETCH(Language, language);
    QFETCH(QString, unit);
    QFETCH(QStringList, lines);
    TestEnvironment env { QLocale(locale) };
    Journal journal;
    addDay(journal, QDate(2008, 12, 31), 5, QStringLiteral("A"));
    addDay(journal, QDate(2022, 12, 31), 10, QStringLiteral("B"));
    addDay(journal, QDate(2023, 1, 1), 10, QStringLiteral("C"));
    Vehicle vehicle;
    // A rate counts from its own date: 31 December 2022 still gets 1.85 and 1 January 2023 already
    // gets 3. Of that, 2.5 is tax-free, so the tax-free sum is 18.50 + 25.00 and 5.00 is taxable.
    vehicle.rates = { { QDate(2009, 1, 1), Vehicle::Kind::OwnCar, std::nullopt, 1.85, 1.85 },
        { QDate(2023, 1, 1), Vehicle::Kind::OwnCar, std::nullopt, 3, 2.5 } };
    journal.setVehicle(vehicle);
    ReportHeader header;
    // The settings' rate is not the table's: only its currency counts.
    header.allowance = rateOf(9.99);
    RecordingSurface surface;
    printJournal(surface, journal, QDate(2008, 12, 31), QDate(2023, 1, 1), header, unit, language);

    const QString caption = catalogueText(TextId::ReportSum, language);
    QStringList under;
    const QList<Op> texts = ofKind(surface, Kind::Text);
    const qsizetype sum = indexOfText(surface, caption);
    for (const Op &op : texts) {
        // The x position is tested first, so the search through the long list of operations is
        // made only for the few texts that start at 1000. The total's own caption also starts
        // there and is left out by the strict comparison.
        if (op.from.x() == 1000 && indexOfText(surface, op.text) > sum)
            under.append(op.text);
    }
    QCOMPARE(under, lines);
}

// A table with one rate, all of it tax-free, must print exactly as the same rate given in the
// settings: one allowance line, without a sum or a split.
void TestJournalReport::oneRateInTableAsOneRateSetting()
{
    TestEnvironment env;
    Journal journal;
    for (QDate d(2024, 1, 1); d <= QDate(2024, 3, 31); d = d.addDays(1))
        addDay(journal, d, 12.3, QStringLiteral("Office"));
    ReportHeader header;
    header.allowance = rateOf(2.5);
    RecordingSurface setting;
    // Printed before the vehicle is set, so the rate can only come from the header.
    printJournal(setting, journal, QDate(2024, 1, 1), QDate(2024, 3, 31), header);

    Vehicle vehicle;
    vehicle.rates = { { QDate(2023, 1, 1), Vehicle::Kind::OwnCar, std::nullopt, 2.5, 2.5 } };
    journal.setVehicle(vehicle);
    // A different rate in the header makes sure that the second print takes its 2.5 from the
    // vehicle's table; with 7 in use the allowance line would differ.
    header.allowance = rateOf(7);
    RecordingSurface table;
    printJournal(table, journal, QDate(2024, 1, 1), QDate(2024, 3, 31), header);
    QCOMPARE(describe(table), describe(setting));
}

// The main function is made without a GUI application, so the tests can run where there is no
// display. The moc file must be included because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestJournalReport)
#include "tst_journalreport.moc"

// The change history on paper and in CSV: the correction line under the total, the appendix and
// the rows the history window and its export show.
#include "common/testsupport.h"
#include "journal/journal.h"
#include "print/historyrows.h"
#include "print/journalreport.h"
#include "print/recordingsurface.h"
#include "print/tripreport.h"
#include "texts/catalogue.h"

#include <QtTest>

// Checks how corrections to journal days reach the printed report, the history rows and the CSV
// bytes. One fixed history feeds the print and row tests, while the CSV test builds its own row.
// The print tests lay a one-day December journal on a recording surface and compare the recorded
// operations, so a print with a history can be set against one without. The tests share no state:
// the helpers build history, journal and surface anew on each call.
Q_DECLARE_METATYPE(ReportRows)

using Op = RecordingSurface::Operation;
using Kind = Op::Kind;

namespace {

// The kind's number picks the letter, so the letters must stay in the order in which the kinds are
// declared. With trip 0 the expected rows name the day alone, with trip 2 they add the trip.
HistoryEntry entry(HistoryEntry::Kind kind, const QString &when, const QString &date, int trip = 0,
    const QString &before = {}, const QString &after = {})
{
    const QChar letters[] = { u'B', u'C', u'D', u'O', u'?' };
    return HistoryEntry { when, kind, letters[int(kind)], date, trip, before, after, {} };
}

// Two corrections of December days, one of a November day, a finding and the start.
QList<HistoryEntry> history()
{
    using K = HistoryEntry::Kind;
    // Order matters: one test takes index 1 as the November correction, and the expected rows come
    // out newest first, the reverse of this list. The U+2028 in the December change is a line
    // break that must be shown as a slash between spaces.
    return {
        entry(K::Began, QStringLiteral("2026-11-01T08:00:00"), {}),
        entry(K::Changed, QStringLiteral("2026-11-20T09:00:00"), QStringLiteral("2026-11-19"), 0,
            QStringLiteral("10 A"), QStringLiteral("12 A")),
        entry(K::Changed, QStringLiteral("2026-12-10T10:00:00"), QStringLiteral("2026-12-02"), 0,
            QStringLiteral("25 Home\u2028Office"), QStringLiteral("30 Home")),
        entry(K::ChangedOutside, QStringLiteral("2026-12-11T07:00:00"), {}, 0, QStringLiteral("2026-12-10T10:00:00"),
            QStringLiteral("days")),
        entry(K::Deleted, QStringLiteral("2026-12-12T11:30:00"), QStringLiteral("2026-12-03"), 2,
            QStringLiteral("08:00 | 1 | 2 | B | X | Y |  | ")),
    };
}

QStringList texts(const QList<Op> &operations)
{
    QStringList result;
    for (const Op &op : operations) {
        if (op.kind == Kind::Text)
            result.append(op.text);
    }
    return result;
}

// Every operation as text, to compare two prints whole.
QStringList described(const QList<Op> &operations)
{
    // The text goes in last, so a percent sign in it cannot be taken for a placeholder by a later
    // arg call.
    QStringList result;
    for (const Op &op : operations)
        result.append(QStringLiteral("%1 p%2 %3,%4 %5,%6 %7")
                          .arg(int(op.kind))
                          .arg(op.page)
                          .arg(op.from.x())
                          .arg(op.from.y())
                          .arg(op.to.x())
                          .arg(op.to.y())
                          .arg(op.text));
    return result;
}

// qFail records a failed print but does not leave the function, so the caller still gets the
// operations drawn so far.
QList<Op> printed(
    const ReportHeader &header, Language language = Language::English, ReportRows rows = ReportRows::PerDay)
{
    Journal journal;
    journal.add({ 2026, 12, 2, 30, QStringLiteral("Home") });
    RecordingSurface surface;
    if (printReport(
            surface, journal, header, QDate(2026, 12, 1), QDate(2026, 12, 31), QStringLiteral("km"), language, rows)
        != JournalReport::Status::Printed)
        QTest::qFail("not printed", __FILE__, __LINE__);
    return surface.operations();
}

} // namespace

class TestHistoryPrint : public QObject
{
    Q_OBJECT

private slots:
    void correctionLineUnderTheTotal_data();
    void correctionLineUnderTheTotal();
    void appendixListsTheCorrections();
    void rowsOfAnInterval();
    void csvFollowsTheExportRules();
};

void TestHistoryPrint::correctionLineUnderTheTotal_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<ReportRows>("rows");
    QTest::addColumn<QString>("line");
    QTest::newRow("English") << Language::English << ReportRows::PerDay
                             << "Corrections made after entry: 2 (see the history)";
    QTest::newRow("Swedish") << Language::Swedish << ReportRows::PerDay
                             << "Rättelser gjorda i efterhand: 2 (se historiken)";
    QTest::newRow("one row per trip") << Language::English << ReportRows::PerTrip
                                      << "Corrections made after entry: 2 (see the history)";
}

void TestHistoryPrint::correctionLineUnderTheTotal()
{
    QFETCH(Language, language);
    QFETCH(ReportRows, rows);
    QFETCH(QString, line);
    ReportHeader header;
    const QList<Op> plain = printed(header, language, rows);
    header.history = history();
    const QList<Op> corrected = printed(header, language, rows);

    // The December corrections count; the November one, the finding and the start do not.
    const QStringList withLine = texts(corrected);
    QCOMPARE(withLine.count(line), 1);
    // The only difference is the line, just before the signature captions, on the same page.
    QStringList expected = texts(plain);
    // The last match is needed: in Swedish the table heading and the signature caption are both
    // Datum, and the first match would put the expected line above the table.
    const qsizetype signature = expected.lastIndexOf(catalogueText(TextId::ReportDate, language));
    expected.insert(signature, line);
    QCOMPARE(withLine, expected);
    const auto lineOp = std::find_if(
        corrected.cbegin(), corrected.cend(), [&](const Op &op) { return op.kind == Kind::Text && op.text == line; });
    // The count of 1 checked above guarantees that the search found the line, so the iterator may
    // be dereferenced.
    QCOMPARE(lineOp->page, 1);
    QVERIFY(lineOp->to.y() < 14900); // above the signature rule

    // Corrections of other days only: the print is as without a history.
    header.history = { history()[1] };
    // Positions are compared as well as texts, so no gap may be left where the line would have
    // stood.
    QCOMPARE(described(printed(header, language, rows)), described(plain));
}

void TestHistoryPrint::appendixListsTheCorrections()
{
    ReportHeader header;
    header.history = history();
    header.correctionsAppendix = true;
    QStringList page2;
    for (const Op &op : printed(header)) {
        if (op.kind == Kind::Text && op.page == 2)
            page2.append(op.text);
    }
    // Newest first; line breaks of a value on one line; the signature ends the last page.
    const QStringList expected { QStringLiteral("Corrections made after entry"),
        QStringLiteral("2026-12-12 11:30   2026-12-03, trip 2   Deleted"),
        QStringLiteral("Before: 08:00 | 1 | 2 | B | X | Y |  | "),
        QStringLiteral("2026-12-10 10:00   2026-12-02   Changed"), QStringLiteral("Before: 25 Home / Office"),
        QStringLiteral("After: 30 Home"), QStringLiteral("Date"), QStringLiteral("Signature"),
        QStringLiteral("Page 2") };
    // The finding of 11 December is not listed, and the deletion has no After line because its
    // after value is empty.
    QCOMPARE(page2, expected);
}

void TestHistoryPrint::rowsOfAnInterval()
{
    const QList<HistoryRow> rows = historyRows(history(), QDate(2026, 12, 1), QDate(2026, 12, 31), Language::Swedish);
    QStringList shown;
    // The deleted trip's before value holds bars of its own. Its row therefore ends with the
    // value's last bar and space, then the separator in front of an empty after value.
    for (const HistoryRow &row : rows)
        shown.append(QStringList { row.time, row.change, row.entry, row.before, row.after }.join(u'|'));
    // A finding belongs to the interval by its time, a correction by its day.
    QCOMPARE(shown,
        (QStringList { QStringLiteral("2026-12-12 11:30|Borttagen|2026-12-03, resa 2|08:00 | 1 | 2 | B | X | Y |  | |"),
            QStringLiteral("2026-12-11 07:00|Ändrad utanför Rallo Vimsa||senast sparad av Rallo Vimsa 2026-12-10 "
                           "10:00|Dagar, resor eller tiderna då de fördes in stämmer inte längre med historiken."),
            QStringLiteral("2026-12-10 10:00|Ändrad|2026-12-02|25 Home / Office|30 Home") }));
    // Counts the days 19 November and 2 December, so the last day is included. The second was
    // corrected on 10 December, after the interval, which shows that the day decides and not the
    // time of the correction.
    QCOMPARE(correctionCount(history(), QDate(2026, 11, 1), QDate(2026, 12, 2)), 2);
}

void TestHistoryPrint::csvFollowsTheExportRules()
{
    HistoryRow row { QStringLiteral("2026-12-10 10:00"), QStringLiteral("Changed"), QStringLiteral("2026-12-02"),
        QStringLiteral("12,5 \"A\"; B"), QStringLiteral("13 A"), true };
    // A locale with a decimal comma gets semicolons between the fields. The before value holds a
    // semicolon and quotes, so it is quoted and its quotes are doubled, while 13 A stays bare.
    const QByteArray comma = historyCsvBytes({ row }, Language::English, QLocale(QLocale::Swedish, QLocale::Sweden));
    // The bytes start with a UTF-8 byte order mark. The T of Time can follow the last hex escape
    // directly because it is no hex digit; a heading starting with A to F would be swallowed by
    // the escape.
    QCOMPARE(comma,
        "\xEF\xBB\xBFTime;Change;Entry;Before;After\r\n2026-12-10 10:00;Changed;2026-12-02;\"12,5 \"\"A\"\"; B\";13 "
        "A\r\n");
    const QByteArray point = historyCsvBytes({ row }, Language::English, QLocale(QLocale::English));
    // With a decimal point the separator is a comma, and the comma in 12,5 is now itself a reason
    // to quote. The value's own text is not converted to the locale.
    QVERIFY(point.contains(",\"12,5 \"\"A\"\"; B\",13 A\r\n"));
}

// Runs without a GUI application. The moc output is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestHistoryPrint)
#include "tst_historyprint.moc"

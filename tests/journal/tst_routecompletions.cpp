/*
 * Checks how the routes of a journal become a ranked list of completions, with a use count, a last
 * distance and a first line for each entry. Test days are written as short text lines, which
 * dayOf() parses and journalOf() gathers into a journal in the order listed. That order matters,
 * since several rows store days out of date order or twice on one date. The results are then
 * compared as text through ranked(), or looked up by route with find().
 */
#include "journal/journal.h"
#include "journal/routecompletions.h"

#include <QTest>

namespace {

// "yyyy-mm-dd distance route": one day; the route is everything after the second blank.
JournalDay dayOf(const QString &line)
{
    // The search starts at 11, just past the ten-character date and its blank, so it finds the
    // blank after the distance. In "2004-03-20 5 Home-Shop" that is position 12.
    const qsizetype afterDistance = line.indexOf(u' ', 11);
    // A day without a route must still end in its second blank, as in "2004-03-10 1 "; without it
    // indexOf() returns -1.
    Q_ASSERT(line.at(10) == u' ' && afterDistance > 0);
    return JournalDay { qint16(line.left(4).toInt()), qint16(line.mid(5, 2).toInt()), qint16(line.mid(8, 2).toInt()),
        line.mid(11, afterDistance - 11).toDouble(), line.mid(afterDistance + 1) };
}

// A journal holding the days in the order given, as a loaded file would.
Journal journalOf(const QStringList &lines)
{
    QList<JournalDay> days;
    for (const QString &line : lines)
        days.append(dayOf(line));
    Journal journal;
    journal.setDays(days);
    return journal;
}

// The entries as "uses route", in rank order.
QStringList ranked(const RouteCompletions &completions)
{
    QStringList result;
    for (const RouteCompletion &entry : completions.entries())
        result.append(QString::number(entry.uses) + u' ' + entry.route);
    return result;
}

// Gives null when the route is not listed; case and blanks must match exactly. The pointer leads
// into the entries of the completions passed in, so the caller must keep that object alive while
// using it.
const RouteCompletion *find(const RouteCompletions &completions, const QString &route)
{
    for (const RouteCompletion &entry : completions.entries()) {
        if (entry.route == route)
            return &entry;
    }
    return nullptr;
}

} // namespace

class TestRouteCompletions : public QObject
{
    Q_OBJECT

private slots:
    void ranking_data();
    void ranking();
    void lastDistance_data();
    void lastDistance();
    void lineBreakRoutes_data();
    void lineBreakRoutes();
    void emptyJournal();
    void longRoutesLeftOut();
};

// The expected order is by number of uses, then by the newest date of the route, then by which was
// stored first.
void TestRouteCompletions::ranking_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QStringList>("expected");

    // Home-Shop has the newest day, 20 March, but two uses against three, so it comes second.
    QTest::newRow("most used first, however old") << QStringList { "2004-03-20 5 Home-Shop",
        "2004-03-03 5 Office-Depot-Site", "2004-03-02 5 Home-Shop", "2004-03-01 5 Office-Depot-Site",
        "2003-01-01 5 Office-Depot-Site" } << QStringList { "3 Office-Depot-Site", "2 Home-Shop" };
    QTest::newRow("equally used: newest date first") << QStringList { "2004-03-10 1 Depot", "2004-03-09 1 Site",
        "2004-03-08 1 Site", "2004-03-01 1 Depot", "2004-02-01 1 Shop" }
                                                     << QStringList { "2 Depot", "2 Site", "1 Shop" };
    // A hand-edited file may hold its days out of date order: the date decides, not the place.
    QTest::newRow("recency by date, not by place") << QStringList { "2001-01-01 1 Depot", "2003-06-01 1 Site",
        "2002-12-31 1 Shop" } << QStringList { "1 Site", "1 Shop", "1 Depot" };
    // Depot's newest day, in 2005, is stored last. Judging Depot by its first stored day, in 2001,
    // would wrongly put Site ahead.
    QTest::newRow("a route's newest day stored last") << QStringList { "2001-01-01 1 Depot", "2003-01-02 1 Site",
        "2003-01-01 1 Site", "2005-01-01 1 Depot" } << QStringList { "2 Depot", "2 Site" };
    QTest::newRow("equal in both: first stored first")
        << QStringList { "2004-03-10 1 Site", "2004-03-10 1 Depot" } << QStringList { "1 Site", "1 Depot" };
    // Case and a trailing blank make separate routes: depot is used twice, while "Depot" and
    // "Depot " count once each and are ordered by date.
    QTest::newRow("told apart by exact text")
        << QStringList { "2004-03-10 1 Depot", "2004-03-09 1 depot", "2004-03-08 1 Depot ", "2004-03-07 1 depot" }
        << QStringList { "2 depot", "1 Depot", "1 Depot " };
    QTest::newRow("empty and blank routes left out") << QStringList { "2004-03-10 1 ", "2004-03-09 1  ",
        "2004-03-08 1 \n\t\n", "2004-03-07 1 Depot", "2004-03-06 1 " }
                                                     << QStringList { "1 Depot" };
    QTest::newRow("only empty routes") << QStringList { "2004-03-10 1 ", "2004-03-09 -2 " } << QStringList {};
}

void TestRouteCompletions::ranking()
{
    QFETCH(QStringList, days);
    QFETCH(QStringList, expected);
    QCOMPARE(ranked(RouteCompletions(journalOf(days))), expected);
}

// The last distance is that of the route's newest day with a distance of zero or more; negative
// ones are passed over.
void TestRouteCompletions::lastDistance_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<double>("expected"); // of route "Depot"

    QTest::newRow("newest day's") << QStringList { "2004-03-05 20 Depot", "2004-03-04 99 Site", "2004-03-01 10 Depot" }
                                  << 20.0;
    QTest::newRow("day without a distance skipped")
        << QStringList { "2004-03-05 -2 Depot", "2004-03-03 12.5 Depot", "2004-03-01 10 Depot" } << 12.5;
    QTest::newRow("day without a distance skipped, wherever stored")
        << QStringList { "2004-03-01 10 Depot", "2004-03-05 -2 Depot" } << 10.0;
    QTest::newRow("hand-edited negative skipped")
        << QStringList { "2004-03-05 -5 Depot", "2004-03-01 10 Depot" } << 10.0;
    QTest::newRow("zero is a distance") << QStringList { "2004-03-05 0 Depot", "2004-03-01 10 Depot" } << 0.0;
    // A route whose days all lack a distance is still listed, with noDistance as its value.
    QTest::newRow("none given") << QStringList { "2004-03-05 -2 Depot", "2004-03-04 7 Site", "2004-03-01 -2 Depot" }
                                << noDistance;
    QTest::newRow("newest by date, not by place")
        << QStringList { "2004-03-01 10 Depot", "2004-03-09 30 Depot", "2004-03-05 20 Depot" } << 30.0;
    // On equal dates the day stored first wins, so 30 is taken and not 40.
    QTest::newRow("two days of one date: first stored")
        << QStringList { "2004-03-09 30 Depot", "2004-03-09 40 Depot", "2004-03-01 10 Depot" } << 30.0;
    // The 30 belongs to "depot", another route by case. Depot's own newest day has -2, which
    // leaves the 10 of 1 March.
    QTest::newRow("other route's newer distance not taken")
        << QStringList { "2004-03-09 30 depot", "2004-03-08 -2 Depot", "2004-03-01 10 Depot" } << 10.0;
}

void TestRouteCompletions::lastDistance()
{
    QFETCH(QStringList, days);
    QFETCH(double, expected);
    const RouteCompletions completions(journalOf(days));
    const RouteCompletion *entry = find(completions, QStringLiteral("Depot"));
    // Stops the test when the route is missing, before the null pointer would be used.
    QVERIFY(entry);
    QCOMPARE(entry->lastDistance, expected);
}

// The first line is the first one that is not blank, without its line break characters but with
// its own blanks kept. For "\n  \nDepot\nSite\n" two lines are skipped and Depot remains.
void TestRouteCompletions::lineBreakRoutes_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("one line") << "Office-Depot-Site"
                              << "Office-Depot-Site";
    QTest::newRow("two lines") << "Office-Depot\nDepot-Site"
                               << "Office-Depot";
    QTest::newRow("blank lines before") << "\n  \nDepot\nSite\n"
                                        << "Depot";
    QTest::newRow("carriage return") << "Office\r\nDepot"
                                     << "Office";
    QTest::newRow("blanks kept") << "  Office \nDepot"
                                 << "  Office ";
}

void TestRouteCompletions::lineBreakRoutes()
{
    QFETCH(QString, route);
    QFETCH(QString, firstLine);
    const RouteCompletions completions(
        journalOf({ "2004-03-09 30 Home", "2004-03-08 12 " + route, "2004-03-01 10 " + route }));
    // Home and the tested route: its two days must count as one entry, line breaks included.
    QCOMPARE(completions.count(), 2);
    // The tested route leads with two uses, although Home has the newer date. Its last distance is
    // the 12 of 8 March, not the 10 of 1 March.
    const RouteCompletion &entry = completions.entries().front();
    QCOMPARE(entry.route, route);
    QCOMPARE(entry.firstLine, firstLine);
    QCOMPARE(entry.uses, 2);
    QCOMPARE(entry.lastDistance, 12.0);
}

void TestRouteCompletions::emptyJournal()
{
    QVERIFY(RouteCompletions().isEmpty());
    QVERIFY(RouteCompletions(Journal()).isEmpty());
}

// A box that holds at most so many characters is offered no route it could not take.
void TestRouteCompletions::longRoutesLeftOut()
{
    // The limit is inclusive: with 10 allowed, ten characters pass and eleven do not. The longer
    // route is used twice, so it would lead the list if it were not left out.
    const QString fits(10, u'a');
    const QString tooLong(11, u'b');
    const Journal journal = journalOf({ "2004-03-09 1 " + tooLong, "2004-03-08 1 " + tooLong, "2004-03-01 1 " + fits });
    QCOMPARE(ranked(RouteCompletions(journal, 10)), QStringList { "1 " + fits });
    // Without a limit argument the eleven-character route is kept and ranks first.
    QCOMPARE(ranked(RouteCompletions(journal)), (QStringList { "2 " + tooLong, "1 " + fits }));
}

QTEST_GUILESS_MAIN(TestRouteCompletions)
#include "tst_routecompletions.moc"

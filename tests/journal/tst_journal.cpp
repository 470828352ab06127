/*
 * Exercises Journal in two ways: small cases with hand-written results, and a randomized run that
 * applies the same edits to a Journal and to a simple linear model and compares both after each
 * step. The tests share no state, since each one builds its own Journal. What they pin down is
 * store order (newest first when built by add, file order when loaded by setDays), which of
 * several days with one date a call acts on, and when the changed flag is set. Two ways of
 * matching a date run through it: by the three separate fields, or by one combined number, and
 * they differ only for impossible dates.
 */
#include "journal/calendar.h"
#include "journal/journal.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

// Dates of the journal in store order, as "yyyy-mm-dd route".
QStringList storedDays(const Journal &journal)
{
    // The route is appended after formatting, so a percent sign in it would not be read as a
    // format directive.
    QStringList days;
    for (const JournalDay &d : journal.days())
        days.append(QString::asprintf("%04d-%02d-%02d ", d.year, d.month, d.day) + d.route);
    return days;
}

// Adds a day that must be accepted, so it does not suit a full journal. The default distance of 1
// shows up in later comparisons of whole days, such as those in addKeepsNewestFirst.
void add(Journal &journal, qint16 year, qint16 month, qint16 day, const QString &route = QString(), double distance = 1)
{
    QCOMPARE(journal.add(JournalDay { year, month, day, distance, route }), Journal::Status::Ok);
}

// The journal's rules as plain walks over the days in store order, to hold the indexed journal
// against.
struct LinearJournal {
    // Store order, which may be any order: the randomized test fills this list directly and also
    // inserts at arbitrary places.
    QList<JournalDay> days;

    // Folds a date into one number that sorts like the date while month and day have at most two
    // digits: 2004-03-07 gives 20040307. Impossible values spill into the next field, so
    // 2004-02--1 and 2004-01-99 both give 20040199. The arithmetic is done in int, where even the
    // largest qint16 year fits.
    static int key(qint16 year, qint16 month, qint16 day) { return year * 10000 + month * 100 + day; }
    static int key(const JournalDay &d) { return key(d.year, d.month, d.day); }

    // Compares the three fields, not the key, so dates that merely share a key stay distinct. With
    // several days of one date, the first in store order wins. Returns -1 if there is none.
    qsizetype indexOf(qint16 year, qint16 month, qint16 day) const
    {
        for (qsizetype i = 0; i < days.size(); ++i)
            if (days[i].year == year && days[i].month == month && days[i].day == day)
                return i;
        return -1;
    }
    QList<qint16> years() const
    {
        QList<qint16> result;
        for (const JournalDay &d : days)
            if (!result.contains(d.year))
                result.append(d.year);
        return result;
    }
    // Collects months in the order in which they first appear in the store, so days in ascending
    // order yield ascending months.
    QList<qint16> months(qint16 year) const
    {
        QList<qint16> result;
        for (const JournalDay &d : days)
            if (d.year == year && !result.contains(d.month))
                result.append(d.month);
        return result;
    }
    // Walks day numbers downwards instead of the store, so the result is newest first even for an
    // unsorted journal. Each date contributes at most one day, the first stored, and day numbers
    // outside 1 to 31 are never asked for.
    QList<JournalDay> daysOfMonth(qint16 year, qint16 month) const
    {
        QList<JournalDay> result;
        for (qint16 day = 31; day >= 1; --day)
            if (const qsizetype i = indexOf(year, month, day); i >= 0)
                result.append(days[i]);
        return result;
    }
    // Indexed by day number, with entry 0 left false. A day counts as taken if it is stored or if
    // the month is too short to have it, so for an empty April only entry 31 is true.
    std::array<bool, 32> takenDays(qint16 year, qint16 month) const
    {
        std::array<bool, 32> taken {};
        for (qint16 day = 1; day <= 31; ++day)
            taken[size_t(day)] = indexOf(year, month, day) >= 0 || day > Calendar::daysInMonth(year, month);
        return taken;
    }
    // Stops at the first day with a smaller key. Equal keys are passed over, which places a new
    // day behind the older ones of its date. In an unsorted list the first smaller key still
    // decides: 2004-01-01 goes to index 0 of 2003-01-01, 2004-06-01.
    qsizetype insertionIndex(const JournalDay &day) const
    {
        qsizetype i = 0;
        while (i < days.size() && key(days[i]) >= key(day))
            ++i;
        return i;
    }
    // Matches by key, unlike indexOf, so asking for 2004-01-99 may find 2004-02--1 if that is
    // stored first.
    qsizetype indexOfDate(qint16 year, qint16 month, qint16 day) const
    {
        for (qsizetype i = 0; i < days.size(); ++i)
            if (key(days[i]) == key(year, month, day))
                return i;
        return -1;
    }
    void add(const JournalDay &day) { days.insert(insertionIndex(day), day); }
    // Looks the day up by its fields and replaces only distance and route, so position and date
    // stay as they are and the order cannot be disturbed.
    bool update(const JournalDay &day)
    {
        const qsizetype i = indexOf(day.year, day.month, day.day);
        if (i >= 0) {
            days[i].distance = day.distance;
            days[i].route = day.route;
        }
        return i >= 0;
    }
    // Looks the day up by key where update goes by fields. The difference is deliberate in the
    // model, as removeComparesDateKeys expects the same of Journal.
    bool remove(qint16 year, qint16 month, qint16 day)
    {
        const qsizetype i = indexOfDate(year, month, day);
        if (i >= 0)
            days.removeAt(i);
        return i >= 0;
    }
};

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name without that ending.
class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void emptyJournal();
    void addKeepsNewestFirst();
    void sameDateActsOnOlderDay();
    void manyAddsAndRemoves();
    void changedFlag();
    void yearsAndMonthsInOrderOfFirstAppearance();
    void daysOfMonth();
    void updateOfMissingDateDoesNothing();
    void removeDownToEmpty();
    void removeComparesDateKeys();
    void takenDays_data();
    void takenDays();
    void takenDaysSkipsImpossibleDays();
    void fullJournalRefusesAdd();
    void lookUpsMatchLinearWalks_data();
    void lookUpsMatchLinearWalks();
};

void TestJournal::emptyJournal()
{
    Journal journal;
    QVERIFY(journal.years().isEmpty());
    QVERIFY(journal.months(2004).isEmpty());
    QVERIFY(journal.daysOfMonth(2004, 3).isEmpty());
    // A date that is not found yields an empty optional, while update and remove report NotFound,
    // and neither may set the changed flag.
    QCOMPARE(journal.day(2004, 3, 7), std::nullopt);
    QCOMPARE(journal.update(JournalDay { 2004, 3, 7, 1, QStringLiteral("x") }), Journal::Status::NotFound);
    QCOMPARE(journal.remove(2004, 3, 7), Journal::Status::NotFound);
    QVERIFY(!journal.isChanged());
    QCOMPARE(journal.count(), 0);
}

void TestJournal::addKeepsNewestFirst()
{
    Journal journal;
    add(journal, 2004, 3, 10, QStringLiteral("a"));
    QCOMPARE(storedDays(journal), QStringList { QStringLiteral("2004-03-10 a") });
    add(journal, 2004, 3, 1, QStringLiteral("b"));
    add(journal, 2004, 3, 5, QStringLiteral("c"));
    add(journal, 2004, 4, 1, QStringLiteral("d"));
    add(journal, 2003, 12, 31, QStringLiteral("e"));
    // The extra parentheses around the list are needed because the preprocessor would otherwise
    // split the macro's arguments at the commas inside the braces.
    QCOMPARE(storedDays(journal),
        (QStringList { QStringLiteral("2004-04-01 d"), QStringLiteral("2004-03-10 a"), QStringLiteral("2004-03-05 c"),
            QStringLiteral("2004-03-01 b"), QStringLiteral("2003-12-31 e") }));
    QCOMPARE(journal.day(2004, 3, 5), (JournalDay { 2004, 3, 5, 1, QStringLiteral("c") }));

    // A journal in file order (not sorted): the new day goes before the first earlier date.
    journal.setDays({ { 2003, 1, 1, 1, QStringLiteral("old") }, { 2004, 6, 1, 2, QStringLiteral("new") } });
    add(journal, 2004, 1, 1, QStringLiteral("added"));
    QCOMPARE(storedDays(journal),
        (QStringList {
            QStringLiteral("2004-01-01 added"), QStringLiteral("2003-01-01 old"), QStringLiteral("2004-06-01 new") }));
}

void TestJournal::sameDateActsOnOlderDay()
{
    Journal journal;
    add(journal, 2004, 3, 8, QStringLiteral("later"));
    add(journal, 2004, 3, 7, QStringLiteral("older"));
    add(journal, 2004, 3, 6, QStringLiteral("earlier"));
    // The distance of 2 differs from the default, so the comparison after the update can show that
    // this second day was left untouched.
    add(journal, 2004, 3, 7, QStringLiteral("newer"), 2);
    QCOMPARE(storedDays(journal),
        (QStringList { QStringLiteral("2004-03-08 later"), QStringLiteral("2004-03-07 older"),
            QStringLiteral("2004-03-07 newer"), QStringLiteral("2004-03-06 earlier") }));
    QCOMPARE(journal.day(2004, 3, 7)->route, QStringLiteral("older"));
    QCOMPARE(journal.daysOfMonth(2004, 3).at(1).route, QStringLiteral("older"));

    QCOMPARE(journal.update(JournalDay { 2004, 3, 7, 5, QStringLiteral("changed") }), Journal::Status::Ok);
    QCOMPARE(journal.days()[1], (JournalDay { 2004, 3, 7, 5, QStringLiteral("changed") }));
    QCOMPARE(journal.days()[2], (JournalDay { 2004, 3, 7, 2, QStringLiteral("newer") }));

    QCOMPARE(journal.remove(2004, 3, 7), Journal::Status::Ok);
    QCOMPARE(storedDays(journal),
        (QStringList { QStringLiteral("2004-03-08 later"), QStringLiteral("2004-03-07 newer"),
            QStringLiteral("2004-03-06 earlier") }));
}

void TestJournal::manyAddsAndRemoves()
{
    Journal journal;
    // Routes 0 to 27 fill 1 to 28 January, and routes 28 to 40 give 1 to 13 January a second day.
    for (int i = 0; i < 41; ++i)
        add(journal, 2004, 1, qint16(1 + i % 28), QString::number(i));
    QCOMPARE(journal.count(), 41);
    // The first 28 removes take one day from each date; the last two come back to 1 and 2 January
    // and take their second day too. That leaves 41 - 30 = 11 days.
    for (int i = 0; i < 30; ++i)
        QCOMPARE(journal.remove(2004, 1, qint16(1 + i % 28)), Journal::Status::Ok);
    // Each remove takes the older day of its date first: 3 to 13 January keep their newer day.
    QCOMPARE(journal.count(), 11);
    QStringList expected;
    // The second day of a date was added at i = day - 1 + 28, so 13 January carries route 40 and 3
    // January route 30.
    for (int day = 13; day >= 3; --day)
        expected.append(QString::asprintf("2004-01-%02d ", day) + QString::number(day - 1 + 28));
    QCOMPARE(storedDays(journal), expected);

    journal.setDays({});
    QCOMPARE(journal.count(), 0);
    QVERIFY(!journal.isChanged());
}

void TestJournal::changedFlag()
{
    Journal journal;
    add(journal, 2004, 3, 7);
    QVERIFY(journal.isChanged());
    // The flag is cleared before each edit, since otherwise a flag left over from the previous one
    // would hide an edit that fails to set it.
    journal.clearChanged();
    QVERIFY(!journal.isChanged());
    QCOMPARE(journal.update(JournalDay { 2004, 3, 7, 3, QStringLiteral("x") }), Journal::Status::Ok);
    QVERIFY(journal.isChanged());
    journal.clearChanged();
    QCOMPARE(journal.remove(2004, 3, 7), Journal::Status::Ok);
    QVERIFY(journal.isChanged());
    // Loading days clears it; reading changes nothing.
    journal.setDays({ { 2004, 3, 7, 1, QString() } });
    QVERIFY(!journal.isChanged());
    journal.years();
    journal.months(2004);
    journal.daysOfMonth(2004, 3);
    journal.day(2004, 3, 7);
    journal.takenDays(2004, 3);
    QVERIFY(!journal.isChanged());
}

void TestJournal::yearsAndMonthsInOrderOfFirstAppearance()
{
    Journal journal;
    add(journal, 2004, 5, 2);
    add(journal, 2004, 1, 10);
    add(journal, 2003, 12, 30);
    // Added last but stored second, right behind 2 May, so May leads the list of months although
    // 10 January was added before it.
    add(journal, 2004, 5, 1);
    QCOMPARE(journal.years(), (QList<qint16> { 2004, 2003 }));
    QCOMPARE(journal.months(2004), (QList<qint16> { 5, 1 }));
    QCOMPARE(journal.months(2003), QList<qint16> { 12 });
    QVERIFY(journal.months(2002).isEmpty());

    // A journal in file order (not sorted) lists in that order.
    journal.setDays({ { 2003, 1, 1, 1, QStringLiteral("a") }, { 2004, 2, 1, 1, QStringLiteral("b") },
        { 2004, 6, 1, 1, QStringLiteral("c") } });
    QCOMPARE(journal.years(), (QList<qint16> { 2003, 2004 }));
    QCOMPARE(journal.months(2004), (QList<qint16> { 2, 6 }));
}

void TestJournal::daysOfMonth()
{
    Journal journal;
    // Out of order, one date twice, days of other months and years, impossible day numbers.
    journal.setDays(
        { { 2004, 3, 8, noDistance, QStringLiteral("first") }, { 2004, 3, 31, 1000, QStringLiteral("long") },
            { 2004, 4, 2, 1, QStringLiteral("April") }, { 2003, 3, 9, 1, QStringLiteral("2003") },
            { 2004, 3, 8, 5, QStringLiteral("second") }, { 2004, 3, 0, 1, QStringLiteral("day 0") },
            { 2004, 3, 32, 1, QStringLiteral("day 32") }, { 2004, 3, 1, 0, QString() } });
    // Of the two days on 8 March only the first stored is listed, days 0 and 32 are dropped, and a
    // distance of 0 is kept apart from noDistance.
    QCOMPARE(journal.daysOfMonth(2004, 3),
        (QList<JournalDay> { { 2004, 3, 31, 1000, QStringLiteral("long") },
            { 2004, 3, 8, noDistance, QStringLiteral("first") }, { 2004, 3, 1, 0, QString() } }));
    QCOMPARE(journal.daysOfMonth(2004, 4), (QList<JournalDay> { { 2004, 4, 2, 1, QStringLiteral("April") } }));
    QVERIFY(journal.daysOfMonth(2004, 5).isEmpty());
}

void TestJournal::updateOfMissingDateDoesNothing()
{
    Journal journal;
    add(journal, 2004, 3, 7, QStringLiteral("a"));
    journal.clearChanged();
    QCOMPARE(journal.update(JournalDay { 2004, 3, 8, 9, QStringLiteral("b") }), Journal::Status::NotFound);
    QVERIFY(!journal.isChanged());
    QCOMPARE(journal.days(), QList<JournalDay> { (JournalDay { 2004, 3, 7, 1, QStringLiteral("a") }) });
}

void TestJournal::removeDownToEmpty()
{
    Journal journal;
    add(journal, 2004, 3, 8, QStringLiteral("a"));
    add(journal, 2004, 3, 7, QStringLiteral("b"));
    journal.clearChanged();
    QCOMPARE(journal.remove(2004, 3, 9), Journal::Status::NotFound);
    QVERIFY(!journal.isChanged());
    QCOMPARE(journal.remove(2004, 3, 8), Journal::Status::Ok);
    QCOMPARE(storedDays(journal), QStringList { QStringLiteral("2004-03-07 b") });
    QCOMPARE(journal.remove(2004, 3, 7), Journal::Status::Ok);
    QCOMPARE(journal.count(), 0);
    QVERIFY(journal.isChanged());
    QVERIFY(journal.years().isEmpty());
    QCOMPARE(journal.remove(2004, 3, 7), Journal::Status::NotFound);
}

void TestJournal::removeComparesDateKeys()
{
    // Only a hand-edited file holds such dates: 2004-02--1 has the key of 2004-01-99.
    Journal journal;
    journal.setDays({ { 2004, 2, -1, 1, QStringLiteral("a") }, { 2004, 1, 99, 1, QStringLiteral("b") } });
    // The lookup compares fields and finds "b", whereas the remove that follows compares keys and
    // takes "a", the first day with key 20040199.
    QCOMPARE(journal.day(2004, 1, 99)->route, QStringLiteral("b"));
    QCOMPARE(journal.remove(2004, 1, 99), Journal::Status::Ok);
    QCOMPARE(storedDays(journal), QStringList { QStringLiteral("2004-01-99 b") });
}

void TestJournal::takenDays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<int>>("storedDays"); // days stored in that month
    QTest::addColumn<QList<int>>("taken");
    // The taken column lists stored days together with those past the end of the month, in
    // ascending order as the test collects them.
    QTest::newRow("February of a leap year") << 2004 << 2 << QList<int> {} << QList<int> { 30, 31 };
    // 1900 is divisible by 100 but not by 400, so it is no leap year and 29 February counts as
    // taken, unlike in 2000.
    QTest::newRow("February 1900") << 1900 << 2 << QList<int> {} << QList<int> { 29, 30, 31 };
    QTest::newRow("February 2000") << 2000 << 2 << QList<int> {} << QList<int> { 30, 31 };
    QTest::newRow("29 February 2000 taken") << 2000 << 2 << QList<int> { 29 } << QList<int> { 29, 30, 31 };
    QTest::newRow("February 2003") << 2003 << 2 << QList<int> { 1, 28 } << QList<int> { 1, 28, 29, 30, 31 };
    QTest::newRow("April") << 2003 << 4 << QList<int> { 12 } << QList<int> { 12, 31 };
    QTest::newRow("November") << 2003 << 11 << QList<int> {} << QList<int> { 31 };
    QTest::newRow("January") << 2003 << 1 << QList<int> { 1, 31 } << QList<int> { 1, 31 };
}

void TestJournal::takenDays()
{
    QFETCH(int, year);
    QFETCH(int, month);
    // This local variable hides the function storedDays for the rest of the test. The type in
    // QFETCH must be the one given to addColumn.
    QFETCH(QList<int>, storedDays);
    QFETCH(QList<int>, taken);
    Journal journal;
    for (int day : storedDays)
        add(journal, qint16(year), qint16(month), qint16(day));
    // Days of the same month in other years and of other months do not count.
    add(journal, qint16(year + 1), qint16(month), 5);
    // December would step back to November, as month 13 does not exist. No row expects day 5 or 6,
    // so a day leaking in from either neighbour makes the comparison fail.
    add(journal, qint16(year), qint16(month == 12 ? 11 : month + 1), 6);
    const std::array<bool, 32> flags = journal.takenDays(qint16(year), qint16(month));
    QList<int> result;
    // Starts at 0 so that a wrongly set entry 0 shows up in the result as well.
    for (int d = 0; d < 32; ++d) {
        if (flags[size_t(d)])
            result.append(d);
    }
    QCOMPARE(result, taken);
}

void TestJournal::takenDaysSkipsImpossibleDays()
{
    // Only a hand-edited file can hold such days.
    Journal journal;
    journal.setDays({ { 2004, 3, 99, 1, QStringLiteral("a") }, { 2004, 3, -1, 1, QStringLiteral("b") },
        { 2004, 3, 32, 1, QStringLiteral("c") }, { 2004, 3, 0, 1, QStringLiteral("d") } });
    const std::array<bool, 32> flags = journal.takenDays(2004, 3);
    // March has 31 days, so its length marks nothing as taken and any true flag would come from
    // one of the impossible days. Of their numbers, 99, -1 and 32 lie outside the array, while 0
    // is a valid index that must stay false.
    QCOMPARE(std::count(flags.begin(), flags.end(), true), 0);
}

void TestJournal::fullJournalRefusesAdd()
{
    Journal journal;
    // Days past the limit are left out of what is loaded.
    journal.setDays(QList<JournalDay>(Journal::maximumDays + 1, JournalDay { 2004, 1, 1, 1, QString() }));
    QCOMPARE(journal.count(), Journal::maximumDays);
    QVERIFY(!journal.isChanged());

    // The refused day has a date of its own, so the lookup below can tell that nothing of it was
    // stored.
    QCOMPARE(journal.add(JournalDay { 2005, 1, 1, 1, QStringLiteral("one too many") }), Journal::Status::Full);
    QCOMPARE(journal.count(), Journal::maximumDays);
    QVERIFY(!journal.isChanged());
    QCOMPARE(journal.day(2005, 1, 1), std::nullopt);

    // Room again after a remove.
    QCOMPARE(journal.remove(2004, 1, 1), Journal::Status::Ok);
    QCOMPARE(journal.add(JournalDay { 2005, 1, 1, 1, QStringLiteral("fits") }), Journal::Status::Ok);
    // 2005 is later than all the 2004 days, so the accepted day lands at the front.
    QCOMPARE(journal.days().front().route, QStringLiteral("fits"));
    QCOMPARE(journal.count(), Journal::maximumDays);
}

void TestJournal::lookUpsMatchLinearWalks_data()
{
    QTest::addColumn<bool>("loadedInDateOrder");
    QTest::addColumn<bool>("putBackAnywhere"); // insertAt at any place, not only where add would
    QTest::newRow("in date order") << true << false;
    QTest::newRow("out of order") << false << true;
    QTest::newRow("in date order, then out of order") << true << true;
}

void TestJournal::lookUpsMatchLinearWalks()
{
    QFETCH(bool, loadedInDateOrder);
    QFETCH(bool, putBackAnywhere);
    // Few dates, so that dates repeat; impossible months and days as a hand-edited file has
    // them, some sharing a date key (2004-02--1 and 2004-01-99).
    const QList<qint16> years { 2003, 2004 };
    const QList<qint16> monthsUsed { 0, 1, 2, 3, 13 };
    const QList<qint16> daysUsed { -1, 0, 1, 2, 15, 29, 30, 31, 32, 99 };
    // The seed is fixed for each row (1, 2 and 3 in the order listed), so a failure repeats on the
    // next run while the rows still get different sequences.
    QRandomGenerator random(loadedInDateOrder + 2 * putBackAnywhere);
    auto pick = [&random](const QList<qint16> &values) { return values.at(random.bounded(int(values.size()))); };
    // The serial number makes distance and route unique, which lets the comparisons tell apart
    // days that share a date. The values in the braces are evaluated left to right, so the draws
    // for year, month and day come in a fixed order.
    auto randomDay = [&](int serial) {
        return JournalDay { pick(years), pick(monthsUsed), pick(daysUsed), double(serial), QString::number(serial) };
    };

    // Holds the expected state. Every edit below is made here and in the journal, so a new kind of
    // edit has to be applied to both.
    LinearJournal expected;
    for (int i = 0; i < 60; ++i)
        expected.days.append(randomDay(i));
    // Sorts newest first by key, and the stable sort keeps days with equal keys in the order they
    // were generated. In the row that never inserts out of place, the list then stays sorted for
    // the whole run.
    if (loadedInDateOrder)
        std::stable_sort(expected.days.begin(), expected.days.end(),
            [](const JournalDay &a, const JournalDay &b) { return LinearJournal::key(a) > LinearJournal::key(b); });
    Journal journal;
    journal.setDays(expected.days);

    for (int step = 0; step < 1500; ++step) {
        // Now and then the days are loaded again, as they stand.
        if (step % 500 == 499)
            journal.setDays(expected.days);
        const JournalDay day = randomDay(1000 + step);
        // Both indexes are compared before the edit, while the two sides still hold the same days.
        QCOMPARE(journal.insertionIndex(day), expected.insertionIndex(day));
        QCOMPARE(journal.indexOfDate(day.year, day.month, day.day), expected.indexOfDate(day.year, day.month, day.day));
        // Adds get two of the six outcomes. A step inserts at most one day, so the journal can
        // reach 60 + 1500 = 1560 days, and the Ok expected from add and insertAt relies on that
        // being within Journal::maximumDays.
        switch (random.bounded(6)) {
        case 0:
        case 1:
            expected.add(day);
            QCOMPARE(journal.add(day), Journal::Status::Ok);
            break;
        case 2:
            // Both sides are edited inside the comparison itself, which checks only whether they
            // agree that the date exists; the contents are compared after the switch.
            QCOMPARE(journal.update(day) == Journal::Status::Ok, expected.update(day));
            break;
        case 3:
            QCOMPARE(journal.remove(day.year, day.month, day.day) == Journal::Status::Ok,
                expected.remove(day.year, day.month, day.day));
            break;
        case 4: {
            // Undo puts a day back where it was, in date order or not.
            const qsizetype at
                = putBackAnywhere ? random.bounded(int(expected.days.size()) + 1) : expected.insertionIndex(day);
            expected.days.insert(at, day);
            QCOMPARE(journal.insertAt(at, day), Journal::Status::Ok);
            break;
        }
        default:
            // An empty list has no index to draw, so the step then makes no edit.
            if (!expected.days.isEmpty()) {
                const qsizetype at = random.bounded(int(expected.days.size()));
                expected.days.removeAt(at);
                QCOMPARE(journal.removeAt(at), Journal::Status::Ok);
            }
            break;
        }
        QCOMPARE(journal.days(), expected.days);
        QCOMPARE(journal.years(), expected.years());
        for (const qint16 year : years) {
            QCOMPARE(journal.months(year), expected.months(year));
            for (const qint16 month : monthsUsed) {
                QCOMPARE(journal.daysOfMonth(year, month), expected.daysOfMonth(year, month));
                // Months 0 and 13 are left out because the expected flags depend on the length of
                // a real month.
                if (month >= 1 && month <= 12)
                    QCOMPARE(journal.takenDays(year, month), expected.takenDays(year, month));
                for (const qint16 d : daysUsed) {
                    // Looked up by fields, as Journal::day is expected to do. The explicit
                    // optional below gives both branches of the conditional a common type.
                    const qsizetype i = expected.indexOf(year, month, d);
                    QCOMPARE(journal.day(year, month, d),
                        i < 0 ? std::nullopt : std::optional<JournalDay>(expected.days[i]));
                }
            }
        }
    }
}

// Runs the tests without a GUI application. The moc output is included here because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"

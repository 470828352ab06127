#include "journal/journal.h"
#include "journal/journalstatistics.h"

#include <QTest>

#include <cstring>

namespace {

// Days as "yyyy-mm-dd distance route", kept in the order given (a hand-edited file's order).
Journal journalOf(const QStringList &days)
{
    QList<JournalDay> stored;
    for (const QString &text : days) {
        const QStringList parts = text.split(u' ');
        const QStringList date = parts.at(0).split(u'-');
        stored.append({ qint16(date.at(0).toInt()), qint16(date.at(1).toInt()), qint16(date.at(2).toInt()),
            parts.at(1).toDouble(), parts.mid(2).join(u' ') });
    }
    Journal journal;
    journal.setDays(stored);
    return journal;
}

QString number(double value)
{
    return QString::number(value, 'g', 15);
}

// "3 listed, 2 driven, total 137.5, average 68.75, longest 2004-03-07 125"
QString describe(const DistanceSummary &s)
{
    const std::optional<double> average = s.averagePerDay();
    QString text = QStringLiteral("%1 listed, %2 driven, total %3, average %4")
                       .arg(s.daysListed)
                       .arg(s.daysDriven)
                       .arg(number(s.total), average ? number(*average) : QStringLiteral("none"));
    if (s.longest) {
        text += QString::asprintf(", longest %04d-%02d-%02d ", s.longest->year, s.longest->month, s.longest->day)
            + number(s.longest->distance);
    }
    return text;
}

QString label(const StatisticsRow &row)
{
    return row.month == 0 ? QString::number(row.year) : QString::asprintf("%04d-%02d", row.year, row.month);
}

QDate dateOf(const QString &text)
{
    return QDate::fromString(text, Qt::ISODate);
}

// "year 2004", "all", "months <from> <to>", "years <from> <to>"
JournalStatistics query(const Journal &journal, const QString &what)
{
    const QStringList parts = what.split(u' ');
    if (parts.at(0) == u"year")
        return yearStatistics(journal, parts.at(1).toInt());
    if (parts.at(0) == u"all")
        return allYearsStatistics(journal);
    const StatisticsGrouping grouping
        = parts.at(0) == u"years" ? StatisticsGrouping::ByYear : StatisticsGrouping::ByMonth;
    return journalStatistics(journal, dateOf(parts.at(1)), dateOf(parts.at(2)), grouping);
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class TestJournalStatistics : public QObject
{
    Q_OBJECT

private slots:
    void summaries_data();
    void summaries();
    void rowsCoverTheInterval();
    void monthTotalIsTheMainWindowsSum();
};

void TestJournalStatistics::summaries_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("query");
    // The rows that hold a day, and the whole interval.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("whole");

    const QString nothing = QStringLiteral("0 listed, 0 driven, total 0, average none");
    QTest::newRow("empty, a year") << QStringList() << "year 2004" << QStringList() << nothing;
    QTest::newRow("empty, all years") << QStringList() << "all" << QStringList() << nothing;

    const QString one = QStringLiteral("1 listed, 1 driven, total 125, average 125, longest 2004-03-07 125");
    QTest::newRow("one day") << QStringList { "2004-03-07 125 Office" } << "year 2004"
                             << QStringList { "2004-03: " + one } << one;
    QTest::newRow("one day, other year") << QStringList { "2004-03-07 125 Office" } << "year 2003" << QStringList()
                                         << nothing;

    // A day entered without a distance is listed, but neither driven nor summed.
    QTest::newRow("day without a distance")
        << QStringList { "2004-03-08 -2 Office", "2004-03-07 12.5 Depot", "2004-03-01 1000 Far" } << "year 2004"
        << QStringList { "2004-03: 3 listed, 2 driven, total 1012.5, average 506.25, longest 2004-03-01 1000" }
        << "3 listed, 2 driven, total 1012.5, average 506.25, longest 2004-03-01 1000";
    QTest::newRow("only days without a distance")
        << QStringList { "2004-03-08 -2 Office", "2004-02-01 -2" } << "year 2004"
        << QStringList { "2004-02: 1 listed, 0 driven, total 0, average none",
               "2004-03: 1 listed, 0 driven, total 0, average none" }
        << "2 listed, 0 driven, total 0, average none";

    // No negative value is summed, whatever a hand-edited file holds; -1 without a route is no
    // day at all, with a route it is listed. A distance of 0 is a day driven.
    QTest::newRow("negative markers")
        << QStringList { "2004-05-06 -2 A", "2004-05-05 -1 B", "2004-05-04 -1", "2004-05-03 -7.5 C", "2004-05-02 0",
               "2004-05-01 3 D" }
        << "year 2004" << QStringList { "2004-05: 5 listed, 2 driven, total 3, average 1.5, longest 2004-05-01 3" }
        << "5 listed, 2 driven, total 3, average 1.5, longest 2004-05-01 3";
    QTest::newRow("only a zero day")
        << QStringList { "2004-05-02 0" } << "all"
        << QStringList { "2004: 1 listed, 1 driven, total 0, average 0, longest 2004-05-02 0" }
        << "1 listed, 1 driven, total 0, average 0, longest 2004-05-02 0";

    const QStringList newYear { "2004-01-03 1 out", "2004-01-02 20 b", "2004-01-01 10 a", "2003-12-31 30 c",
        "2003-12-30 5 d", "2003-12-29 100 out" };
    QTest::newRow("year boundary by month")
        << newYear << "months 2003-12-30 2004-01-02"
        << QStringList { "2003-12: 2 listed, 2 driven, total 35, average 17.5, longest 2003-12-31 30",
               "2004-01: 2 listed, 2 driven, total 30, average 15, longest 2004-01-02 20" }
        << "4 listed, 4 driven, total 65, average 16.25, longest 2003-12-31 30";
    QTest::newRow("year boundary by year")
        << newYear << "years 2003-12-30 2004-01-02"
        << QStringList { "2003: 2 listed, 2 driven, total 35, average 17.5, longest 2003-12-31 30",
               "2004: 2 listed, 2 driven, total 30, average 15, longest 2004-01-02 20" }
        << "4 listed, 4 driven, total 65, average 16.25, longest 2003-12-31 30";
    QTest::newRow("all years")
        << (newYear + QStringList { "2001-06-01 7 early" }) << "all"
        << QStringList { "2001: 1 listed, 1 driven, total 7, average 7, longest 2001-06-01 7",
               "2003: 3 listed, 3 driven, total 135, average 45, longest 2003-12-29 100",
               "2004: 3 listed, 3 driven, total 31, average 10.3333333333333, longest 2004-01-02 20" }
        << "7 listed, 7 driven, total 173, average 24.7142857142857, longest 2003-12-29 100";
    QTest::newRow("part of a month")
        << QStringList { "2004-03-21 1", "2004-03-20 2", "2004-03-10 4", "2004-03-09 8" }
        << "months 2004-03-10 2004-03-20"
        << QStringList { "2004-03: 2 listed, 2 driven, total 6, average 3, longest 2004-03-10 4" }
        << "2 listed, 2 driven, total 6, average 3, longest 2004-03-10 4";

    // A hand-edited file out of order with a date twice: the first day stored for a date counts,
    // as the main window lists it, also when that one has no distance.
    QTest::newRow("unsorted, a date twice")
        << QStringList { "2004-03-07 10 first", "2003-01-01 5 old", "2004-03-07 99 second", "2004-03-01 1 x",
               "2004-03-02 -2 none", "2004-03-02 50 later copy" }
        << "all"
        << QStringList { "2003: 1 listed, 1 driven, total 5, average 5, longest 2003-01-01 5",
               "2004: 3 listed, 2 driven, total 11, average 5.5, longest 2004-03-07 10" }
        << "4 listed, 3 driven, total 16, average 5.33333333333333, longest 2004-03-07 10";
    // The first stored copy is no day (-1 without a route): the date is not listed at all.
    QTest::newRow("first copy is no day")
        << QStringList { "2004-03-07 -1", "2004-03-07 99 second" } << "year 2004" << QStringList() << nothing;

    QTest::newRow("longest: earliest of equals")
        << QStringList { "2004-04-02 50", "2004-03-20 50", "2004-03-05 50", "2004-03-06 49" } << "year 2004"
        << QStringList { "2004-03: 3 listed, 3 driven, total 149, average 49.6666666666667, longest 2004-03-05 50",
               "2004-04: 1 listed, 1 driven, total 50, average 50, longest 2004-04-02 50" }
        << "4 listed, 4 driven, total 199, average 49.75, longest 2004-03-05 50";

    // The main window lists 31 April under April; month 13, day 0 and day 32 belong to no month row.
    QTest::newRow("impossible dates")
        << QStringList { "2004-13-01 7", "2004-04-31 3", "2004-04-00 5", "2004-04-32 9", "2004-00-10 2" } << "year 2004"
        << QStringList { "2004-04: 1 listed, 1 driven, total 3, average 3, longest 2004-04-31 3" }
        << "1 listed, 1 driven, total 3, average 3, longest 2004-04-31 3";
    QTest::newRow("from after to") << QStringList { "2004-03-07 125" } << "months 2004-03-08 2004-03-07"
                                   << QStringList() << nothing;
}

void TestJournalStatistics::summaries()
{
    QFETCH(QStringList, days);
    QFETCH(QString, query);
    QFETCH(QStringList, rows);
    QFETCH(QString, whole);

    const JournalStatistics statistics = ::query(journalOf(days), query);
    QStringList described;
    for (const StatisticsRow &row : statistics.rows) {
        if (row.summary.daysListed > 0)
            described.append(label(row) + u": " + describe(row.summary));
    }
    QCOMPARE(described, rows);
    QCOMPARE(describe(statistics.whole), whole);
}

void TestJournalStatistics::rowsCoverTheInterval()
{
    const Journal journal = journalOf({ "2005-02-01 4", "2003-11-15 2" });

    // A year has its twelve months, also without a day.
    const JournalStatistics year = yearStatistics(journal, 2004);
    QCOMPARE(year.rows.size(), 12);
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(int(year.rows.at(i).year), 2004);
        QCOMPARE(int(year.rows.at(i).month), i + 1);
        QCOMPARE(year.rows.at(i).summary.daysListed, 0);
    }

    const JournalStatistics months
        = journalStatistics(journal, QDate(2003, 11, 20), QDate(2005, 2, 1), StatisticsGrouping::ByMonth);
    QCOMPARE(months.rows.size(), 16);
    QCOMPARE(label(months.rows.front()), QStringLiteral("2003-11"));
    QCOMPARE(months.rows.front().summary.daysListed, 0); // the 15th lies before the interval
    QCOMPARE(label(months.rows.back()), QStringLiteral("2005-02"));
    QCOMPARE(months.rows.back().summary.total, 4.0);

    const JournalStatistics years
        = journalStatistics(journal, QDate(2003, 1, 1), QDate(2005, 12, 31), StatisticsGrouping::ByYear);
    QStringList labels;
    for (const StatisticsRow &row : years.rows)
        labels.append(label(row));
    QCOMPARE(labels, (QStringList { "2003", "2004", "2005" }));

    // All years lists only the years that hold a day.
    labels.clear();
    for (const StatisticsRow &row : allYearsStatistics(journal).rows)
        labels.append(label(row));
    QCOMPARE(labels, (QStringList { "2003", "2005" }));
}

void TestJournalStatistics::monthTotalIsTheMainWindowsSum()
{
    // Added from the 3rd down, as the main window lists them, 0.3 + 0.2 + 0.1 is 0.6; from the
    // 1st up it is 0.6000000000000001. The amount and the rounding of the total depend on it.
    const Journal journal = journalOf({ "2004-03-01 0.1", "2004-03-02 0.2", "2004-03-03 0.3", "2004-04-01 0.7" });
    double listed = 0;
    for (const JournalDay &day : journal.daysOfMonth(2004, 3))
        listed += day.distance;
    QVERIFY(sameBits(listed, 0.6));

    const JournalStatistics year = yearStatistics(journal, 2004);
    QVERIFY(sameBits(year.rows.at(2).summary.total, listed));
    QVERIFY(sameBits(allYearsStatistics(journal).rows.at(0).summary.total, listed + 0.7));
    QVERIFY(sameBits(year.whole.total, listed + 0.7));
}

QTEST_GUILESS_MAIN(TestJournalStatistics)
#include "tst_journalstatistics.moc"

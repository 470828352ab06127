#include "common/testsupport.h"

#include "journal/datainterface.h"
#include "journal/journalstate.h"
#include "texts/catalogue.h"

#include <QTest>

using namespace DataInterface;

namespace {

QList<DayRecord> storedRecords()
{
    const detail::Store &s = detail::store();
    return QList<DayRecord>(s.records.begin(), s.records.begin() + s.count);
}

// Dates of the store, newest first, as "yyyy-mm-dd route".
QStringList storedDays()
{
    QStringList days;
    for (const DayRecord &r : storedRecords())
        days.append(QString::asprintf("%04d-%02d-%02d ", r.aret, r.manad, r.dag) + r.stracka);
    return days;
}

void add(qint16 year, qint16 month, qint16 day, const QString &route = QString(), double km = 1)
{
    QVERIFY(addDay(year, month, day, km, route));
}

} // namespace

class tst_DataInterface : public QObject
{
    Q_OBJECT

private slots:
    void emptyStore();
    void addKeepsNewestFirst();
    void sameDateActsOnOlderRecord();
    void capacityDoubles();
    void changedFlag();
    void yearsAndMonthsInOrderOfFirstAppearance();
    void updateOfMissingDateDoesNothing();
    void deleteLastRecordClearsSlot();
    void takenDays_data();
    void takenDays();
    void takenDaysSkipsImpossibleDays();
    void fullStoreRefusesAdd();
};

void tst_DataInterface::emptyStore()
{
    TestEnvironment env;
    MessageRecorder messages;
    QVERIFY(getYears().isEmpty());
    QVERIFY(getMonths(2004).isEmpty());
    QCOMPARE(getDayRecord(2004, 3, 7), (DayRecord{0, 0, 0, -1, QString()}));
    QVERIFY(messages.texts().isEmpty());
    deleteDay(2004, 3, 7);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("not found")});
    QCOMPARE(messages.requests().front().buttons, QList<Messages::Button>{Messages::Button::Ok});
    QVERIFY(!isChanged());
    QCOMPARE(count(), 0);
    QCOMPARE(capacity(), initialCapacity);
}

void tst_DataInterface::addKeepsNewestFirst()
{
    TestEnvironment env;
    add(2004, 3, 10, QStringLiteral("a"));
    QCOMPARE(storedDays(), QStringList{QStringLiteral("2004-03-10 a")});
    add(2004, 3, 1, QStringLiteral("b"));
    add(2004, 3, 5, QStringLiteral("c"));
    add(2004, 4, 1, QStringLiteral("d"));
    add(2003, 12, 31, QStringLiteral("e"));
    QCOMPARE(storedDays(), (QStringList{QStringLiteral("2004-04-01 d"), QStringLiteral("2004-03-10 a"),
                                        QStringLiteral("2004-03-05 c"), QStringLiteral("2004-03-01 b"), QStringLiteral("2003-12-31 e")}));
    QCOMPARE(getDayRecord(2004, 3, 5), (DayRecord{2004, 3, 5, 1, QStringLiteral("c")}));
}

void tst_DataInterface::sameDateActsOnOlderRecord()
{
    TestEnvironment env;
    MessageRecorder messages;
    add(2004, 3, 8, QStringLiteral("later"));
    add(2004, 3, 7, QStringLiteral("older"));
    add(2004, 3, 6, QStringLiteral("earlier"));
    add(2004, 3, 7, QStringLiteral("newer"), 2);
    QCOMPARE(storedDays(), (QStringList{QStringLiteral("2004-03-08 later"), QStringLiteral("2004-03-07 older"),
                                        QStringLiteral("2004-03-07 newer"), QStringLiteral("2004-03-06 earlier")}));
    QCOMPARE(getDayRecord(2004, 3, 7).stracka, QStringLiteral("older"));

    updateDay(2004, 3, 7, 5, QStringLiteral("changed"));
    QCOMPARE(storedRecords()[1], (DayRecord{2004, 3, 7, 5, QStringLiteral("changed")}));
    QCOMPARE(storedRecords()[2], (DayRecord{2004, 3, 7, 2, QStringLiteral("newer")}));

    deleteDay(2004, 3, 7);
    QCOMPARE(storedDays(), (QStringList{QStringLiteral("2004-03-08 later"), QStringLiteral("2004-03-07 newer"),
                                        QStringLiteral("2004-03-06 earlier")}));
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataInterface::capacityDoubles()
{
    TestEnvironment env;
    MessageRecorder messages;
    QList<qint16> capacities;
    for (int i = 0; i < 41; ++i) {
        add(2004, 1, qint16(1 + i % 28));
        capacities.append(capacity());
    }
    QCOMPARE(capacities[9], qint16(10));
    QCOMPARE(capacities[10], qint16(20));
    QCOMPARE(capacities[19], qint16(20));
    QCOMPARE(capacities[20], qint16(40));
    QCOMPARE(capacities[40], qint16(80));
    // Deleting never shrinks; emptying brings it back to 10.
    for (int i = 0; i < 30; ++i)
        deleteDay(2004, 1, qint16(1 + i % 28));
    QCOMPARE(count(), 11);
    QCOMPARE(capacity(), qint16(80));
    emptyJournal();
    QCOMPARE(capacity(), initialCapacity);
    QCOMPARE(count(), 0);
    QVERIFY(!isChanged());
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataInterface::changedFlag()
{
    TestEnvironment env;
    add(2004, 3, 7);
    QVERIFY(isChanged());
    clearChanged();
    QVERIFY(!isChanged());
    updateDay(2004, 3, 7, 3, QStringLiteral("x"));
    QVERIFY(isChanged());
    clearChanged();
    deleteDay(2004, 3, 7);
    QVERIFY(isChanged());
    // Reading changes nothing.
    clearChanged();
    getYears();
    getMonths(2004);
    getDayRecord(2004, 3, 7);
    getTakenDays(2004, 3);
    QVERIFY(!isChanged());
}

void tst_DataInterface::yearsAndMonthsInOrderOfFirstAppearance()
{
    TestEnvironment env;
    add(2004, 5, 2);
    add(2004, 1, 10);
    add(2003, 12, 30);
    add(2004, 5, 1);
    QCOMPARE(getYears(), (QList<qint16>{2004, 2003}));
    QCOMPARE(getMonths(2004), (QList<qint16>{5, 1}));
    QCOMPARE(getMonths(2003), QList<qint16>{12});
    QVERIFY(getMonths(2002).isEmpty());

    // A store in file order (not sorted) lists in that order.
    emptyJournal();
    QVERIFY(parseJournalLine(QStringLiteral("2003-01-01      1 a")));
    QVERIFY(parseJournalLine(QStringLiteral("2004-02-01      1 b")));
    QVERIFY(parseJournalLine(QStringLiteral("2004-06-01      1 c")));
    QCOMPARE(getYears(), (QList<qint16>{2003, 2004}));
    QCOMPARE(getMonths(2004), (QList<qint16>{2, 6}));
}

void tst_DataInterface::updateOfMissingDateDoesNothing()
{
    TestEnvironment env;
    MessageRecorder messages;
    add(2004, 3, 7, QStringLiteral("a"));
    clearChanged();
    updateDay(2004, 3, 8, 9, QStringLiteral("b"));
    QVERIFY(!isChanged());
    QCOMPARE(storedRecords(), QList<DayRecord>{(DayRecord{2004, 3, 7, 1, QStringLiteral("a")})});
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataInterface::deleteLastRecordClearsSlot()
{
    TestEnvironment env;
    MessageRecorder messages;
    add(2004, 3, 8, QStringLiteral("a"));
    add(2004, 3, 7, QStringLiteral("b"));
    clearChanged();
    deleteDay(2004, 3, 8);
    QCOMPARE(storedDays(), QStringList{QStringLiteral("2004-03-07 b")});
    QCOMPARE(detail::store().records[1], DayRecord{});
    deleteDay(2004, 3, 7);
    QCOMPARE(count(), 0);
    QVERIFY(isChanged());
    QCOMPARE(detail::store().records[0], DayRecord{});
    QVERIFY(getYears().isEmpty());
    QVERIFY(messages.texts().isEmpty());
}

void tst_DataInterface::takenDays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<int>>("recordDays"); // days with a record in that month
    QTest::addColumn<QList<int>>("taken");
    QTest::newRow("February of a leap year") << 2004 << 2 << QList<int>{} << QList<int>{30, 31};
    QTest::newRow("February 1900") << 1900 << 2 << QList<int>{} << QList<int>{29, 30, 31};
    QTest::newRow("February 2000") << 2000 << 2 << QList<int>{} << QList<int>{30, 31};
    QTest::newRow("29 February 2000 taken") << 2000 << 2 << QList<int>{29} << QList<int>{29, 30, 31};
    QTest::newRow("February 2003") << 2003 << 2 << QList<int>{1, 28} << QList<int>{1, 28, 29, 30, 31};
    QTest::newRow("April") << 2003 << 4 << QList<int>{12} << QList<int>{12, 31};
    QTest::newRow("November") << 2003 << 11 << QList<int>{} << QList<int>{31};
    QTest::newRow("January") << 2003 << 1 << QList<int>{1, 31} << QList<int>{1, 31};
}

void tst_DataInterface::takenDays()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QList<int>, recordDays);
    QFETCH(QList<int>, taken);
    TestEnvironment env;
    for (int day : recordDays)
        add(qint16(year), qint16(month), qint16(day));
    // Records of the same month in other years and of other months do not count.
    add(qint16(year + 1), qint16(month), 5);
    add(qint16(year), qint16(month == 12 ? 11 : month + 1), 6);
    const std::array<bool, 32> flags = getTakenDays(qint16(year), qint16(month));
    QList<int> result;
    for (int d = 0; d < 32; ++d) {
        if (flags[static_cast<size_t>(d)])
            result.append(d);
    }
    QCOMPARE(result, taken);
}

void tst_DataInterface::takenDaysSkipsImpossibleDays()
{
    TestEnvironment env;
    // Only a hand-edited file can hold such days.
    for (const char *line : {"2004-03-99      1 a", "2004-03--1      1 b", "2004-03-32      1 c", "2004-03-00      1 d"})
        QVERIFY(parseJournalLine(QLatin1String(line)));
    const std::array<bool, 32> flags = getTakenDays(2004, 3);
    QCOMPARE(std::count(flags.begin(), flags.end(), true), 0);
}

void tst_DataInterface::fullStoreRefusesAdd()
{
    TestEnvironment env;
    MessageRecorder messages;
    for (int i = 0; i < maximumRecords; ++i)
        QVERIFY(detail::appendRecord(DayRecord{2004, 1, 1, 1, QString()}));
    QCOMPARE(capacity(), maximumRecords);
    QVERIFY(!detail::appendRecord(DayRecord{}));
    QVERIFY(!isChanged());

    QVERIFY(!addDay(2005, 1, 1, 1, QStringLiteral("one too many")));
    QCOMPARE(messages.texts(), QStringList { catalogueText(TextId::JournalFull, Language::English) });
    QCOMPARE(count(), maximumRecords);
    QCOMPARE(capacity(), maximumRecords);
    QVERIFY(!isChanged());
    QCOMPARE(getDayRecord(2005, 1, 1), DayRecord{});

    // Room again after a delete.
    messages.clear();
    deleteDay(2004, 1, 1);
    QVERIFY(addDay(2005, 1, 1, 1, QStringLiteral("fits")));
    QCOMPARE(storedRecords().front().stracka, QStringLiteral("fits"));
    QVERIFY(messages.texts().isEmpty());
}

QTEST_GUILESS_MAIN(tst_DataInterface)
#include "tst_datainterface.moc"

/*
 * Checks a three-way merge of journals: a date changed on one side is taken from that side, a date
 * changed alike on both is taken once, and one changed differently is a conflict that a choice
 * settles. Journals are written as short texts, which daysOf and tripOf turn into days for
 * mergeJournals; the result is turned back into text by describe and tripText, so a failing row
 * shows readable days. Rows in the functions ending in _data feed the test of the same name, one
 * run per row. The remaining tests build a single larger case each, the last one going through the
 * bytes of a journal file.
 */
#include "journal/journalfile.h"
#include "journal/journalmerge.h"

#include <QTest>

namespace {

// A trip as "[hh:mm ]start-end[ from>to]", readings in km.
Trip tripOf(const QString &text)
{
    // Skipping empty parts drops the blank that follows a comma in a trip list, so " 13:00
    // 200-210" still has its time as the first part.
    QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    Trip trip;
    // Only a time contains a colon. Without one, start keeps its default value, which tripText
    // takes as no time and leaves out.
    if (parts.constFirst().contains(u':'))
        trip.start = QTime::fromString(parts.takeFirst(), QStringLiteral("hh:mm"));
    // Taking the time and then the readings off the front leaves parts either empty or holding
    // just the places, which the choice of default places below relies on.
    const QStringList readings = parts.takeFirst().split(u'-');
    // The results are dereferenced unchecked, so a row must hold two readings that parseReading
    // accepts, joined by one hyphen.
    trip.startReading = *parseReading(readings.at(0));
    trip.endReading = *parseReading(readings.at(1));
    // "07:30 100-112" thus means a trip from Home to Office. Places that are given must be a
    // single word each, since the text was split at blanks, with ">" between them.
    const QStringList places = parts.isEmpty() ? QStringList { QStringLiteral("Home"), QStringLiteral("Office") }
                                               : parts.constFirst().split(u'>');
    trip.from = places.at(0);
    trip.to = places.at(1);
    return trip;
}

// Days of 2026 as "mm-dd distance route" or "mm-dd = [trip, trip]" (the trips' sum and summary
// in km, as the program stores them), separated by "|", kept in the order given.
QList<JournalDay> daysOf(const QString &text)
{
    QList<JournalDay> days;
    // Empty parts are skipped so that a row can leave a journal or a date out: "" followed by
    // "|12-01 5 Shop" yields one day, not an empty one before it.
    for (const QString &part : text.split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype bracket = part.indexOf(u'[');
        // For a day without a bracket the index is -1, and left() with a negative length returns
        // the whole text, so both notations give the date as head 0 and the distance or "=" as
        // head 1.
        const QStringList head = part.left(bracket).split(u' ', Qt::SkipEmptyParts);
        const QStringList date = head.at(0).split(u'-');
        JournalDay day { 2026, qint16(date.at(0).toInt()), qint16(date.at(1).toInt()), 0, {} };
        if (bracket >= 0) {
            // The length leaves out both brackets: in "12-16 = [07:30 100-112]" they stand at 8
            // and 22, which gives 22 - 8 - 1 = 13 characters.
            const QString trips = part.mid(bracket + 1, part.indexOf(u']') - bracket - 1);
            for (const QString &trip : trips.split(u',', Qt::SkipEmptyParts))
                day.trips.append(tripOf(trip));
        }
        // Distance and route are computed from the trips just read, so a row can't state a sum
        // that disagrees with them. The trips of tripDay, 100-112 and 200-210, give 12 + 10 = 22.
        if (head.at(1) == u"=") {
            day.distance = tripsDistance(day.trips, DistanceUnit::Kilometre);
            day.route = tripsRoute(day.trips);
        } else {
            day.distance = head.at(1).toDouble();
            // value() gives an empty route where none is written, while at() would be out of
            // range. A route is one word here; further words are ignored.
            day.route = head.value(2);
        }
        days.append(day);
    }
    return days;
}

// Both places are written out even when the row relied on the defaults. The blank after the time
// is part of the time format, so a trip without a time starts directly with its readings.
QString tripText(const Trip &trip)
{
    return (trip.start.isValid() ? trip.start.toString(QStringLiteral("hh:mm ")) : QString())
        + readingText(trip.startReading) + u'-' + readingText(trip.endReading) + u' ' + trip.from.text() + u'>'
        + trip.to.text();
}

// The days in the notation of daysOf, with the route spelled out.
QString describe(const QList<JournalDay> &days)
{
    QStringList texts;
    for (const JournalDay &day : days) {
        // The route's line breaks become slashes to keep a day on one line of a failure message.
        // This text is for comparing only: daysOf could not read the days with trips back, as it
        // expects "=" where the distance stands here.
        QString text = QString::asprintf("%02d-%02d ", day.month, day.day) + QString::number(day.distance) + u' '
            + QString(day.route).replace(u'\n', u'/');
        if (!day.trips.isEmpty()) {
            QStringList trips;
            for (const Trip &trip : day.trips)
                trips.append(tripText(trip));
            text += u" [" + trips.join(QStringLiteral(", ")) + u']';
        }
        texts.append(text);
    }
    return texts.join(QStringLiteral(" | "));
}

// The dates appear in the order of merge.conflicts(), which is also the order in which choices are
// passed to days(). No conflict gives an empty string.
QString conflictDates(const JournalMerge &merge)
{
    QStringList dates;
    for (const DayConflict &conflict : merge.conflicts())
        dates.append(QString::asprintf("%02d-%02d", conflict.date.month, conflict.date.day));
    return dates.join(u' ');
}

// A day of 2026-12-16 with trips, and its versions on each side.
const QString tripDay = QStringLiteral("12-16 = [07:30 100-112, 13:00 200-210 Office>Depot]");

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot ending in
// _data first to fill the table for its partner. A new test therefore needs its declaration here,
// and a matching name if it has rows.
class TestJournalMerge : public QObject
{
    Q_OBJECT

private slots:
    void combinations_data();
    void combinations();
    void choices_data();
    void choices();
    void tripsMerged_data();
    void tripsMerged();
    void manyDatesInDateOrder();
    void dateHeldTwice_data();
    void dateHeldTwice();
    void previousVersionMergedWithNow();
};

void TestJournalMerge::combinations_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged"); // with our version where a date is in conflict
    QTest::addColumn<QString>("conflicts");
    QTest::addColumn<QString>("taken"); // added, changed, removed on their side

    const QString day = QStringLiteral("12-16 25 Office");
    const QString changed = QStringLiteral("12-16 30 Depot");
    const QString other = QStringLiteral("12-16 40 Airport");
    // A day nobody touches, so that each row also shows the other dates pass through.
    const QString kept = QStringLiteral("|12-01 5 Shop");
    // The untouched day goes behind the day of the row in all four journals. An empty argument
    // then gives a text that starts with "|", which combinations() uses to tell whether a side
    // holds 12-16.
    auto row = [&](const char *name, const QString &base, const QString &ours, const QString &theirs,
                   const QString &merged, const QString &conflicts, const QString &taken) {
        QTest::newRow(name) << base + kept << ours + kept << theirs + kept << merged + kept << conflicts << taken;
    };

    // A day of the base.
    row("left, left", day, day, day, day, "", "0 0 0");
    row("changed, left", day, changed, day, changed, "", "0 0 0");
    // Taken counts what comes from their side only; a change of ours, as in the row before, or one
    // made alike on both sides, as in the next, leaves it at zero.
    row("left, changed", day, day, changed, changed, "", "0 1 0");
    row("changed alike", day, changed, changed, changed, "", "0 0 0");
    // A date in conflict is counted under conflicts and not as taken, even though their version
    // differs from the base too.
    row("changed differently", day, changed, other, changed, "12-16", "0 0 0");
    row("removed, left", day, "", day, "", "", "0 0 0");
    row("left, removed", day, day, "", "", "", "0 0 1");
    row("removed on both", day, "", "", "", "", "0 0 0");
    // Our version of a conflict can also be the absence of the day: the merged journal lacks the
    // 16th until a choice brings their version in.
    row("removed, changed", day, "", changed, "", "12-16", "0 0 0");
    row("changed, removed", day, changed, "", changed, "12-16", "0 0 0");
    // A day the base does not hold.
    row("added, absent", "", changed, "", changed, "", "0 0 0");
    row("absent, added", "", "", changed, changed, "", "1 0 0");
    row("added alike", "", changed, changed, changed, "", "0 0 0");
    row("added differently", "", changed, other, changed, "12-16", "0 0 0");

    // The trips of a day of the base: 07:30 100-112 and 13:00 200-210.
    const QString tripAdded
        = QStringLiteral("12-16 = [07:30 100-112, 13:00 200-210 Office>Depot, 16:00 210-230 Depot>Home]");
    const QString otherTripAdded
        = QStringLiteral("12-16 = [07:30 100-112, 13:00 200-210 Office>Depot, 18:00 300-301 Home>Shop]");
    const QString tripChanged = QStringLiteral("12-16 = [07:30 100-114, 13:00 200-210 Office>Depot]");
    const QString tripRemoved = QStringLiteral("12-16 = [07:30 100-112]");
    row("trip added, left", tripDay, tripAdded, tripDay, tripAdded, "", "0 0 0");
    // A trip added to an existing day counts as a changed day, not an added one. The same holds
    // for a removed trip below.
    row("trip left, added", tripDay, tripDay, tripAdded, tripAdded, "", "0 1 0");
    row("trip added alike", tripDay, tripAdded, tripAdded, tripAdded, "", "0 0 0");
    row("trips added differently", tripDay, tripAdded, otherTripAdded, tripAdded, "12-16", "0 0 0");
    row("trip left, changed", tripDay, tripDay, tripChanged, tripChanged, "", "0 1 0");
    row("trip changed alike", tripDay, tripChanged, tripChanged, tripChanged, "", "0 0 0");
    // The sides touch different trips, yet the date is still a conflict: when both changed a day
    // with trips in different ways, the merge asks instead of combining the trips by itself.
    row("trip changed, other removed", tripDay, tripChanged, tripRemoved, tripChanged, "12-16", "0 0 0");
    row("trip left, removed", tripDay, tripDay, tripRemoved, tripRemoved, "", "0 1 0");
    row("trip removed alike", tripDay, tripRemoved, tripRemoved, tripRemoved, "", "0 0 0");
    row("trip added, day removed", tripDay, tripAdded, "", tripAdded, "12-16", "0 0 0");
}

void TestJournalMerge::combinations()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);
    QFETCH(QString, conflicts);
    QFETCH(QString, taken);

    const JournalMerge merge = mergeJournals(daysOf(base), daysOf(ours), daysOf(theirs));
    // The expected text goes through daysOf and describe as well, so default places, computed sums
    // and spelled-out routes come out the same on both sides of the comparison.
    QCOMPARE(describe(merge.days()), describe(daysOf(merged)));
    QCOMPARE(conflictDates(merge), conflicts);
    QCOMPARE(u"%1 %2 %3"_qs.arg(merge.added()).arg(merge.changed()).arg(merge.removed()), taken);
    // The merge may report that our journal stays as it is only if there is neither a conflict nor
    // anything taken from their side. "changed alike" is such a case, although both differ from
    // the base.
    QCOMPARE(merge.keepsOurs(), conflicts.isEmpty() && taken == u"0 0 0");
    for (const DayConflict &conflict : merge.conflicts()) {
        // The 16th is written first in a row, so mid(0, 1) picks it and leaves out the untouched
        // day. A side that lacks the date must give an empty list, which mid(0, 0) stands for.
        QCOMPARE(conflict.base, daysOf(base).mid(0, base.startsWith(u"12-16") ? 1 : 0));
        QCOMPARE(conflict.ours, daysOf(ours).mid(0, ours.startsWith(u"12-16") ? 1 : 0));
        QCOMPARE(conflict.theirs, daysOf(theirs).mid(0, theirs.startsWith(u"12-16") ? 1 : 0));
    }
}

void TestJournalMerge::choices_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<bool>("canKeepBoth");
    QTest::addColumn<QString>("keptOurs");
    QTest::addColumn<QString>("keptTheirs");
    QTest::addColumn<QString>("keptBoth");

    QTest::newRow("days without trips") << "12-16 25 Office"
                                        << "12-16 30 Depot"
                                        << "12-16 40 Airport" << false << "12-16 30 Depot"
                                        << "12-16 40 Airport"
                                        << "12-16 30 Depot | 12-16 40 Airport";
    // With the day missing on our side, keeping both comes down to their version alone, and
    // keeping ours leaves no day at all.
    QTest::newRow("removed here, changed there") << "12-16 25 Office"
                                                 << ""
                                                 << "12-16 40 Airport" << false << ""
                                                 << "12-16 40 Airport"
                                                 << "12-16 40 Airport";
    // Both keeps every trip of both sides, in the order they were driven; the day's distance and
    // route are those of the merged trips.
    QTest::newRow("trips added on both sides")
        << tripDay << "12-16 = [07:30 100-112, 13:00 200-210 Office>Depot, 16:00 210-230 Depot>Home]"
        << "12-16 = [06:00 90-100 Depot>Home, 07:30 100-112, 13:00 200-210 Office>Depot]" << true
        << "12-16 = [07:30 100-112, 13:00 200-210 Office>Depot, 16:00 210-230 Depot>Home]"
        << "12-16 = [06:00 90-100 Depot>Home, 07:30 100-112, 13:00 200-210 Office>Depot]"
        << "12-16 = [06:00 90-100 Depot>Home, 07:30 100-112, 13:00 200-210 Office>Depot, 16:00 210-230 Depot>Home]";
    // Both versions of the changed trip are kept, ours first as they start at the same time. The
    // trip as it was in the base, 100-112, does not come back.
    QTest::newRow("one trip changed differently")
        << tripDay << "12-16 = [07:30 100-114, 13:00 200-210 Office>Depot]"
        << "12-16 = [07:30 100-113, 13:00 200-210 Office>Depot]" << true
        << "12-16 = [07:30 100-114, 13:00 200-210 Office>Depot]"
        << "12-16 = [07:30 100-113, 13:00 200-210 Office>Depot]"
        << "12-16 = [07:30 100-114, 07:30 100-113, 13:00 200-210 Office>Depot]";
    // No base day is needed to combine trips: the two added days become one day with both trips,
    // ordered by start time.
    QTest::newRow("day added on both sides") << ""
                                             << "12-16 = [08:00 10-20]"
                                             << "12-16 = [09:00 20-35 Office>Home]" << true << "12-16 = [08:00 10-20]"
                                             << "12-16 = [09:00 20-35 Office>Home]"
                                             << "12-16 = [08:00 10-20, 09:00 20-35 Office>Home]";
    // Trips can be combined into one day only if both sides have them. Otherwise keeping both
    // leaves two entries for the date, ours before theirs.
    QTest::newRow("trips on one side only") << "12-16 25 Office"
                                            << "12-16 = [08:00 10-20]"
                                            << "12-16 40 Airport" << false << "12-16 = [08:00 10-20]"
                                            << "12-16 40 Airport"
                                            << "12-16 = [08:00 10-20] | 12-16 40 Airport";
}

void TestJournalMerge::choices()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(bool, canKeepBoth);
    QFETCH(QString, keptOurs);
    QFETCH(QString, keptTheirs);
    QFETCH(QString, keptBoth);

    // A conflict before and after the one of the row, answered the other way, shows that each
    // choice goes to its own conflict.
    const QString around = QStringLiteral("|12-20 1 X|12-01 1 X");
    // The row's day is written ahead of 12-20 in all three journals, so the order of conflicts
    // checked next must come from the dates and not from the order of the input.
    const JournalMerge merge = mergeJournals(
        daysOf(base + around), daysOf(ours + u"|12-20 2 O|12-01 2 O"), daysOf(theirs + u"|12-20 3 T|12-01 3 T"));
    QCOMPARE(conflictDates(merge), u"12-20 12-16 12-01"_qs);
    // Index 1 is the conflict of the row, between 12-20 at 0 and 12-01 at 2.
    QCOMPARE(merge.conflicts().at(1).canKeepBoth(), canKeepBoth);

    using enum MergeChoice;
    // The result is split after its first day because 12-20 always gives exactly one, while the
    // row's date may give none, one or two. Asking for theirs there and ours at the end would
    // expose choices applied to the wrong conflict.
    QCOMPARE(describe(merge.days({ Theirs, Ours, Ours }).mid(0, 1)), u"12-20 3 T"_qs);
    QCOMPARE(describe(merge.days({ Theirs, Ours, Ours }).mid(1)), describe(daysOf(keptOurs + u"|12-01 2 O")));
    QCOMPARE(describe(merge.days({ Theirs, Theirs, Ours }).mid(1)), describe(daysOf(keptTheirs + u"|12-01 2 O")));
    QCOMPARE(describe(merge.days({ Theirs, Both, Ours }).mid(1)), describe(daysOf(keptBoth + u"|12-01 2 O")));
    // Without choices, our version stays.
    QCOMPARE(describe(merge.days()), describe(daysOf(u"12-20 2 O|"_qs + keptOurs + u"|12-01 2 O")));
}

void TestJournalMerge::tripsMerged_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");

    const QString a = QStringLiteral("07:30 100-112");
    const QString b = QStringLiteral("13:00 200-210");
    const QString c = QStringLiteral("16:00 210-230");
    QTest::newRow("left on both") << a + u',' + b << a + u',' + b << a + u',' + b << a + u',' + b;
    // A change wins over a removal: our 100-113 stays although their side dropped the trip.
    // mergeTrips returns just a list, so no conflict is reported at this level.
    QTest::newRow("changed, removed") << a + u',' + b << u"07:30 100-113,"_qs + b << b << u"07:30 100-113,"_qs + b;
    QTest::newRow("removed, left") << a + u',' + b << b << a + u',' + b << b;
    QTest::newRow("removed on both") << a + u',' + b << b << b << b;
    QTest::newRow("changed alike") << a + u',' + b << u"07:30 100-113,"_qs + b << u"07:30 100-113,"_qs + b
                                   << u"07:30 100-113,"_qs + b;
    // Changes to separate trips combine: our new reading for the first trip and their added third
    // one both end up in the list.
    QTest::newRow("changed and added") << a + u',' + b << u"07:30 100-113,"_qs + b << a + u',' + b + u',' + c
                                       << u"07:30 100-113,"_qs + b + u',' + c;
    // A changed trip without a time stays behind the trip stored before it.
    QTest::newRow("no times") << u"100-112,200-210"_qs << u"100-112,200-211"_qs << u"100-112,200-210,300-301"_qs
                              << u"100-112,200-211,300-301"_qs;
}

void TestJournalMerge::tripsMerged()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);
    // The trips are wrapped in a day so that the rows can use the same notation. Only the trips
    // are compared; the day's distance and route play no part here.
    const auto trips = [](const QString &text) { return daysOf(u"12-16 = ["_qs + text + u']').constFirst().trips; };
    const auto texts = [](const QList<Trip> &list) {
        QStringList out;
        for (const Trip &trip : list)
            out.append(tripText(trip));
        return out;
    };
    QCOMPARE(texts(mergeTrips(trips(base), trips(ours), trips(theirs))), texts(trips(merged)));
}

void TestJournalMerge::manyDatesInDateOrder()
{
    // A hand-edited base out of date order; each side changes other dates, one in conflict.
    const QString base = QStringLiteral("12-02 2 B|12-20 20 T|12-10 10 X|12-15 15 F");
    const QString ours = QStringLiteral("12-02 2 B|12-21 21 New|12-20 20 T|12-10 11 Ours|12-15 15 F");
    const QString theirs = QStringLiteral("12-20 22 T|12-10 12 Theirs|12-05 5 Theirs|12-02 2 B");
    const JournalMerge merge = mergeJournals(daysOf(base), daysOf(ours), daysOf(theirs));
    // One choice is enough, as 12-10 is the only conflict. Our own additions, such as 12-21, stay
    // whatever is chosen.
    QCOMPARE(describe(merge.days({ MergeChoice::Theirs })),
        describe(daysOf(u"12-21 21 New|12-20 22 T|12-10 12 Theirs|12-05 5 Theirs|12-02 2 B"_qs)));
    QCOMPARE(conflictDates(merge), u"12-10"_qs);
    // Added is 12-05, changed is 12-20 and removed is 12-15, which their journal no longer holds.
    // Our new 12-21 and the conflict on 12-10 are in none of the counts.
    QCOMPARE(merge.added(), 1);
    QCOMPARE(merge.changed(), 1);
    QCOMPARE(merge.removed(), 1);
}

void TestJournalMerge::dateHeldTwice_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<QString>("conflicts");

    // Two entries of one date are merged as a group, since the date alone can't tell which entry
    // on one side belongs to which on the other.
    const QString twice = QStringLiteral("12-16 25 First|12-16 5 Second");
    QTest::newRow("left on both") << twice << twice << twice << twice << "";
    QTest::newRow("both kept while theirs changes another date")
        << twice + u"|12-01 1 X" << twice + u"|12-01 1 X" << twice + u"|12-01 2 X" << twice + u"|12-01 2 X" << "";
    QTest::newRow("second added there") << "12-16 25 First"
                                        << "12-16 25 First" << twice << twice << "";
    QTest::newRow("one removed there") << twice << twice << "12-16 5 Second"
                                       << "12-16 5 Second"
                                       << "";
    // Each side changed a different entry, but the group as a whole differs on both sides, so the
    // date is a conflict and both of our entries stay by default.
    QTest::newRow("second added here, first changed there")
        << "12-16 25 First" << twice << "12-16 26 First" << twice << "12-16";
}

void TestJournalMerge::dateHeldTwice()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);
    QFETCH(QString, conflicts);
    const JournalMerge merge = mergeJournals(daysOf(base), daysOf(ours), daysOf(theirs));
    QCOMPARE(describe(merge.days()), describe(daysOf(merged)));
    QCOMPARE(conflictDates(merge), conflicts);
    // Only the last row has a conflict; constFirst() below needs a list that isn't empty.
    if (conflicts.isEmpty())
        return;
    // The conflict holds every day of the date on each side, and Both keeps every one of them.
    const DayConflict &conflict = merge.conflicts().constFirst();
    // The whole journals can be compared because the rows with a conflict hold no other date than
    // the 16th.
    QCOMPARE(conflict.ours, daysOf(ours));
    QCOMPARE(conflict.theirs, daysOf(theirs));
    QVERIFY(!conflict.canKeepBoth());
    // Without trips the days are listed one after another, ours first: 25 First, 5 Second, 26
    // First.
    QCOMPARE(describe(merge.days({ MergeChoice::Both })), describe(daysOf(ours + u'|' + theirs)));
}

void TestJournalMerge::previousVersionMergedWithNow()
{
    // Written now: days with trips, read back from the file's bytes.
    const QList<JournalDay> saved = daysOf(
        u"12-17 = [08:00 4750-4762.5 Home>Office]|12-16 = [07:30 100-112, 13:00 200-210 Office>Depot]|12-15 8 Shop"_qs);
    QByteArray bytes;
    QVERIFY(journalFileBytes(saved, bytes).saved());
    const QList<JournalDay> base = readJournalBytes(bytes).days;
    // What is read back must equal what was written, so that any later difference comes from the
    // edits made below and not from the file format.
    QCOMPARE(base, saved);

    // The other computer ran a version that knows day lines only: it read the same file, dropped
    // every trip line, changed the 15th and added the 18th.
    QByteArray previous;
    // Splitting at the line feed leaves a carriage return at the end of its line, so the kept
    // lines are copied unchanged.
    for (const QByteArray &line : bytes.split('\n')) {
        if (!line.startsWith("'T"))
            previous += line + '\n';
    }
    // The loop adds a line feed after the last piece too: "a\nb\n" splits into "a", "b" and "" and
    // would come back with one line feed too many.
    previous.chop(1);
    // The search text must match the written day line down to its blanks, or nothing is replaced.
    // The count of 4 days below would then fail, as only the 17th, 16th and 15th would be there.
    previous.replace("2026-12-15      8 Shop", "2026-12-15      9 Shop\r\n2026-12-18     40 Airport");
    const LoadReport theirs = readJournalBytes(previous);
    QVERIFY(theirs.damagedLines.isEmpty());
    QCOMPARE(theirs.days.size(), 4);

    // Here, a trip was added to the 17th.
    QList<JournalDay> ours = base;
    // Index 0 is the 17th, as the days were saved and read back with the latest first.
    ours[0] = daysOf(u"12-17 = [08:00 4750-4762.5 Home>Office, 17:00 4762.5-4775 Office>Home]"_qs).constFirst();

    // Their 17th and 16th lack trips but keep the distance and route of the base. This must not
    // count as a change: otherwise the 17th, where we added a trip, would be a conflict, and the
    // 16th would lose its trips to their version.
    const JournalMerge merge = mergeJournals(base, ours, theirs.days);
    QVERIFY(merge.conflicts().isEmpty());
    QCOMPARE(describe(merge.days()),
        describe(daysOf(u"12-18 40 Airport|12-17 = [08:00 4750-4762.5 Home>Office, 17:00 4762.5-4775 Office>Home]"
                        u"|12-16 = [07:30 100-112, 13:00 200-210 Office>Depot]|12-15 9 Shop"_qs)));

    // Merged the other way round (the previous version's file as ours), no trip is lost either.
    const JournalMerge reversed = mergeJournals(base, theirs.days, ours);
    // Here the side without trips is the one whose version stays in a conflict. The days can only
    // come out equal if the missing trips are again not taken for a removal.
    QCOMPARE(describe(reversed.days()), describe(merge.days()));
}

// Supplies a main() without a GUI application, as the tests need no window. The moc include has to
// follow because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestJournalMerge)
#include "tst_journalmerge.moc"

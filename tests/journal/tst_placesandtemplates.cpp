/*
 * Checks how a journal's places and day templates are written to the data file and read back, and
 * how they serve copied days, new trips and imported tracks. The data-driven tests take single
 * lines through the line writer and the parsers. The file tests then save and load whole files in
 * a test environment and compare bytes, the numbers of damaged lines and the lists themselves.
 * Several tests share the lists from sample(), whose values and order are repeated in expected
 * bytes and indexes, so a change there has to be carried through them.
 */
#include "common/testsupport.h"

#include "core/clock.h"
#include "journal/commentlines.h"
#include "journal/daycopy.h"
#include "journal/import/geo.h"
#include "journal/import/kindrule.h"
#include "journal/journal.h"
#include "journal/journalfile.h"
#include "journal/placesandtemplates.h"

#include <QTest>

#include <cmath>

namespace {

const QStringList header { QStringLiteral("'Source file for Rallo Vimsa"),
    QStringLiteral("'Do not change this file unless absolutely sure.") };

// The radius is left at the type's default, which the expected lines show as 150, and the address
// stays empty. Tests that need others set them afterwards.
Place place(const QString &name, std::optional<double> latitude = std::nullopt,
    std::optional<double> longitude = std::nullopt, Place::Mark mark = Place::Mark::None)
{
    Place p;
    p.name = name;
    p.latitude = latitude;
    p.longitude = longitude;
    p.mark = mark;
    return p;
}

// Readings in tenths of a km.
Trip trip(qint64 start, qint64 end, const QString &from, const QString &to, TripKind kind = TripKind::Business)
{
    // The values follow the order of Trip's members. The null QTime stands for an open start time
    // and comes out as an empty field in the file.
    return Trip { QTime(), kind, start, end, from, to, QStringLiteral("Visit"), QString() };
}

// The three places cover different forms: all fields filled, negative latitude without an address,
// and no coordinates at all. The two templates cover the two ways to describe a day, by trips or
// by a route with a distance.
PlacesAndTemplates sample()
{
    PlacesAndTemplates lists;
    Place home = place(QStringLiteral("Home"), 57.7089, 11.9746, Place::Mark::Home);
    home.address = QStringLiteral("Storgatan 1, Göteborg");
    Place office = place(QStringLiteral("Office"), -33.8688, 151.2093, Place::Mark::Work);
    office.radiusMetres = 300;
    lists.places
        = { home, office, place(QStringLiteral("AB Volvo"), std::nullopt, std::nullopt, Place::Mark::Customer) };
    DayTemplate commute;
    commute.name = QStringLiteral("To work and back");
    // The file keeps a distance for each trip, not its readings. The lists can therefore compare
    // equal after loading only because these readings start at 0 and follow each other: 0 to 125
    // and 125 to 250, 12.5 km each.
    commute.trips = { trip(0, 125, QStringLiteral("Home"), QStringLiteral("Office"), TripKind::Commute),
        trip(125, 250, QStringLiteral("Office"), QStringLiteral("Home"), TripKind::Commute) };
    // Only the first trip gets a time, so the file test sees both a filled and an empty time
    // field.
    commute.trips[0].start = QTime(7, 30);
    DayTemplate depot;
    depot.name = QStringLiteral("Depot");
    // The line break has to survive in a format of one line per template; the file holds U+2028 in
    // its place.
    depot.route = QStringLiteral("Office – Depot\nDepot – Office");
    depot.distanceKm = 12.5;
    lists.templates = { commute, depot };
    return lists;
}

} // namespace

// Lets QVariant carry these types, which is how test rows are stored and fetched. The macro has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(CommentLineKind)

// Places and day templates in the data file: comment lines after the vehicle's, read back exactly,
// damaged ones kept; and what they give the trips: readings chained, kinds by the marked places.
class TestPlacesAndTemplates : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests in this order, and calls a slot ending in _data
    // first to fill the rows of the test with the same name.
    void placeLines_data();
    void placeLines();
    void commentLineForms_data();
    void commentLineForms();
    void fileRoundTrip();
    void fileWithoutThemIsUnchanged();
    void damagedLinesReportedAndKept();
    void sealCoversThem();
    void templatesOfDays();
    void copiedDayChainsReadings();
    void importPlacesForTracksAndRule();
};

// Each row pairs a place with its exact line: name, address, latitude, longitude, radius and the
// letter of the mark, separated by tabs. What is not set leaves an empty field, so the number of
// tabs stays the same.
void TestPlacesAndTemplates::placeLines_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("line");
    QTest::newRow("no coordinates") << place(QStringLiteral("Depot")) << QStringLiteral("'P\tDepot\t\t\t\t150\t");
    Place home = place(QStringLiteral("Home"), 57.7089, 11.9746, Place::Mark::Home);
    home.address = QStringLiteral("Storgatan 1");
    QTest::newRow("home") << home << QStringLiteral("'P\tHome\tStorgatan 1\t57.7089\t11.9746\t150\tH");
    // Coordinates are written with the decimals they need: six are kept here, while -0.5 is not
    // padded with zeros.
    Place south = place(QStringLiteral("Sydney"), -33.868812, -0.5, Place::Mark::Customer);
    south.radiusMetres = 2000;
    QTest::newRow("negative, six decimals") << south << QStringLiteral("'P\tSydney\t\t-33.868812\t-0.5\t2000\tC");
    // Zero is a real coordinate and is written as 0. Taking it for a missing value would leave
    // both fields empty.
    Place zero = place(QStringLiteral("Null Island"), 0.0, 0.0, Place::Mark::Work);
    QTest::newRow("zero") << zero << QStringLiteral("'P\tNull Island\t\t0\t0\t150\tW");
}

// Each row is checked in both directions, then varied with a name and a radius that cannot be
// written just as they are.
void TestPlacesAndTemplates::placeLines()
{
    QFETCH(Place, place);
    QFETCH(QString, line);
    QCOMPARE(placeLine(place), line);
    QCOMPARE(parsePlaceLine(line), std::optional<Place>(place));
    // A tab or line break in a name cannot break the line: it is written as a blank.
    Place typed = place;
    // Tabs separate fields and line breaks separate lines, so either of them written raw would
    // change the number of fields or split the place in two.
    typed.name = QStringLiteral("A\tB\nC");
    QCOMPARE(parsePlaceLine(placeLine(typed))->name, QStringLiteral("A B C"));
    // A hand-edited radius with decimals is read as the whole metres a save writes.
    Place wide = place;
    // 150.6 is written as 151 and read as 151, so writing the place once more gives the same line.
    // Without that, a file would change on a save after nothing was edited.
    wide.radiusMetres = 150.6;
    const std::optional<Place> read = parsePlaceLine(placeLine(wide));
    QVERIFY(read);
    QCOMPARE(read->radiusMetres, 151.0);
    QCOMPARE(placeLine(*read), placeLine(wide));
}

// Two questions are kept apart. The kind comes from the form, meaning the letter, the number of
// fields and, for a place, a mark of at most one letter. Whether the line reads depends on the
// contents. A line of another form is an ordinary comment, while one that has the form but does
// not read is damaged.
void TestPlacesAndTemplates::commentLineForms_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<CommentLineKind>("kind");
    QTest::addColumn<bool>("reads");
    using K = CommentLineKind;
    // A place has six fields after its letter; the next two rows have five and seven and so count
    // as comments.
    QTest::newRow("place") << "'P\tHome\t\t1.5\t2\t150\tH" << K::Place << true;
    QTest::newRow("place, five fields") << "'P\tHome\t\t1.5\t2\t150" << K::Comment << false;
    QTest::newRow("place, seven fields") << "'P\tHome\t\t1.5\t2\t150\tH\tx" << K::Comment << false;
    QTest::newRow("place, mark of two letters") << "'P\tHome\t\t\t\t150\tHW" << K::Comment << false;
    QTest::newRow("a note after the mark") << "'P\tplaces to add later" << K::Comment << false;
    // One letter fits the form even when it stands for no mark, so this is a damaged place. Two
    // letters, as in the row before last, make it a comment.
    QTest::newRow("place, unknown mark") << "'P\tHome\t\t\t\t150\tX" << K::Place << false;
    // Latitude and longitude must be given together or both left out.
    QTest::newRow("place, latitude alone") << "'P\tHome\t\t57\t\t150\t" << K::Place << false;
    QTest::newRow("place, latitude 91") << "'P\tHome\t\t91\t0\t150\t" << K::Place << false;
    QTest::newRow("place, no name") << "'P\t \t\t\t\t150\t" << K::Place << false;
    QTest::newRow("place, radius 0") << "'P\tHome\t\t\t\t0\t" << K::Place << false;
    // In whole metres 0.4 would become 0, which the row above shows is no valid radius.
    QTest::newRow("place, radius under half a metre") << "'P\tHome\t\t\t\t0.4\t" << K::Place << false;
    QTest::newRow("place, radius letters") << "'P\tHome\t\t\t\tfar\t" << K::Place << false;
    QTest::newRow("template") << "'M\tDepot\t12.5\tA – B" << K::Template << true;
    // Distance and route may both be empty, as they are for a template that gets its contents from
    // the trip lines after it.
    QTest::newRow("template, no distance") << "'M\tDepot\t\t" << K::Template << true;
    QTest::newRow("template, distance with a comma") << "'M\tDepot\t12,5\tA" << K::Template << false;
    QTest::newRow("template, negative distance") << "'M\tDepot\t-2\tA" << K::Template << false;
    QTest::newRow("template, four fields") << "'M\tDepot\t1\tA\tB" << K::Comment << false;
    // Seven fields after the letter: time, distance, kind, from, to and two more that may be
    // empty.
    QTest::newRow("template trip") << "'N\t07:30\t12.5\tC\tHome\tOffice\t\t" << K::TemplateTrip << true;
    QTest::newRow("template trip, bad kind") << "'N\t07:30\t12.5\tQ\tHome\tOffice\t\t" << K::TemplateTrip << false;
    QTest::newRow("template trip, six fields") << "'N\t07:30\t12.5\tC\tHome\tOffice\t" << K::Comment << false;
}

void TestPlacesAndTemplates::commentLineForms()
{
    QFETCH(QString, line);
    QFETCH(CommentLineKind, kind);
    QFETCH(bool, reads);
    QCOMPARE(commentLineKind(QStringView(line)), kind);
    // The kind can be asked of text or of UTF-8 bytes, and both must agree. The temporary array
    // lives to the end of the statement, so the view into it stays valid.
    QCOMPARE(commentLineKind(QByteArrayView(line.toUtf8())), kind);
    // Stays false for a plain comment, since no parser is called for one. Such rows therefore have
    // to expect false.
    bool read = false;
    if (kind == CommentLineKind::Place)
        read = parsePlaceLine(line).has_value();
    else if (kind == CommentLineKind::Template)
        read = parseTemplateLine(line).has_value();
    else if (kind == CommentLineKind::TemplateTrip)
        read = parseTemplateTripLine(line).has_value();
    QCOMPARE(read, reads);
}

// Takes the sample lists through a save, a load, a second save and a restored backup. The file
// starts with one day and no lists, so the new lines have to be put in between existing ones.
void TestPlacesAndTemplates::fileRoundTrip()
{
    TestEnvironment env;
    env.writeDataFile(header + QStringList { QStringLiteral("2026-12-16     25 Home – Office") });
    const QString backups = env.programFolder() + QStringLiteral("/backups");
    JournalFile file(env.dataFile(), backups);
    Journal journal;
    file.load(journal);
    Vehicle car;
    car.registration = QStringLiteral("ABC 123");
    journal.setVehicle(car);
    journal.setPlacesAndTemplates(sample());
    QVERIFY(journal.isChanged());
    QVERIFY(file.save(journal).saved());
    const QByteArray saved = env.readDataFile();
    // After the vehicle's line, before the days, in the order kept.
    const QByteArray expected
        = QByteArray(header.join(QStringLiteral("\r\n")).toUtf8() + "\r\n" + vehicleLine(car).toUtf8()
            + "\r\n'P\tHome\tStorgatan 1, Göteborg\t57.7089\t11.9746\t150\tH\r\n"
              "'P\tOffice\t\t-33.8688\t151.2093\t300\tW\r\n'P\tAB Volvo\t\t\t\t150\tC\r\n"
              "'M\tTo work and back\t\t\r\n'N\t07:30\t12.5\tC\tHome\tOffice\tVisit\t\r\n"
              "'N\t\t12.5\tC\tOffice\tHome\tVisit\t\r\n"
              "'M\tDepot\t12.5\tOffice – Depot\u2028Depot – Office\r\n2026-12-16");
    QVERIFY2(saved.startsWith(expected), saved.constData());

    // A new journal and a new file object, so what is compared below can come only from the disk.
    Journal loaded;
    JournalFile again(env.dataFile(), backups);
    const LoadReport report = again.load(loaded);
    QVERIFY(report.damagedLines.isEmpty());
    QCOMPARE(loaded.placesAndTemplates(), sample());
    QCOMPARE(loaded.count(), 1);
    QVERIFY(!loaded.isChanged());
    // Saved again unchanged, byte for byte.
    loaded.markChanged();
    QVERIFY(again.save(loaded).saved());
    QCOMPARE(env.readDataFile(), saved);

    // A backup brings its own, as an unsaved change.
    const QString backup = env.programFolder() + QStringLiteral("/copy.rvk");
    QVERIFY(QFile::copy(env.dataFile(), backup));
    Journal other;
    // A journal on another path, so its lists have to come from the backup and not from an earlier
    // load of the same file.
    JournalFile otherFile(env.programFolder() + QStringLiteral("/other.rvk"));
    otherFile.load(other);
    otherFile.restore(other, backup);
    QCOMPARE(other.placesAndTemplates(), sample());
}

// Lists that were set and then emptied must leave no trace: no blank lines, no empty entries, and
// the day's line as it was.
void TestPlacesAndTemplates::fileWithoutThemIsUnchanged()
{
    TestEnvironment env;
    env.writeDataFile(header + QStringList { QStringLiteral("2026-12-16     25 Home - Office") });
    const QByteArray original = env.readDataFile();
    JournalFile file(env.dataFile());
    Journal journal;
    file.load(journal);
    journal.setPlacesAndTemplates(sample());
    journal.setPlacesAndTemplates({});
    QVERIFY(file.save(journal).saved());
    QCOMPARE(env.readDataFile(), original);
}

void TestPlacesAndTemplates::damagedLinesReportedAndKept()
{
    TestEnvironment env;
    env.writeDataFile(header
        + QStringList { QStringLiteral("'P\tHome\t\t57\t\t150\t"), QStringLiteral("'P\tOffice\t\t\t\t150\tW"),
            QStringLiteral("'N\t\t1\tB\tA\tB\t\t"), QStringLiteral("'M\tBroken\tfar\t"),
            QStringLiteral("'N\t\t1\tB\tA\tB\t\t"), QStringLiteral("'M\tGood\t\t"),
            QStringLiteral("'N\t\t1\tB\tA\tB\t\t"), QStringLiteral("2026-12-16     25 Home - Office"),
            QStringLiteral("'N\t\t2\tB\tB\tA\t\t") });
    const QByteArray original = env.readDataFile();
    JournalFile file(env.dataFile(), env.programFolder() + QStringLiteral("/backups"));
    Journal journal;
    const LoadReport report = file.load(journal);
    QList<qsizetype> numbers;
    for (const DamagedLine &line : report.damagedLines) {
        QCOMPARE(line.reason, DamagedLine::Reason::PlaceOrTemplate);
        numbers.append(line.number);
    }
    // The place without a longitude; a template's trip before any template, one after a template
    // that does not read, one after a day; the template that does not read.
    QCOMPARE(numbers, (QList<qsizetype> { 3, 5, 6, 7, 11 }));
    QCOMPARE(journal.places().size(), 1);
    QCOMPARE(journal.templates().size(), 1);
    QCOMPARE(journal.templates().front().trips.size(), 1);
    QCOMPARE(journal.count(), 1);
    verifySaveKeepsDamagedCopy(file, journal, original);
}

void TestPlacesAndTemplates::sealCoversThem()
{
    TestEnvironment env;
    // The clock is shared by the whole program, so it is fixed before the sealed file is made and
    // reset at the end.
    Clock::setNow(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    const QByteArray saved = savedSealed(env, [](Journal &journal) { journal.setPlacesAndTemplates(sample()); });
    QVERIFY(!saved.isEmpty());
    // Every call loads the bytes into a journal of its own, so the edited file is not judged with
    // anything left from the first.
    auto load = [&](const QByteArray &bytes) {
        Journal journal;
        LoadReport report = loadBytes(env, bytes, journal);
        return std::pair(report, journal.placesAndTemplates());
    };
    const auto [clean, lists] = load(saved);
    QVERIFY(clean.history.present);
    QVERIFY(!clean.history.finding);
    QCOMPARE(lists, sample());
    // A place moved by another program shows as the file changed outside.
    const auto [edited, editedLists] = load(QByteArray(saved).replace("57.7089", "57.7090"));
    QVERIFY(edited.history.finding);
    // The change is reported but the file still loads, with the edited value.
    QCOMPARE(*editedLists.places.front().latitude, 57.709);
    Clock::reset();
}

void TestPlacesAndTemplates::templatesOfDays()
{
    // A day of trips keeps its trips' distances and times, not its readings; chained anew they
    // follow each other from any start.
    JournalDay day { 2026, 12, 16, 25, QStringLiteral("Home – Office\nOffice – Home"),
        { trip(47500, 47625, QStringLiteral("Home"), QStringLiteral("Office")),
            trip(47630, 47750, QStringLiteral("Office"), QStringLiteral("Home")) } };
    day.trips[1].start = QTime(16, 5);
    // The trips are 125 and 120 long with a gap of 5 between them. The template closes the gap: 0
    // to 125, then 125 to 245.
    const DayTemplate ofTrips = templateOf(QStringLiteral("Work"), day, DistanceUnit::Kilometre);
    QCOMPARE(ofTrips.trips.size(), 2);
    QCOMPARE(ofTrips.trips[0].startReading, 0);
    QCOMPARE(ofTrips.trips[1].startReading, 125);
    QCOMPARE(ofTrips.trips[1].endReading, 245);
    QCOMPARE(ofTrips.trips[1].start, QTime(16, 5));
    const QList<Trip> chained = chainedTrips(ofTrips.trips, 50000);
    QCOMPARE(chained[0].startReading, 50000);
    QCOMPARE(chained[0].endReading, 50125);
    QCOMPARE(chained[1].startReading, 50125);
    QCOMPARE(chained[1].endReading, 50245);

    // The way back: places swapped, as long, from where the trip ended, time open.
    const Trip back = returnTrip(day.trips[1]);
    QCOMPARE(back.from, QStringLiteral("Home"));
    QCOMPARE(back.to, QStringLiteral("Office"));
    QCOMPARE(back.startReading, 47750);
    QCOMPARE(back.endReading, 47870);
    QVERIFY(!back.start.isValid());

    // A route and distance keep km whatever the unit, exactly.
    const JournalDay inMil { 2026, 12, 16, 1.25, QStringLiteral("Depot") };
    const DayTemplate ofRoute = templateOf(QStringLiteral("Depot"), inMil, DistanceUnit::SwedishMile);
    QCOMPARE(ofRoute.distanceKm, 12.5);
    QCOMPARE(templateDistance(ofRoute, DistanceUnit::SwedishMile), 1.25);
    QCOMPARE(templateDistance(ofRoute, DistanceUnit::Kilometre), 12.5);
    // A missing distance must come back as missing, not as 0 km or as a converted number.
    const JournalDay noDistanceDay { 2026, 12, 16, noDistance, QStringLiteral("Depot") };
    QCOMPARE(templateDistance(
                 templateOf(QStringLiteral("D"), noDistanceDay, DistanceUnit::Kilometre), DistanceUnit::Kilometre),
        noDistance);

    // Found by its name or its first letters, in any case; the whole name first.
    const QList<DayTemplate> templates = sample().templates;
    QCOMPARE(templateByPrefix(templates, QStringLiteral("to w"))->name, QStringLiteral("To work and back"));
    QCOMPARE(templateByPrefix(templates, QStringLiteral("DEPOT"))->name, QStringLiteral("Depot"));
    QVERIFY(!templateByPrefix(templates, QStringLiteral("x")));
    // Blanks alone find nothing; they do not count as an empty beginning, which every name would
    // match.
    QVERIFY(!templateByPrefix(templates, QStringLiteral("  ")));
}

void TestPlacesAndTemplates::copiedDayChainsReadings()
{
    Journal journal;
    journal.add({ 2026, 12, 10, 25, QString(), { trip(47500, 47750, QStringLiteral("A"), QStringLiteral("B")) } });
    journal.add({ 2026, 12, 14, 10, QString(), { trip(47800, 47900, QStringLiteral("B"), QStringLiteral("C")) } });
    // Added out of date order and without trips. It has no readings to continue from, but it still
    // counts as a day for dayBefore.
    journal.add({ 2026, 12, 12, 7, QStringLiteral("By hand"), {} });
    const JournalDay source = *journal.day(2026, 12, 10);
    // Onto the 20th: from the end of the 14th's trip.
    const JournalDay later = copiedDay(journal, source, 2026, 12, 20);
    // The source trip is 250 long, so from 47900 it ends at 48150 and the day's 25 km still hold.
    QCOMPARE(later.trips.front().startReading, 47900);
    QCOMPARE(later.trips.front().endReading, 48150);
    QCOMPARE(later.distance, 25.0);
    QCOMPARE(later.day, qint16(20));
    // Before every trip: its own readings.
    QCOMPARE(copiedDay(journal, source, 2026, 12, 1).trips.front().startReading, 47500);

    // The day before a date: the newest with something in it, the skipped one left out.
    QCOMPARE(dayBefore(journal, 20261214)->day, qint16(12));
    QCOMPARE(dayBefore(journal, 20261214, 20261212)->day, qint16(10));
    // The date itself does not count, and nothing in the journal is older than the 10th.
    QVERIFY(!dayBefore(journal, 20261210));
}

void TestPlacesAndTemplates::importPlacesForTracksAndRule()
{
    const QList<ImportPlace> places = importPlaces(sample().places);
    QCOMPARE(places.size(), 3);
    QCOMPARE(places[1].radiusMetres, 300.0);
    QCOMPARE(places[0].role, ImportPlace::Role::Home);
    // A missing coordinate becomes NaN. As 0 it would put AB Volvo at 0, 0 and make it the answer
    // to the second lookup below.
    QVERIFY(std::isnan(places[2].latitude));
    // A track's end near Home is Home; a place without coordinates is never the nearest.
    QCOMPARE(Geo::placeName(57.7090, 11.9747, places), QStringLiteral("Home"));
    QCOMPARE(Geo::placeName(0, 0, places), QStringLiteral("0.0000, 0.0000"));
    // It still counts for the kind by its name.
    const QDate wednesday(2026, 12, 16);
    // The last argument is what to fall back on. It is Private here, so Business can only come
    // from the customer's mark.
    QCOMPARE(kindByRule(QStringLiteral("Home"), QStringLiteral("AB Volvo"), wednesday, places, TripKind::Private),
        TripKind::Business);
    QCOMPARE(kindByRule(QStringLiteral("Office"), QStringLiteral("Home"), wednesday, places, TripKind::Private),
        TripKind::Commute);
    // Three days after Wednesday is Saturday, when the same drive is not taken for a commute.
    QCOMPARE(
        kindByRule(QStringLiteral("Office"), QStringLiteral("Home"), wednesday.addDays(3), places, TripKind::Private),
        TripKind::Private);
}

// Supplies a main without a GUI. The moc output is included below because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestPlacesAndTemplates)
#include "tst_placesandtemplates.moc"

#include "journal/import/gpxreader.h"

#include "geocheck.h"

#include <QBuffer>
#include <QTest>

#include <cmath>
#include <vector>

// GPX tracks and routes into trips: files written here, their distances checked against the
// same points measured another way.
class TestGpxReader : public QObject
{
    Q_OBJECT

private slots:
    void dropoutJoinsAndStopSplits_data();
    void dropoutJoinsAndStopSplits();
    void jitterAtStandstillAddsNothing();
    void tripCrossingMidnightKeepsItsStartDate();
    void routesWithAndWithoutTimes();
    void bothVersionsReadAlike();
    void endsNamedByNearestPlaceOrCoordinates();
    void readingsChainFromTheStartReading();
    void damagedFileGivesOneProblemAndNoDays_data();
    void damagedFileGivesOneProblemAndNoDays();
    void tooManyPointsGiveUp();
    void blankLineBeforeDeclarationIsRead();
};

namespace {

struct Point {
    double latitude;
    double longitude;
    QString time; // empty: none
};

// Points every step metres north along the meridian from (57.7, 11.9), one second apart from the
// start time.
std::vector<Point> northbound(int count, double stepMetres, const QDateTime &start, double startLatitude = 57.7)
{
    std::vector<Point> points;
    const double degreesPerMetre = 180 / (std::numbers::pi * 6371008.8);
    for (int i = 0; i < count; ++i) {
        points.push_back({ startLatitude + i * stepMetres * degreesPerMetre, 11.9,
            start.isValid() ? start.addSecs(i).toUTC().toString(Qt::ISODate) : QString() });
    }
    return points;
}

double measured(const std::vector<Point> &points)
{
    double metres = 0;
    for (size_t i = 1; i < points.size(); ++i)
        metres += chordMetres(points[i - 1].latitude, points[i - 1].longitude, points[i].latitude, points[i].longitude);
    return metres;
}

QString pointsXml(const std::vector<Point> &points, const char *element)
{
    QString xml;
    for (const Point &p : points) {
        xml += QStringLiteral("<%1 lat=\"%2\" lon=\"%3\">")
                   .arg(QLatin1StringView(element), QString::number(p.latitude, 'g', 12),
                       QString::number(p.longitude, 'g', 12));
        if (!p.time.isEmpty())
            xml += QStringLiteral("<ele>12</ele><time>%1</time>").arg(p.time);
        xml += QStringLiteral("</%1>\n").arg(QLatin1StringView(element));
    }
    return xml;
}

QByteArray gpx(const QString &body, const char *version = "1.1")
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"%1\" creator=\"test\" "
                           "xmlns=\"http://www.topografix.com/GPX/%2\">\n<metadata><name>t</name></metadata>\n")
                .arg(QLatin1StringView(version), QString(QLatin1StringView(version)).replace(u'.', u'/'))
        + body + QStringLiteral("</gpx>\n"))
        .toUtf8();
}

QString track(const std::vector<std::vector<Point>> &segments)
{
    QString xml = QStringLiteral("<trk><name>drive</name>\n");
    for (const auto &segment : segments)
        xml += QStringLiteral("<trkseg>\n") + pointsXml(segment, "trkpt") + QStringLiteral("</trkseg>\n");
    return xml + QStringLiteral("</trk>\n");
}

const QTimeZone stockholm("Europe/Stockholm");

ImportResult read(const QByteArray &bytes, ImportOptions options = {})
{
    options.zone = stockholm;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return GpxReader::read(buffer, options);
}

QDateTime at(int hour, int minute, int day = 12)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), stockholm);
}

qint64 tenths(double metres)
{
    return std::llround(metres / 100);
}

} // namespace

void TestGpxReader::dropoutJoinsAndStopSplits_data()
{
    QTest::addColumn<int>("gapSeconds");
    QTest::addColumn<bool>("joined");
    QTest::newRow("dropout of 2 min joins") << 120 << true;
    QTest::newRow("4 min 59 s joins") << 299 << true;
    QTest::newRow("a stop of 5 min splits") << 300 << false;
    QTest::newRow("an hour splits") << 3600 << false;
}

void TestGpxReader::dropoutJoinsAndStopSplits()
{
    QFETCH(int, gapSeconds);
    QFETCH(bool, joined);
    // 600 points 20 m apart (72 km/h), then the second segment after the gap, further north.
    const std::vector<Point> first = northbound(600, 20, at(8, 0));
    const QDateTime resumed = at(8, 0).addSecs(599 + gapSeconds);
    const std::vector<Point> second = northbound(400, 20, resumed, first.back().latitude + 0.01);

    // The gap may also lie inside one segment, as loggers that never end a segment write it.
    for (const bool oneSegment : { false, true }) {
        std::vector<Point> all = first;
        all.insert(all.end(), second.begin(), second.end());
        const ImportResult result = read(gpx(oneSegment ? track({ all }) : track({ first, second })));
        QVERIFY(result.problems.isEmpty());
        QCOMPARE(result.days.size(), 1);
        const QList<Trip> &trips = result.days[0].trips;
        if (joined) {
            QCOMPARE(trips.size(), 1);
            // The dropout is bridged by a straight line.
            QCOMPARE(trips[0].distanceTenths(), tenths(measured(all)));
        } else {
            QCOMPARE(trips.size(), 2);
            QCOMPARE(trips[0].distanceTenths(), tenths(measured(first)));
            QCOMPARE(trips[1].distanceTenths(), tenths(measured(second)));
            // The data file keeps minutes.
            QCOMPARE(trips[1].start, QTime(resumed.time().hour(), resumed.time().minute()));
        }
        QCOMPARE(trips[0].start, QTime(8, 0));
        QCOMPARE(result.days[0].distance, double(trips.last().endReading - trips[0].startReading) / 10);
    }
}

void TestGpxReader::jitterAtStandstillAddsNothing()
{
    // 3 km north, five minutes less a second at a light wandering up to 7 m each way, 2 km on.
    std::vector<Point> points = northbound(150, 20, at(7, 30));
    const Point light = points.back();
    const double degreesPerMetre = 180 / (std::numbers::pi * 6371008.8);
    const double wander[] = { 3, -5, 7, -2, 6, -7, 1, 4, -6, 5 };
    for (int i = 0; i < 290; ++i) {
        const double north = wander[i % 10] * degreesPerMetre;
        const double east = wander[(i + 3) % 10] * degreesPerMetre / std::cos(light.latitude * std::numbers::pi / 180);
        points.push_back({ light.latitude + north, light.longitude + east,
            at(7, 30).addSecs(150 + i).toUTC().toString(Qt::ISODate) });
    }
    const std::vector<Point> onwards
        = northbound(101, 20, at(7, 30).addSecs(440), light.latitude + 20 * degreesPerMetre);
    points.insert(points.end(), onwards.begin(), onwards.end());

    const ImportResult result = read(gpx(track({ points })));
    QCOMPARE(result.days.size(), 1);
    QCOMPARE(result.days[0].trips.size(), 1);
    // Exactly the driven points: 149 + 1 + 100 steps of 20 m; the wandering added nothing.
    std::vector<Point> driven(points.begin(), points.begin() + 150);
    driven.insert(driven.end(), onwards.begin(), onwards.end());
    QCOMPARE(result.days[0].trips[0].distanceTenths(), tenths(measured(driven)));
    QCOMPARE(result.days[0].trips[0].distanceTenths(), 50);
}

void TestGpxReader::tripCrossingMidnightKeepsItsStartDate()
{
    // Written in UTC, as loggers do: 22:50Z is 23:50 in Stockholm in March.
    const std::vector<Point> late = northbound(2400, 15, at(23, 50, 12));
    const std::vector<Point> morning = northbound(300, 15, at(7, 10, 13), 58.5);
    const ImportResult result = read(gpx(track({ late }) + track({ morning })));
    QCOMPARE(result.days.size(), 2);
    QCOMPARE(QDate(result.days[0].year, result.days[0].month, result.days[0].day), QDate(2026, 3, 12));
    QCOMPARE(result.days[0].trips[0].start, QTime(23, 50));
    QCOMPARE(QDate(result.days[1].year, result.days[1].month, result.days[1].day), QDate(2026, 3, 13));
    QCOMPARE(result.days[1].trips[0].start, QTime(7, 10));
    // A time written with an offset keeps it: the logger's local time where it was.
    std::vector<Point> abroad = northbound(300, 15, QDateTime());
    for (size_t i = 0; i < abroad.size(); ++i)
        abroad[i].time
            = QStringLiteral("2026-03-12T23:%1:%2+07:00").arg(50 + int(i) / 60).arg(int(i) % 60, 2, 10, QChar(u'0'));
    const ImportResult offset = read(gpx(track({ abroad })));
    QCOMPARE(offset.days.size(), 1);
    QCOMPARE(offset.days[0].day, 12);
    QCOMPARE(offset.days[0].trips[0].start, QTime(23, 50));
}

void TestGpxReader::routesWithAndWithoutTimes()
{
    const std::vector<Point> timed = northbound(50, 100, at(9, 0));
    const std::vector<Point> untimed = northbound(50, 100, QDateTime());
    const QString body = QStringLiteral("<rte><name>a</name>") + pointsXml(timed, "rtept") + QStringLiteral("</rte>")
        + QStringLiteral("<rte>") + pointsXml(untimed, "rtept") + QStringLiteral("</rte>");
    const ImportResult result = read(gpx(body));
    QCOMPARE(result.days.size(), 1);
    QCOMPARE(result.days[0].trips.size(), 1);
    QCOMPARE(result.days[0].trips[0].distanceTenths(), tenths(measured(timed)));
    // The planned route has no date to go on.
    QCOMPARE(result.problems.size(), 1);
    QCOMPARE(result.problems[0].reason, ImportProblem::Reason::NoTime);
    QVERIFY(result.problems[0].line > 1);
}

void TestGpxReader::bothVersionsReadAlike()
{
    const QString body = track({ northbound(200, 25, at(16, 5)) });
    const ImportResult one = read(gpx(body, "1.0"));
    const ImportResult eleven = read(gpx(body, "1.1"));
    QCOMPARE(one.days.size(), 1);
    QCOMPARE(one.days, eleven.days);
}

void TestGpxReader::endsNamedByNearestPlaceOrCoordinates()
{
    const std::vector<Point> points = northbound(400, 25, at(8, 0));
    ImportOptions options;
    // Both hold the start; the nearer one names it. The end lies outside every radius.
    options.places = { { QStringLiteral("Depot"), 57.7005, 11.9, 150 }, { QStringLiteral("Home"), 57.7001, 11.9, 150 },
        { QStringLiteral("Far"), 57.8, 11.9, 50 } };
    const ImportResult result = read(gpx(track({ points })), options);
    const Trip &trip = result.days[0].trips[0];
    QCOMPARE(trip.from, QStringLiteral("Home"));
    QCOMPARE(trip.to, QStringLiteral("%1, 11.9000").arg(points.back().latitude, 0, 'f', 4));
    QCOMPARE(result.days[0].route, trip.from.text() + QStringLiteral(" – ") + trip.to.text());
}

void TestGpxReader::readingsChainFromTheStartReading()
{
    ImportOptions options;
    options.startReading = 123456; // 12345.6 km
    options.unit = DistanceUnit::SwedishMile;
    const std::vector<Point> a = northbound(300, 20, at(8, 0));
    const std::vector<Point> b = northbound(500, 20, at(17, 0), 58.0);
    const ImportResult result = read(gpx(track({ b }) + track({ a })), options);
    const QList<Trip> &trips = result.days[0].trips;
    QCOMPARE(trips.size(), 2);
    QCOMPARE(trips[0].startReading, 123456);
    QCOMPARE(trips[0].endReading, 123456 + tenths(measured(a)));
    QCOMPARE(trips[1].startReading, trips[0].endReading);
    QCOMPARE(trips[1].endReading, trips[0].endReading + tenths(measured(b)));
    QCOMPARE(result.days[0].distance, double(tenths(measured(a)) + tenths(measured(b))) / 100);
}

void TestGpxReader::damagedFileGivesOneProblemAndNoDays_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ImportProblem::Reason>("reason");
    const QByteArray whole = gpx(track({ northbound(300, 20, at(8, 0)) }));
    QTest::newRow("truncated") << whole.left(whole.size() * 2 / 3) << ImportProblem::Reason::NotWellFormed;
    QTest::newRow("not XML") << QByteArray("date,km\n2026-01-01,12\n") << ImportProblem::Reason::NotWellFormed;
    QTest::newRow("empty") << QByteArray() << ImportProblem::Reason::NotWellFormed;
    QTest::newRow("other XML") << QByteArray("<html><body/></html>") << ImportProblem::Reason::NotThisFormat;
    // A billion laughs: ten entities each ten times the one before.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ENTITY l0 \"<trkpt lat='1' lon='1'/>\">\n";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&l" + QByteArray::number(i - 1) + ';';
        laughs += "\">\n";
    }
    laughs += "]>\n<gpx version=\"1.1\"><trk><trkseg>&l9;</trkseg></trk></gpx>\n";
    QTest::newRow("a billion points in entities") << laughs << ImportProblem::Reason::NotWellFormed;
}

void TestGpxReader::damagedFileGivesOneProblemAndNoDays()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ImportProblem::Reason, reason);
    const ImportResult result = read(bytes);
    QVERIFY(result.days.isEmpty());
    QCOMPARE(result.problems.size(), 1);
    QCOMPARE(result.problems[0].reason, reason);
    if (reason == ImportProblem::Reason::NotWellFormed && !bytes.isEmpty())
        QVERIFY2(
            !result.problems[0].detail.isEmpty() && result.problems[0].line > 0, qPrintable(result.problems[0].detail));
}

void TestGpxReader::tooManyPointsGiveUp()
{
    // The limit itself is far beyond a test's patience; the same count runs against a small file.
    QCOMPARE(GpxReader::maximumPoints, 50'000'000);
    const QByteArray bytes = gpx(track({ northbound(1001, 20, at(8, 0)) }));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const ImportResult result = GpxReader::read(buffer, ImportOptions(), 1000);
    QVERIFY(result.days.isEmpty());
    QCOMPARE(result.problems.size(), 1);
    QCOMPARE(result.problems[0].reason, ImportProblem::Reason::TooManyPoints);
    buffer.seek(0);
    QCOMPARE(GpxReader::read(buffer, ImportOptions(), 1001).days.size(), 1);
}

void TestGpxReader::blankLineBeforeDeclarationIsRead()
{
    const ImportResult result = read("\r\n\n" + gpx(track({ northbound(300, 20, at(8, 0)) })));
    QVERIFY(result.problems.isEmpty());
    QCOMPARE(result.days.size(), 1);
}

QTEST_GUILESS_MAIN(TestGpxReader)
#include "tst_gpxreader.moc"

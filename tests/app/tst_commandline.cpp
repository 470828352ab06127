#include "app/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

// The real program run from a script: imports and exports without a window, their exit
// statuses and messages, the journal saved with a backup, and a journal open elsewhere left alone.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void importsThenFindsTheSameDaysThere();
    void placesNameTracksAndGiveKinds();
    void partlyReadFilesExitWithOne();
    void refusesWhileAnotherCopyHoldsTheJournal();
    void ownCsvRoundTripsThroughTheCommandLine();
    void exportsPdf();
    void wrongArgumentsExitWithTwo_data();
    void wrongArgumentsExitWithTwo();
    void helpListsTheCommands();

private:
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList &arguments);
    QString path(const QString &relative) const { return m_root->filePath(relative); }
    void write(const QString &relative, const QByteArray &bytes);
    static QByteArray readBytes(const QString &file);

    std::unique_ptr<QTemporaryDir> m_root;
};

namespace {

const QByteArray journalHeader = "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n";

// Twenty minutes north from Gothenburg at 1 Hz, 15 m a second: 18 km.
QByteArray drive(const QString &start)
{
    QByteArray xml
        = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
    const QDateTime t0 = QDateTime::fromString(start, Qt::ISODate);
    const double degreesPerMetre = 180 / (M_PI * 6371008.8);
    for (int i = 0; i < 1200; ++i) {
        xml += "<trkpt lat=\"" + QByteArray::number(57.7 + i * 15 * degreesPerMetre, 'f', 7) + "\" lon=\"11.9\"><time>"
            + t0.addSecs(i).toString(Qt::ISODate).toUtf8() + "</time></trkpt>\n";
    }
    return xml + "</trkseg></trk></gpx>\n";
}

} // namespace

void TestCommandLine::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    for (const char *folder : { "runtime", "data", "config", "home" })
        QVERIFY(QDir(m_root->path()).mkpath(QLatin1String(folder)));
    QVERIFY(QFile::setPermissions(
        path(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

TestCommandLine::Run TestCommandLine::run(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display: the program must not need one.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Stockholm"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_root->path());
    process.start(QStringLiteral(RALLO_PROGRAM), arguments);
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestCommandLine::write(const QString &relative, const QByteArray &bytes)
{
    QFile file(path(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestCommandLine::readBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestCommandLine::importsThenFindsTheSameDaysThere()
{
    // The journal holds a trip ending at 1000.0 km; the drives chain on from it.
    write(QStringLiteral("j.rvk"), journalHeader + "2026-03-01     10 A – B\r\n'T\t08:00\t990\t1000\tB\tA\tB\t\t\r\n");
    write(QStringLiteral("morning.gpx"), drive(QStringLiteral("2026-03-12T07:00:00Z")));
    write(QStringLiteral("evening.gpx"), drive(QStringLiteral("2026-03-12T16:00:00Z")));
    const QString journal = path(QStringLiteral("j.rvk"));
    const Run first = run({ QStringLiteral("--import"), path(QStringLiteral("morning.gpx")),
        path(QStringLiteral("evening.gpx")), QStringLiteral("--journal"), journal });
    QVERIFY2(first.exitCode == 0, qPrintable(first.out + first.err));
    QVERIFY2(first.out.contains(QStringLiteral("morning.gpx: 1 days with 1 trips imported, 0 already in the journal")),
        qPrintable(first.out));
    QVERIFY2(first.out.contains(QStringLiteral("evening.gpx: 1 days with 1 trips imported")), qPrintable(first.out));
    const QByteArray saved = readBytes(journal);
    QVERIFY2(saved.contains("2026-03-12     36 57.7000, 11.9000 – 57.8617, 11.9000\xE2\x80\xA8"
                            "57.7000, 11.9000 – 57.8617, 11.9000\r\n"
                            "'T\t08:00\t1000\t1018\tB\t"),
        saved.constData());
    QVERIFY(saved.contains("'T\t17:00\t1018\t1036\tB\t"));
    // The journal as it was is in the backups folder.
    QVERIFY(first.out.contains(QStringLiteral("the journal as it was is kept in")));
    const QStringList backups = QDir(path(QStringLiteral("data/Vimsa/Rallo/backups"))).entryList(QDir::Files);
    QCOMPARE(backups.size(), 1);
    QVERIFY(readBytes(path(QStringLiteral("data/Vimsa/Rallo/backups/")) + backups[0]).endsWith("\tB\tA\tB\t\t\r\n"));

    const Run again = run(
        { QStringLiteral("--import"), path(QStringLiteral("evening.gpx")), QStringLiteral("--journal"), journal });
    QCOMPARE(again.exitCode, 2);
    QVERIFY(again.out.contains(QStringLiteral("0 days with 0 trips imported, 1 already in the journal")));
    QVERIFY(again.out.contains(QStringLiteral("Nothing was imported; the journal is unchanged.")));
    QCOMPARE(readBytes(journal), saved);
}

void TestCommandLine::placesNameTracksAndGiveKinds()
{
    // The drive goes from near Home to Work on a Thursday: commuting, named after both.
    const QByteArray places = "'P\tHome\t\t57.7001\t11.9\t150\tH\r\n'P\tWork\t\t57.8617\t11.9\t150\tW\r\n";
    write(QStringLiteral("j.rvk"), journalHeader + places);
    write(QStringLiteral("drive.gpx"), drive(QStringLiteral("2026-03-12T07:00:00Z")));
    const QString journal = path(QStringLiteral("j.rvk"));
    const Run result
        = run({ QStringLiteral("--import"), path(QStringLiteral("drive.gpx")), QStringLiteral("--journal"), journal });
    QVERIFY2(result.exitCode == 0, qPrintable(result.out + result.err));
    const QByteArray saved = readBytes(journal);
    QVERIFY2(saved.startsWith(QByteArray(journalHeader + places)), saved.constData());
    QVERIFY2(saved.contains("2026-03-12     18 Home – Work\r\n'T\t08:00\t0\t18\tC\tHome\tWork\t"), saved.constData());
}

void TestCommandLine::partlyReadFilesExitWithOne()
{
    write(QStringLiteral("drive.gpx"), drive(QStringLiteral("2026-03-12T07:00:00Z")));
    write(QStringLiteral("cut.gpx"), drive(QStringLiteral("2026-03-13T07:00:00Z")).left(5000));
    write(QStringLiteral("other.csv"), "when,miles\n2026-01-01,3\n");
    const QString journal = path(QStringLiteral("new.rvk"));
    const Run result = run({ QStringLiteral("--import"), path(QStringLiteral("drive.gpx")),
        path(QStringLiteral("cut.gpx")), path(QStringLiteral("other.csv")), QStringLiteral("--journal"), journal });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(path(QStringLiteral("cut.gpx")) + QStringLiteral(":")), qPrintable(result.err));
    QVERIFY(result.err.contains(QStringLiteral("the file is damaged: ")));
    QVERIFY(result.err.contains(QStringLiteral("other.csv: not a file the import reads")));
    QVERIFY(readBytes(journal).contains("2026-03-12     18 "));
    QVERIFY(!readBytes(journal).contains("2026-03-13"));
}

void TestCommandLine::refusesWhileAnotherCopyHoldsTheJournal()
{
    const QByteArray bytes = journalHeader + "2026-03-01     10 A – B\r\n";
    write(QStringLiteral("j.rvk"), bytes);
    write(QStringLiteral("drive.gpx"), drive(QStringLiteral("2026-03-12T07:00:00Z")));
    SingleInstance other(path(QStringLiteral("j.rvk")), path(QStringLiteral("data/Vimsa/Rallo")));
    QVERIFY(other.acquire());
    const Run result = run({ QStringLiteral("--import"), path(QStringLiteral("drive.gpx")), QStringLiteral("--journal"),
        path(QStringLiteral("j.rvk")) });
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("is open in another copy of Rallo Vimsa")), qPrintable(result.err));
    QCOMPARE(readBytes(path(QStringLiteral("j.rvk"))), bytes);
}

void TestCommandLine::ownCsvRoundTripsThroughTheCommandLine()
{
    write(QStringLiteral("j.rvk"),
        journalHeader
            + "2026-12-31   12.5 Office; \"Depot\"\xE2\x80\xA8"
              "and back\r\n2026-12-30     -2 no distance\r\n"
              "2026-02-03 .02001 \r\n2025-06-01    400 Göteborg, Malmö\r\n2024-01-01      7 outside\r\n");
    const Run exported
        = run({ QStringLiteral("--export-csv"), QStringLiteral("2025-01-01"), QStringLiteral("2026-12-31"),
            path(QStringLiteral("a.csv")), QStringLiteral("--journal"), path(QStringLiteral("j.rvk")) });
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.out.trimmed(), path(QStringLiteral("a.csv")) + QStringLiteral(" written."));
    const Run imported = run({ QStringLiteral("--import"), path(QStringLiteral("a.csv")), QStringLiteral("--journal"),
        path(QStringLiteral("empty.rvk")) });
    QCOMPARE(imported.exitCode, 0);
    QVERIFY(imported.out.contains(QStringLiteral("a.csv: 4 days with 0 trips imported")));
    const Run again = run({ QStringLiteral("--export-csv"), QStringLiteral("2025-01-01"), QStringLiteral("2026-12-31"),
        path(QStringLiteral("b.csv")), QStringLiteral("--journal"), path(QStringLiteral("empty.rvk")) });
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(readBytes(path(QStringLiteral("b.csv"))), readBytes(path(QStringLiteral("a.csv"))));
    QVERIFY(readBytes(path(QStringLiteral("a.csv"))).contains("\"Office; \"\"Depot\"\"\r\nand back\""));
}

void TestCommandLine::exportsPdf()
{
    write(QStringLiteral("j.rvk"), journalHeader + "2026-12-31   12.5 Office-Depot\r\n");
    const Run result = run({ QStringLiteral("--journal"), path(QStringLiteral("j.rvk")), QStringLiteral("--export-pdf"),
        QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), path(QStringLiteral("out.pdf")) });
    QCOMPARE(result.exitCode, 0);
    const QByteArray pdf = readBytes(path(QStringLiteral("out.pdf")));
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.contains("2026-12-01 \xE2\x80\x93 2026-12-31") || pdf.contains("/Subject"));
}

void TestCommandLine::wrongArgumentsExitWithTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList { u"--import"_qs, u"a.gpx"_qs, u"--dry"_qs }
                                    << u"Unknown option or missing value: --dry"_qs;
    QTest::newRow("no file") << QStringList { u"--import"_qs } << u"Unknown option or missing value: --import"_qs;
    QTest::newRow("two commands") << QStringList { u"--import"_qs, u"a"_qs, u"--export-csv"_qs }
                                  << u"Unknown option or missing value: --export-csv"_qs;
    QTest::newRow("not a date") << QStringList { u"--export-csv"_qs, u"2026-02-30"_qs, u"2026-03-01"_qs, u"o.csv"_qs }
                                << u"Not a date as yyyy-MM-dd: 2026-02-30"_qs;
    QTest::newRow("reversed") << QStringList { u"--export-pdf"_qs, u"2026-03-02"_qs, u"2026-03-01"_qs, u"o.pdf"_qs }
                              << u"The first date comes after the last"_qs;
    QTest::newRow("no journal") << QStringList { u"--export-csv"_qs, u"2026-01-01"_qs, u"2026-03-01"_qs, u"o.csv"_qs,
        u"--journal"_qs, u"missing.rvk"_qs }
                                << u"There is no journal at missing.rvk."_qs;
}

void TestCommandLine::wrongArgumentsExitWithTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(!QFile::exists(path(QStringLiteral("missing.rvk"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("o.csv"))));
}

void TestCommandLine::helpListsTheCommands()
{
    const Run result = run({ QStringLiteral("--help") });
    QCOMPARE(result.exitCode, 0);
    for (const char *option :
        { "--import FILE... [--journal JOURNAL]", "--export-csv FROM TO OUT", "--export-pdf FROM TO OUT" })
        QVERIFY2(result.out.contains(QLatin1StringView(option)), option);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

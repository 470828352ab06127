#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// One computer: its own folder with the journal, its backups, and the program's stand-in
// running on them.
struct Computer {
    explicit Computer(const QString &name)
        : folder(root.filePath(name))
        , journal(root.filePath(name + u"/datasource.rvk"))
    {
        QDir(root.path()).mkpath(name);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(SYNC_PEER), { journal, root.filePath(name + u"-backups") });
    }
    ~Computer()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(5000))
            process.kill();
    }

    // Sends a command and waits for its answer; the lines it writes on its own meanwhile are
    // kept in events.
    QString ask(const QString &command)
    {
        process.write(command.toUtf8() + '\n');
        for (;;) {
            const QString line = nextLine();
            if (line.isNull())
                return QStringLiteral("(no answer)");
            if (!line.startsWith(u"event "))
                return line;
            events.append(line.mid(6));
        }
    }
    // Waits for the next line it writes on its own.
    QString nextEvent()
    {
        if (!events.isEmpty())
            return events.takeFirst();
        const QString line = nextLine();
        return line.startsWith(u"event ") ? line.mid(6) : line;
    }

    QString nextLine()
    {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(10000))
                return {};
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    static inline QTemporaryDir root;
    QString folder;
    QString journal;
    QProcess process;
    QStringList events;
};

// What a sync engine does: the newer file copied over the other computer's, put in its place
// whole by one rename (QFile::rename will not replace a file, and a remove before it leaves a
// moment without a journal, which a loaded machine makes long enough to be seen).
void sync(const Computer &from, const Computer &to, const QString &name = QStringLiteral("datasource.rvk"))
{
    const QString target = QDir(to.folder).filePath(name);
    const QString incoming = QDir(to.folder).filePath(u".syncthing."_qs + name + u".tmp");
    QFile::remove(incoming);
    QVERIFY(QFile::copy(from.journal, incoming));
    QCOMPARE(std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(target).constData()), 0);
}

} // namespace

// Two copies of the program, each on its own folder, kept in step by copying the data file as a
// sync engine does, with days entered on both: every day entered on either is in the end on both.
class TestTwoComputers : public QObject
{
    Q_OBJECT

private slots:
    void everyDayKept();
};

void TestTwoComputers::everyDayKept()
{
    Computer laptop(QStringLiteral("laptop"));
    Computer desktop(QStringLiteral("desktop"));
    QVERIFY(laptop.process.waitForStarted());
    QVERIFY(desktop.process.waitForStarted());
    // Both are up, with the journal loaded, before anything is brought in.
    QCOMPARE(laptop.ask(u"days"_qs), QString());
    QCOMPARE(desktop.ask(u"days"_qs), QString());

    // Entered on the laptop and saved; the desktop, with nothing unsaved, loads it at once.
    QCOMPARE(laptop.ask(u"add 2026-12-01 10 Office"_qs), u"added"_qs);
    QVERIFY(laptop.ask(u"save"_qs).startsWith(u"saved"));
    sync(laptop, desktop);
    QCOMPARE(desktop.nextEvent(), u"loaded"_qs);
    QCOMPARE(desktop.ask(u"days"_qs), u"2026-12-01"_qs);

    // The desktop has a day unsaved when the laptop's next save comes: merged, nothing lost.
    QCOMPARE(desktop.ask(u"add 2026-12-02 20 Depot"_qs), u"added"_qs);
    QCOMPARE(laptop.ask(u"add 2026-12-03 30 Airport"_qs), u"added"_qs);
    QVERIFY(laptop.ask(u"save"_qs).startsWith(u"saved"));
    sync(laptop, desktop);
    QCOMPARE(desktop.nextEvent(), u"merged"_qs);
    QCOMPARE(desktop.ask(u"days"_qs), u"2026-12-01,2026-12-02,2026-12-03"_qs);
    QVERIFY(desktop.ask(u"save"_qs).startsWith(u"saved"));
    sync(desktop, laptop);
    QCOMPARE(laptop.nextEvent(), u"loaded"_qs);

    // A change that comes just before a save is merged first, by the watcher or by the look a
    // save takes.
    QCOMPARE(desktop.ask(u"add 2026-12-04 40 Shop"_qs), u"added"_qs);
    QVERIFY(desktop.ask(u"save"_qs).startsWith(u"saved"));
    QCOMPARE(laptop.ask(u"add 2026-12-05 50 Bank"_qs), u"added"_qs);
    sync(desktop, laptop);
    QVERIFY(laptop.ask(u"save"_qs).startsWith(u"saved"));
    QCOMPARE(laptop.ask(u"days"_qs), u"2026-12-01,2026-12-02,2026-12-03,2026-12-04,2026-12-05"_qs);
    sync(laptop, desktop);
    QCOMPARE(desktop.nextEvent(), u"loaded"_qs);

    // Both save before either hears of the other: the sync engine keeps the desktop's version as
    // a conflict copy beside the laptop's, which goes to the desktop. The laptop merges the copy.
    QCOMPARE(laptop.ask(u"add 2026-12-06 60 Depot"_qs), u"added"_qs);
    QVERIFY(laptop.ask(u"save"_qs).startsWith(u"saved"));
    QCOMPARE(desktop.ask(u"add 2026-12-07 70 Office"_qs), u"added"_qs);
    QVERIFY(desktop.ask(u"save"_qs).startsWith(u"saved"));
    sync(desktop, laptop, u"datasource.sync-conflict-20261218-101010-DESKTOP.rvk"_qs);
    sync(laptop, desktop);
    QCOMPARE(laptop.nextEvent(), u"copies merged datasource.sync-conflict-20261218-101010-DESKTOP.rvk"_qs);
    QCOMPARE(desktop.nextEvent(), u"loaded"_qs);
    QVERIFY(laptop.ask(u"save"_qs).startsWith(u"saved"));
    sync(laptop, desktop);
    QCOMPARE(desktop.nextEvent(), u"loaded"_qs);

    const QString all = u"2026-12-01,2026-12-02,2026-12-03,2026-12-04,2026-12-05,2026-12-06,2026-12-07"_qs;
    QCOMPARE(laptop.ask(u"days"_qs), all);
    QCOMPARE(desktop.ask(u"days"_qs), all);
    // The merged copy is kept, in the backups folder.
    QVERIFY(QFile::exists(
        Computer::root.filePath(u"laptop-backups/datasource.sync-conflict-20261218-101010-DESKTOP.rvk"_qs)));
}

QTEST_GUILESS_MAIN(TestTwoComputers)
#include "tst_twocomputers.moc"

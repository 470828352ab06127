#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// Starts the real program twice: a second copy ends at once while one runs, and a copy that
// was killed does not stop the next start.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondCopyEndsAtOnce();
    void killedCopyDoesNotBlockNextStart();
    void cleanup();

private:
    QProcess *start();
    QString lockFile() const { return m_root.path() + QStringLiteral("/runtime/rallo-vimsa.lock"); }
    // The process id written in the lock, or 0.
    qint64 lockOwner() const;

    QTemporaryDir m_root;
    QString m_program;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void TestSingleInstance::initTestCase()
{
    QVERIFY(m_root.isValid());
    // A copy of the program, so that its data file goes to a folder of the test's own.
    QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("program")));
    m_program = m_root.path() + QStringLiteral("/program/rallo-vimsa");
    QVERIFY(QFile::copy(QStringLiteral(RALLO_PROGRAM), m_program));
    for (const char *folder : { "runtime", "config", "data", "tmp" })
        QVERIFY(QDir(m_root.path()).mkpath(QLatin1String(folder)));
    QVERIFY(QFile::setPermissions(m_root.path() + QStringLiteral("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

QProcess *TestSingleInstance::start()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.path() + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_root.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("TMPDIR"), m_root.path() + QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(m_program, {});
    QProcess *raw = process.get();
    m_processes.push_back(std::move(process));
    return raw;
}

qint64 TestSingleInstance::lockOwner() const
{
    QFile file(lockFile());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().trimmed().toLongLong();
}

void TestSingleInstance::cleanup()
{
    // Never leave a copy running, whatever failed.
    for (const auto &process : m_processes) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    m_processes.clear();
    QFile::remove(lockFile());
}

void TestSingleInstance::secondCopyEndsAtOnce()
{
    QProcess *first = start();
    QVERIFY(first->waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), first->processId(), 20000);

    QProcess *second = start();
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(lockOwner(), first->processId());
}

void TestSingleInstance::killedCopyDoesNotBlockNextStart()
{
    QProcess *first = start();
    QVERIFY(first->waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), first->processId(), 20000);
    first->kill(); // SIGKILL: the lock file stays behind
    QVERIFY(first->waitForFinished(10000));
    QVERIFY(QFile::exists(lockFile()));

    QProcess *next = start();
    QVERIFY(next->waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), next->processId(), 20000);
    QVERIFY(!next->waitForFinished(500));
    QCOMPARE(next->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

#include "testsupport.h"

#include "core/clock.h"
#include "journal/journal.h"
#include "journal/journalfile.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

TestEnvironment::TestEnvironment(const QLocale &locale)
    : m_previousLocale(QLocale())
{
    QLocale::setDefault(locale);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsFolder.path());
    m_preferences = std::make_unique<Preferences>();
    Clock::reset();
}

TestEnvironment::~TestEnvironment()
{
    Clock::reset();
    QLocale::setDefault(m_previousLocale);
}

void TestEnvironment::startWith(const QString &unitWord, Language language)
{
    SettingsStore store;
    store.setValue(QStringLiteral("Settings"), QStringLiteral("Langdenhet"), unitWord);
    store.setValue(QStringLiteral("Settings"), QStringLiteral("Language"), language == Language::Swedish ? 100 : 0);
    m_preferences = std::make_unique<Preferences>(store);
    if (!QFile::remove(settingsFile()))
        qFatal("cannot empty the test settings store");
}

QString TestEnvironment::settingsFile() const
{
    return m_settingsFolder.filePath(QStringLiteral("Vimsa/Rallo.ini"));
}

QString TestEnvironment::dataFile() const
{
    return m_programFolder.filePath(QStringLiteral("datasource.rvk"));
}

void TestEnvironment::writeDataFile(const QStringList &lines) const
{
    QFile file(dataFile());
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the test data file");
    for (const QString &line : lines)
        file.write(line.toUtf8() + "\r\n");
}

QByteArray TestEnvironment::readDataFile() const
{
    QFile file(dataFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

int verifyHistoryScript(const QString &path)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return -1;
    QProcess script;
    script.start(python, { QStringLiteral(RV_SOURCE_DIR "/scripts/verify-history"), path });
    if (!script.waitForFinished(30000))
        return -2;
    return script.exitCode();
}

namespace TestFiles {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray fileText(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

} // namespace TestFiles

QByteArray savedSealed(TestEnvironment &env, const std::function<void(Journal &)> &change)
{
    env.writeDataFile({ QStringLiteral("'Source file for Rallo Vimsa"),
        QStringLiteral("'Do not change this file unless absolutely sure.") });
    JournalFile file(env.dataFile());
    file.setHistoryEnabled(true);
    Journal journal;
    file.load(journal);
    journal.add({ 2026, 12, 16, 25, QStringLiteral("Home - Office") });
    change(journal);
    if (!file.save(journal).saved())
        return {};
    return env.readDataFile();
}

LoadReport loadBytes(TestEnvironment &env, const QByteArray &bytes, Journal &journal)
{
    TestFiles::writeBytes(env.dataFile(), bytes);
    JournalFile file(env.dataFile());
    return file.load(journal);
}

void verifySaveKeepsDamagedCopy(JournalFile &file, Journal &journal, const QByteArray &original)
{
    const SaveReport saved = file.save(journal);
    QVERIFY(saved.saved());
    QCOMPARE(saved.damagedCopyPaths.size(), 1);
    QFile kept(saved.damagedCopyPaths.front());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), original);
}

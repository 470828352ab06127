#include "testsupport.h"

#include "core/clock.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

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

#include "testsupport.h"

#include "app/clock.h"
#include "app/module1.h"

#include <QFile>
#include <QSettings>

MessageRecorder::MessageRecorder()
{
    Messages::setHandler([this](const Messages::Request &request) {
        m_requests.append(request);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return request.defaultButton;
    });
}

MessageRecorder::~MessageRecorder() { Messages::setHandler({}); }

QStringList MessageRecorder::texts() const
{
    QStringList result;
    for (const Messages::Request &request : m_requests)
        result.append(request.text);
    return result;
}

TestEnvironment::TestEnvironment(const QLocale &locale)
    : m_previousLocale(QLocale())
{
    QLocale::setDefault(locale);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsFolder.path());
    Module1::setProgramFolder(m_programFolder.path());
    Module1::lengthUnit = QStringLiteral("km");
    Module1::languageBase = 0;
    Clock::reset();
}

TestEnvironment::~TestEnvironment()
{
    Clock::reset();
    Module1::setProgramFolder(QString());
    Module1::lengthUnit = QStringLiteral("km");
    Module1::languageBase = 0;
    QLocale::setDefault(m_previousLocale);
}

QString TestEnvironment::dataFile() const { return m_programFolder.filePath(QStringLiteral("datasource.rvk")); }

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

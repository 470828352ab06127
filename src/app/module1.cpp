/*
 * Keeps the unit word, language offset and program folder as process-wide values beside the
 * build's constants. Unit and offset hold their initial values until readStartupSettings()
 * replaces them from the store.
 */
#include "app/module1.h"

#include "app/registermodule.h"
#include "core/buildinfo.h"

#include <QCoreApplication>

namespace Module1 {

QString lengthUnit = QStringLiteral("km");
qint16 languageBase = 0;

namespace {
QString g_programFolder;
}

QString fullProductName() { return QStringLiteral("Rallo Vimsa"); }
int versionMajor() { return BuildInfo::versionMajor; }
int versionMinor() { return BuildInfo::versionMinor; }
int versionRevision() { return BuildInfo::versionRevision; }
QString productPageAddress() { return QString::fromUtf8(BuildInfo::productPageAddress); }
QString makerHomeAddress() { return QString::fromUtf8(BuildInfo::makerHomeAddress); }

QString programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    // Qt can answer only once the application object exists.
    return QCoreApplication::applicationDirPath();
}

// An empty folder ends the override, so programFolder() asks Qt again.
void setProgramFolder(const QString &folder) { g_programFolder = folder; }

void readStartupSettings()
{
    using registerModule::readSetting;
    lengthUnit = readSetting(QStringLiteral("Settings"), QStringLiteral("Langdenhet"), QStringLiteral("km"));
    const QString language = readSetting(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("0"));
    // Compared as text: "100" gives 100, while "0", "" or "0100" gives 0.
    languageBase = language == QLatin1String("100") ? 100 : 0;
}

} // namespace Module1

#include "core/appinfo.h"

#include "core/buildinfo.h"

#include <QCoreApplication>

namespace AppInfo {

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString title()
{
    return QStringLiteral("Rallo Vimsa");
}

QString fullProductName()
{
    return QStringLiteral("Rallo Vimsa");
}

int versionMajor()
{
    return BuildInfo::versionMajor;
}

int versionMinor()
{
    return BuildInfo::versionMinor;
}

int versionRevision()
{
    return BuildInfo::versionRevision;
}

QString productPageAddress()
{
    return QString::fromUtf8(BuildInfo::productPageAddress);
}

QString makerHomeAddress()
{
    return QString::fromUtf8(BuildInfo::makerHomeAddress);
}

QString programFolder()
{
    const QString &folder = programFolderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

} // namespace AppInfo

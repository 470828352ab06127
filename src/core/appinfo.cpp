#include "core/appinfo.h"

#include "core/buildinfo.h"

#include <QCoreApplication>

namespace AppInfo {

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
    return QCoreApplication::applicationDirPath();
}

} // namespace AppInfo

#pragma once

#include <QString>

// What the program tells about itself: its names, version and web addresses, fixed when it is
// built, and the folder it runs from.
namespace AppInfo {

// The title every window and message box carries.
QString title();
// The product name that ends the About menu item and heads the about box.
QString fullProductName();
int versionMajor();
int versionMinor();
int versionRevision();
QString productPageAddress();
QString makerHomeAddress();

// The folder that holds the program (and, when it can be written, its data file).
QString programFolder();

} // namespace AppInfo

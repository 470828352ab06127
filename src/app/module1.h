#pragma once

#include <QString>
#include <QtGlobal>

// Module-wide values read by every window. They change only through the settings dialog.
namespace Module1 {

// The unit word shown after distances: "km", "miles" or "mil" (stored as it was chosen).
extern QString lengthUnit;
// Offset added to every text id: 0 English, 100 Swedish.
extern qint16 languageBase;

// The title every window and message box carries.
inline QString programTitle() { return QStringLiteral("Rallo Vimsa"); }
// The product name that ends the About menu item and heads the about box.
QString fullProductName();
int versionMajor();
int versionMinor();
int versionRevision();
QString productPageAddress();
QString makerHomeAddress();

// The folder that holds the program (and, when it can be written, its data file).
QString programFolder();
// Tests run the program's code against a folder of their own.
void setProgramFolder(const QString &folder);

// Reads the unit word and the language from the settings store. A stored language
// other than "0" or "100" falls back to English.
void readStartupSettings();

} // namespace Module1

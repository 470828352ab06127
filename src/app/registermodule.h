#pragma once

#include <QString>
#include <QVariant>

// The settings store: named text values grouped in sections ("Settings", "Userinfo", "Print"),
// kept per user in an INI file (organisation "Vimsa", application "Rallo").
// Every call opens and closes the store, so a value written is seen by the next read,
// also by another process. The store never reports a failure.
namespace registerModule {

// The stored value, or the default converted to text when the value is absent.
// A stored empty value reads as the empty text.
QString readSetting(const QString &section, const QString &key, const QVariant &defaultValue);

// Stores the value as text: integers in decimal, Booleans as "True"/"False", texts unchanged.
// A store that cannot be written keeps what it had; nothing is reported.
void writeSetting(const QString &section, const QString &key, const QVariant &value);

// The part of the text before its first NUL character; the empty text when it holds none.
QString trimAtNul(const QString &text);

// How a value is turned into stored text (exposed for the callers that compare).
QString settingText(const QVariant &value);

} // namespace registerModule

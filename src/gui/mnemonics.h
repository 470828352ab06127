#pragma once

#include "core/language.h"
#include "texts/textid.h"

#include <QString>

class Preferences;

// Keyboard mnemonics of the controls. The catalogue holds the texts as the user reads them; the
// '&' markers are added here, where a text is put on a control, from one table per language,
// chosen so that no two controls of one window (or items of one menu) share a letter.
namespace Mnemonics {

// The catalogue's text with its marker; a text without an entry gets none. A literal '&' in
// the text is doubled either way, so that it is shown rather than taken for a marker.
QString marked(TextId id, Language language);
QString marked(const Preferences &preferences, TextId id);

// The same for a second field with the same caption in one window: another of its letters.
QString markedSecond(TextId id, Language language);

// A text that is not the catalogue's (a name, the unit word) with its '&' doubled.
QString escaped(const QString &text);

// The marked caption of the OK buttons, which are not in the catalogue.
QString okText();

// The text as the user reads it: markers removed, a doubled '&' made single.
QString plain(const QString &text);

// The marked letter, lower case, or a null character when the text has no marker.
QChar key(const QString &text);

// Every entry of the table that no longer matches the catalogue's text, for a test to list.
QStringList stale();

} // namespace Mnemonics

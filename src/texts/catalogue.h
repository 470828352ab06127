#pragma once

#include "texts/textid.h"

#include <QString>
#include <QtGlobal>

// The text of an English text id in the current language (Module1::languageBase added).
// An id that is not in the catalogue gives the empty text.
QString loadText(TextId id);

// The catalogue entry at exactly this id (no language offset); empty when there is none.
QString catalogueText(qint16 id);

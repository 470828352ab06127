#pragma once

#include "core/language.h"
#include "texts/textid.h"

#include <QString>
#include <QtGlobal>

// The text of an id in the language; an id that is not in the catalogue gives the empty text.
QString catalogueText(TextId id, Language language);

// The catalogue entry at exactly this number (no language offset); empty when there is none.
QString catalogueEntry(qint16 number);

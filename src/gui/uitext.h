#pragma once

#include "core/preferences.h"
#include "texts/catalogue.h"

#include <QString>

// A window's text in the language the user chose, looked up at every call so that a window
// that sets its texts again follows a change of language.
inline QString uiText(const Preferences &preferences, TextId id)
{
    return catalogueText(id, preferences.language());
}

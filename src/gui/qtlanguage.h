#pragma once

#include "core/language.h"

// Puts Qt's own dialogs (printer dialog, standard buttons) in the program's language.
// Call at start-up and after the language has changed. Without Qt's Swedish translations
// installed, they stay English.
void applyQtLanguage(Language language);

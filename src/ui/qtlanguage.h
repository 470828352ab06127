#pragma once

// Puts Qt's own dialogs (printer dialog, standard buttons) in the program's current language.
// Call at start-up and after the language has changed. Without Qt's Swedish translations
// installed, they stay English.
void applyQtLanguage();

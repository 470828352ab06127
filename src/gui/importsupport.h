#pragma once

#include "core/language.h"
#include "journal/import/importresult.h"

#include <QString>

class Journal;
class Preferences;

// What the window and the command line share of an import.

// Why part of a file was not imported, in the user's language.
QString importProblemText(const ImportProblem &problem, Language language);

// How files are read into the journal: its unit and places (which name the ends of tracks and, where marked, give
// trips their kinds), the default kind of the settings, and the names of home and work in the user's language.
// The start reading is left at 0.
ImportOptions importOptions(const Journal &journal, const Preferences &preferences);

#pragma once

#include "core/language.h"
#include "journal/import/importresult.h"

#include <QString>

// Why part of a file was not imported, in the user's language, as the window and the command
// line show it.
QString importProblemText(const ImportProblem &problem, Language language);

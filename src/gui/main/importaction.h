#pragma once

#include "journal/import/importbatch.h"

#include <QStringList>

class JournalDocument;
class Journal;
class Preferences;
class QWidget;

// File > Import...: files chosen (several at once, or those of a folder from the preview), read
// by their content and shown in the preview; what the user imports is added to the document as
// one undoable step, which the next save writes.
namespace ImportAction {

void run(JournalDocument &document, const Preferences &preferences, QWidget *parent);

// The files read, in the order of the paths. The columns of another program's CSV file are asked
// for once per layout in one call, starting from those chosen last for that layout (kept with the
// windows' state once chosen) or from a guess; a file whose columns are not chosen gives a
// problem. Readings that the files do not hold are left to chainReadings.
QList<ImportSource> readFiles(
    const QStringList &paths, const Journal &journal, const Preferences &preferences, QWidget *parent);

} // namespace ImportAction

#pragma once

#include "journal/journalfile.h"
#include "journal/journalmerge.h"

#include <QList>

// The version of the data file that another program left while the journal is open (a sync
// engine bringing in another computer's save), and what taking it in means.
struct OutsideChange {
    enum class Kind {
        None, // the file is as this program last loaded or saved it
        Unreadable, // changed, but it cannot be read now (a sync engine is putting it in place): look again later
        Load, // nothing is unsaved here: the version on disk is simply loaded
        Merge, // unsaved changes here: they are merged with the version on disk
    };
    Kind kind = Kind::None;
    OnDiskVersion version;
    // Merge: this computer's days merged with the version on disk, from the version last loaded
    // or saved (without a base when that is not known); the caller resolves its conflicts, adopts the version
    // (JournalFile::adoptOnDisk) and makes the merged days the journal's, unsaved.
    JournalMerge merge;
};

// Looks at the data file: whether another program changed it, and if so, what to do with the
// journal's days now (unsaved: whether they hold changes not saved yet).
OutsideChange readOutsideChange(const JournalFile &file, const QList<JournalDay> &days, bool unsaved);

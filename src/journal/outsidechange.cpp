#include "journal/outsidechange.h"

OutsideChange readOutsideChange(const JournalFile &file, const QList<JournalDay> &days, bool unsaved)
{
    OutsideChange change;
    if (!file.changedOnDisk())
        return change;
    change.version = file.readOnDisk();
    if (change.version.report.failure) {
        change.kind = OutsideChange::Kind::Unreadable;
        return change;
    }
    if (!unsaved) {
        change.kind = OutsideChange::Kind::Load;
        return change;
    }
    change.kind = OutsideChange::Kind::Merge;
    // Without the version the unsaved changes began from, a day that one side lacks may have
    // been removed there or added on the other: it is kept.
    change.merge = mergeJournals(
        file.knowsSavedVersion() ? file.savedDays() : QList<JournalDay>(), days, change.version.report.days);
    return change;
}

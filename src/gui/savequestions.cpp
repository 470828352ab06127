#include "gui/savequestions.h"

#include "core/preferences.h"
#include "document/journaldocument.h"
#include "gui/journalmessages.h"

bool saveAsking(JournalDocument &document, Preferences &preferences, bool mayAsk)
{
    const Language language = preferences.language();
    SaveOptions options;
    // Unattended, the days typed here win; the other program's version is kept as a copy.
    options.overwriteOutsideChange = !mayAsk;
    for (;;) {
        const SaveReport report = document.save(options);
        switch (report.status) {
        case SaveResult::Status::Saved:
            JournalMessages::showKeptCopies(report, language);
            return true;
        case SaveResult::Status::OutsideChange:
            if (!mayAsk)
                break;
            switch (JournalMessages::askOutsideChange(report, language)) {
            case JournalMessages::OutsideChangeAnswer::Overwrite:
                options.overwriteOutsideChange = true;
                continue;
            case JournalMessages::OutsideChangeAnswer::LoadOther:
                if (JournalMessages::confirmLoadOther(language))
                    JournalMessages::showLoadReport(document.revert(), language);
                return false;
            case JournalMessages::OutsideChangeAnswer::Cancel:
                return false;
            }
            return false;
        case SaveResult::Status::CopyFailed:
            if (!mayAsk)
                break;
            if (!JournalMessages::askSaveWithoutCopy(report, language))
                return false;
            options.withoutBackup = true;
            continue;
        case SaveResult::Status::NotWritable: {
            const QString dataFolderPath = document.dataFolderPath();
            if (!mayAsk || document.path() == dataFolderPath)
                break;
            if (!JournalMessages::askUseDataFolder(report, dataFolderPath, language))
                return false;
            const MoveResult moved = document.moveTo(dataFolderPath);
            if (!moved.moved) {
                JournalMessages::showMoveFailed(moved, language);
                return false;
            }
            // The program's own journal is found there at the next start.
            if (dataFolderPath == dataFolderJournalPath())
                preferences.setJournalInDataFolder(true);
            continue;
        }
        case SaveResult::Status::DistanceTooWide:
        case SaveResult::Status::WriteFailed:
        case SaveResult::Status::RefusedPartialLoad:
            break;
        }
        // A failed save has shown its message; the changes stay and can be saved again.
        JournalMessages::showSaveReport(report, language);
        return false;
    }
}

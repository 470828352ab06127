#include "gui/main/unsavedchanges.h"

#include "core/preferences.h"
#include "document/journaldocument.h"
#include "gui/messages.h"
#include "gui/savequestions.h"
#include "gui/uitext.h"
#include "journal/recoveryfile.h"

#include <QDir>
#include <QLocale>
#include <QSessionManager>

UnsavedChanges::UnsavedChanges(JournalDocument &document, Preferences &preferences)
    : m_document(document)
    , m_preferences(preferences)
{
}

bool UnsavedChanges::confirmClose()
{
    if (m_endRequested || !m_document.isModified())
        return true;
    const Messages::Button answer = Messages::ask(uiText(m_preferences, TextId::SaveChanges),
        { Messages::Button::Yes, Messages::Button::No, Messages::Button::Cancel }, Messages::Icon::Question,
        Messages::Button::Cancel);
    // A request to end that came while the question was open has put the changes in the
    // recovery file; whatever ended the question is not the user's answer.
    if (m_endRequested)
        return true;
    switch (answer) {
    case Messages::Button::Yes:
        return (!m_beforeSave || m_beforeSave()) && saveAsking(m_document, m_preferences, true);
    case Messages::Button::No:
        m_document.discardChanges();
        return true;
    case Messages::Button::Cancel:
    case Messages::Button::Ok:
        break;
    }
    return false;
}

bool UnsavedChanges::sessionEnding(bool mayAsk)
{
    if (mayAsk)
        return confirmClose();
    if (!m_document.isModified())
        return true;
    // Not allowed to ask, nor to show anything: the days typed here win, as in any unattended
    // save (the other program's version is kept as a copy). When even that fails, they are kept
    // in the recovery file.
    SaveOptions options;
    options.overwriteOutsideChange = true;
    if (m_document.save(options).saved())
        return true;
    if (RecoveryKeeper *recovery = m_document.recovery())
        recovery->writeNow();
    return false;
}

void UnsavedChanges::commitData(QSessionManager &manager)
{
    if (!m_document.isModified())
        return;
    const bool mayAsk = manager.allowsInteraction();
    if (sessionEnding(mayAsk)) {
        if (mayAsk)
            manager.release();
        return;
    }
    // With leave to report errors the save is tried once more, this time saying why it fails.
    if (!mayAsk && manager.allowsErrorInteraction() && saveAsking(m_document, m_preferences, false)) {
        manager.release();
        return;
    }
    // The veto goes with the end of the interaction, so the interaction is not released here.
    // A session manager that allows no veto ends the session anyway; the recovery file then
    // holds the changes.
    if (RecoveryKeeper *recovery = m_document.recovery())
        recovery->writeNow();
    manager.cancel();
}

void UnsavedChanges::offerRecovery()
{
    RecoveryKeeper *recovery = m_document.recovery();
    if (!recovery || !recovery->file().exists())
        return;
    const RecoveryFile file = recovery->file();
    // The data file holds everything kept already: nothing to offer, and the file is free again.
    if (!file.isPending()) {
        file.remove();
        return;
    }
    const LoadReport kept = file.read();
    if (kept.failure) {
        // Left where it is: the user may still save it by hand.
        Messages::inform(uiText(m_preferences, TextId::RecoveryUnreadable)
                             .arg(QDir::toNativeSeparators(file.path()), kept.failure->errorString));
        return;
    }
    const QString writtenAt = QLocale().toString(file.writtenAt(), QLocale::ShortFormat);
    bool restore = Messages::ask(uiText(m_preferences, TextId::RecoveryOffer).arg(writtenAt),
                       { Messages::Button::Yes, Messages::Button::No }, Messages::Icon::Question, Messages::Button::Yes)
        != Messages::Button::No;
    // Discarding cannot be undone, so it is confirmed; without that, the days are restored.
    if (!restore && !m_endRequested) {
        restore = Messages::ask(uiText(m_preferences, TextId::RecoveryConfirmDiscard),
                      { Messages::Button::Yes, Messages::Button::No }, Messages::Icon::Critical, Messages::Button::No)
            != Messages::Button::Yes;
    }
    // A request to end that came meanwhile leaves the file for the next start.
    if (m_endRequested)
        return;
    if (!restore) {
        file.remove();
        return;
    }
    // Made on another version of the data file: the next save asks before it replaces that one.
    m_document.adoptRecovery(kept, file.content(), file.baseDigest());
    if (!kept.damagedLines.isEmpty())
        Messages::inform(uiText(m_preferences, TextId::RecoveryDamagedLines).arg(kept.damagedLines.size()));
}

bool UnsavedChanges::endOnRequest()
{
    if (m_endRequested)
        return true;
    RecoveryKeeper *recovery = m_document.recovery();
    // The changes are nowhere but here: the user decides, as at any close.
    if (m_document.isModified() && !(recovery && recovery->writeNow().saved()))
        return false;
    m_endRequested = true;
    if (recovery)
        recovery->hold();
    return true;
}

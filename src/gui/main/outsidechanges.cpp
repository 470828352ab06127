#include "gui/main/outsidechanges.h"

#include "core/preferences.h"
#include "document/journaldocument.h"
#include "gui/dialogs/mergedialog.h"
#include "gui/journalmessages.h"
#include "gui/messages.h"
#include "gui/uitext.h"
#include "journal/outsidechange.h"
#include "journal/trip.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// How the merged days differ from this computer's, in dates, the conflicts' choices included.
struct MergeCounts {
    int added = 0;
    int changed = 0;
    int removed = 0;
};

MergeCounts countsOf(const JournalMerge &merge, const QList<MergeChoice> &choices)
{
    MergeCounts counts { merge.added(), merge.changed(), merge.removed() };
    for (qsizetype i = 0; i < choices.size() && i < merge.conflicts().size(); ++i) {
        const DayConflict &conflict = merge.conflicts().at(i);
        if (choices.at(i) == MergeChoice::Ours)
            continue;
        if (conflict.ours.isEmpty())
            ++counts.added;
        else if (choices.at(i) == MergeChoice::Theirs && conflict.theirs.isEmpty())
            ++counts.removed;
        else
            ++counts.changed;
    }
    return counts;
}

} // namespace

OutsideChanges::OutsideChanges(JournalDocument &document, const Preferences &preferences, QWidget *window)
    : QObject(window)
    , m_document(document)
    , m_preferences(preferences)
    , m_window(window)
    , m_watcher(document.file())
{
    m_later.setSingleShot(true);
    m_later.setInterval(1000);
    connect(&m_later, &QTimer::timeout, this, [this] {
        if (m_filePending)
            fileChanged();
        if (!m_copiesPending.isEmpty())
            takeInCopies();
    });
    connect(&m_watcher, &JournalWatcher::fileChanged, this, &OutsideChanges::fileChanged);
    connect(&m_watcher, &JournalWatcher::conflictCopiesAppeared, this, &OutsideChanges::copiesAppeared);
    // Watchers miss changes on some network and synced folders: the fingerprint is compared
    // whenever the user comes back to the program.
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                check();
        });
    }
    // The copies there at load are offered once the window is up.
    QTimer::singleShot(0, this, &OutsideChanges::check);
}

bool OutsideChanges::busy() const
{
    return m_working || QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

void OutsideChanges::lookAgainLater()
{
    m_later.start();
}

void OutsideChanges::fileChanged()
{
    // A version under look now: one that comes meanwhile is looked at once that is done.
    if (m_working)
        return;
    m_filePending = busy();
    if (m_filePending) {
        lookAgainLater();
        return;
    }
    takeInDataFile();
}

OutsideChanges::Outcome OutsideChanges::takeInDataFile()
{
    QScopedValueRollback working(m_working, true);
    m_filePending = false;
    OutsideChange change = readOutsideChange(m_document.file(), m_document.journal().days(), m_document.isModified());
    switch (change.kind) {
    case OutsideChange::Kind::None:
        m_unreadableLooks = 0;
        return Outcome::Unchanged;
    case OutsideChange::Kind::Unreadable:
        // A sync engine puts the new version in place in steps; it is looked at again soon, a
        // few times, and otherwise at the next notice or when the user comes back.
        if (++m_unreadableLooks <= retries) {
            m_filePending = true;
            lookAgainLater();
        }
        return Outcome::Unchanged;
    case OutsideChange::Kind::Load:
        break;
    case OutsideChange::Kind::Merge: {
        m_unreadableLooks = 0;
        if (change.merge.keepsOurs()) {
            // Nothing of it is new here: it is the base from now on, and the save goes on.
            m_document.takeOutsideVersion(change.version, m_document.journal().days());
            return Outcome::Unchanged;
        }
        const std::optional<QList<MergeChoice>> choices = resolve(change.merge, QString());
        // The file may have changed again while the dialog was open.
        if (!FileFingerprint::of(m_document.path()).sameContent(change.version.fingerprint)) {
            m_filePending = true;
            lookAgainLater();
        }
        if (!choices)
            return Outcome::Declined;
        const QList<JournalDay> merged = change.merge.days(*choices, distanceUnitOf(m_preferences.unitWord()));
        if (!m_document.takeOutsideVersion(change.version, merged))
            return Outcome::Unchanged;
        const MergeCounts counts = countsOf(change.merge, *choices);
        emit note(
            uiText(m_preferences, TextId::MergedNote)
                .arg(QString::number(counts.added), QString::number(counts.changed), QString::number(counts.removed)));
        return Outcome::TakenIn;
    }
    }
    m_unreadableLooks = 0;
    if (!m_document.loadOutsideVersion(change.version))
        return Outcome::Unchanged;
    JournalMessages::showLoadReport(change.version.report, m_preferences.language());
    emit note(uiText(m_preferences, TextId::MergeReloadedNote));
    return Outcome::TakenIn;
}

std::optional<QList<MergeChoice>> OutsideChanges::resolve(const JournalMerge &merge, const QString &copyName)
{
    if (merge.conflicts().isEmpty())
        return QList<MergeChoice>();
    MergeDialog dialog(merge, m_preferences, copyName, m_window);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choices();
}

void OutsideChanges::copiesAppeared(const QList<SyncedFolder::ConflictCopy> &copies)
{
    for (const SyncedFolder::ConflictCopy &copy : copies) {
        const bool pending = std::any_of(m_copiesPending.begin(), m_copiesPending.end(),
            [&copy](const SyncedFolder::ConflictCopy &other) { return other.path == copy.path; });
        if (!pending)
            m_copiesPending.append(copy);
    }
    takeInCopies();
}

void OutsideChanges::takeInCopies()
{
    if (busy()) {
        lookAgainLater();
        return;
    }
    QScopedValueRollback working(m_working, true);
    // Oldest first, each merged into what the ones before made.
    while (!m_copiesPending.isEmpty())
        takeInCopy(m_copiesPending.takeFirst());
}

void OutsideChanges::takeInCopy(const SyncedFolder::ConflictCopy &copy)
{
    if (!QFileInfo(copy.path).isFile())
        return;
    const QString name = QFileInfo(copy.path).fileName();
    const LoadReport report = readExistingJournalFile(copy.path);
    // A copy that does not read whole is left for the user to look at: taking in part of it
    // and moving it away would hide what it lacks.
    QString reason;
    if (report.failure)
        reason = report.failure->errorString;
    else if (report.notAJournal() || report.binary)
        reason = uiText(m_preferences, TextId::CopyNoJournal);
    else if (!report.damagedLines.isEmpty())
        reason = uiText(m_preferences, TextId::CopyDamagedLine)
                     .arg(QString::number(report.damagedLines.front().number), report.damagedLines.front().text);
    else if (report.partial || report.limitReached)
        reason = uiText(m_preferences, TextId::CopyNoJournal);
    if (!reason.isEmpty()) {
        Messages::inform(uiText(m_preferences, TextId::CopyNotTakenIn).arg(native(copy.path), reason));
        return;
    }

    // The version the copy and the journal began from is not known: a day that only one of
    // them holds is kept, and a date where they differ is a question.
    const JournalMerge merge = mergeJournals({}, m_document.journal().days(), report.days);
    const std::optional<QList<MergeChoice>> choices = resolve(merge, name);
    if (!choices)
        return; // offered again at the next start
    if (!merge.keepsOurs()) {
        m_document.replaceDaysUndoable(merge.days(*choices, distanceUnitOf(m_preferences.unitWord())),
            [](Language language) { return catalogueText(TextId::MergeCommand, language); });
    }
    const SyncedFolder::CopyMove moved = SyncedFolder::moveIntoBackups(copy.path, m_document.file().backupFolder());
    if (!moved.moved) {
        Messages::inform(uiText(m_preferences, TextId::CopyMoveFailed)
                             .arg(native(copy.path), native(moved.failedPath), moved.errorString));
        return;
    }
    if (merge.keepsOurs()) {
        emit note(uiText(m_preferences, TextId::CopyNothingNewNote).arg(name, native(moved.path)));
        return;
    }
    // All at once: a file name may hold a "%2" of its own.
    const MergeCounts counts = countsOf(merge, *choices);
    emit note(uiText(m_preferences, TextId::CopyMergedNote)
                  .arg(name, QString::number(counts.added), QString::number(counts.changed),
                      QString::number(counts.removed), native(moved.path)));
}

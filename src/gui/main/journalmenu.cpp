#include "gui/main/journalmenu.h"

#include "core/appinfo.h"
#include "document/journaldocument.h"
#include "gui/filedialogs.h"
#include "gui/main/recentjournals.h"
#include "gui/mnemonics.h"
#include "gui/uitext.h"
#include "journal/recoveryfile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

JournalMenu::JournalMenu(
    const JournalDocument &document, const Preferences &preferences, QMenu *fileMenu, QAction *before, QWidget *window)
    : QObject(window)
    , m_document(document)
    , m_preferences(preferences)
    , m_window(window)
{
    m_newAction = new QAction(fileMenu);
    m_newAction->setObjectName(QStringLiteral("newJournalAction"));
    m_openAction = new QAction(fileMenu);
    m_openAction->setObjectName(QStringLiteral("openJournalAction"));
    m_openAction->setShortcut(QKeySequence::Open);
    m_recentMenu = new QMenu(fileMenu);
    m_recentMenu->setObjectName(QStringLiteral("recentJournalsMenu"));
    m_saveCopyAction = new QAction(fileMenu);
    m_saveCopyAction->setObjectName(QStringLiteral("saveCopyAction"));
    fileMenu->insertActions(before, { m_newAction, m_openAction, m_recentMenu->menuAction(), m_saveCopyAction });
    fileMenu->insertSeparator(before);

    connect(m_newAction, &QAction::triggered, this, &JournalMenu::newClicked);
    connect(m_openAction, &QAction::triggered, this, &JournalMenu::openClicked);
    connect(m_saveCopyAction, &QAction::triggered, this, &JournalMenu::saveCopyClicked);
    connect(m_recentMenu, &QMenu::aboutToShow, this, &JournalMenu::fillRecent);
    // The list shows the registration the journal has now, once the journal is listed.
    connect(&m_document, &JournalDocument::vehicleChanged, this,
        [this] { RecentJournals::setRegistration(m_document.path(), m_document.journal().vehicle().registration); });
    fillRecent();
}

void JournalMenu::applyTexts()
{
    m_newAction->setText(Mnemonics::marked(m_preferences, TextId::NewJournalMenuItem));
    m_openAction->setText(Mnemonics::marked(m_preferences, TextId::OpenJournalMenuItem));
    m_recentMenu->setTitle(Mnemonics::marked(m_preferences, TextId::OpenRecentMenu));
    m_saveCopyAction->setText(Mnemonics::marked(m_preferences, TextId::SaveCopyMenuItem));
    fillRecent();
}

QString JournalMenu::windowTitle(const QString &journalPath, bool ownJournal)
{
    if (ownJournal)
        return AppInfo::title() + QStringLiteral("[*]");
    return QFileInfo(journalPath).fileName() + QStringLiteral("[*] - ") + AppInfo::title();
}

QString JournalMenu::recentText(int index, const QString &path, const QString &registration)
{
    const QFileInfo file(path);
    QStringList parts;
    if (!registration.trimmed().isEmpty())
        parts.append(registration.trimmed());
    parts.append(file.fileName());
    // The home folder as "~", which keeps the entries short.
    QString folder = file.absolutePath();
    const QString home = QDir::homePath();
    if (folder == home || folder.startsWith(home + u'/'))
        folder = u'~' + folder.mid(home.size());
    parts.append(QDir::toNativeSeparators(folder));
    // Numbered 1 to 8 so that a key picks an entry; the rest is a name, never a mnemonic.
    return u'&' + QString::number(index + 1) + u' ' + Mnemonics::escaped(parts.join(QStringLiteral(" \u2014 ")));
}

void JournalMenu::fillRecent()
{
    m_recentMenu->clear();
    const QList<RecentJournals::Entry> entries = RecentJournals::list();
    // Nothing to offer before a journal was opened.
    m_recentMenu->menuAction()->setEnabled(!entries.isEmpty());
    const QString current = canonicalJournalPath(m_document.path());
    for (int i = 0; i < entries.size(); ++i) {
        const RecentJournals::Entry &entry = entries[i];
        QAction *action = m_recentMenu->addAction(recentText(i, entry.path, entry.registration));
        action->setStatusTip(QDir::toNativeSeparators(entry.path));
        // The journal open now is shown, ticked, and opened again by nothing.
        if (canonicalJournalPath(entry.path) == current) {
            action->setCheckable(true);
            action->setChecked(true);
            action->setEnabled(false);
            continue;
        }
        const QString path = entry.path;
        connect(action, &QAction::triggered, this, [this, path] { emit openRequested(path, false); });
    }
}

QString JournalMenu::startFolder() const
{
    const QString folder = QFileInfo(m_document.path()).absolutePath();
    if (canonicalJournalPath(folder) != canonicalJournalPath(AppInfo::programFolder()) && QFileInfo(folder).isDir())
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void JournalMenu::newClicked()
{
    FileDialogs::SaveRequest request;
    request.caption = uiText(m_preferences, TextId::NewJournalCaption);
    request.suggestedPath = QDir(startFolder()).filePath(QStringLiteral("journal.rvk"));
    request.filter = uiText(m_preferences, TextId::JournalFileFilter);
    request.defaultSuffix = QStringLiteral("rvk");
    // A file already there is never replaced by a new journal; the request says so instead.
    request.confirmOverwrite = false;
    const QString path = FileDialogs::saveFileName(request, m_window);
    if (!path.isEmpty())
        emit openRequested(path, true);
}

void JournalMenu::openClicked()
{
    FileDialogs::SaveRequest request;
    request.caption = uiText(m_preferences, TextId::OpenJournalCaption);
    request.suggestedPath = startFolder();
    request.filter = uiText(m_preferences, TextId::JournalFileFilter);
    const QString path = FileDialogs::openFileName(request, m_window);
    if (!path.isEmpty())
        emit openRequested(path, false);
}

void JournalMenu::saveCopyClicked()
{
    FileDialogs::SaveRequest request;
    request.caption = uiText(m_preferences, TextId::SaveCopyCaption);
    const QFileInfo journal(m_document.path());
    request.suggestedPath = QDir(startFolder()).filePath(journal.completeBaseName() + QStringLiteral("-copy.rvk"));
    request.filter = uiText(m_preferences, TextId::JournalFileFilter);
    request.defaultSuffix = QStringLiteral("rvk");
    const QString path = FileDialogs::saveFileName(request, m_window);
    if (!path.isEmpty())
        emit saveCopyRequested(path);
}

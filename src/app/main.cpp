#include "app/commandline.h"
#include "app/singleinstance.h"
#include "app/terminationwatcher.h"
#include "core/appinfo.h"
#include "core/preferences.h"
#include "document/journaldocument.h"
#include "gui/journalmessages.h"
#include "gui/main/mainwindow.h"
#include "gui/qtlanguage.h"
#include "gui/widgetmessages.h"
#include "journal/journalbackups.h"
#include "texts/catalogue.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    // Importing and exporting from a script opens no window.
    if (CommandLine::wanted(QStringList(argv + 1, argv + argc)))
        return CommandLine::main(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rallo"));
    QApplication::setOrganizationName(QStringLiteral("Vimsa"));
    // The two drawn sizes a title bar and a task switcher show at the screen's scale, so small
    // title bars get the drawing made for them rather than a scaled one. The window system is
    // handed every size the icon holds, each decoded at start-up; the menu and the desktop
    // take the larger ones from the installed icons.
    QIcon icon;
    const qreal scale = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
    int added = 0;
    for (const int size : { 32, 48, 64, 128, 256 }) {
        if (size >= 32 * scale && added++ < 2)
            icon.addFile(QStringLiteral(":/icons/rallo-vimsa-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
    // Wayland desktops take the window's icon and name from the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("se.bexmark.RalloVimsa"));

    // SIGTERM, SIGHUP and SIGINT end the program as a close does, through the event loop. Watched
    // before the lock is taken, so that no signal can end a copy that holds the journal at once.
    // Before the main window exists there is nothing unsaved: the program just ends, breaking
    // out of any message box that is open.
    bool endRequested = false;
    MainWindow *mainWindow = nullptr;
    TerminationWatcher termination;
    QObject::connect(&termination, &TerminationWatcher::terminationRequested, &app, [&](int) {
        if (mainWindow && !mainWindow->closeOnRequest())
            return;
        endRequested = true;
        QCoreApplication::exit(0);
    });

    // The unit word and the language are read before anything is shown.
    Preferences preferences;
    const JournalChoice choice = chooseJournal(AppInfo::programFolder(), preferences.journalInDataFolder());
    const QString &journalPath = choice.path;
    const QString userDataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    installWidgetMessages(preferences);
    applyQtLanguage(preferences.language());
    // A second copy on the same journal ends at once, without a window or a message.
    SingleInstance instance(journalPath, userDataFolder);
    if (!instance.acquire())
        return 0;
    // The journal moved to the data folder while the settings could not remember it: said once a
    // start, and remembered now if the settings can be written.
    if (choice.foundByMarker) {
        JournalMessages::showJournalFoundInDataFolder(journalPath, preferences.language());
        preferences.setJournalInDataFolder(true);
    }
    JournalDocument document(journalPath, JournalBackups::defaultFolder());
    document.setHistoryEnabled(preferences.keepHistory());
    const LoadReport loaded = document.load();
    // A save cut short while it wrote the file in place: its complete content is offered first,
    // as it explains what the file's damage would say.
    if (!loaded.unfinishedSavePath.isEmpty()
        && JournalMessages::askRestoreUnfinishedSave(loaded, preferences.language()) && !endRequested) {
        JournalMessages::showLoadReport(document.restoreBackup(loaded.unfinishedSavePath), preferences.language());
    } else {
        if (!loaded.unfinishedSavePath.isEmpty() && !endRequested)
            document.dismissUnfinishedSave();
        JournalMessages::showLoadReport(loaded, preferences.language());
    }
    if (endRequested)
        return 0;
    document.keepRecoveryIn(userDataFolder);
    // The journal moved to the user's data folder: a copy started from now on looks for it there.
    QObject::connect(&document, &JournalDocument::filePathChanged, &app,
        [&instance](const QString &path) { instance.follow(path); });

    MainWindow window(document, preferences);
    mainWindow = &window;
    window.show();
    // Open on another computer too: said, since what that one saves comes in as merges.
    if (!instance.otherComputer().isEmpty()) {
        window.statusBar()->showMessage(
            catalogueText(TextId::OpenElsewhereNote, preferences.language())
                .arg(instance.otherComputer(), instance.lockedSince().toString(u"yyyy-MM-dd HH:mm")));
    }
    window.offerRecovery();
    if (endRequested)
        return 0;
    const int exitCode = QApplication::exec();
    mainWindow = nullptr;
    return exitCode;
}

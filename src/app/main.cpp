#include "app/commandline.h"
#include "app/instancechannel.h"
#include "app/journalsession.h"
#include "app/terminationwatcher.h"
#include "core/appinfo.h"
#include "core/preferences.h"
#include "gui/main/mainwindow.h"
#include "gui/qtlanguage.h"
#include "gui/widgetmessages.h"
#include "journal/journalbackups.h"
#include "journal/journalfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

namespace {

// The journal a start most likely opens: the one named on the command line, otherwise the one
// beside the program. The start may open another (the last one used, the one in the data
// folder); then what was read ahead is dropped.
QString likelyJournal(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString named = CommandLine::journalArgument(arguments);
    if (!named.isEmpty())
        return named;
    // Where QCoreApplication::applicationDirPath() looks, before there is one.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : journalBesideProgram(QFileInfo(program).path());
}

} // namespace

int main(int argc, char *argv[])
{
    // Importing and exporting from a script opens no window.
    if (CommandLine::wanted(QStringList(argv + 1, argv + argc)))
        return CommandLine::main(argc, argv);
    // A full journal takes as long to read as the window system and the settings to set up: read
    // meanwhile, and taken by the load when it is the journal opened, unchanged since. Qt takes
    // the first thread that asks for its thread for the main one: this one, before the reader.
    QThread::currentThread();
    JournalReadAhead readAhead(likelyJournal(argc, argv));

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
    JournalSession *session = nullptr;
    TerminationWatcher termination;
    QObject::connect(&termination, &TerminationWatcher::terminationRequested, &app, [&](int) {
        MainWindow *window = session ? session->window() : nullptr;
        if (window && !window->closeOnRequest())
            return;
        endRequested = true;
        if (session)
            session->setEnding();
        QCoreApplication::exit(0);
    });

    // The unit word and the language are read before anything is shown.
    Preferences preferences;
    const QString userDataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    installWidgetMessages(preferences);
    applyQtLanguage(preferences.language());
    // A journal named on the command line (a double-click on one), made absolute here: the copy
    // running already may be working in another folder.
    const QString requested = CommandLine::journalArgument(QApplication::arguments().mid(1));
    // A start while this installation runs already hands its request over there and ends: the
    // running window comes to the front, on the journal named.
    InstanceChannel channel;
    if (channel.handOverOrListen(InstanceChannel::nameFor(AppInfo::programFolder()), requested))
        return 0;

    JournalSession journals(preferences,
        JournalSession::Places { AppInfo::programFolder(), userDataFolder, JournalBackups::defaultFolder() });
    session = &journals;
    QObject::connect(&channel, &InstanceChannel::requested, &journals, &JournalSession::request);
    if (!journals.start(requested, &readAhead) || endRequested)
        return 0;
    const int exitCode = QApplication::exec();
    session = nullptr;
    return exitCode;
}

#include "app/singleinstance.h"
#include "core/appinfo.h"
#include "core/preferences.h"
#include "journal/journal.h"
#include "journal/journalbackups.h"
#include "journal/journalfile.h"
#include "gui/journalmessages.h"
#include "gui/main/mainwindow.h"
#include "gui/qtlanguage.h"
#include "gui/widgetmessages.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rallo"));
    QApplication::setOrganizationName(QStringLiteral("Vimsa"));
    // Every drawn size, so small title bars get the drawing made for them rather than a scaled one.
    QIcon icon;
    for (const int size : { 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/icons/rallo-vimsa-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // Wayland desktops take the window's icon and name from the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("rallo-vimsa"));

    // A second copy ends at once, without a window or a message.
    SingleInstance instance;
    if (!instance.acquire())
        return 0;

    // The unit word and the language are read before anything is shown.
    Preferences preferences;
    installWidgetMessages(preferences);
    applyQtLanguage(preferences.language());
    Journal journal;
    JournalFile file(defaultJournalPath(AppInfo::programFolder(), preferences.journalInDataFolder()),
        JournalBackups::defaultFolder());
    JournalMessages::showLoadReport(file.load(journal), preferences.language());

    MainWindow window(journal, file, preferences);
    window.show();
    return QApplication::exec();
}

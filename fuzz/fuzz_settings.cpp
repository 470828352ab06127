// Whatever a hand-edited settings file holds: reading the preferences never crashes, the unit
// word is one of the three the program knows, and every text shown is cut at a NUL and at the
// store's length.
//
// The input is the whole settings file. It lives in memory-backed /dev/shm where there is one,
// so that no input waits for a disk.

#include "core/preferences.h"
#include "core/settingsstore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

// QSettings keeps a parsed file until its size or time changes: an input of the same size as
// the one before, written within the same millisecond, may be read as that one. Rare enough not
// to matter, and cheaper than a new folder for every input.
const QString &settingsFile()
{
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/rv-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/rv-fuzz-XXXXXX"));
    static const QString file = []() -> QString {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        QDir(folder.path()).mkpath(QStringLiteral("Vimsa"));
        return folder.path() + QStringLiteral("/Vimsa/Rallo.ini");
    }();
    return file;
}

void checkText(const QString &text)
{
    if (text.size() > SettingsStore::maximumTextLength || text.contains(QChar(u'\0')))
        fail("a text read from the settings is too long or holds a NUL");
}

} // namespace

// The program reads its settings with its QApplication running: a hand-made @Variant(...) of a
// GUI type (a pixmap) needs one.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_settings";
    static char *argv[] = { name, nullptr };
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(settingsFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fprintf(stderr, "cannot write %s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
            std::abort();
        }
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const Preferences preferences;
    const QString unit = preferences.unitWord();
    if (unit != QLatin1String("km") && unit != QLatin1String("miles") && unit != QLatin1String("mil"))
        fail("the unit word is none of the three");
    if (preferences.language() != Language::English && preferences.language() != Language::Swedish)
        fail("no language");
    const EmployeeDetails employee = preferences.employee();
    for (const QString &text : { employee.company, employee.firstName, employee.surname, employee.number,
             preferences.employeeNumberInUseText(), preferences.printHeading().customText })
        checkText(text);
    return 0;
}

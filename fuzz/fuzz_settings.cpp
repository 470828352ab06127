// Whatever a hand-edited settings file holds: reading the preferences never crashes, and every
// setting Preferences gives reads by its rule from what the file holds, as QSettings reads it:
// a text cut at a NUL and at the store's length, the unit word as stored, the language
// Swedish only for "100", a flag on only for "True", a limit the default unless a whole number
// of at least 0, a default for what is absent.
//
// The input is the whole settings file. It lives in memory-backed /dev/shm where there is one,
// so that no input waits for a disk.
//
// A hand-made @Variant(...) value may announce a list of millions of entries, which QDataStream
// reserves before it reads one: an allocation of many GB that the system grants without memory
// behind it (or refuses, under a memory limit, and Qt then reads an empty list). Under
// AddressSanitizer such a block costs an eighth of its size in shadow memory when it is freed,
// and libFuzzer stops at any single allocation over -rss_limit_mb as out of memory; so here an
// allocation over 1 GB fails as it would under a memory limit, which the program must survive.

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

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}
#endif
#endif

namespace {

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

// A stored text as the store gives it: cut at its first NUL and after its length, a UTF-16 pair
// kept whole; the default when absent.
// One QSettings for every look-up of the check: the program's own reads open one each.
QSettings &oracle()
{
    static QSettings store(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vimsa"), QStringLiteral("Rallo"));
    return store;
}

QString storedText(const QString &section, const QString &key, const QString &defaultText)
{
    const QVariant value = oracle().value(section + u'/' + key);
    if (!value.isValid())
        return defaultText;
    QString text = SettingsStore::storedText(value);
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    if (text.size() > SettingsStore::maximumTextLength)
        text.truncate(
            SettingsStore::maximumTextLength - (text[SettingsStore::maximumTextLength - 1].isHighSurrogate() ? 1 : 0));
    return text;
}

void expect(bool holds, const char *setting)
{
    if (!holds) {
        fprintf(stderr, "property broken: %s does not read by its rule\n", setting);
        std::abort();
    }
}

void checkText(const QString &read, const QString &section, const QString &key, const char *setting,
    const QString &defaultText = QString())
{
    expect(read.size() <= SettingsStore::maximumTextLength && !read.contains(QChar(u'\0')), setting);
    expect(read == storedText(section, key, defaultText), setting);
}

bool storedFlag(const QString &section, const QString &key, bool defaultValue)
{
    return storedText(section, key, defaultValue ? QStringLiteral("True") : QStringLiteral("False"))
        == QLatin1String("True");
}

int storedLimit(const QString &key, int defaultValue)
{
    bool ok = false;
    const int value = storedText(QStringLiteral("Trips"), key, QString::number(defaultValue)).toInt(&ok);
    return ok && value >= 0 ? value : defaultValue;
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
    // QVariant's warnings about hand-made values, one or more an input, would cost more than
    // reading them.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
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
    // Read again: the input replaced the file.
    oracle().sync();
    const QString settings = QStringLiteral("Settings");
    // Shown as stored, whatever word it is.
    expect(preferences.unitWord() == storedText(settings, QStringLiteral("Langdenhet"), QStringLiteral("km")),
        "the unit word");
    const bool swedish = storedText(settings, QStringLiteral("Language"), QStringLiteral("0")) == QLatin1String("100");
    expect((preferences.language() == Language::Swedish) == swedish, "the language");

    const QString user = QStringLiteral("Userinfo");
    const EmployeeDetails employee = preferences.employee();
    checkText(employee.company, user, QStringLiteral("Company"), "the company");
    checkText(employee.firstName, user, QStringLiteral("Name"), "the first name");
    checkText(employee.surname, user, QStringLiteral("Surname"), "the surname");
    checkText(employee.number, user, QStringLiteral("Personnummer"), "the personal number");
    checkText(preferences.employeeNumberInUseText(), user, QStringLiteral("Aktiverat_personnummer"),
        "the number in use", QStringLiteral("0"));

    const QString print = QStringLiteral("Print");
    const PrintHeading heading = preferences.printHeading();
    checkText(heading.customText, print, QStringLiteral("Heading"), "the heading");
    expect(heading.useDefault == storedFlag(print, QStringLiteral("UseDefaultHeading"), true), "the default heading");

    checkText(preferences.allowanceRateText(), settings, QStringLiteral("AllowanceRate"), "the allowance rate");
    // No currency is assumed in English.
    checkText(preferences.allowanceCurrency(), settings, QStringLiteral("AllowanceCurrency"), "the currency",
        swedish ? QStringLiteral("kr") : QString());
    expect(preferences.journalInDataFolder() == storedFlag(settings, QStringLiteral("JournalInDataFolder"), false),
        "the journal in the data folder");
    expect(preferences.isoWeekNumbers() == storedFlag(settings, QStringLiteral("IsoWeekNumbers"), false),
        "ISO week numbers");
    expect(preferences.keepHistory() == storedFlag(settings, QStringLiteral("KeepHistory"), false), "keep history");
    expect(preferences.tripsEnabled() == storedFlag(QStringLiteral("Trips"), QStringLiteral("Enabled"), false),
        "trips on");
    expect(preferences.privateOccasionsLimit() == storedLimit(QStringLiteral("PrivateOccasionsLimit"), 10),
        "the private occasions limit");
    expect(preferences.privateDistanceLimitKm() == storedLimit(QStringLiteral("PrivateDistanceLimitKm"), 1000),
        "the private distance limit");
    expect(
        preferences.businessDistanceThresholdKm() == storedLimit(QStringLiteral("BusinessDistanceThresholdKm"), 30000),
        "the business distance threshold");
    expect(preferences.mainWindowGeometry()
            == QByteArray::fromBase64(
                storedText(QStringLiteral("MainWindow"), QStringLiteral("Geometry"), QString()).toLatin1()),
        "the window geometry");
    return 0;
}

/*
 * Checks how settings are stored as text and read back, and how two of them become Module1's
 * lengthUnit and languageBase at start-up. Tests that use the store build a TestEnvironment first,
 * then write through writeSetting or put bytes straight into the ini file. Some look at the result
 * a second way, through a separate QSettings or the raw file, instead of relying on readSetting
 * alone. The start-up tests go through Module1's static variables, which keep their values from
 * one row to the next.
 */
#include "common/testsupport.h"

#include "app/module1.h"
#include "app/registermodule.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using registerModule::readSetting;
using registerModule::writeSetting;

namespace {
// QSettings in IniFormat names the file after organization and application, so this path has to
// agree with the names Vimsa and Rallo given to the second reader in storesValuesAsText.
QString iniPath(const TestEnvironment &env) { return env.settingsFolder() + QStringLiteral("/Vimsa/Rallo.ini"); }
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is no test
// itself: it fills the table for the slot of the same name, which then runs once per row.
class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    void storesValuesAsText_data();
    void storesValuesAsText();
    void absentValueGivesDefault_data();
    void absentValueGivesDefault();
    void emptyValueIsNotDefault();
    void valuesLandInTheirSections();
    void unwritableStoreKeepsWhatItHad_data();
    void unwritableStoreKeepsWhatItHad();
    void handEditedStoreStillTakesWrites_data();
    void handEditedStoreStillTakesWrites();
    void trimsAtNul_data();
    void trimsAtNul();
    void startupReadsUnitAndLanguage_data();
    void startupReadsUnitAndLanguage();
    void startupWritesNothing();
};

void tst_Settings::storesValuesAsText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("integer") << QVariant(1) << QStringLiteral("1");
    QTest::newRow("hundred") << QVariant(100) << QStringLiteral("100");
    QTest::newRow("negative") << QVariant(-7) << QStringLiteral("-7");
    // Booleans are stored as the words True and False, not as the lower-case text QVariant gives.
    QTest::newRow("true") << QVariant(true) << QStringLiteral("True");
    QTest::newRow("false") << QVariant(false) << QStringLiteral("False");
    QTest::newRow("text") << QVariant(QStringLiteral("mil")) << QStringLiteral("mil");
    QTest::newRow("blanks kept") << QVariant(QStringLiteral("  a  b ")) << QStringLiteral("  a  b ");
    QTest::newRow("non-ASCII") << QVariant(QStringLiteral("Företag Åre")) << QStringLiteral("Företag Åre");
    // QSettings reads an unquoted comma in an ini value as a list separator, and a list of several
    // items turns into an empty string. The text must come back as one piece.
    QTest::newRow("commas") << QVariant(QStringLiteral("Vimsa, Inc, Rallo")) << QStringLiteral("Vimsa, Inc, Rallo");
    QTest::newRow("INI specials") << QVariant(QStringLiteral("a=b; #c \"d\" [e] \\f @g")) << QStringLiteral("a=b; #c \"d\" [e] \\f @g");
    // A raw line break would end the entry in the file, so this value survives only if it is
    // written escaped.
    QTest::newRow("line break") << QVariant(QStringLiteral("one\ntwo")) << QStringLiteral("one\ntwo");
    // Longer than any fixed buffer: comes back whole.
    QTest::newRow("1000 characters") << QVariant(QString(1000, u'x') + u'!') << QString(1000, u'x') + u'!';
}

void tst_Settings::storesValuesAsText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    TestEnvironment env;
    MessageRecorder messages;
    writeSetting(QStringLiteral("Print"), QStringLiteral("Heading"), value);
    QCOMPARE(readSetting(QStringLiteral("Print"), QStringLiteral("Heading"), QStringLiteral("default")), stored);
    // Another reader (another process) sees the same text.
    QSettings other(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vimsa"), QStringLiteral("Rallo"));
    QCOMPARE(other.value(QStringLiteral("Print/Heading")).toString(), stored);
    QVERIFY(messages.texts().isEmpty());
}

// A default that is not text comes back as the text a stored value of that type would have: 0 as
// "0", true as "True".
void tst_Settings::absentValueGivesDefault_data()
{
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QVariant(QStringLiteral("km")) << QStringLiteral("km");
    QTest::newRow("integer") << QVariant(0) << QStringLiteral("0");
    QTest::newRow("Boolean") << QVariant(true) << QStringLiteral("True");
    QTest::newRow("empty") << QVariant(QString()) << QString();
}

void tst_Settings::absentValueGivesDefault()
{
    QFETCH(QVariant, defaultValue);
    QFETCH(QString, expected);
    TestEnvironment env;
    // A neighbour in the same section does not count.
    writeSetting(QStringLiteral("Settings"), QStringLiteral("Language"), 100);
    QCOMPARE(readSetting(QStringLiteral("Settings"), QStringLiteral("Langdenhet"), defaultValue), expected);
    // Language is stored under Settings only; asking for it under Userinfo shows that the section
    // is part of the key.
    QCOMPARE(readSetting(QStringLiteral("Userinfo"), QStringLiteral("Language"), defaultValue), expected);
}

// A stored empty text is a value of its own and wins over the default.
void tst_Settings::emptyValueIsNotDefault()
{
    TestEnvironment env;
    writeSetting(QStringLiteral("Settings"), QStringLiteral("Langdenhet"), QString());
    // QString treats null and empty as equal, so either kind passes here, but km does not.
    QCOMPARE(readSetting(QStringLiteral("Settings"), QStringLiteral("Langdenhet"), QStringLiteral("km")), QString());
    writeSetting(QStringLiteral("Print"), QStringLiteral("Heading"), QString());
    const QString heading = readSetting(QStringLiteral("Print"), QStringLiteral("Heading"), QString());
    QVERIFY(heading.isEmpty());
}

void tst_Settings::valuesLandInTheirSections()
{
    TestEnvironment env;
    writeSetting(QStringLiteral("Userinfo"), QStringLiteral("Aktiverat_personnummer"), 1);
    writeSetting(QStringLiteral("Print"), QStringLiteral("UseDefaultHeading"), false);
    writeSetting(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("100"));
    QCOMPARE(readSetting(QStringLiteral("Userinfo"), QStringLiteral("Aktiverat_personnummer"), QStringLiteral("0")), QStringLiteral("1"));

    // Nothing in this test syncs or waits, so the calls above must already have brought the values
    // into the file.
    QFile file(iniPath(env));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    // Each section holds a single key, so its header and entry stand on adjoining lines whatever
    // order the sections have.
    for (const char *expected : {"[Userinfo]\nAktiverat_personnummer=1\n", "[Print]\nUseDefaultHeading=False\n", "[Settings]\nLanguage=100\n"})
        QVERIFY2(ini.contains(expected), ini.constData());
}

// The column how picks the way the store is blocked. The column expected is what a read gives
// after the failed write: the earlier mil, or the caller's default km where no file could be made.
void tst_Settings::unwritableStoreKeepsWhatItHad_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::newRow("read-only file and folder") << QStringLiteral("read-only") << QStringLiteral("mil");
    // Works for root too: no write may make a file grow past its limit.
    QTest::newRow("file that cannot grow") << QStringLiteral("size limit") << QStringLiteral("mil");
    // Nothing can be read either: the default.
    QTest::newRow("folder in place of the file") << QStringLiteral("folder") << QStringLiteral("km");
}

void tst_Settings::unwritableStoreKeepsWhatItHad()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);
    TestEnvironment env;
    MessageRecorder messages;
    const QString ini = iniPath(env);
    const QString folder = QFileInfo(ini).path();
    const QString section = QStringLiteral("Settings");
    const QString key = QStringLiteral("Langdenhet");
    // The limit holds for the whole process, so the old one is kept and put back before the
    // checks.
    rlimit previousLimit{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &previousLimit) == 0);
    if (how == QLatin1String("folder")) {
        // Makes Rallo.ini itself a folder, so that it can be neither read nor written as a file.
        QVERIFY(QDir().mkpath(ini));
    } else {
        // Stored while the store still takes writes; this is the value that must survive.
        writeSetting(section, key, QStringLiteral("mil"));
        if (how == QLatin1String("read-only")) {
            if (::geteuid() == 0)
                QSKIP("root writes read-only files; the other cases cover a store that cannot be written");
            QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner));
            // The folder loses its write permission too, because renaming a new file over the old
            // one needs rights on the folder only.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            // Growing a file past the limit raises SIGXFSZ, which by default ends the process.
            // With the signal ignored, the write fails with an error instead.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = previousLimit;
            // The file may be rewritten at its present size but not grow. Only the soft limit is
            // lowered, so it can be raised again without special rights.
            limit.rlim_cur = rlim_t(QFileInfo(ini).size());
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
        }
    }
    // Longer than mil on purpose: a value of the same length would still fit within the size
    // limit.
    writeSetting(section, key, QStringLiteral("a longer unit word than before"));
    // Read while the store is still blocked. Limit and permissions are restored before the
    // comparisons, since a failing QCOMPARE returns at once and would leave them changed for later
    // tests.
    const QString read = readSetting(section, key, QStringLiteral("km"));
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Neither this process nor the next one sees a value that was not stored.
    QCOMPARE(read, expected);
    QSettings fresh(ini, QSettings::IniFormat);
    // In the folder case there is no file that a fresh reader could open.
    if (how != QLatin1String("folder"))
        QCOMPARE(fresh.value(section + u'/' + key).toString(), expected);
    QVERIFY(messages.texts().isEmpty());
}

// The flaw stands once after a good entry and once in the section line above it.
void tst_Settings::handEditedStoreStillTakesWrites_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::newRow("line without =") << QByteArray("[Settings]\nLangdenhet=mil\nmy own note\n");
    QTest::newRow("unclosed section") << QByteArray("[Settings\nLangdenhet=mil\n");
}

void tst_Settings::handEditedStoreStillTakesWrites()
{
    QFETCH(QByteArray, ini);
    TestEnvironment env;
    // Nothing has gone through writeSetting yet, so the folder may be missing; mkpath also
    // succeeds when it exists.
    QVERIFY(QDir().mkpath(QFileInfo(iniPath(env)).path()));
    QFile file(iniPath(env));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(ini), ini.size());
    // Closed first, so that the bytes are in the file and not in QFile's buffer when the store
    // reads it.
    file.close();

    // A line the store does not understand must not make every later change vanish.
    writeSetting(QStringLiteral("Settings"), QStringLiteral("Language"), 100);
    // The default 0 differs from the value written, so a lost write cannot pass.
    QCOMPARE(readSetting(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("0")), QStringLiteral("100"));
    QSettings fresh(iniPath(env), QSettings::IniFormat);
    QCOMPARE(fresh.value(QStringLiteral("Settings/Language")).toString(), QStringLiteral("100"));
}

// The result is what stands before the first NUL. Text without one gives an empty string, not
// itself: "abc" becomes "".
void tst_Settings::trimsAtNul_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    // QStringLiteral takes its length from the literal, so the string keeps its NUL and has five
    // characters.
    QTest::newRow("NUL inside") << QStringLiteral("ab\0cd") << QStringLiteral("ab");
    QTest::newRow("NUL first") << QStringLiteral("\0ab") << QString();
    QTest::newRow("no NUL") << QStringLiteral("abc") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_Settings::trimsAtNul()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(registerModule::trimAtNul(text), trimmed);
}

// The unit is taken as stored, even when unknown or empty, and is km only when absent. For the
// language, only the exact text 100 gives 100; the other texts here give 0.
void tst_Settings::startupReadsUnitAndLanguage_data()
{
    QTest::addColumn<QVariant>("unit");     // invalid: not stored
    QTest::addColumn<QVariant>("language"); // invalid: not stored
    QTest::addColumn<QString>("lengthUnit");
    QTest::addColumn<int>("languageBase");
    QTest::newRow("first run") << QVariant() << QVariant() << QStringLiteral("km") << 0;
    QTest::newRow("Swedish miles") << QVariant(QStringLiteral("mil")) << QVariant(QStringLiteral("100")) << QStringLiteral("mil") << 100;
    QTest::newRow("English miles") << QVariant(QStringLiteral("miles")) << QVariant(QStringLiteral("0")) << QStringLiteral("miles") << 0;
    QTest::newRow("unknown unit kept") << QVariant(QStringLiteral("furlong")) << QVariant() << QStringLiteral("furlong") << 0;
    QTest::newRow("empty unit kept") << QVariant(QString()) << QVariant() << QString() << 0;
    QTest::newRow("other number") << QVariant() << QVariant(QStringLiteral("50")) << QStringLiteral("km") << 0;
    QTest::newRow("not a number") << QVariant() << QVariant(QStringLiteral("Swedish")) << QStringLiteral("km") << 0;
    QTest::newRow("empty language") << QVariant() << QVariant(QString()) << QStringLiteral("km") << 0;
    // A number parser that skips blanks would take this for 100; the row expects 0.
    QTest::newRow("blanks around") << QVariant() << QVariant(QStringLiteral(" 100")) << QStringLiteral("km") << 0;
}

void tst_Settings::startupReadsUnitAndLanguage()
{
    QFETCH(QVariant, unit);
    QFETCH(QVariant, language);
    QFETCH(QString, lengthUnit);
    QFETCH(int, languageBase);
    TestEnvironment env;
    if (unit.isValid())
        writeSetting(QStringLiteral("Settings"), QStringLiteral("Langdenhet"), unit);
    if (language.isValid())
        writeSetting(QStringLiteral("Settings"), QStringLiteral("Language"), language);
    // No row expects these two values, so a row passes only if readStartupSettings sets both
    // variables, also when nothing is stored.
    Module1::lengthUnit = QStringLiteral("stale");
    Module1::languageBase = 42;
    Module1::readStartupSettings();
    QCOMPARE(Module1::lengthUnit, lengthUnit);
    QCOMPARE(int(Module1::languageBase), languageBase);
}

// Falling back to defaults must not create the settings file.
void tst_Settings::startupWritesNothing()
{
    TestEnvironment env;
    Module1::readStartupSettings();
    QVERIFY(!QFile::exists(iniPath(env)));
}

// A QCoreApplication is enough here, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_settings.moc"

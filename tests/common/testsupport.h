#pragma once

#include "core/language.h"
#include "core/preferences.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>

class Journal;
class JournalFile;
struct LoadReport;

// A control's caption as the user reads it, without its mnemonic markers.
inline QString shownText(const QString &caption)
{
    return QString(caption).remove(u'&');
}

inline QStringList shownTexts(QStringList captions)
{
    for (QString &caption : captions)
        caption = shownText(caption);
    return captions;
}

// Test tables have columns of languages.
Q_DECLARE_METATYPE(Language)

// A temporary program folder and an empty settings store, preferences read from it (English,
// km), a fixed locale and an unset clock. Everything is put back when it goes out of scope.
class TestEnvironment
{
public:
    explicit TestEnvironment(const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates));
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    // The preferences the windows under test are given.
    Preferences &preferences() { return *m_preferences; }
    // As if the program had started with this unit word and language stored, and the store had
    // been emptied afterwards: whatever a test then finds stored was written by the code it tests.
    // Replaces preferences(); call it before handing them to a window.
    void startWith(const QString &unitWord, Language language);

    QString programFolder() const { return m_programFolder.path(); }
    QString settingsFolder() const { return m_settingsFolder.path(); }
    // Path of the settings file.
    QString settingsFile() const;
    // Path of the data file in the program folder.
    QString dataFile() const;
    // Writes the data file with the given lines (CR LF endings, UTF-8).
    void writeDataFile(const QStringList &lines) const;
    QByteArray readDataFile() const;

private:
    QTemporaryDir m_programFolder;
    QTemporaryDir m_settingsFolder;
    QLocale m_previousLocale;
    std::unique_ptr<Preferences> m_preferences;
};

// The exit status of scripts/verify-history on the file (0: as the program saved it), -1
// without python3, -2 when it did not finish.
int verifyHistoryScript(const QString &path);

// Whole files as bytes, for tests that write a file as another program would or compare one.
namespace TestFiles {

// Fails the calling test when the file cannot be written whole.
void writeBytes(const QString &path, const QByteArray &bytes);
// Empty when the file cannot be read.
QByteArray readBytes(const QString &path);
// The lines as a data file holds them: CR LF after each, UTF-8.
QByteArray fileText(const QStringList &lines);

} // namespace TestFiles

// A journal of one day saved with its history on, `change` applied before the save; the
// returned bytes carry the seal over everything the change put in.
QByteArray savedSealed(TestEnvironment &env, const std::function<void(Journal &)> &change);

// Puts the bytes in as the data file and loads it into journal.
LoadReport loadBytes(TestEnvironment &env, const QByteArray &bytes, Journal &journal);

// Saves the journal loaded from a file with damaged lines: the save must succeed and keep one
// copy of the file exactly as it was, so the lines it drops are not lost.
void verifySaveKeepsDamagedCopy(JournalFile &file, Journal &journal, const QByteArray &original);

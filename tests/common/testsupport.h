#pragma once

#include "app/messages.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

// Answers message boxes without showing them: records every request and answers with the
// queued buttons in order, then with each request's default button.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    void queueAnswer(Messages::Button button) { m_answers.append(button); }
    const QList<Messages::Request> &requests() const { return m_requests; }
    QStringList texts() const;
    void clear() { m_requests.clear(); m_answers.clear(); }

private:
    QList<Messages::Request> m_requests;
    QList<Messages::Button> m_answers;
};

// A temporary program folder and settings store, English language, km, a fixed locale and an
// unset clock. Everything is put back when it goes out of scope.
class TestEnvironment
{
public:
    explicit TestEnvironment(const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates));
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    QString programFolder() const { return m_programFolder.path(); }
    QString settingsFolder() const { return m_settingsFolder.path(); }
    // Path of the data file in the program folder.
    QString dataFile() const;
    // Writes the data file with the given lines (CR LF endings, UTF-8).
    void writeDataFile(const QStringList &lines) const;
    QByteArray readDataFile() const;

private:
    QTemporaryDir m_programFolder;
    QTemporaryDir m_settingsFolder;
    QLocale m_previousLocale;
};

#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

// The way a later start of the program reaches the copy that runs already for the same user and
// installation: a local socket in the user's runtime folder. The later start hands over the
// journal it was asked to open (none: just the window to the front) and ends; the running copy
// opens that journal or raises its window. One copy listens: the one that holds the lock beside
// the socket, so that two starts at the same moment do not take the socket from each other.
class InstanceChannel : public QObject
{
    Q_OBJECT
public:
    explicit InstanceChannel(QObject *parent = nullptr);
    ~InstanceChannel() override;

    // The socket of the installation in this folder, for this user: in the runtime folder, named
    // by a digest of the folder's canonical path.
    static QString nameFor(const QString &programFolder);

    // Hands the journal (an absolute path, or empty) to the copy listening at the name; true once
    // that copy has taken it. False when no copy listens or it does not answer in time.
    static bool handOver(const QString &name, const QString &journalPath, int timeoutMs = 10000);

    // Either hands the request over to the copy running already (true: this start ends), or
    // listens at the name for later starts (false: this start goes on). A copy that is starting
    // this very moment is given a few seconds to listen. When neither works, this start goes on
    // without listening.
    bool handOverOrListen(const QString &name, const QString &journalPath);

    bool isListening() const;

signals:
    // A later start's request: the journal it names, or empty for the window to the front.
    void requested(const QString &journalPath);

private:
    bool listen(const QString &name);
    void readRequest(QLocalSocket *socket);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

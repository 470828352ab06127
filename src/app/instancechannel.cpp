#include "app/instancechannel.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

// Marks a request of this program, and the form it is written in.
constexpr quint32 requestMark = 0x52564a31; // "RVJ1"
constexpr quint8 taken = 1;
// No path is longer; anything more is not a request of this program.
constexpr qint64 longestRequest = 64 * 1024;

} // namespace

InstanceChannel::InstanceChannel(QObject *parent)
    : QObject(parent)
{
}

InstanceChannel::~InstanceChannel()
{
    // The socket goes before the lock that says who owns it.
    delete m_server;
    m_server = nullptr;
}

QString InstanceChannel::nameFor(const QString &programFolder)
{
    QString folder = QFileInfo(programFolder).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256);
    const QString socket = QStringLiteral("rallo-vimsa-") + QString::fromLatin1(digest.toHex().left(16));
    // The runtime folder is the user's own; without one, the socket goes where Qt puts it (the
    // temporary folder), still open to this user only.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? socket : QDir(runtime).filePath(socket);
}

bool InstanceChannel::handOver(const QString &name, const QString &journalPath, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    const QDeadlineTimer deadline(timeoutMs);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    QByteArray request;
    {
        QDataStream stream(&request, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_6_0);
        stream << requestMark << journalPath;
    }
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && quint8(answer) == taken;
}

bool InstanceChannel::handOverOrListen(const QString &name, const QString &journalPath)
{
    if (handOver(name, journalPath))
        return true;
    if (listen(name))
        return false;
    // Another start holds the channel's lock and is about to listen.
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(300);
        if (handOver(name, journalPath, 3000))
            return true;
        if (listen(name))
            return false;
    }
    return false;
}

bool InstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

bool InstanceChannel::listen(const QString &name)
{
    auto lock = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
    // A lock whose process is gone is stale at once; a running copy keeps it for its lifetime.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whoever holds the lock owns the name: a socket left there is a crashed copy's.
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            readRequest(socket);
        }
    });
    m_server = server;
    m_lock = std::move(lock);
    return true;
}

void InstanceChannel::readRequest(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > longestRequest) {
        socket->abort();
        return;
    }
    QDataStream stream(socket);
    stream.setVersion(QDataStream::Qt_6_0);
    stream.startTransaction();
    quint32 mark = 0;
    QString journalPath;
    stream >> mark >> journalPath;
    if (!stream.commitTransaction())
        return; // the rest is still on its way
    if (mark != requestMark || (!journalPath.isEmpty() && QDir::isRelativePath(journalPath))) {
        socket->abort();
        return;
    }
    socket->putChar(char(taken));
    socket->flush();
    socket->disconnectFromServer();
    // Answered from the event loop: the request may ask questions (unsaved changes) in a loop of
    // their own, during which this socket goes.
    QMetaObject::invokeMethod(
        this, [this, journalPath] { emit requested(journalPath); }, Qt::QueuedConnection);
}

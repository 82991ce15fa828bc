// SPDX-License-Identifier: GPL-3.0-or-later
#include "handoff/HandOffServer.h"

#include "foundation/LogCategories.h"
#include "platform/RuntimeDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace {
const char *const kBufferProperty = "handOffBuffer";
constexpr qsizetype kMaxWireBytes = HandOffProtocol::kMaxRequestBytes + 64;

// Clears the socket's path of whatever stands there, unless that is a folder
// with something in it (not ours to throw away). The folder is private to us.
bool clearSocketPath(const QString &path, QString &error) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink()) {
        if (QDir().rmdir(path))
            return true;
        error = QStringLiteral("%1 is a folder that is not empty").arg(path);
        return false;
    }
    if (QFile::remove(path))
        return true;
    error = QStringLiteral("%1 cannot be replaced").arg(path);
    return false;
}

} // namespace

HandOffServer::HandOffServer(Accept accept, Deliver deliver, QObject *parent)
    : QObject(parent), m_accept(std::move(accept)), m_deliver(std::move(deliver)), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setListenBacklogSize(kListenBacklog);
    connect(m_server, &QLocalServer::newConnection, this, &HandOffServer::onNewConnection);
}

HandOffServer::~HandOffServer() = default;

QString HandOffServer::DefaultSocketPath() {
    return RuntimeSocketPath(QStringLiteral("ZendrelCommandLineMessage"));
}

bool HandOffServer::listen(const QString &socketPath) {
    m_error.clear();
    if (socketPath.isEmpty()) {
        m_error = QStringLiteral("no private folder for the socket");
        return false;
    }
    if (!clearSocketPath(socketPath, m_error))
        return false;
    if (m_server->listen(socketPath))
        return true;
    m_error = QStringLiteral("%1: %2").arg(socketPath, m_server->errorString());
    return false;
}

QString HandOffServer::socketPath() const {
    return m_server->fullServerName();
}

void HandOffServer::onNewConnection() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Deferred: a socket is never deleted inside one of its own signals.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // A client that never finishes its request, or never takes its reply, is dropped.
        QTimer::singleShot(kClientDeadlineMs, socket, [socket] { socket->abort(); });
    }
}

void HandOffServer::onReadyRead(QLocalSocket *socket) {
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    if (buffer.size() > kMaxWireBytes) {
        answer(socket, HandOffProtocol::Reply::Refused);
        return;
    }
    HandOffRequest request;
    switch (HandOffProtocol::decode(buffer, request)) {
    case HandOffProtocol::DecodeResult::Incomplete:
        socket->setProperty(kBufferProperty, buffer);
        return;
    case HandOffProtocol::DecodeResult::Malformed:
        answer(socket, HandOffProtocol::Reply::Refused);
        return;
    case HandOffProtocol::DecodeResult::Complete:
        break;
    }
    socket->setProperty(kBufferProperty, QByteArray());
    // The callbacks run inside a socket's signal: nothing of theirs may cross it.
    HandOffProtocol::Reply reply = HandOffProtocol::Reply::Mismatch;
    if (m_accept)
        TryOrWarn(lcHandOff, "deciding on a later start's request", [&] { reply = m_accept(request); });
    if (reply == HandOffProtocol::Reply::Opened &&
        (m_queue.size() >= kMaxQueuedRequests || m_queuedBytes + buffer.size() > kMaxQueuedBytes))
        reply = HandOffProtocol::Reply::Busy; // taken, it might never be opened: the sender is told
    answer(socket, reply);
    if (reply == HandOffProtocol::Reply::Opened) {
        m_queue.enqueue(request);
        m_queuedSizes.enqueue(buffer.size());
        m_queuedBytes += buffer.size();
        scheduleDelivery();
    }
}

void HandOffServer::answer(QLocalSocket *socket, HandOffProtocol::Reply reply) {
    // One request per connection: nothing more is read from it.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const char byte = char(reply);
    socket->write(&byte, 1);
    socket->flush();
    socket->disconnectFromServer();
}

void HandOffServer::scheduleDelivery() {
    if (m_scheduled || m_delivering || m_queue.isEmpty())
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &HandOffServer::deliverNext, Qt::QueuedConnection);
}

void HandOffServer::deliverNext() {
    m_scheduled = false;
    if (m_delivering || m_queue.isEmpty())
        return;
    // One per turn of the loop, so clients are answered between deliveries.
    const HandOffRequest request = m_queue.dequeue();
    m_queuedBytes -= m_queuedSizes.dequeue();
    QPointer<HandOffServer> guard(this);
    m_delivering = true;
    if (m_deliver)
        TryOrWarn(lcHandOff, "opening what a later start sent", [&] { m_deliver(request); });
    if (!guard)
        return;
    m_delivering = false;
    Q_EMIT delivered();
    scheduleDelivery();
}

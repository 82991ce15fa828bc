#include "app/HandOffServer.h"

#include "platform/RuntimeDir.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace {
const char *const kBufferProperty = "handOffBuffer";
constexpr qsizetype kMaxWireBytes = HandOffProtocol::kMaxRequestBytes + 64;
} // namespace

HandOffServer::HandOffServer(Deliver deliver, QObject *parent)
    : QObject(parent), m_deliver(std::move(deliver)), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &HandOffServer::onNewConnection);
}

HandOffServer::~HandOffServer() = default;

QString HandOffServer::DefaultSocketPath() {
    return RuntimeDir() + QStringLiteral("/ZendrelCommandLineMessage");
}

bool HandOffServer::listen(const QString &socketPath) {
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

QString HandOffServer::socketPath() const {
    return m_server->fullServerName();
}

void HandOffServer::onNewConnection() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // A client that never finishes its request is dropped.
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
    // Stop reading: one request per connection, and the delivery may run a nested loop.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    QPointer<QLocalSocket> guard(socket);
    const HandOffProtocol::Reply reply = m_deliver ? m_deliver(request) : HandOffProtocol::Reply::Mismatch;
    if (guard)
        answer(guard, reply);
}

void HandOffServer::answer(QLocalSocket *socket, HandOffProtocol::Reply reply) {
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const char byte = char(reply);
    socket->write(&byte, 1);
    socket->flush();
    socket->disconnectFromServer();
}

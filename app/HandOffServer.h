#pragma once

#include "app/HandOffProtocol.h"

#include <QObject>
#include <functional>

class QLocalServer;
class QLocalSocket;

// The running player's end of the hand-off: an owner-only local socket. Each
// connection carries one request; a stalled, oversized or malformed client is
// dropped without blocking the player, which goes on serving the next one.
class HandOffServer : public QObject {
    Q_OBJECT
public:
    using Deliver = std::function<HandOffProtocol::Reply(const HandOffRequest &)>;

    explicit HandOffServer(Deliver deliver, QObject *parent = nullptr);
    ~HandOffServer() override;

    // Listens on the full path, removing a leftover socket first (the caller
    // holds the instance lock, which proves it stale).
    bool listen(const QString &socketPath);
    QString socketPath() const;

    static QString DefaultSocketPath();
    // How long a client may take to send its whole request.
    static constexpr int kClientDeadlineMs = 3000;

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void answer(QLocalSocket *socket, HandOffProtocol::Reply reply);

    Deliver m_deliver;
    QLocalServer *m_server = nullptr;
};

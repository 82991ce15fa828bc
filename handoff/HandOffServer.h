// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "handoff/HandOffProtocol.h"

#include <QObject>
#include <QQueue>
#include <functional>

class QLocalServer;
class QLocalSocket;

// The running player's end of the hand-off: an owner-only local socket. Each
// connection carries one request; a stalled, oversized or malformed client is
// dropped without blocking the player, which goes on serving the next one.
//
// A request is answered as soon as it is decoded: `accept` decides the reply
// there and must not run an event loop. An accepted request is handed to
// `deliver` later, from the event loop and one at a time in order of arrival,
// so a delivery may show a box (a nested loop) while later clients are still
// answered and their requests wait their turn.
class HandOffServer : public QObject {
    Q_OBJECT
public:
    using Accept = std::function<HandOffProtocol::Reply(const HandOffRequest &)>;
    using Deliver = std::function<void(const HandOffRequest &)>;

    explicit HandOffServer(Accept accept, Deliver deliver = {}, QObject *parent = nullptr);
    ~HandOffServer() override;

    // Listens on the full path. What stands there is replaced when it is ours
    // to replace (the caller holds the instance lock, which proves a socket
    // stale); false with errorString() otherwise.
    bool listen(const QString &socketPath);
    QString socketPath() const;
    QString errorString() const { return m_error; }

    // Accepted requests not yet delivered, oldest first.
    qsizetype pendingDeliveries() const { return m_queue.size(); }
    QList<HandOffRequest> pendingRequests() const { return m_queue; }

    static QString DefaultSocketPath();
    // How long a client may take to send its whole request.
    static constexpr int kClientDeadlineMs = 3000;
    // Connections the system holds for us while the player is busy.
    static constexpr int kListenBacklog = 4096;
    // The queue of accepted requests holds at most this many, and this many
    // bytes of them as sent; beyond either, a request is answered "busy".
    static constexpr qsizetype kMaxQueuedRequests = 1024;
    static constexpr qsizetype kMaxQueuedBytes = 32 << 20;

Q_SIGNALS:
    // A delivery has returned (tests wait on it).
    void delivered();

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void answer(QLocalSocket *socket, HandOffProtocol::Reply reply);
    void scheduleDelivery();
    void deliverNext();

    Accept m_accept;
    Deliver m_deliver;
    QLocalServer *m_server = nullptr;
    QQueue<HandOffRequest> m_queue;
    QQueue<qsizetype> m_queuedSizes;
    qsizetype m_queuedBytes = 0;
    bool m_delivering = false;
    bool m_scheduled = false;
    QString m_error;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "handoff/HandOffClient.h"

#include "handoff/HandOffProtocol.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <limits>

namespace HandOffClient {

namespace {

constexpr int kRetryPauseMs = 50;
// One connection attempt; a refused or not yet accepted one is tried again.
constexpr int kConnectAttemptMs = 250;
constexpr int kConnectRetryPauseMs = 20;

int remaining(const QDeadlineTimer &deadline) {
    const qint64 left = deadline.remainingTime();
    if (left < 0 || left > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(qMax<qint64>(1, left));
}

Outcome readReply(QLocalSocket &socket) {
    char reply = 0;
    if (!socket.getChar(&reply))
        return Outcome::NoReply;
    switch (HandOffProtocol::Reply(reply)) {
    case HandOffProtocol::Reply::Opened:
        return Outcome::Opened;
    case HandOffProtocol::Reply::Mismatch:
        return Outcome::NoWindow;
    case HandOffProtocol::Reply::Busy:
        return Outcome::Busy;
    default:
        return Outcome::Refused;
    }
}

// One connection, one request, one reply byte.
Outcome tryOnce(const QString &socketPath, const QByteArray &request, const QDeadlineTimer &replyDeadline) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kConnectAttemptMs))
        return Outcome::NoServer;
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining(replyDeadline)))
            // The player may have answered before it stopped reading.
            return socket.bytesAvailable() > 0 ? readReply(socket) : Outcome::NoReply;
    }
    while (socket.bytesAvailable() < 1) {
        if (replyDeadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState)
            return Outcome::NoReply;
        socket.waitForReadyRead(remaining(replyDeadline));
    }
    return readReply(socket);
}

} // namespace

Outcome Send(const QString &socketPath, const QString &windowClass, const std::function<QString()> &readCaption,
             const QString &text, bool exactPath, Bounds bounds) {
    const QDeadlineTimer findDeadline(bounds.findWindowMs);
    const QDeadlineTimer connectDeadline(bounds.connectMs);
    for (;;) {
        const QByteArray request = HandOffProtocol::encode({windowClass, readCaption(), text, exactPath});
        if (request.size() > HandOffProtocol::kMaxRequestBytes)
            return Outcome::TooLarge;
        const Outcome outcome = tryOnce(socketPath, request, QDeadlineTimer(bounds.replyMs));
        switch (outcome) {
        case Outcome::NoWindow:
            if (findDeadline.hasExpired())
                return outcome;
            QThread::msleep(kRetryPauseMs);
            break;
        case Outcome::NoServer:
            if (connectDeadline.hasExpired())
                return outcome;
            QThread::msleep(kConnectRetryPauseMs);
            break;
        default:
            return outcome;
        }
    }
}

const char *Describe(Outcome outcome) {
    switch (outcome) {
    case Outcome::Opened:
        return QT_TRANSLATE_NOOP("HandOffClient", "handed over");
    case Outcome::NoWindow:
        return QT_TRANSLATE_NOOP("HandOffClient", "no running Zendrel window matched its stored caption");
    case Outcome::Refused:
        return QT_TRANSLATE_NOOP("HandOffClient", "the running Zendrel refused the request");
    case Outcome::TooLarge:
        return QT_TRANSLATE_NOOP("HandOffClient",
                                 "the running Zendrel refused the request: its arguments are over 16 MiB");
    case Outcome::Busy:
        return QT_TRANSLATE_NOOP("HandOffClient",
                                 "the running Zendrel is busy: too many requests wait to be opened; try again later");
    case Outcome::NoReply:
        return QT_TRANSLATE_NOOP("HandOffClient", "the running Zendrel did not answer in time");
    case Outcome::NoServer:
        return QT_TRANSLATE_NOOP("HandOffClient", "the running Zendrel does not listen for hand-offs");
    }
    return "";
}

} // namespace HandOffClient

#include "app/HandOffClient.h"

#include "app/HandOffProtocol.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

namespace HandOffClient {

namespace {

constexpr int kRetryPauseMs = 50;

// One connection, one request, one reply byte.
Outcome tryOnce(const QString &socketPath, const QByteArray &request, const QDeadlineTimer &replyDeadline) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(500))
        return Outcome::NoServer;
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(qMax<qint64>(1, replyDeadline.remainingTime()))))
            return Outcome::NoReply;
    }
    while (socket.bytesAvailable() < 1) {
        if (replyDeadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState)
            return Outcome::NoReply;
        socket.waitForReadyRead(int(qMax<qint64>(1, replyDeadline.remainingTime())));
    }
    char reply = 0;
    socket.getChar(&reply);
    switch (HandOffProtocol::Reply(reply)) {
    case HandOffProtocol::Reply::Opened:
        return Outcome::Opened;
    case HandOffProtocol::Reply::Mismatch:
        return Outcome::NoWindow;
    default:
        return Outcome::Refused;
    }
}

} // namespace

Outcome Send(const QString &socketPath, const QString &windowClass, const std::function<QString()> &readCaption,
             const QString &text, bool exactPath, Bounds bounds) {
    const QDeadlineTimer findDeadline(bounds.findWindowMs);
    Outcome outcome = Outcome::NoServer;
    do {
        HandOffRequest request{windowClass, readCaption(), text, exactPath};
        outcome = tryOnce(socketPath, HandOffProtocol::encode(request), QDeadlineTimer(bounds.replyMs));
        if (outcome == Outcome::Opened || outcome == Outcome::Refused || outcome == Outcome::NoReply)
            return outcome;
        QThread::msleep(kRetryPauseMs);
    } while (!findDeadline.hasExpired());
    return outcome;
}

const char *Describe(Outcome outcome) {
    switch (outcome) {
    case Outcome::Opened:
        return "handed over";
    case Outcome::NoWindow:
        return "no running Zendrel window matched its stored caption";
    case Outcome::Refused:
        return "the running Zendrel refused the request";
    case Outcome::NoReply:
        return "the running Zendrel did not answer in time";
    case Outcome::NoServer:
        return "the running Zendrel does not listen for hand-offs";
    }
    return "";
}

} // namespace HandOffClient

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/HandOffWire.h"

#include <QLocalSocket>
#include <QtEndian>

namespace HandOffWire {

QByteArray field(const QByteArray &bytes) {
    QByteArray out(4, '\0');
    qToBigEndian(quint32(bytes.size()), out.data());
    return out + bytes;
}

char exchange(const QString &socketPath, const QByteArray &bytes) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(5000))
        return 0;
    socket.write(bytes);
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(100);
    char reply = 0;
    socket.getChar(&reply);
    return reply;
}

} // namespace HandOffWire

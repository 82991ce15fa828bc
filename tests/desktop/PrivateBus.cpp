// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/desktop/PrivateBus.h"

#include <QDeadlineTimer>

PrivateBus::PrivateBus() {
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The runtime folder may be a finished test's, gone by now.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    m_daemon.setProcessEnvironment(environment);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // The daemon prints its address once it listens.
    const QDeadlineTimer deadline(10000);
    QByteArray output;
    while (!output.contains('\n') && !deadline.hasExpired() && m_daemon.state() != QProcess::NotRunning) {
        m_daemon.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        output += m_daemon.readAllStandardOutput();
    }
    if (output.contains('\n'))
        m_address = QString::fromUtf8(output.left(output.indexOf('\n'))).trimmed();
}

PrivateBus::~PrivateBus() {
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

void PrivateBus::makeSessionBus() const {
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

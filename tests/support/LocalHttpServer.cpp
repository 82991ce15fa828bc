// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/LocalHttpServer.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

LocalHttpServer::LocalHttpServer(const QString &folder) {
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0: the system picks a free one, which the server prints.
    m_process.start(QStringLiteral("python3"),
                    {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                     QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), folder,
                     QStringLiteral("0")});
    if (!m_process.waitForStarted(5000))
        return;
    const QRegularExpression serving(QStringLiteral("port (\\d+)"));
    QString output;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(100);
        output += QString::fromUtf8(m_process.readAllStandardOutput());
        const QRegularExpressionMatch match = serving.match(output);
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            break;
        }
    }
}

LocalHttpServer::~LocalHttpServer() {
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString LocalHttpServer::url(const QString &encodedPath) const {
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(encodedPath);
}

QStringList LocalHttpServer::requests() {
    m_log += QString::fromUtf8(m_process.readAllStandardError());
    QStringList lines;
    const QRegularExpression request(QStringLiteral("\"((?:GET|HEAD) [^\"]*)\""));
    for (auto it = request.globalMatch(m_log); it.hasNext();)
        lines.append(it.next().captured(1));
    return lines;
}

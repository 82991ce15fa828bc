// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Python's http.server on 127.0.0.1, on a port the system chose, serving one
// folder for the life of the object: streams without a network.
class LocalHttpServer {
public:
    explicit LocalHttpServer(const QString &folder);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    // False when python3 is missing or the server did not say where it listens.
    bool isRunning() const { return m_port > 0; }
    // "http://127.0.0.1:<port>/" followed by the (already encoded) path.
    QString url(const QString &encodedPath) const;
    // The request lines it logged ("GET /clip.wav HTTP/1.1"), so far.
    QStringList requests();

private:
    QProcess m_process;
    int m_port = 0;
    QString m_log;
};

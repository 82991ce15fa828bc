// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// What the engine's log said while one stream was being opened, kept for the
// reason a person can act on when the open fails: the engine itself reports
// every such failure as "loading failed".
//
// Fed the engine's messages at "trace" level from the stream's start-file on:
// the HTTP status lines and the connection's own messages come only there.
class StreamOpenLog {
public:
    void clear() { *this = StreamOpenLog(); }
    // One message of the engine's, as libmpv hands it over.
    void add(QByteArrayView prefix, QByteArrayView level, QByteArrayView text);
    // The server has sent its answer's status line.
    bool answered() const { return m_status > 0; }
    // Why the open failed ("not found on the server", "too many redirects", …);
    // "" when the log names nothing.
    QString reason() const;

private:
    int m_status = 0;    // the last HTTP or RTSP status seen
    int m_redirects = 0; // answers that sent the request elsewhere
    bool m_connected = false;
    bool m_refused = false;
    bool m_unknownHost = false;
    bool m_timedOut = false;
    QString m_lastError; // the last error the engine gave that is none of the above
};

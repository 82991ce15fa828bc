// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StreamOpenLog.h"

#include "engine/ActiveMovie.h"

#include <QRegularExpression>

namespace {

// FFmpeg follows this many redirects, then gives up without a word.
constexpr int kMaxRedirects = 8;

int statusIn(const QString &line) {
    // "http: http_code=404" (trace), "http: HTTP error 404 Not Found",
    // "rtsp: method DESCRIBE failed: 404 Not Found".
    static const QRegularExpression status(
        QStringLiteral(R"(http_code=(\d{3})|HTTP error (\d{3})|method \S+ failed: (\d{3}))"));
    const QRegularExpressionMatch match = status.match(line);
    if (!match.hasMatch())
        return 0;
    for (int i = 1; i <= 3; ++i) {
        if (match.hasCaptured(i))
            return match.captured(i).toInt();
    }
    return 0;
}

} // namespace

void StreamOpenLog::add(QByteArrayView prefix, QByteArrayView level, QByteArrayView text) {
    if (prefix != "ffmpeg")
        return;
    const QString line = QString::fromUtf8(text).trimmed();
    if (const int status = statusIn(line)) {
        if (line.contains(QLatin1String("http_code=")) && status >= 300 && status < 400)
            ++m_redirects;
        m_status = status;
    } else if (line.contains(QLatin1String("Connection refused"))) {
        m_refused = true;
    } else if (line.contains(QLatin1String("Failed to resolve hostname"))) {
        m_unknownHost = true;
    } else if (line.contains(QLatin1String("timed out"), Qt::CaseInsensitive)) {
        m_timedOut = true;
    } else if (line.contains(QLatin1String("Successfully connected"))) {
        m_connected = true;
    } else if (level == "error" || level == "fatal") {
        m_lastError = line;
    }
}

QString StreamOpenLog::reason() const {
    if (m_status == 404 || m_status == 410)
        return TActiveMovie::tr("not found on the server");
    if (m_status == 401 || m_status == 403 || m_status == 407)
        return TActiveMovie::tr("access denied by the server (error %1)").arg(m_status);
    if (m_status >= 500 && m_status < 600)
        return TActiveMovie::tr("the server failed (error %1)").arg(m_status);
    if (m_redirects > kMaxRedirects)
        return TActiveMovie::tr("too many redirects");
    if (m_status >= 300 && m_status < 400)
        return TActiveMovie::tr("redirected to an address that is not played");
    if (m_refused)
        return TActiveMovie::tr("the server refused the connection");
    if (m_unknownHost)
        return TActiveMovie::tr("no server of that name was found");
    if (!m_lastError.isEmpty())
        return m_lastError;
    // Connected, then nothing: a server that took the connection and never answered.
    if (m_timedOut || (m_connected && m_status == 0))
        return TActiveMovie::tr("the server did not answer");
    if (m_status >= 400)
        return TActiveMovie::tr("the server refused it (error %1)").arg(m_status);
    return {};
}

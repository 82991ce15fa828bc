// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MediaUrl.h"
#include "platform/PathBytes.h"

#include <QUrl>

namespace {

QStringList &schemes() {
    static QStringList list{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                            QStringLiteral("rtsp"), QStringLiteral("rtmp"),  QStringLiteral("mms")};
    return list;
}

// Of the engine's protocols, those that fetch a medium from the network.
const char *const kNetworkProtocols[] = {"ftps",  "gopher", "gophers", "hls",    "icecast", "mmsh",    "mmst", "rtmpe",
                                         "rtmps", "rtmpt",  "rtmpte",  "rtmpts", "rtp",     "rtsps",   "sftp", "smb",
                                         "srt",   "srtp",   "tcp",     "tls",    "udp",     "udplite", "dav",  "davs"};

} // namespace

bool IsUrl(const QString &text) {
    const qsizetype colon = text.indexOf(QStringLiteral("://"));
    if (colon < 1)
        return false;
#ifdef Q_OS_WIN
    if (colon == 1)
        return false;
#endif
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = text[i];
        const bool letter =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        const bool other = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
                           c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

bool IsStreamUrl(const QString &text) {
    return IsUrl(text) && schemes().contains(text.left(text.indexOf(QLatin1Char(':'))).toLower());
}

QStringList StreamSchemes() {
    return schemes();
}

void AddEngineProtocols(const QStringList &protocols) {
    for (const QString &protocol : protocols) {
        const QString name = protocol.toLower();
        if (schemes().contains(name))
            continue;
        for (const char *network : kNetworkProtocols) {
            if (name == QLatin1String(network)) {
                schemes().append(name);
                break;
            }
        }
    }
}

QString LocalPathOfFileUrl(const QString &text) {
    if (!text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return {};
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || url.path().isEmpty())
        return {};
    // A file on another host is not ours to open.
    if (!url.host().isEmpty() && url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return {};
    return PathFromFileUrl(url); // the escaped bytes as they are, UTF-8 or not
}

QString MediaLocationOf(const QString &text) {
    const QString path = LocalPathOfFileUrl(text);
    return path.isEmpty() ? text : path;
}

QString StreamDisplayName(const QString &url) {
    const QUrl parsed(url);
    const QString name = parsed.fileName(QUrl::FullyDecoded);
    if (!name.isEmpty())
        return name;
    const QString host = parsed.host();
    return host.isEmpty() ? url : host;
}

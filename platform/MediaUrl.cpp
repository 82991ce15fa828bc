// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MediaUrl.h"
#include "platform/PathBytes.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

// Client protocols only. The engine knows many more, but each of those either
// binds a port (tcp and udp with "listen", rtp, srt as a listener), reads
// what is ours (fd, edl, concat, memory) or wraps one of these (lavf, hls).
const QStringList &schemes() {
    static const QStringList list{QStringLiteral("http"),   QStringLiteral("https"),  QStringLiteral("ftp"),
                                  QStringLiteral("rtsp"),   QStringLiteral("rtsps"),  QStringLiteral("rtmp"),
                                  QStringLiteral("rtmpe"),  QStringLiteral("rtmps"),  QStringLiteral("rtmpt"),
                                  QStringLiteral("rtmpte"), QStringLiteral("rtmpts"), QStringLiteral("mms"),
                                  QStringLiteral("mmsh"),   QStringLiteral("mmst")};
    return list;
}

// The length of the scheme at the start of `text` by the URL rules, 0 for none.
qsizetype schemeLength(const QString &text) {
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool letter =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        const bool other = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
                           c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!letter && (i == 0 || !other))
            break;
    }
    return i < text.size() && text[i] == QLatin1Char(':') ? i : 0;
}

QString schemeOf(const QString &text) {
    return text.left(schemeLength(text)).toLower();
}

bool isThisHost(const QUrl &url) {
    return url.host().isEmpty() || url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool IsUrl(const QString &text) {
    const qsizetype length = schemeLength(text);
#ifdef Q_OS_WIN
    if (length == 1)
        return false;
#endif
    return length > 0 && QStringView(text).mid(length).startsWith(QLatin1String("://"));
}

bool HasUrlScheme(const QString &text) {
    return IsUrl(text) || schemeLength(text) >= 2;
}

bool IsStreamUrl(const QString &text) {
    return IsUrl(text) && !text.contains(QChar(0)) && schemes().contains(schemeOf(text));
}

QStringList StreamSchemes() {
    return schemes();
}

QString AcceptedUrlsText() {
    return QCoreApplication::translate("MediaUrl", "Zendrel plays %1 and file URLs on this computer")
        .arg(schemes().join(QStringLiteral(", ")));
}

QString UrlRefusal(const QString &text) {
    if (!HasUrlScheme(text) || IsStreamUrl(text) || !LocalPathOfFileUrl(text).isEmpty())
        return {};
    const QString scheme = schemeOf(text);
    QString reason;
    if (scheme == QLatin1String("file")) {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid())
            reason = QCoreApplication::translate("MediaUrl", "it is not a valid URL");
        else if (!isThisHost(url))
            reason =
                QCoreApplication::translate("MediaUrl", "it names a file on another computer (%1)").arg(url.host());
        else if (!url.path().startsWith(QLatin1Char('/')))
            reason = QCoreApplication::translate("MediaUrl", "a file URL names a full path (file:///folder/name)");
        else
            reason = QCoreApplication::translate("MediaUrl", "it holds a NUL character");
    } else if (text.contains(QChar(0))) {
        reason = QCoreApplication::translate("MediaUrl", "it holds a NUL character");
    } else if (schemes().contains(scheme)) {
        reason = QCoreApplication::translate("MediaUrl", "it is not a valid URL");
    } else {
        reason = QCoreApplication::translate("MediaUrl", "%1 URLs are not played").arg(scheme);
    }
    // What would be taken instead: the answer a person can act on.
    return reason + QStringLiteral("; ") + AcceptedUrlsText();
}

QString LocalPathOfFileUrl(const QString &text) {
    if (!text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return {};
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || url.path().isEmpty())
        return {};
    // A file on another host is not ours to open; a relative one would be taken against whichever folder reads it.
    if (!isThisHost(url) || !url.path().startsWith(QLatin1Char('/')))
        return {};
    const QString path = PathFromFileUrl(url); // the escaped bytes as they are, UTF-8 or not
    return path.contains(QChar(0)) ? QString() : path;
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

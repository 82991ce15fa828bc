// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Text that names a medium by URL rather than by path. A URL is never joined
// to a folder nor tested for existence: it travels as it stands to the engine,
// which streams it. "file://" URLs are no streams: they stand for their path.
//
// A URL comes from outside (an argument, a drop, a list line, the desktop), so
// only what a person streams from as a client is taken: anything that would
// make the engine bind a port (tcp, udp, rtp, srt, a listening option) or
// reach our own files and descriptors by a side road (fd, edl, lavf) is refused.

// "scheme://…", the scheme by the URL rules (a letter, then letters, digits,
// "+", "-" or "."). On Windows a one-letter scheme is a drive ("C://x").
bool IsUrl(const QString &text);

// "scheme:…" with a scheme of two characters or more: a URL by its form
// ("javascript:…", "file:a.mp3") unless a file of that name is meant.
bool HasUrlScheme(const QString &text);

// A URL whose scheme is streamed (case ignored): see StreamSchemes.
bool IsStreamUrl(const QString &text);

// The schemes streamed, lower case: http, https, ftp, rtsp, rtmp and its
// variants, mms and its variants. The same in every process, engine or not,
// so a later start and the running player decide alike.
QStringList StreamSchemes();

// Why a medium named by `text` is not opened, as a clause for "Cannot open
// "…": %1", followed by what is taken (AcceptedUrlsText); "" when it is a
// path (no scheme), a stream URL or a file URL of this computer.
QString UrlRefusal(const QString &text);
// "Zendrel plays http, https, … and file URLs on this computer".
QString AcceptedUrlsText();

// The path of a "file:" URL on this host (no host, or "localhost"), with its
// %-escapes decoded; "" for any other text, for a URL whose path is not a full
// one and for a decoded NUL (no path holds one, and it would split the text).
QString LocalPathOfFileUrl(const QString &text);

// What a medium given from outside names: a file URL's path, anything else as
// it stands.
QString MediaLocationOf(const QString &text);

// The name a stream is shown by: its last path part, %-escapes decoded, or
// its host when the path names none.
QString StreamDisplayName(const QString &url);

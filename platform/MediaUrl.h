// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Text that names a medium by URL rather than by path. A URL is never joined
// to a folder nor tested for existence: it travels as it stands to the engine,
// which streams it. "file://" URLs are no streams: they stand for their path.

// "scheme://…", the scheme by the URL rules (a letter, then letters, digits,
// "+", "-" or "."). On Windows a one-letter scheme is a drive ("C://x").
bool IsUrl(const QString &text);

// A URL whose scheme the engine streams (case ignored): see StreamSchemes.
bool IsStreamUrl(const QString &text);

// The schemes streamed, lower case: http, https, ftp, rtsp, rtmp, mms and
// the other network protocols the engine has reported (AddEngineProtocols).
QStringList StreamSchemes();
// The engine's own list of protocols: of those, the ones that reach a medium
// over the network are taken; local and composing ones (fd, edl, concat,
// memory, …) are left out, so a URL from outside cannot name our own files
// or descriptors by a side road.
void AddEngineProtocols(const QStringList &protocols);

// The path of a "file:" URL on this host (no host, or "localhost"), with its
// %-escapes decoded; "" for any other text.
QString LocalPathOfFileUrl(const QString &text);

// What a medium given from outside names: a file URL's path, anything else as
// it stands.
QString MediaLocationOf(const QString &text);

// The name a stream is shown by: its last path part, %-escapes decoded, or
// its host when the path names none.
QString StreamDisplayName(const QString &url);

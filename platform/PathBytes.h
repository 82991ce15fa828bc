// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

// A path is bytes, and not every name on a disk is UTF-8. The program holds a
// path as a QString that keeps its bytes exactly: what is valid UTF-8 is held
// as its characters; every other byte (0x80 to 0xFF) is held as one character
// of the private-use range U+F780..U+F7FF (U+F700 + the byte). A valid UTF-8
// character that falls in that range is itself held as its escaped bytes, so
// the pair below is lossless both ways for every byte string. The text stays
// valid Unicode, so the settings store, the hand-off and the editor carry it
// as they carry any text, and it reads back as the same bytes.
//
// Every call into the system with a path goes through PathToBytes; every path
// from the system (arguments, folder listings, links, drops) through
// PathFromBytes.
QString PathFromBytes(QByteArrayView bytes);
QByteArray PathToBytes(const QString &path);

// True when the path holds bytes that are not UTF-8.
bool PathHasRawBytes(const QString &path);

// A local file's URL and back, byte for byte (percent-encoded as they are).
QString PathFromFileUrl(const QUrl &url);
QUrl FileUrlFromPath(const QString &path);

// The path as a person reads it: each byte that is not UTF-8 shown as U+FFFD.
QString PathDisplayText(const QString &path);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The request a later start sends to the running player over the hand-off
// socket, and the one-byte reply. Wire form of a request:
//   "ZHO1", flags (1 byte: bit 0 = the text is exact paths, several joined
//   by NUL; else a command line for the quote rule; empty: no paths),
//   then three fields, each a 32-bit big-endian byte count and UTF-8 bytes:
//   window class, window caption, command-line text.
// Anything else is malformed; a request over kMaxRequestBytes is refused.
struct HandOffRequest {
    QString windowClass;
    QString caption;
    QString text;
    bool exactPath = false;
};

namespace HandOffProtocol {

// Above what the system lets a start pass in its arguments (2 MiB under the
// usual limits), so a "select all, open" of a large folder fits; the first start
// holds its own arguments to the same bound.
constexpr qsizetype kMaxRequestBytes = 16 << 20;

enum class Reply : char {
    Opened = 'A',   // the window matched and took the text: sent as soon as the request is decoded,
                    // before the player opens it
    Mismatch = 'M', // no window of that class and caption (yet)
    Refused = 'R',  // malformed or oversized request
    Busy = 'B',     // the queue of requests waiting to be opened is full; nothing was taken
};

enum class DecodeResult { Incomplete, Complete, Malformed };

QByteArray encode(const HandOffRequest &request);
// Decodes a whole request from the front of `buffer`; Incomplete asks for more bytes.
DecodeResult decode(const QByteArray &buffer, HandOffRequest &request);

} // namespace HandOffProtocol

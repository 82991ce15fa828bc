// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// A later start's end of the hand-off.
namespace HandOffClient {

enum class Outcome {
    Opened,   // the running player took the text; it opens it next
    NoWindow, // no running window matched the caption within the bound
    Refused,  // the player refused the request
    TooLarge, // the request is over the size the player takes; not sent
    Busy,     // the player's queue of requests is full; not taken
    NoReply,  // the player did not answer within the bound
    NoServer, // nothing listens on the socket
};

struct Bounds {
    int findWindowMs = 2000; // keep trying while the caption may still change
    int replyMs = 10000;     // the longest wait for the player's answer
    int connectMs = 10000;   // keep trying while the player is not listening yet or its queue is full
};

// Sends the text to the running window of that class whose caption equals what
// readCaption() gives (read again before every try).
Outcome Send(const QString &socketPath, const QString &windowClass, const std::function<QString()> &readCaption,
             const QString &text, bool exactPath, Bounds bounds = {});

const char *Describe(Outcome outcome);

} // namespace HandOffClient

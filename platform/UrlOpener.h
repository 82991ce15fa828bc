// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// Hands an address (web page, mail address, file ...) to the program the
// desktop associates with its scheme. The text goes on exactly as given, as
// one argument of the desktop's opener (xdg-open here), never through a shell.
// Nothing waits for it: outside the big desktops xdg-open runs the program it
// finds in the foreground, and the program's windows and timers must go on.
class TUrlOpener {
public:
    virtual ~TUrlOpener() = default;
    // False at once when there is nothing to hand the address to (no opener,
    // an empty text); otherwise true, without waiting. `answered`, when given,
    // is called later on this thread, once: true when the desktop found an
    // opener for the address and started it, false when it has none ("no
    // method available"), refused the text, or the opener could not start.
    virtual bool Open(const QString &address, std::function<void(bool)> answered = {}) = 0;
};

// The opener in use: the desktop's, unless SetUrlOpener replaced it.
TUrlOpener &UrlOpener();
// Replaces the opener (tests); nullptr puts the desktop's back. Not owned.
void SetUrlOpener(TUrlOpener *opener);
// The desktop's own opener (UrlOpener_linux.cpp, _win.cpp).
TUrlOpener &DesktopUrlOpener();

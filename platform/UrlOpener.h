// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Hands an address (web page, mail address, file ...) to the program the
// desktop associates with its scheme. The text goes on exactly as given, as
// one argument of the desktop's opener (xdg-open here), never through a shell.
class TUrlOpener {
public:
    virtual ~TUrlOpener() = default;
    // True when the desktop found an opener for the address and started it;
    // false when it has none ("no method available") or refused the text.
    virtual bool Open(const QString &address) = 0;
};

// The opener in use: the desktop's, unless SetUrlOpener replaced it.
TUrlOpener &UrlOpener();
// Replaces the opener (tests); nullptr puts the desktop's back. Not owned.
void SetUrlOpener(TUrlOpener *opener);

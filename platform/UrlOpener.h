#pragma once

#include <QString>

// Hands an address (web page, mail address, file ...) to the program the
// desktop associates with its scheme. Never through a shell.
class TUrlOpener {
public:
    virtual ~TUrlOpener() = default;
    // True when the system reports that it handed the address on.
    virtual bool Open(const QString &address) = 0;
};

// The opener in use: the desktop's, unless SetUrlOpener replaced it.
TUrlOpener &UrlOpener();
// Replaces the opener (tests); nullptr puts the desktop's back. Not owned.
void SetUrlOpener(TUrlOpener *opener);

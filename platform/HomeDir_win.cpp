// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HomeDir.h"

#include <QDir>

// Windows always gives a user profile; the settings live in the registry anyway.
QString HomeDir() {
    return QDir::homePath();
}

void PinHomeDir() {}

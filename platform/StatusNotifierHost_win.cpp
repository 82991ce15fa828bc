// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StatusNotifierHost.h"

// The notification area is the shell's own.
bool StatusNotifierHostPresent() {
    return false;
}

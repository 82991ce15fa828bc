// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScreenSaverInhibitor.h"

#include <windows.h>

// The execution state belongs to the thread that sets it: the hold is taken and
// ended on the thread that owns this object (the user interface's).
struct ScreenSaverInhibitor::Private {
    bool held = false;
};

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    release();
}

void ScreenSaverInhibitor::hold(const QString &) {
    if (d->held)
        return;
    // The display stays on, and the system awake, until the state is set back.
    d->held = ::SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) != 0;
}

void ScreenSaverInhibitor::release() {
    if (!d->held)
        return;
    ::SetThreadExecutionState(ES_CONTINUOUS);
    d->held = false;
}

bool ScreenSaverInhibitor::isHeld() const {
    return d->held;
}

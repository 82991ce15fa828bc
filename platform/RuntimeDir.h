// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The user's private folder for the instance lock and the hand-off socket:
// $XDG_RUNTIME_DIR, else a 0700 folder of this user's under the temporary
// directory. Never returns a folder that another user controls.
QString RuntimeDir();

// The full path of a local socket of that name in RuntimeDir(). When that
// path is too long for a socket address, a short one in a 0700 folder of this
// user's under /tmp instead, named after the runtime folder, so every process
// that shares the runtime folder finds the same socket. Empty when no such
// folder can be had.
QString RuntimeSocketPath(const QString &name);

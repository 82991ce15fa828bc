// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The user's private folder for the instance lock and the hand-off socket:
// $XDG_RUNTIME_DIR when it is a folder of this user's (not a link) that no one
// else can write to and that this user can write to; else a 0700 folder of
// this user's under the temporary directory (or, when someone else holds that
// name, under ~/.cache). Never returns a folder that another user controls.
// Every process reaches the same answer from the same environment and the
// same state of the folders.
QString RuntimeDir();

// Keeps the folder's state as RuntimeDir() saw it for the rest of this process.
// Qt creates a missing $XDG_RUNTIME_DIR and changes the mode of one of ours
// while its application object starts, which would make a later start see a
// different folder than this one chose: when $XDG_RUNTIME_DIR is unusable in
// such a way, this process's environment is pointed at the chosen folder
// (what else lives in the old one, the Wayland display and the sound server,
// stays reachable). Call first thing, before any application object.
void PinRuntimeDir();

// A path that reaches the local socket `name` inside `folder` and fits a
// socket address: the full path when it is short enough, else one through a
// descriptor of the folder that this process holds open for its life
// (/proc/self/fd/N/name), so the socket never leaves the folder. Empty when
// neither can be had.
QString SocketPathIn(const QString &folder, const QString &name);

// SocketPathIn(RuntimeDir(), name).
QString RuntimeSocketPath(const QString &name);

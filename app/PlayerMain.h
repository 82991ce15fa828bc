// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "handoff/HandOffProtocol.h"

#include <QtGlobal>

// The player module's one entry point: runs the first instance (the caller
// holds the instance lock) and returns the process's exit code. The launcher
// finds it by name.
extern "C" Q_DECL_EXPORT int zendrel_player_main(int argc, char **argv);

inline constexpr char kPlayerEntryName[] = "zendrel_player_main";

// The one argument that is no path: given alone, the module hands back the file
// types the player registered (as the about window's Unregister does, the
// setting then false) and ends; the uninstaller calls it. Exit code 0 when done.
inline constexpr char kUnregisterFileTypesArgument[] = "--unregister-file-types";

// The running side of the hand-off: whether a request is for our window (the
// reply, given at once), and its delivery, later, from the event loop.
HandOffProtocol::Reply acceptHandOff(const HandOffRequest &request);
void deliverHandOff(const HandOffRequest &request);

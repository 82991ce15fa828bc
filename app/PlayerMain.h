#pragma once

#include <QtGlobal>

// The player module's one entry point: runs the first instance (the caller
// holds the instance lock) and returns the process's exit code. The launcher
// finds it by name.
extern "C" Q_DECL_EXPORT int zendrel_player_main(int argc, char **argv);

inline constexpr char kPlayerEntryName[] = "zendrel_player_main";

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// libmpv, loaded when the engine is first used rather than with the player:
// it brings some two hundred libraries, whose binding would otherwise come
// before the first window. The mpv_* functions the control calls are defined
// here and forward to the library, so the rest of the code calls the client
// API as usual; without the library mpv_create() returns null and the rest
// report MPV_ERROR_UNINITIALIZED.
//
// Called on the GUI thread only (the first call loads).
class MpvLibrary {
public:
    // Loads the library if that has not been tried yet; true when it is there.
    static bool load();
    // Why it could not be loaded, or "".
    static QString error();
};

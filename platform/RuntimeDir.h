#pragma once

#include <QString>

// The user's private folder for the instance lock and the hand-off socket:
// $XDG_RUNTIME_DIR, else a 0700 folder of this user's under the temporary
// directory. Never returns a folder that another user controls.
QString RuntimeDir();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The user's home folder: $HOME when it names an absolute path, else the
// account's home folder from the password database. Empty when there is
// neither: nothing may then be written under a guessed folder (as root, "/").
QString HomeDir();

// Sets HOME for this process from the password database when it is unset, so
// the toolkit and the engine find the same home folder as the settings do.
void PinHomeDir();

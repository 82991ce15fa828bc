// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The arguments this process was started with, after the program's name, as
// the texts the program holds paths in (PathBytes.h). On Windows they come from
// the wide command line: the narrow argv holds them in the ANSI code page, where
// a name outside it is already lost ("café" one byte, "♫" a "?").
QStringList ProgramArguments(int argc, char **argv);

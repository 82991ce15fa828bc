// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileTypeRegistry.h"

#include <QStringList>
#include <memory>

// Makes the program the opener of its media and play-list file types, and
// hands them back again. Neither function shows a message; the about window
// keeps the outcome in the setting "FileTypesAreRegistered".

// The classic extensions, in the order they are processed.
extern const QStringList FileTypeExtensions;
// Today's formats that the desktop entry opens, taken after the classic ones
// with the same backups, and handed back the same way.
extern const QStringList CurrentFileTypeExtensions;
// Every extension registering takes: the classic ones, then today's.
QStringList RegisteredFileTypeExtensions();

// True when the program's class and the defaults file could be written,
// whatever became of the single extensions; false when they could not, and
// then nothing was left behind.
bool RegisterFileTypes();
void UnregisterFileTypes();

// The same on a given registry (tests; another executable in the open command).
bool RegisterFileTypes(TFileTypeRegistry &registry);
void UnregisterFileTypes(TFileTypeRegistry &registry);

// The registry for the class "Zendrel" ("Zendrel File Types"), with the earlier
// openers kept in section "Zendrel.Backup" of
// $XDG_DATA_HOME/applications/zendrel-filetypes.backup, beside the hidden
// entry (an earlier version kept them in the settings store: those are still
// read). Its open command runs `executable`, or this program when empty.
//
// Our own MIME types, for the extensions this system may not know:
//   .mp1 audio/x-zendrel-mp1 and .mpa audio/x-zendrel-mpa (kinds of audio/mpeg),
//   .rmi audio/x-zendrel-rmi (a kind of audio/midi),
//   .lst audio/x-zendrel-playlist (a kind of text/plain).
std::unique_ptr<TFileTypeRegistry> CreateZendrelFileTypeRegistry(const QString &executable = {});

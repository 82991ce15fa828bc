// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Paths here are held as PathBytes.h holds them: their bytes exactly.

// True when the file system reports attributes for the path (files, folders,
// anything that exists; read permission is not looked at).
bool FileExists(const QString &path);

// True when the path names a folder.
bool IsDirectory(const QString &path);

// True when the path names a regular file (links followed).
bool IsRegularFile(const QString &path);

// The names directly in a folder that are regular files (links followed) and
// not hidden, in the order the system gives them. Empty when it cannot be read.
QStringList RegularFileNamesIn(const QString &folder);

// Makes the folder and every missing folder above it, each new one this
// user's alone (0700 on Linux; a new folder under the user's profile is
// already private on Windows). Folders that exist are left as they are.
// False, with the reason, when one cannot be made or is not a folder.
bool MakePrivateFolder(const QString &path, QString *error = nullptr);

// The path with every link, "." and ".." resolved; empty when it names nothing.
QString CanonicalPath(const QString &path);

// The process's current folder.
QString CurrentFolder();

// A path as a toolkit gave it after reading a name that is not UTF-8 (each
// such byte turned into U+FFFD): when nothing stands at it, the one entry of its
// folder whose name reads that way, else the path unchanged.
QString RecoverLossyPath(const QString &path);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// True when the file system reports attributes for the path (files, folders,
// anything that exists; read permission is not looked at).
bool FileExists(const QString &path);

// True when the path names a folder.
bool IsDirectory(const QString &path);

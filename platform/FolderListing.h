// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One entry of a folder as the file system lists it: the name's bytes as they
// are on disk, and its type where the listing tells it without a stat.
struct TFolderEntry {
    enum class Type : quint8 { Regular, Directory, Link, Other, Unknown };
    QByteArray name;
    Type type = Type::Unknown;
};

// The entries of a folder in the order the file system gives them ("." and
// ".." left out), read once with no stat per entry; empty when the folder
// cannot be read.
std::optional<QList<TFolderEntry>> ListFolder(const QByteArray &folder);

// When the folder's list of names last changed (its modification time, in
// nanoseconds), or empty when it cannot be read.
std::optional<qint64> FolderStamp(const QByteArray &folder);

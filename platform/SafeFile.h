// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Files that come from outside may be FIFOs, devices, links, huge or on a full
// disk. These are the only ways the program reads and replaces its own and the
// user's files: a read never blocks and is bounded, a write either replaces the
// whole file or leaves the old one exactly as it was.

enum class ReadStatus {
    Ok,
    Missing,    // nothing at the path
    NotRegular, // a FIFO, device, socket or folder
    TooLarge,   // larger than the caller's bound; nothing was read
    Failed,     // could not be opened or read
};

struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    QByteArray bytes;
    QString error; // the system's reason where there is one
};

// Reads a regular file (links followed) of at most maxBytes.
FileRead ReadRegularFile(const QString &path, qint64 maxBytes);

// What a file is on disk, links followed: equal stamps mean a cached read of it
// is still good.
struct FileStamp {
    bool exists = false;
    bool regular = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp &) const = default;
};
FileStamp StampOf(const QString &path);

// Replaces the file whole: the bytes go to a new file beside it, every write and
// the flush to disk are checked, then it is renamed over the old one and the
// folder is flushed too. A link to a regular file stays a link (its target is
// replaced). Anything at the path but a regular file, or a link to one, is
// refused and left alone; so is a file this process may not write, as a write
// to it would be. The new file gets the old one's owner and group (as far as
// this process may set them), mode, access list and other extended attributes.
// A hard link to the old file keeps the old bytes: any rename splits it. The
// folder must exist.
// *written, when given, is the new file's stamp as it was written; the rename
// may move its change time, the rest stays while nobody else touches the file.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                         FileStamp *written = nullptr);

// The same, for a file of this user's alone: made new, it is 0600 (on Linux;
// a file under the user's profile is private on Windows). An existing file
// keeps what was set on it, as above.
bool WritePrivateFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Renames what stands at the path (a link itself, not what it names) to
// "<path>.unreadable", or "<path>.unreadable-2" and on where that exists,
// never over anything. *movedTo gets the new name. False, with the reason,
// when nothing stands there or it cannot be renamed.
bool MoveAside(const QString &path, QString *movedTo = nullptr, QString *error = nullptr);

// The same; but where no new file can be made beside an existing file that
// may be written (a folder the user may not write, no inode left), the file
// is written in place: every write is checked, and on a failure the old bytes
// are put back, so a full disk still leaves the old file as it was.
bool WriteFileAtomicallyOrInPlace(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The longest path, in bytes as the system takes it, that can still name a file.
qsizetype MaxPathBytes();

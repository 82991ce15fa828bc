// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SafeFile.h"

#include <QList>
#include <QString>

// Where media were left, so that they open there again: one position per
// exact path or URL, for the most recently left media (at most Capacity), in
// a file of their own, $XDG_STATE_HOME/zendrel/positions (~/.local/state when
// unset). Not in the settings: these change as media play, and losing them
// must cost nothing else. The history is private: the folders made for it are
// 0700, a new file 0600.
//
// Several players may share the file (one state folder, two runtime folders).
// Reads follow the file as it changes on disk; changes stay in memory until
// save(), which, under a lock beside the file ("positions.lock"), reads the
// file as it is now, applies this player's changes to it entry by entry and
// writes it whole and atomically, so no player's position is lost.
//
// A file that cannot be read as positions (damaged, larger than any list of
// Capacity entries could be, no regular file: a FIFO, a device, a link to
// something else) is ignored with a warning. The next save moves it aside
// ("positions.unreadable", named in a warning) before writing a new one: the
// bytes that stood there are never overwritten.
class ResumePositions {
public:
    static constexpr int Capacity = 500;
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
    // How long a save waits for another player's.
    static constexpr int LockTimeoutMs = 5000;

    explicit ResumePositions(QString filePath = DefaultPath());

    static QString DefaultPath();

    // Seconds where `key` was left; negative when none is kept.
    double position(const QString &key);
    // Keeps `seconds` for `key`, which becomes the most recent entry.
    void remember(const QString &key, double seconds);
    void forget(const QString &key);
    // Writes the changes since the last save (or a file to replace one that
    // could not be read); false (with the reason) when it could not be
    // written, and the changes are kept for the next try.
    bool save(QString *error = nullptr);

    QString filePath() const { return m_filePath; }
    QString lockPath() const { return m_filePath + QStringLiteral(".lock"); }

private:
    struct Entry {
        QString key;
        qint64 milliseconds = 0;
    };
    struct Change {
        QString key;
        qint64 milliseconds = -1; // -1: forgotten
    };
    enum class Disk { Missing, Readable, Unreadable };

    // The file as it is on disk, with this player's changes on top.
    void refresh();
    Disk read(QList<Entry> *entries, QString *why) const;
    static void apply(QList<Entry> &entries, const Change &change);
    static qsizetype indexOf(const QList<Entry> &entries, const QString &key);

    QString m_filePath;
    QList<Entry> m_entries;  // most recent first
    QList<Change> m_changes; // not yet saved, in order
    FileStamp m_stamp;       // of the file as last read or written
    bool m_read = false;
    bool m_unreadable = false; // to be moved aside by the next save
};

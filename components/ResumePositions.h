// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// Where media were left, so that they open there again: one position per
// exact path or URL, for the most recently left media (at most Capacity), in
// a file of their own, $XDG_STATE_HOME/zendrel/positions (~/.local/state when
// unset). Not in the settings: these change as media play, and losing them
// must cost nothing else.
//
// The file is read once, on first use. One that is damaged, larger than any
// list of Capacity entries could be, or no regular file (a FIFO, a device, a
// folder) is ignored with a warning and replaced by the next save. Changes
// stay in memory until save(), which writes the file whole and atomically,
// and only when something changed.
class ResumePositions {
public:
    static constexpr int Capacity = 500;
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    explicit ResumePositions(QString filePath = DefaultPath());

    static QString DefaultPath();

    // Seconds where `key` was left; negative when none is kept.
    double position(const QString &key);
    // Keeps `seconds` for `key`, which becomes the most recent entry.
    void remember(const QString &key, double seconds);
    void forget(const QString &key);
    // Writes the file when something changed since it was read or written;
    // false (with the reason) when it could not be written, and the changes
    // are kept for the next try.
    bool save(QString *error = nullptr);

    QString filePath() const { return m_filePath; }

private:
    struct Entry {
        QString key;
        qint64 milliseconds = 0;
    };

    void load();
    qsizetype indexOf(const QString &key) const;

    QString m_filePath;
    QList<Entry> m_entries; // most recent first
    bool m_loaded = false;
    bool m_dirty = false;
};

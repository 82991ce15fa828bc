// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

class FileLock;

// Where the embedded covers shown to the desktop live: $XDG_CACHE_HOME/zendrel
// (~/.cache/zendrel when unset or relative), folders of this user's alone.
// Each control keeps its covers in a folder of its own there,
// "covers-<random>", held by a lock beside it ("covers-<random>.lock") for as
// long as it lives, and holds at most one cover in it: the current one. When
// a control is made, the folders whose lock nobody holds (a player that
// crashed) and loose covers of earlier versions are removed; another running
// player's folder is left alone. The control's end removes its own.
class CoverCache {
public:
    CoverCache();
    ~CoverCache();
    CoverCache(const CoverCache &) = delete;
    CoverCache &operator=(const CoverCache &) = delete;

    static QString Folder();

    // Where the cover of `medium` is to be written, named after the medium (a
    // desktop that keeps pictures by name shows the new one); the previous
    // cover is removed first. "" with a warning when there is no folder for it.
    QString fileFor(const QString &medium);
    // Removes the current cover.
    void drop();

private:
    void removeStale() const;

    QString m_own; // this control's folder, once made
    std::unique_ptr<FileLock> m_lock;
    QString m_current;
};

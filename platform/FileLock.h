// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// An exclusive lock between processes on a small file of its own, made this
// user's alone when missing and never removed (removing it would let two
// holders in). The system drops it when the holder ends, crashed or not. On
// Linux a flock() on the file (no link followed, no FIFO or device opened);
// on Windows LockFileEx on its first byte.
class FileLock {
public:
    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits up to timeoutMs (0: only tries) for the lock; false with the reason
    // when another holds it that long or the file cannot be used.
    bool lock(int timeoutMs, QString *error = nullptr);
    bool isLocked() const { return m_handle >= 0; }
    void unlock();

    QString path() const { return m_path; }

private:
    QString m_path;
    qintptr m_handle = -1; // the descriptor, or the file's handle
};

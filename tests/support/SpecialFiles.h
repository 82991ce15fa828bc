// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// What may stand at a path that comes from outside, made for one test.
namespace SpecialFiles {

// A FIFO at the path; returns the path, or "" on failure.
QString makeFifo(const QString &path);
// What the host offers, for the cases that need it (a Windows build under
// Wine has neither FIFOs nor /dev).
bool CanMakeFifos();
bool HasDevZero();

// A private node of the null device (root only); returns the path, or "".
QString makeNullDevice(const QString &path);

// Runs work on a thread of its own and waits for it up to timeoutMs. Work that
// is still blocked then in opening the FIFO for reading is let go (the FIFO is
// opened for writing once) so the test can end; false tells it was blocked.
bool FinishesInTime(const std::function<void()> &work, const QString &fifo, int timeoutMs = 5000);

} // namespace SpecialFiles

// A tiny tmpfs mounted over a folder for the life of the object, so that a
// write really runs out of space. Needs root; isMounted() tells, why() says why not.
class TinyDisk {
public:
    // inodes: how many files and folders it holds (0: the system's default).
    explicit TinyDisk(QString mountPoint, int kilobytes = 16, int inodes = 0);
    ~TinyDisk();
    TinyDisk(const TinyDisk &) = delete;
    TinyDisk &operator=(const TinyDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // Writes a filler file until the disk takes no more byte; true when it is full.
    bool fill();
    // Makes empty files until no new file can be made; true when none can.
    bool fillInodes();

private:
    QString m_mountPoint;
    bool m_mounted = false;
    QString m_why;
};

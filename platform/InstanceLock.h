// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The single-instance marker: an exclusive lock that the kernel drops when the
// holder dies, so a crashed player never blocks the next start. On Linux a
// flock() on <name>.lock in RuntimeDir(); on Windows the named mutex <name>
// (path() is then the mutex's name).
class InstanceLock {
public:
    enum class Result {
        Acquired,    // this process now holds the lock
        HeldByOther, // a running instance holds it
        Failed,      // the lock file cannot be used at all (see errorString())
    };

    explicit InstanceLock(const QString &name);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    Result tryAcquire();
    bool isHeld() const { return m_fd >= 0; }
    void release();

    // The holder's word on where it runs (its display), kept with the lock for
    // later starts to read; false when it cannot be kept (said in errorString()).
    bool setHolderNote(const QByteArray &note);
    // What the holder noted; empty when it noted nothing or it cannot be read.
    QByteArray holderNote() const;

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    qintptr m_fd = -1; // the lock file's descriptor, or the mutex's handle
};

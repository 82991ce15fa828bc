#pragma once

#include <QString>

// The single-instance marker: an exclusive lock that the kernel drops when the
// holder dies, so a crashed player never blocks the next start.
class InstanceLock {
public:
    explicit InstanceLock(const QString &name);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when this process now holds the lock; false when another holds it
    // or the lock file cannot be opened (treated as another instance running).
    bool tryAcquire();
    bool isHeld() const { return m_fd >= 0; }
    void release();

    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

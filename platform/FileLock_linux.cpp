// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileLock.h"

#include "platform/PathBytes.h"

#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

FileLock::FileLock(QString path) : m_path(std::move(path)) {}

FileLock::~FileLock() {
    unlock();
}

bool FileLock::lock(int timeoutMs, QString *error) {
    if (isLocked())
        return true;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Non-blocking open: a FIFO put there must not hold the caller up.
    const int fd = ::open(PathToBytes(m_path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_handle = fd;
            return true;
        }
        const int code = errno;
        if (code == EINTR)
            continue;
        if (code != EWOULDBLOCK || deadline.hasExpired()) {
            ::close(fd);
            return fail(code == EWOULDBLOCK ? QStringLiteral("held by another process")
                                            : QString::fromLocal8Bit(std::strerror(code)));
        }
        // The holders keep it for a read and a write of a small file.
        QThread::msleep(5);
    }
}

void FileLock::unlock() {
    if (m_handle < 0)
        return;
    ::close(int(m_handle)); // drops the lock
    m_handle = -1;
}

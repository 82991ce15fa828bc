// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"

#include "platform/PathBytes.h"
#include "platform/RuntimeDir.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString &name) {
    const QString folder = RuntimeDir();
    if (!folder.isEmpty())
        m_path = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

InstanceLock::~InstanceLock() {
    release();
}

InstanceLock::Result InstanceLock::tryAcquire() {
    if (m_fd >= 0)
        return Result::Acquired;
    m_error.clear();
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("no private folder for it");
        return Result::Failed;
    }
    const QByteArray native = PathToBytes(m_path);
    // Non-blocking: a FIFO or a device standing there must not stall the start.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_error = QStringLiteral("not a regular file");
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldByOther;
        m_error = QString::fromLocal8Bit(std::strerror(error));
        return Result::Failed;
    }
    m_fd = fd;
    return Result::Acquired;
}

bool InstanceLock::setHolderNote(const QByteArray &note) {
    if (m_fd < 0)
        return false;
    // The lock is the file's descriptor, not its bytes: rewriting them leaves the lock as it is.
    if (::ftruncate(int(m_fd), 0) != 0 ||
        ::pwrite(int(m_fd), note.constData(), size_t(note.size()), 0) != note.size()) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

QByteArray InstanceLock::holderNote() const {
    if (m_path.isEmpty())
        return {};
    const int fd = ::open(PathToBytes(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat st {};
    QByteArray note;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // A note is a line or two: more is not a note of ours.
        char buffer[512];
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
        if (got > 0)
            note = QByteArray(buffer, int(got));
    }
    ::close(fd);
    return note;
}

void InstanceLock::release() {
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SafeFile.h"

#include "platform/PathBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Closes on every path out.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Where a write must really go: the path itself, or the end of its chain of
// links. Empty with an error when that is not a regular file (or nothing).
QByteArray writeTarget(const QByteArray &path, QString *error, mode_t *mode, bool *exists) {
    QByteArray current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0) {
            if (errno != ENOENT) {
                *error = systemError(errno);
                return {};
            }
            *exists = false;
            return current;
        }
        if (S_ISREG(st.st_mode)) {
            *exists = true;
            *mode = st.st_mode & 07777;
            return current;
        }
        if (!S_ISLNK(st.st_mode)) {
            *error = QStringLiteral("not a regular file");
            return {};
        }
        char buffer[4096];
        const ssize_t length = ::readlink(current.constData(), buffer, sizeof buffer);
        if (length <= 0 || length == sizeof buffer) {
            *error = systemError(length < 0 ? errno : ENAMETOOLONG);
            return {};
        }
        QByteArray link(buffer, int(length));
        if (!link.startsWith('/')) {
            const int slash = current.lastIndexOf('/');
            link.prepend(slash >= 0 ? current.left(slash + 1) : QByteArray());
        }
        current = link;
    }
    *error = systemError(ELOOP);
    return {};
}

bool writeAll(int fd, const QByteArray &bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

FileRead ReadRegularFile(const QString &path, qint64 maxBytes) {
    FileRead result;
    const QByteArray native = PathToBytes(path);
    struct stat st {};
    // Looked at before opening, so a FIFO or a device is never opened at all.
    if (::stat(native.constData(), &st) != 0) {
        result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = systemError(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = ReadStatus::NotRegular;
        result.error = QStringLiteral("not a regular file");
        return result;
    }
    // Non-blocking and checked again on what was opened: the path may have changed in between.
    Fd fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = systemError(errno);
        return result;
    }
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = ReadStatus::NotRegular;
        result.error = QStringLiteral("not a regular file");
        return result;
    }
    if (st.st_size > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = QStringLiteral("file too large");
        return result;
    }
    // Room for what the file holds now and a little more, so the end shows without
    // doubling the buffer; a file that grows while being read is still cut at the bound.
    QByteArray bytes;
    bytes.resize(qsizetype(qMin<qint64>(maxBytes + 1, st.st_size + 4096)));
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done >= maxBytes + 1)
                break;
            bytes.resize(qsizetype(qMin<qint64>(maxBytes + 1, qMax<qint64>(done * 2, 4096))));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.status = ReadStatus::Failed;
            result.error = systemError(errno);
            return result;
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = QStringLiteral("file too large");
        return result;
    }
    bytes.truncate(qsizetype(done));
    result.status = ReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

static FileStamp stampOf(const struct stat &st) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.regular = S_ISREG(st.st_mode);
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

FileStamp StampOf(const QString &path) {
    struct stat st {};
    if (::stat(PathToBytes(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error, FileStamp *written) {
    QString reason;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    mode_t mode = 0666;
    bool exists = false;
    const QByteArray target = writeTarget(PathToBytes(path), &reason, &mode, &exists);
    if (target.isEmpty())
        return fail(reason);

    const int slash = target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
    // Cut so that the temporary name stays within the system's limit for a name.
    const QByteArray name = target.mid(slash + 1).left(NAME_MAX - 16);
    QByteArray temporary;
    int raw = -1;
    for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
        temporary = folder + '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        raw = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (raw < 0 && errno != EEXIST)
            return fail(systemError(errno));
    }
    if (raw < 0)
        return fail(systemError(EEXIST));
    Fd fd(raw);

    // Every step is checked: on a full disk a buffered write can look fine until the flush.
    struct stat st {};
    const bool complete = (!exists || ::fchmod(fd.get(), mode) == 0) && writeAll(fd.get(), bytes) &&
                          ::fsync(fd.get()) == 0 && ::fstat(fd.get(), &st) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd.release()) == 0;
    if (!complete || !closed) {
        const int code = !complete ? writeErrno : errno;
        ::unlink(temporary.constData());
        return fail(systemError(code));
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        return fail(systemError(code));
    }
    if (written)
        *written = stampOf(st);
    return true;
}

qsizetype MaxPathBytes() {
    // PATH_MAX counts the terminating NUL.
    return PATH_MAX - 1;
}

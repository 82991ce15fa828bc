// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SafeFile.h"

#include "platform/BoundedRead.h"
#include "platform/PathBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio> // renameat2
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Below the rooms' categories: what this layer could not keep it says here, at warning level.
Q_LOGGING_CATEGORY(lcPlatform, "zendrel.platform", QtInfoMsg)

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
QByteArray writeTarget(const QByteArray &path, QString *error, struct stat *old, bool *exists) {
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
            *old = st;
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

// Writes all of bytes, at the file's offset or, fromStart, from its first byte on.
bool writeAll(int fd, const QByteArray &bytes, bool fromStart = false) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const size_t want = size_t(bytes.size() - done);
        const ssize_t n = fromStart ? ::pwrite(fd, bytes.constData() + done, want, off_t(done))
                                    : ::write(fd, bytes.constData() + done, want);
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

// Attributes of the system's own name spaces: security labels the system gives
// the new file itself, trusted ones only root may set. Not the user's to keep.
bool systemAttribute(const QByteArray &name) {
    return name.startsWith("security.") || name.startsWith("trusted.");
}

void warnNotKept(const QByteArray &path, const char *what, const QString &why) {
    qCWarning(lcPlatform, "replacing %s: its %s could not be kept (%s)", path.constData(), what, qUtf8Printable(why));
}

// Gives the new file what the user set on the old one: owner and group where
// this process may set them (a group it belongs to, at least), the mode, then
// the access list and the other extended attributes it is allowed to set.
// The bytes are what the caller asked to keep: the file is written all the
// same, and what it did not get is said. Quiet on purpose: the owner, unless
// this process is root (only root may give a file away, so a file another
// user owns becomes the writer's), and the system's own attributes.
void copyWhatTheUserSet(const QByteArray &from, int to, const struct stat &old) {
    // Each result is judged by what the new file has in the end, below.
    if (::fchown(to, old.st_uid, old.st_gid) != 0)
        (void)!::fchown(to, uid_t(-1), old.st_gid);
    // After the owner: a change of owner may clear the set-id bits.
    const int modeErrno = ::fchmod(to, old.st_mode & 07777) == 0 ? 0 : errno;
    struct stat now {};
    if (::fstat(to, &now) == 0) {
        if (now.st_uid != old.st_uid && ::geteuid() == 0)
            warnNotKept(from, "owner", QStringLiteral("user %1 in place of %2").arg(now.st_uid).arg(old.st_uid));
        if (now.st_gid != old.st_gid)
            warnNotKept(from, "group", QStringLiteral("group %1 in place of %2").arg(now.st_gid).arg(old.st_gid));
        if ((now.st_mode & 07777) != (old.st_mode & 07777))
            warnNotKept(from, "mode",
                        modeErrno ? systemError(modeErrno)
                                  : QStringLiteral("%1 in place of %2")
                                        .arg(now.st_mode & 07777, 4, 8, QLatin1Char('0'))
                                        .arg(old.st_mode & 07777, 4, 8, QLatin1Char('0')));
    }
    QByteArray names(1024, Qt::Uninitialized);
    ssize_t length = -1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        length = ::listxattr(from.constData(), names.data(), size_t(names.size()));
        if (length >= 0 || errno != ERANGE)
            break;
        const ssize_t needed = ::listxattr(from.constData(), nullptr, 0);
        if (needed < 0)
            break;
        names.resize(qsizetype(needed) + 256);
    }
    if (length < 0 && errno != ENOTSUP)
        warnNotKept(from, "access list and extended attributes", systemError(errno));
    if (length <= 0)
        return;
    names.truncate(qsizetype(length));
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(256, Qt::Uninitialized);
        ssize_t size = ::getxattr(from.constData(), name.constData(), value.data(), size_t(value.size()));
        if (size < 0 && errno == ERANGE) {
            const ssize_t needed = ::getxattr(from.constData(), name.constData(), nullptr, 0);
            if (needed >= 0) {
                value.resize(qsizetype(needed));
                size = ::getxattr(from.constData(), name.constData(), value.data(), size_t(value.size()));
            }
        }
        if (size < 0 || ::fsetxattr(to, name.constData(), value.constData(), size_t(size), 0) != 0) {
            if (!systemAttribute(name))
                warnNotKept(from, ("attribute " + name).constData(), systemError(errno));
        }
    }
}

// The new name must survive a power loss, not only the bytes behind it. The
// file is in place either way: a failure here is said, not reported as one.
void syncFolder(const QByteArray &folder) {
    const char *path = folder.isEmpty() ? "." : folder.constData();
    Fd fd(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL: a file system that has nothing to flush for a folder.
    if (fd.get() < 0 || (::fsync(fd.get()) != 0 && errno != EINVAL))
        qCWarning(lcPlatform, "flushing the folder %s to disk: %s; the new name may not outlive a power loss", path,
                  qUtf8Printable(systemError(errno)));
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
    return ReadBounded(st.st_size, maxBytes, [&fd](char *buffer, qint64 room, QString *error) -> qint64 {
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer, size_t(room));
            if (n >= 0)
                return n;
            if (errno != EINTR) {
                *error = systemError(errno);
                return -1;
            }
        }
    });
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

namespace {

// Far beyond any file written in place; the old bytes are held in memory.
constexpr qint64 kMaxInPlaceBytes = 64 * 1024 * 1024;

// Overwrites the regular file `target` in place, every step checked; on a
// failure the old bytes, read first, are written back.
bool writeInPlace(const QByteArray &target, const QByteArray &bytes, QString *error) {
    auto fail = [&](int code) {
        if (error)
            *error = systemError(code);
        return false;
    };
    Fd fd(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(EINVAL);
    if (st.st_size > kMaxInPlaceBytes)
        return fail(EFBIG);
    QByteArray old(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < old.size()) {
        const ssize_t n = ::pread(fd.get(), old.data() + done, size_t(old.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            break;
        done += n;
    }
    old.truncate(qsizetype(done));
    // Shortened only once the new bytes are on disk, so a failure never needs
    // room the old bytes did not already have.
    if (writeAll(fd.get(), bytes, true) && ::fsync(fd.get()) == 0 && ::ftruncate(fd.get(), off_t(bytes.size())) == 0 &&
        ::fsync(fd.get()) == 0)
        return ::close(fd.release()) == 0 || fail(errno);
    const int code = errno;
    (void)!writeAll(fd.get(), old, true);
    (void)!::ftruncate(fd.get(), off_t(old.size()));
    (void)!::fsync(fd.get());
    return fail(code);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error, FileStamp *written, bool inPlaceAllowed,
               mode_t newMode = 0666) {
    QString reason;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    struct stat old {};
    bool exists = false;
    const QByteArray target = writeTarget(PathToBytes(path), &reason, &old, &exists);
    if (target.isEmpty())
        return fail(reason);
    // The rename would go around the file's own permission: a file the user may
    // not write (one made read-only to freeze it) is refused as a write to it is.
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return fail(systemError(errno));

    const int slash = target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
    // Cut so that the temporary name stays within the system's limit for a name.
    const QByteArray name = target.mid(slash + 1).left(NAME_MAX - 16);
    QByteArray temporary;
    int raw = -1;
    for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
        temporary = folder + '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        raw = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, newMode);
        // No new file beside it (a folder the user may not write, no inode
        // left), while the file itself may be written: written in place.
        if (raw < 0 && exists && inPlaceAllowed &&
            (errno == EACCES || errno == EPERM || errno == ENOSPC || errno == EDQUOT)) {
            if (written)
                *written = {};
            return writeInPlace(target, bytes, error);
        }
        if (raw < 0 && errno != EEXIST)
            return fail(systemError(errno));
    }
    if (raw < 0)
        return fail(systemError(EEXIST));
    Fd fd(raw);

    // Every step is checked: on a full disk a buffered write can look fine until the flush.
    if (exists)
        copyWhatTheUserSet(target, fd.get(), old);
    struct stat st {};
    const bool complete = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 && ::fstat(fd.get(), &st) == 0;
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
    syncFolder(folder);
    if (written)
        *written = stampOf(st);
    return true;
}

} // namespace

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error, FileStamp *written) {
    return writeFile(path, bytes, error, written, false);
}

bool WriteFileAtomicallyOrInPlace(const QString &path, const QByteArray &bytes, QString *error) {
    return writeFile(path, bytes, error, nullptr, true);
}

bool WritePrivateFileAtomically(const QString &path, const QByteArray &bytes, QString *error) {
    return writeFile(path, bytes, error, nullptr, false, 0600);
}

bool MoveAside(const QString &path, QString *movedTo, QString *error) {
    const QByteArray from = PathToBytes(path);
    int code = ENOENT;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QByteArray to = from + ".unreadable" + (attempt > 1 ? "-" + QByteArray::number(attempt) : QByteArray());
        // Never over a name that exists: what was put aside before stays.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
            syncFolder(from.left(from.lastIndexOf('/') + 1));
            if (movedTo)
                *movedTo = PathFromBytes(to);
            return true;
        }
        code = errno;
        // A file system without the flag: a second name, then the old one goes.
        if (code == EINVAL || code == ENOSYS) {
            if (::link(from.constData(), to.constData()) == 0) {
                ::unlink(from.constData());
                syncFolder(from.left(from.lastIndexOf('/') + 1));
                if (movedTo)
                    *movedTo = PathFromBytes(to);
                return true;
            }
            code = errno;
        }
        if (code != EEXIST)
            break;
    }
    if (error)
        *error = systemError(code);
    return false;
}

qsizetype MaxPathBytes() {
    // PATH_MAX counts the terminating NUL.
    return PATH_MAX - 1;
}

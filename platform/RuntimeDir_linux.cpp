// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RuntimeDir.h"

#include "platform/HomeDir.h"
#include "platform/PathBytes.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

enum class FolderState {
    Usable,      // a folder of ours, not a link, that only we can write to, and we can
    Missing,     // nothing there (Qt would create it)
    OursToAlter, // a folder of ours with another mode (Qt would change the mode)
    NotUsable,   // anything else: a file, a link, someone else's folder (Qt leaves it)
};

FolderState folderState(const QByteArray &path) {
    struct stat st {};
    if (path.isEmpty() || !path.startsWith('/'))
        return FolderState::NotUsable;
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? FolderState::Missing : FolderState::NotUsable;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return FolderState::NotUsable;
    // Mode 0500 and the like: a folder we cannot make the lock in falls back as a public one does.
    if ((st.st_mode & 077) != 0 || (st.st_mode & 0700) != 0700 || ::access(path.constData(), W_OK | X_OK) != 0)
        return (st.st_mode & 07777) == 0700 ? FolderState::NotUsable : FolderState::OursToAlter;
    return FolderState::Usable;
}

// Makes the folder if it is missing; true when it is then a usable one of ours.
bool makePrivateFolder(const QString &path) {
    const QByteArray native = PathToBytes(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return folderState(native) == FolderState::Usable;
}

bool fitsSocketAddress(const QByteArray &path) {
    return path.size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

QString xdgRuntimeDir() {
    return PathFromBytes(qgetenv("XDG_RUNTIME_DIR"));
}

// Descriptors of the folders that sockets are reached through, held for the process's life.
class FolderDescriptors {
public:
    ~FolderDescriptors() {
        for (const int fd : std::as_const(m_fds))
            ::close(fd);
    }
    int of(const QByteArray &folder) {
        const QMutexLocker locker(&m_mutex);
        if (const auto found = m_fds.constFind(folder); found != m_fds.cend())
            return *found;
        const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            m_fds.insert(folder, fd);
        return fd;
    }

private:
    QMutex m_mutex;
    QHash<QByteArray, int> m_fds;
};

} // namespace

QString RuntimeDir() {
    const QString xdg = xdgRuntimeDir();
    if (folderState(PathToBytes(xdg)) == FolderState::Usable)
        return xdg;

    const QString fallback = QDir::tempPath() + QStringLiteral("/zendrel-") + QString::number(::geteuid());
    if (makePrivateFolder(fallback))
        return fallback;
    // Someone else owns the name or made it public: use a folder only we can have made.
    const QString home = HomeDir();
    if (home.isEmpty())
        return QString();
    const QString cache = home + QStringLiteral("/.cache/zendrel-runtime");
    ::mkdir(PathToBytes(home + QStringLiteral("/.cache")).constData(), 0700);
    ::mkdir(PathToBytes(cache).constData(), 0700);
    ::chmod(PathToBytes(cache).constData(), 0700);
    return folderState(PathToBytes(cache)) == FolderState::Usable ? cache : QString();
}

void PinRuntimeDir() {
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    const FolderState state = folderState(xdg);
    if (state != FolderState::Missing && state != FolderState::OursToAlter)
        return;
    const QString chosen = RuntimeDir();
    if (chosen.isEmpty())
        return;
    if (state == FolderState::OursToAlter) {
        // What the desktop keeps in the old folder stays where its clients look for it.
        const QByteArray display = qgetenv("WAYLAND_DISPLAY");
        if (!display.isEmpty() && !display.startsWith('/'))
            qputenv("WAYLAND_DISPLAY", xdg + '/' + display);
        if (qEnvironmentVariableIsEmpty("PULSE_RUNTIME_PATH"))
            qputenv("PULSE_RUNTIME_PATH", xdg + "/pulse");
        if (qEnvironmentVariableIsEmpty("PIPEWIRE_RUNTIME_DIR"))
            qputenv("PIPEWIRE_RUNTIME_DIR", xdg);
    }
    qputenv("XDG_RUNTIME_DIR", PathToBytes(chosen));
}

QString SocketPathIn(const QString &folder, const QString &name) {
    if (folder.isEmpty())
        return QString();
    const QByteArray full = PathToBytes(folder + QLatin1Char('/') + name);
    if (fitsSocketAddress(full))
        return folder + QLatin1Char('/') + name;
    static FolderDescriptors descriptors;
    const int fd = descriptors.of(PathToBytes(folder));
    if (fd < 0)
        return QString();
    const QString through = QStringLiteral("/proc/self/fd/%1/").arg(fd) + name;
    return fitsSocketAddress(PathToBytes(through)) ? through : QString();
}

QString RuntimeSocketPath(const QString &name) {
    return SocketPathIn(RuntimeDir(), name);
}

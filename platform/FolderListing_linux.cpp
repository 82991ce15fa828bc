// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderListing.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TFolderEntry::Type typeOf(unsigned char type) {
    switch (type) {
    case DT_REG:
        return TFolderEntry::Type::Regular;
    case DT_DIR:
        return TFolderEntry::Type::Directory;
    case DT_LNK:
        return TFolderEntry::Type::Link;
    case DT_UNKNOWN:
        return TFolderEntry::Type::Unknown;
    default:
        return TFolderEntry::Type::Other;
    }
}

} // namespace

std::optional<QList<TFolderEntry>> ListFolder(const QByteArray &folder, bool followLinks) {
    // O_NONBLOCK: a FIFO named like a folder must not hang the open.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    QList<TFolderEntry> entries;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        TFolderEntry::Type type = typeOf(entry->d_type);
        if (followLinks && (type == TFolderEntry::Type::Link || type == TFolderEntry::Type::Unknown)) {
            struct stat st {};
            if (::fstatat(fd, name, &st, 0) != 0)
                type = TFolderEntry::Type::Other;
            else
                type = S_ISREG(st.st_mode)   ? TFolderEntry::Type::Regular
                       : S_ISDIR(st.st_mode) ? TFolderEntry::Type::Directory
                                             : TFolderEntry::Type::Other;
        }
        entries.append({QByteArray(name), type});
    }
    ::closedir(dir); // closes fd
    return entries;
}

bool ScanFolder(const QByteArray &folder, const std::function<bool(QByteArrayView name, TFolderEntry::Type)> &each) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        if (!each(QByteArrayView(name, qsizetype(::strlen(name))), typeOf(entry->d_type)))
            break;
    }
    ::closedir(dir); // closes fd
    return true;
}

std::optional<qint64> FolderStamp(const QByteArray &folder) {
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

TExistenceTest::TExistenceTest(const QByteArray &folder) : m_folder(folder) {
    if (folder.endsWith('/'))
        m_fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
}

TExistenceTest::~TExistenceTest() {
    if (m_subfd >= 0)
        ::close(m_subfd);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TExistenceTest::Exists(const QByteArray &path) {
    if (path.isEmpty())
        return false;
    // Access checks, not stats: they walk the path as a stat does and copy nothing back.
    const auto exists = [](int folder, const char *name) { return ::faccessat(folder, name, F_OK, AT_EACCESS) == 0; };
    if (path.startsWith('/'))
        return exists(AT_FDCWD, path.constData());
    if (m_fd < 0)
        return exists(AT_FDCWD, (m_folder + path).constData());
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0 || slash == path.size() - 1)
        return exists(m_fd, path.constData());
    const QByteArrayView subfolder = QByteArrayView(path).first(slash);
    if (subfolder != m_subfolder) {
        if (m_subfd >= 0)
            ::close(m_subfd);
        m_subfolder = subfolder.toByteArray();
        // O_PATH: a folder that may be searched but not read is walked as the whole path would be.
        m_subfd = ::openat(m_fd, m_subfolder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return m_subfd >= 0 ? exists(m_subfd, path.constData() + slash + 1) : exists(m_fd, path.constData());
}

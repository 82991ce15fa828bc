// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderListing.h"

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

std::optional<QList<TFolderEntry>> ListFolder(const QByteArray &folder) {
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
        entries.append({QByteArray(name), typeOf(entry->d_type)});
    }
    ::closedir(dir); // closes fd
    return entries;
}

std::optional<qint64> FolderStamp(const QByteArray &folder) {
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

#include "platform/PathBytes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statOf(const QString &path, struct stat *st) {
    return !path.isEmpty() && ::stat(PathToBytes(path).constData(), st) == 0;
}

struct DirCloser {
    void operator()(DIR *dir) const { ::closedir(dir); }
};

template<typename Visit> void forEachName(const QString &folder, Visit visit) {
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(PathToBytes(folder).constData()));
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir.get()))
        visit(entry->d_name);
}

QString joined(const QString &folder, const QString &name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

bool FileExists(const QString &path) {
    struct stat st {};
    return statOf(path, &st);
}

bool IsDirectory(const QString &path) {
    struct stat st {};
    return statOf(path, &st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const QString &path) {
    struct stat st {};
    return statOf(path, &st) && S_ISREG(st.st_mode);
}

QStringList RegularFileNamesIn(const QString &folder) {
    QStringList names;
    forEachName(folder, [&](const char *raw) {
        if (raw[0] == '.')
            return;
        const QString name = PathFromBytes(raw);
        if (IsRegularFile(joined(folder, name)))
            names.append(name);
    });
    return names;
}

bool MakePrivateFolder(const QString &path, QString *error) {
    const QByteArray native = PathToBytes(path);
    if (native.isEmpty() || native[0] != '/') {
        if (error)
            *error = QStringLiteral("not an absolute path");
        return false;
    }
    // Each step in turn, so that every folder made is 0700, not only the last.
    for (qsizetype end = 1; end <= native.size(); ++end) {
        if (end < native.size() && native[end] != '/')
            continue;
        const QByteArray step = native.left(end);
        if (::mkdir(step.constData(), 0700) == 0 || errno == EEXIST) {
            struct stat st {};
            if (::stat(step.constData(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
            errno = ENOTDIR;
        }
        if (error)
            *error = QStringLiteral("%1: %2").arg(PathFromBytes(step), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

QString CanonicalPath(const QString &path) {
    if (path.isEmpty())
        return QString();
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(PathToBytes(path).constData(), nullptr),
                                                               &std::free);
    return resolved ? PathFromBytes(resolved.get()) : QString();
}

QString CurrentFolder() {
    const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? PathFromBytes(cwd.get()) : QString();
}

QString RecoverLossyPath(const QString &path) {
    if (!path.contains(QChar(QChar::ReplacementCharacter)) || FileExists(path))
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return path;
    // The folder may have been read the same way.
    const QString folder = slash == 0 ? QStringLiteral("/") : RecoverLossyPath(path.left(slash));
    const QString wanted = path.mid(slash + 1);
    QString match;
    int matches = 0;
    forEachName(folder, [&](const char *raw) {
        // The toolkit's own lossy reading of the name.
        if (QString::fromUtf8(raw) == wanted && matches++ == 0)
            match = PathFromBytes(raw);
    });
    return matches == 1 ? joined(folder, match) : path;
}

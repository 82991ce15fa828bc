// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RuntimeDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool isPrivateFolderOfMine(const QByteArray &path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// Makes the folder if it is missing; true when it is then a private one of ours.
bool makePrivateFolder(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    return ::mkdir(native.constData(), 0700) == 0 || isPrivateFolderOfMine(native);
}

bool fitsSocketAddress(const QString &path) {
    return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

} // namespace

QString RuntimeDir() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && isPrivateFolderOfMine(QFile::encodeName(xdg)))
        return xdg;

    const QString fallback = QDir::tempPath() + QStringLiteral("/zendrel-") + QString::number(::getuid());
    if (!makePrivateFolder(fallback)) {
        // Someone else owns the name or made it public: use a folder only we can have made.
        const QString home = QDir::homePath() + QStringLiteral("/.cache/zendrel-runtime");
        QDir().mkpath(home);
        ::chmod(QFile::encodeName(home).constData(), 0700);
        return home;
    }
    return fallback;
}

QString RuntimeSocketPath(const QString &name) {
    const QString runtime = RuntimeDir();
    const QString path = runtime + QLatin1Char('/') + name;
    if (fitsSocketAddress(path))
        return path;
    // Named after the runtime folder: two worlds of one user keep two sockets.
    const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(runtime), QCryptographicHash::Sha256).toHex().left(16));
    const QString base = QStringLiteral("/tmp/zendrel-") + QString::number(::getuid()) + QStringLiteral("-s");
    // A name taken by someone else is passed over; the next ones are tried in the same order by every start.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString folder = attempt == 0 ? base : base + QString::number(attempt);
        if (makePrivateFolder(folder)) {
            const QString shortPath = folder + QLatin1Char('/') + tag;
            return fitsSocketAddress(shortPath) ? shortPath : QString();
        }
    }
    return QString();
}

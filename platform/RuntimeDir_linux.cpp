#include "platform/RuntimeDir.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isPrivateFolderOfMine(const QByteArray &path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString RuntimeDir() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && isPrivateFolderOfMine(QFile::encodeName(xdg)))
        return xdg;

    const QString fallback = QDir::tempPath() + QStringLiteral("/zendrel-") + QString::number(::getuid());
    const QByteArray native = QFile::encodeName(fallback);
    if (::mkdir(native.constData(), 0700) != 0 && !isPrivateFolderOfMine(native)) {
        // Someone else owns the name or made it public: use a folder only we can have made.
        const QString home = QDir::homePath() + QStringLiteral("/.cache/zendrel-runtime");
        QDir().mkpath(home);
        ::chmod(QFile::encodeName(home).constData(), 0700);
        return home;
    }
    return fallback;
}

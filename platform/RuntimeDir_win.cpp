// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RuntimeDir.h"

#include "platform/WinText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <windows.h>

namespace {

// The logon session and the user: the named mutex lives in the session's own
// namespace, and the hand-off pipe must be found by exactly those processes.
QString sessionAndUser() {
    DWORD session = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
    wchar_t user[257] = {};
    DWORD size = 257;
    if (!::GetUserNameW(user, &size))
        user[0] = 0;
    return QString::number(session) + QLatin1Char('/') + QString::fromWCharArray(user);
}

} // namespace

QString RuntimeDir() {
    // A world of its own (tests point XDG_RUNTIME_DIR at a folder of theirs).
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(xdg).isDir() && QDir::isAbsolutePath(xdg))
        return QDir::fromNativeSeparators(xdg);
    // The temporary folder is the user's own under %LOCALAPPDATA%.
    const QString folder = QDir::tempPath() + QStringLiteral("/Zendrel");
    QDir().mkpath(folder);
    return folder;
}

// Nothing to settle before the toolkit starts: the folder above needs no environment.
void PinRuntimeDir() {}

QString SocketPathIn(const QString &folder, const QString &name) {
    // A local socket is a named pipe here, and pipe names are shared by the
    // whole machine: the name carries the session, the user and the folder,
    // and the server lets only its user in.
    const QByteArray world = (sessionAndUser() + QLatin1Char('|') + folder).toUtf8();
    const QString tag =
        QString::fromLatin1(QCryptographicHash::hash(world, QCryptographicHash::Sha256).toHex().left(16));
    return name + QLatin1Char('-') + tag;
}

QString RuntimeSocketPath(const QString &name) {
    return SocketPathIn(RuntimeDir(), name);
}

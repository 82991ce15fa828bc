// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HomeDir.h"

#include "platform/PathBytes.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

QString HomeDir() {
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return PathFromBytes(home);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        found->pw_dir[0] != '/')
        return QString();
    return PathFromBytes(found->pw_dir);
}

void PinHomeDir() {
    if (qgetenv("HOME").startsWith('/'))
        return;
    const QString home = HomeDir();
    if (!home.isEmpty())
        qputenv("HOME", PathToBytes(home));
}

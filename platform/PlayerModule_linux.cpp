// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlayerModule.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace {

QString lastError() {
    const char *text = ::dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

} // namespace

// The executable's real folder, symbolic links resolved; empty when unknown.
QString PlayerModule::programFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= ssize_t(sizeof path))
        return {};
    return QFileInfo(QFile::decodeName(QByteArray(path, length))).path();
}

bool PlayerModule::open(const QString &path, const QString &, const char *entryName) {
    // Never unmapped: threads and exit handlers of the libraries it brought may still run its code.
    m_handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_handle) {
        m_error = lastError();
        return false;
    }
    m_entry = reinterpret_cast<Entry>(::dlsym(m_handle, entryName));
    if (!m_entry) {
        m_error = lastError();
        unload();
        return false;
    }
    return true;
}

void PlayerModule::unload() {
    m_entry = nullptr;
    if (m_handle)
        ::dlclose(m_handle);
    m_handle = nullptr;
}

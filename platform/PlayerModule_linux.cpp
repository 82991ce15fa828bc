// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlayerModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// The executable's real folder, symbolic links resolved; empty when unknown.
QString executableFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= ssize_t(sizeof path))
        return {};
    return QFileInfo(QFile::decodeName(QByteArray(path, length))).path();
}

QString lastError() {
    const char *text = ::dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

} // namespace

PlayerModule::~PlayerModule() {
    unload();
}

bool PlayerModule::load(const QString &fileName, const QStringList &folders, const char *entryName) {
    unload();
    const QString base = executableFolder();
    if (base.isEmpty()) {
        m_error = QStringLiteral("cannot find the program's own folder");
        return false;
    }
    QStringList tried;
    for (const QString &folder : folders) {
        const QString path = QDir::cleanPath(base + QLatin1Char('/') + folder + QLatin1Char('/') + fileName);
        if (!QFileInfo::exists(path)) {
            tried.append(path);
            continue;
        }
        // The first one found is the one: a broken module is reported, not passed over.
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
    m_error = QStringLiteral("no %1").arg(tried.join(QStringLiteral(" or ")));
    return false;
}

void PlayerModule::unload() {
    m_entry = nullptr;
    if (m_handle)
        ::dlclose(m_handle);
    m_handle = nullptr;
}

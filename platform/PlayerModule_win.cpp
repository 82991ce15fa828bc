// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlayerModule.h"

#include "platform/WinText.h"

#include <QDir>
#include <QFileInfo>
#include <windows.h>

PlayerModule::~PlayerModule() {
    unload();
}

bool PlayerModule::load(const QString &fileName, const QStringList &folders, const char *entryName) {
    unload();
    const QString base = ProgramFolder();
    if (base.isEmpty()) {
        m_error = QStringLiteral("cannot find the program's own folder");
        return false;
    }
    QStringList tried;
    for (const QString &folder : folders) {
        const QString path = QDir::cleanPath(base + QLatin1Char('/') + folder + QLatin1Char('/') + fileName);
        if (!QFileInfo::exists(path)) {
            tried.append(QDir::toNativeSeparators(path));
            continue;
        }
        // The first one found is the one: a broken module is reported, not passed over.
        // Its own libraries (Qt, libmpv's) come from its folder.
        HMODULE module = ::LoadLibraryExW(WideText(QDir::toNativeSeparators(path)), nullptr,
                                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
        if (!module) {
            m_error = SystemErrorText(::GetLastError());
            return false;
        }
        m_handle = module;
        m_entry = reinterpret_cast<Entry>(reinterpret_cast<void *>(::GetProcAddress(module, entryName)));
        if (!m_entry) {
            m_error = QStringLiteral("%1 lacks %2").arg(fileName, QString::fromLatin1(entryName));
            unload();
            return false;
        }
        return true;
    }
    m_error = QStringLiteral("no %1").arg(tried.join(QStringLiteral(" or ")));
    return false;
}

void PlayerModule::unload() {
    // Never freed: threads and exit handlers of the libraries it brought may still run its code.
    m_entry = nullptr;
    m_handle = nullptr;
}

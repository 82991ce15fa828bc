// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlayerModule.h"

#include "platform/WinText.h"

#include <QDir>
#include <windows.h>

QString PlayerModule::programFolder() {
    return ProgramFolder();
}

bool PlayerModule::open(const QString &path, const QString &fileName, const char *entryName) {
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

void PlayerModule::unload() {
    // Never freed: threads and exit handlers of the libraries it brought may still run its code.
    m_entry = nullptr;
    m_handle = nullptr;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SharedLibrary.h"

#include "platform/WinText.h"

#include <QCoreApplication>
#include <QDir>
#include <windows.h>

bool SharedLibrary::load(const QByteArray &soname) {
    if (m_handle)
        return true;
    // The program's own folder first, then the system's; never the current
    // folder, where anyone's file of that name could stand. What the library
    // needs itself is looked for beside it.
    const QString name = QString::fromUtf8(soname);
    const QString beside = QDir(ProgramFolder()).filePath(name);
    HMODULE module = ::LoadLibraryExW(WideText(QDir::toNativeSeparators(beside)), nullptr,
                                      LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!module)
        module = ::LoadLibraryExW(WideText(name), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!module) {
        m_error = QStringLiteral("%1: %2").arg(name, SystemErrorText(::GetLastError()));
        return false;
    }
    m_handle = module;
    return true;
}

void *SharedLibrary::symbol(const char *name) const {
    return m_handle ? reinterpret_cast<void *>(::GetProcAddress(static_cast<HMODULE>(m_handle), name)) : nullptr;
}

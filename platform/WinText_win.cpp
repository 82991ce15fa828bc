// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WinText.h"

#include <QFileInfo>
#include <windows.h>

QString SystemErrorText(unsigned long code) {
    wchar_t *buffer = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString text =
        length ? QString::fromWCharArray(buffer, int(length)).trimmed() : QStringLiteral("error %1").arg(code);
    if (buffer)
        ::LocalFree(buffer);
    return text;
}

QString ProgramPath() {
    // Paths longer than MAX_PATH: grow until the name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return QString::fromStdWString(path);
        }
        if (path.size() > 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

QString ProgramFolder() {
    const QString path = ProgramPath();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

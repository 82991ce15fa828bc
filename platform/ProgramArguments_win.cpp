// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramArguments.h"

#include <memory>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it builds on

QStringList ProgramArguments(int, char **) {
    int count = 0;
    const std::unique_ptr<wchar_t *, decltype(&::LocalFree)> words(::CommandLineToArgvW(::GetCommandLineW(), &count),
                                                                   &::LocalFree);
    QStringList arguments;
    if (!words)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.append(QString::fromWCharArray(words.get()[i]));
    return arguments;
}

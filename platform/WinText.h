// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers of the Windows back ends only (no Windows header here).

#include <QString>

// A QString as the wide text Windows calls take (valid while `text` lives).
inline const wchar_t *WideText(const QString &text) {
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

// The system's message for an error code, without the line break it ends in.
QString SystemErrorText(unsigned long code);

// The running executable's folder, '/'-separated; empty when unknown.
// The program's own file, and its folder; empty when the system does not say.
QString ProgramPath();
QString ProgramFolder();

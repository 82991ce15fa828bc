// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessPriority.h"

#include <windows.h>

bool SetPriorityClass(TPriorityClass priority) {
    const DWORD value = priority == TPriorityClass::High ? HIGH_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS;
    return ::SetPriorityClass(::GetCurrentProcess(), value) != 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HeapMemory.h"

#include <windows.h>

// The Windows heap has no arenas to limit.
void LimitHeapArenas() {}

void ReturnFreeHeapMemory() {
    HeapCompact(GetProcessHeap(), 0);
}

void TrimArenasOnFree() {}

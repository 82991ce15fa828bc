// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HeapMemory.h"

#include <cstdlib> // says whether the C library is glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// Four keep the decoders' threads from contending and most freed memory returnable.
constexpr int kArenas = 4;
} // namespace

void LimitHeapArenas() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, kArenas);
#endif
}

void ReturnFreeHeapMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void TrimArenasOnFree() {
#ifdef __GLIBC__
    // malloc_trim shortens the main arena only; the others shrink as they free,
    // once their free end exceeds this threshold, which glibc raises to twice
    // the largest block freed (a decoded picture's). Back to its default: the
    // threshold at which large blocks are mapped of their own stays as raised.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The process heap. Decoder threads allocate in arenas of their own, and what
// they free stays with the process long after they are gone: a few arenas
// keep that memory together, so that handing it back returns most of it.

// Limits the heap to a few arenas; called once, before the engine starts threads.
void LimitHeapArenas();
// Hands the heap's free pages back to the system (after decoders let go).
void ReturnFreeHeapMemory();
// From now on each arena hands back its free end as soon as it is freed: before
// the decoders let go, whose arenas a trim alone does not shorten.
void TrimArenasOnFree();

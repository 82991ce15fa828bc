// SPDX-License-Identifier: GPL-3.0-or-later
// Refers to every libmpv function the player resolves at run time, so that
// dpkg-shlibdeps gives the package the libmpv they need.
#include "engine/MpvFunctions.h"

#include <mpv/client.h>
#include <mpv/render.h>

#define ZENDREL_MPV_ADDRESS(name) reinterpret_cast<const void *>(&mpv_##name),
extern "C" const void *const zendrel_mpv_symbols[] = {ZENDREL_MPV_FUNCTIONS(ZENDREL_MPV_ADDRESS)};

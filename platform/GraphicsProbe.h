// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether this machine can draw pictures with a GPU, decided from what it has,
// without loading any OpenGL driver: a render node (/dev/dri/renderD*) that
// can be opened and is not a software one (vgem, vkms), no request for
// software rendering (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER=llvmpipe…), and,
// on an X server, direct rendering offered by that server (DRI3 or DRI2;
// Xvfb and most VNC servers offer neither, so GL there is software even on a
// machine with a GPU). Asked once; the answer is kept for the run.
// Call on the GUI thread once the application object exists.
bool HardwareRenderingAvailable();

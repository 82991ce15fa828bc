// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GraphicsProbe.h"

// The picture goes through the render API here, which needs no output choice.
bool HardwareRenderingAvailable() {
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UrlOpener.h"

namespace {

TUrlOpener *currentOpener = nullptr;

} // namespace

TUrlOpener &UrlOpener() {
    return currentOpener ? *currentOpener : DesktopUrlOpener();
}

void SetUrlOpener(TUrlOpener *opener) {
    currentOpener = opener;
}

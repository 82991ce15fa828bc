// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// True when the tray is a StatusNotifier host on the session bus (KDE, GNOME's
// and other panels' AppIndicator support, Wayland desktops): there every icon
// change is a signal and a picture sent over the bus.
bool StatusNotifierHostPresent();

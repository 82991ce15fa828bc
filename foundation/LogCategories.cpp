// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/LogCategories.h"

Q_LOGGING_CATEGORY(lcFoundation, "zendrel.foundation", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "zendrel.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcComponents, "zendrel.components", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlayList, "zendrel.playlist", QtInfoMsg)
Q_LOGGING_CATEGORY(lcEngine, "zendrel.engine", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlayer, "zendrel.player", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAbout, "zendrel.about", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHandOff, "zendrel.handoff", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMpris, "zendrel.mpris", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApp, "zendrel.app", QtInfoMsg)

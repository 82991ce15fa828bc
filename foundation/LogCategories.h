// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// One category per room, so that an error a room deliberately swallows still
// reaches stderr when asked for, e.g. QT_LOGGING_RULES="zendrel.engine.debug=true".
// Warnings show by default; debug messages only under such a rule.
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
Q_DECLARE_LOGGING_CATEGORY(lcComponents)
Q_DECLARE_LOGGING_CATEGORY(lcPlayList)
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
Q_DECLARE_LOGGING_CATEGORY(lcAbout)
Q_DECLARE_LOGGING_CATEGORY(lcApp)

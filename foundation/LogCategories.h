// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <exception>
#include <utility>

// One category per room, on Qt Core alone (the launcher and the hand-off use
// them too). An error a room swallows on purpose is said on its category at
// warning level, which shows by default, with what was being done: through
// TryOrWarn where an exception is swallowed, through qCWarning where an error
// result is dropped. Debug lines show only under a rule such as
// QT_LOGGING_RULES="zendrel.engine.debug=true". The host layer (platform/),
// which lies below this one, says its own under "zendrel.platform".
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcComponents)
Q_DECLARE_LOGGING_CATEGORY(lcPlayList)
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
Q_DECLARE_LOGGING_CATEGORY(lcAbout)
Q_DECLARE_LOGGING_CATEGORY(lcHandOff)
Q_DECLARE_LOGGING_CATEGORY(lcMpris)
Q_DECLARE_LOGGING_CATEGORY(lcApp)

// Runs work whose failure the caller has decided to swallow: any exception
// is logged as "<doing>: <reason>" on the room's category at warning level.
// Returns whether the work ran through.
template<class F> bool TryOrWarn(const QLoggingCategory &(*category)(), const char *doing, F &&work) noexcept {
    try {
        std::forward<F>(work)();
        return true;
    } catch (const std::exception &error) {
        qCWarning(category, "%s: %s", doing, error.what());
    } catch (...) {
        qCWarning(category, "%s: an unknown error", doing);
    }
    return false;
}
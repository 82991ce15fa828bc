// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ActiveMovie.h"

#include <QString>

// What the playback rules use of the media control. A failing operation
// throws, as the control's own do.
class PlaybackEngine {
public:
    virtual ~PlaybackEngine() = default;
    // Writing opens a medium; its open completion follows.
    virtual void setFileName(const QString &path) = 0;
    // "" while nothing is loaded (also during an open and after a failed one).
    virtual QString fileName() const = 0;
    virtual TPlayState currentState() const = 0;
    virtual void run() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setMovieWindowSize(int mode) = 0;
    virtual void setFullScreenMode(bool fullScreen) = 0;
    virtual double duration() const = 0;
    virtual void setSelectionStart(double seconds) = 0;
    virtual void setSelectionEnd(double seconds) = 0;
    // Seconds; a stopped or paused medium stays so after a seek.
    virtual double currentPosition() const = 0;
    virtual void setCurrentPosition(double seconds) = 0;
};

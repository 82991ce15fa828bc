// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

// What the playback rules use of the window around them: the file-name list,
// the control's design size, the display menu's checks and the run timer.
class PlaybackView {
public:
    virtual ~PlaybackView() = default;
    // Before a hand-over: the control back at its design size.
    virtual void restoreMovieSize() = 0;
    // The file-name list shows this row; its change handler does not run.
    virtual void selectRow(int row) = 0;
    // The checked size mode and full-screen item of the display menu.
    virtual int checkedSizeMode() const = 0;
    virtual bool fullScreenChecked() const = 0;
    virtual void bringToTop() = 0;
    // Arms the one-shot run timer; it calls PlaybackController::runTimerElapsed.
    virtual void startRunTimer() = 0;
    virtual void updateLayout() = 0;
    // The open-file action (the play button with nothing open).
    virtual void openFile() = 0;
    // A medium opened where it was left: says so for a moment.
    virtual void showResumed(double seconds) = 0;
    // Where media were left could not be stored: told as a refused settings write is.
    virtual void resumeStoreFailed(const QString &message) = 0;
};

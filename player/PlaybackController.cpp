// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlaybackController.h"

#include "components/ResumePositions.h"
#include "foundation/LogCategories.h"
#include "player/PlaybackEngine.h"
#include "player/PlaybackView.h"
#include "playlist/PlayList.h"

#include <QCoreApplication>

PlaybackController::PlaybackController(const TPlayList &playList, PlaybackEngine &engine, PlaybackView &view)
    : FPlayList(playList), m_engine(engine), m_view(view) {}

void PlaybackController::handOver(const QString &path) {
    leaveMedium();
    // The replaced item's late events must not count: opening first, then the new name.
    m_view.restoreMovieSize();
    FOpening = true;
    FMediaOpen = false;
    m_engine.setFileName(path);
}

void PlaybackController::playCurrent() {
    if (FCurrentIndex < 0 || FCurrentIndex >= FPlayList.Count())
        return;
    handOver(FPlayList[FCurrentIndex]);
    m_view.selectRow(FCurrentIndex);
}

void PlaybackController::playFirst() {
    FCurrentIndex = 0;
    playCurrent();
}

void PlaybackController::playLast() {
    FCurrentIndex = FPlayList.Count() - 1;
    playCurrent();
}

void PlaybackController::playNext() {
    FCurrentIndex = FCurrentIndex + 1;
    if (FCurrentIndex < FPlayList.Count())
        playCurrent();
    else
        playFirst();
}

void PlaybackController::playPrevious() {
    FCurrentIndex = FCurrentIndex - 1;
    if (FCurrentIndex >= 0)
        playCurrent();
    else
        playLast();
}

void PlaybackController::stateChanged(int oldState, int newState) {
    if (!FMediaOpen || FOpening || oldState != psRunning || newState != psStopped)
        return;
    // Played to its end: it opens at its start next time.
    if (m_resume && m_resumePlayback) {
        m_resume->forget(m_engine.fileName());
        storePositions();
    }
    if (!FContinuousPlay && FCurrentIndex >= FPlayList.Count() - 1)
        return; // rests on the ended item
    playNext();
}

void PlaybackController::openCompleted() {
    if (!FMediaOpen && !m_engine.fileName().isEmpty()) {
        FMediaOpen = true;
        if (FOpening) {
            resumeWhereLeft();
            m_engine.run();
            m_engine.setMovieWindowSize(m_view.checkedSizeMode());
            FOpening = false;
            m_engine.setFullScreenMode(m_view.fullScreenChecked());
            if (m_view.fullScreenChecked())
                fullScreenStart();
        }
    }
    m_engine.setSelectionStart(0);
    m_engine.setSelectionEnd(m_engine.duration());
    m_view.updateLayout();
}

void PlaybackController::fullScreenStart() {
    m_view.bringToTop();
    // The engine's pause is in force when the call returns: nothing to wait for.
    m_engine.pause();
    m_view.startRunTimer();
}

void PlaybackController::runTimerElapsed() {
    if (FMediaOpen)
        m_engine.run();
}

void PlaybackController::togglePlay() {
    if (!FMediaOpen) {
        m_view.openFile();
        return;
    }
    if (m_engine.currentState() == psRunning)
        m_engine.pause();
    else
        m_engine.run();
}

void PlaybackController::stop() {
    if (!FMediaOpen)
        return;
    // Paused first: running -> stopped counts as the end of the item and steps on.
    if (m_engine.currentState() == psRunning)
        m_engine.pause();
    m_engine.stop();
}

void PlaybackController::resumeWhereLeft() {
    if (!m_resume || !m_resumePlayback)
        return;
    const double length = m_engine.duration();
    const double at = m_resume->position(m_engine.fileName());
    // Only what the rule would have kept: a medium changed since is not sent past its end.
    if (length < ResumeMinLength || at < ResumeMinPosition || at >= length * ResumeEndShare)
        return;
    // Before Run: the medium starts there, not at its beginning first.
    m_engine.setCurrentPosition(at);
    m_view.showResumed(at);
}

void PlaybackController::notePosition() {
    const QString name = m_engine.fileName();
    if (name.isEmpty())
        return;
    const double length = m_engine.duration();
    const double at = m_engine.currentPosition();
    if (length >= ResumeMinLength && at >= ResumeMinPosition && at < length * ResumeEndShare)
        m_resume->remember(name, at);
    else
        m_resume->forget(name);
}

void PlaybackController::storePositions() {
    QString error;
    if (!m_resume->save(&error))
        m_view.resumeStoreFailed(
            QCoreApplication::translate("PlaybackController", "Cannot keep where media were left in %1: %2")
                .arg(m_resume->filePath(), error));
}

void PlaybackController::leaveMedium() {
    if (!m_resume || !m_resumePlayback || !FMediaOpen)
        return;
    // Whatever the engine says now, the medium is left and the next one goes on.
    TryOrWarn(lcPlayer, "reading where the medium was left", [this] { notePosition(); });
    storePositions();
}

void PlaybackController::keepPosition() {
    if (!m_resume || !m_resumePlayback || !FMediaOpen || m_engine.currentState() != psRunning)
        return;
    notePosition();
    storePositions();
}

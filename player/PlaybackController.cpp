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
    if (m_shuffle)
        notePlayed();
    handOver(FPlayList[FCurrentIndex]);
    m_view.selectRow(FCurrentIndex);
}

void PlaybackController::playFirst() {
    if (m_shuffle) {
        // A new list: a new round from a random item, with nothing behind it.
        m_history.clear();
        startRound(-1);
    } else {
        FCurrentIndex = 0;
    }
    playCurrent();
}

void PlaybackController::playLast() {
    FCurrentIndex = FPlayList.Count() - 1;
    playCurrent();
}

void PlaybackController::playNext() {
    if (m_shuffle) {
        const int next = nextShuffled();
        if (next >= 0) {
            FCurrentIndex = next;
        } else {
            // Past the round's last item: the next round, as the list wraps.
            startRound(-1);
        }
        playCurrent();
        return;
    }
    FCurrentIndex = FCurrentIndex + 1;
    if (FCurrentIndex < FPlayList.Count())
        playCurrent();
    else
        playFirst();
}

void PlaybackController::playPrevious() {
    if (m_shuffle) {
        if (m_roundSize != FPlayList.Count() || m_history.isEmpty())
            startRound(FCurrentIndex);
        // Back through what was played; before its first, round to its last.
        m_historyAt = m_historyAt > 0 ? m_historyAt - 1 : m_history.size() - 1;
        if (m_historyAt >= 0)
            FCurrentIndex = m_history[m_historyAt];
        playCurrent();
        return;
    }
    FCurrentIndex = FCurrentIndex - 1;
    if (FCurrentIndex >= 0)
        playCurrent();
    else
        playLast();
}

void PlaybackController::setShuffle(bool on) {
    m_shuffle = on;
    if (on) {
        m_history.clear();
        startRound(FCurrentIndex >= 0 && FCurrentIndex < FPlayList.Count() ? FCurrentIndex : -2);
    }
}

void PlaybackController::startRound(int first) {
    const int count = FPlayList.Count();
    m_roundSize = count;
    m_unplayed.clear();
    for (int i = 0; i < count; ++i)
        m_unplayed.append(i);
    if (first == -2 || count == 0)
        return; // nothing played yet
    if (first < 0 || first >= count) {
        // Not the item that just ended, unless it is the only one.
        QList<int> choices = m_unplayed;
        if (count > 1 && !m_history.isEmpty())
            choices.removeOne(m_history.last());
        first = choices[int(m_random.bounded(quint32(choices.size())))];
    }
    FCurrentIndex = first;
    notePlayed();
}

void PlaybackController::notePlayed() {
    if (m_roundSize != FPlayList.Count()) {
        // The list changed under the round: a new one, from here.
        m_history.clear();
        startRound(-2);
    }
    m_unplayed.removeOne(FCurrentIndex);
    // Walked to by Previous or Next: it stands in the history already.
    if (m_historyAt >= 0 && m_historyAt < m_history.size() && m_history[m_historyAt] == FCurrentIndex)
        return;
    m_history.append(FCurrentIndex);
    // Long sessions: the history keeps the last few thousand steps.
    if (m_history.size() > 4096)
        m_history.removeFirst();
    m_historyAt = m_history.size() - 1;
}

int PlaybackController::nextShuffled() {
    if (m_roundSize != FPlayList.Count() || m_history.isEmpty())
        startRound(FCurrentIndex >= 0 && FCurrentIndex < FPlayList.Count() ? FCurrentIndex : -2);
    if (m_historyAt + 1 < m_history.size())
        return m_history[++m_historyAt];
    if (m_unplayed.isEmpty())
        return -1;
    const int next = m_unplayed.takeAt(int(m_random.bounded(quint32(m_unplayed.size()))));
    m_history.append(next);
    m_historyAt = m_history.size() - 1;
    return next;
}

bool PlaybackController::roundOver() const {
    return m_unplayed.isEmpty() && m_historyAt + 1 >= m_history.size();
}

void PlaybackController::stateChanged(int oldState, int newState) {
    if (!FMediaOpen || FOpening || oldState != psRunning || newState != psStopped)
        return;
    // Played to its end: it opens at its start next time.
    if (m_resume && m_resumePlayback) {
        m_resume->forget(m_engine.fileName());
        storePositions();
    }
    if (m_repeatOne) {
        m_engine.run(); // from its start: Run at the end begins at the selection's start
        return;
    }
    if (FPlayList.Count() == 0)
        return; // a single file rests
    const bool last =
        m_shuffle ? roundOver() && m_roundSize == FPlayList.Count() : FCurrentIndex >= FPlayList.Count() - 1;
    if (!FContinuousPlay && last)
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

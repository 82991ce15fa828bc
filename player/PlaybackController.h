// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QString>

class PlaybackEngine;
class ResumePositions;
class PlaybackView;
class TPlayList;

// The player's playback rules, apart from any widget: which item of the play
// list is current, the hand-over of an item to the engine, its start on open
// completion, the step at the end of an item, stepping with wrap both ways,
// continuous play, play/pause, and the full-screen start.
//
// State: an item handed over is "opening" until the engine reports an opened
// medium with a name; then it is open. Every state change the engine reports
// between a hand-over and that completion is ignored, so the replaced item's
// late events cannot step. Only running -> stopped of an open medium is the
// end of an item.
//
// Resume: with a positions store set and resume on, a medium of 5 minutes or
// more that is left (another medium handed over, or leaveMedium at the end of
// the run) between its first minute and its last 5 % is kept where it stands,
// and opens there again; left elsewhere, or played to its end, it is
// forgotten. The store is written on leaving and by keepPosition, never
// more often than that.
//
// Shuffle: every item of the list plays once per round, in a random order;
// a round ends as the last item of a list ends (resting, unless continuous
// play starts the next round), and Next past it starts the next round.
// Previous walks back through what was played, Next forward again. Repeat
// One plays the item again at its end, before any other rule. With both off
// the rules above hold exactly.
//
// The play list is the window's; the controller reads it. Engine and view
// calls may throw; the controller catches nothing, its callers decide.
class PlaybackController {
public:
    PlaybackController(const TPlayList &playList, PlaybackEngine &engine, PlaybackView &view);

    int currentIndex() const { return FCurrentIndex; }
    void setCurrentIndex(int index) { FCurrentIndex = index; }
    bool opening() const { return FOpening; }
    bool mediaOpen() const { return FMediaOpen; }
    bool continuousPlay() const { return FContinuousPlay; }
    void setContinuousPlay(bool on) { FContinuousPlay = on; }
    bool shuffle() const { return m_shuffle; }
    // Turned on, the round starts from the current item.
    void setShuffle(bool on);
    bool repeatOne() const { return m_repeatOne; }
    void setRepeatOne(bool on) { m_repeatOne = on; }
    // Tests: the same order from the same seed.
    void seedShuffle(quint32 seed) { m_random.seed(seed); }

    static constexpr double ResumeMinLength = 300;
    static constexpr double ResumeMinPosition = 60;
    static constexpr double ResumeEndShare = 0.95;

    // Where media were left; none: no resume. The store outlives the controller.
    void setResumePositions(ResumePositions *positions) { m_resume = positions; }
    bool resumePlayback() const { return m_resumePlayback; }
    void setResumePlayback(bool on) { m_resumePlayback = on; }
    // The open medium is left (the run ends): its position is kept or forgotten, and stored.
    void leaveMedium();
    // While a medium runs: its position kept and stored (the window's minute timer).
    void keepPosition();

    // Hands a medium to the engine: opening, until its open completion.
    void handOver(const QString &path);
    // Hands the current item over; nothing for an index outside the list.
    void playCurrent();
    void playFirst();
    void playLast();
    // One step on or back; past either end it wraps.
    void playNext();
    void playPrevious();

    // The engine's events.
    void stateChanged(int oldState, int newState);
    void openCompleted();
    // The run timer armed by the full-screen start has fired.
    void runTimerElapsed();

    // The play button: pause while running, else run; with nothing open, the open-file action.
    void togglePlay();
    // Stops the open medium where it is, without counting as its end.
    void stop();

private:
    void fullScreenStart();
    // Shuffle: starts a round (the history too) with `first` played, -1 for a random one.
    void startRound(int first);
    // Shuffle: the item at FCurrentIndex counts as played in this round.
    void notePlayed();
    // Shuffle: the next item of the history or of the round; -1 when the round is over.
    int nextShuffled();
    bool roundOver() const;
    // Keeps or forgets the open medium's position by the resume rule.
    void notePosition();
    void storePositions();
    void resumeWhereLeft();

    const TPlayList &FPlayList;
    PlaybackEngine &m_engine;
    PlaybackView &m_view;
    int FCurrentIndex = 0;
    bool FOpening = false;
    bool FMediaOpen = false;
    bool FContinuousPlay = false;
    ResumePositions *m_resume = nullptr;
    bool m_resumePlayback = true;
    bool m_shuffle = false;
    bool m_repeatOne = false;
    QRandomGenerator m_random{QRandomGenerator::securelySeeded()};
    QList<int> m_unplayed;      // of this round, not yet played
    QList<int> m_history;       // played, in order: what Previous walks back through
    qsizetype m_historyAt = -1; // where in m_history the current item is
    qsizetype m_roundSize = 0;  // the list's count when the round began
};

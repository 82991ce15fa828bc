// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ActiveMovie.h"
#include "player/PlaybackEngine.h"

// The playback rules' engine: the player window's media control, as it stands.
class ActiveMovieEngine : public PlaybackEngine {
public:
    explicit ActiveMovieEngine(TActiveMovie &movie) : m_movie(movie) {}

    void setFileName(const QString &path) override { m_movie.SetFileName(path); }
    QString fileName() const override { return m_movie.FileName(); }
    TPlayState currentState() const override { return m_movie.CurrentState(); }
    void run() override { m_movie.Run(); }
    void pause() override { m_movie.Pause(); }
    void stop() override { m_movie.Stop(); }
    void setMovieWindowSize(int mode) override { m_movie.SetMovieWindowSize(mode); }
    void setFullScreenMode(bool fullScreen) override { m_movie.SetFullScreenMode(fullScreen); }
    double duration() const override { return m_movie.Duration(); }
    void setSelectionStart(double seconds) override { m_movie.SetSelectionStart(seconds); }
    void setSelectionEnd(double seconds) override { m_movie.SetSelectionEnd(seconds); }
    double currentPosition() const override { return m_movie.CurrentPosition(); }
    void setCurrentPosition(double seconds) override { m_movie.SetCurrentPosition(seconds); }

private:
    TActiveMovie &m_movie;
};

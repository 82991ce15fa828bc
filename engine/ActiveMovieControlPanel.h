// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QSlider;
class QToolButton;

// The strip under the picture with play/pause, stop and a seek bar. Passive:
// it shows what it is told and asks for actions through its signals.
class ActiveMovieControlPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 26;

    explicit ActiveMovieControlPanel(QWidget *parent);

    void setRunning(bool running);
    void setLength(double seconds);
    void setPosition(double seconds);

protected:
    void showEvent(QShowEvent *event) override;

Q_SIGNALS:
    void playPauseClicked();
    void stopClicked();
    void seekRequested(double seconds);

private:
    QToolButton *m_playPause;
    QToolButton *m_stop;
    QSlider *m_seek;
    bool m_running = false;
    double m_length = 0;
    double m_position = 0;
};

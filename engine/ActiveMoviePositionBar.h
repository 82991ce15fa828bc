// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The thin bar under the display panel's time text: how far the medium has
// played. A press seeks to the point under the pointer, dragging scrubs, and
// the release seeks exactly there. Passive: it shows what it is told and asks
// for seeks through its signal.
class ActiveMoviePositionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 6;

    explicit ActiveMoviePositionBar(QWidget *parent);

    void setLength(double seconds);
    // Ignored while the user drags: the bar shows where the pointer is.
    void setPosition(double seconds);
    double position() const { return m_position; }

Q_SIGNALS:
    // `final` on the release; while dragging, quick (inexact) seeks are enough.
    void seekRequested(double seconds, bool final);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double secondsAt(double x) const;
    void pointAt(double x, bool final);

    double m_length = 0;
    double m_position = 0;
    bool m_dragging = false;
};

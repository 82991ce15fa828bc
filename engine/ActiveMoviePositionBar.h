// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QTimer;

// The thin bar under the display panel's time text: how far the medium has
// played. Passive: it shows what it is told, and the panel around it, whose
// whole lower half takes the pointer, presses, drags and hovers it (x in the
// bar's own coordinates); it asks for seeks through its signal. A press seeks
// to the point under the pointer, dragging scrubs, and the release seeks
// exactly there. Hovered, it is drawn taller.
class ActiveMoviePositionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 6;
    // What an assistive tool's increase or decrease moves, as Left and Right do.
    static constexpr double StepSeconds = 5;
    // The played part of a short medium moves by a pixel every frame: as it
    // plays, the bar is repainted at most this often (the last position always).
    static constexpr int PlayingRepaintMs = 100;

    explicit ActiveMoviePositionBar(QWidget *parent);

    // Assistive tools see the bar as a slider named "Position", its value the
    // time, settable; the control as the picture, without its hidden panels
    // and with the volume as a slider. Installed once.
    static void InstallAccessibility();

    void setLength(double seconds);
    double length() const { return m_length; }
    // Ignored while the user drags: the bar shows where the pointer is.
    void setPosition(double seconds);
    double position() const { return m_position; }
    // Where chapters start, drawn as ticks; the A–B loop's ends (below 0: not set).
    void setChapterMarks(const QList<double> &starts);
    QList<double> chapterMarks() const { return m_chapters; }
    void setLoopMarks(double a, double b);
    double loopA() const { return m_loopA; }
    double loopB() const { return m_loopB; }
    // The time at `x` of the bar, within the medium.
    double secondsAt(double x) const;

    // Seeks exactly there (an assistive tool's value); nothing without a length.
    void seekTo(double seconds);

    // False when there is nothing to seek in.
    bool press(double x);
    void drag(double x);
    void release(double x);
    bool dragging() const { return m_dragging; }
    void setHovered(bool hovered);
    bool hovered() const { return m_hovered; }

Q_SIGNALS:
    // `final` on the release; while dragging, quick (inexact) seeks are enough.
    void seekRequested(double seconds, bool final);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void pointAt(double x, bool final);
    void repaintPlayed();

    QTimer *m_repaintLater;
    QElapsedTimer m_lastPaint;

    QList<double> m_chapters;
    double m_loopA = -1;
    double m_loopB = -1;
    double m_length = 0;
    double m_position = 0;
    bool m_dragging = false;
    bool m_hovered = false;
};

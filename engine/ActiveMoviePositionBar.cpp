// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ActiveMoviePositionBar.h"

#include <QPainter>

#include <cmath>

ActiveMoviePositionBar::ActiveMoviePositionBar(QWidget *parent) : QWidget(parent) {
    setFixedHeight(Height);
    // The panel takes the pointer for it, over a larger area.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ActiveMoviePositionBar::setLength(double seconds) {
    const double length = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    if (length == m_length)
        return;
    m_length = length;
    update();
}

void ActiveMoviePositionBar::setPosition(double seconds) {
    if (m_dragging)
        return;
    const double position = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    // Repainted only when the played part moves by a pixel.
    const bool moved = m_length > 0 && int(position / m_length * width()) != int(m_position / m_length * width());
    m_position = position;
    if (moved)
        update();
}

void ActiveMoviePositionBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Taller under the pointer: there is where a press lands.
    const QRect track = m_hovered || m_dragging ? rect() : rect().adjusted(0, 1, 0, -1);
    painter.fillRect(track, palette().color(QPalette::Mid));
    if (m_length <= 0)
        return;
    const int played = qBound(0, int(std::lround(m_position / m_length * track.width())), track.width());
    painter.fillRect(QRect(track.left(), track.top(), played, track.height()), palette().color(QPalette::Highlight));
}

double ActiveMoviePositionBar::secondsAt(double x) const {
    if (width() <= 0)
        return 0;
    return qBound(0.0, x / width(), 1.0) * m_length;
}

void ActiveMoviePositionBar::pointAt(double x, bool final) {
    m_position = secondsAt(x);
    update();
    Q_EMIT seekRequested(m_position, final);
}

bool ActiveMoviePositionBar::press(double x) {
    if (m_length <= 0)
        return false;
    m_dragging = true;
    pointAt(x, false);
    return true;
}

void ActiveMoviePositionBar::drag(double x) {
    if (m_dragging)
        pointAt(x, false);
}

void ActiveMoviePositionBar::release(double x) {
    if (!m_dragging)
        return;
    m_dragging = false;
    pointAt(x, true);
}

void ActiveMoviePositionBar::setHovered(bool hovered) {
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

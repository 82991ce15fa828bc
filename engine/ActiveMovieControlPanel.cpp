// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ActiveMovieControlPanel.h"

#include "components/FocusToolButton.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace {
// The seek bar counts in tenths of a second.
constexpr double kTicksPerSecond = 10.0;

int ticks(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? int(seconds * kTicksPerSecond) : 0;
}
} // namespace

ActiveMovieControlPanel::ActiveMovieControlPanel(QWidget *parent)
    : QWidget(parent), m_playPause(new FocusToolButton(this)), m_stop(new FocusToolButton(this)),
      m_seek(new QSlider(Qt::Horizontal, this)) {
    setAutoFillBackground(true);
    m_playPause->setObjectName(QStringLiteral("playPause"));
    m_stop->setObjectName(QStringLiteral("stop"));
    m_seek->setObjectName(QStringLiteral("seek"));
    m_playPause->setAutoRaise(true);
    m_stop->setAutoRaise(true);
    m_stop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_stop->setToolTip(tr("Stop"));
    m_stop->setAccessibleName(m_stop->toolTip());
    m_seek->setAccessibleName(tr("Position"));
    m_seek->setRange(0, 0);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(m_playPause);
    layout->addWidget(m_stop);
    layout->addWidget(m_seek, 1);
    connect(m_playPause, &QToolButton::clicked, this, &ActiveMovieControlPanel::playPauseClicked);
    connect(m_stop, &QToolButton::clicked, this, &ActiveMovieControlPanel::stopClicked);
    // Only the user's moves seek; positions set from playback do not.
    connect(m_seek, &QSlider::sliderReleased, this,
            [this] { Q_EMIT seekRequested(m_seek->value() / kTicksPerSecond); });
    connect(m_seek, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            Q_EMIT seekRequested(m_seek->sliderPosition() / kTicksPerSecond);
    });
    m_running = true; // so that the first call sets the icon
    setRunning(false);
}

void ActiveMovieControlPanel::setRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    m_playPause->setIcon(style()->standardIcon(running ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_playPause->setToolTip(running ? tr("Pause") : tr("Play"));
    m_playPause->setAccessibleName(m_playPause->toolTip());
}

void ActiveMovieControlPanel::setLength(double seconds) {
    m_length = seconds;
    if (isVisible())
        m_seek->setMaximum(ticks(seconds));
}

void ActiveMovieControlPanel::setPosition(double seconds) {
    m_position = seconds;
    // Hidden (the window keeps the panel off), the slider is left alone: each
    // value set would still be announced to assistive tools.
    if (isVisible() && !m_seek->isSliderDown())
        m_seek->setValue(ticks(seconds));
}

void ActiveMovieControlPanel::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_seek->setMaximum(ticks(m_length));
    if (!m_seek->isSliderDown())
        m_seek->setValue(ticks(m_position));
}

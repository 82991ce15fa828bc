// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ActiveMovieDisplayPanel.h"

#include "engine/ActiveMoviePositionBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int kMessageMs = 1500;
} // namespace

ActiveMovieDisplayPanel::ActiveMovieDisplayPanel(QWidget *parent)
    : QFrame(parent), m_position(new QLabel(this)), m_length(new QLabel(this)), m_message(new QLabel(this)),
      m_bar(new ActiveMoviePositionBar(this)), m_messageTimer(new QTimer(this)) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFixedHeight(Height); // also over the full-screen picture
    m_position->setObjectName(QStringLiteral("position"));
    m_length->setObjectName(QStringLiteral("length"));
    m_message->setObjectName(QStringLiteral("message"));
    m_bar->setObjectName(QStringLiteral("positionBar"));
    m_length->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_message->setAlignment(Qt::AlignCenter);
    // A long reason must not widen the window.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_messageTimer->setSingleShot(true);
    m_messageTimer->setInterval(kMessageMs);
    connect(m_messageTimer, &QTimer::timeout, this, &ActiveMovieDisplayPanel::showState);
    auto *times = new QHBoxLayout;
    times->setContentsMargins(0, 0, 0, 0);
    times->addWidget(m_position);
    times->addWidget(m_message, 1);
    times->addWidget(m_length);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 1);
    layout->setSpacing(0);
    layout->addLayout(times, 1);
    layout->addWidget(m_bar);
    setPosition(0);
    setLength(0);
    showState();
}

QString ActiveMovieDisplayPanel::formatTime(double seconds) {
    const qint64 total = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    const qint64 hours = total / 3600, minutes = total / 60 % 60, rest = total % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

namespace {
// The position changes many times a second; the text only once.
void setTextIfChanged(QLabel *label, const QString &text) {
    if (label->text() != text)
        label->setText(text);
}
} // namespace

void ActiveMovieDisplayPanel::setPosition(double seconds) {
    setTextIfChanged(m_position, formatTime(seconds));
    m_bar->setPosition(seconds);
}

void ActiveMovieDisplayPanel::setLength(double seconds) {
    setTextIfChanged(m_length, formatTime(seconds));
    m_bar->setLength(seconds);
}

void ActiveMovieDisplayPanel::showMessage(const QString &text, int ms) {
    m_message->setText(text);
    m_message->setToolTip(QString());
    m_position->setVisible(m_error.isEmpty());
    m_length->setVisible(m_error.isEmpty());
    m_messageTimer->start(ms > 0 ? ms : kMessageMs);
}

QString ActiveMovieDisplayPanel::message() const {
    return m_messageTimer->isActive() ? m_message->text() : QString();
}

void ActiveMovieDisplayPanel::setError(const QString &text) {
    m_error = text;
    if (!m_messageTimer->isActive())
        showState();
}

void ActiveMovieDisplayPanel::wheelEvent(QWheelEvent *event) {
    event->accept();
    Q_EMIT wheelTurned(event->angleDelta().y());
}

void ActiveMovieDisplayPanel::showState() {
    const bool failed = !m_error.isEmpty();
    m_position->setVisible(!failed);
    m_length->setVisible(!failed);
    m_message->setText(m_error);
    m_message->setToolTip(m_error); // cut where the panel is narrow
}

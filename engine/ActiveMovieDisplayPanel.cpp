// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ActiveMovieDisplayPanel.h"

#include "engine/ActiveMoviePositionBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int kMessageMs = 1500;
constexpr int kSideMargins = 8; // the layout's left and right margins
constexpr int kSpacing = 6;     // between the times and the message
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
    times->setSpacing(kSpacing);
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

void ActiveMovieDisplayPanel::showMessage(const QString &text, int milliseconds) {
    // A message the times leave no room for takes the whole line for its moment.
    const int beside = contentsRect().width() - kSideMargins - m_position->sizeHint().width() -
                       m_length->sizeHint().width() - 2 * kSpacing;
    const bool times = m_error.isEmpty() && fontMetrics().horizontalAdvance(text) <= beside;
    m_position->setVisible(times);
    m_length->setVisible(times);
    setMessageText(text, QString());
    m_messageTimer->start(milliseconds > 0 ? milliseconds : kMessageMs);
}

QString ActiveMovieDisplayPanel::message() const {
    return m_messageText;
}

void ActiveMovieDisplayPanel::setMessageText(const QString &text, const QString &toolTip) {
    m_messageText = text;
    m_message->setToolTip(toolTip);
    elideMessage();
}

void ActiveMovieDisplayPanel::elideMessage() {
    // Cut at its end with "…" rather than at both sides by the label's centring,
    // once the panel is shown and has its width.
    if (!isVisible()) {
        m_message->setText(m_messageText);
        return;
    }
    int room = contentsRect().width() - kSideMargins;
    if (m_position->isVisibleTo(this))
        room -= m_position->sizeHint().width() + m_length->sizeHint().width() + 2 * kSpacing;
    m_message->setText(fontMetrics().elidedText(m_messageText, Qt::ElideRight, qMax(0, room)));
}

void ActiveMovieDisplayPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    elideMessage();
}

void ActiveMovieDisplayPanel::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    elideMessage();
}

void ActiveMovieDisplayPanel::setTagLine(const QString &text) {
    m_tagLine = text;
    if (!m_messageTimer->isActive())
        showState();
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
    const QString text = failed ? m_error : m_tagLine;
    setMessageText(text, text); // the tip says it whole where the panel is narrow
}

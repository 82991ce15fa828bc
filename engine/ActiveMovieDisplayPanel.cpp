// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ActiveMovieDisplayPanel.h"

#include "components/Contrast.h"
#include "components/FocusToolButton.h"

#include "engine/ActiveMoviePositionBar.h"
#include "foundation/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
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
      m_transport(new QWidget(this)), m_playPause(new FocusToolButton(m_transport)), m_volume(new QLabel(this)),
      m_bar(new ActiveMoviePositionBar(this)), m_messageTimer(new QTimer(this)) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFixedHeight(Height); // also over the full-screen picture
    setMouseTracking(true); // the time under the pointer, over the bar
    m_position->setObjectName(QStringLiteral("position"));
    m_length->setObjectName(QStringLiteral("length"));
    m_message->setObjectName(QStringLiteral("message"));
    // Tags and names from outside are never markup.
    for (QLabel *label : {m_position, m_length, m_message, m_volume})
        label->setTextFormat(Qt::PlainText);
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
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(times, 1);
    column->addWidget(m_bar);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 1);
    layout->setSpacing(6);
    layout->addWidget(m_transport);
    layout->addLayout(column, 1);
    layout->addWidget(m_volume);

    auto *buttons = new QHBoxLayout(m_transport);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    const auto addButton = [&](QToolButton *button, const char *name, const QString &hint, QStyle::StandardPixmap icon,
                               void (ActiveMovieDisplayPanel::*clicked)()) {
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setFixedSize(22, Height - 4);
        button->setIcon(style()->standardIcon(icon));
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        buttons->addWidget(button);
        connect(button, &QToolButton::clicked, this, clicked);
    };
    addButton(new FocusToolButton(m_transport), "fullScreenPrevious", tr("Previous"), QStyle::SP_MediaSkipBackward,
              &ActiveMovieDisplayPanel::previousClicked);
    addButton(m_playPause, "fullScreenPlayPause", tr("Play"), QStyle::SP_MediaPlay,
              &ActiveMovieDisplayPanel::playPauseClicked);
    addButton(new FocusToolButton(m_transport), "fullScreenNext", tr("Next"), QStyle::SP_MediaSkipForward,
              &ActiveMovieDisplayPanel::nextClicked);
    m_transport->setObjectName(QStringLiteral("transport"));
    m_volume->setObjectName(QStringLiteral("volume"));
    m_transport->hide();
    m_volume->hide();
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
    m_volumeShown = false;
    const bool times = m_error.isEmpty() && m_hint.isEmpty() && fontMetrics().horizontalAdvance(text) <= beside;
    m_position->setVisible(times);
    m_length->setVisible(times);
    setMessageText(text, IsolatedWhereNeeded(text), false);
    m_messageTimer->start(milliseconds > 0 ? milliseconds : kMessageMs);
}

int ActiveMovieDisplayPanel::timesWidth() const {
    return 2 * frameWidth() + kSideMargins + m_position->sizeHint().width() + m_length->sizeHint().width() +
           2 * kSpacing;
}

QString ActiveMovieDisplayPanel::message() const {
    return m_messageText;
}

void ActiveMovieDisplayPanel::setMessageText(const QString &text, const QString &shown, bool toolTip) {
    m_messageText = text;
    m_messageShown = shown;
    m_message->setToolTip(toolTip ? PlainTip(shown) : QString());
    elideMessage();
}

void ActiveMovieDisplayPanel::elideMessage() {
    // Cut at its end with "…" rather than at both sides by the label's centring,
    // once the panel is shown and has its width.
    if (!isVisible()) {
        m_message->setText(m_messageShown);
        return;
    }
    int room = contentsRect().width() - kSideMargins;
    if (m_position->isVisibleTo(this))
        room -= m_position->sizeHint().width() + m_length->sizeHint().width() + 2 * kSpacing;
    m_message->setText(fontMetrics().elidedText(m_messageShown, Qt::ElideRight, qMax(0, room)));
}

void ActiveMovieDisplayPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    elideMessage();
}

void ActiveMovieDisplayPanel::setPictureFocused(bool focused) {
    if (m_pictureFocused == focused)
        return;
    m_pictureFocused = focused;
    update();
}

void ActiveMovieDisplayPanel::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    if (!m_pictureFocused && !m_bar->hasFocus())
        return;
    // The focus shows here, for the picture as for the bar: over the picture nothing of ours can be drawn.
    QPainter painter(this);
    const QColor background = palette().color(backgroundRole());
    painter.setPen(QPen(Contrast::focusFrame(palette(), background), 2));
    painter.setBrush(Qt::NoBrush);
    const QRect around = m_bar->hasFocus() ? m_bar->geometry().adjusted(-2, -2, 2, 2) : rect();
    painter.drawRect(QRectF(around).adjusted(1, 1, -1, -1));
}

void ActiveMovieDisplayPanel::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    elideMessage();
}

void ActiveMovieDisplayPanel::setTagLine(const QStringList &fields) {
    QStringList plain, shown;
    for (const QString &field : fields) {
        if (PlainLine(field).trimmed().isEmpty())
            continue;
        plain.append(PlainLine(field).trimmed());
        shown.append(IsolatedField(field));
    }
    m_tagLine = plain.join(QStringLiteral(" \u2013 "));
    m_tagShown = shown.join(QStringLiteral(" \u2013 "));
    if (!m_messageTimer->isActive())
        showState();
}

void ActiveMovieDisplayPanel::showVolume(const QString &text) {
    showMessage(text);
    m_volumeShown = true;
}

bool ActiveMovieDisplayPanel::onBar(const QPointF &at) const {
    // A few pixels beside the bar still count; the buttons and the volume's text are their own.
    constexpr int kBeside = 4;
    return at.y() >= height() / 2.0 && at.y() < height() && at.x() >= m_bar->x() - kBeside &&
           at.x() <= m_bar->geometry().right() + kBeside;
}

void ActiveMovieDisplayPanel::setFullScreenControls(bool shown) {
    m_transport->setVisible(shown);
    m_volume->setVisible(shown);
}

void ActiveMovieDisplayPanel::setRunning(bool running) {
    m_playPause->setIcon(style()->standardIcon(running ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    const QString hint = running ? tr("Pause") : tr("Play");
    if (m_playPause->toolTip() == hint)
        return; // a name set again is announced again
    m_playPause->setToolTip(hint);
    m_playPause->setAccessibleName(hint);
}

void ActiveMovieDisplayPanel::setVolumeState(const QString &text) {
    m_volume->setText(text);
}

double ActiveMovieDisplayPanel::barX(const QPointF &at) const {
    return at.x() - m_bar->x();
}

void ActiveMovieDisplayPanel::mousePressEvent(QMouseEvent *event) {
    const bool onVolume = (m_volumeShown && m_message->geometry().contains(event->pos())) ||
                          (m_volume->isVisible() && m_volume->geometry().contains(event->pos()));
    if (event->button() == Qt::LeftButton && onVolume) {
        event->accept();
        Q_EMIT volumeClicked();
        return;
    }
    if (event->button() == Qt::LeftButton && onBar(event->position()) && m_bar->press(barX(event->position()))) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void ActiveMovieDisplayPanel::mouseMoveEvent(QMouseEvent *event) {
    if (m_bar->dragging()) {
        m_bar->drag(barX(event->position()));
        event->accept();
        return;
    }
    hover(event);
    QFrame::mouseMoveEvent(event);
}

void ActiveMovieDisplayPanel::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && m_bar->dragging()) {
        m_bar->release(barX(event->position()));
        event->accept();
        hover(event);
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void ActiveMovieDisplayPanel::hover(const QMouseEvent *event) {
    const bool over = onBar(event->position()) && m_bar->length() > 0;
    m_bar->setHovered(over);
    if (over) {
        setCursor(Qt::PointingHandCursor);
        QToolTip::showText(event->globalPosition().toPoint(), formatTime(m_bar->secondsAt(barX(event->position()))),
                           this);
    } else {
        unsetCursor();
        QToolTip::hideText();
    }
}

void ActiveMovieDisplayPanel::leaveEvent(QEvent *event) {
    m_bar->setHovered(false);
    unsetCursor();
    QFrame::leaveEvent(event);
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
    m_volumeShown = false;
    const bool failed = !m_error.isEmpty();
    const bool idle = !failed && !m_hint.isEmpty();
    m_position->setVisible(!failed && !idle);
    m_length->setVisible(!failed && !idle);
    const bool notice = !failed && !idle && !m_notice.isEmpty();
    const QString text = failed ? m_error : idle ? m_hint : notice ? m_notice : m_tagLine;
    // The tip says it whole where the panel is narrow.
    setMessageText(text, failed || idle || notice ? IsolatedWhereNeeded(text) : m_tagShown, true);
}

void ActiveMovieDisplayPanel::setNotice(const QString &text) {
    if (m_notice == text)
        return;
    m_notice = text;
    if (!m_messageTimer->isActive())
        showState();
}

void ActiveMovieDisplayPanel::setHint(const QString &text) {
    m_hint = text;
    if (!m_messageTimer->isActive())
        showState();
}

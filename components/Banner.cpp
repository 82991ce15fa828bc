// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/Banner.h"

#include <QPainter>

TBanner::TBanner(QWidget *parent) : QWidget(parent) {
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &TBanner::Advance);
    setAutoFillBackground(true);
}

void TBanner::SetLines(const QStringList &lines) {
    m_lines = lines;
    Restart();
}

void TBanner::SetDirection(TBannerDirection direction) {
    m_direction = direction;
    Restart();
}

int TBanner::textHeight() const {
    return int(m_lines.size()) * fontMetrics().lineSpacing();
}

void TBanner::Restart() {
    m_startHeight = height();
    m_offset = m_direction == bdUp ? height() : -textHeight();
    update();
}

void TBanner::Advance() {
    if (m_direction == bdUp) {
        m_offset -= m_step;
        if (m_offset + textHeight() <= 0)
            m_offset = height();
    } else {
        m_offset += m_step;
        if (m_offset >= height())
            m_offset = -textHeight();
    }
    update();
}

void TBanner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().lineSpacing();
    int top = m_offset;
    for (const QString &line : std::as_const(m_lines)) {
        if (top + lineHeight > 0 && top < height())
            painter.drawText(QRect(0, top, width(), lineHeight), Qt::AlignHCenter | Qt::AlignTop, line);
        top += lineHeight;
    }
}

void TBanner::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_timer->start();
}

void TBanner::hideEvent(QHideEvent *event) {
    m_timer->stop();
    QWidget::hideEvent(event);
}

void TBanner::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A new height changes where the text enters; scrolling starts over from there. (A hidden
    // widget gets its resize event late, at showing or grabbing: that one changes nothing.)
    if (height() != m_startHeight)
        Restart();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MpvNativeVideo.h"

#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QWindow>

MpvNativeVideo::MpvNativeVideo(QWidget *parent) : QWidget(parent) {
    // Only this widget gets a window of its own: the toolbars and panels stay light.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

qint64 MpvNativeVideo::windowId() {
    const qint64 id = qint64(winId());
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
    return id;
}

bool MpvNativeVideo::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::PlatformSurface && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                                                        QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        Q_EMIT windowAboutToBeDestroyed();
    return QWidget::eventFilter(watched, event);
}

void MpvNativeVideo::setStill(const QImage &picture) {
    if (picture.isNull() && m_still.isNull())
        return;
    m_still = picture;
    update();
}

void MpvNativeVideo::paintEvent(QPaintEvent *) {
    // Black where mpv has no window of its own yet (or no more), with the still picture as mpv scales it.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_still.isNull()) {
        const QSize size = m_still.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_still);
    } else if (!m_hint.isEmpty()) {
        painter.setPen(QColor(0xc8, 0xc8, 0xc8));
        painter.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(m_hint, Qt::ElideRight, width() - 8));
    }
}

void MpvNativeVideo::setHint(const QString &hint) {
    if (m_hint == hint)
        return;
    m_hint = hint;
    update();
}

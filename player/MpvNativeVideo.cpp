#include "player/MpvNativeVideo.h"

#include <QPainter>

MpvNativeVideo::MpvNativeVideo(QWidget *parent) : QWidget(parent) {
    // Only this widget gets a window of its own: the toolbars and panels stay light.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

qint64 MpvNativeVideo::windowId() {
    return qint64(winId());
}

void MpvNativeVideo::paintEvent(QPaintEvent *) {
    // Black where mpv has no window of its own yet (or no more).
    QPainter(this).fillRect(rect(), Qt::black);
}

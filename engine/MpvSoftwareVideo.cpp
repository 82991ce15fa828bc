// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MpvSoftwareVideo.h"

#include "engine/MpvHandle.h"
#include "engine/PictureText.h"
#include "foundation/EZendrelError.h"
#include "foundation/LogCategories.h"

#include <QPainter>

#include <mpv/render.h>

#include <cstdint>

namespace {

// mpv's scalers take their fast road with lines and pixels on 64-byte boundaries.
constexpr qsizetype kAlignment = 64;

// The bytes of QImage::Format_RGB32 in mpv's names.
constexpr const char *kFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "bgr0" : "0rgb";

} // namespace

MpvSoftwareVideo::MpvSoftwareVideo(std::function<MpvHandle *()> engine, QWidget *parent)
    : QWidget(parent), m_engine(std::move(engine)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

MpvSoftwareVideo::~MpvSoftwareVideo() {
    freeRenderContext();
}

void MpvSoftwareVideo::onUpdate(void *self) {
    // On an mpv thread: only queue the frame.
    static_cast<MpvSoftwareVideo *>(self)->queueFrame();
}

void MpvSoftwareVideo::queueFrame() {
    if (m_frameQueued.exchange(true))
        return; // the render already queued takes this frame too
    // Dropped if the widget is gone; the render context is freed before that.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_frameQueued = false;
            renderFrame(false);
        },
        Qt::QueuedConnection);
}

void MpvSoftwareVideo::createRenderContext() {
    if (m_render || !m_failure.isEmpty())
        return;
    mpv_render_param params[]{{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
                              {MPV_RENDER_PARAM_INVALID, nullptr}};
    // Called from paintEvent, a Qt frame: no throw; the control reports a failing engine at its next call.
    int result = MPV_ERROR_UNINITIALIZED;
    if (!TryOrWarn(lcEngine, "starting the media engine for the picture", [&] {
            MpvHandle *engine = m_engine();
            // Rendering does not wait for a frame's time on the GUI thread:
            // mpv says a frame is due when it is (not 50 ms before).
            engine->setString("video-timing-offset", "0");
            result = mpv_render_context_create(&m_render, engine->handle(), params);
        })) {
        m_render = nullptr;
        return;
    }
    if (result < 0) {
        m_render = nullptr;
        qCWarning(lcEngine, "creating the software render context: %s", mpv_error_string(result));
        m_failure = tr("No picture: the media engine cannot draw here");
        update();
        Q_EMIT renderContextFailed();
        return;
    }
    mpv_render_context_set_update_callback(m_render, &MpvSoftwareVideo::onUpdate, this);
    Q_EMIT renderContextReady();
}

void MpvSoftwareVideo::renderFrame(bool redraw) {
    if (!m_render)
        return;
    const bool due = mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME;
    if (!due && !redraw && !m_resized)
        return;
    const qreal ratio = devicePixelRatio();
    const QSize size = (QSizeF(this->size()) * ratio).toSize();
    if (size.isEmpty())
        return;
    if (m_frame.size() != size) {
        // Each line and the first pixel on the alignment mpv's scalers like.
        const qsizetype stride = (qsizetype(size.width()) * 4 + kAlignment - 1) / kAlignment * kAlignment;
        m_buffer = std::make_unique<uchar[]>(stride * size.height() + kAlignment);
        const auto address = reinterpret_cast<std::uintptr_t>(m_buffer.get());
        uchar *first = m_buffer.get() + (kAlignment - address % kAlignment) % kAlignment;
        m_frame = QImage(first, size.width(), size.height(), stride, QImage::Format_RGB32);
        m_frame.fill(Qt::black);
    }
    m_frame.setDevicePixelRatio(ratio);
    m_resized = false;
    int surface[2]{size.width(), size.height()};
    size_t stride = size_t(m_frame.bytesPerLine());
    int noWait = 0;
    mpv_render_param params[]{{MPV_RENDER_PARAM_SW_SIZE, surface},
                              {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>(kFormat)},
                              {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                              // Our own buffer: bits() would copy it, were the image shared.
                              {MPV_RENDER_PARAM_SW_POINTER, const_cast<uchar *>(m_frame.constBits())},
                              {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noWait},
                              {MPV_RENDER_PARAM_INVALID, nullptr}};
    // A failed frame keeps the last picture.
    if (mpv_render_context_render(m_render, params) < 0)
        return;
    update();
}

void MpvSoftwareVideo::paintEvent(QPaintEvent *) {
    if (!m_render)
        createRenderContext();
    QPainter painter(this);
    const QString text = !m_hint.isEmpty() ? m_hint : m_render ? QString() : m_failure;
    if (!text.isEmpty() || m_frame.isNull()) {
        PaintPictureText(painter, *this, text);
        return;
    }
    // Until the frame at a new size comes, the last one where it stood, black beyond it.
    const QSizeF shown = m_frame.deviceIndependentSize();
    if (shown.width() < width() || shown.height() < height())
        painter.fillRect(rect(), Qt::black);
    painter.drawImage(QPointF(0, 0), m_frame);
}

void MpvSoftwareVideo::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // mpv draws a paused picture again only when asked.
    m_resized = true;
    queueFrame();
}

void MpvSoftwareVideo::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    createRenderContext();
}

void MpvSoftwareVideo::setHint(const QString &hint) {
    if (m_hint == hint)
        return;
    m_hint = hint;
    update();
}

void MpvSoftwareVideo::releaseRenderContext() {
    freeRenderContext();
    // The old core's picture goes with it.
    m_frame = QImage();
    m_buffer.reset();
    update();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible())
                createRenderContext();
        },
        Qt::QueuedConnection);
}

void MpvSoftwareVideo::freeRenderContext() {
    if (!m_render)
        return;
    // Unset first: after this returns no update callback is running or will run.
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_render_context_free(m_render);
    m_render = nullptr;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MpvVideoWidget.h"

#include <QPainter>

#include "engine/MpvHandle.h"
#include "engine/PictureText.h"
#include "foundation/EZendrelError.h"
#include "foundation/LogCategories.h"

#include <QOpenGLContext>

#include <mpv/render_gl.h>

MpvVideoWidget::MpvVideoWidget(std::function<MpvHandle *()> engine, QWidget *parent)
    : QOpenGLWidget(parent), m_engine(std::move(engine)) {}

MpvVideoWidget::~MpvVideoWidget() {
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    makeCurrent();
    freeRenderContext();
    doneCurrent();
}

bool MpvVideoWidget::openGLAvailable() {
    const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    QOpenGLContext probe;
    const bool available = shared ? shared->isValid() : probe.create();
    if (!available)
        qCInfo(lcEngine, "no OpenGL context: the picture is drawn in memory");
    return available;
}

void *MpvVideoWidget::procAddress(void *, const char *name) {
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

void MpvVideoWidget::onUpdate(void *self) {
    // On an mpv thread: only queue the repaint; it is dropped if the widget is gone.
    auto *widget = static_cast<MpvVideoWidget *>(self);
    QMetaObject::invokeMethod(
        widget, [widget] { widget->update(); }, Qt::QueuedConnection);
}

void MpvVideoWidget::initializeGL() {
    // A context that goes away takes mpv's GL objects with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MpvVideoWidget::onContextDestroyed,
            Qt::UniqueConnection);
    createRenderContext();
}

void MpvVideoWidget::createRenderContext() {
    if (m_render)
        return;
    mpv_opengl_init_params gl{&MpvVideoWidget::procAddress, nullptr};
    mpv_render_param params[]{{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
                              {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                              {MPV_RENDER_PARAM_INVALID, nullptr}};
    // No picture then; the engine itself may keep working, and the control
    // reports a failing one at its next call. initializeGL is a Qt frame: no throw.
    int result = MPV_ERROR_UNINITIALIZED;
    if (!TryOrWarn(lcEngine, "starting the media engine for the picture",
                   [&] { result = mpv_render_context_create(&m_render, m_engine()->handle(), params); })) {
        m_render = nullptr;
        return;
    }
    if (result < 0) {
        m_render = nullptr;
        const QSurfaceFormat format = context()->format();
        qCWarning(lcEngine, "creating the render context on OpenGL%s %d.%d: %s", context()->isOpenGLES() ? " ES" : "",
                  format.majorVersion(), format.minorVersion(), mpv_error_string(result));
        // mpv needs OpenGL 2.1 (or ES 2.0); below it says why, else that it cannot.
        const bool tooOld = !context()->isOpenGLES() && format.version() < qMakePair(2, 1);
        m_failure = tooOld ? tr("No picture: this computer offers no OpenGL 2.1")
                           : tr("No picture: the media engine cannot draw with this computer's OpenGL");
        update();
        Q_EMIT renderContextFailed();
        return;
    }
    m_failure.clear();
    mpv_render_context_set_update_callback(m_render, &MpvVideoWidget::onUpdate, this);
    Q_EMIT renderContextReady();
}

void MpvVideoWidget::paintGL() {
    if (m_renewRender) {
        m_renewRender = false;
        createRenderContext();
    }
    const QString text = !m_hint.isEmpty() ? m_hint : m_render ? QString() : m_failure;
    if (!text.isEmpty()) {
        QPainter painter(this);
        PaintPictureText(painter, *this, text);
        return;
    }
    if (!m_render)
        return;
    const qreal ratio = devicePixelRatio();
    mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio), 0};
    int flip = 1;
    mpv_render_param params[]{
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo}, {MPV_RENDER_PARAM_FLIP_Y, &flip}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    // A failed frame keeps the last picture; paintGL is a Qt frame and may not throw.
    [[maybe_unused]] const int result = mpv_render_context_render(m_render, params);
}

void MpvVideoWidget::setHint(const QString &hint) {
    if (m_hint == hint)
        return;
    m_hint = hint;
    update();
}

void MpvVideoWidget::releaseRenderContext() {
    makeCurrent();
    freeRenderContext();
    doneCurrent();
    m_renewRender = true;
}

void MpvVideoWidget::onContextDestroyed() {
    makeCurrent();
    freeRenderContext();
    doneCurrent();
}

void MpvVideoWidget::freeRenderContext() {
    if (!m_render)
        return;
    // Unset first: after this returns no update callback is running or will run.
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_render_context_free(m_render);
    m_render = nullptr;
}

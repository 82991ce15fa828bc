// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QOpenGLWidget>

#include <functional>

class MpvHandle;
struct mpv_render_context;

// The picture: mpv's render API drawing into a QOpenGLWidget (vo=libmpv).
//
// The render context is made in initializeGL(), that is once the widget has
// been shown, and freed with its GL context current, in the destructor or when
// Qt is about to destroy that context. The widget must be destroyed before the
// core it draws from. mpv's update callback only queues a repaint. Where mpv
// cannot draw with the context Qt got (older than OpenGL 2.1: virtual machines,
// remote desktops), the widget says so in the picture area and tells the
// control, which draws through MpvSoftwareVideo instead.
class MpvVideoWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    // `engine` gives the core to draw from, starting it if need be.
    MpvVideoWidget(std::function<MpvHandle *()> engine, QWidget *parent);
    ~MpvVideoWidget() override;

    // Qt can make an OpenGL context here at all. Read from the context Qt
    // shares between windows where there is one (made with the application).
    // Whether mpv can draw with it shows once it tries (renderContextFailed).
    static bool openGLAvailable();

    // mpv can draw here: files may be loaded now.
    bool renderReady() const { return m_render != nullptr; }
    // mpv could not draw with this OpenGL: why, in the user's words ("" while it can).
    QString failure() const { return m_failure; }
    // Drawn over the picture area while nothing plays ("" for none).
    void setHint(const QString &hint);
    // Lets go of the core drawn from (before it is destroyed); the next paint
    // makes a render context on the core `engine` gives then.
    void releaseRenderContext();

Q_SIGNALS:
    void renderContextReady();
    // The render context could not be made on the context Qt has: no picture here.
    void renderContextFailed();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    static void *procAddress(void *context, const char *name);
    static void onUpdate(void *self);
    void onContextDestroyed();
    void freeRenderContext();
    void createRenderContext();

    std::function<MpvHandle *()> m_engine;
    mpv_render_context *m_render = nullptr;
    QString m_hint;
    QString m_failure;
    bool m_renewRender = false; // released from a core that went: make one at the next paint
};

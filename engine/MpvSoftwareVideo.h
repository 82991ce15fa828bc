// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class MpvHandle;
struct mpv_render_context;

// The picture where OpenGL cannot be had: mpv's render API drawing each frame
// into memory (vo=libmpv, the software renderer), painted as an image.
//
// Slower than MpvVideoWidget (mpv scales and converts on the CPU), but it needs
// nothing of the graphics driver. The render context is made when the widget
// is first shown (even under the panels, where it gets no paint) and freed in
// the destructor; the widget must be destroyed before the
// core it draws from. mpv's update callback only queues the frame; it is
// rendered on the GUI thread, at the widget's size in device pixels, with the
// borders mpv adds to keep the aspect.
class MpvSoftwareVideo : public QWidget {
    Q_OBJECT
public:
    // `engine` gives the core to draw from, starting it if need be.
    MpvSoftwareVideo(std::function<MpvHandle *()> engine, QWidget *parent);
    ~MpvSoftwareVideo() override;

    // mpv can draw here: files may be loaded now.
    bool renderReady() const { return m_render != nullptr; }
    // mpv could not draw even here: why, in the user's words ("" while it can).
    QString failure() const { return m_failure; }
    // Drawn over the picture area while nothing plays ("" for none).
    void setHint(const QString &hint);
    // Lets go of the core drawn from (before it is destroyed); a render context
    // on the core `engine` gives then is made from the event loop, if shown.
    void releaseRenderContext();

Q_SIGNALS:
    void renderContextReady();
    void renderContextFailed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static void onUpdate(void *self);
    void queueFrame();
    void renderFrame(bool redraw);
    void createRenderContext();
    void freeRenderContext();

    std::function<MpvHandle *()> m_engine;
    mpv_render_context *m_render = nullptr;
    std::atomic<bool> m_frameQueued{false}; // one queued render for any number of callbacks
    bool m_resized = false;                 // the next render is at a new size, frame or not
    std::unique_ptr<uchar[]> m_buffer;      // m_frame's pixels, aligned for mpv's scalers
    QImage m_frame;
    QString m_hint;
    QString m_failure;
};

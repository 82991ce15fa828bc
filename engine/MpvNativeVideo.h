// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

// The picture on X11: mpv draws it itself, into a window of its own inside
// this native child window (mpv's "wid"). Qt then loads no OpenGL at all and
// composes nothing per frame, and mpv sets up its video output only when a
// medium with a picture plays. Mouse and key events over the picture still
// come to Qt: the engine is told to take none (input-cursor and
// input-vo-keyboard off).
//
// The native window is made on the first call of windowId(); it keeps its id
// when the widget moves into the full-screen window and back. Qt destroys it
// with the top-level window, before the widgets inside are deleted; mpv's
// window goes with it, so windowAboutToBeDestroyed() comes first, while mpv
// can still let go of it.
class MpvNativeVideo : public QWidget {
    Q_OBJECT
public:
    explicit MpvNativeVideo(QWidget *parent);

    // The window id to give mpv as "wid".
    qint64 windowId();
    // Shown where mpv has no window (its picture let go of while stopped); a null image shows black.
    void setStill(const QImage &picture);
    const QImage &still() const { return m_still; }
    // Drawn over the black while mpv has not drawn here ("" for none).
    void setHint(const QString &hint);

Q_SIGNALS:
    void windowAboutToBeDestroyed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_still;
    QString m_hint;
};

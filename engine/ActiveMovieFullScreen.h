// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class QScreen;
class QTimer;
class QVBoxLayout;

// The window of its own that full-screen playback shows the picture in.
// Escape, a double-click or closing it asks to leave; other keys and the
// wheel are passed on. Moving the mouse shows the overlay (the display panel
// with its position bar) along the bottom edge; two seconds without a move
// hide it again, and the pointer with it.
class ActiveMovieFullScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int IdleMs = 2000;

    ActiveMovieFullScreen();

    // Takes `picture` and `overlay` in and covers `screen` with them. The
    // overlay starts hidden; its owner takes it back after leaving.
    void present(QWidget *picture, QWidget *overlay, QScreen *screen);
    QWidget *overlay() const { return m_overlay; }

Q_SIGNALS:
    void leaveRequested();
    void keyText(QChar key);
    void otherKey(int key);
    void wheelTurned(int angleDelta);
    void contextMenuRequested(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void pointerMoved();
    void idle();
    void placeOverlay();

    QVBoxLayout *m_layout;
    QTimer *m_idle;
    QPointer<QWidget> m_picture;
    QPointer<QWidget> m_overlay;
};

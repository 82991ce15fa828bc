#pragma once

#include <QWidget>

class QScreen;
class QVBoxLayout;

// The window of its own that full-screen playback shows the picture in.
// Escape, a double-click or closing it asks to leave; other keys and the
// wheel are passed on.
class ActiveMovieFullScreen : public QWidget {
    Q_OBJECT
public:
    ActiveMovieFullScreen();

    // Takes `picture` in and covers `screen` with it.
    void present(QWidget *picture, QScreen *screen);

Q_SIGNALS:
    void leaveRequested();
    void keyText(QChar key);
    void otherKey(int key);
    void wheelTurned(int angleDelta);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QVBoxLayout *m_layout;
};

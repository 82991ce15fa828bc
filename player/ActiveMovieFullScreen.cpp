#include "player/ActiveMovieFullScreen.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

ActiveMovieFullScreen::ActiveMovieFullScreen() : m_layout(new QVBoxLayout(this)) {
    setWindowFlag(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void ActiveMovieFullScreen::present(QWidget *picture, QScreen *screen) {
    m_layout->addWidget(picture);
    picture->show();
    // Without a window manager nothing would size a full-screen window for us.
    if (screen)
        setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void ActiveMovieFullScreen::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT leaveRequested();
    } else if (!event->text().isEmpty()) {
        Q_EMIT keyText(event->text().at(0));
    } else {
        Q_EMIT otherKey(event->key());
    }
    event->accept();
}

void ActiveMovieFullScreen::wheelEvent(QWheelEvent *event) {
    event->accept();
    Q_EMIT wheelTurned(event->angleDelta().y());
}

void ActiveMovieFullScreen::mouseDoubleClickEvent(QMouseEvent *event) {
    event->accept();
    Q_EMIT leaveRequested();
}

void ActiveMovieFullScreen::closeEvent(QCloseEvent *event) {
    // The control owns this window; closing it only ends full screen.
    event->ignore();
    Q_EMIT leaveRequested();
}

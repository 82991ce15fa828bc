// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ActiveMovieFullScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

ActiveMovieFullScreen::ActiveMovieFullScreen() : m_layout(new QVBoxLayout(this)), m_idle(new QTimer(this)) {
    setWindowFlag(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(tr("Full screen"));
    setAccessibleName(windowTitle());
    setAutoFillBackground(true);
    setMouseTracking(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_idle->setSingleShot(true);
    m_idle->setInterval(IdleMs);
    connect(m_idle, &QTimer::timeout, this, &ActiveMovieFullScreen::idle);
}

void ActiveMovieFullScreen::present(QWidget *picture, QWidget *overlay, QScreen *screen) {
    m_picture = picture;
    m_overlay = overlay;
    m_layout->addWidget(picture);
    picture->show();
    // Moves over the picture come to its own widget (and mpv's window passes them up).
    picture->setMouseTracking(true);
    picture->installEventFilter(this);
    if (overlay) {
        overlay->setParent(this);
        overlay->hide();
        // Its own colours, not this window's black (which would hide its text).
        QPalette colours = QApplication::palette(overlay);
        for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::Mid, QPalette::Highlight})
            colours.setColor(role, colours.color(role));
        overlay->setPalette(colours);
    }
    // Without a window manager nothing would size a full-screen window for us.
    if (screen)
        setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    idle();
}

bool ActiveMovieFullScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_picture && event->type() == QEvent::MouseMove)
        pointerMoved();
    return QWidget::eventFilter(watched, event);
}

void ActiveMovieFullScreen::mouseMoveEvent(QMouseEvent *event) {
    pointerMoved();
    QWidget::mouseMoveEvent(event);
}

void ActiveMovieFullScreen::pointerMoved() {
    unsetCursor();
    if (m_picture)
        m_picture->unsetCursor();
    if (m_overlay && m_overlay->parentWidget() == this) {
        placeOverlay();
        m_overlay->show();
        m_overlay->raise();
    }
    m_idle->start();
}

void ActiveMovieFullScreen::idle() {
    // Kept while the pointer rests on the overlay: someone is about to use the bar.
    if (m_overlay && m_overlay->parentWidget() == this && m_overlay->isVisible() && m_overlay->underMouse()) {
        m_idle->start();
        return;
    }
    if (m_overlay && m_overlay->parentWidget() == this)
        m_overlay->hide();
    setCursor(Qt::BlankCursor);
    if (m_picture)
        m_picture->setCursor(Qt::BlankCursor);
}

void ActiveMovieFullScreen::placeOverlay() {
    if (!m_overlay)
        return;
    const int height = m_overlay->sizeHint().height();
    m_overlay->setGeometry(0, this->height() - height, width(), height);
}

void ActiveMovieFullScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeOverlay();
}

void ActiveMovieFullScreen::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F11) {
        Q_EMIT leaveRequested();
    } else if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        Q_EMIT contextMenuRequested(mapToGlobal(rect().center())); // the menu key's stand-in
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

void ActiveMovieFullScreen::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
    Q_EMIT contextMenuRequested(event->globalPos());
}

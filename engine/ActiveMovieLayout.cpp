// SPDX-License-Identifier: GPL-3.0-or-later
// Size modes, the panels, full screen and keys.

#include "engine/ActiveMovieControlPanel.h"
#include "engine/ActiveMovieDisplayPanel.h"
#include "engine/ActiveMovieFullScreen.h"
#include "engine/ActiveMoviePrivate.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using Private = TActiveMovie::Private;

static_assert(TActiveMovie::DisplayPanelHeight == ActiveMovieDisplayPanel::Height);
static_assert(TActiveMovie::ControlPanelHeight == ActiveMovieControlPanel::Height);

QSize Private::withinLimit(const QSize &size) const {
    if (sizeLimit.isEmpty() || size.isEmpty())
        return size;
    const int height = qMax(1, sizeLimit.height() - panelsHeight());
    if (size.width() <= sizeLimit.width() && size.height() <= height)
        return size;
    const double scale = std::min(double(sizeLimit.width()) / size.width(), double(height) / size.height());
    return QSize(qMax(1, int(size.width() * scale)), qMax(1, int(size.height() * scale)));
}

QSize Private::pictureForMode() const {
    switch (sizeMode) {
    case 1:
        return picture * 2;
    case 2:
    case 3:
    case 4: {
        const QScreen *screen = q->screen() ? q->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return picture;
        const double share = sizeMode == 2 ? 1.0 / 16 : sizeMode == 3 ? 1.0 / 4 : 1.0 / 2;
        // A share of the area the desktop's panels leave, and never larger
        // than that area (a tall picture at 1/2 would be).
        const QSize area = screen->availableGeometry().size();
        const double scale =
            std::min({std::sqrt(share * area.width() * area.height() / (double(picture.width()) * picture.height())),
                      double(area.width()) / picture.width(),
                      double(qMax(1, area.height() - panelsHeight())) / picture.height()});
        return QSize(qRound(picture.width() * scale), qRound(picture.height() * scale));
    }
    default:
        return picture;
    }
}

int Private::panelsHeight() const {
    return (showDisplay ? TActiveMovie::DisplayPanelHeight : 0) + (showControls ? TActiveMovie::ControlPanelHeight : 0);
}

void Private::applySize() {
    if (picture.isValid()) {
        const QSize size = withinLimit(pictureForMode());
        // Never narrower than the display panel's times: a small picture (a cover) is centred instead.
        const int least = showDisplay ? display->timesWidth() : 0;
        q->resize(qMax(size.width(), least), size.height() + panelsHeight());
    }
    // A hidden control gets its resize event only when shown; place the children now.
    layoutChildren();
}

void Private::layoutChildren() {
    const int width = q->width();
    const int pictureHeight = qMax(0, q->height() - panelsHeight());
    if (video && video->parentWidget() == q) {
        // Never empty: a GL widget without area is never initialised, and files wait for it.
        // Under the panels where they leave no room.
        video->setGeometry(0, 0, width, qMax(1, pictureHeight));
        video->lower();
    }
    int top = pictureHeight;
    // While full screen, the display panel is shown over the picture there.
    if (display->parentWidget() == q) {
        display->setVisible(showDisplay);
        if (showDisplay)
            display->setGeometry(0, top, width, TActiveMovie::DisplayPanelHeight);
    }
    if (showDisplay)
        top += TActiveMovie::DisplayPanelHeight;
    controls->setVisible(showControls);
    if (showControls)
        controls->setGeometry(0, top, width, TActiveMovie::ControlPanelHeight);
}

bool Private::fullScreenShown() const {
    return video && video->parentWidget() != q;
}

void Private::enterFullScreen() {
    if (!video || !picture.isValid() || fullScreenShown())
        return;
    if (!fullScreen) {
        fullScreen = std::make_unique<ActiveMovieFullScreen>();
        QObject::connect(fullScreen.get(), &ActiveMovieFullScreen::leaveRequested, q, [this] {
            if (fullScreenShown())
                switchFullScreen(false);
        });
        QObject::connect(fullScreen.get(), &ActiveMovieFullScreen::keyText, q,
                         [this](QChar key) { Q_EMIT q->OnKeyPress(key); });
        QObject::connect(fullScreen.get(), &ActiveMovieFullScreen::otherKey, q, [this](int key) {
            bool taken = false;
            RunGuarded(lcEngine, [&, this] { taken = q->ArrowKeyPress(key); });
            if (!taken)
                Q_EMIT q->OnOtherKey(key);
        });
        QObject::connect(fullScreen.get(), &ActiveMovieFullScreen::contextMenuRequested, q,
                         [this](const QPoint &at) { Q_EMIT q->OnContextMenu(at); });
        QObject::connect(fullScreen.get(), &ActiveMovieFullScreen::wheelTurned, q,
                         [this](int angleDelta) { RunGuarded(lcEngine, [=, this] { wheel(angleDelta); }); });
    }
    if (nativeVideo) {
        // Over mpv's own window only a window of its own shows.
        display->setAttribute(Qt::WA_DontCreateNativeAncestors);
        display->setAttribute(Qt::WA_NativeWindow);
    }
    display->setFullScreenControls(true);
    display->setVolumeState(volumeText());
    fullScreen->present(video.get(), display, q->screen());
    renewNativeOutput();
}

void Private::closeFullScreen() {
    if (!fullScreenShown())
        return;
    video->setParent(q);
    video->removeEventFilter(fullScreen.get());
    video->setMouseTracking(false);
    video->unsetCursor();
    video->show();
    display->setParent(q);
    display->setFullScreenControls(false);
    display->setPalette(QPalette()); // the control's again
    layoutChildren();
    fullScreen->hide();
    renewNativeOutput();
}

void Private::switchFullScreen(bool on) {
    if (on) {
        if (fullScreenShown())
            return;
        enterFullScreen();
        if (!fullScreenShown())
            return; // nothing to show full screen
    } else {
        closeFullScreen();
    }
    if (fullScreenMode == on)
        return;
    fullScreenMode = on;
    Q_EMIT q->OnFullScreenChange(on);
}

// The control itself.

bool TActiveMovie::ShowDisplay() const {
    return d->showDisplay;
}

void TActiveMovie::SetShowDisplay(bool show) {
    if (d->showDisplay == show)
        return; // the player writes it twice a second
    d->showDisplay = show;
    d->applySize();
}

bool TActiveMovie::ShowControls() const {
    return d->showControls;
}

void TActiveMovie::SetShowControls(bool show) {
    if (d->showControls == show)
        return;
    d->showControls = show;
    d->applySize();
}

void TActiveMovie::SetSizeLimit(const QSize &limit) {
    if (d->sizeLimit == limit)
        return;
    d->sizeLimit = limit;
    d->applySize();
}

int TActiveMovie::MovieWindowSize() const {
    return d->sizeMode;
}

void TActiveMovie::SetMovieWindowSize(int mode) {
    d->sizeMode = mode;
    d->applySize();
}

bool TActiveMovie::FullScreenMode() const {
    return d->fullScreenMode;
}

void TActiveMovie::SetFullScreenMode(bool fullScreen) {
    d->fullScreenMode = fullScreen;
    if (!fullScreen)
        d->closeFullScreen();
    else if (!d->opening())
        d->enterFullScreen(); // without a picture only recorded
}

void TActiveMovie::keyPressEvent(QKeyEvent *event) {
    bool arrow = false;
    RunGuarded(lcEngine, [&] { arrow = ArrowKeyPress(event->key()); });
    if (arrow) {
        event->accept();
        return;
    }
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT OnKeyPress(event->text().at(0));
}

void TActiveMovie::mouseDoubleClickEvent(QMouseEvent *event) {
    // Only on the picture: the panels below it are for pointing at positions.
    if (event->button() == Qt::LeftButton && d->picture.isValid() &&
        event->position().y() < height() - d->panelsHeight()) {
        event->accept();
        d->switchFullScreen(true);
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TActiveMovie::wheelEvent(QWheelEvent *event) {
    // Over the picture or the panels: the volume.
    event->accept();
    RunGuarded(lcEngine, [&] { d->wheel(event->angleDelta().y()); });
}

void TActiveMovie::paintEvent(QPaintEvent *) {
    // Black behind the picture (and where it would be); the panels paint themselves.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const int pictureHeight = height() - d->panelsHeight();
    if (!d->video && !d->idleHint.isEmpty() && pictureHeight >= fontMetrics().height()) {
        painter.setPen(QColor(0xc8, 0xc8, 0xc8));
        painter.drawText(QRect(0, 0, width(), pictureHeight), Qt::AlignCenter,
                         fontMetrics().elidedText(d->idleHint, Qt::ElideRight, width() - 8));
    }
}

void TActiveMovie::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    d->display->setPictureFocused(true);
}

void TActiveMovie::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    d->display->setPictureFocused(false);
}

void TActiveMovie::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    d->layoutChildren();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/FormStorage.h"

#include "settings/ZendrelSettings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace {

// The frame is not known before the window is shown: the style's title bar
// height stands in for it.
int titleBarHeight(const QWidget *form) {
    return qMax(16, form->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form));
}

const QScreen *screenOf(const QWidget *form, const QRect &frame) {
    if (const QScreen *screen = QGuiApplication::screenAt(frame.center()))
        return screen;
    if (const QScreen *screen = QGuiApplication::screenAt(frame.topLeft()))
        return screen;
    return form->screen() ? form->screen() : QGuiApplication::primaryScreen();
}
} // namespace

TFormStorage::TFormStorage(QWidget *form, QString iniSection, QString iniFileName)
    : QObject(form), m_form(form), m_section(std::move(iniSection)), m_fileName(std::move(iniFileName)) {
    if (form)
        form->installEventFilter(this);
}

bool TFormStorage::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_form || !m_form->isWindow())
        return false;
    if (event->type() == QEvent::Hide && !m_form->isVisible()) {
        // Hidden by the program (not minimised): its place as the desktop last reported it.
        m_hiddenAt = m_form->pos();
    } else if (event->type() == QEvent::Show && !event->spontaneous() && m_hiddenAt) {
        // Before the window is mapped: a place the program sets (on its native
        // window too, which may be new) is one the desktop keeps.
        m_form->move(*m_hiddenAt);
        if (QWindow *window = m_form->windowHandle())
            window->setFramePosition(*m_hiddenAt);
        m_hiddenAt.reset();
    }
    return false;
}

bool TFormStorage::TitleBarOnScreen(const QRect &frame, int titleHeight) {
    if (QGuiApplication::screens().isEmpty())
        return true;
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), titleHeight));
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect shown = titleBar.intersected(screen->availableGeometry());
        if (shown.height() == titleBar.height() && 2 * shown.width() >= titleBar.width())
            return true;
    }
    return false;
}

QPoint TFormStorage::KeptOnScreen(const QRect &frame, const QRect &available) {
    // Past the right or bottom edge first, then the left and top edges win,
    // so a frame larger than the area keeps its title bar on screen.
    int left = qMin(frame.left(), available.right() + 1 - frame.width());
    int top = qMin(frame.top(), available.bottom() + 1 - frame.height());
    left = qMax(left, available.left());
    top = qMax(top, available.top());
    return {left, top};
}

void TFormStorage::KeepOnScreen(QWidget *form) {
    // A window not shown and never placed is left to the desktop's own placement.
    if (!form || !form->isWindow() || (!form->isVisible() && !form->testAttribute(Qt::WA_Moved)))
        return;
    const QRect frame = form->frameGeometry();
    const QScreen *screen = screenOf(form, frame);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (available.contains(frame))
        return;
    const QPoint place = KeptOnScreen(frame, available);
    if (place != frame.topLeft())
        form->move(place);
}

bool TFormStorage::RestoreFormPlacement() {
    if (!m_form)
        return false;
    const std::optional<QPoint> place = TZendrelSettings(m_fileName).WindowPlace(m_section);
    if (!place)
        return false;
    // A screen that is gone or smaller since the last run must not take the
    // window with it: else it is placed as on a first run.
    const QRect frame(*place, m_form->frameGeometry().size());
    if (!TitleBarOnScreen(frame, titleBarHeight(m_form)))
        return false;
    m_form->move(frame.topLeft());
    return true;
}

void TFormStorage::SaveFormPlacement() {
    if (!m_form)
        return;
    TZendrelSettings(m_fileName).SetWindowPlace(m_section, m_form->pos());
}

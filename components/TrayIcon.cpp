// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/TrayIcon.h"

#include "platform/StatusNotifierHost.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// An icon of our pictures that also carries a theme name: the tray sends both.
class NamedIconEngine : public QIconEngine {
public:
    NamedIconEngine(const QIcon &pictures, const QString &name) : m_pictures(pictures), m_name(name) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        m_pictures.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return m_pictures.pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return m_pictures.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return m_pictures.availableSizes(mode, state);
    }
    QString iconName() override { return m_name; }
    QString key() const override { return QStringLiteral("NamedIconEngine"); }
    QIconEngine *clone() const override { return new NamedIconEngine(m_pictures, m_name); }

private:
    QIcon m_pictures;
    QString m_name;
};

constexpr int kBusInterval = 500;

} // namespace

TTrayIcon::TTrayIcon(QObject *parent) : QObject(parent), m_tray(new QSystemTrayIcon(this)), m_timer(new QTimer(this)) {
    m_clock.start();
    // The same question the toolkit asked when it made the icon.
    if (StatusNotifierHostPresent())
        m_interval = kBusInterval;
    m_timer->setInterval(m_interval);
    connect(m_timer, &QTimer::timeout, this, &TTrayIcon::Step);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
            MouseReleased(Qt::LeftButton);
            break;
        case QSystemTrayIcon::DoubleClick:
            MouseDoubleClicked(Qt::LeftButton);
            break;
        default:
            break; // the context menu is shown by the system tray itself
        }
    });
}

TTrayIcon::~TTrayIcon() {
    m_tray->hide();
}

bool TTrayIcon::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::SetActive(bool active) {
    m_active = active;
    m_tray->setVisible(active);
}

void TTrayIcon::SetHint(const QString &hint) {
    if (m_hint == hint)
        return;
    m_hint = hint;
    m_tray->setToolTip(ToolTip());
}

QString TTrayIcon::ToolTip() const {
    return m_hint.left(kMaxHintLength);
}

void TTrayIcon::SetIcon(const QIcon &icon) {
    m_icon = icon;
    ShowFrame();
}

void TTrayIcon::SetIconName(const QString &name) {
    m_iconName = name;
    ShowFrame();
}

void TTrayIcon::SetAnimationIcons(const QList<QIcon> &icons) {
    m_frames = icons;
    if (m_frame >= m_frames.size())
        m_frame = m_frames.isEmpty() ? -1 : 0;
    ShowFrame();
}

void TTrayIcon::SetAnimated(bool animated) {
    if (m_animated == animated)
        return;
    m_animated = animated;
    if (animated && !m_frames.isEmpty()) {
        m_frame = 0;
        m_timer->start();
    } else {
        m_timer->stop();
        m_frame = -1;
    }
    ShowFrame();
}

void TTrayIcon::Step() {
    if (m_frames.isEmpty())
        return;
    m_frame = (m_frame + 1) % int(m_frames.size());
    ShowFrame();
}

void TTrayIcon::ShowFrame() {
    const bool animating = m_frame >= 0 && m_frame < m_frames.size();
    const QIcon &icon = animating ? m_frames[m_frame] : m_icon;
    if (icon.isNull())
        return;
    m_tray->setIcon(animating || m_iconName.isEmpty() ? icon : QIcon(new NamedIconEngine(icon, m_iconName)));
}

void TTrayIcon::SetPopupMenu(QMenu *menu) {
    m_menu = menu;
    m_tray->setContextMenu(menu);
}

int TTrayIcon::DoubleClickInterval() {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

qint64 TTrayIcon::Now() const {
    return m_clock.elapsed();
}

bool TTrayIcon::Within(qint64 earlier, qint64 at) const {
    return earlier >= 0 && at >= earlier && at - earlier <= DoubleClickInterval();
}

void TTrayIcon::MouseReleased(Qt::MouseButton button, qint64 atMs) {
    const qint64 at = atMs < 0 ? Now() : atMs;
    if (button == Qt::RightButton) {
        if (m_menu)
            m_menu->popup(QCursor::pos());
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (Within(m_reportedAt, at)) {
        // The second release of a double click the platform reported itself:
        // its click went out with the double click.
        m_reportedAt = -1;
        return;
    }
    m_reportedAt = -1;
    if (Within(m_lastClickAt, at)) {
        m_lastClickAt = -1;
        m_pairedAt = at;
        ReportDoubleClick();
        return;
    }
    m_lastClickAt = at;
    Q_EMIT Click();
}

void TTrayIcon::MouseDoubleClicked(Qt::MouseButton button, qint64 atMs) {
    if (button != Qt::LeftButton)
        return;
    const qint64 at = atMs < 0 ? Now() : atMs;
    if (Within(m_pairedAt, at)) {
        // Already taken from its two releases (an XEmbed tray reports both).
        m_pairedAt = -1;
        return;
    }
    m_lastClickAt = -1;
    m_reportedAt = at;
    ReportDoubleClick();
}

void TTrayIcon::ReportDoubleClick() {
    // The first release has been reported already; the second follows the double click.
    QAction *defaultAction = m_menu ? m_menu->defaultAction() : nullptr;
    if (defaultAction)
        defaultAction->trigger();
    else
        Q_EMIT DblClick();
    Q_EMIT Click();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QMenu>
class QSystemTrayIcon;
class QTimer;

// The program's presence in the notification area, over QSystemTrayIcon.
// Event rules the player relies on: a left release is a click; a right
// release opens the pop-up menu and is no click; a double click runs the
// menu's default item if there is one, else is reported as a double click,
// and its two releases are reported as clicks, one before and one after.
// Two left releases within the desktop's double-click interval are a double
// click on every tray: a StatusNotifierItem host sends only activations.
// While Animated, the icon steps through the animation icons every Interval ms:
// 150, or the status light's 500 where each step is sent over the session bus
// (a StatusNotifier host).
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxHintLength = 63;

    explicit TTrayIcon(QObject *parent = nullptr);
    ~TTrayIcon() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);

    QString Hint() const { return m_hint; }
    // Kept whole; the tool tip shows at most 63 characters of it.
    void SetHint(const QString &hint);
    QString ToolTip() const;

    void SetIcon(const QIcon &icon);
    // The static icon's name in the desktop's icon theme, sent beside its
    // pictures, so that a theme may draw it in its own style.
    void SetIconName(const QString &name);
    void SetAnimationIcons(const QList<QIcon> &icons);
    bool Animated() const { return m_animated; }
    void SetAnimated(bool animated);
    int Interval() const { return m_interval; }
    // The frame shown now: -1 for the static icon, else the animation index.
    int Frame() const { return m_frame; }

    void SetPopupMenu(QMenu *menu);
    QMenu *PopupMenu() const { return m_menu; }

    // True when the desktop has somewhere to show the icon.
    static bool Available();

    // Mouse input as the platform reports it; public so that every source of
    // it (the system tray, tests) goes through the same rules. `atMs` is the
    // time of the input on a monotonic clock; -1 means now.
    void MouseReleased(Qt::MouseButton button, qint64 atMs = -1);
    void MouseDoubleClicked(Qt::MouseButton button, qint64 atMs = -1);
    // The desktop's double-click interval, in milliseconds.
    static int DoubleClickInterval();

Q_SIGNALS:
    void Click();
    void DblClick();

private:
    void Step();
    void ShowFrame();
    void ReportDoubleClick();
    bool Within(qint64 earlier, qint64 at) const;
    qint64 Now() const;

    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_timer = nullptr;
    QPointer<QMenu> m_menu;
    QIcon m_icon;
    QList<QIcon> m_frames;
    QString m_hint;
    QString m_iconName;
    int m_interval = 150;
    int m_frame = -1;
    bool m_active = false;
    bool m_animated = false;
    // Times (on m_clock) of the last release reported as a single click, of a
    // double click made of two releases, and of one the platform reported
    // itself, whose second release is still to come; -1 when none.
    qint64 m_lastClickAt = -1;
    qint64 m_pairedAt = -1;
    qint64 m_reportedAt = -1;
    QElapsedTimer m_clock;
};

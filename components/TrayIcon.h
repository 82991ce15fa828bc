#pragma once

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
// While Animated, the icon steps through the animation icons every Interval ms.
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
    // it (the system tray, tests) goes through the same rules.
    void MouseReleased(Qt::MouseButton button);
    void MouseDoubleClicked(Qt::MouseButton button);

Q_SIGNALS:
    void Click();
    void DblClick();

private:
    void Step();
    void ShowFrame();

    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_timer = nullptr;
    QPointer<QMenu> m_menu;
    QIcon m_icon;
    QList<QIcon> m_frames;
    QString m_hint;
    int m_interval = 150;
    int m_frame = -1;
    bool m_active = false;
    bool m_animated = false;
};

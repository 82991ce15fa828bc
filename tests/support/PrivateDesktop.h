// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

// An X server of the test's own with a real window manager (openbox) and a
// system tray (trayer) on it, so that windows are placed, framed and moved
// as on a user's desktop, without touching the X server other tests share.
// Made before the application object: it points DISPLAY at the new server.
class PrivateDesktop {
public:
    PrivateDesktop();
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop &) = delete;
    PrivateDesktop &operator=(const PrivateDesktop &) = delete;

    bool isValid() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }

    // Moves a top-level X window as a user's drag does: through the window
    // manager, which then tells the program where it is.
    static bool moveWindow(quintptr window, int x, int y);

private:
    std::unique_ptr<QProcess> start(const QString &program, const QStringList &arguments);
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_tray;
    QString m_why;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

// A session bus of the test's own (dbus-daemon), so that the players of other
// tests running at the same time never share it. Ends with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isValid() const { return !m_address.isEmpty(); }
    // What DBUS_SESSION_BUS_ADDRESS must say to reach it.
    QString address() const { return m_address; }
    // Points this process's environment (and so the children it starts) at the bus.
    void makeSessionBus() const;

private:
    QProcess m_daemon;
    QString m_address;
};

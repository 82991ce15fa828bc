// SPDX-License-Identifier: GPL-3.0-or-later
// The hold goes through the first of the desktop's services on the session
// bus that takes it, tried in this order:
//   1. org.freedesktop.ScreenSaver Inhibit/UnInhibit (KDE, Xfce, LXQt, Cinnamon, MATE);
//   2. the desktop portal's org.freedesktop.portal.Inhibit (GNOME, and any
//      Wayland desktop with a portal; the hold is the request object, closed to end it);
//   3. org.gnome.SessionManager Inhibit/Uninhibit (GNOME without a portal).
// Every call is asynchronous, so a bus that is slow to answer never stops a
// picture; a release that comes before the answer ends the hold once it arrives.
#include "platform/ScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcScreenSaver, "zendrel.platform", QtInfoMsg)

constexpr uint kIdleFlag = 8; // both the portal's and GNOME's "idle" inhibition

enum class Service { None, ScreenSaver, Portal, Gnome };

const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kGnome = QStringLiteral("org.gnome.SessionManager");

QDBusMessage inhibitCall(Service service, const QString &reason) {
    switch (service) {
    case Service::ScreenSaver: {
        QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                           kScreenSaver, QStringLiteral("Inhibit"));
        call << QStringLiteral("Zendrel") << reason;
        return call;
    }
    case Service::Portal: {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
                                           QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
        call << QString() << kIdleFlag << QVariantMap{{QStringLiteral("reason"), reason}};
        return call;
    }
    case Service::Gnome: {
        QDBusMessage call = QDBusMessage::createMethodCall(kGnome, QStringLiteral("/org/gnome/SessionManager"), kGnome,
                                                           QStringLiteral("Inhibit"));
        call << QStringLiteral("zendrel") << uint(0) << reason << kIdleFlag;
        return call;
    }
    case Service::None:
        break;
    }
    return {};
}

Service next(Service service) {
    switch (service) {
    case Service::None:
        return Service::ScreenSaver;
    case Service::ScreenSaver:
        return Service::Portal;
    case Service::Portal:
        return Service::Gnome;
    case Service::Gnome:
        break;
    }
    return Service::None;
}

} // namespace

struct ScreenSaverInhibitor::Private {
    ScreenSaverInhibitor *q;
    bool wanted = false;
    // What holds now: the service and its cookie or request object.
    Service heldBy = Service::None;
    uint cookie = 0;
    QString request;
    // A call on its way; its answer decides.
    QDBusPendingCallWatcher *pending = nullptr;
    QString reason;
    bool toldNone = false;

    void tryFrom(Service service) {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (service == Service::None || !bus.isConnected()) {
            if (!toldNone)
                qCWarning(lcScreenSaver, "no screen-saver service on the session bus: the screen may blank");
            toldNone = true;
            return;
        }
        pending = new QDBusPendingCallWatcher(bus.asyncCall(inhibitCall(service, reason), 5000), q);
        QObject::connect(pending, &QDBusPendingCallWatcher::finished, q,
                         [this, service](QDBusPendingCallWatcher *watcher) { answered(service, watcher); });
    }

    void answered(Service service, QDBusPendingCallWatcher *watcher) {
        watcher->deleteLater();
        if (watcher != pending)
            return;
        pending = nullptr;
        const QDBusMessage reply = watcher->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            qCDebug(lcScreenSaver, "%s refused the hold: %s", qUtf8Printable(inhibitCall(service, {}).service()),
                    qUtf8Printable(reply.errorMessage()));
            if (wanted)
                tryFrom(next(service));
            return;
        }
        heldBy = service;
        if (service == Service::Portal)
            request = reply.arguments().constFirst().value<QDBusObjectPath>().path();
        else
            cookie = reply.arguments().constFirst().toUInt();
        toldNone = false;
        if (!wanted)
            end(); // released while the answer was on its way
    }

    void end() {
        QDBusMessage call;
        switch (heldBy) {
        case Service::ScreenSaver:
            call = QDBusMessage::createMethodCall(kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                  kScreenSaver, QStringLiteral("UnInhibit"));
            call << cookie;
            break;
        case Service::Portal:
            call = QDBusMessage::createMethodCall(kPortal, request, QStringLiteral("org.freedesktop.portal.Request"),
                                                  QStringLiteral("Close"));
            break;
        case Service::Gnome:
            call = QDBusMessage::createMethodCall(kGnome, QStringLiteral("/org/gnome/SessionManager"), kGnome,
                                                  QStringLiteral("Uninhibit"));
            call << cookie;
            break;
        case Service::None:
            return;
        }
        heldBy = Service::None;
        if (!QDBusConnection::sessionBus().send(call))
            qCWarning(lcScreenSaver, "ending the screen-saver hold failed");
    }
};

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {
    d->q = this;
}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    release();
}

void ScreenSaverInhibitor::hold(const QString &reason) {
    if (d->wanted)
        return;
    d->wanted = true;
    d->reason = reason;
    if (d->heldBy == Service::None && !d->pending)
        d->tryFrom(next(Service::None));
}

void ScreenSaverInhibitor::release() {
    if (!d->wanted)
        return;
    d->wanted = false;
    // A call on its way ends its hold when it is answered.
    if (!d->pending)
        d->end();
}

bool ScreenSaverInhibitor::isHeld() const {
    return d->wanted;
}

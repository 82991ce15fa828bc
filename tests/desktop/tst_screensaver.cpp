// SPDX-License-Identifier: GPL-3.0-or-later
// The screen-saver hold against stand-ins for the desktop's three services on a bus of the test's own.
#include "platform/ScreenSaverInhibitor.h"
#include "tests/desktop/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

// What the stand-ins were asked, in order: "ScreenSaver.Inhibit", "Portal.Close /…", …
QStringList calls;

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason) {
        calls.append(QStringLiteral("ScreenSaver.Inhibit %1: %2").arg(application, reason));
        return 41;
    }
    void UnInhibit(uint cookie) { calls.append(QStringLiteral("ScreenSaver.UnInhibit %1").arg(cookie)); }
};

class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")
public Q_SLOTS:
    QDBusObjectPath Inhibit(const QString &window, uint flags, const QVariantMap &options) {
        calls.append(QStringLiteral("Portal.Inhibit '%1' %2: %3")
                         .arg(window)
                         .arg(flags)
                         .arg(options.value(QStringLiteral("reason")).toString()));
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/1/zendrel"));
    }
};

class FakeRequest : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public Q_SLOTS:
    void Close() { calls.append(QStringLiteral("Portal.Close")); }
};

class FakeGnome : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public Q_SLOTS:
    uint Inhibit(const QString &application, uint toplevel, const QString &reason, uint flags) {
        calls.append(
            QStringLiteral("Gnome.Inhibit %1 %2 %3: %4").arg(application).arg(toplevel).arg(flags).arg(reason));
        return 7;
    }
    void Uninhibit(uint cookie) { calls.append(QStringLiteral("Gnome.Uninhibit %1").arg(cookie)); }
};

} // namespace

class TestScreenSaver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void firstServiceThatTakesIt_data();
    void firstServiceThatTakesIt();
    void releasedBeforeTheAnswer();
    void noServiceNoHold();

private:
    void offer(const QString &services);

    std::unique_ptr<PrivateBus> m_bus;
    FakeScreenSaver m_screenSaver;
    FakePortal m_portal;
    FakeRequest m_request;
    FakeGnome m_gnome;
    int m_round = 0;
    QString m_connection;
};

void TestScreenSaver::initTestCase() {
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(m_bus->isValid(), "dbus-daemon did not start");
    m_bus->makeSessionBus();
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestScreenSaver::cleanup() {
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
    m_connection.clear();
    calls.clear();
}

// The stand-ins named ("screensaver portal gnome") on a connection of their own, as a desktop's would be.
void TestScreenSaver::offer(const QString &services) {
    m_connection = QStringLiteral("fake%1").arg(++m_round);
    QDBusConnection fake = QDBusConnection::connectToBus(m_bus->address(), m_connection);
    QVERIFY(fake.isConnected());
    const auto exportAll = QDBusConnection::ExportAllSlots;
    if (services.contains(QLatin1String("screensaver"))) {
        QVERIFY(fake.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &m_screenSaver, exportAll));
        QVERIFY(fake.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }
    if (services.contains(QLatin1String("portal"))) {
        QVERIFY(fake.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal, exportAll));
        QVERIFY(fake.registerObject(QStringLiteral("/org/freedesktop/portal/desktop/request/1/zendrel"), &m_request,
                                    exportAll));
        QVERIFY(fake.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    if (services.contains(QLatin1String("gnome"))) {
        QVERIFY(fake.registerObject(QStringLiteral("/org/gnome/SessionManager"), &m_gnome, exportAll));
        QVERIFY(fake.registerService(QStringLiteral("org.gnome.SessionManager")));
    }
}

void TestScreenSaver::firstServiceThatTakesIt_data() {
    QTest::addColumn<QString>("services");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("ended");
    QTest::newRow("all three: the screen saver's") << "screensaver portal gnome"
                                                   << "ScreenSaver.Inhibit Zendrel: Playing a film"
                                                   << "ScreenSaver.UnInhibit 41";
    QTest::newRow("portal and GNOME: the portal's") << "portal gnome"
                                                    << "Portal.Inhibit '' 8: Playing a film"
                                                    << "Portal.Close";
    QTest::newRow("GNOME alone") << "gnome"
                                 << "Gnome.Inhibit zendrel 0 8: Playing a film"
                                 << "Gnome.Uninhibit 7";
}

void TestScreenSaver::firstServiceThatTakesIt() {
    QFETCH(QString, services);
    QFETCH(QString, held);
    QFETCH(QString, ended);
    offer(services);
    ScreenSaverInhibitor inhibitor;
    QVERIFY(!inhibitor.isHeld());
    inhibitor.hold(QStringLiteral("Playing a film"));
    inhibitor.hold(QStringLiteral("Playing a film")); // one hold
    QVERIFY(inhibitor.isHeld());
    QTRY_COMPARE(calls, QStringList{held});
    inhibitor.release();
    QVERIFY(!inhibitor.isHeld());
    QTRY_COMPARE(calls, (QStringList{held, ended}));
    // Held again after a release: a new hold, ended with the object.
    {
        ScreenSaverInhibitor again;
        again.hold(QStringLiteral("Playing a film"));
        QTRY_COMPARE(calls.size(), 3);
    }
    QTRY_COMPARE(calls, (QStringList{held, ended, held, ended}));
}

void TestScreenSaver::releasedBeforeTheAnswer() {
    offer(QStringLiteral("screensaver"));
    ScreenSaverInhibitor inhibitor;
    inhibitor.hold(QStringLiteral("Playing a film"));
    inhibitor.release();
    QTRY_COMPARE(calls, (QStringList{"ScreenSaver.Inhibit Zendrel: Playing a film", "ScreenSaver.UnInhibit 41"}));
}

QStringList warnings;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtWarningMsg)
        warnings.append(message);
}

// Each service refuses in turn (none is there); the last refusal says so, once.
void TestScreenSaver::noServiceNoHold() {
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    const QString told = QStringLiteral("no screen-saver service on the session bus: the screen may blank");
    ScreenSaverInhibitor inhibitor;
    inhibitor.hold(QStringLiteral("Playing a film"));
    QTRY_COMPARE(warnings, QStringList{told});
    inhibitor.release();
    QVERIFY(!inhibitor.isHeld());
    inhibitor.hold(QStringLiteral("Playing a film"));
    inhibitor.release();
    ScreenSaverInhibitor other;
    other.hold(QStringLiteral("Playing a film"));
    QTRY_COMPARE(warnings, (QStringList{told, told})); // a later object tells it again: its own first hold
    QVERIFY(calls.isEmpty());
}

QTEST_GUILESS_MAIN(TestScreenSaver)
#include "tst_screensaver.moc"

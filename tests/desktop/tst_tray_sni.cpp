// SPDX-License-Identifier: GPL-3.0-or-later
// The tray icon of build/zendrel on a desktop with a StatusNotifier watcher:
// the icon arrives as a StatusNotifierItem that shows the program's picture,
// hint and menu, and its activation is the tray click. Needs an X server.
#include "tests/desktop/PrivateBus.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {

const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kItem = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenu = QStringLiteral("com.canonical.dbusmenu");
const QString kMpris = QStringLiteral("org.mpris.MediaPlayer2.zendrel");
const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");

struct Pixmap {
    int width = 0;
    int height = 0;
    QByteArray argb; // big-endian ARGB32, as the protocol sends it
};

// a(iiay)
QList<Pixmap> readPixmaps(const QDBusArgument &argument) {
    QList<Pixmap> pixmaps;
    argument.beginArray();
    while (!argument.atEnd()) {
        Pixmap pixmap;
        argument.beginStructure();
        argument >> pixmap.width >> pixmap.height >> pixmap.argb;
        argument.endStructure();
        pixmaps.append(pixmap);
    }
    argument.endArray();
    return pixmaps;
}

QByteArray bigEndianArgb(const QImage &image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            bytes += char(qAlpha(pixel));
            bytes += char(qRed(pixel));
            bytes += char(qGreen(pixel));
            bytes += char(qBlue(pixel));
        }
    }
    return bytes;
}

// (sa(iiay)ss): icon name, icon pixmaps, title, text.
// The map state xwininfo reports for the window of that title ("IsViewable", "IsUnMapped").
QString mapState(const QString &title) {
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), title});
    if (!xwininfo.waitForFinished(5000))
        return {};
    const QString out = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("Map State: "));
    return at < 0 ? QString() : out.mid(at + 11).section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString toolTipTitle(const QDBusArgument &argument) {
    QString iconName, title, text;
    argument.beginStructure();
    argument >> iconName;
    readPixmaps(argument);
    argument >> title >> text;
    argument.endStructure();
    return title;
}

// (ia{sv}av): the labels of the menu's top-level entries, with their ids.
QMap<QString, int> menuEntries(const QDBusArgument &argument) {
    QMap<QString, int> entries;
    int id = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        const QDBusArgument entry = child.variant().value<QDBusArgument>();
        int entryId = 0;
        QVariantMap entryProperties;
        entry.beginStructure();
        entry >> entryId >> entryProperties;
        entries.insert(entryProperties.value(QStringLiteral("label")).toString(), entryId);
    }
    argument.endArray();
    argument.endStructure();
    return entries;
}

} // namespace

// The desktop's side of the protocol: it takes registrations and says a host is there.
class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredStatusNotifierItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    QStringList items;
    QStringList registeredStatusNotifierItems() const { return items; }
    bool isStatusNotifierHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service) {
        items.append(service);
        Q_EMIT StatusNotifierItemRegistered(service);
    }
    void RegisterStatusNotifierHost(const QString &) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString &service);
    void StatusNotifierItemUnregistered(const QString &service);
    void StatusNotifierHostRegistered();
};

// When each NewIcon came, in ms.
class IconSteps : public QObject {
    Q_OBJECT
public:
    IconSteps() { m_clock.start(); }
    QList<qint64> at;
public Q_SLOTS:
    void step() { at.append(m_clock.elapsed()); }

private:
    QElapsedTimer m_clock;
};

class TestTraySni : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void trayIconIsAStatusNotifierItem();

private:
    // Every wait keeps this thread serving the watcher, which the player asks while it starts.
    QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {}) const;
    QVariant itemProperty(const QString &item, const QString &name) const;
    QString playbackStatus() const;

    std::unique_ptr<PrivateBus> m_bus;
    QString m_connection = QStringLiteral("desktop");
};

void TestTraySni::initTestCase() {
    QVERIFY2(QFileInfo::exists(PlayerProcess::binary()), "build/zendrel is missing");
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server (scripts/test runs it under xvfb-run)");
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(m_bus->isValid(), "dbus-daemon did not start");
    m_bus->makeSessionBus();
    QVERIFY(QDBusConnection::connectToBus(m_bus->address(), m_connection).isConnected());
}

QDBusMessage TestTraySni::call(const QString &service, const QString &path, const QString &interface,
                               const QString &method, const QVariantList &arguments) const {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = QDBusConnection(m_connection).asyncCall(message, 10000);
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 11000))
        return {};
    return pending.reply();
}

QVariant TestTraySni::itemProperty(const QString &item, const QString &name) const {
    const QDBusMessage reply =
        call(item, kItemPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {kItem, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

QString TestTraySni::playbackStatus() const {
    const QDBusMessage reply =
        call(kMpris, kMprisPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("PlaybackStatus")});
    return reply.arguments().isEmpty() ? QString()
                                       : reply.arguments().first().value<QDBusVariant>().variant().toString();
}

void TestTraySni::trayIconIsAStatusNotifierItem() {
    FakeWatcher watcher;
    QDBusConnection desktop(m_connection);
    QVERIFY(
        desktop.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher, QDBusConnection::ExportAllContents));
    QVERIFY(desktop.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));

    TestWorld world({true, false});
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/a.wav"), 20);
    std::unique_ptr<QProcess> player(PlayerProcess::start(world, {}, {}, nullptr, false));
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.items.isEmpty(), 15000);
    const QString item = watcher.items.first();
    QCOMPARE(itemProperty(item, QStringLiteral("Status")).toString(), QStringLiteral("Active"));
    QCOMPARE(itemProperty(item, QStringLiteral("Title")).toString(), QStringLiteral("Zendrel"));
    // A theme may draw the icon its own way; the pictures below stay for hosts without it.
    QCOMPARE(itemProperty(item, QStringLiteral("IconName")).toString(), QStringLiteral("zendrel"));

    // The static tray picture, pixel for pixel, while nothing plays.
    const QImage expected(QStringLiteral(":/tray/static.png"));
    QVERIFY(!expected.isNull());
    const QList<Pixmap> pixmaps = readPixmaps(itemProperty(item, QStringLiteral("IconPixmap")).value<QDBusArgument>());
    const auto it = std::find_if(pixmaps.cbegin(), pixmaps.cend(), [&](const Pixmap &pixmap) {
        return pixmap.width == expected.width() && pixmap.height == expected.height();
    });
    QVERIFY2(it != pixmaps.cend(), "no pixmap at the picture's own size");
    QCOMPARE(it->argb, bigEndianArgb(expected));
    QTRY_COMPARE(toolTipTitle(itemProperty(item, QStringLiteral("ToolTip")).value<QDBusArgument>()),
                 QStringLiteral("Zendrel"));
    // The tray menu reaches the desktop too.
    const QString menu = itemProperty(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    const QDBusMessage layout = call(item, menu, kMenu, QStringLiteral("GetLayout"), {0, -1, QStringList()});
    QCOMPARE(layout.type(), QDBusMessage::ReplyMessage);
    const QMap<QString, int> entries = menuEntries(layout.arguments().value(1).value<QDBusArgument>());
    for (const char *label : {"_Next", "_Play/Pause", "P_revious", "Show", "Exit"})
        QVERIFY2(entries.contains(QLatin1String(label)), label);

    // A medium opened through the media keys' service; the item's activation is the tray's click: play/pause.
    QCOMPARE(call(kMpris, kMprisPath, QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("OpenUri"),
                  {QUrl::fromLocalFile(wav).toString(QUrl::FullyEncoded)})
                 .type(),
             QDBusMessage::ReplyMessage);
    QTRY_COMPARE(playbackStatus(), QStringLiteral("Playing"));
    QTRY_COMPARE(toolTipTitle(itemProperty(item, QStringLiteral("ToolTip")).value<QDBusArgument>()),
                 QStringLiteral("a.wav - Zendrel"));
    // While it plays the icon steps no faster than the status light (500 ms):
    // each step is a signal and a picture over the bus. A loaded machine only
    // spaces them further apart.
    IconSteps steps;
    QVERIFY(desktop.connect(item, kItemPath, kItem, QStringLiteral("NewIcon"), &steps, SLOT(step())));
    QTRY_VERIFY_WITH_TIMEOUT(steps.at.size() >= 5, 10000);
    QVERIFY2(steps.at.last() - steps.at.first() >= 4 * 450,
             qPrintable(QStringLiteral("4 steps in %1 ms").arg(steps.at.last() - steps.at.first())));
    for (const char *status : {"Paused", "Playing"}) {
        QCOMPARE(call(item, kItemPath, kItem, QStringLiteral("Activate"), {0, 0}).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(playbackStatus(), QLatin1String(status));
    }
    // And the menu's "Play/Pause", clicked on the desktop's side.
    QCOMPARE(call(item, menu, kMenu, QStringLiteral("Event"),
                  {entries.value(QStringLiteral("_Play/Pause")), QStringLiteral("clicked"),
                   QVariant::fromValue(QDBusVariant(0)), 0u})
                 .type(),
             QDBusMessage::ReplyMessage);
    QTRY_COMPARE(playbackStatus(), QStringLiteral("Paused"));

    // Hidden from the menu; the desktop sends only activations, and two of them
    // within the double-click interval are the double click that shows it again.
    const QString caption = QStringLiteral("a.wav - Zendrel");
    QVERIFY(entries.contains(QStringLiteral("_Hide")));
    QCOMPARE(call(item, menu, kMenu, QStringLiteral("Event"),
                  {entries.value(QStringLiteral("_Hide")), QStringLiteral("clicked"),
                   QVariant::fromValue(QDBusVariant(0)), 0u})
                 .type(),
             QDBusMessage::ReplyMessage);
    QTRY_COMPARE(mapState(caption), QStringLiteral("IsUnMapped"));
    QDBusMessage activate = QDBusMessage::createMethodCall(item, kItemPath, kItem, QStringLiteral("Activate"));
    activate.setArguments({0, 0});
    QVERIFY(desktop.send(activate));
    QVERIFY(desktop.send(activate));
    QTRY_COMPARE_WITH_TIMEOUT(mapState(caption), QStringLiteral("IsViewable"), 10000);
    QTRY_COMPARE(playbackStatus(), QStringLiteral("Paused")); // toggled twice

    player->terminate();
    QVERIFY(QTest::qWaitFor([&] { return player->state() == QProcess::NotRunning; }, 10000));
    QCOMPARE(player->exitCode(), 0);
}

QTEST_MAIN(TestTraySni)
#include "tst_tray_sni.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The MPRIS2 service of a player window in this process, driven over the
// session bus from a second connection, as a media-key daemon would.
#include "mpris/MprisService.h"
#include "player/PictureMenu.h"
#include "tests/desktop/PrivateBus.h"
#include "tests/support/PlayerFixture.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QUrl>

namespace {

const QString kClient = QStringLiteral("mpris-test-client");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

TestWorld::Options timed() {
    return {true, false};
}

QDBusConnection client() {
    return QDBusConnection(kClient);
}

// Maps and lists arrive as QDBusArgument inside a variant.
QVariant plain(const QVariant &value) {
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return value;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentType() == QDBusArgument::MapType)
        return qdbus_cast<QVariantMap>(argument);
    return qdbus_cast<QStringList>(argument);
}

QString trackId(const QVariantMap &metadata) {
    return metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
}

QString title(const QVariant &metadata) {
    return metadata.toMap().value(QStringLiteral("xesam:title")).toString();
}

QStringList desktopEntryTypes() {
    QFile entry(qEnvironmentVariable("ZENDREL_SOURCE_DIR") + QStringLiteral("/resources/zendrel.desktop"));
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : entry.readAll().split('\n')) {
        if (line.startsWith("MimeType="))
            return QString::fromUtf8(line.mid(9)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

// What the client saw of the service's signals.
class BusLog : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;

    // Every status announced, in order.
    QStringList statuses() const {
        QStringList result;
        for (const QVariantMap &change : changes) {
            if (change.contains(QStringLiteral("PlaybackStatus")))
                result.append(change.value(QStringLiteral("PlaybackStatus")).toString());
        }
        return result;
    }

    // The value last announced for a property; invalid while none was.
    QVariant last(const QString &name) const {
        for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
            if (it->contains(name))
                return it->value(name);
        }
        return {};
    }

public Q_SLOTS:
    void onPropertiesChanged(const QString &interface, const QVariantMap &properties, const QStringList &) {
        if (interface != kPlayer)
            return;
        QVariantMap unpacked;
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            unpacked.insert(it.key(), plain(it.value()));
        changes.append(unpacked);
    }
    void onSeeked(qlonglong position) { seeks.append(position); }
};

// A player window with its service, and a client listening to it.
struct MprisFixture {
    explicit MprisFixture(TestWorld::Options world = {}, bool testOutputs = true) : player(world, testOutputs) {
        // The window may make its own service; a second one could not take the object path.
        service = player.form->findChild<TMprisService *>();
        if (!service)
            service = new TMprisService(player.form.get());
        name = service->BusName();
        client().connect(name, TMprisService::ObjectPath, kProperties, QStringLiteral("PropertiesChanged"), &log,
                         SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        client().connect(name, TMprisService::ObjectPath, kPlayer, QStringLiteral("Seeked"), &log,
                         SLOT(onSeeked(qlonglong)));
    }

    // Calls and waits for the reply while this thread keeps serving the service.
    QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments = {}) const {
        QDBusMessage message = QDBusMessage::createMethodCall(name, TMprisService::ObjectPath, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client().asyncCall(message, 10000);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 11000))
            return {}; // an invalid message: no reply in time
        return pending.reply();
    }
    QVariant property(const QString &interface, const QString &property) const {
        const QDBusMessage reply = call(kProperties, QStringLiteral("Get"), {interface, property});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return plain(reply.arguments().first().value<QDBusVariant>().variant());
    }
    QDBusMessage setProperty(const QString &property, const QVariant &value) const {
        return call(kProperties, QStringLiteral("Set"), {kPlayer, property, QVariant::fromValue(QDBusVariant(value))});
    }
    bool command(const QString &method, const QVariantList &arguments = {}) const {
        return call(kPlayer, method, arguments).type() == QDBusMessage::ReplyMessage;
    }
    TActiveMovie *movie() const { return player.movie(); }
    TPlayerForm *form() const { return player.form.get(); }

    PlayerFixture player;
    TMprisService *service = nullptr;
    QString name;
    BusLog log;
};

class TestMpris : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void announcesItselfAndLeavesWithTheWindow();
    void transportFollowsTheControl();
    void metadataCarriesTheTags_data();
    void metadataCarriesTheTags();
    void playAndPauseActOnlyWhenTheyWould_data();
    void playAndPauseActOnlyWhenTheyWould();
    void nothingOpenOffersNothing();
    void stepsThroughTheList();
    void restsAfterTheLastItem();
    void volume_data();
    void volume();
    void rateIsTheSpeed_data();
    void rateIsTheSpeed();
    void playOptions_data();
    void playOptions();
    void playOptionsFromTheMenu();
    void seeking();
    void seekPastTheEndOfALoneMedium();
    void keysAnnounceVolumeAndSeeks();
    void unplayableMediumSaysWhy();
    void openUri_data();
    void openUri();
    void raiseShowsTheWindow();

private:
    std::unique_ptr<PrivateBus> m_ownBus;
};

void TestMpris::initTestCase() {
    // scripts/test gives the suite a session bus; on its own the test brings one.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        m_ownBus = std::make_unique<PrivateBus>();
        QVERIFY2(m_ownBus->isValid(), "dbus-daemon did not start");
        m_ownBus->makeSessionBus();
    }
    QVERIFY2(QDBusConnection::sessionBus().isConnected(),
             qPrintable(QStringLiteral("no session bus at ") + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")));
    QVERIFY(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kClient).isConnected());
}

void TestMpris::announcesItselfAndLeavesWithTheWindow() {
    auto f = std::make_unique<MprisFixture>();
    const QString name = f->name;
    QVERIFY2(name == TMprisService::ServiceName || name.startsWith(TMprisService::ServiceName + ".instance"),
             qPrintable(name));
    QVERIFY(client().interface()->isServiceRegistered(name).value());

    QCOMPARE(f->property(kRoot, QStringLiteral("Identity")).toString(), QStringLiteral("Zendrel"));
    QCOMPARE(f->property(kRoot, QStringLiteral("DesktopEntry")).toString(), QStringLiteral("zendrel"));
    QCOMPARE(f->property(kRoot, QStringLiteral("CanQuit")).toBool(), true);
    QCOMPARE(f->property(kRoot, QStringLiteral("CanRaise")).toBool(), true);
    QCOMPARE(f->property(kRoot, QStringLiteral("HasTrackList")).toBool(), false);
    const QStringList schemes = f->property(kRoot, QStringLiteral("SupportedUriSchemes")).toStringList();
    QCOMPARE(schemes.first(), QStringLiteral("file"));
    for (const char *scheme : {"http", "https", "ftp", "rtsp", "rtmp", "mms"})
        QVERIFY2(schemes.contains(QLatin1String(scheme)), scheme);
    for (const char *local : {"fd", "edl", "memory", "lavf", "concat"})
        QVERIFY2(!schemes.contains(QLatin1String(local)), local);
    QCOMPARE(f->property(kPlayer, QStringLiteral("CanControl")).toBool(), true);
    QCOMPARE(f->property(kPlayer, QStringLiteral("Rate")).toDouble(), 1.0);
    // The picture menu's range.
    QCOMPARE(f->property(kPlayer, QStringLiteral("MinimumRate")).toDouble(), 0.5);
    QCOMPARE(f->property(kPlayer, QStringLiteral("MaximumRate")).toDouble(), 2.0);

    // The types the menu entry names, all of them.
    const QStringList types = f->property(kRoot, QStringLiteral("SupportedMimeTypes")).toStringList();
    for (const char *type : {"audio/mpeg", "video/quicktime", "audio/x-mpegurl", "audio/x-zendrel-playlist"})
        QVERIFY2(types.contains(QLatin1String(type)), type);
    QCOMPARE(types, desktopEntryTypes());

    const QDBusMessage introspection =
        f->call(QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QString xml = introspection.arguments().value(0).toString();
    QVERIFY(xml.contains(QStringLiteral("<interface name=\"org.mpris.MediaPlayer2\">")));
    QVERIFY(xml.contains(QStringLiteral("<interface name=\"org.mpris.MediaPlayer2.Player\">")));
    // Position changes without a word; a client must ask for it.
    const QString position =
        xml.section(QStringLiteral("<property name=\"Position\""), 1).section(QStringLiteral("</property>"), 0, 0);
    QVERIFY2(position.contains(QStringLiteral(
                 "<annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" value=\"false\"/>")),
             qPrintable(xml));
    QVERIFY(xml.contains(QStringLiteral("<property name=\"Rate\" type=\"d\" access=\"readwrite\"/>")));

    f.reset();
    QTRY_VERIFY(!client().interface()->isServiceRegistered(name).value());
}

void TestMpris::metadataCarriesTheTags_data() {
    QTest::addColumn<bool>("tagged");
    QTest::newRow("a tagged song with a cover") << true;
    QTest::newRow("no tags: the file's name") << false;
}

// The tags of the medium reach the desktop, its embedded cover as a private
// file; the panel says "Artist – Title"; the caption stays the medium's name.
void TestMpris::metadataCarriesTheTags() {
    QFETCH(bool, tagged);
    MprisFixture f(timed(), false);
    const QString song = f.player.world->files() + QStringLiteral("/song.mp3");
    QStringList args{"-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=20:r=8000"};
    if (tagged)
        args += {"-f",
                 "lavfi",
                 "-i",
                 "testsrc=s=64x64:d=1",
                 "-map",
                 "0:a",
                 "-map",
                 "1:v",
                 "-frames:v",
                 "1",
                 "-c:v",
                 "mjpeg",
                 "-disposition:v",
                 "attached_pic",
                 "-metadata",
                 "title=Song Title",
                 "-metadata",
                 "artist=The Artist",
                 "-metadata",
                 "album=An Album",
                 "-metadata",
                 "track=3/12"};
    args += {"-c:a", "libmp3lame", "-b:a", "32k", "-id3v2_version", "3", song};
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    QVERIFY2(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0, "ffmpeg could not make the song");
    f.form()->OpenPath(song);
    QTRY_VERIFY(f.log.last(QStringLiteral("Metadata")).toMap().contains(QStringLiteral("mpris:length")));
    const QVariantMap metadata = f.log.last(QStringLiteral("Metadata")).toMap();
    QVERIFY(qAbs(metadata.value(QStringLiteral("mpris:length")).toLongLong() - 20'000'000) < 200'000);
    QTRY_COMPARE(f.form()->Caption(), QStringLiteral("song.mp3 - Zendrel"));
    if (!tagged) {
        QCOMPARE(title(metadata), QStringLiteral("song.mp3"));
        for (const char *key : {"xesam:artist", "xesam:album", "xesam:trackNumber", "mpris:artUrl"})
            QVERIFY2(!metadata.contains(QLatin1String(key)), key);
        QCOMPARE(f.form()->ActiveMovie()->Message(), QString());
        return;
    }
    QCOMPARE(title(metadata), QStringLiteral("Song Title"));
    QCOMPARE(metadata.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{"The Artist"});
    QCOMPARE(metadata.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("An Album"));
    QCOMPARE(metadata.value(QStringLiteral("xesam:trackNumber")).toInt(), 3);
    const QUrl art(metadata.value(QStringLiteral("mpris:artUrl")).toString());
    QVERIFY2(art.isLocalFile(), qPrintable(art.toString()));
    const QFileInfo cover(art.toLocalFile());
    QVERIFY(cover.isFile() && cover.size() > 0);
    QVERIFY(cover.absolutePath().startsWith(f.player.world->root()));
    QCOMPARE(QFileInfo(cover.absolutePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    QCOMPARE(QImage(cover.absoluteFilePath()).size(), QSize(64, 64));
    QCOMPARE(f.form()->ActiveMovie()->Message(), QStringLiteral("The Artist \u2013 Song Title"));
    // The cache keeps no cover once its player has gone.
    f.player.form.reset();
    QVERIFY(!QFileInfo::exists(cover.absoluteFilePath()) && !QFileInfo::exists(cover.absolutePath()));
}

void TestMpris::transportFollowsTheControl() {
    MprisFixture f(timed(), false);
    const QStringList items = f.player.makeItems(2, 20);
    f.form()->OpenPath(f.player.makeList(QStringLiteral("two.m3u"), {"a.wav", "b.wav"}));
    QTRY_COMPARE(f.log.last(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    QTRY_VERIFY(f.log.last(QStringLiteral("Metadata")).toMap().contains(QStringLiteral("mpris:length")));
    const QVariantMap metadata = f.log.last(QStringLiteral("Metadata")).toMap();
    QCOMPARE(trackId(metadata), QStringLiteral("/org/zendrel/track/0"));
    QCOMPARE(title(metadata), QStringLiteral("a.wav"));
    QCOMPARE(metadata.value(QStringLiteral("xesam:url")).toString(),
             QUrl::fromLocalFile(items[0]).toString(QUrl::FullyEncoded));
    QVERIFY(qAbs(metadata.value(QStringLiteral("mpris:length")).toLongLong() - 20'000'000) < 100'000);
    QCOMPARE(f.log.last(QStringLiteral("CanPause")).toBool(), true);
    QCOMPARE(f.log.last(QStringLiteral("CanSeek")).toBool(), true);

    struct Step {
        const char *method;
        const char *status;
        int state;
    };
    const Step steps[] = {{"Pause", "Paused", 1}, {"PlayPause", "Playing", 2}, {"PlayPause", "Paused", 1},
                          {"Play", "Playing", 2}, {"Stop", "Stopped", 0},      {"Play", "Playing", 2}};
    for (const Step &step : steps) {
        QVERIFY2(f.command(QString::fromLatin1(step.method)), step.method);
        QCOMPARE(f.movie()->CurrentState(), step.state);
        QTRY_COMPARE(f.log.last(QStringLiteral("PlaybackStatus")).toString(), QString::fromLatin1(step.status));
        QCOMPARE(f.property(kPlayer, QStringLiteral("PlaybackStatus")).toString(), QString::fromLatin1(step.status));
        if (QByteArray(step.method) == "Stop")
            QTRY_VERIFY(f.property(kPlayer, QStringLiteral("Position")).toLongLong() < 100'000);
    }
    // Stop rewound; it never counted as the end of the item.
    QCOMPARE(f.form()->Playback().currentIndex(), 0);
    QCOMPARE(f.movie()->FileName(), items[0]);
}

void TestMpris::playAndPauseActOnlyWhenTheyWould_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("state");
    QTest::newRow("Play while playing") << int(psRunning) << "Play" << int(psRunning);
    QTest::newRow("Play while paused") << int(psPaused) << "Play" << int(psRunning);
    QTest::newRow("Play while stopped") << int(psStopped) << "Play" << int(psRunning);
    QTest::newRow("Pause while paused") << int(psPaused) << "Pause" << int(psPaused);
    QTest::newRow("Pause while stopped") << int(psStopped) << "Pause" << int(psStopped);
    QTest::newRow("PlayPause while stopped") << int(psStopped) << "PlayPause" << int(psRunning);
    QTest::newRow("Stop while stopped") << int(psStopped) << "Stop" << int(psStopped);
}

void TestMpris::playAndPauseActOnlyWhenTheyWould() {
    QFETCH(int, from);
    QFETCH(QString, method);
    QFETCH(int, state);
    MprisFixture f(timed(), false);
    const QString wav = f.player.makeItems(1, 20).first();
    f.form()->OpenPath(wav);
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    if (from == psPaused)
        f.movie()->Pause();
    if (from == psStopped) {
        f.movie()->Pause();
        f.movie()->Stop();
    }
    QTRY_COMPARE(f.movie()->CurrentState(), from);
    QVERIFY(f.command(method));
    // The control reports its own changes at once: the state after the reply is final.
    QCOMPARE(f.movie()->CurrentState(), state);
    QCOMPARE(f.movie()->FileName(), wav);
    QVERIFY(f.player.dialogs->openRequests.isEmpty());
}

void TestMpris::nothingOpenOffersNothing() {
    MprisFixture f;
    for (const char *flag : {"CanPlay", "CanPause", "CanSeek", "CanGoNext", "CanGoPrevious"})
        QVERIFY2(!f.property(kPlayer, QLatin1String(flag)).toBool(), flag);
    QCOMPARE(f.property(kPlayer, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    const QVariantMap metadata = f.property(kPlayer, QStringLiteral("Metadata")).toMap();
    QCOMPARE(metadata.keys(), QStringList{"mpris:trackid"});
    QCOMPARE(trackId(metadata), TMprisService::NoTrack);
    // The play button would ask for a file; a bus caller gets no dialog.
    for (const char *method : {"Play", "PlayPause", "Pause", "Stop", "Next", "Previous"})
        QVERIFY2(f.command(QLatin1String(method)), method);
    QVERIFY(f.player.dialogs->openRequests.isEmpty());
    QVERIFY(!f.form()->Playback().mediaOpen());
    QCOMPARE(f.form()->Playback().currentIndex(), 0);
}

void TestMpris::stepsThroughTheList() {
    MprisFixture f(timed(), false);
    const QStringList items = f.player.makeItems(3, 20);
    f.form()->OpenPath(f.player.makeList(QStringLiteral("three.m3u"), {"a.wav", "b.wav", "c.wav"}));
    QTRY_COMPARE(f.log.last(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    // The flags may come in an announcement of their own, after the status.
    QTRY_COMPARE(f.log.last(QStringLiteral("CanGoNext")).toBool(), true);
    QTRY_COMPARE(f.log.last(QStringLiteral("CanGoPrevious")).toBool(), true);

    struct Step {
        const char *method;
        int index;
    };
    // Previous from the first item wraps to the last, Next from the last to the first.
    const Step steps[] = {{"Next", 1}, {"Previous", 0}, {"Previous", 2}, {"Next", 0}};
    for (const Step &step : steps) {
        QVERIFY2(f.command(QString::fromLatin1(step.method)), step.method);
        QCOMPARE(f.form()->Playback().currentIndex(), step.index);
        QTRY_COMPARE(title(f.log.last(QStringLiteral("Metadata"))), QFileInfo(items[step.index]).fileName());
        QCOMPARE(trackId(f.log.last(QStringLiteral("Metadata")).toMap()),
                 QStringLiteral("/org/zendrel/track/%1").arg(step.index));
        QTRY_COMPARE(f.movie()->FileName(), items[step.index]);
        QTRY_COMPARE(f.log.last(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    }
}

void TestMpris::restsAfterTheLastItem() {
    MprisFixture f;
    const QStringList items = f.player.makeItems(2);
    f.form()->OpenPath(f.player.makeList(QStringLiteral("two.m3u"), {"a.wav", "b.wav"}));
    QTRY_COMPARE(f.form()->Playback().currentIndex(), 1);
    QTRY_COMPARE(title(f.log.last(QStringLiteral("Metadata"))), QStringLiteral("b.wav"));
    // Both items played, far faster than any refresh: each start and end was announced.
    QTRY_COMPARE(f.log.statuses(), (QStringList{"Playing", "Stopped", "Playing", "Stopped"}));
    QCOMPARE(f.movie()->FileName(), items[1]);
    QCOMPARE(f.property(kPlayer, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    QCOMPARE(f.property(kPlayer, QStringLiteral("CanPlay")).toBool(), true);
}

void TestMpris::volume_data() {
    QTest::addColumn<double>("set");
    QTest::addColumn<double>("control");
    QTest::newRow("a quarter") << 0.25 << 25.0;
    QTest::newRow("above full is full") << 1.7 << 100.0;
    QTest::newRow("below silence is silence") << -0.5 << 0.0;
}

void TestMpris::volume() {
    QFETCH(double, set);
    QFETCH(double, control);
    MprisFixture f;
    // A change made elsewhere is announced as well.
    f.movie()->SetVolume(50);
    QTRY_COMPARE(f.log.last(QStringLiteral("Volume")).toDouble(), 0.5);
    QCOMPARE(f.setProperty(QStringLiteral("Volume"), set).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(f.movie()->Volume(), control);
    QTRY_COMPARE(f.log.last(QStringLiteral("Volume")).toDouble(), control / 100);
    QCOMPARE(f.property(kPlayer, QStringLiteral("Volume")).toDouble(), control / 100);
}

void TestMpris::rateIsTheSpeed_data() {
    QTest::addColumn<double>("set");
    QTest::addColumn<double>("played"); // 0: paused at the speed it had
    QTest::newRow("1.25") << 1.25 << 1.25;
    QTest::newRow("above the range is its top") << 4.0 << 2.0;
    QTest::newRow("below the range is its bottom") << 0.1 << 0.5;
    QTest::newRow("zero pauses") << 0.0 << 0.0;
}

// Rate is what plays: a speed chosen in the picture's menu is read and
// announced, and a Rate written over the bus is the speed played.
void TestMpris::rateIsTheSpeed() {
    QFETCH(double, set);
    QFETCH(double, played);
    MprisFixture f(timed(), false);
    f.form()->OpenPath(f.player.makeItems(1, 20).first());
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    auto *speeds = f.player.part<PictureMenu>("PicturePopup")->SpeedMenu();
    const auto fast = std::find_if(speeds->actions().cbegin(), speeds->actions().cend(),
                                   [](QAction *action) { return action->data().toDouble() == 1.5; });
    QVERIFY(fast != speeds->actions().cend());
    (*fast)->trigger();
    QCOMPARE(f.movie()->Speed(), 1.5);
    QTRY_COMPARE(f.log.last(QStringLiteral("Rate")).toDouble(), 1.5);
    QCOMPARE(f.property(kPlayer, QStringLiteral("Rate")).toDouble(), 1.5);

    QCOMPARE(f.setProperty(QStringLiteral("Rate"), set).type(), QDBusMessage::ReplyMessage);
    if (played == 0) {
        QTRY_COMPARE(f.movie()->CurrentState(), psPaused);
        QCOMPARE(f.movie()->Speed(), 1.5);
        return;
    }
    QTRY_COMPARE(f.movie()->Speed(), played);
    QTRY_COMPARE(f.log.last(QStringLiteral("Rate")).toDouble(), played);
    QCOMPARE(f.property(kPlayer, QStringLiteral("Rate")).toDouble(), played);
    QCOMPARE(f.movie()->CurrentState(), psRunning);
}

void TestMpris::playOptions_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("loopStatus"); // read back
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<QString>("repeatOne");  // stored "RepeatOne"
    QTest::addColumn<QString>("continuous"); // stored "ContinuousPlay"
    QTest::newRow("shuffle on") << "Shuffle" << QVariant(true) << "None" << true << ""
                                << "";
    QTest::newRow("loop track is repeat one") << "LoopStatus" << QVariant("Track") << "Track" << false << "1"
                                              << "";
    QTest::newRow("loop playlist is continuous play")
        << "LoopStatus" << QVariant("Playlist") << "Playlist" << false << ""
        << "1";
}

void TestMpris::playOptions() {
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QString, loopStatus);
    QFETCH(bool, shuffle);
    QFETCH(QString, repeatOne);
    QFETCH(QString, continuous);
    MprisFixture f;
    QCOMPARE(f.property(kPlayer, QStringLiteral("LoopStatus")).toString(), QStringLiteral("None"));
    QCOMPARE(f.property(kPlayer, QStringLiteral("Shuffle")).toBool(), false);

    QCOMPARE(f.setProperty(property, value).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(f.log.last(property), value);
    QCOMPARE(f.property(kPlayer, QStringLiteral("LoopStatus")).toString(), loopStatus);
    QCOMPARE(f.property(kPlayer, QStringLiteral("Shuffle")).toBool(), shuffle);
    // The menu's checks and the store follow, as a click would have them.
    QCOMPARE(f.player.part<QAction>("Shuffle1")->isChecked(), shuffle);
    QCOMPARE(f.player.part<QAction>("RepeatOne1")->isChecked(), loopStatus == QLatin1String("Track"));
    QCOMPARE(f.player.part<QAction>("ContinuousPlay1")->isChecked(), loopStatus == QLatin1String("Playlist"));
    QCOMPARE(f.player.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("Shuffle")),
             shuffle ? QStringLiteral("1") : QString());
    QCOMPARE(f.player.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("RepeatOne")), repeatOne);
    QCOMPARE(f.player.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("ContinuousPlay")), continuous);

    // And back to None: both repetitions off.
    QCOMPARE(f.setProperty(QStringLiteral("LoopStatus"), QStringLiteral("None")).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(f.property(kPlayer, QStringLiteral("LoopStatus")).toString(), QStringLiteral("None"));
    QVERIFY(!f.player.part<QAction>("RepeatOne1")->isChecked());
    QVERIFY(!f.player.part<QAction>("ContinuousPlay1")->isChecked());
}

void TestMpris::playOptionsFromTheMenu() {
    MprisFixture f;
    // A status the interface does not name changes nothing.
    QCOMPARE(f.setProperty(QStringLiteral("LoopStatus"), QStringLiteral("Forever")).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(f.property(kPlayer, QStringLiteral("LoopStatus")).toString(), QStringLiteral("None"));
    // The menu's toggles are announced without being asked.
    f.player.part<QAction>("RepeatOne1")->trigger();
    QTRY_COMPARE(f.log.last(QStringLiteral("LoopStatus")).toString(), QStringLiteral("Track"));
    f.player.part<QAction>("Shuffle1")->trigger();
    QTRY_COMPARE(f.log.last(QStringLiteral("Shuffle")).toBool(), true);
    f.player.part<QAction>("RepeatOne1")->trigger();
    f.player.part<QAction>("ContinuousPlay1")->trigger();
    QTRY_COMPARE(f.log.last(QStringLiteral("LoopStatus")).toString(), QStringLiteral("Playlist"));
}

void TestMpris::seeking() {
    MprisFixture f(timed(), false);
    const QStringList items = f.player.makeItems(2, 20);
    f.form()->OpenPath(f.player.makeList(QStringLiteral("two.m3u"), {"a.wav", "b.wav"}));
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    QVERIFY(f.command(QStringLiteral("Pause")));
    const auto position = [&] { return f.property(kPlayer, QStringLiteral("Position")).toLongLong(); };
    // The engine lands a little short of an exact seek on these small WAVs (about 0.2 s).
    const auto near = [](qlonglong a, qlonglong b) { return qAbs(a - b) < 500'000; };
    const QDBusObjectPath first(QStringLiteral("/org/zendrel/track/0"));

    QVERIFY(f.command(QStringLiteral("SetPosition"), {QVariant::fromValue(first), qlonglong(5'000'000)}));
    QTRY_COMPARE(f.log.seeks, QList<qlonglong>{5'000'000});
    QTRY_VERIFY(near(position(), 5'000'000));
    QVERIFY(f.command(QStringLiteral("Seek"), {qlonglong(2'000'000)}));
    QTRY_VERIFY(near(position(), 7'000'000));
    QVERIFY(f.command(QStringLiteral("Seek"), {qlonglong(-60'000'000)})); // not before the start
    QTRY_VERIFY(near(position(), 0));
    QCOMPARE(f.movie()->CurrentState(), psPaused);
    QTRY_COMPARE(f.log.seeks.size(), 3);

    // A stale track or a position outside the medium is ignored.
    const QDBusObjectPath second(QStringLiteral("/org/zendrel/track/1"));
    QVERIFY(f.command(QStringLiteral("SetPosition"), {QVariant::fromValue(second), qlonglong(3'000'000)}));
    QVERIFY(f.command(QStringLiteral("SetPosition"), {QVariant::fromValue(first), qlonglong(25'000'000)}));
    QVERIFY(f.command(QStringLiteral("SetPosition"), {QVariant::fromValue(first), qlonglong(-1)}));
    QVERIFY(near(position(), 0));
    QCOMPARE(f.log.seeks.size(), 3);

    // Past the end is the next item.
    QVERIFY(f.command(QStringLiteral("Seek"), {qlonglong(30'000'000)}));
    QCOMPARE(f.form()->Playback().currentIndex(), 1);
    QTRY_COMPARE(f.movie()->FileName(), items[1]);
}

// With no next track, past the end is the end of this one: it ends as it would by playing through.
void TestMpris::seekPastTheEndOfALoneMedium() {
    MprisFixture f(timed(), false);
    const QString tone = TestMedia::makeWav(f.player.world->files() + QStringLiteral("/alone.wav"), 20);
    f.form()->OpenPath(tone);
    QTRY_COMPARE(f.movie()->CurrentState(), 2);
    QVERIFY(f.command(QStringLiteral("Seek"), {qlonglong(60'000'000)}));
    QTRY_COMPARE(f.movie()->CurrentState(), 0);
    QVERIFY(f.movie()->CurrentPosition() > 19.0);
    QCOMPARE(f.movie()->FileName(), tone);
}

void TestMpris::keysAnnounceVolumeAndSeeks() {
    // The window's own seek and volume keys reach the bus too.
    MprisFixture f(timed(), false);
    f.player.makeItems(1, 20);
    f.form()->OpenPath(f.player.makeList(QStringLiteral("one.m3u"), {"a.wav"}));
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    f.movie()->SetVolume(50);
    QTRY_COMPARE(f.log.last(QStringLiteral("Volume")).toDouble(), 0.5);
    QTest::keyClick(f.form(), Qt::Key_Up);
    QTRY_COMPARE(f.log.last(QStringLiteral("Volume")).toDouble(), 0.55);
    QTest::keyClick(f.form(), Qt::Key_Right);
    QTRY_COMPARE(f.log.seeks.size(), 1);
    QVERIFY2(qAbs(f.log.seeks[0] - 5'000'000) < 1'000'000, qPrintable(QString::number(f.log.seeks[0])));
    QTRY_VERIFY(qAbs(f.property(kPlayer, QStringLiteral("Position")).toLongLong() - 5'000'000) < 1'500'000);
}

void TestMpris::unplayableMediumSaysWhy() {
    MprisFixture f;
    const QString text = TestMedia::makeFile(f.player.world->files() + QStringLiteral("/notes.mp3"), "not a sound");
    f.form()->OpenPath(text);
    const auto comment = [&] {
        return f.log.last(QStringLiteral("Metadata")).toMap().value(QStringLiteral("xesam:comment")).toStringList();
    };
    QTRY_COMPARE(comment(), QStringList{"Cannot play: unrecognized file format"});
    // Gone with the next medium that plays.
    f.form()->OpenPath(f.player.makeItems(1).first());
    QTRY_COMPARE(title(f.log.last(QStringLiteral("Metadata"))), QStringLiteral("a.wav"));
    QTRY_COMPARE(comment(), QStringList());
}

void TestMpris::openUri_data() {
    QTest::addColumn<QString>("file");     // made in the world's files folder; "" for none
    QTest::addColumn<QString>("uri");      // "" for the file's own URI
    QTest::addColumn<QString>("expected"); // the title, "" when refused
    QTest::newRow("a file") << "a.wav"
                            << ""
                            << "a.wav";
    QTest::newRow("spaces and non-ASCII") << "x y ü#1.wav"
                                          << ""
                                          << "x y ü#1.wav";
    QTest::newRow("a play list starts its first item") << "list.m3u"
                                                       << ""
                                                       << "a.wav";
    QTest::newRow("a scheme that is not streamed") << "a.wav"
                                                   << "nosuch://example.com/a.wav"
                                                   << "";
    QTest::newRow("a local descriptor") << "a.wav"
                                        << "fd://0"
                                        << "";
    QTest::newRow("a file on another host") << "a.wav"
                                            << "file://elsewhere.example/tmp/a.wav"
                                            << "";
    QTest::newRow("no scheme") << "a.wav"
                               << "a.wav"
                               << "";
    // Decoded, the NUL would end the path early: secret.mp3 would play.
    QTest::newRow("a NUL inside a file URI") << "secret.mp3"
                                             << "file://%1/secret.mp3%00.txt"
                                             << "";
    QTest::newRow("a raw socket that would listen") << "a.wav"
                                                    << "tcp://127.0.0.1:18991?listen=1"
                                                    << "";
}

void TestMpris::openUri() {
    QFETCH(QString, file);
    QFETCH(QString, uri);
    QFETCH(QString, expected);
    MprisFixture f;
    const QString wav = f.player.makeItems(1).first();
    QString path = wav;
    if (file.endsWith(QLatin1String(".m3u")))
        path = f.player.makeList(file, {"a.wav"});
    else if (file != QLatin1String("a.wav"))
        path = TestMedia::makeWav(f.player.world->files() + QLatin1Char('/') + file, 0.3);
    QVERIFY(!path.isEmpty());
    if (uri.isEmpty())
        uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    uri.replace(QStringLiteral("%1"), f.player.world->files()); // not arg(): "%00" is no place to fill

    const QDBusMessage reply = f.call(kPlayer, QStringLiteral("OpenUri"), {uri});
    if (expected.isEmpty()) {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        // Why, and what is taken: file URIs here and the streams.
        const QString said = reply.errorMessage();
        QVERIFY2(said.startsWith(QStringLiteral("Cannot open \"") + uri + QStringLiteral("\": ")), qPrintable(said));
        for (const char *taken : {"file", "http", "https", "rtsp"})
            QVERIFY2(said.contains(QLatin1String(taken)), qPrintable(said));
        QVERIFY(!f.form()->Playback().opening());
        QCOMPARE(f.player.world->storedValue("Zendrel", "Recent0"), QString());
        return;
    }
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(title(f.log.last(QStringLiteral("Metadata"))), expected);
    QTRY_VERIFY(f.form()->Playback().mediaOpen());
    QCOMPARE(f.player.world->storedValue("Zendrel", "Recent0"), path);
}

void TestMpris::raiseShowsTheWindow() {
    MprisFixture f;
    f.form()->hide();
    QCOMPARE(f.call(kRoot, QStringLiteral("Raise")).type(), QDBusMessage::ReplyMessage);
    QTRY_VERIFY(f.form()->isVisible());
}

QTEST_MAIN(TestMpris)
#include "tst_mpris.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// build/zendrel driven by the real MPRIS client, playerctl, each test on a
// session bus of its own so that no other test's player answers.
#include "components/ResumePositions.h"
#include "tests/desktop/PrivateBus.h"
#include "tests/support/DesktopTools.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <memory>

namespace {

TestWorld::Options timed() {
    return {true, false};
}

struct Outcome {
    int exitCode = -1;
    QString output;
};

// One playerctl command to its end.
Outcome playerctl(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral("playerctl"), arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

// The same, addressed to our player.
Outcome zendrel(const QStringList &arguments) {
    return playerctl(QStringList{"--player=zendrel"} + arguments);
}
QString status() {
    return zendrel({"status"}).output;
}
QString title() {
    return zendrel({"metadata", "xesam:title"}).output;
}
QStringList players() {
    return playerctl({"-l"}).output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString caption(const TestWorld &world) {
    return world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption"));
}

QString makeList(const TestWorld &world, const QStringList &names, double seconds) {
    QByteArray lines;
    for (const QString &name : names) {
        if (TestMedia::makeWav(world.files() + QLatin1Char('/') + name, seconds).isEmpty())
            return {};
        lines += name.toUtf8() + "\r\n";
    }
    return TestMedia::makeFile(world.files() + QStringLiteral("/list.m3u"), lines);
}

// MPRIS Quit, which playerctl does not send.
QDBusMessage callQuit(const QString &address) {
    // Each test has a bus of its own: a connection of this name must not outlive it.
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("quit-call")); });
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("quit-call"));
    return bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.mpris.MediaPlayer2.zendrel"),
                                                   QStringLiteral("/org/mpris/MediaPlayer2"),
                                                   QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Quit")));
}

// `playerctl -F status`: every line it printed, as it printed them.
class StatusFollower {
public:
    StatusFollower() {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine())
                lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
        });
        m_process.start(QStringLiteral("playerctl"), {"--player=zendrel", "--follow", "status"});
    }
    ~StatusFollower() {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool started() { return m_process.waitForStarted(); }
    QString last() const { return lines.isEmpty() ? QString() : lines.last(); }
    QStringList lines;

private:
    QProcess m_process;
};

// The player, ended when the test ends however it ends.
struct Player {
    Player(const TestWorld &world, const QStringList &arguments, bool offscreen = true)
        : process(PlayerProcess::start(world, arguments, QString(), nullptr, offscreen)) {}
    ~Player() {
        if (!PlayerProcess::stop(process.get())) {
            process->kill();
            process->waitForFinished();
        }
    }
    std::unique_ptr<QProcess> process;
};

} // namespace

class TestPlayerctl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void drivesThePlayer();
    void statusFollowsToTheEndOfTheList();
    void opensFileUris();
    void urlsFromTheCommandLine();
    void resumesAcrossATermAndARestart_data();
    void resumesAcrossATermAndARestart();
    void secondPlayerTakesAnInstanceName();
    void quitEndsTheProgram();
    void runsWithoutASessionBus_data();
    void runsWithoutASessionBus();

private:
    std::unique_ptr<PrivateBus> m_bus;
};

void TestPlayerctl::initTestCase() {
    QVERIFY2(QFileInfo::exists(PlayerProcess::binary()), "build/zendrel is missing");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty(),
             "playerctl is missing (scripts/packages.txt installs it)");
}

void TestPlayerctl::init() {
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(m_bus->isValid(), "dbus-daemon did not start");
    m_bus->makeSessionBus(); // for the player and for playerctl
}

void TestPlayerctl::cleanup() {
    m_bus.reset();
}

void TestPlayerctl::drivesThePlayer() {
    TestWorld world(timed());
    const QString list = makeList(world, {"a.wav", "b.wav", "c.wav"}, 20);
    QVERIFY(!list.isEmpty());
    Player player(world, {list});
    QVERIFY(PlayerProcess::waitUntilRunning(world, player.process.get()));
    QTRY_VERIFY2(players().contains(QStringLiteral("zendrel")), "the player is not on the bus: no TMprisService?");
    QTRY_COMPARE(status(), QStringLiteral("Playing"));
    QCOMPARE(title(), QStringLiteral("a.wav"));
    QTRY_COMPARE(caption(world), QStringLiteral("a.wav - Zendrel"));

    StatusFollower follower;
    QVERIFY(follower.started());
    QTRY_COMPARE(follower.last(), QStringLiteral("Playing"));

    struct Step {
        QStringList command;
        QString status;
        QString title;
        QString caption;
    };
    // The caption stays while paused and is the bare product caption while stopped.
    const QList<Step> steps = {
        {{"play-pause"}, "Paused", "a.wav", "a.wav - Zendrel"}, {{"play-pause"}, "Playing", "a.wav", "a.wav - Zendrel"},
        {{"next"}, "Playing", "b.wav", "b.wav - Zendrel"},      {{"previous"}, "Playing", "a.wav", "a.wav - Zendrel"},
        {{"previous"}, "Playing", "c.wav", "c.wav - Zendrel"},  {{"stop"}, "Stopped", "c.wav", "Zendrel"},
        {{"play"}, "Playing", "c.wav", "c.wav - Zendrel"},      {{"pause"}, "Paused", "c.wav", "c.wav - Zendrel"},
    };
    QString previousStatus = QStringLiteral("Playing");
    for (const Step &step : steps) {
        const QString what = step.command.join(QLatin1Char(' '));
        QVERIFY2(zendrel(step.command).exitCode == 0, qPrintable(what));
        QTRY_COMPARE(status(), step.status);
        QTRY_COMPARE(title(), step.title);
        QTRY_COMPARE(caption(world), step.caption);
        // The follower was told, without asking.
        if (step.status != previousStatus)
            QTRY_COMPARE(follower.last(), step.status);
        previousStatus = step.status;
    }
    QCOMPARE(follower.lines.first(), QStringLiteral("Playing"));
    QVERIFY(follower.lines.contains(QStringLiteral("Stopped")));

    // Volume and position through the same client (paused, so the position holds).
    QCOMPARE(zendrel({"volume", "0.4"}).exitCode, 0);
    QTRY_COMPARE(zendrel({"volume"}).output.toDouble(), 0.4);
    QCOMPARE(zendrel({"position", "8"}).exitCode, 0);
    QTRY_VERIFY(qAbs(zendrel({"position"}).output.toDouble() - 8) < 0.5);
    QCOMPARE(zendrel({"position", "3+"}).exitCode, 0);
    QTRY_VERIFY(qAbs(zendrel({"position"}).output.toDouble() - 11) < 0.5);
    QCOMPARE(status(), QStringLiteral("Paused"));

    // Shuffle and loop, read back and kept in the store.
    QCOMPARE(zendrel({"shuffle"}).output.trimmed(), QStringLiteral("Off"));
    QCOMPARE(zendrel({"shuffle", "on"}).exitCode, 0);
    QTRY_COMPARE(zendrel({"shuffle"}).output.trimmed(), QStringLiteral("On"));
    QCOMPARE(zendrel({"loop", "track"}).exitCode, 0);
    QTRY_COMPARE(zendrel({"loop"}).output.trimmed(), QStringLiteral("Track"));
    QTRY_COMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("RepeatOne")), QStringLiteral("1"));
    QTRY_COMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Shuffle")), QStringLiteral("1"));
    QCOMPARE(zendrel({"loop", "playlist"}).exitCode, 0);
    QTRY_COMPARE(zendrel({"loop"}).output.trimmed(), QStringLiteral("Playlist"));
    // Settings reach the disk a moment after the change.
    QTRY_COMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("RepeatOne")), QStringLiteral("0"));
}

void TestPlayerctl::statusFollowsToTheEndOfTheList() {
    TestWorld world(timed());
    const QString list = makeList(world, {"a.wav", "b.wav"}, 1);
    QVERIFY(!list.isEmpty());
    // Following from before the player exists: it appears, plays and rests.
    StatusFollower follower;
    QVERIFY(follower.started());
    Player player(world, {list});
    QTRY_VERIFY(follower.lines.contains(QStringLiteral("Playing")));
    QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("b.wav"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Stopped"), 10000);
    QTRY_COMPARE(follower.last(), QStringLiteral("Stopped"));
    QTRY_COMPARE(caption(world), QStringLiteral("Zendrel"));
    // It rests on the last item; play runs it again.
    QCOMPARE(zendrel({"play"}).exitCode, 0);
    QTRY_COMPARE(follower.last(), QStringLiteral("Playing"));
    QCOMPARE(title(), QStringLiteral("b.wav"));
}

// A stream's URL on the first start and on a later one plays as it stands (the
// local server is asked for it), is named by its last path part, and a file
// URL with spaces and escapes is its file.
void TestPlayerctl::urlsFromTheCommandLine() {
    TestWorld world(timed());
    QVERIFY(!TestMedia::makeWav(world.files() + QStringLiteral("/first clip.wav"), 30).isEmpty());
    QVERIFY(!TestMedia::makeWav(world.files() + QStringLiteral("/second.wav"), 30).isEmpty());
    const QString local = TestMedia::makeWav(world.files() + QStringLiteral("/x y #1 ü.wav"), 30);
    LocalHttpServer server(world.files());
    QVERIFY2(server.isRunning(), "python3 -m http.server did not start");
    const QString first = server.url(QStringLiteral("first%20clip.wav"));
    Player player(world, {first});
    QVERIFY(PlayerProcess::waitUntilRunning(world, player.process.get()));
    QTRY_VERIFY(players().contains(QStringLiteral("zendrel")));
    QTRY_COMPARE(status(), QStringLiteral("Playing"));
    QCOMPARE(title(), QStringLiteral("first clip.wav"));
    QCOMPARE(zendrel({"metadata", "xesam:url"}).output, first);
    QTRY_COMPARE(caption(world), QStringLiteral("first clip.wav - Zendrel"));
    QTRY_VERIFY(server.requests().contains(QStringLiteral("GET /first%20clip.wav HTTP/1.1")));
    // The player writes its settings a moment later, off its GUI thread.
    QTRY_COMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")), first);

    const auto later = [&](const QString &argument) {
        QProcess process;
        process.setProcessEnvironment(PlayerProcess::environment(world));
        process.start(PlayerProcess::binary(), {argument});
        return process.waitForFinished(15000) && process.exitCode() == 0;
    };
    const QString second = server.url(QStringLiteral("second.wav"));
    QVERIFY(later(second));
    QTRY_COMPARE(title(), QStringLiteral("second.wav"));
    QTRY_COMPARE(status(), QStringLiteral("Playing"));
    QTRY_VERIFY(server.requests().contains(QStringLiteral("GET /second.wav HTTP/1.1")));

    QVERIFY(later(QStringLiteral("file://") + QUrl::toPercentEncoding(local, "/")));
    QTRY_COMPARE(title(), QStringLiteral("x y #1 ü.wav"));
    QTRY_COMPARE(status(), QStringLiteral("Playing"));
    QTRY_COMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")), local);

    // And through MPRIS OpenUri.
    QCOMPARE(zendrel({"open", first}).exitCode, 0);
    QTRY_COMPARE(title(), QStringLiteral("first clip.wav"));
    QTRY_COMPARE(status(), QStringLiteral("Playing"));
}

void TestPlayerctl::resumesAcrossATermAndARestart_data() {
    QTest::addColumn<QString>("before"); // what stands at the positions file at first
    QTest::addColumn<QString>("way");    // how the first run ends
    QTest::newRow("nothing") << ""
                             << "term";
    QTest::newRow("a damaged file") << "damaged"
                                    << "term";
    QTest::newRow("a huge file") << "huge"
                                 << "term";
    QTest::newRow("a FIFO") << "fifo"
                            << "term";
    QTest::newRow("ended by MPRIS Quit") << ""
                                         << "quit";
    QTest::newRow("ended by Alt+F4 under a window manager") << ""
                                                            << "close";
}

// Six minutes left at 3:20 by SIGTERM (or any other way out) open there again
// at the next start; a later start's file leaves it where it then stands. A
// positions file that is damaged, huge or a FIFO costs nothing but the positions.
void TestPlayerctl::resumesAcrossATermAndARestart() {
    QFETCH(QString, before);
    QFETCH(QString, way);
    // The close button is the window manager's: a desktop of its own for that row.
    const QByteArray display = qgetenv("DISPLAY");
    const auto restoreDisplay = qScopeGuard([&] { qputenv("DISPLAY", display); });
    std::unique_ptr<PrivateDesktop> desktop;
    if (way == QLatin1String("close")) {
        desktop = std::make_unique<PrivateDesktop>();
        if (!desktop->isValid())
            QSKIP(qPrintable(QStringLiteral("no desktop of our own: ") + desktop->why()));
    }
    TestWorld world(timed());
    const QString film = TestMedia::makeWav(world.files() + QStringLiteral("/film.wav"), 360, 440, 4000);
    const QString other = TestMedia::makeWav(world.files() + QStringLiteral("/other.wav"), 20);
    QVERIFY(!film.isEmpty() && !other.isEmpty());
    const QString positionsFile = ResumePositions::DefaultPath();
    QVERIFY(positionsFile.startsWith(world.root()));
    QVERIFY(QDir().mkpath(QFileInfo(positionsFile).path()));
    if (before == QLatin1String("damaged"))
        TestMedia::makeFile(positionsFile, "\x01\x02 not positions\n");
    else if (before == QLatin1String("huge"))
        TestMedia::makeFile(positionsFile, QByteArray(ResumePositions::MaxFileBytes + 1, '\n'));
    else if (before == QLatin1String("fifo"))
        QVERIFY(!SpecialFiles::makeFifo(positionsFile).isEmpty());
    const auto position = [] { return zendrel({"position"}).output.toDouble(); };
    {
        Player player(world, {film}, !desktop);
        QVERIFY(PlayerProcess::waitUntilRunning(world, player.process.get()));
        QTRY_VERIFY(players().contains(QStringLiteral("zendrel")));
        QTRY_COMPARE(status(), QStringLiteral("Playing"));
        QVERIFY(position() < 30); // nothing to resume yet
        QCOMPARE(zendrel({"position", "200"}).exitCode, 0);
        QTRY_VERIFY(qAbs(position() - 200) < 2);
        if (way == QLatin1String("term")) {
            QVERIFY(PlayerProcess::stop(player.process.get()));
        } else {
            if (way == QLatin1String("quit")) {
                QCOMPARE(callQuit(m_bus->address()).type(), QDBusMessage::ReplyMessage);
            } else {
                // As a user presses it: the window manager asks the focused window to close.
                const auto window = DesktopTools::run(
                    QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--name", "film.wav - Zendrel"});
                QVERIFY2(window.exitCode == 0, qPrintable(window.output));
                const QString id = window.output.section(QLatin1Char('\n'), 0, 0).trimmed();
                QCOMPARE(DesktopTools::run(QStringLiteral("xdotool"), {"windowactivate", "--sync", id}).exitCode, 0);
                QCOMPARE(DesktopTools::run(QStringLiteral("xdotool"), {"key", "alt+F4"}).exitCode, 0);
            }
            QVERIFY(player.process->waitForFinished(10000));
        }
        QCOMPARE(player.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.process->exitCode(), 0);
    }
    QVERIFY(QFileInfo(positionsFile).isFile());
    const double kept = ResumePositions().position(film);
    QVERIFY2(kept >= 200 && kept < 205, qPrintable(QString::number(kept)));
    {
        Player player(world, {film});
        QVERIFY(PlayerProcess::waitUntilRunning(world, player.process.get()));
        QTRY_VERIFY(players().contains(QStringLiteral("zendrel")));
        QTRY_COMPARE(status(), QStringLiteral("Playing"));
        QTRY_VERIFY(position() >= kept);
        QVERIFY(position() < kept + 5);
        // A later start's file: the film is left where it stands now.
        QCOMPARE(zendrel({"position", "250"}).exitCode, 0);
        QTRY_VERIFY(qAbs(position() - 250) < 2);
        QProcess later;
        later.setProcessEnvironment(PlayerProcess::environment(world));
        later.start(PlayerProcess::binary(), {other});
        QVERIFY(later.waitForFinished(15000));
        QTRY_COMPARE(title(), QStringLiteral("other.wav"));
        const double left = ResumePositions().position(film);
        QVERIFY2(left >= 250 && left < 255, qPrintable(QString::number(left)));
    }
}

void TestPlayerctl::opensFileUris() {
    TestWorld world(timed());
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/x y ü.wav"), 20);
    QVERIFY(!wav.isEmpty());
    Player player(world, {});
    QVERIFY(PlayerProcess::waitUntilRunning(world, player.process.get()));
    QTRY_VERIFY(players().contains(QStringLiteral("zendrel")));
    QCOMPARE(status(), QStringLiteral("Stopped"));

    QCOMPARE(zendrel({"open", QUrl::fromLocalFile(wav).toString(QUrl::FullyEncoded)}).exitCode, 0);
    QTRY_COMPARE(status(), QStringLiteral("Playing"));
    QCOMPARE(title(), QStringLiteral("x y ü.wav"));
    QTRY_COMPARE(caption(world), QStringLiteral("x y ü.wav - Zendrel"));
    QCOMPARE(zendrel({"metadata", "xesam:url"}).output, QUrl::fromLocalFile(wav).toString(QUrl::FullyEncoded));

    // A scheme that is not streamed is refused and changes nothing.
    QVERIFY(zendrel({"open", "nosuch://example.com/other.wav"}).exitCode != 0);
    QCOMPARE(title(), QStringLiteral("x y ü.wav"));
    QCOMPARE(status(), QStringLiteral("Playing"));
}

void TestPlayerctl::secondPlayerTakesAnInstanceName() {
    // Two users' worlds on one bus: each is a first instance, the second gets an instance name.
    auto firstWorld = std::make_unique<TestWorld>();
    Player first(*firstWorld, {});
    QVERIFY(PlayerProcess::waitUntilRunning(*firstWorld, first.process.get()));
    QTRY_COMPARE(players(), QStringList{"zendrel"});
    TestWorld secondWorld;
    Player second(secondWorld, {});
    QVERIFY(PlayerProcess::waitUntilRunning(secondWorld, second.process.get()));
    const QString instance = QStringLiteral("zendrel.instance%1").arg(second.process->processId());
    QTRY_COMPARE(players(), (QStringList{"zendrel", instance}));
}

void TestPlayerctl::quitEndsTheProgram() {
    TestWorld world;
    Player player(world, {});
    QVERIFY(PlayerProcess::waitUntilRunning(world, player.process.get()));
    QTRY_VERIFY(players().contains(QStringLiteral("zendrel")));
    QCOMPARE(callQuit(m_bus->address()).type(), QDBusMessage::ReplyMessage);
    QDBusConnection bus = QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("quit"));
    // Exit, as from the tray menu: the program ends normally and leaves the bus.
    QVERIFY(player.process->waitForFinished(10000));
    QCOMPARE(player.process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.process->exitCode(), 0);
    QTRY_VERIFY(!bus.interface()->isServiceRegistered(QStringLiteral("org.mpris.MediaPlayer2.zendrel")).value());
    QDBusConnection::disconnectFromBus(QStringLiteral("quit"));
}

void TestPlayerctl::runsWithoutASessionBus_data() {
    QTest::addColumn<bool>("unset");
    QTest::newRow("the bus cannot be reached") << false;
    QTest::newRow("no bus address and no display") << true;
}

void TestPlayerctl::runsWithoutASessionBus() {
    QFETCH(bool, unset);
    TestWorld world(timed());
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/a.wav"), 20);
    const QByteArray display = qgetenv("DISPLAY");
    if (unset) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY"); // or libdbus would launch a bus for the display
    } else {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(world.root()) + "/no-bus");
    }
    Player player(world, {wav});
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    // No error box, no hang: it starts, plays and ends as usual.
    QVERIFY(PlayerProcess::waitUntilRunning(world, player.process.get()));
    QTRY_COMPARE(caption(world), QStringLiteral("a.wav - Zendrel"));
    QVERIFY(PlayerProcess::stop(player.process.get()));
    QCOMPARE(player.process->exitCode(), 0);
}

QTEST_MAIN(TestPlayerctl)
#include "tst_playerctl.moc"

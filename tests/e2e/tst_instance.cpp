// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString recent0(const TestWorld &world) {
    return world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0"));
}

// Runs a later start to its end; returns its exit code, or -1 when it did not end in time.
int runLaterStart(const TestWorld &world, const QStringList &arguments, const QString &cwd = QString(),
                  int timeoutMs = 20000) {
    std::unique_ptr<QProcess> later(PlayerProcess::start(world, arguments, cwd));
    if (!later->waitForFinished(timeoutMs)) {
        later->kill();
        later->waitForFinished();
        return -1;
    }
    return later->exitStatus() == QProcess::NormalExit ? later->exitCode() : -1;
}

// A later start's exit code (-1 when it did not end in time) and what it said on stderr.
struct Said {
    int code = -1;
    QString stderrText;
};
Said laterStartSaying(const QProcessEnvironment &environment, const QStringList &arguments, const QString &cwd) {
    QProcess later;
    later.setProcessEnvironment(environment);
    later.setWorkingDirectory(cwd);
    later.setStandardInputFile(QProcess::nullDevice());
    later.start(PlayerProcess::binary(), arguments);
    if (!later.waitForFinished(30000)) {
        later.kill();
        later.waitForFinished();
        return {};
    }
    return {later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1,
            QString::fromLocal8Bit(later.readAllStandardError())};
}
Said laterStartSaying(const TestWorld &world, const QStringList &arguments) {
    return laterStartSaying(PlayerProcess::environment(world), arguments, world.files());
}

// A first instance whose stderr the test reads.
std::unique_ptr<QProcess> startReading(const QProcessEnvironment &environment, const TestWorld &world,
                                       const QStringList &arguments = {}) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(world.files());
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(PlayerProcess::binary(), arguments);
    return process;
}

// The player module's file name, as the launcher looks for it.
QString playerModuleName() {
    return QFileInfo(qEnvironmentVariable("ZENDREL_PLAYER_MODULE")).fileName();
}

} // namespace

class TestInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void laterStartHandsOver();
    void arrivesExactly_data();
    void arrivesExactly();
    void relativePathFromAnotherFolder();
    void laterStartWithoutArgumentsOpensNothing();
    void severalArgumentsPlayAsOneList();
    void tenSimultaneousStartsLeaveOneInstance();
    void killedInstanceNeedsNoCleanup();
    void socketIsOwnerOnly();
    void errorBoxThenSigterm();
    void laterStartWhileTheStoreFails();
    void lockThatCannotBeTaken();
    void laterStartThatFails_data();
    void laterStartThatFails();
    void refusedUrlFromALaterStart_data();
    void refusedUrlFromALaterStart();
    void refusedUrlAtTheFirstStart();
    void somethingAtTheSocketPath_data();
    void somethingAtTheSocketPath();
    void runtimeFolderTooLongForASocket_data();
    void runtimeFolderTooLongForASocket();
    void runtimeFolderInAnyState_data();
    void runtimeFolderInAnyState();
    void laterStartFromAnotherDisplay_data();
    void laterStartFromAnotherDisplay();
    void helpAndVersion_data();
    void helpAndVersion();
    void optionLikeFileNames_data();
    void optionLikeFileNames();
    void unusablePlayerModule_data();
    void unusablePlayerModule();
};

void TestInstance::initTestCase() {
    if (!QFileInfo::exists(PlayerProcess::binary()))
        QFAIL("build/zendrel is missing");
}

void TestInstance::laterStartHandsOver() {
    TestWorld world;
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/first.wav"), 0.5);
    std::unique_ptr<QProcess> instance(PlayerProcess::start(world, {}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    // The later start ends once the player has taken the file; it opens it right after.
    QCOMPARE(runLaterStart(world, {wav}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), wav, 10000);
    QCOMPARE(instance->state(), QProcess::Running);
    // SIGTERM ends it as Exit does: the windows are destroyed and store their settings.
    QVERIFY(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize")).isEmpty());
    QVERIFY(PlayerProcess::stop(instance.get()));
    QCOMPARE(instance->exitStatus(), QProcess::NormalExit);
    QCOMPARE(instance->exitCode(), 0);
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize")), QStringLiteral("0"));
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("FullScreen")), QStringLiteral("0"));
}

void TestInstance::arrivesExactly_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("spaces") << "My Songs/a  b c.wav";
    QTest::newRow("double quotes") << "say \"hi\" now.wav";
    QTest::newRow("non-ASCII") << "Überspielung ñ 日本.wav";
    QTest::newRow("leading dash") << "-volume.wav";
    QTest::newRow("dollar and quote") << "$HOME 'x'.wav";
}

void TestInstance::arrivesExactly() {
    QFETCH(QString, name);
    TestWorld world;
    const QString path = TestMedia::makeWav(world.files() + QLatin1Char('/') + name, 0.3);
    QVERIFY(!path.isEmpty());
    std::unique_ptr<QProcess> instance(PlayerProcess::start(world, {}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    QCOMPARE(runLaterStart(world, {path}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), path, 10000);
    // The first instance's own command line takes the same road.
    QVERIFY(PlayerProcess::stop(instance.get()));
    TestWorld second;
    const QString again = TestMedia::makeWav(second.files() + QLatin1Char('/') + name, 0.3);
    std::unique_ptr<QProcess> first(PlayerProcess::start(second, {again}));
    QVERIFY(PlayerProcess::waitUntilRunning(second, first.get()));
    QTRY_COMPARE_WITH_TIMEOUT(recent0(second), again, 10000);
    QVERIFY(PlayerProcess::stop(first.get()));
}

void TestInstance::relativePathFromAnotherFolder() {
    TestWorld world;
    QVERIFY(QDir().mkpath(world.files() + QStringLiteral("/elsewhere")));
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/elsewhere/rel.wav"), 0.3);
    std::unique_ptr<QProcess> instance(PlayerProcess::start(world, {}, world.root()));
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    QCOMPARE(runLaterStart(world, {QStringLiteral("rel.wav")}, world.files() + QStringLiteral("/elsewhere")), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), wav, 10000);
    QVERIFY(PlayerProcess::stop(instance.get()));
}

// It asks the player to come forward (seen from inside in tst_opening) and opens nothing.
void TestInstance::laterStartWithoutArgumentsOpensNothing() {
    TestWorld world;
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/one.wav"), 0.3);
    std::unique_ptr<QProcess> instance(PlayerProcess::start(world, {wav}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), wav, 10000);
    std::unique_ptr<QProcess> later(PlayerProcess::start(world, {}));
    QVERIFY(later->waitForFinished(20000));
    QCOMPARE(later->exitCode(), 0);
    // Taken by the player: nothing about a window not found or not answering.
    QCOMPARE(later->readAllStandardError(), QByteArray());
    QCOMPARE(recent0(world), wav);
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("RecentCount")), QStringLiteral("1"));
    QCOMPARE(instance->state(), QProcess::Running);
    QVERIFY(PlayerProcess::stop(instance.get()));
}

// Several arguments, at the first start and from a later one, play as one
// list in their order: watched through the caption the player stores.
void TestInstance::severalArgumentsPlayAsOneList() {
    TestWorld world({true, false}); // timed null audio: each item lasts its length
    QVERIFY(QDir().mkpath(world.files() + QStringLiteral("/with \"quotes\" here")));
    QStringList paths;
    for (const char *name : {"c.wav", "with \"quotes\" here/a b.wav", "b.wav"})
        paths << TestMedia::makeWav(world.files() + QLatin1Char('/') + QLatin1String(name), 1.2);
    const QStringList expected{"c.wav - Zendrel", "a b.wav - Zendrel", "b.wav - Zendrel"};
    const auto watchCaptions = [&world](QProcess *player, qsizetype items) {
        return PlayerProcess::namedCaptions(world, player, items);
    };

    std::unique_ptr<QProcess> instance(PlayerProcess::start(world, paths));
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    QCOMPARE(watchCaptions(instance.get(), 3), expected);
    QCOMPARE(recent0(world), paths.last());

    // Relative arguments from a later start, in another order.
    QCOMPARE(runLaterStart(world, {QStringLiteral("b.wav"), QStringLiteral("c.wav")}, world.files()), 0);
    QCOMPARE(watchCaptions(instance.get(), 2), (QStringList{"b.wav - Zendrel", "c.wav - Zendrel"}));
    QCOMPARE(recent0(world), paths.first());
    QCOMPARE(instance->state(), QProcess::Running);
    QVERIFY(PlayerProcess::stop(instance.get()));
}

void TestInstance::tenSimultaneousStartsLeaveOneInstance() {
    TestWorld world;
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 10; ++i)
        starts.emplace_back(PlayerProcess::start(world, {}));
    // Later starts without a command line end at once; the instance stays.
    const auto running = [&] {
        int count = 0;
        for (const auto &p : starts)
            count += p->state() != QProcess::NotRunning ? 1 : 0;
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(running(), 1, 15000);
    for (const auto &p : starts) {
        if (p->state() == QProcess::NotRunning)
            QCOMPARE(p->exitCode(), 0);
    }
    // A second instance would never end by itself, so one left running is the only instance.
    for (const auto &p : starts) {
        if (p->state() != QProcess::NotRunning)
            QVERIFY(PlayerProcess::waitUntilRunning(world, p.get()));
    }
    for (const auto &p : starts)
        QVERIFY(PlayerProcess::stop(p.get()));
}

void TestInstance::killedInstanceNeedsNoCleanup() {
    TestWorld world;
    std::unique_ptr<QProcess> instance(PlayerProcess::start(world, {}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    instance->kill();
    QVERIFY(instance->waitForFinished(5000));
    // Lock file and socket are left behind; the next start still becomes the instance.
    std::unique_ptr<QProcess> next(PlayerProcess::start(world, {}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, next.get()));
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/after.wav"), 0.3);
    QCOMPARE(runLaterStart(world, {wav}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), wav, 10000);
    QVERIFY(PlayerProcess::stop(next.get()));
}

void TestInstance::socketIsOwnerOnly() {
    TestWorld world;
    std::unique_ptr<QProcess> instance(PlayerProcess::start(world, {}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    const QFileDevice::Permissions permissions = QFileInfo(PlayerProcess::socketPath(world)).permissions();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(permissions & others, QFileDevice::Permissions());

    // Another user cannot hand anything over, even with the folder opened up to it.
    if (QFileInfo(world.root()).ownerId() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        QVERIFY(PlayerProcess::stop(instance.get()));
        QSKIP("needs root and setpriv to act as another user");
    }
    QFile::setPermissions(world.root(), QFileDevice::Permissions(0x7755));
    QFile::setPermissions(world.runtimeDir(), QFileDevice::Permissions(0x7755));
    QProcess intruder;
    intruder.start(QStringLiteral("setpriv"),
                   {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                    QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                    QStringLiteral("import socket,sys\ns=socket.socket(socket.AF_UNIX)\ntry:\n s.connect(sys.argv[1])\n"
                                   "except PermissionError:\n sys.exit(13)\nsys.exit(0)"),
                    PlayerProcess::socketPath(world)});
    QVERIFY(intruder.waitForFinished(15000));
    QCOMPARE(intruder.exitCode(), 13); // refused by the socket's mode
    QCOMPARE(instance->state(), QProcess::Running);
    QVERIFY(PlayerProcess::stop(instance.get()));
}

void TestInstance::errorBoxThenSigterm() {
    TestWorld world;
    std::unique_ptr<QProcess> instance = startReading(PlayerProcess::environment(world), world);
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    // Each list is missing: the player shows an error box that nobody closes. The
    // later starts are answered at once all the same, and their boxes wait their turn.
    for (const QString &name : {QStringLiteral("gone.m3u"), QStringLiteral("also-gone.m3u")}) {
        const Said said = laterStartSaying(world, {world.files() + QLatin1Char('/') + name});
        QCOMPARE(said.code, 0);
        QCOMPARE(said.stderrText, QString());
    }
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/waits.wav"), 0.3);
    const Said said = laterStartSaying(world, {wav});
    QCOMPARE(said.code, 0);
    QCOMPARE(said.stderrText, QString());
    // SIGTERM with the box up ends it as Exit does, and names what it took and did not open.
    QVERIFY(PlayerProcess::stop(instance.get()));
    QCOMPARE(instance->exitStatus(), QProcess::NormalExit);
    QCOMPARE(instance->exitCode(), 0);
    const QStringList told = QString::fromLocal8Bit(instance->readAllStandardError()).split(QLatin1Char('\n'));
    QCOMPARE(told.filter(QRegularExpression(QStringLiteral("^zendrel: "))).join(QLatin1Char('\n')) + QLatin1Char('\n'),
             QStringLiteral("zendrel: ending with 2 accepted request(s) not opened:\n"
                            "zendrel:   %1/also-gone.m3u\n"
                            "zendrel:   %2\n")
                 .arg(world.files(), wav));
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize")), QStringLiteral("0"));
}

void TestInstance::laterStartWhileTheStoreFails() {
    TestWorld world({true, false}); // real-time playback, so a medium keeps its caption
    const QString first = TestMedia::makeWav(world.files() + QStringLiteral("/first.wav"), 30);
    const QString second = TestMedia::makeWav(world.files() + QStringLiteral("/second.wav"), 30);
    std::unique_ptr<QProcess> instance(PlayerProcess::start(world, {}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    QCOMPARE(runLaterStart(world, {first}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")),
                              QStringLiteral("first.wav - Zendrel"), 10000);
    // A folder where the settings file belongs: the store takes nothing, and reads give the default caption.
    QVERIFY(QFile::remove(world.settingsPath()));
    QVERIFY(QDir().mkdir(world.settingsPath()));
    const Said said = laterStartSaying(world, {second});
    QCOMPARE(said.stderrText, QString());
    QCOMPARE(said.code, 0);
    // Once the store takes values again, the caption shows the file was taken.
    QVERIFY(QDir().rmdir(world.settingsPath()));
    QTRY_COMPARE_WITH_TIMEOUT(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")),
                              QStringLiteral("second.wav - Zendrel"), 10000);
    QVERIFY(PlayerProcess::stop(instance.get()));
}

void TestInstance::lockThatCannotBeTaken() {
    TestWorld world;
    QVERIFY(QDir().mkdir(world.runtimeDir() + QStringLiteral("/ZendrelOrvanta.lock")));
    for (const QStringList &arguments : {QStringList{}, QStringList{QStringLiteral("/m/a.wav")}}) {
        const Said said = laterStartSaying(world, arguments);
        QVERIFY2(said.code > 0, qPrintable(QString::number(said.code)));
        QVERIFY2(said.stderrText.startsWith(QStringLiteral("zendrel: cannot take the instance lock ")) &&
                     said.stderrText.count(QLatin1Char('\n')) == 1 && said.stderrText.endsWith(QLatin1Char('\n')),
                 qPrintable(said.stderrText));
    }
}

void TestInstance::laterStartThatFails_data() {
    QTest::addColumn<QByteArray>("reply"); // what the running side answers; empty: nothing listens
    QTest::addColumn<QString>("said");
    QTest::newRow("caption not matched") << QByteArray("M")
                                         << "zendrel: no running Zendrel window matched its stored caption\n";
    QTest::newRow("busy") << QByteArray("B")
                          << "zendrel: the running Zendrel is busy: too many requests wait to be opened; try again "
                             "later\n";
    QTest::newRow("refused") << QByteArray("R") << "zendrel: the running Zendrel refused the request\n";
    QTest::newRow("nothing listens") << QByteArray() << "zendrel: the running Zendrel does not listen for hand-offs\n";
}

// The files did not reach the player: the later start says why and exits 1, so a file manager or a script can tell.
void TestInstance::laterStartThatFails() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, said);
    TestWorld world;
    // The instance lock held here: the start is a later one, and this test answers for the player.
    InstanceLock lock(QStringLiteral("ZendrelOrvanta"));
    QCOMPARE(lock.tryAcquire(), InstanceLock::Result::Acquired);
    QLocalServer running;
    if (!reply.isEmpty()) {
        QVERIFY(running.listen(PlayerProcess::socketPath(world)));
        connect(&running, &QLocalServer::newConnection, this, [&running, reply] {
            while (QLocalSocket *socket = running.nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, socket, [socket, reply] {
                    socket->readAll();
                    socket->write(reply);
                    socket->disconnectFromServer();
                });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QProcess later;
    later.setProcessEnvironment(PlayerProcess::environment(world));
    later.setWorkingDirectory(world.files());
    later.start(PlayerProcess::binary(), {world.files() + QStringLiteral("/a.wav")});
    QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 30000);
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(later.readAllStandardError()), said);
    QCOMPARE(later.exitCode(), 1);
}

void TestInstance::refusedUrlFromALaterStart_data() {
    QTest::addColumn<QString>("url"); // %files: the world's files folder, %port: a free port
    QTest::addColumn<QString>("reason");
    QTest::newRow("a descriptor") << "fd://0"
                                  << "fd URLs are not played";
    QTest::newRow("an edit list of our files") << "edl://%files/a.wav"
                                               << "edl URLs are not played";
    QTest::newRow("a scheme without slashes") << "javascript:alert(1)"
                                              << "javascript URLs are not played";
    QTest::newRow("a file of another computer") << "file://otherhost/%files/a.wav"
                                                << "another computer (otherhost)";
    // Against no folder: the running player's is not the caller's.
    QTest::newRow("a relative file URL") << "file:a.wav"
                                         << "names a full path";
    // Decoded, the NUL would split it into two items, the second one played.
    QTest::newRow("a decoded NUL") << "file://%files/a.wav%00/%files/secret.wav"
                                   << "it holds a NUL character";
    QTest::newRow("a socket that would listen") << "tcp://127.0.0.1:%port?listen=1"
                                                << "tcp URLs are not played";
}

// Refused with its reason and exit 1; the player refuses it too (in its
// panel), keeps it out of the recent list and takes the next start's file.
void TestInstance::refusedUrlFromALaterStart() {
    QFETCH(QString, url);
    QFETCH(QString, reason);
    TestWorld world;
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/a.wav"), 0.3);
    TestMedia::makeWav(world.files() + QStringLiteral("/secret.wav"), 0.3);
    quint16 port = 0;
    {
        QTcpServer free;
        QVERIFY(free.listen(QHostAddress::LocalHost));
        port = free.serverPort();
    }
    url.replace(QStringLiteral("%files"), world.files()).replace(QStringLiteral("%port"), QString::number(port));
    std::unique_ptr<QProcess> instance(PlayerProcess::start(world, {}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    const Said said = laterStartSaying(world, {url}); // in the files folder, where a.wav is
    QCOMPARE(said.code, 1);
    QVERIFY2(said.stderrText.startsWith(QStringLiteral("zendrel: cannot open \"") + url + QStringLiteral("\": ")) &&
                 said.stderrText.contains(reason) && said.stderrText.count(QLatin1Char('\n')) == 1,
             qPrintable(said.stderrText));
    const QString later = TestMedia::makeWav(world.files() + QStringLiteral("/later.wav"), 0.3);
    QCOMPARE(runLaterStart(world, {later}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), later, 10000);
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("RecentCount")), QStringLiteral("1"));
    QTcpServer nobodyElse; // binds only if the engine does not hold the port
    QVERIFY2(nobodyElse.listen(QHostAddress::LocalHost, port), "the player took the port");
    QCOMPARE(instance->state(), QProcess::Running);
    QVERIFY(PlayerProcess::stop(instance.get()));
}

// The first start says it too, and opens the rest.
void TestInstance::refusedUrlAtTheFirstStart() {
    TestWorld world;
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/a.wav"), 0.3);
    std::unique_ptr<QProcess> instance = startReading(PlayerProcess::environment(world), world, {"fd://0", wav});
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), wav, 10000);
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("RecentCount")), QStringLiteral("1"));
    QVERIFY(PlayerProcess::stop(instance.get()));
    const QString told = QString::fromLocal8Bit(instance->readAllStandardError());
    QVERIFY2(told.contains(QStringLiteral("zendrel: cannot open \"fd://0\": fd URLs are not played; Zendrel plays "
                                          "http, https, ftp, rtsp")),
             qPrintable(told));
}

void TestInstance::somethingAtTheSocketPath_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("empty folder") << "folder" << true;
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("FIFO") << "fifo" << true;
    QTest::newRow("dangling link") << "link" << true;
    QTest::newRow("folder with a file in it") << "full folder" << false;
}

void TestInstance::somethingAtTheSocketPath() {
    QFETCH(QString, what);
    QFETCH(bool, replaced);
    TestWorld world;
    const QString socket = PlayerProcess::socketPath(world);
    if (what == QLatin1String("folder") || what == QLatin1String("full folder"))
        QVERIFY(QDir().mkdir(socket));
    if (what == QLatin1String("full folder"))
        QVERIFY(!TestMedia::makeFile(socket + QStringLiteral("/keep"), "mine").isEmpty());
    if (what == QLatin1String("file"))
        QVERIFY(!TestMedia::makeFile(socket, "x").isEmpty());
    if (what == QLatin1String("fifo"))
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {socket}), 0);
    if (what == QLatin1String("link"))
        QVERIFY(QFile::link(world.root() + QStringLiteral("/nowhere"), socket));

    std::unique_ptr<QProcess> instance = startReading(PlayerProcess::environment(world), world);
    if (replaced) {
        QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
        const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/through.wav"), 0.3);
        const Said said = laterStartSaying(world, {wav});
        QCOMPARE(said.stderrText, QString());
        QTRY_COMPARE_WITH_TIMEOUT(recent0(world), wav, 10000);
        QVERIFY(PlayerProcess::stop(instance.get()));
        QVERIFY(!QString::fromLocal8Bit(instance->readAllStandardError()).contains(QStringLiteral("zendrel:")));
    } else {
        // Not ours to throw away: the player runs, says why later starts cannot reach it, and leaves it be.
        QTRY_VERIFY_WITH_TIMEOUT(!world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")).isEmpty(),
                                 15000);
        QCOMPARE(instance->state(), QProcess::Running);
        QVERIFY(PlayerProcess::stop(instance.get()));
        const QString said = QString::fromLocal8Bit(instance->readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("zendrel: cannot listen for later starts: ") + socket +
                               QStringLiteral(" is a folder that is not empty\n")),
                 qPrintable(said));
        QVERIFY(QFileInfo::exists(socket + QStringLiteral("/keep")));
    }
}

void TestInstance::runtimeFolderTooLongForASocket_data() {
    QTest::addColumn<bool>("squatted");
    QTest::newRow("long path") << false;
    // Another user made every short folder under /tmp the socket could have gone to, open to all.
    QTest::newRow("long path, short folders taken by another user") << true;
}

void TestInstance::runtimeFolderTooLongForASocket() {
    QFETCH(bool, squatted);
    TestWorld world;
    QString runtime = world.root() + QStringLiteral("/run-");
    runtime += QString(229 - runtime.size(), QLatin1Char('r'));
    QCOMPARE(runtime.size(), 229);
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QProcessEnvironment environment = PlayerProcess::environment(world);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const uint uid = QFileInfo(world.root()).ownerId();
    QStringList planted;
    if (squatted) {
        if (uid != 0)
            QSKIP("needs root to act as another user");
        const QString base = QStringLiteral("/tmp/zendrel-%1-s").arg(uid);
        for (int i = 0; i < 8; ++i) {
            const QString folder = i == 0 ? base : base + QString::number(i);
            if (QFileInfo::exists(folder))
                continue; // left by an earlier run: not ours to take away
            QVERIFY(QDir().mkdir(folder));
            planted << folder;
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        }
    }
    const auto removePlanted = qScopeGuard([&planted] {
        for (const QString &folder : std::as_const(planted))
            QDir(folder).removeRecursively();
    });

    std::unique_ptr<QProcess> instance = startReading(environment, world);
    QTRY_VERIFY_WITH_TIMEOUT(!world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")).isEmpty(), 15000);
    QVERIFY(QFileInfo::exists(runtime + QStringLiteral("/ZendrelOrvanta.lock")));
    // The socket is in the runtime folder itself, however long its path.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(runtime + QStringLiteral("/ZendrelCommandLineMessage")).exists(), 10000);
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/long-runtime.wav"), 0.3);
    const Said said = laterStartSaying(environment, {wav}, world.files());
    QCOMPARE(said.stderrText, QString());
    QCOMPARE(said.code, 0);
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), wav, 10000);
    QVERIFY(PlayerProcess::stop(instance.get()));
    QVERIFY(!QString::fromLocal8Bit(instance->readAllStandardError()).contains(QStringLiteral("zendrel:")));
}

void TestInstance::runtimeFolderInAnyState_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("missing") << "missing";
    QTest::newRow("public") << "public";
    QTest::newRow("not ours") << "not ours";
    QTest::newRow("unwritable") << "unwritable";
    QTest::newRow("a file") << "file";
    QTest::newRow("a link to a private folder") << "link";
}

// Whatever $XDG_RUNTIME_DIR names, two starts give one player: the second hands its file over.
void TestInstance::runtimeFolderInAnyState() {
    QFETCH(QString, state);
    TestWorld world;
    const QString runtime = world.root() + QStringLiteral("/xdg-run");
    const QByteArray native = QFile::encodeName(runtime);
    if (state == QLatin1String("public") || state == QLatin1String("not ours") ||
        state == QLatin1String("unwritable")) {
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(::chmod(native.constData(), state == QLatin1String("unwritable") ? 0500 : 0777) == 0);
    }
    if (state == QLatin1String("not ours")) {
        if (::geteuid() != 0)
            QSKIP("needs root to make a folder another user's");
        QVERIFY(::chown(native.constData(), 65534, 65534) == 0);
    }
    if (state == QLatin1String("file"))
        QVERIFY(!TestMedia::makeFile(runtime, "x").isEmpty());
    if (state == QLatin1String("link")) {
        QVERIFY(QDir().mkdir(runtime + QStringLiteral("-target")));
        QVERIFY(QFile::setPermissions(runtime + QStringLiteral("-target"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QFile::link(runtime + QStringLiteral("-target"), runtime));
    }
    const auto modeOf = [&native] {
        struct stat st {};
        return ::lstat(native.constData(), &st) == 0 ? int(st.st_mode) : -1;
    };
    const int modeBefore = modeOf();
    QProcessEnvironment environment = PlayerProcess::environment(world);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The fallback under the world's own temporary folder, away from other tests' players.
    QVERIFY(QDir().mkdir(world.root() + QStringLiteral("/tmp")));
    environment.insert(QStringLiteral("TMPDIR"), world.root() + QStringLiteral("/tmp"));

    std::unique_ptr<QProcess> instance = startReading(environment, world);
    QTRY_VERIFY_WITH_TIMEOUT(!world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")).isEmpty(), 15000);
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/second.wav"), 0.3);
    const Said said = laterStartSaying(environment, {wav}, world.files());
    QCOMPARE(said.stderrText, QString());
    QCOMPARE(said.code, 0);
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), wav, 10000);
    QCOMPARE(instance->state(), QProcess::Running);
    // Neither start created the folder or changed its mode.
    QCOMPARE(modeOf(), modeBefore);
    QVERIFY(PlayerProcess::stop(instance.get()));
    QVERIFY2(!QString::fromLocal8Bit(instance->readAllStandardError()).contains(QStringLiteral("zendrel:")),
             "the player could not listen");
    ::chmod(native.constData(), 0700); // so the world can be cleared
}

// File names that look like the toolkit's options are files like any other.
void TestInstance::optionLikeFileNames_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected"); // the captions, in order
    QTest::newRow("-platform x.wav") << QStringList{"-platform", "x.wav"}
                                     << QStringList{"-platform - Zendrel", "x.wav - Zendrel"};
    QTest::newRow("-reverse") << QStringList{"-reverse"} << QStringList{"-reverse - Zendrel"};
    QTest::newRow("-- first") << QStringList{"--", "-style", "x.wav"}
                              << QStringList{"-style - Zendrel", "x.wav - Zendrel"};
    // Only a lone "--help" asks for the usage: these open files of that name.
    QTest::newRow("-- --help") << QStringList{"--", "--help"} << QStringList{"--help - Zendrel"};
    QTest::newRow("./--help") << QStringList{"./--version"} << QStringList{"--version - Zendrel"};
    QTest::newRow("--help beside a file")
        << QStringList{"--help", "x.wav"} << QStringList{"--help - Zendrel", "x.wav - Zendrel"};
}

void TestInstance::laterStartFromAnotherDisplay_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("says");
    QTest::newRow("the player's own display: nothing to say") << ":77" << QString();
    QTest::newRow("another X display") << ":78"
                                       << "zendrel: handed over to the player already running for this user, "
                                          "on X display :77\n";
}

// One player per user holds across displays; a start on another one is told where its file went.
void TestInstance::laterStartFromAnotherDisplay() {
    QFETCH(QString, display);
    QFETCH(QString, says);
    TestWorld world;
    QProcessEnvironment environment = PlayerProcess::environment(world);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":77"));
    std::unique_ptr<QProcess> instance = startReading(environment, world);
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/there.wav"), 0.5);
    environment.insert(QStringLiteral("DISPLAY"), display);
    const Said said = laterStartSaying(environment, {wav}, world.files());
    QCOMPARE(said.code, 0);
    QCOMPARE(said.stderrText, says);
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), wav, 10000);
    QVERIFY(PlayerProcess::stop(instance.get()));
}

void TestInstance::helpAndVersion_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("says");
    QTest::newRow("--help") << "--help"
                            << "Usage: zendrel [path...]\n";
    QTest::newRow("--version") << "--version"
                               << "zendrel 1.0alpha.5\n";
}

// Told on stdout, without a display and without reaching the running player
// (which would take the option for a file and list it among the recent ones).
void TestInstance::helpAndVersion() {
    QFETCH(QString, option);
    QFETCH(QString, says);
    TestWorld world;
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/first.wav"), 0.5);
    std::unique_ptr<QProcess> instance(PlayerProcess::start(world, {wav}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), wav, 10000);
    QProcessEnvironment environment = PlayerProcess::environment(world);
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess asked;
    asked.setProcessEnvironment(environment);
    asked.setWorkingDirectory(world.files());
    asked.start(PlayerProcess::binary(), {option});
    QVERIFY(asked.waitForFinished(20000));
    QCOMPARE(asked.exitStatus(), QProcess::NormalExit);
    QCOMPARE(asked.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(asked.readAllStandardOutput());
    QVERIFY2(out.startsWith(says), qPrintable(out));
    QCOMPARE(QString::fromLocal8Bit(asked.readAllStandardError()), QString());
    // A later start that does reach the player puts its file first: the option never did.
    const QString second = TestMedia::makeWav(world.files() + QStringLiteral("/second.wav"), 0.5);
    QCOMPARE(runLaterStart(world, {second}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recent0(world), second, 10000);
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent1")), wav);
    QVERIFY(PlayerProcess::stop(instance.get()));
}

void TestInstance::optionLikeFileNames() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    TestWorld world({true, false}); // timed null audio: each item lasts its length
    for (const QString &name : arguments) {
        if (name != QLatin1String("--"))
            QVERIFY(!TestMedia::makeWav(world.files() + QLatin1Char('/') + name, 1.2).isEmpty());
    }
    // As a first start, and as a later one.
    std::unique_ptr<QProcess> instance = startReading(PlayerProcess::environment(world), world, arguments);
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    QCOMPARE(PlayerProcess::namedCaptions(world, instance.get(), expected.size()), expected);
    QCOMPARE(laterStartSaying(world, arguments).code, 0);
    QCOMPARE(PlayerProcess::namedCaptions(world, instance.get(), expected.size()), expected);
    QVERIFY(PlayerProcess::stop(instance.get()));
    QCOMPARE(instance->exitCode(), 0);
    // Nothing of the window was mirrored or otherwise changed by an option.
    QVERIFY(!QString::fromLocal8Bit(instance->readAllStandardError()).contains(QStringLiteral("plugin")));
}

void TestInstance::unusablePlayerModule_data() {
    QTest::addColumn<QString>("copyOf");      // a file put where the module belongs, or none
    QTest::addColumn<QByteArray>("contents"); // else written there, unless null
    QTest::addColumn<QString>("reasonHas");
    QTest::newRow("missing") << QString() << QByteArray() << playerModuleName();
    QTest::newRow("not a shared object") << QString() << QByteArray("not a module\n") << playerModuleName();
    QTest::newRow("no entry point") << QLibraryInfo::path(QLibraryInfo::LibrariesPath) +
                                           QStringLiteral("/libQt6Test.so.6")
                                    << QByteArray() << QStringLiteral("zendrel_player_main");
}

void TestInstance::unusablePlayerModule() {
    QFETCH(QString, copyOf);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reasonHas);
    TestWorld world;
    // The launcher alone in a folder of its own, so neither the build tree's module nor an installed one is found.
    const QString folder = world.root() + QStringLiteral("/bin");
    QVERIFY(QDir().mkpath(folder));
    const QString launcher = folder + QStringLiteral("/zendrel");
    QVERIFY(QFile::copy(PlayerProcess::binary(), launcher));
    const QString module = folder + QLatin1Char('/') + playerModuleName();
    if (!copyOf.isEmpty())
        QVERIFY2(QFile::copy(copyOf, module), qPrintable(copyOf));
    else if (!contents.isNull())
        QVERIFY(!TestMedia::makeFile(module, contents).isEmpty());

    QProcess start;
    start.setProcessEnvironment(PlayerProcess::environment(world));
    start.setWorkingDirectory(world.files());
    start.start(launcher, {});
    QVERIFY(start.waitForFinished(20000));
    QCOMPARE(start.exitStatus(), QProcess::NormalExit);
    QVERIFY(start.exitCode() != 0);
    const QString said = QString::fromLocal8Bit(start.readAllStandardError());
    QVERIFY2(said.startsWith(QStringLiteral("zendrel: cannot load the player: ")), qPrintable(said));
    QVERIFY2(said.count(QLatin1Char('\n')) == 1 && said.endsWith(QLatin1Char('\n')), qPrintable(said));
    QVERIFY2(said.contains(reasonHas), qPrintable(said));
    QVERIFY(start.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"

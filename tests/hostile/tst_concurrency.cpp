// SPDX-License-Identifier: GPL-3.0-or-later
// Starts that race each other and clients that misbehave, against real
// processes of build/zendrel: simultaneous first starts leave one instance; a
// burst of later starts ends, each within its bound, with the player alive,
// answering and holding one of their files; hostile hand-off clients neither
// block the player nor keep it from serving the next good one.
#include "handoff/HandOffClient.h"
#include "handoff/HandOffProtocol.h"
#include "tests/support/HandOffWire.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSet>
#include <QTest>
#include <QtEndian>
#include <future>
#include <memory>

using HandOffWire::exchange;
using HandOffWire::field;

namespace {

const QString kSection = QStringLiteral("Zendrel");
// A later start gives up after 2 s without a matching window and 10 s without a reply.
constexpr int kLaterStartBoundMs = 30000;

using Processes = std::vector<std::unique_ptr<QProcess>>;

int running(const Processes &processes) {
    return int(std::count_if(processes.cbegin(), processes.cend(),
                             [](const auto &p) { return p->state() != QProcess::NotRunning; }));
}

QString recent(const TestWorld &world, int index) {
    return world.storedValue(kSection, QStringLiteral("Recent%1").arg(index));
}

// What a later start says on stderr: nothing when it handed over, else one of the client's clear refusals.
bool isClearOutcome(const QString &stderrText) {
    if (stderrText.isEmpty())
        return true;
    for (const auto outcome :
         {HandOffClient::Outcome::NoWindow, HandOffClient::Outcome::Refused, HandOffClient::Outcome::TooLarge,
          HandOffClient::Outcome::Busy, HandOffClient::Outcome::NoReply, HandOffClient::Outcome::NoServer}) {
        if (stderrText == QStringLiteral("zendrel: %1\n").arg(QLatin1String(HandOffClient::Describe(outcome))))
            return true;
    }
    return false;
}

// A later start whose stderr the test reads (PlayerProcess forwards it).
std::unique_ptr<QProcess> startLater(const TestWorld &world, const QStringList &arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(PlayerProcess::environment(world));
    process->setWorkingDirectory(world.files());
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(PlayerProcess::binary(), arguments);
    return process;
}
std::unique_ptr<QProcess> startLater(const TestWorld &world, const QString &file) {
    return startLater(world, QStringList{file});
}

// A client that never stops sending: returns how many bytes went out before the player cut it off.
qint64 endlessStream(const QString &socketPath, qint64 giveUpAfter) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(5000))
        return -1;
    // A valid start, then a first field that claims the most the protocol allows, then bytes without end.
    socket.write(QByteArray("ZHO1\x00\x00\x10\x00\x00", 9));
    const QByteArray chunk(64 * 1024, 'z');
    qint64 sent = 0;
    while (socket.state() == QLocalSocket::ConnectedState && sent < giveUpAfter) {
        socket.write(chunk);
        if (!socket.waitForBytesWritten(5000))
            break;
        sent += chunk.size();
    }
    return sent;
}

} // namespace

class TestConcurrency : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void simultaneousFirstStartsLeaveOneInstance();
    void burstOfLaterStarts();
    void sendersKeepTheirOrder();
    void oversizedRequestSaysSo_data();
    void oversizedRequestSaysSo();
    void hostileClientsDoNotBlock_data();
    void hostileClientsDoNotBlock();

private:
    // Runs a later start with the file: it must hand over, and the player record the file.
    void handOverGoodFile(const TestWorld &world, const QString &name);
};

void TestConcurrency::initTestCase() {
    if (!QFileInfo::exists(PlayerProcess::binary()))
        QFAIL("build/zendrel is missing");
}

void TestConcurrency::simultaneousFirstStartsLeaveOneInstance() {
    const int runs = 20;
    for (int run = 0; run < runs; ++run) {
        TestWorld world;
        Processes starts;
        for (int i = 0; i < 10; ++i)
            starts.emplace_back(PlayerProcess::start(world, {}));
        // Later starts without a command line end at once; a second instance would never end by itself.
        QTRY_COMPARE_WITH_TIMEOUT(running(starts), 1, kLaterStartBoundMs);
        for (const auto &p : starts) {
            if (p->state() == QProcess::NotRunning) {
                QCOMPARE(p->exitStatus(), QProcess::NormalExit);
                QCOMPARE(p->exitCode(), 0);
            } else {
                QVERIFY2(PlayerProcess::waitUntilRunning(world, p.get()),
                         qPrintable(QStringLiteral("run %1").arg(run)));
                QVERIFY(PlayerProcess::stop(p.get()));
                QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            }
        }
    }
    qInfo("%d runs of 10 simultaneous first starts: one instance each time", runs);
}

void TestConcurrency::burstOfLaterStarts() {
    TestWorld world;
    std::unique_ptr<QProcess> player(PlayerProcess::start(world, {}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, player.get()));

    // ZENDREL_BURST=1000 for the full burst; the suite runs a smaller one.
    const int burst =
        qEnvironmentVariableIntValue("ZENDREL_BURST") > 0 ? qEnvironmentVariableIntValue("ZENDREL_BURST") : 200;
    QStringList files;
    for (int i = 0; i < burst; ++i)
        files << TestMedia::makeWav(world.files() + QStringLiteral("/burst%1.wav").arg(i), 0.2, 300 + i % 500);
    QVERIFY(!files.contains(QString()));
    // The player is busy (stopped) while the burst arrives, for longer than a later start looks for its window.
    const QString pid = QString::number(player->processId());
    QCOMPARE(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-STOP"), pid}), 0);
    Processes starts;
    for (const QString &file : std::as_const(files))
        starts.push_back(startLater(world, file));
    const QDeadlineTimer busy(HandOffClient::Bounds{}.findWindowMs + 1000);
    QTRY_VERIFY_WITH_TIMEOUT(busy.hasExpired(), 60000);
    QCOMPARE(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-CONT"), pid}), 0);
    int handedOver = 0;
    QMap<QString, int> refusals;
    for (const auto &p : starts) {
        QVERIFY2(p->waitForFinished(kLaterStartBoundMs), "a later start did not end within its bound");
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        const QString said = QString::fromLocal8Bit(p->readAllStandardError());
        QVERIFY2(isClearOutcome(said), qPrintable(said));
        if (said.isEmpty())
            ++handedOver;
        else
            ++refusals[said.trimmed()];
    }
    qInfo("%d later starts in a burst: %d handed over", burst, handedOver);
    for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
        qInfo("  %d: %s", it.value(), qPrintable(it.key()));
    QCOMPARE(handedOver, burst);

    // Every one is opened, each once: the last fifteen fill the recent list, all of them burst files.
    QCOMPARE(player->state(), QProcess::Running);
    const int expected = qMin(burst, 15);
    QTRY_COMPARE_WITH_TIMEOUT(world.storedValue(kSection, QStringLiteral("RecentCount")).toInt(), expected, 60000);
    // One read of the list: the player may still be opening the rest of the burst.
    QStringList names;
    for (int i = 0; i < expected; ++i)
        names << QStringLiteral("Recent%1").arg(i);
    const QStringList stored = world.storedValues(kSection, names);
    QSet<QString> seen;
    for (const QString &path : stored) {
        QVERIFY2(files.contains(path), qPrintable(path));
        seen.insert(path);
    }
    QCOMPARE(seen.size(), expected);
    // And the next start is served after all of them.
    handOverGoodFile(world, QStringLiteral("after-burst.wav"));
    QVERIFY(PlayerProcess::stop(player.get()));
    QCOMPARE(player->exitStatus(), QProcess::NormalExit);
}

void TestConcurrency::sendersKeepTheirOrder() {
    TestWorld world;
    std::unique_ptr<QProcess> player(PlayerProcess::start(world, {}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, player.get()));
    // Three senders at once, each starting its five one after the other: fifteen entries, the recent list's size.
    const int senders = 3;
    const int each = 5;
    QList<QStringList> sent(senders);
    for (int s = 0; s < senders; ++s) {
        for (int i = 0; i < each; ++i)
            sent[s] << TestMedia::makeWav(world.files() + QStringLiteral("/s%1-%2.wav").arg(s).arg(i), 0.2, 300 + i);
        QVERIFY(!sent[s].contains(QString()));
    }
    std::vector<std::future<QString>> runs;
    for (int s = 0; s < senders; ++s) {
        runs.push_back(std::async(std::launch::async, [&world, files = sent[s]] {
            for (const QString &file : files) {
                const std::unique_ptr<QProcess> later = startLater(world, file);
                if (!later->waitForFinished(kLaterStartBoundMs))
                    return QStringLiteral("%1 did not end").arg(file);
                const QString said = QString::fromLocal8Bit(later->readAllStandardError());
                if (later->exitCode() != 0 || !said.isEmpty())
                    return QStringLiteral("%1: %2").arg(file, said);
            }
            return QString();
        }));
    }
    for (auto &run : runs) {
        QVERIFY(run.wait_for(std::chrono::seconds(120)) == std::future_status::ready);
        const QString failure = run.get();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    QTRY_COMPARE_WITH_TIMEOUT(world.storedValue(kSection, QStringLiteral("RecentCount")).toInt(), senders * each,
                              30000);
    QStringList recentList;
    for (int i = 0; i < senders * each; ++i)
        recentList << recent(world, i);
    // Newest first: each sender's later file stands before its earlier one.
    for (const QStringList &files : std::as_const(sent)) {
        for (int i = 1; i < files.size(); ++i) {
            QVERIFY2(recentList.indexOf(files[i]) >= 0 &&
                         recentList.indexOf(files[i]) < recentList.indexOf(files[i - 1]),
                     qPrintable(recentList.join(QLatin1Char('\n'))));
        }
    }
    QVERIFY(PlayerProcess::stop(player.get()));
}

void TestConcurrency::oversizedRequestSaysSo_data() {
    QTest::addColumn<bool>("playerRuns");
    QTest::addColumn<int>("count");       // arguments
    QTest::addColumn<int>("length");      // bytes of each
    QTest::addColumn<QByteArray>("fill"); // the byte they are made of
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    // A "select all, open" of a large folder: a first start takes it, and so does a later one.
    QTest::newRow("50,000 arguments to a running player") << true << 50000 << 24 << QByteArray("a") << 0 << QString();
    // The system passes 6 MiB of arguments at most, well within the bound (16 MiB); only names that are
    // not UTF-8 (3 bytes each on the wire) pass it. Either start refuses them the same way, and fails.
    const QString over = QStringLiteral("zendrel: the arguments are over 16 MiB; nothing was opened\n");
    QTest::newRow("over the bound, to a running player") << true << 48 << 120 * 1024 << QByteArray("\xe9") << 1 << over;
    QTest::newRow("over the bound, at a first start") << false << 48 << 120 * 1024 << QByteArray("\xe9") << 1 << over;
}

void TestConcurrency::oversizedRequestSaysSo() {
    QFETCH(bool, playerRuns);
    QFETCH(int, count);
    QFETCH(int, length);
    QFETCH(QByteArray, fill);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    TestWorld world;
    std::unique_ptr<QProcess> player;
    if (playerRuns) {
        player.reset(PlayerProcess::start(world, {}));
        QVERIFY(PlayerProcess::waitUntilRunning(world, player.get()));
    }
    // Made by a small program of its own, so the bytes reach the start exactly and the test's own
    // arguments stay small; a larger stack lets a start pass more than the usual 2 MiB.
    const QString script = QStringLiteral("import os,resource,sys\n"
                                          "resource.setrlimit(resource.RLIMIT_STACK,(64<<20,resource.RLIM_INFINITY))\n"
                                          "n,length,fill=int(sys.argv[2]),int(sys.argv[3]),bytes.fromhex(sys.argv[4])\n"
                                          "args=[]\n"
                                          "for i in range(n):\n"
                                          "    name=b'/m/%d-'%i\n"
                                          "    args.append(name+fill*(length-len(name)))\n"
                                          "os.execv(sys.argv[1],[sys.argv[1].encode()]+args)\n");
    QProcess later;
    later.setProcessEnvironment(PlayerProcess::environment(world));
    later.setWorkingDirectory(world.files());
    later.setStandardInputFile(QProcess::nullDevice());
    later.start(QStringLiteral("python3"),
                {QStringLiteral("-c"), script, PlayerProcess::binary(), QString::number(count), QString::number(length),
                 QString::fromLatin1(fill.toHex())});
    QVERIFY(later.waitForFinished(kLaterStartBoundMs));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(later.readAllStandardError()), said);
    QCOMPARE(later.exitCode(), exitCode);
    if (!player)
        return; // and no player was left running
    QCOMPARE(player->state(), QProcess::Running);
    if (exitCode == 0) {
        const QString last = QStringLiteral("/m/%1-").arg(count - 1);
        QTRY_COMPARE_WITH_TIMEOUT(recent(world, 0), last + QString(length - last.size(), QLatin1Char(fill[0])), 30000);
    }
    handOverGoodFile(world, QStringLiteral("after-oversized.wav"));
    QVERIFY(PlayerProcess::stop(player.get()));
}

void TestConcurrency::handOverGoodFile(const TestWorld &world, const QString &name) {
    const QString file = TestMedia::makeWav(world.files() + QLatin1Char('/') + name, 0.2);
    QVERIFY(!file.isEmpty());
    const std::unique_ptr<QProcess> later = startLater(world, file);
    QVERIFY(later->waitForFinished(kLaterStartBoundMs));
    QCOMPARE(QString::fromLocal8Bit(later->readAllStandardError()), QString());
    QCOMPARE(later->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recent(world, 0), file, 10000);
}

void TestConcurrency::hostileClientsDoNotBlock_data() {
    QTest::addColumn<QString>("client");
    QTest::newRow("garbage bytes") << "garbage";
    QTest::newRow("an endless stream") << "endless";
    QTest::newRow("a stalled client that sends nothing") << "silent";
    QTest::newRow("fifty clients stalled half-way") << "stalled";
    QTest::newRow("a request for another window class") << "class";
    QTest::newRow("a request with a caption not its own") << "caption";
}

void TestConcurrency::hostileClientsDoNotBlock() {
    QFETCH(QString, client);
    TestWorld world;
    std::unique_ptr<QProcess> player(PlayerProcess::start(world, {}));
    QVERIFY(PlayerProcess::waitUntilRunning(world, player.get()));
    const QString socketPath = PlayerProcess::socketPath(world);

    if (client == QLatin1String("garbage")) {
        QCOMPARE(exchange(socketPath, QByteArray("GET / HTTP/1.0\r\n\r\n\x00\xff", 20)), 'R');
    } else if (client == QLatin1String("endless")) {
        const qint64 giveUpAfter = 64 << 20;
        auto stream = std::async(std::launch::async, [&] { return endlessStream(socketPath, giveUpAfter); });
        // Served while the stream is being refused.
        handOverGoodFile(world, QStringLiteral("during-stream.wav"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(stream.wait_for(std::chrono::milliseconds(kLaterStartBoundMs)) == std::future_status::ready);
        const qint64 sent = stream.get();
        qInfo("the endless stream was cut off after %lld bytes", sent);
        QVERIFY(sent >= 0);
        QVERIFY2(sent < giveUpAfter, "the player kept reading an endless stream");
    } else if (client == QLatin1String("silent") || client == QLatin1String("stalled")) {
        const int count = client == QLatin1String("silent") ? 1 : 50;
        std::vector<std::unique_ptr<QLocalSocket>> stalled;
        for (int i = 0; i < count; ++i) {
            stalled.push_back(std::make_unique<QLocalSocket>());
            stalled.back()->connectToServer(socketPath);
            QVERIFY(stalled.back()->waitForConnected(5000));
            if (client == QLatin1String("stalled")) {
                stalled.back()->write(QByteArray("ZHO1\x01", 5) + field("TPlayerForm"));
                QVERIFY(stalled.back()->waitForBytesWritten(5000));
            }
        }
        handOverGoodFile(world, QStringLiteral("past-stalled.wav"));
        if (QTest::currentTestFailed())
            return;
        // Served without waiting for the stalled ones, which are still connected ...
        for (const auto &s : stalled)
            QCOMPARE(s->state(), QLocalSocket::ConnectedState);
        // ... until their deadline drops them.
        for (const auto &s : stalled) {
            if (s->state() != QLocalSocket::UnconnectedState)
                QVERIFY(s->waitForDisconnected(3000 + kLaterStartBoundMs));
        }
    } else {
        const QString windowClass =
            client == QLatin1String("class") ? QStringLiteral("QWidget") : QStringLiteral("TPlayerForm");
        const QString caption =
            client == QLatin1String("caption") ? QStringLiteral("Other - Zendrel") : QStringLiteral("Zendrel");
        const QString file = TestMedia::makeWav(world.files() + QStringLiteral("/not-for-us.wav"), 0.2);
        QCOMPARE(exchange(socketPath, HandOffProtocol::encode({windowClass, caption, file, true})), 'M');
        QVERIFY(recent(world, 0) != file);
    }
    handOverGoodFile(world, QStringLiteral("next.wav"));
    QCOMPARE(player->state(), QProcess::Running);
    QVERIFY(PlayerProcess::stop(player.get()));
    QCOMPARE(player->exitStatus(), QProcess::NormalExit);
}

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "handoff/HandOffClient.h"
#include "handoff/HandOffProtocol.h"
#include "handoff/HandOffServer.h"
#include "tests/support/HandOffWire.h"
#include "tests/support/TestWorld.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <future>

using HandOffProtocol::DecodeResult;
using HandOffProtocol::Reply;
using HandOffWire::exchange;
using HandOffWire::field;

namespace {

// A running side that accepts one class and caption and records what it got.
struct Receiver {
    QString caption = QStringLiteral("Zendrel");
    QList<HandOffRequest> received;
    Reply operator()(const HandOffRequest &request) {
        if (request.windowClass != QLatin1String("TPlayerForm") || request.caption != caption)
            return Reply::Mismatch;
        received.append(request);
        return Reply::Opened;
    }
};

template<class F> auto runAsync(F &&work) {
    return std::async(std::launch::async, std::forward<F>(work));
}

template<class T> bool isDone(const std::future<T> &future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

class TestHandOff : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip();
    void decode_data();
    void decode();
    void serverRefusesWhatIsNotARequest_data();
    void serverRefusesWhatIsNotARequest();
    void stalledClientDoesNotBlockTheNext();
    void socketIsOwnerOnly();
    void clientRetriesUntilCaptionMatches();
    void clientEndsWhenThePlayerNeverAnswers();
    void clientTriesAgainUntilThePlayerListens();
    void queueIsBounded_data();
    void queueIsBounded();
};

void TestHandOff::roundTrip() {
    const HandOffRequest request{QStringLiteral("TPlayerForm"), QStringLiteral("a - Zendrel"),
                                 QStringLiteral("/m/ünï \"q\" $x.mp3") + QString(5000, QLatin1Char('p')), true};
    HandOffRequest decoded;
    QCOMPARE(HandOffProtocol::decode(HandOffProtocol::encode(request), decoded), DecodeResult::Complete);
    QCOMPARE(decoded.windowClass, request.windowClass);
    QCOMPARE(decoded.caption, request.caption);
    QCOMPARE(decoded.text, request.text);
    QCOMPARE(decoded.exactPath, true);
}

void TestHandOff::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    const QByteArray good = HandOffProtocol::encode(
        {QStringLiteral("TPlayerForm"), QStringLiteral("Zendrel"), QStringLiteral("/m/a.mp3"), false});
    QTest::newRow("whole") << good << int(DecodeResult::Complete);
    QTest::newRow("empty") << QByteArray() << int(DecodeResult::Incomplete);
    QTest::newRow("cut in a field") << good.left(good.size() - 3) << int(DecodeResult::Incomplete);
    QTest::newRow("garbage") << QByteArray("GET / HTTP/1.0\r\n\r\n") << int(DecodeResult::Malformed);
    QTest::newRow("unknown flag") << QByteArray("ZHO1\x02", 5) + field("a") + field("b") + field("c")
                                  << int(DecodeResult::Malformed);
    QTest::newRow("huge length") << QByteArray("ZHO1\x00\x7f\xff\xff\xff", 9) << int(DecodeResult::Malformed);
    QTest::newRow("not UTF-8") << QByteArray("ZHO1\x00", 5) + field("TPlayerForm") + field("Zendrel") +
                                      field("\xff\xfe")
                               << int(DecodeResult::Malformed);
    QTest::newRow("trailing bytes") << good + "x" << int(DecodeResult::Malformed);
}

void TestHandOff::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    HandOffRequest request;
    QCOMPARE(int(HandOffProtocol::decode(bytes, request)), result);
}

void TestHandOff::serverRefusesWhatIsNotARequest_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<char>("reply");
    QTest::newRow("garbage") << QByteArray("\x00\x01garbage", 9) << 'R';
    QTest::newRow("oversized") << QByteArray("ZHO1\x00", 5) +
                                      field(QByteArray(HandOffProtocol::kMaxRequestBytes + 10, 'a'))
                               << 'R';
    QTest::newRow("other class") << HandOffProtocol::encode({QStringLiteral("QWidget"), QStringLiteral("Zendrel"),
                                                             QStringLiteral("/m/a.mp3"), false})
                                 << 'M';
    QTest::newRow("other caption") << HandOffProtocol::encode({QStringLiteral("TPlayerForm"), QStringLiteral("Other"),
                                                               QStringLiteral("/m/a.mp3"), false})
                                   << 'M';
}

void TestHandOff::serverRefusesWhatIsNotARequest() {
    QFETCH(QByteArray, bytes);
    QFETCH(char, reply);
    TestWorld world;
    Receiver receiver;
    HandOffServer server(std::ref(receiver));
    QVERIFY(server.listen(HandOffServer::DefaultSocketPath()));
    const QString path = server.socketPath();
    auto answer = runAsync([&] { return exchange(path, bytes); });
    QTRY_VERIFY_WITH_TIMEOUT(isDone(answer), 10000);
    QCOMPARE(answer.get(), reply);
    QVERIFY(receiver.received.isEmpty());
    // The next good client is still served.
    const QByteArray good = HandOffProtocol::encode(
        {QStringLiteral("TPlayerForm"), QStringLiteral("Zendrel"), QStringLiteral("/m/a.mp3"), false});
    auto next = runAsync([&] { return exchange(path, good); });
    QTRY_VERIFY_WITH_TIMEOUT(isDone(next), 10000);
    QCOMPARE(next.get(), 'A');
    QCOMPARE(receiver.received.size(), 1);
}

void TestHandOff::stalledClientDoesNotBlockTheNext() {
    TestWorld world;
    Receiver receiver;
    HandOffServer server(std::ref(receiver));
    QVERIFY(server.listen(HandOffServer::DefaultSocketPath()));
    QLocalSocket stalled;
    stalled.connectToServer(server.socketPath());
    QVERIFY(stalled.waitForConnected(2000));
    stalled.write("ZHO1"); // and then nothing
    stalled.flush();
    const QString path = server.socketPath();
    const QByteArray good = HandOffProtocol::encode(
        {QStringLiteral("TPlayerForm"), QStringLiteral("Zendrel"), QStringLiteral("/m/b.mp3"), false});
    auto next = runAsync([&] { return exchange(path, good); });
    QTRY_VERIFY_WITH_TIMEOUT(isDone(next), 5000);
    QCOMPARE(next.get(), 'A');
    // The stalled one is dropped at its deadline.
    QTRY_COMPARE_WITH_TIMEOUT(stalled.state(), QLocalSocket::UnconnectedState, HandOffServer::kClientDeadlineMs + 5000);
}

void TestHandOff::socketIsOwnerOnly() {
    TestWorld world;
    Receiver receiver;
    HandOffServer server(std::ref(receiver));
    QVERIFY(server.listen(HandOffServer::DefaultSocketPath()));
    // A named pipe (Windows) is no file: its access list is the server's own option.
    if (!QFileInfo::exists(server.socketPath()))
        QSKIP("the socket has no file to hold permissions here");
    const QFileDevice::Permissions permissions = QFileInfo(server.socketPath()).permissions();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(permissions & others, QFileDevice::Permissions());
    QVERIFY(permissions & QFileDevice::WriteOwner);
}

void TestHandOff::clientRetriesUntilCaptionMatches() {
    TestWorld world;
    Receiver receiver;
    receiver.caption = QStringLiteral("old - Zendrel");
    HandOffServer server(std::ref(receiver));
    QVERIFY(server.listen(HandOffServer::DefaultSocketPath()));
    std::atomic<int> reads{0};
    const QString path = server.socketPath();
    // The stored caption is stale for the first reads, as while the player is still renaming itself.
    auto outcome = runAsync([&] {
        return HandOffClient::Send(
            path, QStringLiteral("TPlayerForm"),
            [&] { return ++reads < 4 ? QStringLiteral("stale") : QStringLiteral("old - Zendrel"); },
            QStringLiteral("/m/c.mp3"), true);
    });
    QTRY_VERIFY_WITH_TIMEOUT(isDone(outcome), 10000);
    QCOMPARE(outcome.get(), HandOffClient::Outcome::Opened);
    QCOMPARE(receiver.received.size(), 1);
    QCOMPARE(receiver.received.first().text, QStringLiteral("/m/c.mp3"));
    QVERIFY(reads >= 4);

    // With nothing matching, it gives up within its bound instead of hanging.
    auto lost = runAsync([&] {
        return HandOffClient::Send(path, QStringLiteral("TPlayerForm"), [] { return QStringLiteral("never"); },
                                   QStringLiteral("/m/d.mp3"), true, {300, 2000});
    });
    QTRY_VERIFY_WITH_TIMEOUT(isDone(lost), 10000);
    QCOMPARE(lost.get(), HandOffClient::Outcome::NoWindow);
}

void TestHandOff::clientEndsWhenThePlayerNeverAnswers() {
    TestWorld world;
    // A player that takes the request and then hangs.
    QLocalServer silent;
    QVERIFY(silent.listen(HandOffServer::DefaultSocketPath()));
    QList<QLocalSocket *> held;
    connect(&silent, &QLocalServer::newConnection, this, [&] { held.append(silent.nextPendingConnection()); });
    const QString path = silent.fullServerName();
    auto outcome = runAsync([&] {
        return HandOffClient::Send(path, QStringLiteral("TPlayerForm"), [] { return QStringLiteral("Zendrel"); },
                                   QStringLiteral("/m/e.mp3"), true, {300, 800});
    });
    QTRY_VERIFY_WITH_TIMEOUT(isDone(outcome), 10000);
    QCOMPARE(outcome.get(), HandOffClient::Outcome::NoReply);
    QCOMPARE(held.size(), 1);
}

void TestHandOff::clientTriesAgainUntilThePlayerListens() {
    TestWorld world;
    Receiver receiver;
    HandOffServer server(std::ref(receiver));
    const QString path = HandOffServer::DefaultSocketPath();
    std::atomic<int> tries{0};
    // The answer may be slow to come on a loaded machine (under Wine, a named pipe): only the tries are timed here.
    const HandOffClient::Bounds bounds{200, 10000, 20000};
    auto outcome = runAsync([&] {
        return HandOffClient::Send(
            path, QStringLiteral("TPlayerForm"), [&] { return ++tries, QStringLiteral("Zendrel"); },
            QStringLiteral("/m/late.mp3"), true, bounds);
    });
    // Still trying well past the time it looks for a window, as while the player is still starting.
    const QDeadlineTimer pastFindBound(2 * bounds.findWindowMs);
    QTRY_VERIFY_WITH_TIMEOUT(tries >= 3 && pastFindBound.hasExpired(), 10000);
    QVERIFY(!isDone(outcome));
    QVERIFY(server.listen(path));
    QTRY_VERIFY_WITH_TIMEOUT(isDone(outcome), 15000);
    QCOMPARE(outcome.get(), HandOffClient::Outcome::Opened);
    QCOMPARE(receiver.received.size(), 1);
}

void TestHandOff::queueIsBounded_data() {
    QTest::addColumn<int>("textBytes"); // of each request
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("taken"); // at most this many wait, besides the one being opened
    QTest::newRow("many small requests") << 16 << int(HandOffServer::kMaxQueuedRequests) + 20
                                         << int(HandOffServer::kMaxQueuedRequests);
    const int large = 1 << 20;
    QTest::newRow("large requests") << large << int(HandOffServer::kMaxQueuedBytes / large) + 5
                                    << int(HandOffServer::kMaxQueuedBytes / (large + 64));
}

// While one request is being opened (a box is up), the others wait; beyond the bound the answer is "busy".
void TestHandOff::queueIsBounded() {
    QFETCH(int, textBytes);
    QFETCH(int, sent);
    QFETCH(int, taken);
    TestWorld world;
    Receiver receiver;
    const auto request = [textBytes](int i) {
        const QString head = QStringLiteral("/m/%1").arg(i, 5, 10, QLatin1Char('0'));
        return HandOffProtocol::encode({QStringLiteral("TPlayerForm"), QStringLiteral("Zendrel"),
                                        head + QString(textBytes - head.size(), QLatin1Char('x')), true});
    };
    QStringList opened;
    QByteArray answers;
    qsizetype waitingWhileUp = -1;
    QString path;
    HandOffServer *serving = nullptr;
    HandOffServer server(std::ref(receiver), [&](const HandOffRequest &delivered) {
        opened.append(delivered.text.left(8));
        if (opened.size() > 1)
            return;
        // The first one raises a box: its loop runs while the burst arrives.
        auto burst = runAsync([&] {
            QByteArray all;
            for (int i = 1; i <= sent; ++i)
                all.append(exchange(path, request(i)));
            return all;
        });
        const QDeadlineTimer deadline(60000);
        while (!isDone(burst) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        waitingWhileUp = serving->pendingDeliveries();
        answers = burst.get();
    });
    serving = &server;
    QVERIFY(server.listen(HandOffServer::DefaultSocketPath()));
    path = server.socketPath();
    auto first = runAsync([&] { return exchange(path, request(0)); });
    QTRY_VERIFY_WITH_TIMEOUT(isDone(first), 10000);
    QCOMPARE(first.get(), 'A');
    // Once the box is closed, what was taken is opened in order.
    QTRY_VERIFY_WITH_TIMEOUT(opened.size() >= 1 + taken, 70000);
    QCOMPARE(answers, QByteArray(taken, 'A') + QByteArray(sent - taken, 'B'));
    QCOMPARE(waitingWhileUp, qsizetype(taken));
    QCOMPARE(opened.size(), 1 + taken);
    QCOMPARE(opened.last(), QStringLiteral("/m/%1").arg(taken, 5, 10, QLatin1Char('0')).left(8));
    // And the next request is taken again.
    auto again = runAsync([&] { return exchange(path, request(sent + 1)); });
    QTRY_VERIFY_WITH_TIMEOUT(isDone(again), 10000);
    QCOMPARE(again.get(), 'A');
}

QTEST_GUILESS_MAIN(TestHandOff)
#include "tst_handoff.moc"

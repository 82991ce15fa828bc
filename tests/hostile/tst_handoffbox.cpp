// SPDX-License-Identifier: GPL-3.0-or-later
// The running side of the hand-off inside one process, with the player's own
// receiver: an error box that a hand-off raises may stay up for as long as
// the user likes; the later starts are answered meanwhile, and what they send
// waits its turn instead of opening boxes inside the box.
#include "app/PlayerMain.h"
#include "components/WindowMessages.h"
#include "foundation/Application.h"
#include "handoff/CommandLine.h"
#include "handoff/HandOffClient.h"
#include "handoff/HandOffServer.h"
#include "player/ZendrelForm.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <future>

using HandOffClient::Outcome;

namespace {

std::future<Outcome> sendLater(const QString &socketPath, const QString &path) {
    return std::async(std::launch::async, [socketPath, path] {
        return HandOffClient::Send(
            socketPath, QStringLiteral("TPlayerForm"), [] { return QStringLiteral("Zendrel"); }, path, true);
    });
}

bool isDone(const std::future<Outcome> &future) {
    return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Spins a nested loop, as a modal box does, until the condition holds or the cap is reached.
void holdUntil(const std::function<bool()> &condition, int capMs) {
    QEventLoop loop;
    QTimer poll;
    const QDeadlineTimer cap(capMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition() || cap.hasExpired())
            loop.quit();
    });
    poll.start(20);
    loop.exec();
}

} // namespace

class TestHandOffBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void errorBoxOutlivesEveryDeadline();
};

void TestHandOffBox::initTestCase() {
    auto *application = new TApplication(qApp); // lives with the QApplication
    application->SetTitle(QStringLiteral("Zendrel"));
    CommandLineMessage = RegisterWindowMessage(QStringLiteral("ZendrelCommandLineMessage"));
}

void TestHandOffBox::errorBoxOutlivesEveryDeadline() {
    TestWorld world;
    ScriptedDialogs dialogs;
    TPlayerForm form(nullptr, TPlayerForm::Options{true});
    HandOffServer server(acceptHandOff, deliverHandOff);
    QVERIFY(server.listen(HandOffServer::DefaultSocketPath()));
    const QString socketPath = server.socketPath();
    const QString gone = world.files() + QStringLiteral("/gone.m3u");
    const QString alsoGone = world.files() + QStringLiteral("/also-gone.m3u");
    const QString next = TestMedia::makeWav(world.files() + QStringLiteral("/next.wav"), 0.3);
    QVERIFY(!next.isEmpty());

    std::future<Outcome> first = sendLater(socketPath, gone);
    std::future<Outcome> during;
    std::future<Outcome> last;
    dialogs.whileMessageShown = [&] {
        if (during.valid())
            return; // only the first box is kept up
        // Two more later starts while the box is up; it stays up until they are
        // answered and well past the server's deadline for the first one.
        during = sendLater(socketPath, alsoGone);
        holdUntil([&] { return isDone(during); }, 30000); // so the two arrive in this order
        last = sendLater(socketPath, next);
        const QDeadlineTimer pastDeadline(2 * HandOffServer::kClientDeadlineMs);
        holdUntil([&] { return pastDeadline.hasExpired() && isDone(first) && isDone(during) && isDone(last); }, 60000);
    };
    QTRY_VERIFY_WITH_TIMEOUT(dialogs.messages.size() >= 2, 60000);

    QCOMPARE(first.get(), Outcome::Opened);
    QCOMPARE(during.get(), Outcome::Opened);
    QCOMPARE(last.get(), Outcome::Opened);
    // One box after the other, in the order the requests came.
    QCOMPARE(dialogs.deepestMessage, 1);
    QCOMPARE(dialogs.messages.at(0).text, QStringLiteral("Cannot open file %1.").arg(gone));
    QCOMPARE(dialogs.messages.at(1).text, QStringLiteral("Cannot open file %1.").arg(alsoGone));
    // The player lives and takes the file that waited behind the boxes.
    QTRY_COMPARE_WITH_TIMEOUT(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")), next, 10000);
    QCOMPARE(server.pendingDeliveries(), 0);
    // And the next later start is served at once.
    const QString after = TestMedia::makeWav(world.files() + QStringLiteral("/after.wav"), 0.3);
    std::future<Outcome> again = sendLater(socketPath, after);
    QTRY_VERIFY_WITH_TIMEOUT(isDone(again), 15000);
    QCOMPARE(again.get(), Outcome::Opened);
    QTRY_COMPARE_WITH_TIMEOUT(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")), after, 10000);
}

QTEST_MAIN(TestHandOffBox)
#include "tst_handoffbox.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The player as a real process whose engine reads a hostile mpv.conf: it must
// still end as Exit does on the session's signals.

#include "tests/support/PlayerProcess.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <memory>

namespace {

QString stored(const TestWorld &world, const QString &name) {
    return world.storedValue(QStringLiteral("Zendrel"), name);
}

// Polls the caption the player stores twice a second.
bool waitForCaption(const TestWorld &world, QProcess *player, const QString &caption, int timeoutMs = 20000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && player->state() == QProcess::Running) {
        if (stored(world, QStringLiteral("Caption")) == caption)
            return true;
        player->waitForFinished(50);
    }
    return false;
}

bool appendTo(const QString &path, const QByteArray &text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(text) == text.size();
}

} // namespace

class TestEngineProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void signalsEndItAsExitDoes_data();
    void signalsEndItAsExitDoes();
};

void TestEngineProcess::initTestCase() {
    QVERIFY2(QFile::exists(PlayerProcess::binary()), "build/zendrel is missing");
}

void TestEngineProcess::signalsEndItAsExitDoes_data() {
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QByteArray>("mpvConf");
    QTest::addColumn<bool>("engineReplaced");
    const QByteArray terminal = "terminal=yes\nmsg-level=all=no\n";
    QTest::newRow("SIGTERM, terminal=yes") << "TERM" << terminal << false;
    QTest::newRow("SIGINT, terminal=yes") << "INT" << terminal << false;
    QTest::newRow("SIGHUP, terminal=yes") << "HUP" << terminal << false;
    QTest::newRow("SIGTERM, plain mpv.conf") << "TERM" << QByteArray() << false;
    QTest::newRow("SIGINT, terminal=yes, engine replaced") << "INT" << terminal << true;
}

void TestEngineProcess::signalsEndItAsExitDoes() {
    QFETCH(QString, signal);
    QFETCH(QByteArray, mpvConf);
    QFETCH(bool, engineReplaced);
    TestWorld world({true, false}); // timed: still playing when the signal comes
    QVERIFY(appendTo(world.mpvHome() + QStringLiteral("/mpv.conf"), mpvConf));
    const QString tone = TestMedia::makeWav(world.files() + QStringLiteral("/tone.wav"), 20.0);
    const QString quit = TestMedia::makeWav(world.files() + QStringLiteral("/quit.wav"), 20.0);
    // A script that makes the first engine quit: the player's next open makes another.
    QVERIFY(appendTo(world.mpvHome() + QStringLiteral("/scripts/quit.lua"),
                     "mp.register_event('file-loaded', function()\n"
                     "  if mp.get_property('filename') == 'quit.wav' then mp.command('quit') end\n"
                     "end)\n"));
    std::unique_ptr<QProcess> player(PlayerProcess::start(world, {engineReplaced ? quit : tone}));
    QVERIFY(player->waitForStarted());
    if (engineReplaced) {
        QVERIFY(PlayerProcess::waitUntilRunning(world, player.get()));
        QTRY_COMPARE_WITH_TIMEOUT(stored(world, QStringLiteral("Recent0")), quit, 20000);
        std::unique_ptr<QProcess> later(PlayerProcess::start(world, {tone}));
        QVERIFY(later->waitForFinished(20000));
        QCOMPARE(later->exitCode(), 0);
    }
    // Playing: the engine is up and has read mpv.conf.
    QVERIFY(waitForCaption(world, player.get(), QStringLiteral("tone.wav - Zendrel")));
    QVERIFY(stored(world, QStringLiteral("MovieWindowSize")).isEmpty());

    QCOMPARE(
        QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-") + signal, QString::number(player->processId())}),
        0);
    QVERIFY(player->waitForFinished(10000));
    QCOMPARE(player->exitStatus(), QProcess::NormalExit);
    QCOMPARE(player->exitCode(), 0);
    // The windows were destroyed and stored their settings.
    QCOMPARE(stored(world, QStringLiteral("MovieWindowSize")), QStringLiteral("0"));
    QCOMPARE(stored(world, QStringLiteral("FullScreen")), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestEngineProcess)
#include "tst_engineprocess.moc"

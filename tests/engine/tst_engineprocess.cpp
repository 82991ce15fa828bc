// The player as a real process whose engine reads a hostile mpv.conf: it must
// still end as Exit does on the session's signals.

#include "tests/support/PlayerProcess.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDeadlineTimer>
#include <QFile>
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
    const QByteArray terminal = "terminal=yes\nmsg-level=all=no\n";
    QTest::newRow("SIGTERM, terminal=yes") << "TERM" << terminal;
    QTest::newRow("SIGINT, terminal=yes") << "INT" << terminal;
    QTest::newRow("SIGHUP, terminal=yes") << "HUP" << terminal;
    QTest::newRow("SIGTERM, plain mpv.conf") << "TERM" << QByteArray();
}

void TestEngineProcess::signalsEndItAsExitDoes() {
    QFETCH(QString, signal);
    QFETCH(QByteArray, mpvConf);
    TestWorld world({true, false}); // timed: still playing when the signal comes
    QVERIFY(appendTo(world.mpvHome() + QStringLiteral("/mpv.conf"), mpvConf));
    const QString tone = TestMedia::makeWav(world.files() + QStringLiteral("/tone.wav"), 20.0);
    std::unique_ptr<QProcess> player(PlayerProcess::start(world, {tone}));
    QVERIFY(player->waitForStarted());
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

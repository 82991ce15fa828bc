// SPDX-License-Identifier: GPL-3.0-or-later
// The player on a Wayland compositor (weston's headless back end), with no X
// server anywhere: it shows its window and the picture natively.
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <memory>

namespace {

const QString kSocket = QStringLiteral("wayland-zendrel-test");

// Pixels of the colour bars that the test card has and nothing else on the
// screen (the desktop is grey, the window's chrome neutral).
bool showsColourBars(const QImage &image) {
    int yellow = 0, cyan = 0, magenta = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            yellow += r > 180 && g > 180 && b < 70;
            cyan += r < 70 && g > 180 && b > 180;
            magenta += r > 180 && g < 70 && b > 180;
        }
    }
    return yellow > 2000 && cyan > 2000 && magenta > 2000;
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void playsAVideoNatively();

private:
    // One screenshot of the compositor's output, or a null image.
    QImage screenshot(const TestWorld &world, const QProcessEnvironment &environment);
};

QImage TestWayland::screenshot(const TestWorld &world, const QProcessEnvironment &environment) {
    QDir dir(world.files() + QStringLiteral("/shots"));
    if (!dir.mkpath(QStringLiteral(".")))
        return {};
    for (const QString &old : dir.entryList(QDir::Files))
        dir.remove(old);
    QProcess shooter;
    shooter.setProcessEnvironment(environment);
    shooter.setWorkingDirectory(dir.path()); // it writes wayland-screenshot-<time>.png there
    shooter.setProcessChannelMode(QProcess::ForwardedChannels);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000)) {
        shooter.kill();
        shooter.waitForFinished();
        return {};
    }
    const QStringList shots = dir.entryList({QStringLiteral("*.png")}, QDir::Files);
    if (shots.isEmpty())
        return {};
    const QImage image = QImage(dir.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
    // Kept beside the test for a person to look at.
    image.save(QStringLiteral("tst_wayland-screenshot.png"));
    return image;
}

void TestWayland::playsAVideoNatively() {
    TestWorld world({false, false}); // a real picture, audio in real time: the clip lasts its length
    const QString clip = TestMedia::makeVideo(world.files() + QStringLiteral("/card.mp4"), 320, 240, 4.0);
    QVERIFY2(!clip.isEmpty(), "ffmpeg made no clip");

    QProcessEnvironment environment = PlayerProcess::environment(world, false);
    environment.remove(QStringLiteral("DISPLAY")); // no X server to fall back to
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));

    auto compositor = std::make_unique<QProcess>();
    compositor->setProcessEnvironment(environment);
    compositor->setStandardOutputFile(world.files() + QStringLiteral("/weston.log"));
    compositor->setProcessChannelMode(QProcess::MergedChannels);
    // --debug lets weston-screenshooter take the output.
    compositor->start(QStringLiteral("weston"),
                      {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-gl"),
                       QStringLiteral("--socket=") + kSocket, QStringLiteral("--width=1024"),
                       QStringLiteral("--height=768"), QStringLiteral("--idle-time=0"), QStringLiteral("--no-config"),
                       QStringLiteral("--debug")});
    QVERIFY2(compositor->waitForStarted(), "weston (Debian package weston) is needed");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(world.runtimeDir() + QLatin1Char('/') + kSocket) ||
                                 compositor->state() == QProcess::NotRunning,
                             20000);
    QCOMPARE(compositor->state(), QProcess::Running);
    // The desktop alone: no colour bars before the player shows any.
    const QImage desktop = screenshot(world, environment);
    QVERIFY2(!desktop.isNull(), "weston-screenshooter took no screenshot");
    QVERIFY(!showsColourBars(desktop));

    auto player = std::make_unique<QProcess>();
    player->setProcessEnvironment(environment);
    player->setWorkingDirectory(world.files());
    player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player->start(PlayerProcess::binary(), {clip});
    const auto caption = [&] { return world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")); };
    QTRY_COMPARE_WITH_TIMEOUT(caption(), QStringLiteral("card.mp4 - Zendrel"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(showsColourBars(screenshot(world, environment)), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(caption(), QStringLiteral("Zendrel"), 20000); // played to its end
    QCOMPARE(player->state(), QProcess::Running);

    QVERIFY(PlayerProcess::stop(player.get()));
    QCOMPARE(player->exitStatus(), QProcess::NormalExit);
    QCOMPARE(player->exitCode(), 0);
    QVERIFY(PlayerProcess::stop(compositor.get()));
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"

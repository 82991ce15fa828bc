// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTest>
#include <memory>

// The player started on a play list under a real X server, watched from
// outside through the caption it stores twice a second.
class TestPlaythrough : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionFollowsEachItemThenRests();
};

void TestPlaythrough::captionFollowsEachItemThenRests() {
    TestWorld world({true, false}); // timed null audio: each item lasts its length
    QVERIFY(QDir().mkpath(world.files() + QStringLiteral("/sub")));
    TestMedia::makeWav(world.files() + QStringLiteral("/a.wav"), 1.6);
    TestMedia::makeWav(world.files() + QStringLiteral("/sub/inner.wav"), 1.6);
    TestMedia::makeWav(world.files() + QStringLiteral("/b.wav"), 1.6);
    TestMedia::makeFile(world.files() + QStringLiteral("/sub/nested.lst"), "inner.wav\r\n");
    const QString list = TestMedia::makeFile(world.files() + QStringLiteral("/list.m3u"),
                                             "a.wav\r\nsub/nested.lst\r\nmissing.wav\r\nb.wav\r\n");
    std::unique_ptr<QProcess> player(PlayerProcess::start(world, {list}, QString(), nullptr, false));
    QVERIFY(player->waitForStarted());

    bool rested = false;
    const QStringList named = PlayerProcess::namedCaptions(world, player.get(), 3, &rested);
    QCOMPARE(named, (QStringList{"a.wav - Zendrel", "inner.wav - Zendrel", "b.wav - Zendrel"}));
    QVERIFY2(rested, "the caption did not go back to \"Zendrel\" after the last item");
    QCOMPARE(player->state(), QProcess::Running);
    QVERIFY(PlayerProcess::stop(player.get()));
    QCOMPARE(player->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestPlaythrough)
#include "tst_playthrough.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The playback rules alone: a fake engine and a fake window record what the
// controller asks of them, so no window, engine or medium is needed.
#include "components/ResumePositions.h"
#include "player/PlaybackController.h"
#include "player/PlaybackEngine.h"
#include "player/PlaybackView.h"
#include "playlist/PlayList.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

// Engine and window at once; every call the controller makes is logged.
class FakePlayback : public PlaybackEngine, public PlaybackView {
public:
    // PlaybackEngine. The name reads "" until the open completes, as the control's does.
    void setFileName(const QString &path) override {
        calls.append(QStringLiteral("open ") + path);
        pending = path;
        name.clear();
        state = psStopped;
    }
    QString fileName() const override { return name; }
    TPlayState currentState() const override { return state; }
    void run() override {
        setState(QStringLiteral("run"), psRunning);
        if (onRun)
            onRun();
    }
    void pause() override { setState(QStringLiteral("pause"), psPaused); }
    void stop() override { setState(QStringLiteral("stop"), psStopped); }
    void setMovieWindowSize(int mode) override { calls.append(QStringLiteral("size %1").arg(mode)); }
    void setFullScreenMode(bool on) override { calls.append(QStringLiteral("full screen %1").arg(int(on))); }
    double duration() const override { return length; }
    void setSelectionStart(double seconds) override { calls.append(QStringLiteral("from %1").arg(seconds)); }
    void setSelectionEnd(double seconds) override { calls.append(QStringLiteral("to %1").arg(seconds)); }
    double currentPosition() const override { return position; }
    void setCurrentPosition(double seconds) override {
        calls.append(QStringLiteral("seek %1").arg(seconds));
        position = seconds;
    }

    // PlaybackView.
    void restoreMovieSize() override { calls.append(QStringLiteral("design size")); }
    void selectRow(int row) override { calls.append(QStringLiteral("row %1").arg(row)); }
    int checkedSizeMode() const override { return sizeMode; }
    bool fullScreenChecked() const override { return fullScreen; }
    void bringToTop() override { calls.append(QStringLiteral("to top")); }
    void startRunTimer() override { calls.append(QStringLiteral("run timer")); }
    void updateLayout() override { calls.append(QStringLiteral("layout")); }
    void openFile() override { calls.append(QStringLiteral("file dialog")); }
    void showResumed(double seconds) override { calls.append(QStringLiteral("resumed %1").arg(seconds)); }
    void resumeStoreFailed(const QString &message) override { calls.append(QStringLiteral("told ") + message); }

    // The engine's side of an open: the medium loads (or, failed, stays unnamed).
    void load(bool ok = true) { name = ok ? pending : QString(); }

    // The media handed over, in order.
    QStringList handedOver() const {
        QStringList paths;
        for (const QString &call : calls) {
            if (call.startsWith(QStringLiteral("open ")))
                paths.append(call.mid(5));
        }
        return paths;
    }

    QStringList calls;
    QString pending;
    QString name;
    TPlayState state = psStopped;
    double length = 12.5;
    double position = 0;
    int sizeMode = 0;
    bool fullScreen = false;
    // Events the engine reports from inside Run, as the control may.
    std::function<void()> onRun;

private:
    void setState(const QString &call, TPlayState to) {
        calls.append(call);
        state = to;
    }
};

QString item(int i) {
    return QStringLiteral("/media/%1.wav").arg(i);
}

// A controller over a list of `count` items, with its fakes.
struct Rig {
    explicit Rig(int count) {
        for (int i = 0; i < count; ++i)
            list.Add(item(i));
    }

    // Item `index` handed over, opened and running; the log starts after it.
    void playing(int index) {
        controller.setCurrentIndex(index);
        controller.playCurrent();
        complete();
        fake.calls.clear();
    }
    // A single media file, as opening one does: the list stays empty.
    void playingSingleFile() {
        controller.handOver(QStringLiteral("/media/single.wav"));
        complete();
        fake.calls.clear();
    }
    void complete(bool ok = true) {
        fake.load(ok);
        controller.openCompleted();
    }
    void ends() {
        fake.state = psStopped;
        controller.stateChanged(psRunning, psStopped);
    }

    TPlayList list;
    FakePlayback fake;
    PlaybackController controller{list, fake, fake};
};

} // namespace

class TestPlaybackRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stepping_data();
    void stepping();
    void endOfItem_data();
    void endOfItem();
    void ignoredStateChanges_data();
    void ignoredStateChanges();
    void openCompletionStartsTheHandedOverItem();
    void failedOpenStaysOpening();
    void fullScreenStartPausesAndArmsTheRunTimer();
    void runTimerRunsOnlyAnOpenMedium();
    void playButton_data();
    void playButton();
    void stopIsNotTheEndOfAnItem();
    void resumeWhereLeft_data();
    void resumeWhereLeft();
    void mediumPlayedToItsEndIsForgotten();
    void resumeOffNeitherSeeksNorStores();
    void keptOnlyWhileRunning();
    void shuffleRound_data();
    void shuffleRound();
    void shufflePreviousWalksBack();
    void shuffleTakesAChosenRow();
    void repeatOne_data();
    void repeatOne();
};

void TestPlaybackRules::stepping_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("handsOver");

    QTest::newRow("next from the middle") << 3 << 1 << "next" << 2 << true;
    QTest::newRow("next on the last wraps to the first") << 3 << 2 << "next" << 0 << true;
    QTest::newRow("previous from the middle") << 3 << 1 << "previous" << 0 << true;
    QTest::newRow("previous on the first wraps to the last") << 3 << 0 << "previous" << 2 << true;
    QTest::newRow("one item: next plays it again") << 1 << 0 << "next" << 0 << true;
    QTest::newRow("one item: previous plays it again") << 1 << 0 << "previous" << 0 << true;
    QTest::newRow("first") << 3 << 1 << "first" << 0 << true;
    QTest::newRow("last") << 3 << 0 << "last" << 2 << true;
    QTest::newRow("empty list: next hands nothing over") << 0 << 0 << "next" << 0 << false;
    QTest::newRow("empty list: previous hands nothing over") << 0 << 0 << "previous" << -1 << false;
    QTest::newRow("index outside the list: nothing") << 3 << 7 << "current" << 7 << false;
}

void TestPlaybackRules::stepping() {
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(QString, step);
    QFETCH(int, index);
    QFETCH(bool, handsOver);
    Rig rig(count);
    if (current < count)
        rig.playing(current);
    else
        rig.controller.setCurrentIndex(current);

    PlaybackController &c = rig.controller;
    if (step == QLatin1String("next"))
        c.playNext();
    else if (step == QLatin1String("previous"))
        c.playPrevious();
    else if (step == QLatin1String("first"))
        c.playFirst();
    else if (step == QLatin1String("last"))
        c.playLast();
    else
        c.playCurrent();

    QCOMPARE(c.currentIndex(), index);
    if (handsOver) {
        // Back at the design size, then the new name, then its row shown.
        QCOMPARE(rig.fake.calls, (QStringList{QStringLiteral("design size"), QStringLiteral("open ") + item(index),
                                              QStringLiteral("row %1").arg(index)}));
        QVERIFY(c.opening());
        QVERIFY(!c.mediaOpen());
    } else {
        QCOMPARE(rig.fake.calls, QStringList());
    }
}

void TestPlaybackRules::endOfItem_data() {
    QTest::addColumn<int>("count"); // 0: a single media file, the list empty
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("continuous");
    QTest::addColumn<int>("next"); // -1: rests on the ended item

    QTest::newRow("an item ends: the next starts") << 3 << 1 << false << 2;
    QTest::newRow("the last ends: rests") << 3 << 2 << false << -1;
    QTest::newRow("the last ends, continuous play: the first starts") << 3 << 2 << true << 0;
    QTest::newRow("one item, continuous play: it plays again") << 1 << 0 << true << 0;
    QTest::newRow("one item: rests") << 1 << 0 << false << -1;
    QTest::newRow("single file: rests") << 0 << 0 << false << -1;
    QTest::newRow("single file, continuous play: rests") << 0 << 0 << true << -1;
}

void TestPlaybackRules::endOfItem() {
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(bool, continuous);
    QFETCH(int, next);
    Rig rig(count);
    rig.controller.setContinuousPlay(continuous);
    if (count == 0)
        rig.playingSingleFile();
    else
        rig.playing(current);

    rig.ends();

    if (next < 0) {
        QCOMPARE(rig.fake.handedOver(), QStringList());
        QCOMPARE(rig.controller.currentIndex(), current);
        QVERIFY(rig.controller.mediaOpen());
        // Resting, the play button runs the ended item again.
        rig.controller.togglePlay();
        QCOMPARE(rig.fake.calls, QStringList{QStringLiteral("run")});
    } else {
        QCOMPARE(rig.fake.handedOver(), QStringList{item(next)});
        QCOMPARE(rig.controller.currentIndex(), next);
        QVERIFY(rig.controller.opening());
    }
}

void TestPlaybackRules::ignoredStateChanges_data() {
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("oldState");
    QTest::addColumn<int>("newState");

    QTest::newRow("pause") << "open" << int(psRunning) << int(psPaused);
    QTest::newRow("resume") << "open" << int(psPaused) << int(psRunning);
    QTest::newRow("stopped from paused") << "open" << int(psPaused) << int(psStopped);
    QTest::newRow("the replaced item's end, after the hand-over") << "opening" << int(psRunning) << int(psStopped);
    QTest::newRow("an end after a failed open") << "failed" << int(psRunning) << int(psStopped);
    QTest::newRow("an end before anything was opened") << "idle" << int(psRunning) << int(psStopped);
    QTest::newRow("an end reported from inside the start") << "starting" << int(psRunning) << int(psStopped);
}

void TestPlaybackRules::ignoredStateChanges() {
    QFETCH(QString, phase);
    QFETCH(int, oldState);
    QFETCH(int, newState);
    Rig rig(3);
    if (phase != QLatin1String("idle"))
        rig.playing(0);
    if (phase == QLatin1String("opening") || phase == QLatin1String("failed")) {
        rig.controller.playNext();
        if (phase == QLatin1String("failed"))
            rig.complete(false);
        rig.fake.calls.clear();
    }
    const int index = rig.controller.currentIndex();

    if (phase == QLatin1String("starting")) {
        rig.controller.playNext();
        rig.fake.onRun = [&] { rig.controller.stateChanged(oldState, newState); };
        rig.complete();
        QCOMPARE(rig.fake.handedOver(), QStringList{item(1)});
        QCOMPARE(rig.controller.currentIndex(), 1);
        return;
    }
    rig.controller.stateChanged(oldState, newState);

    QCOMPARE(rig.fake.calls, QStringList());
    QCOMPARE(rig.controller.currentIndex(), index);
}

void TestPlaybackRules::openCompletionStartsTheHandedOverItem() {
    Rig rig(2);
    rig.fake.sizeMode = 3;
    rig.controller.playFirst();
    rig.fake.calls.clear();

    rig.complete();

    QCOMPARE(rig.fake.calls, (QStringList{"run", "size 3", "full screen 0", "from 0", "to 12.5", "layout"}));
    QVERIFY(rig.controller.mediaOpen());
    QVERIFY(!rig.controller.opening());
    // A further completion of the same medium only selects it whole again.
    rig.fake.calls.clear();
    rig.controller.openCompleted();
    QCOMPARE(rig.fake.calls, (QStringList{"from 0", "to 12.5", "layout"}));
}

void TestPlaybackRules::failedOpenStaysOpening() {
    Rig rig(2);
    rig.controller.playFirst();
    rig.fake.calls.clear();

    rig.complete(false);

    QCOMPARE(rig.fake.calls, (QStringList{"from 0", "to 12.5", "layout"}));
    QVERIFY(rig.controller.opening());
    QVERIFY(!rig.controller.mediaOpen());
    // The play button then offers a file; a later row continues the list.
    rig.controller.togglePlay();
    QCOMPARE(rig.fake.calls.last(), QStringLiteral("file dialog"));
    rig.controller.setCurrentIndex(1);
    rig.controller.playCurrent();
    QCOMPARE(rig.fake.handedOver(), (QStringList{item(1)}));
}

void TestPlaybackRules::fullScreenStartPausesAndArmsTheRunTimer() {
    Rig rig(1);
    rig.fake.fullScreen = true;
    rig.controller.playFirst();
    rig.fake.calls.clear();

    rig.complete();

    QCOMPARE(rig.fake.calls, (QStringList{"run", "size 0", "full screen 1", "to top", "pause", "run timer", "from 0",
                                          "to 12.5", "layout"}));
    QCOMPARE(rig.fake.state, psPaused);
    rig.fake.calls.clear();
    rig.controller.runTimerElapsed();
    QCOMPARE(rig.fake.calls, QStringList{"run"});
}

void TestPlaybackRules::runTimerRunsOnlyAnOpenMedium() {
    Rig rig(2);
    rig.fake.fullScreen = true;
    rig.controller.playFirst();
    rig.complete();
    rig.controller.playNext(); // handed over before the timer fires
    rig.fake.calls.clear();

    rig.controller.runTimerElapsed();

    QCOMPARE(rig.fake.calls, QStringList());
}

void TestPlaybackRules::playButton_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("call");

    QTest::newRow("running: pause") << true << int(psRunning) << "pause";
    QTest::newRow("paused: run") << true << int(psPaused) << "run";
    QTest::newRow("stopped: run") << true << int(psStopped) << "run";
    QTest::newRow("nothing open: the open dialog") << false << int(psStopped) << "file dialog";
}

void TestPlaybackRules::playButton() {
    QFETCH(bool, open);
    QFETCH(int, state);
    QFETCH(QString, call);
    Rig rig(2);
    if (open)
        rig.playing(1);
    rig.fake.state = TPlayState(state);

    rig.controller.togglePlay();

    QCOMPARE(rig.fake.calls, QStringList{call});
    QCOMPARE(rig.controller.currentIndex(), open ? 1 : 0);
}

void TestPlaybackRules::stopIsNotTheEndOfAnItem() {
    Rig rig(2);
    rig.controller.stop(); // nothing open: nothing
    QCOMPARE(rig.fake.calls, QStringList());
    rig.playing(0);

    rig.controller.stop();

    // Paused first, so the engine reports no running -> stopped.
    QCOMPARE(rig.fake.calls, (QStringList{"pause", "stop"}));
    rig.controller.stateChanged(psPaused, psStopped);
    QCOMPARE(rig.fake.handedOver(), QStringList());
}

void TestPlaybackRules::resumeWhereLeft_data() {
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("leftAt");
    QTest::addColumn<bool>("resumes");
    QTest::newRow("a film left at 1:00:26") << 7200.0 << 3626.0 << true;
    QTest::newRow("five minutes, left at its first minute") << 300.0 << 60.0 << true;
    QTest::newRow("under five minutes") << 299.0 << 120.0 << false;
    QTest::newRow("within its first minute") << 7200.0 << 59.5 << false;
    QTest::newRow("just before its last 5 %") << 1000.0 << 949.5 << true;
    QTest::newRow("in its last 5 %") << 1000.0 << 950.0 << false;
}

// Left by a step to the next item and opened again: it starts where it was, said
// before it runs; and Previous from there still steps to the item before.
void TestPlaybackRules::resumeWhereLeft() {
    QFETCH(double, length);
    QFETCH(double, leftAt);
    QFETCH(bool, resumes);
    QTemporaryDir dir;
    ResumePositions positions(dir.filePath(QStringLiteral("positions")));
    Rig rig(3);
    rig.controller.setResumePositions(&positions);
    rig.fake.length = length;
    rig.playing(1);
    rig.fake.position = leftAt;
    rig.controller.playNext();
    QCOMPARE(ResumePositions(positions.filePath()).position(item(1)), resumes ? leftAt : -1.0);
    rig.complete();
    rig.fake.position = 0;
    rig.fake.calls.clear();
    rig.controller.playPrevious();
    rig.complete();
    const QStringList expected =
        resumes ? QStringList{QStringLiteral("seek %1").arg(leftAt), QStringLiteral("resumed %1").arg(leftAt), "run"}
                : QStringList{"run"};
    const QStringList &calls = rig.fake.calls;
    const qsizetype from = calls.indexOf(QStringLiteral("row 1")) + 1; // the hand-over's end
    QVERIFY(from > 0);
    QCOMPARE(calls.mid(from, expected.size()), expected);
    rig.controller.playPrevious();
    QCOMPARE(rig.fake.handedOver().last(), item(0));
}

void TestPlaybackRules::mediumPlayedToItsEndIsForgotten() {
    QTemporaryDir dir;
    ResumePositions positions(dir.filePath(QStringLiteral("positions")));
    positions.remember(item(0), 3626);
    QVERIFY(positions.save());
    Rig rig(1);
    rig.controller.setResumePositions(&positions);
    rig.fake.length = 7200;
    rig.playing(0);
    QVERIFY(rig.fake.calls.isEmpty());
    rig.fake.position = 7200;
    rig.ends(); // the last item rests
    QCOMPARE(ResumePositions(positions.filePath()).position(item(0)), -1.0);
}

void TestPlaybackRules::resumeOffNeitherSeeksNorStores() {
    QTemporaryDir dir;
    ResumePositions positions(dir.filePath(QStringLiteral("positions")));
    positions.remember(item(0), 3626);
    QVERIFY(positions.save());
    Rig rig(2);
    rig.controller.setResumePositions(&positions);
    rig.controller.setResumePlayback(false);
    rig.fake.length = 7200;
    rig.controller.playFirst();
    rig.complete();
    QVERIFY(!rig.fake.calls.join(QLatin1Char(' ')).contains(QLatin1String("seek")));
    rig.fake.position = 100;
    rig.controller.playNext();
    rig.controller.leaveMedium();
    QCOMPARE(ResumePositions(positions.filePath()).position(item(0)), 3626.0);
}

// The minute timer keeps a running medium's place; a paused one was kept when it paused.
void TestPlaybackRules::keptOnlyWhileRunning() {
    QTemporaryDir dir;
    ResumePositions positions(dir.filePath(QStringLiteral("positions")));
    Rig rig(1);
    rig.controller.setResumePositions(&positions);
    rig.fake.length = 7200;
    rig.playing(0);
    rig.fake.position = 120;
    rig.controller.keepPosition();
    QCOMPARE(ResumePositions(positions.filePath()).position(item(0)), 120.0);
    rig.fake.state = psPaused;
    rig.fake.position = 130;
    rig.controller.keepPosition();
    QCOMPARE(ResumePositions(positions.filePath()).position(item(0)), 120.0);
    rig.controller.leaveMedium(); // the end of the run
    QCOMPARE(ResumePositions(positions.filePath()).position(item(0)), 130.0);
}

QTEST_GUILESS_MAIN(TestPlaybackRules)
namespace {

// The item indices handed over, in order.
QList<int> playedIndices(const FakePlayback &fake) {
    QList<int> indices;
    for (const QString &path : fake.handedOver())
        indices.append(QFileInfo(path).completeBaseName().toInt());
    return indices;
}

QList<int> sorted(QList<int> list) {
    std::sort(list.begin(), list.end());
    return list;
}

QList<int> allOf(int count) {
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list.append(i);
    return list;
}

} // namespace

void TestPlaybackRules::shuffleRound_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("continuous");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("one item") << 1 << false << 1u;
    QTest::newRow("two items") << 2 << false << 2u;
    QTest::newRow("seven items") << 7 << false << 3u;
    QTest::newRow("seven items, another order") << 7 << false << 99u;
    QTest::newRow("seven items, continuous play: a second round") << 7 << true << 4u;
    QTest::newRow("two items, continuous play: a second round") << 2 << true << 5u;
}

void TestPlaybackRules::shuffleRound() {
    QFETCH(int, count);
    QFETCH(bool, continuous);
    QFETCH(quint32, seed);
    Rig rig(count);
    rig.controller.seedShuffle(seed);
    rig.controller.setContinuousPlay(continuous);
    rig.controller.setShuffle(true);
    rig.controller.playFirst();
    rig.complete();
    // Every item ends in turn; a round is the whole list once.
    for (int i = 1; i < 2 * count; ++i) {
        rig.ends();
        rig.complete();
    }
    const QList<int> played = playedIndices(rig.fake);
    // Not the list's own order (for these seeds; a sequential "shuffle" fails here).
    if (count >= 7)
        QVERIFY(played.mid(0, count) != allOf(count));
    if (!continuous) {
        // One round, then it rests on the round's last item.
        QCOMPARE(sorted(played), allOf(count));
        QCOMPARE(rig.controller.currentIndex(), played.last());
        QVERIFY(rig.controller.mediaOpen());
        return;
    }
    QCOMPARE(played.size(), 2 * count);
    QCOMPARE(sorted(played.mid(0, count)), allOf(count));
    QCOMPARE(sorted(played.mid(count)), allOf(count));
    // A new round does not start with the item that just ended.
    QVERIFY(played[count] != played[count - 1]);
}

void TestPlaybackRules::shufflePreviousWalksBack() {
    Rig rig(6);
    rig.controller.seedShuffle(7);
    rig.controller.setShuffle(true);
    rig.controller.playFirst();
    rig.complete();
    for (int i = 0; i < 4; ++i) {
        rig.controller.playNext();
        rig.complete();
    }
    const QList<int> forward = playedIndices(rig.fake);
    QCOMPARE(forward.size(), 5);
    rig.fake.calls.clear();
    for (int i = 0; i < 4; ++i) {
        rig.controller.playPrevious();
        rig.complete();
    }
    // Back through what was played, in reverse.
    QCOMPARE(playedIndices(rig.fake), (QList<int>{forward[3], forward[2], forward[1], forward[0]}));
    rig.fake.calls.clear();
    for (int i = 0; i < 5; ++i) {
        rig.controller.playNext();
        rig.complete();
    }
    // Forward again through the same, then on to the one item not played yet.
    const QList<int> again = playedIndices(rig.fake);
    QCOMPARE(again.mid(0, 4), forward.mid(1, 4));
    QCOMPARE(sorted(forward + QList<int>{again[4]}), allOf(6));
}

void TestPlaybackRules::shuffleTakesAChosenRow() {
    Rig rig(4);
    rig.controller.seedShuffle(11);
    rig.controller.setShuffle(true);
    rig.controller.playFirst();
    rig.complete();
    // A row chosen in the list counts as played in this round.
    const int first = rig.controller.currentIndex();
    const int chosen = (first + 2) % 4;
    rig.controller.setCurrentIndex(chosen);
    rig.controller.playCurrent();
    rig.complete();
    rig.ends();
    rig.complete();
    rig.ends();
    rig.complete();
    rig.ends(); // the round's last: rests
    QCOMPARE(sorted(playedIndices(rig.fake)), allOf(4));
    rig.controller.playPrevious();
    QCOMPARE(playedIndices(rig.fake).last(), playedIndices(rig.fake)[2]);
}

void TestPlaybackRules::repeatOne_data() {
    QTest::addColumn<int>("count"); // 0: a single media file
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("continuous");
    QTest::addColumn<bool>("shuffle");
    QTest::newRow("middle item") << 3 << 1 << false << false;
    QTest::newRow("last item") << 3 << 2 << false << false;
    QTest::newRow("last item, continuous play") << 3 << 2 << true << false;
    QTest::newRow("shuffle") << 3 << 0 << false << true;
    QTest::newRow("single file") << 0 << 0 << false << false;
}

void TestPlaybackRules::repeatOne() {
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(bool, continuous);
    QFETCH(bool, shuffle);
    Rig rig(count);
    rig.controller.setContinuousPlay(continuous);
    rig.controller.setRepeatOne(true);
    if (count == 0) {
        rig.playingSingleFile();
    } else {
        rig.controller.setShuffle(shuffle);
        rig.playing(current);
    }
    const int index = rig.controller.currentIndex();
    rig.ends();
    // The same medium again from its start, nothing handed over.
    QCOMPARE(rig.fake.calls, QStringList{QStringLiteral("run")});
    QCOMPARE(rig.fake.state, psRunning);
    QCOMPARE(rig.controller.currentIndex(), index);
    // Next still steps on.
    if (count > 1) {
        rig.controller.playNext();
        QCOMPARE(rig.fake.handedOver().size(), 1);
        QVERIFY(rig.controller.currentIndex() != index);
    }
}

#include "tst_playbackrules.moc"

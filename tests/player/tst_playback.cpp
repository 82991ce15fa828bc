// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PlayerFixture.h"

#include "settings/RegIniFile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <thread>

namespace {

// Records the medium of every open completion, in order.
struct OpenLog {
    explicit OpenLog(TActiveMovie *movie) {
        QObject::connect(movie, &TActiveMovie::OnOpenComplete, movie,
                         [this, movie] { opened.append(movie->FileName()); });
    }
    QStringList opened;
};

TestWorld::Options timed() {
    return {true, false};
}

} // namespace

class TestPlayback : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screenSaverHeldWhileAPictureIsSeenPlaying();
    void previousAndNextWrap();
    void lastItemRestsAndPlayRunsIt();
    void continuousPlayWraps_data();
    void continuousPlayWraps();
    void singleFileRestsEvenWithContinuousPlay();
    void unopenableItemHaltsUntilAnotherIsChosen();
    void pauseAndResumeNeverStep();
    void changesBeforeOpenCompletionAreIgnored();
    void fullScreenStartPausesThenResumes();
    void playButtonWithNothingOpenShowsOpenDialog();
    void optionsAreStored();
    void newOptionsAreStoredAndTakenBack_data();
    void newOptionsAreStoredAndTakenBack();
    void shuffleAndRepeatInTheWindow();
    void resumesInThePanelAndTurnsOff();
    void highPriorityActsOnEveryThread();
};

void TestPlayback::previousAndNextWrap() {
    PlayerFixture f(timed(), false);
    const QStringList items = f.makeItems(3, 20);
    f.form->OpenPath(f.makeList(QStringLiteral("three.m3u"), {"a.wav", "b.wav", "c.wav"}));
    QTRY_VERIFY(f.form->Playback().mediaOpen());
    f.form->PlayNext();
    QTRY_COMPARE(f.movie()->FileName(), items[1]);
    f.form->ToolbarButton974Click(); // Previous from the second plays the first
    QTRY_COMPARE(f.movie()->FileName(), items[0]);
    f.form->ToolbarButton974Click(); // and from the first, the last
    QTRY_COMPARE(f.movie()->FileName(), items[2]);
    QCOMPARE(f.part<QComboBox>("CBFileName")->currentIndex(), 2);
    f.form->ToolbarButton975Click(); // Next on the last plays the first, continuous play off
    QTRY_COMPARE(f.movie()->FileName(), items[0]);
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
}

void TestPlayback::lastItemRestsAndPlayRunsIt() {
    PlayerFixture f;
    const QStringList items = f.makeItems(3);
    OpenLog log(f.movie());
    QSignalSpy states(f.movie(), &TActiveMovie::OnStateChange);
    f.form->OpenPath(f.makeList(QStringLiteral("three.m3u"), {"a.wav", "b.wav", "c.wav"}));
    QTRY_COMPARE(log.opened, items);
    QTRY_COMPARE(f.movie()->CurrentState(), psStopped); // the last one ended
    QCOMPARE(f.form->Playback().currentIndex(), 2);
    QCOMPARE(f.part<QComboBox>("CBFileName")->currentText(), QStringLiteral("c.wav"));
    QCOMPARE(f.movie()->FileName(), items[2]);
    // The play button runs the ended item again; nothing steps.
    states.clear();
    f.form->TBPlayClick();
    QTRY_VERIFY(states.size() >= 2); // running, then the end again
    QCOMPARE(states.first().at(1).toInt(), psRunning);
    QTRY_COMPARE(f.movie()->CurrentState(), psStopped);
    QCOMPARE(log.opened.size(), 3);
    QCOMPARE(f.form->Playback().currentIndex(), 2);
}

void TestPlayback::continuousPlayWraps_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("three items wrap to the first") << 3;
    QTest::newRow("one item repeats") << 1;
}

void TestPlayback::continuousPlayWraps() {
    QFETCH(int, count);
    PlayerFixture f;
    const QStringList items = f.makeItems(count);
    f.form->ContinuousPlay1Click();
    QVERIFY(f.form->Playback().continuousPlay());
    OpenLog log(f.movie());
    QStringList lines;
    for (const QString &item : items)
        lines.append(QFileInfo(item).fileName());
    f.form->OpenPath(f.makeList(QStringLiteral("loop.m3u"), lines));
    QTRY_VERIFY(log.opened.size() >= 2 * count + 1);
    for (int i = 0; i < 2 * count + 1; ++i)
        QCOMPARE(log.opened[i], items[i % count]);
}

void TestPlayback::singleFileRestsEvenWithContinuousPlay() {
    PlayerFixture f;
    const QString wav = f.makeItems(1).first();
    f.form->ContinuousPlay1Click();
    OpenLog log(f.movie());
    QSignalSpy states(f.movie(), &TActiveMovie::OnStateChange);
    f.form->OpenPath(wav);
    QTRY_VERIFY(!states.isEmpty() && states.last().at(0).toInt() == psRunning &&
                states.last().at(1).toInt() == psStopped);
    QCOMPARE(log.opened, QStringList{wav});
    QCOMPARE(f.rows(), QStringList{QStringLiteral("a.wav")});
    // Next and Previous have nothing to step to.
    f.form->PlayNext();
    f.form->PlayPrevious();
    QCOMPARE(log.opened, QStringList{wav});
    QCOMPARE(f.movie()->CurrentState(), psStopped);
}

void TestPlayback::unopenableItemHaltsUntilAnotherIsChosen() {
    PlayerFixture f;
    const QStringList items = f.makeItems(3);
    TestMedia::makeFile(f.world->files() + QStringLiteral("/broken.mp3"), QByteArray(4096, '\x5a'));
    OpenLog log(f.movie());
    QSignalSpy errors(f.movie(), &TActiveMovie::OnError);
    f.form->OpenPath(f.makeList(QStringLiteral("halt.m3u"), {"a.wav", "broken.mp3", "c.wav"}));
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(log.opened, QStringList{items[0]});
    QCOMPARE(f.form->Playback().currentIndex(), 1);
    QVERIFY(f.form->Playback().opening());
    QVERIFY(!f.form->Playback().mediaOpen());
    // No error box: the player cancels the control's own.
    QVERIFY(f.dialogs->messages.isEmpty());
    // Choosing a later row continues from there.
    f.part<QComboBox>("CBFileName")->setCurrentIndex(2);
    Q_EMIT f.part<QComboBox>("CBFileName")->activated(2);
    QTRY_COMPARE(log.opened, (QStringList{items[0], items[2]}));
}

void TestPlayback::pauseAndResumeNeverStep() {
    PlayerFixture f(timed(), false);
    const QStringList items = f.makeItems(2, 20);
    f.form->OpenPath(f.makeList(QStringLiteral("two.m3u"), {"a.wav", "b.wav"}));
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    f.form->TBPlayClick();
    QTRY_COMPARE(f.movie()->CurrentState(), psPaused);
    f.form->TBPlayClick();
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    // Scripted, in case the engine coalesced them: only running -> stopped steps.
    Q_EMIT f.movie()->OnStateChange(psRunning, psPaused);
    Q_EMIT f.movie()->OnStateChange(psPaused, psRunning);
    Q_EMIT f.movie()->OnStateChange(psPaused, psStopped);
    QCOMPARE(f.form->Playback().currentIndex(), 0);
    QCOMPARE(f.movie()->FileName(), items[0]);
    Q_EMIT f.movie()->OnStateChange(psRunning, psStopped);
    QCOMPARE(f.form->Playback().currentIndex(), 1);
}

void TestPlayback::changesBeforeOpenCompletionAreIgnored() {
    PlayerFixture f(timed(), false);
    const QStringList items = f.makeItems(3, 20);
    f.form->OpenPath(f.makeList(QStringLiteral("three.m3u"), {"a.wav", "b.wav", "c.wav"}));
    QTRY_VERIFY(f.form->Playback().mediaOpen());
    f.form->PlayNext(); // handed over, not completed yet
    QVERIFY(f.form->Playback().opening());
    // The replaced item's end, reported late, must not step again.
    Q_EMIT f.movie()->OnStateChange(psRunning, psStopped);
    QCOMPARE(f.form->Playback().currentIndex(), 1);
    QTRY_COMPARE(f.movie()->FileName(), items[1]);
    QTRY_VERIFY(f.form->Playback().mediaOpen());
    QCOMPARE(f.form->Playback().currentIndex(), 1);
}

void TestPlayback::fullScreenStartPausesThenResumes() {
    PlayerFixture f(timed(), false);
    const QString wav = f.makeItems(1, 20).first();
    f.part<QAction>("FullScreen1")->trigger();
    QVERIFY(f.part<QAction>("FullScreen1")->isChecked());
    QSignalSpy states(f.movie(), &TActiveMovie::OnStateChange);
    f.form->OpenPath(wav);
    // Started, paused once the pause took effect, then running again about a second later.
    const auto sawPause = [&] {
        for (const auto &args : states)
            if (args.at(1).toInt() == psPaused)
                return true;
        return false;
    };
    QTRY_VERIFY(sawPause());
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->CurrentState(), psRunning, 8000);
    QCOMPARE(states.last().at(0).toInt(), psPaused);
    QCOMPARE(states.last().at(1).toInt(), psRunning);
}

void TestPlayback::playButtonWithNothingOpenShowsOpenDialog() {
    PlayerFixture f;
    f.form->TBPlayClick();
    QCOMPARE(f.dialogs->openRequests.size(), 1);
    QCOMPARE(f.dialogs->openRequests.first().title, QStringLiteral("Open File"));
}

void TestPlayback::optionsAreStored() {
    {
        PlayerFixture f;
        f.form->HighPriority1Click();
        f.form->ContinuousPlay1Click();
        QCOMPARE(f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("IsHighPriority")),
                 QStringLiteral("1"));
        QCOMPARE(f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("ContinuousPlay")),
                 QStringLiteral("1"));
        f.form->HighPriority1Click();
        QCOMPARE(f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("IsHighPriority")),
                 QStringLiteral("0"));
    }
    // A stored "2" reads as on; the next toggle stores "0".
    PlayerFixture g;
    TRegIniFile().WriteString(QStringLiteral("Zendrel"), QStringLiteral("IsHighPriority"), QStringLiteral("2"));
    g.form = std::make_unique<TPlayerForm>(nullptr, TPlayerForm::Options{true});
    QVERIFY(g.part<QAction>("HighPriority1")->isChecked());
    g.form->HighPriority1Click();
    QCOMPARE(g.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("IsHighPriority")), QStringLiteral("0"));
}

void TestPlayback::newOptionsAreStoredAndTakenBack_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("onMessage");
    QTest::addColumn<QString>("offMessage");
    QTest::newRow("shuffle") << QByteArray("Shuffle1") << "Shuffle"
                             << "Shuffle on"
                             << "Shuffle off";
    QTest::newRow("repeat one") << QByteArray("RepeatOne1") << "RepeatOne"
                                << "Repeat One on"
                                << "Repeat One off";
    QTest::newRow("always on top") << QByteArray("AlwaysOnTop1") << "AlwaysOnTop"
                                   << "Always on top"
                                   << "Not on top";
}

void TestPlayback::newOptionsAreStoredAndTakenBack() {
    QFETCH(QByteArray, item);
    QFETCH(QString, setting);
    QFETCH(QString, onMessage);
    QFETCH(QString, offMessage);
    PlayerFixture f;
    f.form->show();
    const auto state = [&] {
        // What the option does in the window, besides its check.
        if (setting == QLatin1String("Shuffle"))
            return f.form->Playback().shuffle();
        if (setting == QLatin1String("RepeatOne"))
            return f.form->Playback().repeatOne();
        return bool(f.form->windowFlags() & Qt::WindowStaysOnTopHint);
    };
    QAction *action = f.part<QAction>(item.constData());
    QVERIFY(action->isCheckable() && !action->isChecked() && !state());
    action->trigger();
    QVERIFY(action->isChecked());
    QVERIFY(state());
    QCOMPARE(f.movie()->Message(), onMessage);
    QCOMPARE(f.world->storedValue(QStringLiteral("Zendrel"), setting), QStringLiteral("1"));
    QVERIFY(f.form->isVisible()); // a window flag changed is shown again

    // The next start takes it back.
    f.form = std::make_unique<TPlayerForm>(nullptr, TPlayerForm::Options{true});
    action = f.part<QAction>(item.constData());
    QVERIFY(action->isChecked());
    QVERIFY(state());
    action->trigger();
    QVERIFY(!action->isChecked());
    QVERIFY(!state());
    QCOMPARE(f.movie()->Message(), offMessage);
    QCOMPARE(f.world->storedValue(QStringLiteral("Zendrel"), setting), QStringLiteral("0"));
}

// The window's own road: a list of three, shuffled, then one repeated.
void TestPlayback::shuffleAndRepeatInTheWindow() {
    PlayerFixture f;
    const QStringList items = f.makeItems(3, 0.3);
    f.part<QAction>("Shuffle1")->trigger();
    QStringList played;
    QList<int> rows;
    QObject::connect(f.movie(), &TActiveMovie::OnOpenComplete, f.form.get(), [&] {
        played.append(f.movie()->FileName());
        rows.append(f.part<QComboBox>("CBFileName")->currentIndex());
    });
    f.form->OpenPath(f.makeList(QStringLiteral("three.m3u"), {"a.wav", "b.wav", "c.wav"}));
    // Each item once, the list showing it, then it rests.
    QTRY_COMPARE(played.size(), 3);
    QTRY_COMPARE(f.movie()->CurrentState(), psStopped);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rows[i], items.indexOf(played[i]));
    QStringList sortedPlayed = played;
    sortedPlayed.sort();
    QCOMPARE(sortedPlayed, items);
    QCOMPARE(played.size(), 3);
    QCOMPARE(f.movie()->FileName(), played.last());

    // Repeat One: the item plays again at its end, nothing else is handed over.
    f.part<QAction>("RepeatOne1")->trigger();
    QSignalSpy states(f.movie(), &TActiveMovie::OnStateChange);
    f.form->TBPlayClick();
    QTRY_VERIFY(states.count() >= 4); // run, end, run again, end again
    QCOMPARE(f.movie()->FileName(), played[2]);
    QCOMPARE(played.size(), 3);
    // Previous walks back through what was played.
    f.part<QAction>("RepeatOne1")->trigger();
    f.form->PlayPrevious();
    // ... and at its end on again through the same order: the round is over then.
    QTRY_COMPARE(played.size(), 5);
    QCOMPARE(played.mid(3), played.mid(1, 2));
    QTRY_COMPARE(f.movie()->CurrentState(), psStopped);
    QCOMPARE(played.size(), 5);
}

// A six-minute medium left at 3:20 for another opens there again, saying so
// for 2 s; with "&Resume Playback" turned off (and stored) it starts at its beginning.
void TestPlayback::resumesInThePanelAndTurnsOff() {
    PlayerFixture f(timed(), false);
    const QString film = TestMedia::makeWav(f.world->files() + QStringLiteral("/film.wav"), 360, 440, 4000);
    const QString other = f.makeItems(1, 20).first();
    QVERIFY(!film.isEmpty());
    auto *resume = f.part<QAction>("ResumePlayback1");
    QVERIFY(resume->isCheckable() && resume->isChecked());
    const auto openAndWait = [&](const QString &path) {
        f.form->OpenPath(path);
        QTRY_VERIFY(f.form->Playback().mediaOpen() && f.movie()->FileName() == path);
    };
    openAndWait(film);
    QVERIFY(f.movie()->CurrentPosition() < 30);
    f.movie()->SetCurrentPosition(200);
    QTRY_VERIFY(f.movie()->CurrentPosition() >= 200);
    openAndWait(other);
    openAndWait(film);
    QTRY_VERIFY(f.movie()->CurrentPosition() >= 200);
    QVERIFY(f.movie()->CurrentPosition() < 205);
    QCOMPARE(f.movie()->Message(), QStringLiteral("Resumed at 3:20"));
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->Message(), QString(), 4000);

    resume->trigger();
    QVERIFY(!resume->isChecked());
    QCOMPARE(f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("ResumePlayback")), QStringLiteral("0"));
    openAndWait(other);
    openAndWait(film);
    QVERIFY(f.movie()->CurrentPosition() < 30);
    QVERIFY(f.movie()->Message().isEmpty());
    f.form = std::make_unique<TPlayerForm>(nullptr, TPlayerForm::Options{});
    QVERIFY(!f.part<QAction>("ResumePlayback1")->isChecked());
}

namespace {

// The nice value of every thread of this process, as the system reports it.
QList<int> threadNiceValues() {
    QList<int> values;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        const QByteArray text = stat.readAll();
        // After the command's closing parenthesis: field 3 (state) onwards; the nice value is field 19.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 16)
            values.append(fields[16].toInt());
    }
    return values;
}

int niceOfThisThread() {
    QFile stat(QStringLiteral("/proc/thread-self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 99;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(16).toInt();
}

// What a thread started now by `creator` takes for its own.
int niceOfThreadStartedBy(QObject *creator) {
    int nice = 99;
    QMetaObject::invokeMethod(
        creator,
        [&nice] {
            std::thread child([&nice] { nice = niceOfThisThread(); });
            child.join();
        },
        Qt::BlockingQueuedConnection);
    return nice;
}

} // namespace

void TestPlayback::highPriorityActsOnEveryThread() {
    PlayerFixture f({true, false}, false);
    f.form->OpenPath(f.makeItems(1, 20).first());
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning); // the engine's threads run
    // A thread that was there before the change, and starts another after it.
    QThread worker;
    QObject inWorker;
    inWorker.moveToThread(&worker);
    worker.start();
    const auto stop = qScopeGuard([&] {
        worker.quit();
        worker.wait();
    });
    QVERIFY(threadNiceValues().size() > 2);
    f.form->HighPriority1Click();
    const QList<int> high = threadNiceValues();
    if (high.first() >= 0)
        QSKIP("this user may not raise the priority");
    QVERIFY2(std::all_of(high.cbegin(), high.cend(), [&](int nice) { return nice == high.first(); }),
             qPrintable(QStringLiteral("threads at %1").arg(QDebug::toString(high))));
    QCOMPARE(niceOfThreadStartedBy(&inWorker), high.first());
    f.form->HighPriority1Click();
    const QList<int> normal = threadNiceValues();
    QVERIFY2(std::all_of(normal.cbegin(), normal.cend(), [](int nice) { return nice == 0; }),
             qPrintable(QStringLiteral("threads at %1").arg(QDebug::toString(normal))));
    QCOMPARE(niceOfThreadStartedBy(&inWorker), 0);
}

// Held while a picture plays in a window that shows; released when paused,
// hidden, minimised or stopped, and never for sound alone.
void TestPlayback::screenSaverHeldWhileAPictureIsSeenPlaying() {
    PlayerFixture f({true, false}, false); // timed outputs: the media play at their pace
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    const QString film = TestMedia::makeVideo(f.world->files() + QStringLiteral("/film.mp4"), 160, 120, 30);
    const QString sound = f.makeItems(1, 30).first();
    f.form->OpenPath(sound);
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->CurrentState(), int(psRunning), 15000);
    QSignalSpy ticks(f.form.get(), &TPlayerForm::ticked);
    QVERIFY(ticks.wait());
    QVERIFY(!f.form->ScreenSaverHeld());
    f.form->OpenPath(film);
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->CurrentState(), int(psRunning), 15000);
    QTRY_VERIFY(f.form->ScreenSaverHeld());
    f.form->TBPlayClick();
    QTRY_COMPARE(f.movie()->CurrentState(), int(psPaused));
    QVERIFY(!f.form->ScreenSaverHeld());
    f.form->TBPlayClick();
    QTRY_VERIFY(f.form->ScreenSaverHeld());
    f.form->hide();
    QVERIFY(!f.form->ScreenSaverHeld());
    f.form->show();
    QVERIFY(f.form->ScreenSaverHeld());
    f.form->showMinimized();
    QTRY_VERIFY(!f.form->ScreenSaverHeld());
    f.form->showNormal();
    QTRY_VERIFY(f.form->ScreenSaverHeld());
    f.movie()->Stop();
    QTRY_VERIFY(!f.form->ScreenSaverHeld());
}

QTEST_MAIN(TestPlayback)
#include "tst_playback.moc"

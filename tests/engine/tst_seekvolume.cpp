// SPDX-License-Identifier: GPL-3.0-or-later
// Seek and volume in the player window: the arrow keys on the window and the
// control, the position bar, the wheel, and the volume kept across runs.

#include "engine/ActiveMoviePositionBar.h"
#include "tests/support/PlayerFixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QToolTip>
#include <QWheelEvent>

namespace {

constexpr int kTimeout = 15000;

// Timed null audio, so a paused medium stays where it was sent.
PlayerFixture timedPlayer() {
    return PlayerFixture(TestWorld::Options{true, false}, false);
}

// A paused medium on timed null audio reads ~0.4 s short of where it was sent, and each relative seek starts there.
bool near(double a, double b, double within = 1.0) {
    return qAbs(a - b) < within;
}

QString storedVolume(const PlayerFixture &f) {
    return f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("Volume"));
}

// A 20 s tone opened in the window, running, then paused at its start.
bool openPaused(PlayerFixture &f) {
    const QString tone = TestMedia::makeWav(f.world->files() + QStringLiteral("/tone.wav"), 20.0);
    f.form->OpenPath(tone);
    if (!QTest::qWaitFor([&] { return f.movie()->CurrentState() == 2; }, kTimeout))
        return false;
    f.form->TBPlayClick();
    f.movie()->SetCurrentPosition(0);
    return f.movie()->CurrentState() == 1 &&
           QTest::qWaitFor([&] { return f.movie()->CurrentPosition() < 0.2; }, kTimeout);
}

void turnWheel(QWidget *widget, int angleDelta) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestSeekVolume : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arrowKeys_data();
    void arrowKeys();
    void positionBar();
    void positionBarLowerHalf();
    void positionBarPacedWhilePlaying();
    void wheel_data();
    void wheel();
    void volumeKeptAcrossRuns();
    void keysWithNothingOpen();
    void configuredVolumeWithinRange();
};

void TestSeekVolume::arrowKeys_data() {
    QTest::addColumn<bool>("onControl");
    QTest::newRow("player window") << false;
    QTest::newRow("media control") << true;
}

void TestSeekVolume::arrowKeys() {
    QFETCH(bool, onControl);
    PlayerFixture f = timedPlayer();
    QVERIFY(openPaused(f));
    QWidget *target = onControl ? static_cast<QWidget *>(f.movie()) : f.form.get();
    QSignalSpy volumes(f.movie(), &TActiveMovie::OnVolumeChange);
    QSignalSpy seeks(f.movie(), &TActiveMovie::OnPositionChange);
    f.movie()->SetVolume(50);

    QTest::keyClick(target, Qt::Key_Right);
    QTRY_VERIFY2_WITH_TIMEOUT(near(f.movie()->CurrentPosition(), 5), "Right", kTimeout);
    QTest::keyClick(target, Qt::Key_Right);
    QTRY_VERIFY2_WITH_TIMEOUT(near(f.movie()->CurrentPosition(), 10), "Right again", kTimeout);
    QTest::keyClick(target, Qt::Key_Left);
    QTRY_VERIFY2_WITH_TIMEOUT(near(f.movie()->CurrentPosition(), 5), "Left", kTimeout);
    QCOMPARE(seeks.count(), 3);
    QVERIFY(near(seeks.last().at(0).toDouble(), 5));
    QCOMPARE(f.movie()->CurrentState(), 1); // a paused medium stays paused

    QTest::keyClick(target, Qt::Key_Up);
    QCOMPARE(f.movie()->Volume(), 55.0);
    QTest::keyClick(target, Qt::Key_Down);
    QTest::keyClick(target, Qt::Key_Down);
    QCOMPARE(f.movie()->Volume(), 45.0);
    QCOMPARE(volumes, (QList<QVariantList>{{50}, {55}, {50}, {45}}));
    QCOMPARE(storedVolume(f), QStringLiteral("45"));
    // The panel shows it for a moment, then the times again.
    auto *message = f.movie()->findChild<QLabel *>(QStringLiteral("message"));
    QCOMPARE(message->text(), QStringLiteral("Volume 45%"));
    QTRY_COMPARE(message->text(), QString());

    // Space is still no command, and changes neither.
    QTest::keyClick(target, Qt::Key_Space);
    QCOMPARE(f.movie()->CurrentState(), 1);
    QVERIFY(near(f.movie()->CurrentPosition(), 5));
}

void TestSeekVolume::positionBar() {
    PlayerFixture f = timedPlayer();
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QVERIFY(openPaused(f));
    auto *bar = f.movie()->findChild<ActiveMoviePositionBar *>(QStringLiteral("positionBar"));
    QVERIFY(bar && bar->isVisible());
    QVERIFY(bar->width() > 100);
    QSignalSpy seeks(f.movie(), &TActiveMovie::OnPositionChange);
    const int y = bar->height() / 2;

    // A click three quarters along seeks there.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() * 3 / 4, y));
    QTRY_VERIFY2_WITH_TIMEOUT(near(f.movie()->CurrentPosition(), 15),
                              qPrintable(QString::number(f.movie()->CurrentPosition())), kTimeout);
    QCOMPARE(f.movie()->findChild<QLabel *>(QStringLiteral("position"))->text(), QStringLiteral("0:15"));

    // Dragging scrubs through the points on the way and ends where it is let go.
    seeks.clear();
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width() / 4, y));
    QTest::mouseMove(bar, QPoint(bar->width() / 3, y));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, y));
    QVERIFY(seeks.count() >= 2);
    QTRY_VERIFY2_WITH_TIMEOUT(near(f.movie()->CurrentPosition(), 10),
                              qPrintable(QString::number(f.movie()->CurrentPosition())), kTimeout);
    QCOMPARE(f.movie()->CurrentState(), 1);
}

// What each paint of the bar shows.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(ActiveMoviePositionBar *bar) : m_bar(bar) { bar->installEventFilter(this); }
    QList<double> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_bar && event->type() == QEvent::Paint)
            painted.append(m_bar->position());
        return false;
    }

private:
    ActiveMoviePositionBar *m_bar;
};

void TestSeekVolume::positionBarPacedWhilePlaying() {
    // A 5 s medium on a 250-pixel bar moves it by a pixel or more at every frame.
    QWidget host;
    auto *bar = new ActiveMoviePositionBar(&host);
    bar->setGeometry(0, 0, 250, ActiveMoviePositionBar::Height);
    host.resize(250, ActiveMoviePositionBar::Height);
    bar->setLength(5);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    PaintRecorder recorder(bar);
    QElapsedTimer clock;
    clock.start();
    constexpr int kFrames = 30;
    for (int frame = 1; frame <= kFrames; ++frame) {
        bar->setPosition(frame / 30.0);
        QCoreApplication::processEvents(); // each frame's position comes in an event loop pass of its own
    }
    const qint64 elapsed = clock.elapsed();
    // At most one repaint per pacing interval while the frames come, not one per frame...
    QVERIFY2(recorder.painted.size() <= 2 + elapsed / ActiveMoviePositionBar::PlayingRepaintMs,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(recorder.painted.size()).arg(elapsed)));
    // ... and the last position is always shown.
    QTRY_VERIFY(!recorder.painted.isEmpty() && recorder.painted.last() == kFrames / 30.0);
    // A later position (a seek) is shown too.
    recorder.painted.clear();
    bar->setPosition(4);
    QTRY_COMPARE(recorder.painted.value(0), 4.0);
}

void TestSeekVolume::positionBarLowerHalf() {
    PlayerFixture f = timedPlayer();
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QVERIFY(openPaused(f));
    auto *bar = f.movie()->findChild<ActiveMoviePositionBar *>(QStringLiteral("positionBar"));
    QWidget *panel = bar->parentWidget();
    const auto along = [&](double share) { return bar->x() + int(bar->width() * share); };
    const QSize before = f.movie()->size();

    // Hovering shows the time under the pointer and draws the bar taller.
    const auto hoverAt = [&](const QPoint &at) {
        QMouseEvent move(QEvent::MouseMove, at, panel->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
    };
    hoverAt(QPoint(along(0.5), panel->height() / 2 + 1));
    QTRY_VERIFY(bar->hovered());
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("0:10"));
    hoverAt(QPoint(along(0.5), 2));
    QTRY_VERIFY(!bar->hovered());

    // A press three pixels above the bar still seeks.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(along(0.75), bar->y() - 3));
    QTRY_VERIFY2_WITH_TIMEOUT(near(f.movie()->CurrentPosition(), 15),
                              qPrintable(QString::number(f.movie()->CurrentPosition())), kTimeout);
    // The upper half is the text's: no seek there.
    QSignalSpy seeks(f.movie(), &TActiveMovie::OnPositionChange);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(along(0.25), 2));
    QCOMPARE(seeks.count(), 0);
    // Nothing of the sizes changes.
    QCOMPARE(f.movie()->size(), before);
    QCOMPARE(panel->height(), TActiveMovie::DisplayPanelHeight);
}

void TestSeekVolume::wheel_data() {
    QTest::addColumn<bool>("overPanel");
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<double>("volume");
    QTest::newRow("one notch up, picture") << false << QList<int>{120} << 55.0;
    QTest::newRow("two notches down, panel") << true << QList<int>{-240} << 40.0;
    QTest::newRow("touchpad halves make a notch") << false << QList<int>{60, 30, 30} << 55.0;
    QTest::newRow("less than a notch does nothing") << true << QList<int>{90} << 50.0;
    QTest::newRow("never above full") << false << QList<int>{120 * 30} << 100.0;
}

void TestSeekVolume::wheel() {
    QFETCH(bool, overPanel);
    QFETCH(QList<int>, turns);
    QFETCH(double, volume);
    PlayerFixture f = timedPlayer();
    f.movie()->SetVolume(50);
    QWidget *target = f.movie();
    if (overPanel)
        target = f.movie()->findChild<ActiveMoviePositionBar *>(QStringLiteral("positionBar"))->parentWidget();
    for (int turn : turns)
        turnWheel(target, turn);
    QCOMPARE(f.movie()->Volume(), volume);
}

void TestSeekVolume::volumeKeptAcrossRuns() {
    TestWorld::Options timed{true, false};
    PlayerFixture f(timed, false);
    f.movie()->StepVolume(-30);
    QCOMPARE(storedVolume(f), QStringLiteral("70"));
    f.form.reset();
    // The next run starts with it, and its engine plays at it.
    f.form = std::make_unique<TPlayerForm>(nullptr, TPlayerForm::Options{false});
    QCOMPARE(f.movie()->Volume(), 70.0);
    QVERIFY(openPaused(f));
    QCOMPARE(f.movie()->Volume(), 70.0);
    QCOMPARE(storedVolume(f), QStringLiteral("70"));
}

void TestSeekVolume::keysWithNothingOpen() {
    // Nothing to seek: no error box, and nothing moves.
    PlayerFixture f = timedPlayer();
    QTest::keyClick(f.form.get(), Qt::Key_Right);
    QTest::keyClick(f.movie(), Qt::Key_Left);
    QVERIFY(f.dialogs->messages.isEmpty());
    QCOMPARE(f.movie()->CurrentPosition(), 0.0);
}

// mpv.conf may ask for more than full volume: the control's range holds from the start.
void TestSeekVolume::configuredVolumeWithinRange() {
    PlayerFixture f = timedPlayer();
    QFile conf(f.world->mpvHome() + QStringLiteral("/mpv.conf"));
    QVERIFY(conf.open(QIODevice::Append));
    conf.write("volume=150\n");
    conf.close();
    QVERIFY(openPaused(f));
    QTRY_COMPARE(f.movie()->Volume(), 100.0);
    f.movie()->StepVolume(5);
    QCOMPARE(f.movie()->Volume(), 100.0);
    f.movie()->StepVolume(-5);
    QCOMPARE(f.movie()->Volume(), 95.0);
}

QTEST_MAIN(TestSeekVolume)
#include "tst_seekvolume.moc"

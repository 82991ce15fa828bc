// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen in the player window with a real picture: the "&Full Screen"
// check and the stored value follow the control however full screen ends or
// starts from inside it.

#include "tests/support/PlayerFixture.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

constexpr int kTimeout = 20000;

QString storedFullScreen(const PlayerFixture &f) {
    return f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("FullScreen"));
}

} // namespace

class TestPlayerFullScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void leftFromInside_data();
    void leftFromInside();
    void controlsOnThePanel();

private:
    QTemporaryDir m_media;
    QString m_clip;
};

void TestPlayerFullScreen::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(m_media.isValid());
    // Long enough to be still playing while the test works.
    m_clip = TestMedia::makeVideo(m_media.filePath(QStringLiteral("clip.mp4")), 320, 240, 30.0);
    QVERIFY(!m_clip.isEmpty());
}

void TestPlayerFullScreen::leftFromInside_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("double click") << "double click";
    QTest::newRow("window closed") << "close";
    QTest::newRow("F11") << "f11";
}

void TestPlayerFullScreen::leftFromInside() {
    QFETCH(QString, how);
    PlayerFixture f(TestWorld::Options{false, false}, false);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    auto *picture = f.movie()->findChild<QWidget *>(QStringLiteral("picture"));
    QVERIFY(picture);
    f.form->OpenPath(m_clip);
    QTRY_VERIFY_WITH_TIMEOUT(f.form->Playback().mediaOpen() && f.movie()->CurrentState() == psRunning, kTimeout);

    f.part<QAction>("FullScreen1")->trigger();
    QVERIFY(f.part<QAction>("FullScreen1")->isChecked());
    QWidget *window = picture->window();
    QVERIFY(window != f.form.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));

    if (how == QLatin1String("escape"))
        QTest::keyClick(window, Qt::Key_Escape);
    else if (how == QLatin1String("f11"))
        QTest::keyClick(window, Qt::Key_F11);
    else if (how == QLatin1String("double click"))
        QTest::mouseDClick(picture, Qt::LeftButton);
    else
        window->close();
    QCOMPARE(picture->window(), f.form.get());
    QVERIFY(!f.movie()->FullScreenMode());
    QVERIFY(!f.part<QAction>("FullScreen1")->isChecked());
    QCOMPARE(storedFullScreen(f), QStringLiteral("0"));

    // A double click on the picture enters it again, and the check follows.
    QTest::mouseDClick(picture, Qt::LeftButton);
    QCOMPARE(picture->window(), window);
    QVERIFY(f.movie()->FullScreenMode());
    QVERIFY(f.part<QAction>("FullScreen1")->isChecked());
    QCOMPARE(storedFullScreen(f), QStringLiteral("1"));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!f.part<QAction>("FullScreen1")->isChecked());
    QCOMPARE(f.movie()->CurrentState(), psRunning);
}

void TestPlayerFullScreen::controlsOnThePanel() {
    PlayerFixture f(TestWorld::Options{false, false}, false);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    auto *picture = f.movie()->findChild<QWidget *>(QStringLiteral("picture"));
    const QString second = TestMedia::makeVideo(m_media.filePath(QStringLiteral("second.mp4")), 320, 240, 30.0);
    QVERIFY(!second.isEmpty());
    f.form->OpenPaths({m_clip, second});
    QTRY_VERIFY_WITH_TIMEOUT(f.form->Playback().mediaOpen() && f.movie()->CurrentState() == psRunning, kTimeout);
    auto *transport = f.movie()->findChild<QWidget *>(QStringLiteral("transport"));
    auto *volume = f.movie()->findChild<QLabel *>(QStringLiteral("volume"));
    QVERIFY(transport && volume);
    QVERIFY(transport->isHidden()); // only full screen

    // F11 on the window enters full screen.
    QTest::keyClick(f.form.get(), Qt::Key_F11);
    QVERIFY(f.movie()->FullScreenMode());
    QWidget *window = picture->window();
    QVERIFY(window != f.form.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mouseMove(picture, QPoint(picture->width() / 2, picture->height() / 3));
    QTest::mouseMove(picture, QPoint(picture->width() / 3, picture->height() / 2));
    QTRY_VERIFY(transport->isVisible());
    QVERIFY(volume->isVisible());
    // Named for assistive tools; the picture's pixels are no object of theirs, its controls are.
    QAccessibleInterface *fullScreen = QAccessible::queryAccessibleInterface(window);
    QCOMPARE(fullScreen->text(QAccessible::Name), QStringLiteral("Full screen"));
    QCOMPARE(fullScreen->role(), QAccessible::Window);
    QList<QObject *> exposed;
    for (int i = 0; i < fullScreen->childCount(); ++i)
        exposed.append(fullScreen->child(i)->object());
    QVERIFY(!exposed.contains(picture));
    QVERIFY(exposed.contains(transport->parentWidget()));
    f.movie()->SetVolume(60);
    QCOMPARE(volume->text(), QStringLiteral("Volume 60%"));

    // Play/pause and next on the panel.
    auto *playPause = transport->findChild<QToolButton *>(QStringLiteral("fullScreenPlayPause"));
    QCOMPARE(playPause->toolTip(), QStringLiteral("Pause"));
    QTest::mouseClick(playPause, Qt::LeftButton);
    QCOMPARE(f.movie()->CurrentState(), psPaused);
    QCOMPARE(playPause->toolTip(), QStringLiteral("Play"));
    QTest::mouseClick(playPause, Qt::LeftButton);
    QCOMPARE(f.movie()->CurrentState(), psRunning);
    QTest::mouseClick(transport->findChild<QToolButton *>(QStringLiteral("fullScreenNext")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->FileName(), second, kTimeout);
    QTest::mouseClick(transport->findChild<QToolButton *>(QStringLiteral("fullScreenPrevious")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->FileName(), m_clip, kTimeout);

    // A click on the volume's state mutes.
    QTest::mouseClick(volume, Qt::LeftButton);
    QVERIFY(f.movie()->Mute());
    QCOMPARE(volume->text(), QStringLiteral("Mute"));

    // The picture's menu opens here too.
    QSignalSpy menus(f.movie(), &TActiveMovie::OnContextMenu);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), window->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(window, &click);
    QCOMPARE(menus.count(), 1);
    QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(menus.count(), 2);
    auto *menu = f.form->findChild<QMenu *>(QStringLiteral("PicturePopup"));
    QTRY_VERIFY(menu->isVisible());
    menu->close();

    // F11 there leaves, and the panel is the window's again, without the controls.
    QTRY_VERIFY(window->isActiveWindow());
    QTest::keyClick(window, Qt::Key_F11);
    QVERIFY(!f.movie()->FullScreenMode());
    QCOMPARE(picture->window(), f.form.get());
    QVERIFY(transport->isHidden());
    QVERIFY(volume->isHidden());
}

QTEST_MAIN(TestPlayerFullScreen)
#include "tst_playerfullscreen_x11.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen in the player window with a real picture: the "&Full Screen"
// check and the stored value follow the control however full screen ends or
// starts from inside it.

#include "tests/support/PlayerFixture.h"

#include <QAction>
#include <QTemporaryDir>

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

QTEST_MAIN(TestPlayerFullScreen)
#include "tst_playerfullscreen_x11.moc"

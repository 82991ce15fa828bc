// The media control with a real video widget on a real X server.

#include "app/Application.h"
#include "player/ActiveMovie.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QOpenGLWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kTimeout = 20000;

// A picture that mpv drew shows the test pattern, not one flat colour.
bool showsAPicture(const QImage &image) {
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0) | 0xff000000u;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if ((image.pixel(x, y) | 0xff000000u) != first)
                return true;
        }
    }
    return false;
}

} // namespace

class TestActiveMovieX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rendersThePicture();
    void fullScreenOnAndOff();
    void fullScreenRecordedBeforeTheOpen();

private:
    // Shows a control, opens the clip and runs it; the picture widget or null.
    QOpenGLWidget *openAndRun(TActiveMovie &movie);

    std::unique_ptr<TApplication> m_application;
    QTemporaryDir m_media;
    QString m_clip;
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestActiveMovieX11::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_application = std::make_unique<TApplication>();
    QVERIFY(m_media.isValid());
    // Long enough to be still playing while the test looks at it.
    m_clip = TestMedia::makeVideo(m_media.filePath(QStringLiteral("clip.mp4")), 320, 240, 30.0);
    QVERIFY(!m_clip.isEmpty());
}

void TestActiveMovieX11::init() {
    // Timed playback: the picture must stay on screen while it is looked at.
    m_world = std::make_unique<TestWorld>(TestWorld::Options{false, false});
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestActiveMovieX11::cleanup() {
    m_dialogs.reset();
    m_world.reset();
}

QOpenGLWidget *TestActiveMovieX11::openAndRun(TActiveMovie &movie) {
    movie.resize(266, 50);
    movie.show();
    if (!QTest::qWaitForWindowExposed(&movie))
        return nullptr;
    // Looked up first: in full screen it lives in another window.
    auto *picture = movie.findChild<QOpenGLWidget *>();
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(m_clip);
    if (!QTest::qWaitFor([&] { return opened.count() == 1; }, kTimeout))
        return nullptr;
    movie.Run();
    return picture;
}

void TestActiveMovieX11::rendersThePicture() {
    TActiveMovie movie;
    QOpenGLWidget *picture = openAndRun(movie);
    QVERIFY(picture);
    QCOMPARE(movie.size(), QSize(320, 240 + TActiveMovie::DisplayPanelHeight + TActiveMovie::ControlPanelHeight));
    QCOMPARE(picture->size(), QSize(320, 240));
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(picture->grabFramebuffer()), kTimeout);
    QCOMPARE(movie.CurrentState(), 2);
}

void TestActiveMovieX11::fullScreenOnAndOff() {
    TActiveMovie movie;
    QSignalSpy keys(&movie, &TActiveMovie::OnKeyPress);
    QOpenGLWidget *picture = openAndRun(movie);
    QVERIFY(picture);

    movie.SetFullScreenMode(true);
    QVERIFY(movie.FullScreenMode());
    QWidget *window = picture->window();
    QVERIFY(window != &movie);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->geometry(), movie.screen()->geometry());
    QTRY_COMPARE(picture->size(), movie.screen()->geometry().size());
    // The move kept mpv's render context: the picture goes on.
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(picture->grabFramebuffer()), kTimeout);

    QTest::keyClick(window, Qt::Key_X);
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys[0][0].value<QChar>(), QChar(u'x'));

    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!movie.FullScreenMode());
    QCOMPARE(picture->window(), &movie);
    QVERIFY(!window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(picture->grabFramebuffer()), kTimeout);

    // A double-click there leaves as well.
    movie.SetFullScreenMode(true);
    QCOMPARE(picture->window(), window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mouseDClick(picture, Qt::LeftButton);
    QVERIFY(!movie.FullScreenMode());
    QCOMPARE(picture->window(), &movie);
    QCOMPARE(movie.CurrentState(), 2);
    QCOMPARE(keys.count(), 1);
}

void TestActiveMovieX11::fullScreenRecordedBeforeTheOpen() {
    TActiveMovie movie;
    movie.SetFullScreenMode(true);
    QVERIFY(movie.FullScreenMode());
    QOpenGLWidget *picture = openAndRun(movie);
    QVERIFY(picture);
    QVERIFY(picture->window() != &movie);
    QVERIFY(picture->window()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(picture->grabFramebuffer()), kTimeout);
    movie.SetFullScreenMode(false);
    QCOMPARE(picture->window(), &movie);
}

QTEST_MAIN(TestActiveMovieX11)
#include "tst_activemovie_x11.moc"

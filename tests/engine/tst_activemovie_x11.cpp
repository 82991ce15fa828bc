// SPDX-License-Identifier: GPL-3.0-or-later
// The media control with a real picture on a real X server, both ways a
// picture can reach the screen.

#include "engine/ActiveMovie.h"
#include "foundation/Application.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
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

// The names of this process's threads: mpv names its video output "mpv/vo"
// and its audio output "mpv/ao"; they exist only while a track is decoded.
QStringList threadNames() {
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromUtf8(comm.readAll().trimmed()));
    }
    return names;
}

bool decodes(const char *output) {
    return threadNames().contains(QLatin1String(output));
}

bool engineRuns() {
    const QStringList names = threadNames();
    return std::any_of(names.cbegin(), names.cend(), [](const QString &name) { return name.startsWith("mpv/"); });
}

// What the screen shows where the picture is.
QImage onScreen(QWidget *picture) {
    const QPoint origin = picture->mapToGlobal(QPoint(0, 0));
    return picture->screen()->grabWindow(0, origin.x(), origin.y(), picture->width(), picture->height()).toImage();
}

using Picture = TActiveMovie::Options::Picture;

// As the control has it where the render API is the way (not on X11): the
// render API's rows move a GL widget between windows.
[[maybe_unused]] const bool kSharedGlContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

} // namespace

class TestActiveMovieX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rendersThePicture_data();
    void rendersThePicture();
    void fullScreenOnAndOff_data();
    void fullScreenOnAndOff();
    void fullScreenPanelFollowsThePointer_data();
    void fullScreenPanelFollowsThePointer();
    void fullScreenRecordedBeforeTheOpen_data();
    void fullScreenRecordedBeforeTheOpen();
    void engineReplacedAfterItQuits_data();
    void engineReplacedAfterItQuits();
    void windowClosedAroundThePicture_data();
    void windowClosedAroundThePicture();
    void hiddenPictureIsNotDecoded_data();
    void hiddenPictureIsNotDecoded();
    void openedWhileHiddenKeepsItsSize_data();
    void openedWhileHiddenKeepsItsSize();
    void stoppedReleasesItsDecoders_data();
    void stoppedReleasesItsDecoders();

private:
    static void pictureRows();
    // A control drawing its picture the way the current row says.
    static std::unique_ptr<TActiveMovie> makeMovie();
    // Shows a control, opens the clip (or `path`) and runs it; the picture widget or null.
    QWidget *openAndRun(TActiveMovie &movie, const QString &path = QString());

    std::unique_ptr<TApplication> m_application;
    QTemporaryDir m_media;
    QString m_clip;
    QString m_film;  // with sound
    QString m_small; // with sound, 160 x 120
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
    m_film = TestMedia::makeVideo(m_media.filePath(QStringLiteral("film.mp4")), 320, 240, 30.0, true);
    QVERIFY(!m_film.isEmpty());
    m_small = TestMedia::makeVideo(m_media.filePath(QStringLiteral("small.mp4")), 160, 120, 30.0, true);
    QVERIFY(!m_small.isEmpty());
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

void TestActiveMovieX11::pictureRows() {
    QTest::addColumn<Picture>("picture");
    QTest::newRow("native window") << Picture::NativeWindow;
    QTest::newRow("render API") << Picture::RenderApi;
}

std::unique_ptr<TActiveMovie> TestActiveMovieX11::makeMovie() {
    QFETCH(Picture, picture);
    TActiveMovie::Options options;
    options.picture = picture;
    return std::make_unique<TActiveMovie>(nullptr, options);
}

void TestActiveMovieX11::rendersThePicture_data() {
    pictureRows();
}

void TestActiveMovieX11::fullScreenOnAndOff_data() {
    pictureRows();
}

void TestActiveMovieX11::fullScreenRecordedBeforeTheOpen_data() {
    pictureRows();
}

QWidget *TestActiveMovieX11::openAndRun(TActiveMovie &movie, const QString &path) {
    movie.resize(266, 50);
    movie.show();
    if (!QTest::qWaitForWindowExposed(&movie))
        return nullptr;
    // Looked up first: in full screen it lives in another window.
    auto *picture = movie.findChild<QWidget *>(QStringLiteral("picture"));
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(path.isEmpty() ? m_clip : path);
    if (!QTest::qWaitFor([&] { return opened.count() == 1; }, kTimeout))
        return nullptr;
    movie.Run();
    return picture;
}

void TestActiveMovieX11::rendersThePicture() {
    const auto control = makeMovie();
    TActiveMovie &movie = *control;
    QWidget *picture = openAndRun(movie);
    QVERIFY(picture);
    QCOMPARE(movie.size(), QSize(320, 240 + TActiveMovie::DisplayPanelHeight + TActiveMovie::ControlPanelHeight));
    QCOMPARE(picture->size(), QSize(320, 240));
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(onScreen(picture)), kTimeout);
    QCOMPARE(movie.CurrentState(), 2);
}

void TestActiveMovieX11::fullScreenOnAndOff() {
    const auto control = makeMovie();
    TActiveMovie &movie = *control;
    QSignalSpy keys(&movie, &TActiveMovie::OnKeyPress);
    QSignalSpy changes(&movie, &TActiveMovie::OnFullScreenChange);
    QWidget *picture = openAndRun(movie);
    QVERIFY(picture);

    movie.SetFullScreenMode(true);
    QVERIFY(movie.FullScreenMode());
    QWidget *window = picture->window();
    QVERIFY(window != &movie);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->geometry(), movie.screen()->geometry());
    QTRY_COMPARE(picture->size(), movie.screen()->geometry().size());
    // The move kept mpv's render context: the picture goes on.
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(onScreen(picture)), kTimeout);

    QTest::keyClick(window, Qt::Key_X);
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys[0][0].value<QChar>(), QChar(u'x'));

    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!movie.FullScreenMode());
    QCOMPARE(picture->window(), &movie);
    QVERIFY(!window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(onScreen(picture)), kTimeout);

    // A double-click there leaves as well.
    movie.SetFullScreenMode(true);
    QCOMPARE(picture->window(), window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mouseDClick(picture, Qt::LeftButton);
    QVERIFY(!movie.FullScreenMode());
    QCOMPARE(picture->window(), &movie);
    QCOMPARE(movie.CurrentState(), 2);
    QCOMPARE(keys.count(), 1);
    // Told only for what happened inside: the two leaves, not the writes.
    QCOMPARE(changes, (QList<QVariantList>{{false}, {false}}));

    // A double click on the picture enters it; one on the panel below does not.
    QTest::mouseDClick(&movie, Qt::LeftButton, {}, QPoint(10, movie.height() - 5));
    QVERIFY(!movie.FullScreenMode());
    QTest::mouseDClick(picture, Qt::LeftButton);
    QVERIFY(movie.FullScreenMode());
    QCOMPARE(picture->window(), window);
    QCOMPARE(changes.last(), QVariantList{true});
    movie.SetFullScreenMode(false);
}

void TestActiveMovieX11::fullScreenPanelFollowsThePointer_data() {
    pictureRows();
}

void TestActiveMovieX11::fullScreenPanelFollowsThePointer() {
    const auto control = makeMovie();
    TActiveMovie &movie = *control;
    QWidget *picture = openAndRun(movie);
    QVERIFY(picture);
    auto *panel = movie.findChild<QWidget *>(QStringLiteral("positionBar"))->parentWidget();
    movie.SetFullScreenMode(true);
    QWidget *window = picture->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(panel->window(), window);
    QVERIFY(!panel->isVisible());
    QCOMPARE(picture->cursor().shape(), Qt::BlankCursor);

    // A move shows the panel with its bar along the bottom, and the pointer.
    // (Two points: a move to where the pointer already is may not count.)
    QTest::mouseMove(picture, QPoint(picture->width() / 2, picture->height() / 3));
    QTest::mouseMove(picture, QPoint(picture->width() / 3, picture->height() / 2));
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->width(), window->width());
    QCOMPARE(panel->height(), TActiveMovie::DisplayPanelHeight);
    // Its text readable, not in the black of the full-screen window.
    QVERIFY(panel->palette().color(QPalette::WindowText) != panel->palette().color(QPalette::Window));
    QVERIFY2(qAbs(panel->geometry().bottom() - window->rect().bottom()) <= 1,
             qPrintable(QStringLiteral("%1 in %2").arg(panel->y()).arg(window->height())));
    QVERIFY(picture->cursor().shape() != Qt::BlankCursor);
    // Two seconds still: both go.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 5000);
    QCOMPARE(picture->cursor().shape(), Qt::BlankCursor);

    // Back in the control after leaving, under the picture.
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(panel->parentWidget(), &movie);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->y(), picture->height());
    QVERIFY(picture->cursor().shape() != Qt::BlankCursor);
}

void TestActiveMovieX11::fullScreenRecordedBeforeTheOpen() {
    const auto control = makeMovie();
    TActiveMovie &movie = *control;
    movie.SetFullScreenMode(true);
    QVERIFY(movie.FullScreenMode());
    QWidget *picture = openAndRun(movie);
    QVERIFY(picture);
    QVERIFY(picture->window() != &movie);
    QVERIFY(picture->window()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(onScreen(picture)), kTimeout);
    movie.SetFullScreenMode(false);
    QCOMPARE(picture->window(), &movie);
}

void TestActiveMovieX11::engineReplacedAfterItQuits_data() {
    // Opened from the error: the core has quit, but its shutdown is still to come.
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<bool>("fromTheError");
    QTest::newRow("native window") << Picture::NativeWindow << false;
    QTest::newRow("render API") << Picture::RenderApi << false;
    QTest::newRow("native window, opened from the error") << Picture::NativeWindow << true;
    QTest::newRow("render API, opened from the error") << Picture::RenderApi << true;
}

void TestActiveMovieX11::engineReplacedAfterItQuits() {
    // A script makes the engine quit while a picture shows: the next medium
    // gets a new engine, which draws again (a new window id or render context).
    // It quits once the medium runs, so only after the open has completed and
    // Run has returned, however long a loaded machine takes to open it.
    QDir().mkpath(m_world->mpvHome() + QStringLiteral("/scripts"));
    QFile script(m_world->mpvHome() + QStringLiteral("/scripts/quit.lua"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("mp.register_event('file-loaded', function()\n"
                 "  if mp.get_property('filename') ~= 'quit.mp4' then return end\n"
                 "  mp.observe_property('pause', 'bool', function(_, paused)\n"
                 "    if paused == false then mp.add_timeout(0.5, function() mp.command('quit') end) end\n"
                 "  end)\n"
                 "end)\n");
    script.close();
    const QString quitting = m_media.filePath(QStringLiteral("quit.mp4"));
    QVERIFY(QFile::exists(quitting) || QFile::copy(m_clip, quitting));
    QFETCH(bool, fromTheError);
    const auto control = makeMovie();
    TActiveMovie &movie = *control;
    QSignalSpy errors(&movie, &TActiveMovie::OnError);
    QString openFailure;
    int errorsSeen = 0;
    connect(&movie, &TActiveMovie::OnError, this,
            [&, fromTheError](int, const QString &, const QString &, bool *cancelDisplay) {
                *cancelDisplay = true;
                if (!fromTheError || errorsSeen++ > 0)
                    return;
                try {
                    movie.SetFileName(m_clip);
                } catch (const std::exception &error) {
                    openFailure = QString::fromUtf8(error.what());
                }
            });
    movie.resize(266, 50);
    movie.show();
    QVERIFY(QTest::qWaitForWindowExposed(&movie));
    auto *picture = movie.findChild<QWidget *>(QStringLiteral("picture"));
    QVERIFY(picture);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(quitting);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    movie.Run();
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kTimeout);
    if (fromTheError) {
        QCOMPARE(openFailure, QString());
    } else {
        QCOMPARE(movie.FileName(), QString());
        movie.SetFileName(m_clip);
    }
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, kTimeout);
    movie.Run();
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(onScreen(picture)), kTimeout);
    QCOMPARE(movie.CurrentState(), 2);
    QCOMPARE(errors.count(), 1);
}

void TestActiveMovieX11::windowClosedAroundThePicture_data() {
    pictureRows();
}

void TestActiveMovieX11::windowClosedAroundThePicture() {
    // Closing a window destroys its native windows before the widgets inside
    // go; mpv must not be left drawing into a destroyed one (Xlib would end
    // the process at the engine's next call).
    QFETCH(Picture, picture);
    TActiveMovie::Options options;
    options.picture = picture;
    auto window = std::make_unique<QWidget>();
    auto *movie = new TActiveMovie(window.get(), options);
    window->resize(400, 400);
    window->show();
    QWidget *shown = openAndRun(*movie);
    QVERIFY(shown);
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(onScreen(shown)), kTimeout);

    window->close();
    QTRY_VERIFY(!window->isVisible());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy opened(movie, &TActiveMovie::OnOpenComplete);
    movie->SetFileName(m_clip);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    movie->Run();
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(onScreen(shown)), kTimeout);
    QCOMPARE(movie->CurrentState(), 2);
    window.reset(); // while playing
}

QTEST_MAIN(TestActiveMovieX11)

void TestActiveMovieX11::hiddenPictureIsNotDecoded_data() {
    pictureRows();
}

void TestActiveMovieX11::hiddenPictureIsNotDecoded() {
    const auto control = makeMovie();
    TActiveMovie &movie = *control;
    QWidget *picture = openAndRun(movie, m_film);
    QVERIFY(picture);
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(onScreen(picture)), kTimeout);
    QVERIFY(decodes("mpv/vo"));
    // Hidden (as to the tray): the sound plays on, the picture is not decoded.
    movie.hide();
    QTRY_VERIFY_WITH_TIMEOUT(!decodes("mpv/vo"), kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(decodes("mpv/ao"), kTimeout); // it may be set up again as the picture goes
    QCOMPARE(movie.CurrentState(), psRunning);
    const double hiddenAt = movie.CurrentPosition();
    QTRY_VERIFY_WITH_TIMEOUT(movie.CurrentPosition() > hiddenAt + 0.3, kTimeout);
    // Shown again: the picture comes back where the medium stands, not from its start.
    const double shownAt = movie.CurrentPosition();
    movie.show();
    QTRY_VERIFY_WITH_TIMEOUT(decodes("mpv/vo"), kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(onScreen(picture)), kTimeout);
    QVERIFY(movie.CurrentPosition() >= shownAt);
    QCOMPARE(movie.CurrentState(), psRunning);
    QCOMPARE(movie.PictureSize(), QSize(320, 240));
}

void TestActiveMovieX11::openedWhileHiddenKeepsItsSize_data() {
    pictureRows();
}

void TestActiveMovieX11::openedWhileHiddenKeepsItsSize() {
    const auto control = makeMovie();
    TActiveMovie &movie = *control;
    QVERIFY(openAndRun(movie, m_film));
    movie.hide();
    QTRY_VERIFY_WITH_TIMEOUT(!decodes("mpv/vo"), kTimeout);
    // The next medium opens hidden: its picture is still measured, then let go of.
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(m_small);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(movie.PictureSize(), QSize(160, 120));
    movie.Run();
    QTRY_VERIFY_WITH_TIMEOUT(!decodes("mpv/vo"), kTimeout);
    QCOMPARE(movie.CurrentState(), psRunning);
}

void TestActiveMovieX11::stoppedReleasesItsDecoders_data() {
    pictureRows();
}

void TestActiveMovieX11::stoppedReleasesItsDecoders() {
    const auto control = makeMovie();
    TActiveMovie &movie = *control;
    QWidget *picture = openAndRun(movie, m_film);
    QVERIFY(picture);
    QTRY_VERIFY_WITH_TIMEOUT(movie.CurrentPosition() > 0.5, kTimeout);
    QVERIFY(decodes("mpv/vo") && decodes("mpv/ao"));
    const qsizetype playing = threadNames().size();
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    movie.Stop();
    QCOMPARE(movie.CurrentState(), psStopped);
    // At rest, nothing is decoded: neither output, nor the decoders' threads.
    QTRY_VERIFY_WITH_TIMEOUT(!decodes("mpv/vo") && !decodes("mpv/ao"), kTimeout);
    QVERIFY(threadNames().size() < playing);
    // Drawn by mpv into a window of ours, it lets its engine go as well, its
    // picture on show; the render API's context belongs to the engine, which stays.
    const bool native = qstrcmp(QTest::currentDataTag(), "native window") == 0;
    if (native) {
        QTRY_VERIFY_WITH_TIMEOUT(!engineRuns(), kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(onScreen(picture)), kTimeout);
    }
    QCOMPARE(movie.CurrentState(), psStopped);
    QCOMPARE(movie.CurrentPosition(), 0.0);
    QCOMPARE(movie.FileName(), m_film);
    QCOMPARE(states.count(), 1); // 2 -> 0, and no end of the medium reported after it
    // Run plays again from the start, picture and sound.
    movie.Run();
    QCOMPARE(movie.CurrentState(), psRunning);
    QTRY_VERIFY_WITH_TIMEOUT(decodes("mpv/vo") && decodes("mpv/ao"), kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(movie.CurrentPosition() > 0.3, kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(onScreen(picture)), kTimeout);
    QCOMPARE(movie.CurrentState(), psRunning);
    // Stopped again after a seek while stopped: Run goes on from there.
    movie.Stop();
    QTRY_VERIFY_WITH_TIMEOUT(!decodes("mpv/ao"), kTimeout);
    if (native)
        QTRY_VERIFY_WITH_TIMEOUT(!engineRuns(), kTimeout);
    movie.SetCurrentPosition(10);
    movie.Run();
    QTRY_VERIFY_WITH_TIMEOUT(movie.CurrentPosition() > 10.2, kTimeout);
    QCOMPARE(movie.CurrentState(), psRunning);
}

#include "tst_activemovie_x11.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ActiveMovie.h"

#include "engine/ActiveMovieControlPanel.h"
#include "engine/ActiveMovieDisplayPanel.h"
#include "engine/ActiveMovieFullScreen.h"
#include "engine/ActiveMoviePositionBar.h"
#include "engine/ActiveMoviePrivate.h"
#include "engine/MpvNativeVideo.h"
#include "engine/MpvSoftwareVideo.h"
#include "engine/MpvVideoWidget.h"
#include "foundation/Application.h"
#include "foundation/EZendrelError.h"
#include "platform/FileSystem.h"
#include "platform/GraphicsProbe.h"
#include "platform/MediaUrl.h"
#include "platform/PathBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace {

// Where the picture goes through the render API (not on X11), its widget
// moves into the full-screen window and back. Qt keeps its GL context across
// such a move only when all contexts share one group; otherwise it makes a new
// one, and mpv, losing its render context, drops the video track. The
// attribute counts only if set before the application object, so the platform
// is foreseen from what Qt goes by; on X11 it is left off, as it makes Qt
// load OpenGL at start.
bool rendersThroughApi() {
#ifdef Q_OS_WIN
    return true; // Windows has no other road (and Wine passes DISPLAY on)
#endif
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return !platform.startsWith("xcb") && !platform.startsWith("offscreen") && !platform.startsWith("minimal");
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsSet("DISPLAY");
}

using Picture = TActiveMovie::Options::Picture;

// Which picture the control makes; none where there is nothing to show it on.
std::optional<Picture> pictureOutput(const TActiveMovie::Options &options) {
    // Showing a QOpenGLWidget on the offscreen platform crashes.
    if (options.testOutputs || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return std::nullopt;
    if (options.picture != Picture::Automatic)
        return options.picture;
    return QGuiApplication::platformName() == QLatin1String("xcb") ? Picture::NativeWindow : Picture::RenderApi;
}

// What the control depends on: one medium at a time, the list ours, held at
// its end, no loop, no resume, no window or input of mpv's own. Set after the
// user's mpv.conf has been read, and again as each of our files loads, after
// its conditional profiles ([extension.wav], [protocol.*]) have been applied.
const MpvHandle::Options kEnforcedOptions{
    {"keep-open", "always"},   // the medium stays loaded at its end; nothing queued plays after it
    {"keep-open-pause", "no"}, // ... and reports the end, not a pause
    {"idle", "yes"},
    {"loop-file", "no"},
    {"loop-playlist", "no"},
    {"ab-loop-a", "no"},
    {"ab-loop-b", "no"},
    {"osc", "no"},
    {"force-window", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"input-cursor", "no"}, // clicks on the picture stay Qt's
    {"terminal", "no"},
    {"resume-playback", "no"}, // a medium opens at its start, where Run begins
    {"save-position-on-quit", "no"},
    {"start", "none"},
    {"audio-pitch-correction", "yes"}, // a faster or slower speed keeps the pitch
    {"audio-display", "no"},           // no cover decoded by mpv at any size: the control reads it
};

// Set once, after the user's mpv.conf has been read. `drawable`: the render API can draw here.
MpvHandle::Options engineOptions(std::optional<Picture> picture, bool drawable, bool testOutputs) {
    MpvHandle::Options options = kEnforcedOptions;
    options += {
        {"audio-fallback-to-null", "yes"}, // play on a machine without sound
        {"gpu-hwdec-interop", "no"},
        {"cursor-autohide", "no"}, // the pointer over the picture is the control's to hide
        {"end", "none"},
        {"pause", "yes"}, // a medium opens waiting for Run
    };
    if (!picture || (*picture == Picture::RenderApi && !drawable)) {
        options += {{"vo", "null"}};
    } else if (*picture == Picture::RenderApi) {
        options += {{"vo", "libmpv"}};
#ifdef Q_OS_WIN
        // Without a graphics driver Windows renders OpenGL in software (and so
        // does Wine on a plain X server): a picture still beats none.
        options += {{"gpu-sw", "yes"}};
#endif
    } else {
        // Outputs that draw into a given window; mpv's own list would go on to
        // SDL, which opens a window of its own. Without a GPU, gpu would load
        // the software OpenGL driver (LLVM stays resident) only to decline it:
        // xv and x11 come first there, and gpu stays the last resort. OpenGL
        // only: probing Vulkan a second time in one process hung in the loader.
        options += {{"vo", HardwareRenderingAvailable() ? "gpu,xv,x11" : "xv,x11,gpu"}, {"gpu-api", "opengl"}};
    }
    if (testOutputs)
        options += {{"ao", "null"}, {"ao-null-untimed", "yes"}};
    return options;
}

} // namespace

TActiveMovie::Private::Private(TActiveMovie *owner, Options opts) : q(owner), options(opts) {
    display = new ActiveMovieDisplayPanel(q);
    controls = new ActiveMovieControlPanel(q);
    connect(controls, &ActiveMovieControlPanel::playPauseClicked, q,
            [this] { RunGuarded(lcEngine, [this] { state == psRunning ? pause() : run(); }); });
    connect(controls, &ActiveMovieControlPanel::stopClicked, q, [this] { RunGuarded(lcEngine, [this] { stop(); }); });
    connect(controls, &ActiveMovieControlPanel::seekRequested, q,
            [this](double seconds) { RunGuarded(lcEngine, [this, seconds] { seek(seconds); }); });
    connect(display, &ActiveMovieDisplayPanel::wheelTurned, q,
            [this](int angleDelta) { RunGuarded(lcEngine, [=, this] { wheel(angleDelta); }); });
    connect(display, &ActiveMovieDisplayPanel::playPauseClicked, q,
            [this] { RunGuarded(lcEngine, [this] { state == 2 ? pause() : run(); }); });
    connect(display, &ActiveMovieDisplayPanel::previousClicked, q, [this] { Q_EMIT q->OnPreviousClick(); });
    connect(display, &ActiveMovieDisplayPanel::nextClicked, q, [this] { Q_EMIT q->OnNextClick(); });
    connect(display, &ActiveMovieDisplayPanel::volumeClicked, q,
            [this] { RunGuarded(lcEngine, [this] { q->SetMute(!q->Mute()); }); });
    connect(display->positionBar(), &ActiveMoviePositionBar::seekRequested, q,
            [this](double seconds, bool final) { RunGuarded(lcEngine, [=, this] { seekFromBar(seconds, final); }); });

    const auto picture = pictureOutput(opts);
    if (picture == Picture::RenderApi) {
        // Without any OpenGL context a GL widget would never be initialised,
        // and the files waiting for it would wait for good. One mpv refuses
        // is replaced once it tries (renderUnavailable): files wait for that too.
        // Without a GPU OpenGL is Mesa's software renderer, on which mpv's GL
        // output took 1.4 cores for a 720p film on Wayland: mpv's own software
        // renderer costs a fraction of that. A road asked for keeps GL.
        const bool softwareOpenGL = opts.picture == Picture::Automatic && !HardwareRenderingAvailable();
        if (!softwareOpenGL && MpvVideoWidget::openGLAvailable())
            makeRenderVideo();
        else
            makeSoftwareVideo();
    } else if (picture == Picture::NativeWindow) {
        auto widget = std::make_unique<MpvNativeVideo>(q);
        nativeVideo = widget.get();
        // A Qt frame: the next call reports a failing engine.
        connect(nativeVideo, &MpvNativeVideo::windowAboutToBeDestroyed, q, [this] {
            TryOrWarn(lcEngine, "letting go of the picture's window", [this] { releaseNativeWindow(); });
        });
        video = std::move(widget);
    }
    if (nativeVideo) {
        video->setObjectName(QStringLiteral("picture"));
        watchPictureVisibility();
    }
    showIdle(true);
}

template<typename Widget> Widget *TActiveMovie::Private::makeRenderApiVideo() {
    auto widget = std::make_unique<Widget>([this] { return &engine(); }, q);
    Widget *made = widget.get();
    connect(made, &Widget::renderContextReady, q, [this] { renderReady(); });
    // Queued: it comes from inside the widget's painting, and the widget is replaced.
    connect(
        made, &Widget::renderContextFailed, q, [this] { RunGuarded(lcEngine, [this] { renderUnavailable(); }); },
        Qt::QueuedConnection);
    video = std::move(widget);
    video->setObjectName(QStringLiteral("picture"));
    watchPictureVisibility();
    return made;
}

void TActiveMovie::Private::makeRenderVideo() {
    renderVideo = makeRenderApiVideo<MpvVideoWidget>();
}

void TActiveMovie::Private::makeSoftwareVideo() {
    softwareVideo = makeRenderApiVideo<MpvSoftwareVideo>();
    softwareVideo->setHint(idleHint); // it may replace a widget already showing it
}

void TActiveMovie::Private::renderReady() {
    RunGuarded(lcEngine, [this] {
        if (phase == OpenPhase::AwaitingRender) {
            loadRequested();
        } else if (softwareVideo && loaded() && mpv && !engineLost) {
            // Loaded while mpv had nothing to draw with: its output starts again, here.
            mpv->setString("vo", "libmpv");
        }
    });
}

TActiveMovie::Private::~Private() {
    // The panels outlive this object by a moment (Qt deletes them with q).
    QObject::disconnect(controls, nullptr, q, nullptr);
    // mpv draws into a child of the native window: it must let go of it before the window goes.
    if (nativeVideo) {
        nativeVideo = nullptr;
        mpv.reset();
    }
    MpvHandle::waitForBackgroundDestruction();
}

MpvHandle &TActiveMovie::Private::engine() {
    if (engineLost)
        dropLostEngine();
    if (!mpv)
        startEngine();
    return *mpv;
}

void TActiveMovie::Private::enforceOptions() {
    for (const auto &[name, value] : kEnforcedOptions)
        mpv->setString(name.constData(), value);
    mpv->setFlag("pause", true); // a medium opens waiting for Run
    setSelectionEnd(selectionEnd);
}

void TActiveMovie::Private::dropLostEngine() {
    if (!engineLost)
        return;
    engineLost = false;
    // The render context belongs to the old core and must go before it.
    if (renderVideo)
        renderVideo->releaseRenderContext();
    if (softwareVideo)
        softwareVideo->releaseRenderContext();
    mpv.reset();
    ownEntries.clear();
    forgetReleasedTracks();
    windowGiven = false;
    volumeSet = true; // the new core keeps the volume
    if (video && !nativeVideo)
        video->update(); // a new render context, and the new core, at the next paint
}

void TActiveMovie::Private::startEngine() {
    mpv = std::make_unique<MpvHandle>(
        engineOptions(pictureOutput(options), pictureFailure().isEmpty(), options.testOutputs));
    windowGiven = false;
    sideFiles.takeOver(*mpv);
    mpv->addHook(kLoadHook, "on_load", 50);
    observeProperties();
    takeWantedAudioDevice();
    if (volumeSet) {
        mpv->setDouble("volume", volume);
    } else if (const auto configured = mpv->getDouble("volume"); configured && (*configured < 0 || *configured > 100)) {
        // mpv.conf may say 150; the control's own range holds from the start.
        mpv->setDouble("volume", qBound(0.0, *configured, 100.0));
    }
    if (const auto speed = std::exchange(carriedSpeed, std::nullopt))
        mpv->setDouble("speed", *speed);
    if (const auto mute = std::exchange(carriedMute, std::nullopt))
        mpv->setFlag("mute", *mute);
    // Nothing may escape into the event loop; the next call reports a failing engine.
    connect(mpv.get(), &MpvHandle::eventArrived, q, [this](const mpv_event &event) {
        TryOrWarn(lcEngine, "handling an engine event", [&] { onEvent(event); });
    });
    connect(mpv.get(), &MpvHandle::batchDrained, q, [this] {
        TryOrWarn(lcEngine, "reading the state after the engine's events", [this] { onBatchDrained(); });
    });
}

void TActiveMovie::Private::releaseNativeWindow() {
    if (!windowGiven)
        return;
    // Only ending the core takes mpv's window away at once; the next use
    // starts a new one, with nothing loaded. Said to no one: this comes while
    // the windows around the control are being closed or destroyed.
    windowGiven = false;
    engineLost = false;
    mpv.reset();
    MpvHandle::waitForBackgroundDestruction();
    ownEntries.clear();
    forgetReleasedTracks();
    forgetMedium(QString());
    state = psStopped;
    controls->setRunning(false);
    display->setRunning(false);
    volumeSet = true; // the new core keeps the volume
}

void TActiveMovie::Private::forgetMedium(const QString &path) {
    stopReadingStreamLog();
    ++openSerial; // what is still on its way for the old medium is dropped
    requestedPath = path;
    fileName.clear();
    requestId = -1;
    phase = path.isEmpty() ? OpenPhase::Idle : OpenPhase::Requested;
    picture = QSize();
    duration = 0;
    tags = {};
    display->setTagLine({});
    display->setNotice({});
    loopA = loopB = -1;
    aspect.clear();
    pendingFrameSteps.clear();
    display->positionBar()->setLoopMarks(-1, -1);
    display->positionBar()->setChapterMarks({});
    forgetCover();
    parked.reset();
    resumeId = -1;
    addedSubtitles.clear();
    coverShown = false;
    stopped = true;
    atEnd = seekPending = unmoved = soughtWhileStopped = false;
    showIdle(path.isEmpty());
}

void TActiveMovie::Private::showIdle(bool idle) {
    showHint(idle ? TActiveMovie::tr("Open a file or drop one here") : QString());
}

void TActiveMovie::Private::showHint(const QString &hint) {
    idleHint = hint;
    display->setHint(hint);
    if (renderVideo)
        renderVideo->setHint(hint);
    if (softwareVideo)
        softwareVideo->setHint(hint);
    if (nativeVideo)
        nativeVideo->setHint(hint);
    q->update(); // without a picture widget the control paints it
}

void TActiveMovie::Private::open(const QString &path) {
    forgetMedium(path);
    discFolder = IsDirectory(path) ? DiscFolder(path) : QString();
    if (!discFolder.isEmpty() && !q->PlaysDiscFolders())
        discFolder.clear(); // refused as any folder
    selectionStart = 0;
    selectionEnd = -1;
    display->setError(QString());
    display->setPosition(0);
    display->setLength(0);
    controls->setPosition(0);
    controls->setLength(0);
    setState(psStopped);
    try {
        const bool folder = IsDirectory(path) && discFolder.isEmpty();
        if (path.isEmpty() || folder || !pictureReady())
            if (mpv)
                mpv->command({"stop"}); // nothing of the previous medium goes on
        if (path.isEmpty()) {
            closeFullScreen();
        } else if (folder) {
            // mpv would play a folder's contents as a list: refuse it as a medium that cannot be opened.
            const quint64 serial = openSerial;
            QTimer::singleShot(0, q, [this, serial] {
                if (serial == openSerial)
                    fail(MPV_ERROR_UNKNOWN_FORMAT, TActiveMovie::tr("it is a folder"));
            });
        } else if (!pictureReady()) {
            phase = OpenPhase::AwaitingRender; // before the render context mpv would show nothing
        } else {
            loadRequested();
        }
    } catch (...) {
        phase = OpenPhase::Idle;
        throw;
    }
}

bool TActiveMovie::Private::pictureReady() const {
    // One the GL widget cannot have is the software widget's to make: files wait for that.
    if (renderVideo)
        return renderVideo->renderReady();
    if (softwareVideo)
        return softwareVideo->renderReady() || !softwareVideo->failure().isEmpty();
    return true;
}

QString TActiveMovie::Private::pictureFailure() const {
    if (renderVideo)
        return renderVideo->failure();
    if (softwareVideo)
        return softwareVideo->failure();
    return {};
}

void TActiveMovie::Private::renderUnavailable() {
    if (renderVideo && !renderVideo->failure().isEmpty()) {
        // mpv refused this OpenGL (older than 2.1, say): it draws in memory
        // instead. What waits for the render context keeps waiting for that one.
        const bool wasFullScreen = fullScreenShown();
        closeFullScreen();
        renderVideo = nullptr;
        video.reset();
        makeSoftwareVideo();
        layoutChildren();
        if (q->isVisible())
            video->show();
        if (wasFullScreen)
            enterFullScreen();
        return;
    }
    // The medium plays on without its picture: mpv decodes it to the null
    // output, so its size, times and sound stay as they would be.
    if (mpv && !engineLost)
        mpv->setString("vo", "null");
    if (phase == OpenPhase::Open)
        showNoPicture();
    if (phase == OpenPhase::AwaitingRender)
        loadRequested();
}

void TActiveMovie::Private::showNoPicture() {
    const QString why = pictureFailure();
    display->setNotice(!why.isEmpty() && picture.isValid() ? why : QString());
}

void TActiveMovie::Private::loadRequested() {
    phase = OpenPhase::Requested;
    engine(); // a core that quit is replaced first: the new one is given the window too
    if (nativeVideo && !windowGiven) {
        // Read when mpv sets up its video output, that is when a picture first plays.
        engine().setString("wid", QByteArray::number(nativeVideo->windowId()));
        windowGiven = true;
    }
    engine().setFlag("pause", true);
    engine().setString("end", "none");
    restoreTrackOptions();
    // A track chosen for the last medium is not this one's.
    engine().setString("aid", "auto");
    engine().setString("sid", "auto");
    resetMediumChoices();
    const QByteArray path = PathToBytes(requestedPath); // the bytes as they are, UTF-8 or not
    sideFilesLate = false;
    if (!discFolder.isEmpty()) {
        // The folder as the device; the URL names no title, so the engine picks one.
        engine().setString("dvd-device", PathToBytes(discFolder));
        // Side files of the disc's own folder only (none of a disc's names match a subtitle's).
        sideFiles.handOver(engine(), PathToBytes(discFolder) + "/VIDEO_TS.IFO");
        requestId = engine().loadFile("dvd://");
        ownEntries.insert(requestId);
        return;
    }
    readCover(sideFiles.handOver(engine(), path));
    // The engine says only "loading failed" of a stream: its log, read while it
    // opens, says why. Trace level, as the status lines come only there.
    stopReadingStreamLog();
    if (IsStreamUrl(requestedPath)) {
        streamLog.clear();
        engine().requestLogMessages("trace");
        readingStreamLog = connectingShown = true;
        showHint(TActiveMovie::tr("Connecting\u2026"));
    }
    requestId = engine().loadFile(path);
    ownEntries.insert(requestId);
}

void TActiveMovie::Private::requireLoaded() const {
    if (!loaded())
        throw EZendrelError(TActiveMovie::tr("No medium is open"));
}

void TActiveMovie::Private::run() {
    requireLoaded();
    if (parked) {
        // Where Run goes on from, as below; the reload goes there.
        resume(atEnd || (stopped && !soughtWhileStopped) ? selectionStart : restPosition);
        atEnd = unmoved = soughtWhileStopped = false;
        stopped = false;
        setState(psRunning);
        return;
    }
    const auto restored = restoreDecoders();
    // A medium just opened stands at its start: an exact seek there would only
    // make the decoder flush and decode its first frames again.
    if (atEnd || (stopped && !soughtWhileStopped && !(unmoved && selectionStart <= 0)))
        seek(selectionStart);
    else if (restored)
        seek(*restored);
    unmoved = soughtWhileStopped = false;
    engine().setFlag("pause", false);
    stopped = false;
    setState(psRunning);
    updateDecoding();
}

void TActiveMovie::Private::pause() {
    requireLoaded();
    if (parked) {
        resume(restPosition);
        stopped = false;
        setState(psPaused);
        return;
    }
    if (const auto restored = restoreDecoders())
        seek(*restored);
    engine().setFlag("pause", true);
    stopped = false;
    setState(psPaused);
    updateDecoding();
}

void TActiveMovie::Private::stop() {
    requireLoaded();
    if (!parked)
        engine().setFlag("pause", true);
    seek(selectionStart);
    stopped = true;
    setState(psStopped);
}

void TActiveMovie::Private::seek(double seconds) {
    requireLoaded();
    if (parked) {
        parkedSeek(seconds);
        return;
    }
    engine().command({"seek", QByteArray::number(qMax(0.0, seconds), 'f', 6), "absolute+exact"});
    sought();
    if (restingReleased)
        restPosition = qMax(0.0, seconds);
}

void TActiveMovie::Private::sought() {
    // eof-reached is stale until the engine restarts playing; a stopped medium runs on from here.
    unmoved = false;
    seekPending = true;
    atEnd = false;
    soughtWhileStopped = stopped;
}

void TActiveMovie::Private::seekBy(double seconds) {
    if (!loaded())
        return;
    const double from = q->CurrentPosition();
    const double to = qBound(0.0, from + seconds, duration > 0 ? duration : qMax(0.0, from + seconds));
    if (parked) {
        parkedSeek(to);
        Q_EMIT q->OnPositionChange(to);
        return;
    }
    // Exact, as pressed: in a picture the nearest key frame may be seconds away.
    engine().command({"seek", QByteArray::number(seconds, 'f', 6), "relative+exact"});
    sought();
    if (restingReleased)
        restPosition = to;
    display->setPosition(to);
    Q_EMIT q->OnPositionChange(to);
}

void TActiveMovie::Private::seekFromBar(double seconds, bool final) {
    if (!loaded())
        return;
    if (final || parked) {
        seek(seconds);
    } else {
        // Scrubbing: key frames only, so the picture keeps up with the pointer.
        engine().command({"seek", QByteArray::number(qMax(0.0, seconds), 'f', 6), "absolute+keyframes"});
        sought();
        if (restingReleased)
            restPosition = qMax(0.0, seconds);
    }
    display->setPosition(seconds);
    Q_EMIT q->OnPositionChange(seconds);
}

void TActiveMovie::Private::setVolume(double value) {
    // Without an engine it is only kept: the engine takes it when it starts.
    if (mpv && !engineLost)
        mpv->setDouble("volume", value);
    volumeSet = true;
    volumeChanged(value); // read back at once, before mpv's notification
}

void TActiveMovie::Private::volumeChanged(double value) {
    volume = value;
    const int percent = qRound(value);
    if (percent == announcedVolume)
        return;
    announcedVolume = percent;
    showVolume();
    Q_EMIT q->OnVolumeChange(percent);
}

void TActiveMovie::Private::wheel(int angleDelta) {
    // 120 is one notch of a wheel; a touchpad sends it in parts.
    wheelRest += angleDelta;
    const int notches = wheelRest / 120;
    wheelRest %= 120;
    if (notches != 0)
        q->StepVolume(5 * notches);
}

void TActiveMovie::Private::setSelectionEnd(double seconds) {
    selectionEnd = seconds;
    if (parked && !mpv)
        return; // the reload's core takes it as the medium loads
    const bool whole = seconds <= 0 || (duration > 0 && seconds >= duration);
    engine().setString("end", whole ? QByteArray("none") : QByteArray::number(seconds, 'f', 6));
}

// The control itself.

TActiveMovie::TActiveMovie(QWidget *parent) : TActiveMovie(parent, Options{}) {}

TActiveMovie::TActiveMovie(QWidget *parent, Options options)
    : QWidget(parent), d(std::make_unique<Private>(this, options)) {
    setFocusPolicy(Qt::StrongFocus);
    d->layoutChildren();
}

TActiveMovie::~TActiveMovie() = default;

void TActiveMovie::PrepareApplication() {
    if (rendersThroughApi())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

bool TActiveMovie::EngineAvailable() {
    return MpvHandle::probe();
}

bool TActiveMovie::PrepareEngine() {
    return TryOrWarn(lcEngine, "starting the media engine", [this] { d->engine(); });
}

QString TActiveMovie::FileName() const {
    return d->fileName;
}

void TActiveMovie::SetFileName(const QString &fileName) {
    d->open(fileName);
}

double TActiveMovie::Duration() const {
    return d->loaded() ? d->duration : 0;
}

double TActiveMovie::SelectionStart() const {
    return d->selectionStart;
}

void TActiveMovie::SetSelectionStart(double seconds) {
    d->selectionStart = qMax(0.0, seconds);
}

double TActiveMovie::SelectionEnd() const {
    return d->selectionEnd < 0 ? Duration() : d->selectionEnd;
}

void TActiveMovie::SetSelectionEnd(double seconds) {
    d->setSelectionEnd(seconds);
}

TPlayState TActiveMovie::CurrentState() const {
    return d->state;
}

double TActiveMovie::CurrentPosition() const {
    if (d->restingReleased)
        return d->restPosition;
    return d->loaded() ? d->mpv->getDouble("time-pos").value_or(0) : 0;
}

void TActiveMovie::SetCurrentPosition(double seconds) {
    d->seek(seconds);
}

double TActiveMovie::Volume() const {
    return d->volume;
}

void TActiveMovie::SetVolume(double volume) {
    d->setVolume(qBound(0.0, volume, 100.0));
}

void TActiveMovie::StepVolume(int percent) {
    d->setVolume(qBound(0.0, double(qRound(d->volume) + percent), 100.0));
}

void TActiveMovie::SeekBy(double seconds) {
    d->seekBy(seconds);
}

bool TActiveMovie::ArrowKeyPress(int key) {
    constexpr double kSeekStep = 5;
    constexpr int kVolumeStep = 5;
    switch (key) {
    case Qt::Key_Left:
        SeekBy(-kSeekStep);
        return true;
    case Qt::Key_Right:
        SeekBy(kSeekStep);
        return true;
    case Qt::Key_Up:
        StepVolume(kVolumeStep);
        return true;
    case Qt::Key_Down:
        StepVolume(-kVolumeStep);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Taken even without chapters: the key means nothing else here.
        StepChapter(key == Qt::Key_PageDown ? 1 : -1);
        return true;
    default:
        return false;
    }
}

QString TActiveMovie::ErrorText() const {
    return d->display->error();
}

void TActiveMovie::ShowMessage(const QString &text, int milliseconds) {
    d->display->showMessage(text, milliseconds);
}

TMediaTags TActiveMovie::Tags() const {
    return d->tags;
}

QString TActiveMovie::CoverFile() const {
    return FileName().isEmpty() ? QString() : d->coverFile;
}

QString TActiveMovie::EnginePath() const {
    if (d->parked)
        return d->parked->enginePath;
    if (!d->mpv || FileName().isEmpty())
        return QString();
    return QFile::decodeName(d->mpv->getString("path").value_or(QByteArray()));
}

QString TActiveMovie::Message() const {
    return d->display->message();
}

QString TActiveMovie::FormatTime(double seconds) {
    return ActiveMovieDisplayPanel::formatTime(seconds);
}

void TActiveMovie::ShowNote(const QString &text) {
    d->display->showMessage(text, 6000);
}

QString TActiveMovie::NoteText() const {
    return d->display->message();
}

void TActiveMovie::Run() {
    d->run();
}

void TActiveMovie::Pause() {
    d->pause();
}

void TActiveMovie::Stop() {
    d->stop();
}

QString TActiveMovie::DiscFolder(const QString &folder) {
    const QDir dir(folder);
    const auto hasIfo = [](const QDir &videoTs) {
        return videoTs.exists(QStringLiteral("VIDEO_TS.IFO")) || videoTs.exists(QStringLiteral("video_ts.ifo"));
    };
    if (dir.dirName().compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) == 0)
        return hasIfo(dir) ? dir.absolutePath() : QString();
    for (const QString &name : {QStringLiteral("VIDEO_TS"), QStringLiteral("video_ts")}) {
        const QDir inner(dir.filePath(name));
        if (inner.exists() && hasIfo(inner))
            return inner.absolutePath();
    }
    return QString();
}

bool TActiveMovie::PlaysDiscFolders() {
    const auto protocols = d->engine().getString("protocol-list");
    return protocols && protocols->split(',').contains("dvd");
}

QSize TActiveMovie::PictureSize() const {
    return d->picture;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ActiveMovie.h"
#include "engine/CoverCache.h"
#include "engine/MpvHandle.h"
#include "engine/MpvSideFiles.h"
#include "engine/StreamOpenLog.h"
#include "foundation/Application.h"

#include <QFutureWatcher>
#include <QMap>
#include <QSet>

#include <functional>
#include <optional>

class ActiveMovieControlPanel;
class ActiveMovieDisplayPanel;
class ActiveMovieFullScreen;
class MpvNativeVideo;
class MpvSoftwareVideo;
class MpvVideoWidget;

// The control's state and the rules behind its operations. Its definition is
// split by concern: ActiveMovie.cpp (construction, opening, playback),
// ActiveMovieEvents.cpp (engine events and the state), ActiveMovieLayout.cpp
// (size modes, panels, full screen, keys).
class TActiveMovie::Private {
public:
    static constexpr quint64 kLoadHook = 1;

    Private(TActiveMovie *q, Options options);
    ~Private();

    // The core, started on first use: the library it needs is loaded then.
    MpvHandle &engine();
    void startEngine();
    // The options the control depends on, again for the file about to load.
    void enforceOptions();
    // A core that shut down by itself (a script's quit) is replaced at the next use.
    void dropLostEngine();
    void releaseNativeWindow();

    // Opening and playback.
    // Drops every trace of the current medium; path is the one about to open, if any.
    void forgetMedium(const QString &path);
    // Nothing open: the picture area and the display panel say what to do.
    void showIdle(bool idle);
    // What the picture area and the display panel say instead of a picture and the times.
    void showHint(const QString &hint);
    // A stream's open: the engine's log is read until it is loaded or fails.
    void onLogMessage(const mpv_event_log_message &message);
    void stopReadingStreamLog();
    void open(const QString &path);
    void loadRequested();
    // The render context is there, or cannot be had even in memory (then the medium plays without its picture).
    bool pictureReady() const;
    // The render API cannot draw with OpenGL: the picture is drawn in memory
    // instead; where even that fails, what is waiting loads and plays without a picture.
    void renderUnavailable();
    // The picture drawn through the render API: with OpenGL, or in memory.
    void makeRenderVideo();
    void makeSoftwareVideo();
    // Either widget, made the control's picture and wired to it.
    template<typename Widget> Widget *makeRenderApiVideo();
    // The render context (either kind) is there: what waited for it loads.
    void renderReady();
    // Why the render API cannot draw here ("" while it can).
    QString pictureFailure() const;
    // The panel says why an open medium's picture is missing.
    void showNoPicture();
    void requireLoaded() const;
    void run();
    void pause();
    void stop();
    void seek(double seconds);
    // Parked, a seek only moves where the medium goes on from.
    void parkedSeek(double seconds);
    void seekBy(double seconds);
    void sought();
    void seekFromBar(double seconds, bool final);
    void setVolume(double value);
    // A new volume from any road: shown, told once per whole percent.
    void volumeChanged(double value);
    void wheel(int angleDelta);
    void setSelectionEnd(double seconds);

    // Tracks and mute (ActiveMovieTracks.cpp). kind is "audio" or "sub"; 0 is none.
    void chooseTrack(const char *kind, qint64 id);
    // The volume's message: "Mute" while muted.
    void showVolume();
    QString volumeText() const;

    // Chapters, loop, delays, aspect, device (ActiveMovieNavigation.cpp).
    void resetMediumChoices();
    void readChapters();
    void showLoop();
    void applyLoop();
    void applyAspect();
    void takeWantedAudioDevice();
    void stepFrame(bool forward);
    // A step asked for while a seek was on its way, once it has landed.
    void stepPendingFrame();

    // Engine events and the state.
    void observeProperties();
    void onEvent(const mpv_event &event);
    void onBatchDrained();
    void onFileLoaded();
    void sideFilesListed(const QByteArray &folder);
    void readTags();
    // The cover, read off the GUI thread as the medium loads (CoverArt).
    void readCover(const QList<QByteArray> &files);
    void coverRead(quint64 serial, const QByteArray &png);
    // A medium without a picture of its own: its cover is shown, else it opens without one.
    void showCoverOrComplete();
    bool saveCover(const QByteArray &png);
    void forgetCover();
    void onVideoReconfig();
    void onEndFile(const mpv_event_end_file &end);
    void onLoadHook(const mpv_event_hook &hook);
    void onShutdown();
    void onPosition(const mpv_event_property &property);
    void onDuration(const mpv_event_property &property);
    void onVolume(const mpv_event_property &property);
    bool hasVideoTrack() const;
    void takePictureSize();
    void completeOpen();
    void fail(int code, const QString &reason);
    void unloaded();
    void refreshState();
    void setState(TPlayState newState);

    // Decoders released while nothing is seen or heard (ActiveMovieDecoders.cpp).
    struct ReleasedTrack {
        bool released = false;
        QByteArray id;     // the track to select again
        qint64 number = 0; // the track that played, by its id
    };
    void watchPictureVisibility();
    void scheduleDecodingCheck();
    void updateDecoding();
    void releaseTrack(ReleasedTrack &track, const char *name, const char *current);
    bool restoreTrack(ReleasedTrack &track, const char *name);
    // Before Run or Pause. Where the medium stands when it rested without
    // tracks: it must be sought there, as eof-reached is stale until a seek lands.
    std::optional<double> restoreDecoders();
    // Before another medium loads: the track options as they were before the first release.
    void restoreTrackOptions();
    void forgetReleasedTracks();
    // After the native window moved into another top-level window: mpv's x11
    // output drew on unseen there, so the picture's output is set up anew.
    void renewNativeOutput();

    // A stopped medium lets its core go entirely, its still on show, and is
    // loaded again where it stands by Run or Pause (ActiveMovieParking.cpp).
    struct ParkedMedium {
        QList<Track> audioTracks;
        QList<Track> subtitleTracks;
        qint64 subtitleTrack = 0;
        QList<Chapter> chapters;
        double speed = 1;
        bool mute = false;
        double subtitleDelay = 0;
        double audioDelay = 0;
        QString enginePath;
        QList<AudioOutput> audioDevices;
        QImage still;
        QByteArray video; // the picture track the reload selects ("" the engine's choice)
    };
    bool parkable() const;
    void scheduleParking();
    void park();
    // Loads the parked medium again in a new core; once loaded it goes on
    // from `position`, running or paused as the state says by then.
    void resume(double position);
    void resumed();
    qint64 audioTrack() const;

    // Size modes, panels, full screen.
    QSize pictureForMode() const;
    // The mode's size scaled down, aspect kept, until picture and panels fit in sizeLimit.
    QSize withinLimit(const QSize &size) const;
    int panelsHeight() const;
    void applySize();
    void layoutChildren();
    void enterFullScreen();
    void closeFullScreen();
    // The user's own switch, from inside the control: the mode follows and is told.
    void switchFullScreen(bool fullScreen);
    bool fullScreenShown() const;

    TActiveMovie *const q;
    const Options options;
    // Declared so that they go in this order: video widget, full-screen window, core.
    std::unique_ptr<MpvHandle> mpv; // none until first used
    bool engineLost = false;        // mpv's core has shut down (in any phase): every call on it fails
    // Subtitles and cover art, found once per folder; a huge folder's while its first medium plays.
    MpvSideFiles sideFiles{q, [this](const QByteArray &folder) { sideFilesListed(folder); }};
    bool sideFilesLate = false; // the medium loading now gets its side files once loaded
    std::unique_ptr<ActiveMovieFullScreen> fullScreen;
    std::unique_ptr<QWidget> video;              // none offscreen or with test outputs
    MpvVideoWidget *renderVideo = nullptr;       // video, when drawn through the render API with OpenGL
    MpvSoftwareVideo *softwareVideo = nullptr;   // video, when drawn through the render API in memory
    MpvNativeVideo *nativeVideo = nullptr;       // video, when mpv draws into a window of its own
    ActiveMovieDisplayPanel *display = nullptr;  // child of q
    ActiveMovieControlPanel *controls = nullptr; // child of q

    // Where the open of requestedPath stands, in the order it goes; a failure
    // or an unload goes back to Idle from any of them.
    enum class OpenPhase {
        Idle,                // nothing requested, or unloaded, or failed
        AwaitingRender,      // asked for before the render context exists: loaded once it does
        Requested,           // handed to mpv (or a folder, refused from the event loop)
        Started,             // mpv started our entry (start-file): its file-loaded is ours
        AwaitingPictureSize, // loaded, with a picture whose size is not known yet
        Open,                // OnOpenComplete told: FileName reads the path
    };
    // Opening from the request to the size: OnOpenComplete is still to come.
    bool opening() const { return phase != OpenPhase::Idle && phase != OpenPhase::Open; }
    // mpv has the medium loaded: position, duration and playback are its.
    bool loaded() const { return phase == OpenPhase::AwaitingPictureSize || phase == OpenPhase::Open; }

    // The open in progress or done.
    OpenPhase phase = OpenPhase::Idle;
    QString requestedPath;
    QString discFolder;       // requestedPath is a disc: its VIDEO_TS folder
    QString fileName;         // what FileName reads: set once loaded
    qint64 requestId = -1;    // mpv's play list entry for requestedPath; events of others are stale
    qint64 startedEntry = -1; // the entry of the last start-file: what a load hook is about
    QSet<qint64> ownEntries;  // every entry this core loaded for us; others are not ours to play
    quint64 openSerial = 0;   // a report queued for an earlier open is dropped
    // Of the core, not of the open: the window stays mpv's from one medium to the next.
    bool windowGiven = false; // the native window's id has been set as mpv's "wid"
    QSize picture;
    double duration = 0;
    TMediaTags tags;               // read once loaded
    QString coverFile;             // the cover saved for the desktop (and shown by mpv from there), or ""
    bool readingStreamLog = false; // from a stream's load until it is loaded or fails
    bool connectingShown = false;  // "Connecting…", until the server answers
    StreamOpenLog streamLog;
    struct FailedStream {
        qint64 entry = -1; // the stream's entry, failed: said once its log is read
        int error = 0;
    };
    FailedStream failedStream;
    CoverCache covers; // where it is saved
    std::unique_ptr<QFutureWatcher<QByteArray>> coverReading;
    bool coverPending = false; // read for this medium, not there yet
    QByteArray cover;          // as a PNG, once read; empty when there is none

    // Playback: facts about a loaded medium that change independently of one
    // another (a medium may be sought in any state), so flags, not phases.
    TPlayState state = psStopped;
    bool stopped = true;             // opened and not run, or Stop: state 0 whatever mpv's pause says
    bool unmoved = false;            // loaded and neither run nor sought yet: at the very start
    bool atEnd = false;              // the end was reached and reported
    bool seekPending = false;        // our own seek, until playback-restart: eof-reached may be stale
    bool soughtWhileStopped = false; // Run plays on from there, not from SelectionStart
    // The state is read from the engine after a batch that may have changed it, or when
    // what it is read against changed: a batch of times alone (every frame) asks nothing.
    bool stateEventSeen = true;
    int stateReadAgainst = -1;
    int stateInputs() const;
    int wheelRest = 0; // wheel turns short of a notch (touchpads)
    double selectionStart = 0;
    double selectionEnd = -1; // below 0: the whole medium
    double volume = 100;      // as mpv last reported it, or as last set
    bool volumeSet = false;   // set through the control: a new core takes it
    int announcedVolume = 100;

    // Released decoders.
    ReleasedTrack releasedVideo;
    ReleasedTrack releasedAudio;
    bool restingReleased = false;              // stopped, with tracks released: eof-reached means nothing
    double restPosition = 0;                   // ... and time-pos neither: where it stands
    QMap<QByteArray, QByteArray> trackOptions; // "vid"/"aid" option values before our first release
    bool decodingCheckQueued = false;

    // Parked: the medium stands loaded in no core (a core may exist, for the device list or the reload).
    std::optional<ParkedMedium> parked;
    qint64 resumeId = -1;      // the parked medium's reload, until loaded
    double resumePosition = 0; // ... and where it goes on from
    double resumeStart = 0;    // ... and where it was loaded to start
    bool parkingQueued = false;
    QList<QByteArray> addedSubtitles; // files added to the open medium, in order: added again to a reload
    bool coverShown = false;          // the open medium's cover is a picture track of its own
    // What a core keeps from one medium to the next, for the core after a parked one.
    std::optional<double> carriedSpeed;
    std::optional<bool> carriedMute;

    // Of the medium: gone with it.
    double loopA = -1;
    double loopB = -1;
    QString aspect;
    // The device asked for before the engine started ("" automatic).
    QString wantedAudioDevice;
    bool audioDeviceWanted = false;
    QList<bool> pendingFrameSteps; // true: on

    QString idleHint; // what the picture area says while nothing is open
    bool showDisplay = true;
    bool showControls = true;
    int sizeMode = 0;
    QSize sizeLimit; // none while empty
    bool fullScreenMode = false;
};

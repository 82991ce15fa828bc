// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

// The control's states (CurrentState, OnStateChange), with the numbers the
// player compares.
enum TPlayState : int { psStopped = 0, psPaused = 1, psRunning = 2 };

// A medium's own tags, as far as it has them ("" / 0 where not).
struct TMediaTags {
    QString title;
    QString artist;
    QString album;
    int trackNumber = 0;
    bool isEmpty() const { return title.isEmpty() && artist.isEmpty() && album.isEmpty() && trackNumber == 0; }
    bool operator==(const TMediaTags &) const = default;
};

// The media control: a widget over libmpv that the player window drives.
//
// Threading and ownership: the control owns its mpv handle and everything
// made from it (the video widget, the full-screen window, the panels). libmpv's
// wake-up callback only queues a drain onto the GUI thread; events are drained
// there and turned into OnStateChange, OnOpenComplete and OnError, so every
// signal arrives on the GUI thread, possibly while the caller is inside one of
// its own calls to the control (Run inside OnOpenComplete reports 0 -> 2 at
// once). On destruction the video widget goes first (its render context is
// freed with its GL context current), then the core.
//
// States (TPlayState): psStopped (also nothing loaded, an open pending, opened
// but not yet run, or at the end of a medium that stays loaded), psPaused,
// psRunning. The changes the control causes itself (Run, Pause, Stop) are
// reported when the call succeeds; the end of the medium or of the selection
// is reported as psRunning -> psStopped once the engine has reached it.
//
// Opening: writing FileName starts the open; the medium is loaded paused, so it
// waits for Run. OnOpenComplete follows once it is loaded and, for a medium
// with a picture, once the picture's size is known; FileName then reads the
// path. A medium that cannot be opened or played (missing, unreadable, not
// media, a folder) gets OnError instead, never OnOpenComplete, and FileName
// reads "". A folder is refused before the engine sees it (mpv would play its
// contents as a list), as is anything that mpv turns into a list.
//
// Video: on X11 mpv draws the picture into a native child window of the
// control (see MpvNativeVideo), and sets up its video output only once a
// medium with a picture plays. Elsewhere the picture is drawn through mpv's
// render API; files are then loaded only once that exists, which is when the
// control has been shown (a FileName written earlier waits for it). Under
// QT_QPA_PLATFORM=offscreen, or with Options::testOutputs, there is no video
// widget and mpv uses vo=null. The video widget moves into the full-screen
// window and back; for the render API PrepareApplication(), called before the
// application object is made, sets Qt::AA_ShareOpenGLContexts so that the
// move keeps its GL context.
//
// Size: after a size-mode write or an open completion the control's width()
// and height() are, at once, those of the picture for the size mode plus the
// panels:
//   width  = picture width
//   height = picture height + DisplayPanelHeight (ShowDisplay)
//                           + ControlPanelHeight (ShowControls)
// The picture for a w x h medium (mpv's display size, aspect applied):
//   0 original          w x h
//   1 double original   2w x 2h
//   2, 3, 4             both sides times k = sqrt(f * W * H / (w * h)), with
//                       f = 1/16, 1/4 and 1/2, W x H the geometry of the screen
//                       the control is on (the primary screen otherwise);
//                       each side rounded to the nearest pixel
//   any other value     read back as written, sized as 0
// A medium without a picture leaves the control at the size it was given;
// the panels then take their height from it.
//
// The engine (libmpv and its core) is started by the first operation that
// needs it: an open, the render API's first paint. Making a control costs no
// engine, so a window can be shown before libmpv is loaded. Volume reads 100,
// or what was written, until then.
//
// Full screen: Escape, F11 or a double-click leaves; the panel that a pointer
// move shows holds previous / play-pause / next, the position bar and the
// volume's state; the picture's menu opens there as in the window.
//
// Seek and volume from the user: the display panel's position bar (a press
// seeks there, dragging scrubs), the arrow keys (ArrowKeyPress) and the wheel
// over the picture or the panels (5 % a notch); the panel shows the volume for
// a moment when it changes. A medium that cannot be played leaves its reason
// in the panel (ErrorText) until the next open.
//
// The engine reads the user's mpv.conf ($MPV_HOME, else ~/.config/mpv) and
// then sets the options the control depends on (keep-open and the rest), which
// the file therefore cannot change.
//
// A failing operation throws EZendrelError.
class TActiveMovie : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // Untimed null audio and null video (no video widget), for fast
        // deterministic tests.
        bool testOutputs = false;
        // How a picture reaches the screen. Automatic: a native window that
        // mpv draws into on X11, the render API elsewhere (Wayland).
        enum class Picture { Automatic, RenderApi, NativeWindow };
        Picture picture = Picture::Automatic;
    };

    static constexpr int DisplayPanelHeight = 24;
    static constexpr int ControlPanelHeight = 26;

    explicit TActiveMovie(QWidget *parent = nullptr);
    TActiveMovie(QWidget *parent, Options options);
    ~TActiveMovie() override;

    // The start-up probe: the engine can be created and initialised.
    // Sets what the control needs of Qt before the application object exists.
    static void PrepareApplication();
    static bool EngineAvailable();
    // The same check for a medium about to be opened: the control's own engine
    // is started at once, so the open that follows needs no second core.
    bool PrepareEngine();

    // Writing opens a medium ("" unloads); reading gives the open path, or ""
    // while nothing is loaded (also during an open and after a failed one).
    QString FileName() const;
    void SetFileName(const QString &fileName);
    // A disc copied to a folder: `folder` is a VIDEO_TS folder with its
    // VIDEO_TS.IFO, or holds one. Written as FileName, such a folder plays as
    // the disc (with its title's chapters as chapters) where the
    // engine reads discs; DiscFolder gives the VIDEO_TS folder, "" otherwise.
    static QString DiscFolder(const QString &folder);
    // The engine reads disc folders (its "dvd" protocol). Starts the engine.
    bool PlaysDiscFolders();
    // The open medium's tags, read as it opened; empty while nothing is open.
    // The display panel shows "Artist – Title" (what there is of them) beside the time.
    TMediaTags Tags() const;
    // The open medium's cover (embedded, else a picture beside it; at most 512
    // pixels a side) as a PNG in the user's private cache (CoverCache, under $XDG_CACHE_HOME/zendrel),
    // for the desktop to show; "" without one or where it did not decode.
    QString CoverFile() const;
    // What the engine itself says it plays (its "path"): FileName as the
    // engine took it; "" while nothing is loaded.
    QString EnginePath() const;
    // Seconds; 0 while nothing is loaded.
    double Duration() const;
    // What plays, in seconds: Run from stopped or from the end starts at
    // SelectionStart, and reaching SelectionEnd is the end of the medium. Both
    // are reset to the whole medium by every open.
    double SelectionStart() const;
    void SetSelectionStart(double seconds);
    double SelectionEnd() const;
    void SetSelectionEnd(double seconds);
    TPlayState CurrentState() const;
    double CurrentPosition() const;
    // Seeks; a stopped or paused medium stays so.
    void SetCurrentPosition(double seconds);
    // Seeks exactly by `seconds` from where the medium stands, kept within the
    // medium: past the end is its end. Nothing while no medium is loaded.
    void SeekBy(double seconds);
    // 0..100 (a user's mpv.conf may say more). Set before the engine starts,
    // it is kept for it.
    double Volume() const;
    void SetVolume(double volume);
    // The volume by `percent` more or less, kept within 0..100.
    void StepVolume(int percent);
    // The arrow keys, as the control and the window take them: Left/Right
    // seek 5 s back/on, Up/Down change the volume by 5 %; Page Up/Page Down
    // go to the previous/next chapter. False for other keys.
    bool ArrowKeyPress(int key);

    // Both true at construction. Writing the value in force costs nothing.
    bool ShowDisplay() const;
    void SetShowDisplay(bool show);
    bool ShowControls() const;
    void SetShowControls(bool show);

    // 0 original, 1 double original, 2 a sixteenth of the screen, 3 a quarter,
    // 4 half the screen (by area, keeping the picture's aspect); see Size above.
    int MovieWindowSize() const;
    void SetMovieWindowSize(int mode);
    // The largest the control may grow, picture and panels: its window's room
    // on the screen. A larger size mode shows the picture scaled down to fit.
    // An empty size sets no limit.
    void SetSizeLimit(const QSize &limit);
    // While true, a medium with a picture plays in a full-screen window of its
    // own; Escape, a double-click there or closing it leaves it and this reads
    // false again; a double-click on the picture enters it. Either change from
    // inside is told by OnFullScreenChange. Set while nothing is open it is only
    // recorded, and the next medium with a picture goes full screen.
    bool FullScreenMode() const;
    void SetFullScreenMode(bool fullScreen);

    // Starts or resumes; at the end or when stopped, from SelectionStart.
    void Run();
    void Pause();
    // Back to SelectionStart, paused, state 0.
    void Stop();

    // The picture's own size, or an empty size for a medium without one.
    QSize PictureSize() const;
    // Why the last medium could not be played ("Cannot play: not found"), as
    // the display panel shows it; "" once another medium is handed over.
    QString ErrorText() const;
    // A short message in the display panel for `milliseconds`, then the panel
    // is as before; Message() is what its middle shows now (a message, the
    // error text, or "").
    void ShowMessage(const QString &text, int milliseconds);
    QString Message() const;
    // "m:ss", or "h:mm:ss" from an hour on, as the panel shows times.
    static QString FormatTime(double seconds);

    // Tracks, speed, mute and a frame of the open medium. The engine's
    // choices are the truth: every read asks it. Chosen tracks hold for the
    // medium (the next open starts from the engine's own choice); speed and
    // mute hold until changed. Each change shows in the display panel for a
    // moment ("Audio: Deutsch", "Subtitles off", "Speed 1.5×", "Mute").
    struct Track {
        qint64 id = 0;    // the engine's number, from 1 per kind, in its order
        QString language; // as tagged ("eng"), may be empty
        QString title;    // may be empty
        bool selected = false;
    };
    // Read from the engine's track list; empty while nothing is loaded.
    QList<Track> AudioTracks() const;
    QList<Track> SubtitleTracks() const;
    // What a track is called: "English", "Deutsch — Commentary", else "Track 2".
    static QString TrackName(const Track &track);
    // The playing audio track and the shown subtitle; 0 for none (subtitles off).
    qint64 AudioTrack() const;
    void SetAudioTrack(qint64 id);
    qint64 SubtitleTrack() const;
    void SetSubtitleTrack(qint64 id);
    // Adds a subtitle file to the open medium and shows it.
    void AddSubtitleFile(const QString &path);
    // 1 is normal; the pitch is kept.
    double Speed() const;
    void SetSpeed(double speed);
    bool Mute() const;
    void SetMute(bool mute);
    // Writes the picture as it is now, at its own size, as a PNG to `path`.
    void SaveFrame(const QString &path);
    // Chapters, the A–B loop, delays, aspect, frame steps and the sound's
    // device. Read from the engine each time. Delays, aspect and the loop
    // hold for the medium: every open starts without them. Each change shows
    // in the display panel for a moment.
    struct Chapter {
        double start = 0; // seconds
        QString title;    // may be empty
    };
    // Empty while nothing is loaded or the medium has none.
    QList<Chapter> Chapters() const;
    // The chapter playing, from 0; -1 before the first or without chapters.
    int CurrentChapter() const;
    // Seeks to the chapter's start; a stopped or paused medium stays so.
    void SetCurrentChapter(int index);
    // Page Up / Page Down: the previous (the current one's start, within its
    // first seconds the one before) or the next chapter. False without one to go to.
    bool StepChapter(int delta);
    // "Chapter 2" or its title, as the menu and the panel name it.
    static QString ChapterName(const Chapter &chapter, int index);

    // The loop's ends where the medium stands now; with both set the medium
    // plays between them over and over. Below 0: not set.
    double LoopA() const;
    double LoopB() const;
    void SetLoopA();
    void SetLoopB();
    void ClearLoop();

    // Seconds, positive: later. Kept to whole milliseconds.
    double SubtitleDelay() const;
    void SetSubtitleDelay(double seconds);
    double AudioDelay() const;
    void SetAudioDelay(double seconds);

    // "" for the medium's own, else "4:3", "16:9", "1.85:1" or "2.35:1": the
    // picture takes that shape and the control resizes as for a new picture.
    QString AspectRatio() const;
    void SetAspectRatio(const QString &ratio);
    // The aspects offered, "" first.
    static QStringList AspectRatios();

    // While paused: one frame on or back, staying paused. Nothing for a
    // medium without a picture.
    void StepFrame(bool forward);

    struct AudioOutput {
        QString name;        // the engine's ("pulse/alsa_output.pci-0000_00_1f.3.analog-stereo")
        QString description; // what the user reads
    };
    // The engine's devices, its automatic choice left out.
    QList<AudioOutput> AudioDevices() const;
    // "" for the automatic choice. Set before the engine starts, it is taken
    // when the engine starts if the engine has that device; otherwise the
    // automatic one plays and the panel says so.
    QString AudioDevice() const;
    void SetAudioDevice(const QString &name);

    // Asks for the picture's menu over the middle of the picture (OnContextMenu),
    // full screen or not: the menu key's stand-in.
    void ShowContextMenu();
    // A short message in the display panel for a moment (as the volume shows).
    void ShowMessage(const QString &text);
    // A note for the user in the display panel (why something was left out), for a few seconds.
    void ShowNote(const QString &text);
    // The note or message the panel shows now; "" when none.
    QString NoteText() const;

    // Opaque here; the control's sources share its definition.
    class Private;

Q_SIGNALS:
    void OnStateChange(int oldState, int newState);
    void OnOpenComplete();
    // A medium cannot be opened or played; sCode is mpv's error code (negative).
    // A handler that sets *cancelDisplay keeps the control from showing its own
    // message box (through Application, when there is one).
    void OnError(int sCode, const QString &description, const QString &source, bool *cancelDisplay);
    // A key with text pressed on the control, its picture or the full-screen window.
    void OnKeyPress(QChar key);
    // A key without text that the full-screen window does not take itself
    // (the media keys); in the window such keys reach the control's parent.
    void OnOtherKey(int key);
    // FullScreenMode changed from inside the control (Escape, a double-click,
    // the full-screen window closed); not for SetFullScreenMode.
    void OnFullScreenChange(bool fullScreen);
    // The volume changed by any road (a write, a key, the wheel, the engine's own).
    void OnVolumeChange(int percent);
    // The position jumped by a seek made through the control itself (its keys,
    // the wheel, the position bar); `seconds` is where it was sent.
    void OnPositionChange(double seconds);
    // A track chosen through the control: kind "audio" or "sub", 0 for none.
    void OnTrackChange(const QString &kind, qint64 id);
    void OnSpeedChange(double speed);
    void OnMuteChange(bool mute);
    // A chapter, loop end, delay, aspect or device chosen through the control.
    void OnNavigationChange();
    // A right click or the menu key on the picture or the panels, also full
    // screen: where the picture's menu should open.
    void OnContextMenu(const QPoint &globalPos);
    // Previous and next on the full-screen panel: the items are the window's.
    void OnPreviousClick();
    void OnNextClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::unique_ptr<Private> d;
};

#pragma once

#include <QString>
#include <QWidget>

// The media control: a widget over libmpv that the player window drives.
//
// Threading and ownership: the control owns its mpv handle and everything
// made from it. libmpv's wake-up callback only queues a drain onto the GUI
// thread; events are drained there and turned into OnStateChange,
// OnOpenComplete and OnError, so every signal arrives on the GUI thread,
// possibly while the caller is inside one of its own calls to the control.
//
// States as the player compares them: 0 stopped (also nothing loaded, an open
// pending, or at the end of a medium that stays loaded), 1 paused, 2 running.
//
// Size: the control's own width() and height() are the picture's size for the
// size mode plus the display and control panels, right after a size-mode
// write or an open completion. A medium without a picture leaves the size
// that the control was given.
//
// A failing operation throws EZendrelError.
class TActiveMovie : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // Untimed null audio and null video, for fast deterministic tests.
        bool testOutputs = false;
    };

    explicit TActiveMovie(QWidget *parent = nullptr);
    TActiveMovie(QWidget *parent, Options options);
    ~TActiveMovie() override;

    // The start-up probe: the engine can be created and initialised.
    static bool EngineAvailable();

    QString FileName() const;
    void SetFileName(const QString &fileName);
    double Duration() const;
    double SelectionStart() const;
    void SetSelectionStart(double seconds);
    double SelectionEnd() const;
    void SetSelectionEnd(double seconds);
    int CurrentState() const;
    double CurrentPosition() const;
    void SetCurrentPosition(double seconds);
    // 0..100
    double Volume() const;
    void SetVolume(double volume);

    bool ShowDisplay() const;
    void SetShowDisplay(bool show);
    bool ShowControls() const;
    void SetShowControls(bool show);

    // 0 original, 1 double original, 2 a sixteenth of the screen, 3 a quarter,
    // 4 half the screen (by area, keeping the picture's aspect).
    int MovieWindowSize() const;
    void SetMovieWindowSize(int mode);
    bool FullScreenMode() const;
    void SetFullScreenMode(bool fullScreen);

    void Run();
    void Pause();

    // The picture's own size, or an empty size for a medium without one.
    QSize PictureSize() const;

Q_SIGNALS:
    void OnStateChange(int oldState, int newState);
    void OnOpenComplete();
    // A medium cannot be opened or played. A handler that sets *cancelDisplay
    // keeps the control from showing its own message box.
    void OnError(int sCode, const QString &description, const QString &source, bool *cancelDisplay);
    void OnKeyPress(QChar key);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Private;
    Private *d; // owned; deleted in the destructor
};

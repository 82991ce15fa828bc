// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "components/WindowMessages.h"
#include "player/PlaybackView.h"
#include "playlist/PlayList.h"
#include "playlist/PlayListOwner.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class ActiveMovieEngine;
class ResumePositions;
class ScreenSaverInhibitor;
class PlaybackController;
class PictureMenu;
class TActiveMovie;
class TDropFile;
class TFormStorage;
class TMRUManager;
class TRxWindowHook;
class TTrayIcon;

// The product caption: the caption's tail, and the whole caption when no
// medium is named.
extern const QString ProductCaption;

// The player window and main form. It owns the play list and the playback
// controller, which holds the playback rules and drives the media control
// through an adapter; the window's handlers forward to it. It keeps caption,
// light, tray and layout in step.
//
// Files: PlaybackController (the playback rules: hand-over, open completion,
// end of item, stepping, play/pause, the full-screen start), PlaybackEngine
// and PlaybackView (what those rules use of the control and of the window),
// ActiveMovieEngine (the control as that engine). The window's definition is
// split by concern: ZendrelForm.cpp (construction, handler binding, start and
// end with the stored display settings, layout, size modes and full screen),
// ZendrelFormPlayback.cpp (the forwards to the controller, the two options,
// the volume and the caption), ZendrelFormOpen.cpp (every road into OpenPath,
// the hand-off receiver, and Exit), ZendrelFormLights.cpp (the 500 ms tick
// and the first instance's own hand-off) and ZendrelFormTray.cpp (keys, tray,
// hiding, minimising, and the about and play list editor openers);
// FileNameList (the file-name list's combo box). The media control is in
// engine/; the MPRIS service beside it, made by the entry point, in mpris/.
class TPlayerForm : public QMainWindow, public TMessageWindow, public TPlayListOwner, private PlaybackView {
    Q_OBJECT
public:
    struct Options {
        // Fast, untimed null outputs for the engine (tests).
        bool testOutputs = false;
    };

    explicit TPlayerForm(QWidget *parent = nullptr);
    TPlayerForm(QWidget *parent, Options options);
    ~TPlayerForm() override;

    // TMessageWindow: the window hook sees the message first.
    qintptr Perform(quint32 msg, quintptr wParam, qintptr lParam) override;

    // TPlayListOwner (the play list editor's view of the player).
    TPlayList &PlayList() override { return FPlayList; }
    void FillFileNameList() override;
    void PlayFirst() override;

    void OpenPath(const QString &path);
    // Several paths play as one list in their order; one is OpenPath's.
    void OpenPaths(const QStringList &paths);
    // Shows the window, hidden or minimised, and brings it to the front.
    void BringToFront();
    // Sends a hand-off text to this window as the command-line message, which
    // its hook takes: exact paths, or a command line by the quote rule. False
    // when the text cannot be put in the atom table.
    bool SendHandOff(const QString &text, bool exactPath);
    void UpdateLayout();
    int CheckedSizeMode() const;

    // What the tray, the media keys and tests read. The window's parts are
    // reached by their object names (the names of the window's layout).
    TActiveMovie *ActiveMovie() const { return m_activeMovie; }
    PlaybackController &Playback() const { return *m_playback; }
    // The caption as set, which the title bar shows exactly (windowTitle()
    // holds it escaped for Qt's "[*]" placeholder).
    QString Caption() const { return m_caption; }
    bool LedPhase() const { return FLedPhase; }
    bool HandOffPending() const { return FHandOffPending; }
    // A picture plays where it is seen: the screen is kept from blanking.
    bool ScreenSaverHeld() const;
    // Which of the four light images the play button shows (0..3).
    int LedIndex() const { return m_ledIndex; }

    // Handlers, bound in the construction; public so the tray, the media keys
    // and tests reach the same actions a click does. They are plain code: the
    // guard sits where Qt calls in (the binding, the event override), which
    // shows a user's error in the exception box and says one from the engine
    // or a timer at warning level.
    void TBPlayClick();
    void ToolbarButton971Click();
    // "Open URL…": asks for a stream's address (the clipboard's, when it holds one, offered) and opens it.
    void OpenURL1Click();
    void ToolbarButton972Click();
    void ToolbarButton974Click();
    void ToolbarButton975Click();
    void ToolbarButton976Click();
    void HighPriority1Click();
    void ContinuousPlay1Click();
    void ResumePlayback1Click();
    void Shuffle1Click();
    void RepeatOne1Click();
    void AlwaysOnTop1Click();
    // Set from outside (MPRIS): each takes its menu item's road when it changes anything.
    void SetShuffle(bool on);
    void SetRepeatOne(bool on);
    void SetContinuousPlay(bool on);
    // The media keys (and the volume's): false for any other key.
    bool MediaKeyPress(int key);
    void SizeModeClick(int mode);
    void FullScreen1Click();
    // Full screen started or ended inside the control: the check and the stored value follow.
    void ActiveMovieFullScreenChange(bool fullScreen);
    void Hide1Click();
    void Hide2Click();
    void Show1Click();
    void Minimize1Click();
    void TButAboutClick();
    void Exit1Click();
    void TrayIconClick();
    void TrayIconDblClick();
    void FormKeyPress(QChar key);
    void LedTimerTimer();
    void PlayNext();
    void PlayPrevious();

Q_SIGNALS:
    // The caption changed (window caption, application title, tray hint).
    void captionChanged(const QString &caption);
    // The 500 ms tick has run: what no other signal reports may have changed.
    void ticked();
    // Shuffle, Repeat One or Continuous Play changed.
    void playOptionsChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Construction (ZendrelForm.cpp).
    void CreateComponents(const Options &options);
    void CreateTopToolbar();
    void CreateBottomToolbar();
    void CreateMenus();
    void BindHandlers();
    std::function<void()> Guarded(void (TPlayerForm::*handler)());
    void FormCreate();
    // The engine's check, once the window is up: loading the engine's library
    // is most of a start, and the window need not wait for it.
    void CheckEngine();
    void FormDestroy();
    // The open medium is left where it stands (the run ends).
    void LeaveMedium();
    void RestoreDisplaySettings();
    void ApplyAlwaysOnTop(bool onTop);
    void StoreAudioDevice(const QString &name);
    void SaveDisplaySettings();
    QAction *SizeModeAction(int mode) const;
    int DockAreaHeight() const;

    // Playback (ZendrelFormPlayback.cpp): the names the rules have in the
    // window, each forwarding to the controller.
    void PlayCurrent();
    void PlayLast();
    void SetPlayerCaption(const QString &name);
    void ActiveMovieStateChange(int oldState, int newState);
    void ActiveMovieOpenComplete();
    void ActiveMovieError(int sCode, const QString &description, const QString &source, bool *cancelDisplay);
    void TimerRunTimer();
    void ApplyPriority(bool high);
    // The control's volume, kept across runs as "Volume".
    void RestoreVolume();
    void ActiveMovieVolumeChange(int percent);
    // Holds or releases the screen saver as the state, the picture and the window stand.
    void UpdateScreenSaverHold();

    // PlaybackView: what the controller uses of the window (ZendrelFormPlayback.cpp).
    void restoreMovieSize() override;
    void selectRow(int row) override;
    int checkedSizeMode() const override { return CheckedSizeMode(); }
    bool fullScreenChecked() const override;
    void bringToTop() override;
    void startRunTimer() override;
    void updateLayout() override { UpdateLayout(); }
    void openFile() override { ToolbarButton971Click(); }
    void showResumed(double seconds) override;
    void resumeStoreFailed(const QString &message) override;

    // Opening (ZendrelFormOpen.cpp).
    void CBFileNameChange(int row);
    void MRUManagerClick(const QString &recentName);
    void DropFileAMDropFile(const QString &fileWithPath);
    void RxWindowHookBeforeMessage(TMessage &msg, bool &handled);
    // listed: the lines are a folder's files, just listed; they are not tested again.
    void OpenLines(const QStringList &lines, bool listed = false);
    void OpenDroppedFiles();

    // Lights (ZendrelFormLights.cpp).
    void SetLed(int index);
    void HandOffOwnCommandLine();

    // The recent list's store refused a write: told once per run, from the event loop.
    void StoreFailed(const QString &message);

    TPlayList FPlayList;
    bool FHandOffPending = false;
    bool FEngineMissing = false; // the start-up test failed: hand-offs open nothing
    bool FLedPhase = false;
    int FMovieWidth = 266;
    int FMovieHeight = 50;

    TActiveMovie *m_activeMovie = nullptr;
    std::unique_ptr<ActiveMovieEngine> m_engine;
    std::unique_ptr<PlaybackController> m_playback;
    std::unique_ptr<ResumePositions> m_resumePositions;
    QTimer *m_resumeTimer = nullptr;
    QAction *m_resumePlayback1 = nullptr;
    QWidget *m_movieHost = nullptr;
    QToolBar *m_toolbar97 = nullptr;
    QToolBar *m_toolbar97select = nullptr;
    QToolButton *m_toolbarButton971 = nullptr;
    QToolButton *m_toolbarButton972 = nullptr;
    QToolButton *m_toolbarButton976 = nullptr;
    QToolButton *m_tbut97Screen = nullptr;
    QToolButton *m_tbutOptions = nullptr;
    QToolButton *m_tbutAbout = nullptr;
    QToolButton *m_toolbarButton974 = nullptr;
    QToolButton *m_tbPlay = nullptr;
    QToolButton *m_toolbarButton975 = nullptr;
    QComboBox *m_cbFileName = nullptr;
    QMenu *m_mruPopup = nullptr;
    QAction *m_openURL1 = nullptr;
    QMenu *m_reopen1 = nullptr;
    QMenu *m_hidePopup = nullptr;
    QMenu *m_screenPopup = nullptr;
    QMenu *m_optionsMenu = nullptr;
    QMenu *m_trayPopup = nullptr;
    PictureMenu *m_picturePopup = nullptr;
    QActionGroup *m_sizeGroup = nullptr;
    QAction *m_sizeActions[5] = {};
    QAction *m_fullScreen1 = nullptr;
    QAction *m_highPriority1 = nullptr;
    QAction *m_continuousPlay1 = nullptr;
    QAction *m_shuffle1 = nullptr;
    QAction *m_repeatOne1 = nullptr;
    QAction *m_alwaysOnTop1 = nullptr;
    QTimer *m_ledTimer = nullptr;
    QTimer *m_timerRun = nullptr;
    TFormStorage *m_formStorage = nullptr;
    TMRUManager *m_mruManager = nullptr;
    TDropFile *m_dropFileAM = nullptr;
    TRxWindowHook *m_rxWindowHook = nullptr;
    TTrayIcon *m_trayIcon = nullptr;
    ScreenSaverInhibitor *m_screenSaver = nullptr;
    int m_ledIndex = 1;
    bool m_inLayout = false;
    bool m_created = false;
    // The files of the drop being reported, opened together once it is over.
    QStringList m_droppedFiles;
    QString m_caption = ProductCaption;
};

extern QPointer<TPlayerForm> PlayerForm;

// SPDX-License-Identifier: GPL-3.0-or-later
// Construction, start and end, layout, size modes and full screen of the player window.
#include "player/ZendrelForm.h"

#include "components/FocusToolButton.h"
#include "components/FormStorage.h"
#include "components/MRUManager.h"
#include "components/ResumePositions.h"
#include "components/TrayIcon.h"
#include "components/WindowHook.h"
#include "components/dropfile.h"
#include "engine/ActiveMovie.h"
#include "foundation/Application.h"
#include "handoff/CommandLine.h"
#include "platform/ScreenSaverInhibitor.h"
#include "player/ActiveMovieEngine.h"
#include "player/FileNameList.h"
#include "player/PictureMenu.h"
#include "player/PlaybackController.h"
#include "settings/ZendrelSettings.h"

#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

const QString ProductCaption = QStringLiteral("Zendrel");
QPointer<TPlayerForm> PlayerForm;

namespace {

constexpr int kDockHeight = 28;
constexpr int kDesignClientWidth = 264;

QToolButton *makeButton(QToolBar *bar, const QString &objectName, const QString &hint, const QString &icon,
                        int width = 23) {
    auto *button = new FocusToolButton(bar);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    button->setAccessibleName(hint); // kept with the hint by the window's event filter
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(width, 22);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

void makeSeparator(QToolBar *bar) {
    auto *gap = new QWidget(bar);
    gap->setFixedSize(6, 22);
    bar->addWidget(gap);
}

QToolBar *makeToolbar(QMainWindow *window, const QString &objectName, const QString &caption) {
    auto *bar = new QToolBar(caption, window);
    bar->setObjectName(objectName);
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    bar->setIconSize(QSize(16, 16));
    bar->setFixedHeight(kDockHeight);
    bar->layout()->setSpacing(0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    return bar;
}

// A split button: the main part clicks, the arrow part opens the menu.
void makeSplit(QToolButton *button, QMenu *menu) {
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

// A drop-down button that opens its menu on a press, without an arrow.
void makeDropDown(QToolButton *button, QMenu *menu) {
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
}

} // namespace

TPlayerForm::TPlayerForm(QWidget *parent) : TPlayerForm(parent, Options{}) {}

TPlayerForm::TPlayerForm(QWidget *parent, Options options)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("PlayerForm"));
    setWindowTitle(ProductCaption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/zendrel.png")));
    PlayerForm = this;
    if (Application)
        Application->AddForm(this);
    CreateComponents(options);
    BindHandlers();
    FormCreate();
    m_created = true;
    UpdateLayout();
}

TPlayerForm::~TPlayerForm() {
    FormDestroy();
    // The control goes with the window's children, after the controller: what it
    // reports while it goes must not reach the rules.
    m_activeMovie->disconnect(this);
}

void TPlayerForm::CreateComponents(const Options &options) {
    m_movieHost = new QWidget(this);
    setCentralWidget(m_movieHost);
    m_activeMovie = new TActiveMovie(m_movieHost, TActiveMovie::Options{options.testOutputs});
    m_activeMovie->setObjectName(QStringLiteral("ActiveMovie"));
    m_activeMovie->setGeometry(0, 0, FMovieWidth, FMovieHeight);
    // As every tick keeps them, so the first tick does not change the window's look.
    m_activeMovie->SetShowControls(false);
    m_activeMovie->SetShowDisplay(true);
    m_engine = std::make_unique<ActiveMovieEngine>(*m_activeMovie);
    m_playback = std::make_unique<PlaybackController>(FPlayList, *m_engine, static_cast<PlaybackView &>(*this));
    m_resumePositions = std::make_unique<ResumePositions>();
    m_playback->setResumePositions(m_resumePositions.get());
    // Where a running medium stands is stored once a minute, so a crash loses at most that.
    m_resumeTimer = new QTimer(this);
    m_resumeTimer->setInterval(60 * 1000);
    CreateMenus();
    CreateTopToolbar();
    CreateBottomToolbar();
    m_ledTimer = new QTimer(this);
    m_ledTimer->setObjectName(QStringLiteral("LedTimer"));
    m_ledTimer->setInterval(500);
    m_timerRun = new QTimer(this);
    m_timerRun->setObjectName(QStringLiteral("TimerRun"));
    m_timerRun->setInterval(1000);
    m_timerRun->setSingleShot(true);
    m_formStorage = new TFormStorage(this, TZendrelSettings::PlayerSection);
    m_mruManager = new TMRUManager(this, TZendrelSettings::PlayerSection);
    m_mruManager->setObjectName(QStringLiteral("MRUManager"));
    m_mruManager->SetCapacity(15);
    m_mruManager->SetRecentMenu(m_reopen1);
    connect(m_mruManager, &TMRUManager::StoreFailed, this, &TPlayerForm::StoreFailed);
    m_screenSaver = new ScreenSaverInhibitor(this);
    m_dropFileAM = new TDropFile(this);
    m_rxWindowHook = new TRxWindowHook(this);
    m_trayIcon = new TTrayIcon(this);
    m_trayIcon->setObjectName(QStringLiteral("TrayIcon"));
    m_trayIcon->SetHint(ProductCaption);
    m_trayIcon->SetIcon(QIcon(QStringLiteral(":/tray/static.png")));
    m_trayIcon->SetIconName(QStringLiteral("zendrel")); // the installed theme icon
    QList<QIcon> frames;
    for (int i = 1; i <= 6; ++i)
        frames.append(QIcon(QStringLiteral(":/tray/anim%1.png").arg(i)));
    m_trayIcon->SetAnimationIcons(frames);
    m_trayIcon->SetPopupMenu(m_trayPopup);
    setFixedSize(kDesignClientWidth, 2 * kDockHeight + FMovieHeight);
}

void TPlayerForm::CreateMenus() {
    m_mruPopup = new QMenu(this);
    m_mruPopup->setObjectName(QStringLiteral("MRUPopup"));
    m_openURL1 = m_mruPopup->addAction(tr("Open &URL\u2026"));
    connect(m_openURL1, &QAction::triggered, this, Guarded(&TPlayerForm::OpenURL1Click));
    m_reopen1 = m_mruPopup->addMenu(tr("Reopen"));
    m_reopen1->setObjectName(QStringLiteral("Reopen1"));
    m_reopen1->setEnabled(false);
    m_mruPopup->addSeparator();
    connect(m_mruPopup->addAction(tr("E&xit")), &QAction::triggered, this, &TPlayerForm::Exit1Click);

    m_hidePopup = new QMenu(this);
    m_hidePopup->setObjectName(QStringLiteral("HidePopup"));
    QAction *hide2 = m_hidePopup->addAction(tr("&Hide"));
    m_hidePopup->setDefaultAction(hide2);
    connect(hide2, &QAction::triggered, this, &TPlayerForm::Hide2Click);
    connect(m_hidePopup->addAction(tr("&Minimize")), &QAction::triggered, this, &TPlayerForm::Minimize1Click);

    m_screenPopup = new QMenu(this);
    m_screenPopup->setObjectName(QStringLiteral("ScreenPopup"));
    m_sizeGroup = new QActionGroup(this);
    m_sizeGroup->setExclusive(true);
    const struct {
        const char *name;
        const char *caption;
        int mode;
    } sizes[] = {{"Original1", QT_TR_NOOP("&Original"), 0},
                 {"DoubleOriginal1", QT_TR_NOOP("&Double Original"), 1},
                 {"N12Screen1", QT_TR_NOOP("1/2 Screen"), 4},
                 {"N14Screen1", QT_TR_NOOP("1/4 Screen"), 3},
                 {"N116Screen1", QT_TR_NOOP("1/16 Screen"), 2}};
    for (const auto &size : sizes) {
        QAction *action = m_screenPopup->addAction(tr(size.caption));
        action->setObjectName(QString::fromLatin1(size.name));
        action->setCheckable(true);
        m_sizeGroup->addAction(action);
        m_sizeActions[size.mode] = action;
        const int mode = size.mode;
        connect(action, &QAction::triggered, this,
                [this, mode] { RunGuarded(lcPlayer, [&] { SizeModeClick(mode); }); });
    }
    m_sizeActions[0]->setChecked(true);
    m_fullScreen1 = m_screenPopup->addAction(tr("&Full Screen"));
    m_fullScreen1->setObjectName(QStringLiteral("FullScreen1"));
    m_fullScreen1->setCheckable(true);
    // Shown in the menu; the key itself is the window's (keyPressEvent).
    m_fullScreen1->setShortcut(QKeySequence(Qt::Key_F11));
    m_fullScreen1->setShortcutContext(Qt::WidgetShortcut);
    m_screenPopup->addSeparator();
    m_alwaysOnTop1 = m_screenPopup->addAction(tr("Always on Top"));
    m_alwaysOnTop1->setObjectName(QStringLiteral("AlwaysOnTop1"));
    m_alwaysOnTop1->setCheckable(true);

    m_optionsMenu = new QMenu(this);
    m_optionsMenu->setObjectName(QStringLiteral("OptionsMenu"));
    m_highPriority1 = m_optionsMenu->addAction(tr("&High Priority"));
    m_highPriority1->setObjectName(QStringLiteral("HighPriority1"));
    m_highPriority1->setCheckable(true);
    m_optionsMenu->addSeparator();
    m_continuousPlay1 = m_optionsMenu->addAction(tr("&Continuous Play"));
    m_continuousPlay1->setObjectName(QStringLiteral("ContinuousPlay1"));
    m_continuousPlay1->setCheckable(true);
    m_resumePlayback1 = m_optionsMenu->addAction(tr("&Resume Playback"));
    m_resumePlayback1->setObjectName(QStringLiteral("ResumePlayback1"));
    m_resumePlayback1->setCheckable(true);
    m_resumePlayback1->setChecked(true);
    m_optionsMenu->addSeparator();
    m_shuffle1 = m_optionsMenu->addAction(tr("Shuffle"));
    m_shuffle1->setObjectName(QStringLiteral("Shuffle1"));
    m_shuffle1->setCheckable(true);
    m_repeatOne1 = m_optionsMenu->addAction(tr("Repeat One"));
    m_repeatOne1->setObjectName(QStringLiteral("RepeatOne1"));
    m_repeatOne1->setCheckable(true);
    // These handlers own their check: undo Qt's own toggle before they run.
    const auto bindCheck = [this](QAction *action, void (TPlayerForm::*handler)()) {
        connect(action, &QAction::triggered, this, [this, action, handler](bool checked) {
            action->setChecked(!checked);
            RunGuarded(lcPlayer, [&] { (this->*handler)(); });
        });
    };
    bindCheck(m_fullScreen1, &TPlayerForm::FullScreen1Click);
    bindCheck(m_highPriority1, &TPlayerForm::HighPriority1Click);
    bindCheck(m_continuousPlay1, &TPlayerForm::ContinuousPlay1Click);
    bindCheck(m_resumePlayback1, &TPlayerForm::ResumePlayback1Click);
    bindCheck(m_shuffle1, &TPlayerForm::Shuffle1Click);
    bindCheck(m_repeatOne1, &TPlayerForm::RepeatOne1Click);
    bindCheck(m_alwaysOnTop1, &TPlayerForm::AlwaysOnTop1Click);

    m_trayPopup = new QMenu(this);
    m_trayPopup->setObjectName(QStringLiteral("TrayPopup"));
    const auto addItem = [this](const char *name, const QString &caption) {
        QAction *action = m_trayPopup->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    connect(addItem("Next1", tr("&Next")), &QAction::triggered, this, Guarded(&TPlayerForm::PlayNext));
    connect(addItem("PlayStop1", tr("&Play/Pause")), &QAction::triggered, this, Guarded(&TPlayerForm::TBPlayClick));
    connect(addItem("Previous1", tr("P&revious")), &QAction::triggered, this, Guarded(&TPlayerForm::PlayPrevious));
    m_trayPopup->addSeparator();
    connect(addItem("Hide1", tr("&Hide")), &QAction::triggered, this, &TPlayerForm::Hide1Click);
    connect(addItem("Show1", tr("Show")), &QAction::triggered, this, &TPlayerForm::Show1Click);
    m_trayPopup->addSeparator();
    connect(addItem("Exit1", tr("Exit")), &QAction::triggered, this, &TPlayerForm::Exit1Click);

    m_picturePopup = new PictureMenu(m_activeMovie, m_trayPopup, this);
    connect(m_picturePopup, &PictureMenu::AudioDeviceChosen, this, &TPlayerForm::StoreAudioDevice);
}

void TPlayerForm::CreateTopToolbar() {
    m_toolbar97 = makeToolbar(this, QStringLiteral("Toolbar97"), tr("File Zendrel Toolbar"));
    m_toolbarButton971 = makeButton(m_toolbar97, QStringLiteral("ToolbarButton971"), tr("Open File"),
                                    QStringLiteral(":/player/open.png"), 34);
    makeSplit(m_toolbarButton971, m_mruPopup);
    m_toolbarButton972 = makeButton(m_toolbar97, QStringLiteral("ToolbarButton972"), tr("Edit playlist"),
                                    QStringLiteral(":/player/edit.png"));
    makeSeparator(m_toolbar97);
    m_toolbarButton976 = makeButton(m_toolbar97, QStringLiteral("ToolbarButton976"), tr("Hide window"),
                                    QStringLiteral(":/player/hide.png"), 34);
    makeSplit(m_toolbarButton976, m_hidePopup);
    m_tbut97Screen = makeButton(m_toolbar97, QStringLiteral("TBut97Screen"), tr("Change Display"),
                                QStringLiteral(":/player/display.png"));
    makeDropDown(m_tbut97Screen, m_screenPopup);
    makeSeparator(m_toolbar97);
    m_tbutOptions =
        makeButton(m_toolbar97, QStringLiteral("TButOptions"), tr("Options"), QStringLiteral(":/player/options.png"));
    makeDropDown(m_tbutOptions, m_optionsMenu);
    m_tbutAbout =
        makeButton(m_toolbar97, QStringLiteral("TButAbout"), tr("About"), QStringLiteral(":/player/about.png"));
    addToolBar(Qt::TopToolBarArea, m_toolbar97);
}

void TPlayerForm::CreateBottomToolbar() {
    m_toolbar97select = makeToolbar(this, QStringLiteral("Toolbar97select"), tr("Select Zendrel Toolbar"));
    m_toolbarButton974 = makeButton(m_toolbar97select, QStringLiteral("ToolbarButton974"), tr("Previous"),
                                    QStringLiteral(":/player/previous.png"));
    m_tbPlay = makeButton(m_toolbar97select, QStringLiteral("TBPlay"), tr("Play"), QString());
    m_toolbarButton975 = makeButton(m_toolbar97select, QStringLiteral("ToolbarButton975"), tr("Next"),
                                    QStringLiteral(":/player/next.png"));
    makeSeparator(m_toolbar97select);
    m_cbFileName = new TFileNameList(m_toolbar97select);
    m_cbFileName->setObjectName(QStringLiteral("CBFileName"));
    m_cbFileName->setAccessibleName(tr("Play list"));
    m_cbFileName->setFixedSize(173, 21);
    m_cbFileName->setMaxVisibleItems(10); // the list scrolls past them (TFileNameList)
    m_cbFileName->setEditable(false);
    m_cbFileName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_toolbar97select->addWidget(m_cbFileName);
    addToolBar(Qt::BottomToolBarArea, m_toolbar97select);
}

std::function<void()> TPlayerForm::Guarded(void (TPlayerForm::*handler)()) {
    // A user-driven handler: an error reaches the exception box, never a Qt frame.
    return [this, handler] { RunGuarded(lcPlayer, [&] { (this->*handler)(); }); };
}

void TPlayerForm::BindHandlers() {
    connect(m_toolbarButton971, &QToolButton::clicked, this, Guarded(&TPlayerForm::ToolbarButton971Click));
    connect(m_toolbarButton972, &QToolButton::clicked, this, Guarded(&TPlayerForm::ToolbarButton972Click));
    connect(m_toolbarButton976, &QToolButton::clicked, this, Guarded(&TPlayerForm::ToolbarButton976Click));
    connect(m_tbutAbout, &QToolButton::clicked, this, Guarded(&TPlayerForm::TButAboutClick));
    connect(m_toolbarButton974, &QToolButton::clicked, this, Guarded(&TPlayerForm::ToolbarButton974Click));
    connect(m_tbPlay, &QToolButton::clicked, this, Guarded(&TPlayerForm::TBPlayClick));
    connect(m_toolbarButton975, &QToolButton::clicked, this, Guarded(&TPlayerForm::ToolbarButton975Click));
    connect(m_cbFileName, &QComboBox::activated, this,
            [this](int row) { RunGuarded(lcPlayer, [&] { CBFileNameChange(row); }); });
    connect(m_mruManager, &TMRUManager::Click, this,
            [this](const QString &name) { RunGuarded(lcPlayer, [&] { MRUManagerClick(name); }); });
    m_dropFileAM->SetOnDropFile([this](QObject *, const QString &fileWithPath, const QString &, const QString &) {
        DropFileAMDropFile(fileWithPath);
    });
    // A path that cannot be opened is told; the message still counts as handled.
    m_rxWindowHook->SetOnBeforeMessage([this](QObject *, TMessage &msg, bool &handled) {
        RunGuarded(lcPlayer, [&] { RxWindowHookBeforeMessage(msg, handled); });
    });
    // Driven by the engine and the timers during playback: an error skips the
    // rest of the handler, and there is nobody to ask, so it is only said.
    connect(m_activeMovie, &TActiveMovie::OnStateChange, this, [this](int oldState, int newState) {
        TryOrWarn(lcPlayer, "stepping at the end of an item", [&] { ActiveMovieStateChange(oldState, newState); });
    });
    connect(m_activeMovie, &TActiveMovie::OnOpenComplete, this,
            [this] { TryOrWarn(lcPlayer, "starting the opened medium", [this] { ActiveMovieOpenComplete(); }); });
    connect(m_activeMovie, &TActiveMovie::OnError, this, &TPlayerForm::ActiveMovieError);
    connect(m_activeMovie, &TActiveMovie::OnKeyPress, this,
            [this](QChar key) { RunGuarded(lcPlayer, [&] { FormKeyPress(key); }); });
    connect(m_activeMovie, &TActiveMovie::OnFullScreenChange, this,
            [this](bool fullScreen) { RunGuarded(lcPlayer, [&] { ActiveMovieFullScreenChange(fullScreen); }); });
    connect(m_activeMovie, &TActiveMovie::OnVolumeChange, this, [this](int percent) {
        TryOrWarn(lcPlayer, "storing the volume", [&] { ActiveMovieVolumeChange(percent); });
    });
    connect(m_timerRun, &QTimer::timeout, this,
            [this] { TryOrWarn(lcPlayer, "resuming after the full-screen start", [this] { TimerRunTimer(); }); });
    connect(m_resumeTimer, &QTimer::timeout, this,
            [this] { TryOrWarn(lcPlayer, "keeping where the medium stands", [this] { m_playback->keepPosition(); }); });
    connect(m_ledTimer, &QTimer::timeout, this, [this] {
        TryOrWarn(lcPlayer, "the status-light tick", [this] { LedTimerTimer(); });
        Q_EMIT ticked();
    });
    connect(m_trayIcon, &TTrayIcon::Click, this, Guarded(&TPlayerForm::TrayIconClick));
    connect(m_trayIcon, &TTrayIcon::DblClick, this, &TPlayerForm::TrayIconDblClick);
    for (QToolBar *bar : {m_toolbar97, m_toolbar97select})
        connect(bar, &QToolBar::topLevelChanged, this, &TPlayerForm::UpdateLayout);
    // The control resizes itself (a picture's size, its panels): the window follows.
    m_activeMovie->installEventFilter(this);
    // A button's hint changes with the state (the play button's): its accessible name follows.
    for (QToolButton *button : {m_toolbarButton971, m_toolbarButton972, m_toolbarButton976, m_tbut97Screen,
                                m_tbutOptions, m_tbutAbout, m_toolbarButton974, m_tbPlay, m_toolbarButton975})
        button->installEventFilter(this);
    // The picture's menu, which ends with the tray's actions, is also the
    // window's own, so those stay reachable where no tray exists.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_picturePopup->popup(mapToGlobal(at)); });
    connect(m_activeMovie, &TActiveMovie::OnPreviousClick, this, Guarded(&TPlayerForm::ToolbarButton974Click));
    connect(m_activeMovie, &TActiveMovie::OnNextClick, this, Guarded(&TPlayerForm::ToolbarButton975Click));
    connect(m_activeMovie, &TActiveMovie::OnContextMenu, this, [this](const QPoint &at) { m_picturePopup->popup(at); });
    // Full screen, the media keys reach the control's window, not this one.
    connect(m_activeMovie, &TActiveMovie::OnOtherKey, this,
            [this](int key) { RunGuarded(lcPlayer, [&] { MediaKeyPress(key); }); });
}

bool TPlayerForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_activeMovie && event->type() == QEvent::Resize)
        UpdateLayout();
    if (event->type() == QEvent::ToolTipChange)
        if (auto *button = qobject_cast<QToolButton *>(watched);
            button && button->accessibleName() != button->toolTip())
            button->setAccessibleName(button->toolTip()); // a name set again is announced again
    if (event->type() == QEvent::KeyPress)
        if (auto *button = qobject_cast<QToolButton *>(watched); button && button->menu()) {
            // A split button's arrow has no key of its own: Alt+Down and F4 open its menu, as a drop-down list's.
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) ||
                (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)) {
                button->showMenu();
                return true;
            }
        }
    return QMainWindow::eventFilter(watched, event);
}

void TPlayerForm::CheckEngine() {
    // A file waiting on the command line needs the engine at the first tick: the check starts it.
    const bool available =
        FHandOffPending && !CommandLine.isEmpty() ? m_activeMovie->PrepareEngine() : TActiveMovie::EngineAvailable();
    if (!available) {
        // Nothing is opened under the box or after it: the program ends once it is closed.
        FEngineMissing = true;
        FHandOffPending = false;
        m_ledTimer->stop();
        Application->MessageBox(tr("ActiveMovie control is not installed or not regitered!"), tr("Error"),
                                QMessageBox::Critical, QMessageBox::Ok);
        Application->Terminate();
    }
}

void TPlayerForm::FormCreate() {
    // From the event loop, after the window has been shown.
    QTimer::singleShot(0, this, Guarded(&TPlayerForm::CheckEngine));
    FHandOffPending = true;
    // The start goes on without what the store could not give; the user is told.
    RunGuarded(lcPlayer, [this] {
        const TZendrelSettings settings;
        const bool high = settings.IsHighPriority();
        if (high)
            ApplyPriority(true);
        m_highPriority1->setChecked(high);
        m_playback->setContinuousPlay(settings.ContinuousPlay());
        m_continuousPlay1->setChecked(m_playback->continuousPlay());
        m_playback->setResumePlayback(settings.ResumePlayback());
        m_resumePlayback1->setChecked(m_playback->resumePlayback());
        m_playback->setShuffle(settings.Shuffle());
        m_shuffle1->setChecked(m_playback->shuffle());
        m_playback->setRepeatOne(settings.RepeatOne());
        m_repeatOne1->setChecked(m_playback->repeatOne());
        // Taken by the engine when it starts, if that device is still there.
        if (const QString device = settings.AudioDevice(); !device.isEmpty())
            m_activeMovie->SetAudioDevice(device);
        if (settings.AlwaysOnTop())
            ApplyAlwaysOnTop(true);
        FMovieWidth = m_activeMovie->width();
        FMovieHeight = m_activeMovie->height();
        SetLed(1);
        FLedPhase = true;
        RestoreDisplaySettings();
        RestoreVolume();
    });
    m_formStorage->RestoreFormPlacement();
    m_mruManager->LoadFromIni();
    m_trayIcon->SetActive(true);
    m_ledTimer->start();
    m_resumeTimer->start();
}

void TPlayerForm::StoreFailed(const QString &message) {
    // Never inside the tick or a socket's signal: a box runs an event loop of its own.
    if (Application)
        Application->ReportStoreFailure(message);
}

void TPlayerForm::FormDestroy() {
    m_ledTimer->stop();
    m_timerRun->stop();
    m_resumeTimer->stop();
    // Exit, the session's end and SIGTERM all come here: the medium is left where it stands.
    LeaveMedium();
    // Nothing can be shown while the window goes away.
    TryOrWarn(lcPlayer, "storing the window's settings", [this] {
        SaveDisplaySettings();
        m_formStorage->SaveFormPlacement();
    });
    m_trayIcon->SetActive(false);
    m_screenSaver->release();
}

bool TPlayerForm::ScreenSaverHeld() const {
    return m_screenSaver->isHeld();
}

void TPlayerForm::LeaveMedium() {
    // Nothing can be asked while the window goes away.
    TryOrWarn(lcPlayer, "keeping where the medium was left", [this] { m_playback->leaveMedium(); });
}

void TPlayerForm::RestoreDisplaySettings() {
    const TZendrelSettings settings;
    m_activeMovie->SetMovieWindowSize(settings.MovieWindowSize() & 0xFF);
    m_activeMovie->SetFullScreenMode(settings.FullScreen());
    const int mode = m_activeMovie->MovieWindowSize();
    SizeModeAction(mode >= 1 && mode <= 4 ? mode : 0)->setChecked(true);
    m_fullScreen1->setChecked(m_activeMovie->FullScreenMode());
}

void TPlayerForm::SaveDisplaySettings() {
    const TZendrelSettings settings;
    settings.SetMovieWindowSize(qint16(m_activeMovie->MovieWindowSize()));
    settings.SetFullScreen(m_activeMovie->FullScreenMode());
}

QAction *TPlayerForm::SizeModeAction(int mode) const {
    return (mode >= 0 && mode <= 4) ? m_sizeActions[mode] : nullptr;
}

int TPlayerForm::CheckedSizeMode() const {
    for (int mode : {1, 2, 3, 4}) {
        if (m_sizeActions[mode]->isChecked())
            return mode;
    }
    return 0;
}

void TPlayerForm::SizeModeClick(int mode) {
    m_sizeActions[mode]->setChecked(true);
    m_activeMovie->SetMovieWindowSize(mode);
    UpdateLayout();
}

void TPlayerForm::FullScreen1Click() {
    // The control decides what is in force; the check shows that.
    m_activeMovie->SetFullScreenMode(!m_fullScreen1->isChecked());
    m_fullScreen1->setChecked(m_activeMovie->FullScreenMode());
}

void TPlayerForm::AlwaysOnTop1Click() {
    ApplyAlwaysOnTop(!m_alwaysOnTop1->isChecked());
    m_activeMovie->ShowMessage(m_alwaysOnTop1->isChecked() ? tr("Always on top") : tr("Not on top"));
    WriteOrReport(lcPlayer, "storing always on top",
                  [&] { TZendrelSettings().SetAlwaysOnTop(m_alwaysOnTop1->isChecked()); });
}

void TPlayerForm::ApplyAlwaysOnTop(bool onTop) {
    m_alwaysOnTop1->setChecked(onTop);
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (flags == windowFlags())
        return;
    // Told to the window as it stands: new widget flags would make the native
    // window anew, and the picture's with it, which the engine draws into.
    if (QWindow *window = windowHandle()) {
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void TPlayerForm::StoreAudioDevice(const QString &name) {
    WriteOrReport(lcPlayer, "storing the audio device", [&] { TZendrelSettings().SetAudioDevice(name); });
}

void TPlayerForm::ActiveMovieFullScreenChange(bool fullScreen) {
    m_fullScreen1->setChecked(fullScreen);
    // Stored now, not only at exit: the run may not end by Exit.
    TZendrelSettings().SetFullScreen(fullScreen);
}

int TPlayerForm::DockAreaHeight() const {
    // The layout's own hint knows how many toolbar lines each area holds;
    // an emptied area has none.
    const QSize hint = layout()->sizeHint();
    return qMax(0, hint.height() - m_movieHost->height());
}

void TPlayerForm::UpdateLayout() {
    if (!m_activeMovie || !m_toolbar97 || !m_toolbar97select || !m_movieHost || m_inLayout || !m_created)
        return;
    m_inLayout = true;
    // Never larger than the screen's room, title bar and docks counted: a
    // large picture (or one doubled) is shown smaller instead.
    if (const QScreen *screen = this->screen()) {
        const QSize frame = frameGeometry().size() - geometry().size();
        const QSize area = screen->availableGeometry().size() - frame;
        m_activeMovie->SetSizeLimit(QSize(area.width(), area.height() - DockAreaHeight()));
    }
    m_activeMovie->move(0, 0);
    m_movieHost->setFixedSize(m_activeMovie->size());
    // The docks span the client width, so the window widens to a wider
    // picture and never narrows; it is never narrower than its toolbars.
    const int dockWidth = width();
    const int movieWidth = m_activeMovie->width();
    int clientWidth = movieWidth < dockWidth ? dockWidth : qMax(movieWidth, dockWidth);
    clientWidth = qMax(clientWidth, layout()->sizeHint().width());
    setFixedSize(clientWidth, DockAreaHeight() + m_activeMovie->height());
    // A larger window must not run off its screen.
    TFormStorage::KeepOnScreen(this);
    m_inLayout = false;
}

void TPlayerForm::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    UpdateLayout();
}

bool TPlayerForm::event(QEvent *event) {
    const bool result = QMainWindow::event(event);
    // A toolbar docked into another area or dropped out of one.
    if (event->type() == QEvent::LayoutRequest)
        UpdateLayout();
    // Hidden to the tray, minimised or shown again: a picture is seen or not.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide ||
         event->type() == QEvent::WindowStateChange) &&
        m_created)
        UpdateScreenSaverHold();
    return result;
}

void TPlayerForm::closeEvent(QCloseEvent *event) {
    // Closing the main window ends the program, as Exit does. The medium is
    // left first: once the close is through, the toolkit destroys the native
    // window, and the engine with it, before the window itself goes.
    LeaveMedium();
    QMainWindow::closeEvent(event);
    Exit1Click();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The playback rules' names in the window, forwarding to the controller; what
// the controller uses of the window; the two options, the volume and the caption.
#include "player/ZendrelForm.h"

#include "platform/PathBytes.h"

#include "components/TrayIcon.h"
#include "engine/ActiveMovie.h"
#include "foundation/Application.h"
#include "foundation/PlainText.h"
#include "platform/ProcessPriority.h"
#include "platform/ScreenSaverInhibitor.h"
#include "player/PlaybackController.h"
#include "settings/ZendrelSettings.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTimer>

void TPlayerForm::PlayCurrent() {
    m_playback->playCurrent();
}

void TPlayerForm::PlayFirst() {
    m_playback->playFirst();
}

void TPlayerForm::PlayLast() {
    m_playback->playLast();
}

void TPlayerForm::PlayNext() {
    m_playback->playNext();
}

void TPlayerForm::PlayPrevious() {
    m_playback->playPrevious();
}

void TPlayerForm::ToolbarButton974Click() {
    PlayPrevious();
}

void TPlayerForm::ToolbarButton975Click() {
    PlayNext();
}

void TPlayerForm::ActiveMovieStateChange(int oldState, int newState) {
    m_playback->stateChanged(oldState, newState);
    UpdateScreenSaverHold();
}

void TPlayerForm::UpdateScreenSaverHold() {
    // A picture that plays where it can be seen keeps the screen awake; sound alone does not.
    const bool seen = (isVisible() && !isMinimized()) || m_activeMovie->FullScreenMode();
    if (m_activeMovie->CurrentState() == psRunning && m_activeMovie->PictureSize().isValid() && seen)
        m_screenSaver->hold(tr("Playing a film"));
    else
        m_screenSaver->release();
}

void TPlayerForm::ActiveMovieOpenComplete() {
    m_playback->openCompleted();
}

void TPlayerForm::TimerRunTimer() {
    m_timerRun->stop();
    m_playback->runTimerElapsed();
}

void TPlayerForm::ActiveMovieError(int, const QString &, const QString &, bool *cancelDisplay) {
    if (cancelDisplay)
        *cancelDisplay = true;
}

void TPlayerForm::TBPlayClick() {
    m_playback->togglePlay();
}

void TPlayerForm::showResumed(double seconds) {
    m_activeMovie->ShowMessage(tr("Resumed at %1").arg(TActiveMovie::FormatTime(seconds)), 2000);
}

void TPlayerForm::resumeStoreFailed(const QString &message) {
    if (Application)
        Application->ReportStoreFailure(message, lcPlayer, "storing where media were left");
    else
        qCWarning(lcPlayer, "storing where media were left: %s", qUtf8Printable(message));
}

void TPlayerForm::ResumePlayback1Click() {
    m_resumePlayback1->setChecked(!m_resumePlayback1->isChecked());
    m_playback->setResumePlayback(m_resumePlayback1->isChecked());
    WriteOrReport(lcPlayer, "storing resume playback",
                  [&] { TZendrelSettings().SetResumePlayback(m_playback->resumePlayback()); });
}

void TPlayerForm::restoreMovieSize() {
    m_activeMovie->resize(FMovieWidth, FMovieHeight);
}

void TPlayerForm::selectRow(int row) {
    const QSignalBlocker blocker(m_cbFileName);
    m_cbFileName->setCurrentIndex(row);
}

bool TPlayerForm::fullScreenChecked() const {
    return m_fullScreen1->isChecked();
}

void TPlayerForm::bringToTop() {
    raise();
}

void TPlayerForm::startRunTimer() {
    m_timerRun->start();
}

void TPlayerForm::RestoreVolume() {
    // Not stored yet: the engine's own (mpv.conf) stands.
    const int volume = TZendrelSettings().Volume();
    if (volume >= 0)
        m_activeMovie->SetVolume(volume);
}

void TPlayerForm::ActiveMovieVolumeChange(int percent) {
    TZendrelSettings().SetVolume(percent);
}

void TPlayerForm::ApplyPriority(bool high) {
    SetPriorityClass(high ? TPriorityClass::High : TPriorityClass::Normal);
}

void TPlayerForm::HighPriority1Click() {
    const bool high = !m_highPriority1->isChecked();
    m_highPriority1->setChecked(high);
    ApplyPriority(high);
    WriteOrReport(lcPlayer, "storing the priority", [&] { TZendrelSettings().SetIsHighPriority(high); });
}

void TPlayerForm::ContinuousPlay1Click() {
    m_continuousPlay1->setChecked(!m_continuousPlay1->isChecked());
    m_playback->setContinuousPlay(m_continuousPlay1->isChecked());
    Q_EMIT playOptionsChanged();
    WriteOrReport(lcPlayer, "storing continuous play",
                  [&] { TZendrelSettings().SetContinuousPlay(m_playback->continuousPlay()); });
}

void TPlayerForm::Shuffle1Click() {
    m_shuffle1->setChecked(!m_shuffle1->isChecked());
    m_playback->setShuffle(m_shuffle1->isChecked());
    m_activeMovie->ShowMessage(m_playback->shuffle() ? tr("Shuffle on") : tr("Shuffle off"));
    Q_EMIT playOptionsChanged();
    WriteOrReport(lcPlayer, "storing shuffle", [&] { TZendrelSettings().SetShuffle(m_playback->shuffle()); });
}

void TPlayerForm::RepeatOne1Click() {
    m_repeatOne1->setChecked(!m_repeatOne1->isChecked());
    m_playback->setRepeatOne(m_repeatOne1->isChecked());
    m_activeMovie->ShowMessage(m_playback->repeatOne() ? tr("Repeat One on") : tr("Repeat One off"));
    Q_EMIT playOptionsChanged();
    WriteOrReport(lcPlayer, "storing repeat one", [&] { TZendrelSettings().SetRepeatOne(m_playback->repeatOne()); });
}

void TPlayerForm::SetShuffle(bool on) {
    if (on != m_playback->shuffle())
        Shuffle1Click();
}

void TPlayerForm::SetRepeatOne(bool on) {
    if (on != m_playback->repeatOne())
        RepeatOne1Click();
}

void TPlayerForm::SetContinuousPlay(bool on) {
    if (on != m_playback->continuousPlay())
        ContinuousPlay1Click();
}

void TPlayerForm::SetPlayerCaption(const QString &name) {
    // The display form of a path is the play list unit's; a stream is named
    // by its last path part (or its host), not by its whole address.
    const QString part = IsolatedWhereNeeded(PathDisplayText(DisplayNameOf(name))); // one line, its marks its own
    const QString caption = part.isEmpty() ? ProductCaption : part + QStringLiteral(" - ") + ProductCaption;
    if (m_caption != caption) {
        m_caption = caption;
        // Qt reads "[*]" as the modified mark; doubled, it shows as itself.
        setWindowTitle(QString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
        Q_EMIT captionChanged(caption);
    }
    if (Application)
        Application->SetTitle(caption);
    m_trayIcon->SetHint(PlainTip(caption));
    // Refused, it must not stop the tick: its light and hand-off come after.
    WriteOrReport(lcPlayer, "storing the caption", [&] { TZendrelSettings().SetCaption(caption); });
}

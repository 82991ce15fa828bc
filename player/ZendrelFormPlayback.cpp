// SPDX-License-Identifier: GPL-3.0-or-later
// The playback rules' names in the window, forwarding to the controller; what
// the controller uses of the window; the two options, the volume and the caption.
#include "player/ZendrelForm.h"

#include "platform/PathBytes.h"

#include "components/TrayIcon.h"
#include "engine/ActiveMovie.h"
#include "foundation/Application.h"
#include "platform/ProcessPriority.h"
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
    m_activeMovie->ShowMessage(QStringLiteral("Resumed at ") + TActiveMovie::FormatTime(seconds), 2000);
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
    WriteOrReport(lcPlayer, "storing continuous play",
                  [&] { TZendrelSettings().SetContinuousPlay(m_playback->continuousPlay()); });
}

void TPlayerForm::SetPlayerCaption(const QString &name) {
    // The display form of a path is the play list unit's; a stream is named
    // by its last path part (or its host), not by its whole address.
    const QString part = PathDisplayText(DisplayNameOf(name));
    const QString caption = part.isEmpty() ? ProductCaption : part + QStringLiteral(" - ") + ProductCaption;
    if (m_caption != caption) {
        m_caption = caption;
        // Qt reads "[*]" as the modified mark; doubled, it shows as itself.
        setWindowTitle(QString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
        Q_EMIT captionChanged(caption);
    }
    if (Application)
        Application->SetTitle(caption);
    m_trayIcon->SetHint(caption);
    // Refused, it must not stop the tick: its light and hand-off come after.
    WriteOrReport(lcPlayer, "storing the caption", [&] { TZendrelSettings().SetCaption(caption); });
}

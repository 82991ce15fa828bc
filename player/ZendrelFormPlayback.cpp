// SPDX-License-Identifier: GPL-3.0-or-later
// The playback controller: hand-over, open completion, end of item, stepping,
// play/pause, the two options and the caption.
#include "player/ZendrelForm.h"

#include "platform/PathBytes.h"

#include "components/TrayIcon.h"
#include "engine/ActiveMovie.h"
#include "foundation/Application.h"
#include "platform/ProcessPriority.h"
#include "settings/ZendrelSettings.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

namespace {
constexpr int kPauseWaitTries = 50;
constexpr int kPauseWaitStepMs = 100;
} // namespace

void TPlayerForm::HandOver(const QString &path) {
    // The replaced item's late events must not count: opening first, then the new name.
    m_activeMovie->resize(FMovieWidth, FMovieHeight);
    FOpening = true;
    FMediaOpen = false;
    m_activeMovie->SetFileName(path);
}

void TPlayerForm::PlayCurrent() {
    if (FCurrentIndex < 0 || FCurrentIndex >= FPlayList.Count())
        return;
    HandOver(FPlayList[FCurrentIndex]);
    SelectRow(FCurrentIndex);
}

void TPlayerForm::PlayFirst() {
    FCurrentIndex = 0;
    PlayCurrent();
}

void TPlayerForm::PlayLast() {
    FCurrentIndex = FPlayList.Count() - 1;
    PlayCurrent();
}

void TPlayerForm::PlayNext() {
    FCurrentIndex = FCurrentIndex + 1;
    if (FCurrentIndex < FPlayList.Count())
        PlayCurrent();
    else
        PlayFirst();
}

void TPlayerForm::PlayPrevious() {
    FCurrentIndex = FCurrentIndex - 1;
    if (FCurrentIndex >= 0)
        PlayCurrent();
    else
        PlayLast();
}

void TPlayerForm::ToolbarButton974Click() {
    PlayPrevious();
}

void TPlayerForm::ToolbarButton975Click() {
    PlayNext();
}

void TPlayerForm::ActiveMovieStateChange(int oldState, int newState) {
    if (!FMediaOpen || FOpening || oldState != 2 || newState != 0)
        return;
    try {
        if (!FContinuousPlay && FCurrentIndex >= FPlayList.Count() - 1)
            return; // rests on the ended item
        PlayNext();
    } catch (const EZendrelError &) {
        // Driven by the control during playback: nobody to tell.
    }
}

void TPlayerForm::StopPlaying() {
    if (!FMediaOpen)
        return;
    // Paused first: running -> stopped counts as the end of the item and steps on.
    if (m_activeMovie->CurrentState() == 2)
        m_activeMovie->Pause();
    m_activeMovie->Stop();
}

void TPlayerForm::ActiveMovieOpenComplete() {
    try {
        if (!FMediaOpen && !m_activeMovie->FileName().isEmpty()) {
            FMediaOpen = true;
            if (FOpening) {
                m_activeMovie->Run();
                m_activeMovie->SetMovieWindowSize(CheckedSizeMode());
                FOpening = false;
                m_activeMovie->SetFullScreenMode(m_fullScreen1->isChecked());
                if (m_fullScreen1->isChecked())
                    FullScreenStart();
            }
        }
        m_activeMovie->SetSelectionStart(0);
        m_activeMovie->SetSelectionEnd(m_activeMovie->Duration());
        UpdateLayout();
    } catch (const EZendrelError &) {
        // The remaining steps are skipped, silently.
    }
}

void TPlayerForm::FullScreenStart() {
    raise();
    m_activeMovie->Pause();
    // The wait blocks the window, as designed, but never longer than 50 reads.
    for (int i = 0; i < kPauseWaitTries; ++i) {
        if (m_activeMovie->CurrentState() == 1)
            break;
        QThread::msleep(kPauseWaitStepMs);
    }
    m_timerRun->start();
}

void TPlayerForm::TimerRunTimer() {
    m_timerRun->stop();
    if (!FMediaOpen)
        return;
    try {
        m_activeMovie->Run();
    } catch (const EZendrelError &) {
    }
}

void TPlayerForm::ActiveMovieError(int, const QString &, const QString &, bool *cancelDisplay) {
    if (cancelDisplay)
        *cancelDisplay = true;
}

void TPlayerForm::TBPlayClick() {
    if (!FMediaOpen) {
        ToolbarButton971Click();
        return;
    }
    if (m_activeMovie->CurrentState() == 2)
        m_activeMovie->Pause();
    else
        m_activeMovie->Run();
}

void TPlayerForm::RestoreVolume() {
    // Not stored yet: the engine's own (mpv.conf) stands.
    const int volume = TZendrelSettings().Volume();
    if (volume >= 0)
        m_activeMovie->SetVolume(volume);
}

void TPlayerForm::ActiveMovieVolumeChange(int percent) {
    try {
        TZendrelSettings().SetVolume(percent);
    } catch (const EZendrelError &) {
        // Also driven by the engine: no box from inside its events.
    }
}

void TPlayerForm::ApplyPriority(bool high) {
    SetPriorityClass(high ? TPriorityClass::High : TPriorityClass::Normal);
}

void TPlayerForm::HighPriority1Click() {
    RunGuarded(lcPlayer, [&] {
        const bool high = !m_highPriority1->isChecked();
        m_highPriority1->setChecked(high);
        ApplyPriority(high);
        WriteToStore([&] { TZendrelSettings().SetIsHighPriority(high); });
    });
}

void TPlayerForm::ContinuousPlay1Click() {
    RunGuarded(lcPlayer, [&] {
        m_continuousPlay1->setChecked(!m_continuousPlay1->isChecked());
        FContinuousPlay = m_continuousPlay1->isChecked();
        WriteToStore([&] { TZendrelSettings().SetContinuousPlay(FContinuousPlay); });
    });
}

void TPlayerForm::SetPlayerCaption(const QString &name) {
    // Only a backslash separates here: a name with forward slashes stays whole
    // on a host where the backslash is the separator. On this host the
    // display form of a path is the play list unit's.
    const QString part = PathDisplayText(ExtractNamePart(name));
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
    WriteToStore([&] { TZendrelSettings().SetCaption(caption); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The 500 ms tick: the play button's light and hint, the caption, the tray's
// animation, the control's panels, and the first instance's own hand-off.
#include "player/ZendrelForm.h"

#include "components/TrayIcon.h"
#include "engine/ActiveMovie.h"
#include "foundation/EZendrelError.h"
#include "foundation/LogCategories.h"
#include "handoff/CommandLine.h"
#include "player/PlaybackController.h"

#include <QIcon>
#include <QToolButton>

namespace {

enum Led { GreenLit = 0, GreenDark = 1, RedLit = 2, RedDark = 3 };

const QIcon &ledImage(int index) {
    static const QIcon images[4] = {
        QIcon(QStringLiteral(":/leds/green-lit.png")), QIcon(QStringLiteral(":/leds/green-dark.png")),
        QIcon(QStringLiteral(":/leds/red-lit.png")), QIcon(QStringLiteral(":/leds/red-dark.png"))};
    return images[qBound(0, index, 3)];
}

// Set only when it changes: every set is announced to assistive tools.
void setHint(QToolButton *button, const QString &hint) {
    if (button->toolTip() != hint)
        button->setToolTip(hint);
}

} // namespace

void TPlayerForm::SetLed(int index) {
    if (m_ledIndex == index && !m_tbPlay->icon().isNull())
        return;
    m_ledIndex = index;
    m_tbPlay->setIcon(ledImage(index));
}

void TPlayerForm::LedTimerTimer() {
    int led = GreenDark;
    if (!m_playback->mediaOpen()) {
        led = RedDark;
        setHint(m_tbPlay, tr("Open"));
        SetPlayerCaption(QString());
    } else if (m_activeMovie->CurrentState() == psRunning) {
        led = FLedPhase ? GreenLit : GreenDark;
        setHint(m_tbPlay, tr("Pause"));
        SetPlayerCaption(m_activeMovie->FileName());
        m_trayIcon->SetAnimated(true);
    } else {
        setHint(m_tbPlay, tr("Play"));
        if (m_activeMovie->CurrentState() != psPaused)
            SetPlayerCaption(QString());
        m_trayIcon->SetAnimated(false);
    }
    SetLed(led);
    FLedPhase = !FLedPhase;
    // The picture may have come or gone without a state change (a track switched off).
    UpdateScreenSaverHold();
    m_activeMovie->SetShowControls(false);
    m_activeMovie->SetShowDisplay(true);
    if (FHandOffPending) {
        FHandOffPending = false;
        // Opened from the loop: a box it raises must not hold the tick inside its own signal.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!TryOrWarn(lcPlayer, "handing the command line to the window", [this] { HandOffOwnCommandLine(); }))
                    FHandOffPending = true; // tried again on the next tick
            },
            Qt::QueuedConnection);
    }
}

void TPlayerForm::HandOffOwnCommandLine() {
    if (CommandLine.isEmpty())
        return;
    const HandOffText handOff = CommandLineHandOffText();
    if (!SendHandOff(handOff.text, handOff.exactPath))
        throw EZendrelError(tr("The command line cannot be handed over"));
}

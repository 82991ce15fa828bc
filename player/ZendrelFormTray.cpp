// SPDX-License-Identifier: GPL-3.0-or-later
// Single-key commands, the tray icon, hiding and showing, minimising, and
// the two windows the player opens (about, play list editor).
#include "player/ZendrelForm.h"

#include "about/frmAbout.h"
#include "components/TrayIcon.h"
#include "engine/ActiveMovie.h"
#include "foundation/Application.h"
#include "player/PlaybackController.h"
#include "playlist/frmPLEditor.h"

#include <QKeyEvent>

void TPlayerForm::keyPressEvent(QKeyEvent *event) {
    // Full screen in and out; a key, not one of the single-character commands.
    if (event->key() == Qt::Key_F11 && event->modifiers() == Qt::NoModifier) {
        RunGuarded(lcPlayer, [&] { FullScreen1Click(); });
        return;
    }
    // Shift+F10, the menu key's stand-in: the picture's menu over the picture.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        m_activeMovie->ShowContextMenu();
        return;
    }
    bool media = false;
    RunGuarded(lcPlayer, [&] { media = MediaKeyPress(event->key()); });
    if (media)
        return;
    // Seek, volume and chapters are the control's.
    bool arrow = false;
    RunGuarded(lcPlayer, [&] { arrow = m_activeMovie->ArrowKeyPress(event->key()); });
    if (arrow)
        return;
    const QString text = event->text();
    if (text.size() == 1 && text[0].isPrint()) {
        RunGuarded(lcPlayer, [&] { FormKeyPress(text[0]); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TPlayerForm::MediaKeyPress(int key) {
    constexpr int kVolumeStep = 5;
    switch (key) {
    case Qt::Key_MediaTogglePlayPause:
        TBPlayClick();
        return true;
    case Qt::Key_MediaPlay:
        // Play only starts: a running medium goes on.
        if (!m_playback->mediaOpen() || m_activeMovie->CurrentState() != psRunning)
            TBPlayClick();
        return true;
    case Qt::Key_MediaPause:
        if (m_playback->mediaOpen() && m_activeMovie->CurrentState() == psRunning)
            TBPlayClick();
        return true;
    case Qt::Key_MediaStop:
        m_playback->stop();
        return true;
    case Qt::Key_MediaNext:
        ToolbarButton975Click();
        return true;
    case Qt::Key_MediaPrevious:
        ToolbarButton974Click();
        return true;
    case Qt::Key_VolumeMute:
        m_activeMovie->SetMute(!m_activeMovie->Mute());
        return true;
    case Qt::Key_VolumeUp:
        m_activeMovie->StepVolume(kVolumeStep);
        return true;
    case Qt::Key_VolumeDown:
        m_activeMovie->StepVolume(-kVolumeStep);
        return true;
    default:
        return false;
    }
}

void TPlayerForm::FormKeyPress(QChar key) {
    // Only a..z are upper-cased; every other character stays as typed.
    const QChar c = (key >= QLatin1Char('a') && key <= QLatin1Char('z')) ? QChar(key.unicode() - 32) : key;
    switch (c.unicode()) {
    case 'O':
        ToolbarButton971Click();
        break;
    case 'A':
        TButAboutClick();
        break;
    case 'E':
        ToolbarButton972Click();
        break;
    case 'P':
        TBPlayClick();
        break;
    case 'M':
        Minimize1Click();
        break;
    case '<':
    case ',':
        ToolbarButton974Click();
        break;
    case '>':
    case '.':
        ToolbarButton975Click();
        break;
    case 'H':
        ToolbarButton976Click();
        break;
    default:
        break;
    }
}

void TPlayerForm::TrayIconClick() {
    TBPlayClick();
}

void TPlayerForm::TrayIconDblClick() {
    Show1Click();
}

void TPlayerForm::Hide1Click() {
    // Without a tray there would be no way back: minimise instead.
    if (TTrayIcon::Available())
        hide();
    else
        showMinimized();
}

void TPlayerForm::ToolbarButton976Click() {
    Hide1Click();
}

void TPlayerForm::Hide2Click() {
    ToolbarButton976Click();
}

void TPlayerForm::Show1Click() {
    if (isMinimized())
        showNormal();
    else
        show();
}

void TPlayerForm::Minimize1Click() {
    if (Application)
        Application->Minimize();
}

void TPlayerForm::TButAboutClick() {
    // The editor waits too; the tray keeps answering.
    if (AboutForm)
        AboutForm->ShowModal(this, {formPLEditor.data()});
}

void TPlayerForm::ToolbarButton972Click() {
    if (formPLEditor)
        formPLEditor->EditPlayList(FPlayList);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>

#include <functional>

class QActionGroup;
class TActiveMovie;

// The picture's own menu (a right click on the picture or the display panel,
// the menu key on the window): the open medium's audio tracks and subtitles,
// the speed, mute, chapters, the A–B loop, the delays, the aspect, frame
// steps, the sound's device and saving the frame, then the actions of the menu it is
// given (the tray's), so the right click loses nothing. The engine's choices
// are the truth: the menu is filled from it each time it opens.
class PictureMenu : public QMenu {
    Q_OBJECT
public:
    PictureMenu(TActiveMovie *movie, QMenu *trailing, QWidget *parent);

    // Fills the submenus and checks from the engine as it stands now.
    void Refresh();

    QMenu *AudioMenu() const { return m_audio; }
    QMenu *SubtitleMenu() const { return m_subtitles; }
    QMenu *SpeedMenu() const { return m_speed; }
    QAction *MuteAction() const { return m_mute; }
    QMenu *ChaptersMenu() const { return m_chapters; }
    QMenu *LoopMenu() const { return m_loop; }
    QMenu *SubtitleDelayMenu() const { return m_subtitleDelay; }
    QMenu *AudioDelayMenu() const { return m_audioDelay; }
    QMenu *AspectMenu() const { return m_aspect; }
    QMenu *AudioDeviceMenu() const { return m_audioDevice; }
    QAction *NextFrameAction() const { return m_nextFrame; }
    QAction *PreviousFrameAction() const { return m_previousFrame; }
    QAction *SaveFrameAction() const { return m_saveFrame; }

Q_SIGNALS:
    // The user chose a sound device ("" automatic), for the window to store.
    void AudioDeviceChosen(const QString &name);

public:
    // Asks for a subtitle file and shows it with the open medium.
    void LoadSubtitleFile();
    // The picture now, as a PNG in the pictures folder; the panel says where.
    void SaveFrame();

    // The slowest and the fastest speed the menu offers.
    static double MinimumSpeed();
    static double MaximumSpeed();

    // The user's pictures folder (xdg-user-dirs), else the home folder.
    static QString PicturesFolder();
    // "<medium's name> 00-01-23.png" in `folder`, with " (2)" and on where that exists.
    static QString FramePath(const QString &folder, const QString &medium, double seconds);

private:
    void fillTracks(QMenu *menu, bool subtitles);
    void addNavigation();
    void fillChapters();
    void fillAudioDevices();
    // An entry whose handler calls the engine, guarded.
    QAction *addEngineAction(QMenu *menu, const QString &caption, std::function<void()> call);

    TActiveMovie *m_movie;
    QMenu *m_audio;
    QMenu *m_subtitles;
    QMenu *m_speed;
    QActionGroup *m_speedGroup;
    QAction *m_mute;
    QMenu *m_chapters = nullptr;
    QMenu *m_loop = nullptr;
    QMenu *m_subtitleDelay = nullptr;
    QMenu *m_audioDelay = nullptr;
    QMenu *m_aspect = nullptr;
    QActionGroup *m_aspectGroup = nullptr;
    QAction *m_nextFrame = nullptr;
    QAction *m_previousFrame = nullptr;
    QMenu *m_audioDevice = nullptr;
    QAction *m_saveFrame;
};

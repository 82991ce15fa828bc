// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PictureMenu.h"

#include "engine/ActiveMovie.h"
#include "foundation/Application.h"
#include "foundation/Dialogs.h"
#include "foundation/PlainText.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLocale>
#include <QStandardPaths>

#include <cmath>

namespace {

const double kSpeeds[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

// A track's entry: "2: Deutsch — Commentary", or "Track 2" when it has no name of its own.
QString trackCaption(const TActiveMovie::Track &track) {
    if (track.language.isEmpty() && track.title.isEmpty())
        return TActiveMovie::TrackName(track);
    QString name = PlainLine(TActiveMovie::TrackName(track)); // a tab would start the shortcut's column
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));     // a tag's "&" is not a mnemonic
    return QStringLiteral("%1: %2").arg(track.id).arg(name);
}

void guarded(const std::function<void()> &handler) {
    RunGuarded(lcPlayer, [&] { handler(); });
}

} // namespace

PictureMenu::PictureMenu(TActiveMovie *movie, QMenu *trailing, QWidget *parent)
    : QMenu(parent), m_movie(movie), m_audio(addMenu(tr("&Audio Track"))), m_subtitles(addMenu(tr("&Subtitles"))),
      m_speed(addMenu(tr("S&peed"))), m_speedGroup(new QActionGroup(this)) {
    setObjectName(QStringLiteral("PicturePopup"));
    m_audio->setObjectName(QStringLiteral("AudioTrackPopup"));
    m_subtitles->setObjectName(QStringLiteral("SubtitlesPopup"));
    m_speed->setObjectName(QStringLiteral("SpeedPopup"));
    for (const double speed : kSpeeds) {
        // The number as the user's language writes it ("1,5×" in German).
        QAction *action = m_speed->addAction(speed == 1.0 ? tr("Normal") : tr("%1×").arg(QLocale().toString(speed)));
        action->setCheckable(true);
        action->setData(speed);
        m_speedGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, speed] { guarded([&] { m_movie->SetSpeed(speed); }); });
    }
    m_mute = addAction(tr("&Mute"));
    m_mute->setCheckable(true);
    // The media key's, taken by the window; shown here.
    m_mute->setShortcut(QKeySequence(Qt::Key_VolumeMute));
    m_mute->setShortcutContext(Qt::WidgetShortcut);
    connect(m_mute, &QAction::triggered, this, [this](bool on) { guarded([&] { m_movie->SetMute(on); }); });
    addNavigation();
    addSeparator();
    m_saveFrame = addAction(tr("Save &Frame"));
    connect(m_saveFrame, &QAction::triggered, this, [this] { guarded([this] { SaveFrame(); }); });
    if (trailing) {
        addSeparator();
        addActions(trailing->actions());
    }
    connect(this, &QMenu::aboutToShow, this, [this] { guarded([this] { Refresh(); }); });
}

double PictureMenu::MinimumSpeed() {
    return *std::begin(kSpeeds);
}

double PictureMenu::MaximumSpeed() {
    return *std::prev(std::end(kSpeeds));
}

void PictureMenu::fillTracks(QMenu *menu, bool subtitles) {
    menu->clear();
    auto *group = new QActionGroup(menu);
    const QList<TActiveMovie::Track> tracks = subtitles ? m_movie->SubtitleTracks() : m_movie->AudioTracks();
    const qint64 current = subtitles ? m_movie->SubtitleTrack() : m_movie->AudioTrack();
    const auto add = [&](const QString &caption, qint64 id) {
        QAction *action = menu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(id == current);
        action->setData(id);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, subtitles, id] {
            guarded([&] { subtitles ? m_movie->SetSubtitleTrack(id) : m_movie->SetAudioTrack(id); });
        });
    };
    if (subtitles)
        add(tr("Off"), 0);
    for (const TActiveMovie::Track &track : tracks)
        add(trackCaption(track), track.id);
    if (subtitles) {
        menu->addSeparator();
        QAction *load = menu->addAction(tr("Load Subtitle File…"));
        load->setObjectName(QStringLiteral("LoadSubtitleFile"));
        load->setEnabled(!m_movie->FileName().isEmpty());
        connect(load, &QAction::triggered, this, [this] { guarded([this] { LoadSubtitleFile(); }); });
    } else {
        menu->setEnabled(tracks.size() > 1);
    }
}

void PictureMenu::Refresh() {
    const bool open = !m_movie->FileName().isEmpty();
    fillTracks(m_audio, false);
    fillTracks(m_subtitles, true);
    m_subtitles->setEnabled(open);
    const double speed = m_movie->Speed();
    for (QAction *action : m_speedGroup->actions())
        action->setChecked(qFuzzyCompare(action->data().toDouble(), speed));
    m_mute->setChecked(m_movie->Mute());
    m_saveFrame->setEnabled(open && m_movie->PictureSize().isValid());
    fillChapters();
    m_loop->setEnabled(open);
    m_subtitleDelay->setEnabled(open);
    m_audioDelay->setEnabled(open);
    m_aspect->setEnabled(open && m_movie->PictureSize().isValid());
    for (QAction *action : m_aspectGroup->actions())
        action->setChecked(action->data().toString() == m_movie->AspectRatio());
    const bool paused = open && m_movie->CurrentState() == psPaused && m_movie->PictureSize().isValid();
    m_nextFrame->setEnabled(paused);
    m_previousFrame->setEnabled(paused);
    fillAudioDevices();
}

QAction *PictureMenu::addEngineAction(QMenu *menu, const QString &caption, std::function<void()> call) {
    QAction *action = menu->addAction(caption);
    connect(action, &QAction::triggered, this, [call = std::move(call)] { guarded(call); });
    return action;
}

void PictureMenu::addNavigation() {
    m_audioDevice = addMenu(tr("Audio Device"));
    m_audioDevice->setObjectName(QStringLiteral("AudioDevicePopup"));
    addSeparator();
    m_chapters = addMenu(tr("Chapters"));
    m_chapters->setObjectName(QStringLiteral("ChaptersPopup"));

    m_loop = addMenu(tr("A–B Loop"));
    m_loop->setObjectName(QStringLiteral("LoopPopup"));
    addEngineAction(m_loop, tr("Set A"), [this] { m_movie->SetLoopA(); });
    addEngineAction(m_loop, tr("Set B"), [this] { m_movie->SetLoopB(); });
    addEngineAction(m_loop, tr("Clear"), [this] { m_movie->ClearLoop(); });

    // Steps of a tenth of a second, as other players take them.
    constexpr double kDelayStep = 0.1;
    m_subtitleDelay = addMenu(tr("Subtitle Delay"));
    m_subtitleDelay->setObjectName(QStringLiteral("SubtitleDelayPopup"));
    addEngineAction(m_subtitleDelay, tr("−100 ms"),
                    [this] { m_movie->SetSubtitleDelay(m_movie->SubtitleDelay() - kDelayStep); });
    addEngineAction(m_subtitleDelay, tr("+100 ms"),
                    [this] { m_movie->SetSubtitleDelay(m_movie->SubtitleDelay() + kDelayStep); });
    addEngineAction(m_subtitleDelay, tr("Reset"), [this] { m_movie->SetSubtitleDelay(0); });
    m_audioDelay = addMenu(tr("Audio Delay"));
    m_audioDelay->setObjectName(QStringLiteral("AudioDelayPopup"));
    addEngineAction(m_audioDelay, tr("−100 ms"),
                    [this] { m_movie->SetAudioDelay(m_movie->AudioDelay() - kDelayStep); });
    addEngineAction(m_audioDelay, tr("+100 ms"),
                    [this] { m_movie->SetAudioDelay(m_movie->AudioDelay() + kDelayStep); });
    addEngineAction(m_audioDelay, tr("Reset"), [this] { m_movie->SetAudioDelay(0); });

    m_aspect = addMenu(tr("Aspect Ratio"));
    m_aspect->setObjectName(QStringLiteral("AspectRatioPopup"));
    m_aspectGroup = new QActionGroup(m_aspect);
    for (const QString &ratio : TActiveMovie::AspectRatios()) {
        QAction *action = addEngineAction(m_aspect, ratio.isEmpty() ? tr("Auto") : ratio,
                                          [this, ratio] { m_movie->SetAspectRatio(ratio); });
        action->setCheckable(true);
        action->setData(ratio);
        m_aspectGroup->addAction(action);
    }

    m_nextFrame = addEngineAction(this, tr("Next Frame"), [this] { m_movie->StepFrame(true); });
    m_nextFrame->setObjectName(QStringLiteral("NextFrame"));
    m_previousFrame = addEngineAction(this, tr("Previous Frame"), [this] { m_movie->StepFrame(false); });
    m_previousFrame->setObjectName(QStringLiteral("PreviousFrame"));
}

void PictureMenu::fillChapters() {
    m_chapters->clear();
    const QList<TActiveMovie::Chapter> chapters = m_movie->Chapters();
    m_chapters->setEnabled(!chapters.isEmpty());
    if (chapters.isEmpty())
        return;
    // The keys are the window's; shown here, taken only while the menu has the focus.
    const auto withKey = [](QAction *action, Qt::Key key) {
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WidgetShortcut);
    };
    withKey(addEngineAction(m_chapters, tr("Previous Chapter"), [this] { m_movie->StepChapter(-1); }), Qt::Key_PageUp);
    withKey(addEngineAction(m_chapters, tr("Next Chapter"), [this] { m_movie->StepChapter(1); }), Qt::Key_PageDown);
    m_chapters->addSeparator();
    auto *group = new QActionGroup(m_chapters);
    const int current = m_movie->CurrentChapter();
    // Starts to the nearest second: a file's timestamps put 4 s at 3.997.
    for (int i = 0; i < chapters.size(); ++i) {
        QString name = TActiveMovie::ChapterName(chapters[i], i);
        name.replace(QLatin1Char('&'), QStringLiteral("&&")); // a tag's "&" is not a mnemonic
        QAction *action = addEngineAction(
            m_chapters, name + QLatin1Char('\t') + TActiveMovie::FormatTime(std::round(chapters[i].start)),
            [this, i] { m_movie->SetCurrentChapter(i); });
        action->setCheckable(true);
        action->setChecked(i == current);
        action->setData(i);
        group->addAction(action);
    }
}

void PictureMenu::fillAudioDevices() {
    m_audioDevice->clear();
    auto *group = new QActionGroup(m_audioDevice);
    // Asking for the devices starts the engine: only once it runs anyway.
    QList<TActiveMovie::AudioOutput> devices;
    if (!m_movie->FileName().isEmpty())
        devices = m_movie->AudioDevices();
    const QString current = m_movie->AudioDevice();
    const auto add = [&](const QString &caption, const QString &name) {
        QString text = caption;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = m_audioDevice->addAction(text);
        action->setCheckable(true);
        action->setChecked(name == current);
        action->setData(name);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, name] {
            guarded([&] {
                m_movie->SetAudioDevice(name);
                Q_EMIT AudioDeviceChosen(name);
            });
        });
    };
    add(tr("Automatic"), QString());
    for (const TActiveMovie::AudioOutput &device : devices)
        add(device.description, device.name);
}

void PictureMenu::LoadSubtitleFile() {
    if (!Application || m_movie->FileName().isEmpty())
        return;
    TFileRequest request;
    request.title = tr("Load Subtitle File");
    request.directory = QFileInfo(m_movie->FileName()).absolutePath();
    request.filters = {{tr("Subtitle files"), QStringLiteral("*.srt;*.ass;*.ssa;*.vtt;*.sub")}};
    // Over the full-screen picture when that is where the menu was opened.
    QWidget *owner = QApplication::activeWindow() ? QApplication::activeWindow() : parentWidget();
    const QStringList chosen = Application->Dialogs().getOpenFileNames(owner, request);
    if (!chosen.isEmpty())
        m_movie->AddSubtitleFile(chosen.first());
}

void PictureMenu::SaveFrame() {
    const QString path = FramePath(PicturesFolder(), m_movie->FileName(), m_movie->CurrentPosition());
    m_movie->SaveFrame(path); // said only once it is on disk whole
    m_movie->ShowMessage(tr("Frame saved: %1").arg(QDir::toNativeSeparators(path)));
}

QString PictureMenu::PicturesFolder() {
    // Qt reads the same user-dirs file as xdg-user-dir; a folder that is not there is not used.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

QString PictureMenu::FramePath(const QString &folder, const QString &medium, double seconds) {
    QString name = QFileInfo(medium).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("Frame");
    const qint64 total = seconds > 0 ? qint64(seconds) : 0;
    const QString time = QStringLiteral("%1-%2-%3")
                             .arg(total / 3600, 2, 10, QLatin1Char('0'))
                             .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(total % 60, 2, 10, QLatin1Char('0'));
    const QDir dir(folder);
    QString path = dir.filePath(QStringLiteral("%1 %2.png").arg(name, time));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 %2 (%3).png").arg(name, time).arg(n));
    return path;
}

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
#include <QStandardPaths>

namespace {

const struct {
    double speed;
    const char *caption;
} kSpeeds[] = {{0.5, "0.5×"}, {0.75, "0.75×"}, {1.0, "Normal"}, {1.25, "1.25×"}, {1.5, "1.5×"}, {2.0, "2×"}};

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
    : QMenu(parent), m_movie(movie), m_audio(addMenu(QStringLiteral("&Audio Track"))),
      m_subtitles(addMenu(QStringLiteral("&Subtitles"))), m_speed(addMenu(QStringLiteral("S&peed"))),
      m_speedGroup(new QActionGroup(this)) {
    setObjectName(QStringLiteral("PicturePopup"));
    m_audio->setObjectName(QStringLiteral("AudioTrackPopup"));
    m_subtitles->setObjectName(QStringLiteral("SubtitlesPopup"));
    m_speed->setObjectName(QStringLiteral("SpeedPopup"));
    for (const auto &entry : kSpeeds) {
        QAction *action = m_speed->addAction(QString::fromUtf8(entry.caption));
        action->setCheckable(true);
        action->setData(entry.speed);
        m_speedGroup->addAction(action);
        const double speed = entry.speed;
        connect(action, &QAction::triggered, this, [this, speed] { guarded([&] { m_movie->SetSpeed(speed); }); });
    }
    m_mute = addAction(QStringLiteral("&Mute"));
    m_mute->setCheckable(true);
    connect(m_mute, &QAction::triggered, this, [this](bool on) { guarded([&] { m_movie->SetMute(on); }); });
    addSeparator();
    m_saveFrame = addAction(QStringLiteral("Save &Frame"));
    connect(m_saveFrame, &QAction::triggered, this, [this] { guarded([this] { SaveFrame(); }); });
    if (trailing) {
        addSeparator();
        addActions(trailing->actions());
    }
    connect(this, &QMenu::aboutToShow, this, [this] { guarded([this] { Refresh(); }); });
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
        add(QStringLiteral("Off"), 0);
    for (const TActiveMovie::Track &track : tracks)
        add(trackCaption(track), track.id);
    if (subtitles) {
        menu->addSeparator();
        QAction *load = menu->addAction(QStringLiteral("Load Subtitle File…"));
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
}

void PictureMenu::LoadSubtitleFile() {
    if (!Application || m_movie->FileName().isEmpty())
        return;
    TFileRequest request;
    request.title = QStringLiteral("Load Subtitle File");
    request.directory = QFileInfo(m_movie->FileName()).absolutePath();
    request.filters = {{QStringLiteral("Subtitle files"), QStringLiteral("*.srt;*.ass;*.ssa;*.vtt;*.sub")}};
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

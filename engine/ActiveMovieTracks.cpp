// SPDX-License-Identifier: GPL-3.0-or-later
// Tracks, speed, mute and saving a frame: small calls on the engine, each
// shown for a moment in the display panel.

#include "engine/ActiveMovieDisplayPanel.h"
#include "engine/ActiveMoviePrivate.h"
#include "foundation/EZendrelError.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

using Private = TActiveMovie::Private;

namespace {

// "eng" -> "English", "deu" -> "Deutsch": the language's own name, as its speakers read it.
QString languageName(const QString &code) {
    const QLocale::Language language = QLocale::codeToLanguage(code);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return code;
    // The language's own name without a country's ("American English").
    QString name = language == QLocale::English ? QStringLiteral("English") : QLocale(language).nativeLanguageName();
    if (name.isEmpty())
        name = QLocale::languageToString(language);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QList<TActiveMovie::Track> readTracks(const MpvHandle &mpv, const QString &type) {
    QList<TActiveMovie::Track> tracks;
    const QVariantList list = mpv.getNode("track-list").toList();
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        if (map.value(QStringLiteral("type")).toString() != type)
            continue;
        TActiveMovie::Track track;
        track.id = map.value(QStringLiteral("id")).toLongLong();
        track.language = map.value(QStringLiteral("lang")).toString();
        track.title = map.value(QStringLiteral("title")).toString();
        track.selected = map.value(QStringLiteral("selected")).toBool();
        tracks.append(track);
    }
    return tracks;
}

QString speedText(double speed) {
    return TActiveMovie::tr("Speed %1×").arg(QLocale().toString(speed));
}

} // namespace

QString TActiveMovie::TrackName(const Track &track) {
    const QString language = track.language.isEmpty() ? QString() : languageName(track.language);
    if (!language.isEmpty() && !track.title.isEmpty())
        return language + QStringLiteral(" — ") + track.title;
    if (!language.isEmpty())
        return language;
    if (!track.title.isEmpty())
        return track.title;
    return TActiveMovie::tr("Track %1").arg(track.id);
}

QList<TActiveMovie::Track> TActiveMovie::AudioTracks() const {
    if (d->parked)
        return d->parked->audioTracks;
    return d->loaded() ? readTracks(*d->mpv, QStringLiteral("audio")) : QList<Track>{};
}

QList<TActiveMovie::Track> TActiveMovie::SubtitleTracks() const {
    if (d->parked)
        return d->parked->subtitleTracks;
    return d->loaded() ? readTracks(*d->mpv, QStringLiteral("sub")) : QList<Track>{};
}

qint64 TActiveMovie::AudioTrack() const {
    return d->audioTrack();
}

qint64 TActiveMovie::SubtitleTrack() const {
    if (d->parked)
        return d->parked->subtitleTrack;
    return d->loaded() ? d->mpv->getInt("current-tracks/sub/id").value_or(0) : 0;
}

void Private::chooseTrack(const char *kind, qint64 id) {
    requireLoaded();
    const bool audio = qstrcmp(kind, "audio") == 0;
    QList<Track> tracks;
    if (parked) {
        // Taken by the reload: the sound's as the track to select again.
        QList<Track> &list = audio ? parked->audioTracks : parked->subtitleTracks;
        for (Track &track : list)
            track.selected = track.id == id;
        if (audio)
            releasedAudio.id = id > 0 ? QByteArray::number(id) : QByteArray("no");
        else
            parked->subtitleTrack = qMax<qint64>(0, id);
        tracks = list;
        if (mpv && !engineLost) // on its way back already
            mpv->setString(audio ? "aid" : "sid", id > 0 ? QByteArray::number(id) : "no");
    } else {
        engine().setString(audio ? "aid" : "sid", id > 0 ? QByteArray::number(id) : "no");
        tracks = readTracks(engine(), QString::fromLatin1(kind));
    }
    QString name = TActiveMovie::tr("Track %1").arg(id);
    for (const Track &track : tracks)
        if (track.id == id)
            name = TrackName(track);
    if (audio)
        display->showMessage(id > 0 ? TActiveMovie::tr("Audio: %1").arg(name) : TActiveMovie::tr("Audio off"));
    else
        display->showMessage(id > 0 ? TActiveMovie::tr("Subtitles: %1").arg(name) : TActiveMovie::tr("Subtitles off"));
    Q_EMIT q->OnTrackChange(QString::fromLatin1(kind), id);
}

void TActiveMovie::SetAudioTrack(qint64 id) {
    d->chooseTrack("audio", id);
}

void TActiveMovie::SetSubtitleTrack(qint64 id) {
    d->chooseTrack("sub", id);
}

void TActiveMovie::AddSubtitleFile(const QString &path) {
    d->requireLoaded();
    const QByteArray file = QFile::encodeName(path);
    if (d->parked) {
        // Added by the reload, as the next subtitle track (the engine numbers them in order).
        if (!QFileInfo(path).isReadable())
            throw EZendrelError(MpvHandle::failure(MPV_ERROR_COMMAND, "command", "sub-add"));
        qint64 id = 1;
        for (const Track &track : std::as_const(d->parked->subtitleTracks))
            id = qMax(id, track.id + 1);
        d->parked->subtitleTracks.append(Track{id, QFileInfo(path).fileName(), QString(), true});
        d->addedSubtitles.append(file);
        d->chooseTrack("sub", id);
        return;
    }
    // "select": shown at once; the engine reports a file it cannot read as a failing command.
    d->engine().command({"sub-add", file, "select"});
    d->addedSubtitles.append(file);
    d->chooseTrack("sub", SubtitleTrack());
}

double TActiveMovie::Speed() const {
    if (d->parked)
        return d->parked->speed;
    return d->mpv && !d->engineLost ? d->mpv->getDouble("speed").value_or(1) : 1;
}

void TActiveMovie::SetSpeed(double speed) {
    if (d->parked)
        d->parked->speed = speed;
    if (!d->parked || d->mpv)
        d->engine().setDouble("speed", speed);
    d->display->showMessage(speedText(speed));
    Q_EMIT OnSpeedChange(speed);
}

bool TActiveMovie::Mute() const {
    if (d->parked)
        return d->parked->mute;
    return d->mpv && !d->engineLost && d->mpv->getFlag("mute").value_or(false);
}

void TActiveMovie::SetMute(bool mute) {
    if (d->parked)
        d->parked->mute = mute;
    if (!d->parked || d->mpv)
        d->engine().setFlag("mute", mute);
    d->showVolume();
    Q_EMIT OnMuteChange(mute);
}

QString Private::volumeText() const {
    return q->Mute() ? TActiveMovie::tr("Mute") : TActiveMovie::tr("Volume %1%").arg(qRound(volume));
}

void Private::showVolume() {
    const QString text = volumeText();
    display->setVolumeState(text);
    display->showVolume(text);
}

void TActiveMovie::SaveFrame(const QString &path) {
    d->requireLoaded();
    if (!d->picture.isValid())
        throw EZendrelError(tr("The medium has no picture to save"));
    // The picture at its own size, without subtitles or scaling, made in
    // memory and written whole: a full disk leaves no part of a picture behind.
    const QImage frame = d->parked ? d->parked->still : d->engine().currentPicture();
    QByteArray png;
    QBuffer buffer(&png);
    if (frame.isNull() || !buffer.open(QIODevice::WriteOnly) || !frame.save(&buffer, "PNG"))
        throw EZendrelError(tr("The frame could not be taken from the medium"));
    QString error;
    if (!WriteFileAtomically(path, png, &error))
        throw EZendrelError(tr("The frame could not be saved to %1: %2").arg(QDir::toNativeSeparators(path), error));
}

void TActiveMovie::ShowMessage(const QString &text) {
    d->display->showMessage(text);
}

void TActiveMovie::ShowContextMenu() {
    QWidget *over = d->fullScreenShown() ? d->video.get() : static_cast<QWidget *>(this);
    Q_EMIT OnContextMenu(over->mapToGlobal(over->rect().center()));
}

void TActiveMovie::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
    Q_EMIT OnContextMenu(event->globalPos());
}

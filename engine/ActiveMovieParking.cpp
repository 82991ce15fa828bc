// SPDX-License-Identifier: GPL-3.0-or-later
// A medium that rests stopped lets its core go entirely: the core's threads
// and what its decoders allocated leave with it, the still stays on show, and
// everything the control tells of the medium is kept here. Run or Pause loads
// it again in a new core and goes on where it stands, with the same tracks.

#include "engine/ActiveMovieControlPanel.h"
#include "engine/ActiveMovieDisplayPanel.h"
#include "engine/ActiveMoviePrivate.h"
#include "engine/MpvNativeVideo.h"
#include "platform/HeapMemory.h"
#include "platform/MediaUrl.h"
#include "platform/PathBytes.h"

#include <QFile>
#include <QTimer>

namespace {

using Private = TActiveMovie::Private;

// A Run soon after Stop goes on in the same core; after that the reload costs
// little next to what an idle core keeps (its threads and its decoders' heap).
constexpr int kParkDelayMs = 1000;
constexpr int kLateHeapReturnMs = 3000;

} // namespace

bool Private::parkable() const {
    // Streams stay loaded (a reload connects anew), and so do discs; the
    // render API's context (GL or in memory) belongs to the core, and its picture would go.
    return mpv && !engineLost && phase == OpenPhase::Open && !parked && !renderVideo && !softwareVideo &&
           discFolder.isEmpty() && !IsUrl(requestedPath);
}

void Private::scheduleParking() {
    if (parkingQueued)
        return;
    parkingQueued = true;
    const quint64 serial = openSerial;
    QTimer::singleShot(kParkDelayMs, q, [this, serial] {
        parkingQueued = false;
        if (serial == openSerial && stopped && restingReleased && parkable())
            TryOrWarn(lcEngine, "letting the stopped medium's engine go", [this] { park(); });
    });
}

void Private::park() {
    ParkedMedium medium;
    medium.audioTracks = q->AudioTracks();
    // Released, the sound has no track in the engine: the one to play again is shown chosen.
    if (releasedAudio.released)
        for (Track &track : medium.audioTracks)
            track.selected = track.id == releasedAudio.number;
    medium.subtitleTracks = q->SubtitleTracks();
    medium.subtitleTrack = q->SubtitleTrack();
    medium.chapters = q->Chapters();
    medium.speed = q->Speed();
    medium.mute = q->Mute();
    medium.subtitleDelay = q->SubtitleDelay();
    medium.audioDelay = q->AudioDelay();
    medium.enginePath = q->EnginePath();
    medium.audioDevices = q->AudioDevices();
    if (nativeVideo)
        medium.still = nativeVideo->still();
    // The next core plays on the same device, at the same volume.
    const QString device = q->AudioDevice();
    wantedAudioDevice = device;
    audioDeviceWanted = !device.isEmpty();
    volumeSet = true;
    carriedSpeed = medium.speed;
    carriedMute = medium.mute;
    parked = std::move(medium);
    requestId = -1;
    ownEntries.clear();
    windowGiven = false;
    // Its picture is let go of already: the core holds no window of ours.
    MpvHandle::destroyInBackground(std::move(mpv), [] { ReturnFreeHeapMemory(); });
    // And once more after the painting pool's threads have expired: what they freed goes too.
    QTimer::singleShot(kLateHeapReturnMs, q, [this] {
        if (parked && !mpv)
            ReturnFreeHeapMemory();
    });
}

void Private::resume(double position) {
    resumePosition = position;
    restPosition = position;
    if (resumeId >= 0)
        return; // on its way
    MpvHandle &core = engine();
    if (nativeVideo && !windowGiven) {
        core.setString("wid", QByteArray::number(nativeVideo->windowId()));
        windowGiven = true;
    }
    core.setFlag("pause", true);
    core.setDouble("speed", parked->speed);
    core.setFlag("mute", parked->mute);
    core.setDouble("sub-delay", parked->subtitleDelay);
    core.setDouble("audio-delay", parked->audioDelay);
    applyAspect();
    applyLoop();
    // With the tracks it rested without (mpv refuses a file with none), from where it goes on.
    parked->video = releasedVideo.released ? releasedVideo.id : QByteArray();
    if (releasedVideo.released)
        core.setString("vid", releasedVideo.id);
    if (releasedAudio.released)
        core.setString("aid", releasedAudio.id);
    releasedVideo = releasedAudio = ReleasedTrack{};
    resumeStart = position;
    seekPending = true; // until it stands there
    core.setString("sid", parked->subtitleTrack > 0 ? QByteArray::number(parked->subtitleTrack) : QByteArray("no"));
    const QByteArray path = PathToBytes(requestedPath);
    sideFiles.handOver(core, path); // the pictures found are the cover, kept already
    resumeId = requestId = core.loadFile(path);
    ownEntries.insert(resumeId);
}

void Private::resumed() {
    const qint64 subtitle = parked->subtitleTrack;
    const QByteArray video = parked->video;
    resumeId = -1;
    parked.reset();
    // The tracks added to the medium come again in the same order, so with the same ids.
    for (const QByteArray &file : std::as_const(addedSubtitles))
        TryOrWarn(lcEngine, "adding a subtitle file again", [&] { mpv->command({"sub-add", file, "auto"}); });
    if (coverShown && !coverFile.isEmpty())
        TryOrWarn(lcEngine, "showing the cover again", [&] {
            mpv->command({"video-add", QFile::encodeName(coverFile), "auto", "", "", "yes"});
        });
    if (!video.isEmpty()) // the cover's track is there only now
        mpv->setString("vid", video);
    mpv->setString("sid", subtitle > 0 ? QByteArray::number(subtitle) : QByteArray("no"));
    // Exactly there (a start is not exact in every format), or where it was sought to while it loaded.
    mpv->command({"seek", QByteArray::number(qMax(0.0, resumePosition), 'f', 6), "absolute+exact"});
    restingReleased = false;
    if (stopped) {
        // Stopped again while it loaded: it rests as before (its still taken anew), and lets go again.
        restPosition = resumePosition;
        return;
    }
    if (nativeVideo)
        nativeVideo->setStill(QImage()); // mpv's own window comes back over it
    mpv->setFlag("pause", state != psRunning);
}

qint64 Private::audioTrack() const {
    if (parked) {
        for (const Track &track : parked->audioTracks)
            if (track.selected)
                return track.id;
        return 0;
    }
    return loaded() ? mpv->getInt("current-tracks/audio/id").value_or(0) : 0;
}

void Private::parkedSeek(double seconds) {
    restPosition = resumePosition = qMax(0.0, seconds);
    unmoved = atEnd = false;
    soughtWhileStopped = stopped;
    display->setPosition(restPosition);
    controls->setPosition(restPosition);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Decoders released while nobody can see or hear them: the picture's while it
// is hidden (the window hidden to the tray), the picture's and the sound's
// once the control rests stopped. The tracks come back where the medium
// stands when the picture is shown again or the medium runs or pauses.

#include "engine/ActiveMoviePrivate.h"
#include "engine/MpvNativeVideo.h"
#include "platform/HeapMemory.h"

#include <QEvent>
#include <QTimer>

namespace {

using Private = TActiveMovie::Private;

// mpv ends a released decoder's threads on its own time: the heap is handed back once they are gone.
constexpr int kHeapReturnDelayMs = 3000;

// Tells of every show and hide of the picture widget (its window's too).
class VisibilityWatch : public QObject {
public:
    VisibilityWatch(std::function<void()> changed, QObject *parent) : QObject(parent), m_changed(std::move(changed)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            m_changed();
        return false;
    }

private:
    std::function<void()> m_changed;
};

} // namespace

void Private::watchPictureVisibility() {
    if (video)
        video->installEventFilter(new VisibilityWatch([this] { scheduleDecodingCheck(); }, q));
}

void Private::scheduleDecodingCheck() {
    // A move into the full-screen window hides and shows the picture at once: decided once it settled.
    if (decodingCheckQueued)
        return;
    decodingCheckQueued = true;
    QTimer::singleShot(0, q, [this] {
        decodingCheckQueued = false;
        RunGuarded(lcEngine, [this] { updateDecoding(); });
    });
}

void Private::releaseTrack(ReleasedTrack &track, const char *name, const char *current) {
    if (track.released || !mpv->getInt(current))
        return;
    if (!trackOptions.contains(name)) // what the next medium selects by, as the user's mpv.conf left it
        trackOptions.insert(name, mpv->getString(QByteArray("options/") + name).value_or("auto"));
    track.id = mpv->getString(name).value_or("auto");
    track.number = mpv->getInt(current).value_or(0);
    mpv->setString(name, "no");
    track.released = true;
}

bool Private::restoreTrack(ReleasedTrack &track, const char *name) {
    if (&track == &releasedVideo && nativeVideo)
        nativeVideo->setStill(QImage()); // mpv's own window comes back over it
    if (!track.released)
        return false;
    track.released = false;
    mpv->setString(name, track.id);
    return true;
}

void Private::updateDecoding() {
    if (!mpv || engineLost || phase != OpenPhase::Open || parked)
        return;
    // Stopped, nothing is shown or heard until Run or Pause; at the end too,
    // where the engine can be let go of (else its last picture stays on show).
    // A medium just opened is kept as it is: it is about to run, and without
    // tracks mpv may call it ended, which a script watching for the end acts on.
    const bool resting = stopped && (!atEnd || parkable()) && !unmoved && (!seekPending || restingReleased);
    if (resting) {
        // Without tracks mpv's time-pos drifts off where the medium stands: kept here.
        // Stop stands it at the selection's start: time-pos may still tell where it
        // played to, while the seek there is on its way.
        if (!restingReleased)
            restPosition =
                soughtWhileStopped || atEnd ? mpv->getDouble("time-pos").value_or(selectionStart) : selectionStart;
        if (!restingReleased)
            TrimArenasOnFree(); // what the decoders free as they go leaves the process
        // The picture stays on show while its decoder is let go of.
        if (nativeVideo && !releasedVideo.released && mpv->getInt("current-tracks/video/id"))
            nativeVideo->setStill(mpv->currentPicture());
        releaseTrack(releasedVideo, "vid", "current-tracks/video/id");
        releaseTrack(releasedAudio, "aid", "current-tracks/audio/id");
        const bool released = !restingReleased && (releasedVideo.released || releasedAudio.released);
        restingReleased = releasedVideo.released || releasedAudio.released;
        if (released)
            QTimer::singleShot(kHeapReturnDelayMs, q, [this] {
                if (restingReleased)
                    ReturnFreeHeapMemory();
            });
        if (restingReleased)
            scheduleParking();
        return;
    }
    restoreTrack(releasedAudio, "aid");
    // Hidden, the picture is not decoded while the sound plays on (without sound the medium would end).
    const bool hidden = video && !video->isVisible();
    if (hidden && (releasedVideo.released || mpv->getInt("current-tracks/audio/id")))
        releaseTrack(releasedVideo, "vid", "current-tracks/video/id");
    else
        restoreTrack(releasedVideo, "vid");
}

std::optional<double> Private::restoreDecoders() {
    const bool wasResting = restingReleased;
    restingReleased = false;
    if (!mpv || engineLost)
        return std::nullopt;
    restoreTrack(releasedAudio, "aid");
    restoreTrack(releasedVideo, "vid");
    return wasResting ? std::optional<double>(restPosition) : std::nullopt;
}

void Private::restoreTrackOptions() {
    // The tracks were selected by id for the medium they were released from.
    for (auto it = trackOptions.cbegin(); it != trackOptions.cend(); ++it)
        mpv->setString(QByteArray("options/" + it.key()).constData(), it.value());
    forgetReleasedTracks();
}

void Private::forgetReleasedTracks() {
    if (nativeVideo)
        nativeVideo->setStill(QImage());
    trackOptions.clear();
    releasedVideo = releasedAudio = ReleasedTrack{};
    restingReleased = false;
}

void Private::renewNativeOutput() {
    if (!nativeVideo || !mpv || engineLost || phase != OpenPhase::Open || releasedVideo.released)
        return;
    const auto track = mpv->getString("vid");
    if (!track || *track == "no" || !mpv->getInt("current-tracks/video/id"))
        return;
    // Off and on again: the option the next medium selects by is restored as for any release.
    if (!trackOptions.contains("vid"))
        trackOptions.insert("vid", mpv->getString("options/vid").value_or("auto"));
    mpv->setString("vid", "no");
    mpv->setString("vid", *track);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Engine events and the control's state.

#include "engine/ActiveMovieControlPanel.h"
#include "engine/ActiveMovieDisplayPanel.h"
#include "engine/ActiveMoviePrivate.h"
#include "engine/CoverArt.h"
#include "engine/MpvNativeVideo.h"
#include "foundation/Application.h"
#include "platform/FileSystem.h"
#include "platform/MediaUrl.h"
#include "platform/PathBytes.h"
#include "platform/SafeFile.h"
#include "platform/TerminationSignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

using Private = TActiveMovie::Private;

// Every property the control observes and what it updates. The state is not
// taken from these notifications (mpv coalesces them): they only wake the
// control, which reads eof-reached and pause after a batch that brought one
// of them or any other event (not after a frame's times alone).
struct ObservedProperty {
    const char *name;
    mpv_format format;
    void (Private::*update)(const mpv_event_property &);
    bool state; // its change may change CurrentState: the state is read after the batch
};

const ObservedProperty kObserved[] = {
    {"time-pos", MPV_FORMAT_DOUBLE, &Private::onPosition, false}, // display panel, seek bar
    {"duration", MPV_FORMAT_DOUBLE, &Private::onDuration, false}, // Duration, display panel, seek bar
    {"pause", MPV_FORMAT_FLAG, nullptr, true},                    // CurrentState, after the batch
    {"eof-reached", MPV_FORMAT_FLAG, nullptr, true},              // CurrentState, after the batch
    {"current-tracks/video/id", MPV_FORMAT_INT64, nullptr, true}, // a picture lost while waiting for its size
    {"volume", MPV_FORMAT_DOUBLE, &Private::onVolume, false},     // Volume, read twice a second without asking mpv
};

const QString kSource = QStringLiteral("mpv");
QString engineQuit() {
    return TActiveMovie::tr("the media engine quit");
}

std::optional<double> doubleValue(const mpv_event_property &property) {
    if (property.format != MPV_FORMAT_DOUBLE || !property.data)
        return std::nullopt;
    return *static_cast<const double *>(property.data);
}

} // namespace

void Private::observeProperties() {
    for (size_t i = 0; i < std::size(kObserved); ++i)
        mpv->observe(i, kObserved[i].name, kObserved[i].format);
}

void Private::onEvent(const mpv_event &event) {
    const bool known = event.event_id == MPV_EVENT_PROPERTY_CHANGE && event.reply_userdata < std::size(kObserved);
    if (!known || kObserved[event.reply_userdata].state)
        stateEventSeen = true;
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto &property = *static_cast<const mpv_event_property *>(event.data);
        if (known && kObserved[event.reply_userdata].update)
            (this->*kObserved[event.reply_userdata].update)(property);
        break;
    }
    case MPV_EVENT_START_FILE:
        startedEntry = static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id;
        if (startedEntry == requestId && phase == OpenPhase::Requested)
            phase = OpenPhase::Started;
        break;
    case MPV_EVENT_HOOK:
        if (event.reply_userdata == kLoadHook)
            onLoadHook(*static_cast<const mpv_event_hook *>(event.data));
        break;
    case MPV_EVENT_SHUTDOWN:
        onShutdown();
        break;
    case MPV_EVENT_FILE_LOADED:
        onFileLoaded();
        break;
    case MPV_EVENT_VIDEO_RECONFIG:
        onVideoReconfig();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        seekPending = false;
        stepPendingFrame();
        break;
    case MPV_EVENT_END_FILE:
        onEndFile(*static_cast<const mpv_event_end_file *>(event.data));
        break;
    case MPV_EVENT_LOG_MESSAGE:
        onLogMessage(*static_cast<const mpv_event_log_message *>(event.data));
        break;
    default:
        break;
    }
}

void Private::onBatchDrained() {
    if (const FailedStream failed = std::exchange(failedStream, {}); failed.entry >= 0 && failed.entry == requestId) {
        const QString known = streamLog.reason();
        const QPointer<TActiveMovie> alive(q);
        fail(failed.error, known.isEmpty() ? QString::fromUtf8(mpv_error_string(failed.error)) : known);
        if (!alive)
            return;
    }
    // A picture announced at file-loaded may never get a size (its track failed).
    if (phase == OpenPhase::AwaitingPictureSize && !hasVideoTrack() && !coverPending) {
        const QPointer<TActiveMovie> alive(q);
        showCoverOrComplete();
        if (!alive)
            return;
    }
    // eof-reached and pause change only with a notification of their own; the rest is ours.
    if (std::exchange(stateEventSeen, false) || stateInputs() != stateReadAgainst) {
        refreshState();
        stateReadAgainst = stateInputs();
    }
    updateDecoding();
}

int Private::stateInputs() const {
    return int(phase) << 7 | int(seekPending) << 6 | int(atEnd) << 5 | int(stopped) << 4 | int(restingReleased) << 3 |
           int(state);
}

void Private::sideFilesListed(const QByteArray &folder) {
    const QByteArray path = PathToBytes(requestedPath);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray dir = slash >= 0 ? path.left(slash + 1) : QByteArray("./");
    if (!mpv || engineLost || parked || phase == OpenPhase::Idle || phase == OpenPhase::AwaitingRender || dir != folder)
        return;
    if (loaded())
        TryOrWarn(lcEngine, "adding the side files found later", [&] { sideFiles.addLater(*mpv, path); });
    else
        sideFilesLate = true;
}

void Private::onFileLoaded() {
    if (parked && resumeId >= 0 && startedEntry == resumeId) {
        resumed();
        return;
    }
    // file-loaded carries no entry id: it is ours when our entry was the last to start.
    if (phase != OpenPhase::Started)
        return;
    phase = OpenPhase::AwaitingPictureSize; // until told otherwise just below
    stopReadingStreamLog();
    if (sideFilesLate) {
        sideFilesLate = false;
        TryOrWarn(lcEngine, "adding the side files found later",
                  [this] { sideFiles.addLater(*mpv, PathToBytes(requestedPath)); });
    }
    unmoved = true;
    fileName = requestedPath;
    duration = mpv->getDouble("duration").value_or(0);
    readTags();
    readChapters();
    display->setLength(duration);
    controls->setLength(duration);
    // A picture's size is taken at the first video-reconfig even when known
    // now: only then has mpv set up its output (on X11 its window inside
    // ours, which going full screen at completion moves; moved while mpv was
    // still making it, that window stayed unmapped and the screen black).
    if (!hasVideoTrack())
        showCoverOrComplete();
}

void Private::readTags() {
    // by-key looks the key up regardless of case, as tag formats differ.
    const auto tag = [this](const char *key) {
        return QString::fromUtf8(
                   mpv->getString((QByteArrayLiteral("metadata/by-key/") + key).constData()).value_or(QByteArray()))
            .trimmed();
    };
    tags.title = tag("title");
    tags.artist = tag("artist");
    tags.album = tag("album");
    // "3" or "3/12".
    tags.trackNumber = qMax(0, tag("track").section(QLatin1Char('/'), 0, 0).toInt());
    QStringList line;
    for (const QString &part : {tags.artist, tags.title}) {
        if (!part.isEmpty())
            line.append(part);
    }
    display->setTagLine(line);
}

void Private::readCover(const QList<QByteArray> &files) {
    coverReading.reset(); // what an earlier medium's reading brings is dropped with it
    cover.clear();
    // The reader opens the medium itself: a FIFO or a device would hold its thread for good.
    coverPending = !IsUrl(requestedPath) && IsRegularFile(requestedPath);
    if (!coverPending)
        return;
    const quint64 serial = openSerial;
    coverReading = std::make_unique<QFutureWatcher<QByteArray>>();
    QFutureWatcher<QByteArray> *watcher = coverReading.get();
    QObject::connect(watcher, &QFutureWatcherBase::finished, q, [this, watcher, serial] {
        TryOrWarn(lcEngine, "showing the cover", [&] { coverRead(serial, watcher->result()); });
    });
    watcher->setFuture(CoverArt::start(PathToBytes(requestedPath), files));
}

void Private::coverRead(quint64 serial, const QByteArray &png) {
    if (serial != openSerial || !coverPending)
        return;
    coverPending = false;
    cover = png;
    coverReading.reset();
    if (phase == OpenPhase::AwaitingPictureSize && !hasVideoTrack())
        showCoverOrComplete();
}

void Private::showCoverOrComplete() {
    if (coverPending)
        return; // once it has been read
    // Taken: a cover mpv could not show is not offered again.
    const QByteArray png = std::exchange(cover, QByteArray());
    if (!png.isEmpty() && saveCover(png) && mpv->getString("options/vid").value_or("auto") != "no") {
        // Shown as a picture track of its own, scaled already; what "vid" the next medium goes by stays.
        if (!trackOptions.contains("vid"))
            trackOptions.insert("vid", mpv->getString("options/vid").value_or("auto"));
        if (TryOrWarn(lcEngine, "showing the cover",
                      [&] {
                          mpv->command({"video-add", QFile::encodeName(coverFile), "select", "", "", "yes"});
                      }) &&
            hasVideoTrack()) {
            coverShown = true;
            return; // open at the picture's first size
        }
    }
    completeOpen();
}

bool Private::saveCover(const QByteArray &png) {
    // A folder of this user's alone: the picture is the user's, not the machine's.
    const QString file = covers.fileFor(requestedPath); // this control's own folder, the old cover gone
    if (file.isEmpty())
        return false;
    QString error;
    if (!WriteFileAtomically(file, png, &error)) {
        qCWarning(lcEngine, "cannot save the cover to %s: %s", qUtf8Printable(file), qUtf8Printable(error));
        return false;
    }
    coverFile = file;
    return true;
}

void Private::forgetCover() {
    coverReading.reset();
    coverPending = false;
    cover.clear();
    coverFile.clear();
    covers.drop();
}

void Private::onVideoReconfig() {
    if (!loaded())
        return;
    if (phase == OpenPhase::AwaitingPictureSize) {
        takePictureSize();
        return;
    }
    // The picture changed size while playing.
    const QSize before = picture;
    takePictureSize();
    if (picture != before)
        applySize();
}

bool Private::hasVideoTrack() const {
    return mpv->getInt("current-tracks/video/id").has_value();
}

void Private::takePictureSize() {
    const qint64 width = mpv->getInt("dwidth").value_or(0);
    const qint64 height = mpv->getInt("dheight").value_or(0);
    if (width <= 0 || height <= 0)
        return;
    picture = QSize(int(width), int(height));
    if (phase == OpenPhase::AwaitingPictureSize)
        completeOpen();
}

void Private::completeOpen() {
    phase = OpenPhase::Open;
    showNoPicture();
    if (picture.isValid()) {
        applySize();
        if (fullScreenMode)
            enterFullScreen();
    } else {
        closeFullScreen();
    }
    Q_EMIT q->OnOpenComplete();
}

void Private::onEndFile(const mpv_event_end_file &end) {
    if (end.reason == MPV_END_FILE_REASON_QUIT) {
        // The core is going (a script's quit), though its shutdown comes later:
        // a medium opened before then, from the error say, gets a new core.
        onShutdown();
        return;
    }
    if (requestId < 0 || end.playlist_entry_id != requestId)
        return; // the medium that was replaced
    switch (end.reason) {
    case MPV_END_FILE_REASON_ERROR:
        // The engine hands its log over after its events: the stream's reason
        // is read once this batch, which holds the rest of the log, is drained.
        if (readingStreamLog)
            failedStream = {requestId, end.error};
        else
            fail(end.error, QString::fromUtf8(mpv_error_string(end.error)));
        break;
    case MPV_END_FILE_REASON_REDIRECT:
        // A play list or a folder's contents would play next: not one medium.
        mpv->command({"stop"});
        fail(MPV_ERROR_UNKNOWN_FORMAT, TActiveMovie::tr("it is a list of media"));
        break;
    default:
        unloaded(); // stopped or ended by someone else
        break;
    }
}

void Private::onLogMessage(const mpv_event_log_message &message) {
    // Only what comes after our stream's start-file is about its open.
    if (!readingStreamLog || phase != OpenPhase::Started || startedEntry != requestId)
        return;
    const bool answered = streamLog.answered();
    streamLog.add(message.prefix, message.level, message.text);
    if (!answered && streamLog.answered() && connectingShown) {
        connectingShown = false;
        showHint(QString()); // the server has answered: the times again
    }
}

void Private::stopReadingStreamLog() {
    if (!readingStreamLog)
        return;
    readingStreamLog = false;
    if (mpv && !engineLost)
        TryOrWarn(lcEngine, "turning the engine's log off", [this] { mpv->requestLogMessages("no"); });
    if (std::exchange(connectingShown, false))
        showHint(QString());
}

void Private::onLoadHook(const mpv_event_hook &hook) {
    // The core waits here for every file, after that file's profiles were
    // applied; it goes on whatever happens here (a core left waiting would hang).
    TryOrWarn(lcEngine, "holding the file about to load to the control's options", [this] {
        if (startedEntry == requestId && requestId >= 0) {
            enforceOptions();
            if (parked && startedEntry == resumeId) // a parked medium goes on where it stood
                mpv->setString("start", QByteArray::number(qMax(0.0, resumeStart), 'f', 6));
        } else if (!ownEntries.contains(startedEntry) && phase != OpenPhase::AwaitingRender &&
                   phase != OpenPhase::Requested) {
            // Not ours (a script's play list entry): stopped before it plays.
            // While our own open waits in the core, that open replaces it anyway.
            mpv->command({"stop"});
        }
    });
    TerminationSignals::Reassert(); // a profile's terminal=yes, undone above, resets them
    mpv->continueHook(hook.id);
}

void Private::onShutdown() {
    if (engineLost)
        return; // told again until the core is destroyed
    engineLost = true;
    // Destroyed from the event loop, not inside its own event delivery.
    QTimer::singleShot(0, q, [this] { dropLostEngine(); });
    if (phase != OpenPhase::Idle)
        fail(MPV_ERROR_GENERIC, engineQuit());
}

void Private::unloaded() {
    stopReadingStreamLog();
    // The released tracks went with the medium; the options they change stay to be restored.
    releasedVideo = releasedAudio = ReleasedTrack{};
    restingReleased = false;
    parked.reset();
    resumeId = -1;
    if (nativeVideo)
        nativeVideo->setStill(QImage());
    requestId = -1;
    fileName.clear();
    phase = OpenPhase::Idle;
    picture = QSize();
    duration = 0;
    tags = {};
    stopped = true;
    atEnd = seekPending = unmoved = false;
    closeFullScreen();
    setState(psStopped);
}

void Private::fail(int code, const QString &reason) {
    const QString description = TActiveMovie::tr("Cannot open \"%1\": %2").arg(requestedPath, reason);
    // mpv says "loading failed" for a path that names nothing, too; a stream's reason stays the engine's.
    const bool missing = code == MPV_ERROR_LOADING_FAILED && !IsUrl(requestedPath) && !FileExists(requestedPath);
    display->setError(TActiveMovie::tr("Cannot play: %1").arg(missing ? TActiveMovie::tr("not found") : reason));
    unloaded();
    bool cancelDisplay = false;
    const QPointer<TActiveMovie> alive(q);
    Q_EMIT q->OnError(code, description, kSource, &cancelDisplay);
    if (!alive || cancelDisplay)
        return;
    // Shown from the event loop, not from inside the engine's event handling.
    QTimer::singleShot(0, q, [description] {
        if (Application)
            Application->MessageBox(description, Application->Title().isEmpty() ? kSource : Application->Title(),
                                    QMessageBox::Critical, QMessageBox::Ok);
    });
}

void Private::refreshState() {
    if (phase != OpenPhase::Open || parked)
        return; // parked, the state is the control's own until the reload stands
    // Read now rather than trusted from notifications; our own seek makes eof-reached stale until it lands.
    const bool eof = mpv->getFlag("eof-reached").value_or(false);
    if (eof && !seekPending && !atEnd && !restingReleased) {
        atEnd = stopped = true;
        // Hold it there: a later seek must not start playing by itself.
        mpv->setFlag("pause", true);
    }
    if (stopped)
        setState(psStopped);
    else
        setState(mpv->getFlag("pause").value_or(false) ? psPaused : psRunning);
}

void Private::setState(TPlayState newState) {
    if (state == newState)
        return;
    const TPlayState oldState = state;
    state = newState;
    controls->setRunning(newState == psRunning);
    display->setRunning(newState == psRunning);
    Q_EMIT q->OnStateChange(oldState, newState);
}

void Private::onPosition(const mpv_event_property &property) {
    if (!loaded())
        return;
    const double seconds = restingReleased ? restPosition : doubleValue(property).value_or(0);
    display->setPosition(seconds);
    controls->setPosition(seconds);
}

void Private::onDuration(const mpv_event_property &property) {
    const auto seconds = doubleValue(property);
    if (!loaded() || !seconds)
        return;
    duration = *seconds;
    display->setLength(duration);
    controls->setLength(duration);
}

void Private::onVolume(const mpv_event_property &property) {
    if (const auto value = doubleValue(property))
        volumeChanged(*value);
}

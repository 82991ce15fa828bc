// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpris/MprisService.h"

#include "engine/ActiveMovie.h"
#include "foundation/LogCategories.h"
#include "mpris/EntryMimeTypes.h"
#include "mpris/MprisPlayerAdaptor.h"
#include "mpris/MprisRootAdaptor.h"
#include "platform/MediaUrl.h"
#include "platform/PathBytes.h"
#include "player/PictureMenu.h"
#include "player/PlaybackController.h"
#include "player/ZendrelForm.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <cmath>

const QString TMprisService::ServiceName = QStringLiteral("org.mpris.MediaPlayer2.zendrel");
const QString TMprisService::ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString TMprisService::PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString TMprisService::NoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

namespace {

const QString kTrackPrefix = QStringLiteral("/org/zendrel/track/");

// Reading the control must never throw into a D-Bus frame: a failed read is the idle value.
template<class T, class F> T readOr(const char *doing, T fallback, F &&read) {
    T value = fallback;
    TryOrWarn(lcMpris, doing, [&] { value = read(); });
    return value;
}

qint64 microseconds(double seconds) {
    return qint64(std::llround(seconds * 1e6));
}

QString statusOf(int state) {
    switch (state) {
    case psRunning:
        return QStringLiteral("Playing");
    case psPaused:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Stopped");
    }
}

} // namespace

TMprisService::TMprisService(TPlayerForm *form) : QObject(form), m_form(form) {
    new TMprisRootAdaptor(this);
    new TMprisPlayerAdaptor(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerObject(ObjectPath, this))
        return;
    // A second player in the same session (another user world, a test) takes an instance name.
    const QString instance =
        ServiceName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    for (const QString &name : {ServiceName, instance}) {
        if (bus.registerService(name)) {
            m_busName = name;
            break;
        }
    }
    if (m_busName.isEmpty()) {
        bus.unregisterObject(ObjectPath);
        return;
    }
    m_announced = AnnouncedProperties();

    TActiveMovie *movie = m_form->ActiveMovie();
    // Kept as reported: a medium may start and end before the refresh reads the control.
    connect(movie, &TActiveMovie::OnStateChange, this, [this](int, int newState) {
        m_statusChanges.append(statusOf(newState));
        ScheduleRefresh();
    });
    connect(movie, &TActiveMovie::OnOpenComplete, this, &TMprisService::ScheduleRefresh);
    connect(movie, &TActiveMovie::OnError, this, &TMprisService::ScheduleRefresh);
    connect(movie, &TActiveMovie::OnVolumeChange, this, &TMprisService::ScheduleRefresh);
    connect(movie, &TActiveMovie::OnSpeedChange, this, &TMprisService::ScheduleRefresh);
    // Seeks made in the window (keys, the position bar); ours announce themselves.
    connect(movie, &TActiveMovie::OnPositionChange, this,
            [this](double seconds) { Q_EMIT Seeked(microseconds(seconds)); });
    connect(m_form, &TPlayerForm::captionChanged, this, &TMprisService::ScheduleRefresh);
    connect(m_form, &TPlayerForm::ticked, this, &TMprisService::ScheduleRefresh);
    connect(m_form, &TPlayerForm::playOptionsChanged, this, &TMprisService::ScheduleRefresh);
}

TMprisService::~TMprisService() {
    if (m_busName.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(m_busName);
    bus.unregisterObject(ObjectPath);
}

QStringList TMprisService::SupportedMimeTypes() const {
    return QString::fromLatin1(kEntryMimeTypes).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void TMprisService::Raise() {
    m_form->BringToFront();
}

void TMprisService::Quit() {
    // After the reply has gone out: Exit ends the message loop.
    QTimer::singleShot(0, m_form, &TPlayerForm::Exit1Click);
}

QString TMprisService::PlaybackStatus() const {
    return statusOf(readOr("reading the state", psStopped, [this] { return m_form->ActiveMovie()->CurrentState(); }));
}

QString TMprisService::CurrentItem() const {
    // The play list's current item stays named while it opens; a single file is the control's.
    const TPlayList &list = m_form->PlayList();
    const int index = m_form->Playback().currentIndex();
    if (index >= 0 && index < list.Count())
        return list[index];
    return readOr("reading the open medium", QString(), [this] { return m_form->ActiveMovie()->FileName(); });
}

QString TMprisService::TrackId() const {
    if (CurrentItem().isEmpty())
        return NoTrack;
    const int index = m_form->PlayList().Count() > 0 ? m_form->Playback().currentIndex() : 0;
    return kTrackPrefix + QString::number(index);
}

QVariantMap TMprisService::Metadata() const {
    QVariantMap metadata;
    metadata.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(TrackId())));
    // Why the medium does not play, where a desktop shows the track's comment.
    const QString error = m_form->ActiveMovie()->ErrorText();
    if (!error.isEmpty())
        metadata.insert(QStringLiteral("xesam:comment"), QStringList{error});
    const QString item = CurrentItem();
    if (item.isEmpty())
        return metadata;
    TActiveMovie *movie = m_form->ActiveMovie();
    // The medium's own tags once it is the one loaded; its name until then, or without a title.
    const TMediaTags tags = readOr("reading the tags", TMediaTags(),
                                   [&] { return movie->FileName() == item ? movie->Tags() : TMediaTags(); });
    metadata.insert(QStringLiteral("xesam:title"),
                    tags.title.isEmpty() ? PathDisplayText(DisplayNameOf(item)) : tags.title);
    if (!tags.artist.isEmpty())
        metadata.insert(QStringLiteral("xesam:artist"), QStringList{tags.artist});
    if (!tags.album.isEmpty())
        metadata.insert(QStringLiteral("xesam:album"), tags.album);
    if (tags.trackNumber > 0)
        metadata.insert(QStringLiteral("xesam:trackNumber"), tags.trackNumber);
    const QString cover = readOr("reading the cover", QString(),
                                 [&] { return movie->FileName() == item ? movie->CoverFile() : QString(); });
    if (!cover.isEmpty())
        metadata.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(cover).toString(QUrl::FullyEncoded));
    metadata.insert(QStringLiteral("xesam:url"),
                    IsUrl(item) ? item
                                : FileUrlFromPath(QFileInfo(item).absoluteFilePath()).toString(QUrl::FullyEncoded));
    // The length is known once the item is the one loaded.
    const double duration =
        readOr("reading the length", 0.0, [&] { return movie->FileName() == item ? movie->Duration() : 0.0; });
    if (duration > 0)
        metadata.insert(QStringLiteral("mpris:length"), qlonglong(microseconds(duration)));
    return metadata;
}

qint64 TMprisService::Position() const {
    if (!m_form->Playback().mediaOpen())
        return 0;
    return microseconds(
        readOr("reading the position", 0.0, [this] { return m_form->ActiveMovie()->CurrentPosition(); }));
}

double TMprisService::Volume() const {
    return readOr("reading the volume", 0.0, [this] { return m_form->ActiveMovie()->Volume(); }) / 100.0;
}

void TMprisService::SetVolume(double volume) {
    m_form->ActiveMovie()->SetVolume(qBound(0.0, volume, 1.0) * 100.0);
    ScheduleRefresh();
}

double TMprisService::Rate() const {
    return readOr("reading the speed", 1.0, [this] { return m_form->ActiveMovie()->Speed(); });
}

void TMprisService::SetRate(double rate) {
    if (std::isnan(rate))
        return;
    if (rate <= 0) {
        Pause();
        return;
    }
    m_form->ActiveMovie()->SetSpeed(qBound(MinimumRate(), rate, MaximumRate()));
    ScheduleRefresh();
}

double TMprisService::MinimumRate() const {
    return PictureMenu::MinimumSpeed();
}

double TMprisService::MaximumRate() const {
    return PictureMenu::MaximumSpeed();
}

bool TMprisService::CanGoNext() const {
    return m_form->PlayList().Count() > 0;
}

bool TMprisService::CanGoPrevious() const {
    return m_form->PlayList().Count() > 0;
}

bool TMprisService::CanPlay() const {
    return m_form->Playback().mediaOpen();
}

bool TMprisService::CanPause() const {
    return m_form->Playback().mediaOpen();
}

bool TMprisService::CanSeek() const {
    return m_form->Playback().mediaOpen() &&
           readOr("reading the length", 0.0, [this] { return m_form->ActiveMovie()->Duration(); }) > 0;
}

// Play and Pause act only where the play button would do just that; with
// nothing open they do nothing (the button would ask for a file).
void TMprisService::Play() {
    if (CanPlay() && m_form->ActiveMovie()->CurrentState() != psRunning)
        m_form->TBPlayClick();
    ScheduleRefresh();
}

void TMprisService::Pause() {
    if (CanPause() && m_form->ActiveMovie()->CurrentState() == psRunning)
        m_form->TBPlayClick();
    ScheduleRefresh();
}

void TMprisService::PlayPause() {
    if (CanPlay())
        m_form->TBPlayClick();
    ScheduleRefresh();
}

void TMprisService::Stop() {
    if (!m_form->Playback().mediaOpen())
        return;
    m_form->Playback().stop();
    ScheduleRefresh();
}

void TMprisService::Next() {
    if (CanGoNext())
        m_form->PlayNext();
    ScheduleRefresh();
}

void TMprisService::Previous() {
    if (CanGoPrevious())
        m_form->PlayPrevious();
    ScheduleRefresh();
}

void TMprisService::Seek(qint64 offset) {
    if (!CanSeek())
        return;
    TActiveMovie *movie = m_form->ActiveMovie();
    const double target = movie->CurrentPosition() + double(offset) / 1e6;
    if (target > movie->Duration()) {
        // Past the end is the next track, as the interface asks; with none to go to, the track ends.
        if (CanGoNext())
            Next();
        else
            SeekTo(movie->Duration());
        return;
    }
    SeekTo(qMax(0.0, target));
}

void TMprisService::SetPosition(const QDBusObjectPath &trackId, qint64 position) {
    // A stale track id or a position outside the medium is ignored, as the interface asks.
    if (!CanSeek() || trackId.path() != TrackId() || position < 0 ||
        position > microseconds(m_form->ActiveMovie()->Duration()))
        return;
    SeekTo(double(position) / 1e6);
}

void TMprisService::SeekTo(double seconds) {
    m_form->ActiveMovie()->SetCurrentPosition(seconds);
    Q_EMIT Seeked(microseconds(seconds));
}

QString TMprisService::OpenUri(const QString &uri) {
    // A file here (not on another host), or a stream the engine fetches.
    const QString path = LocalPathOfFileUrl(uri);
    if (path.isEmpty() && !IsStreamUrl(uri)) {
        const QString reason = UrlRefusal(uri);
        return tr("Cannot open \"%1\": %2")
            .arg(uri, !reason.isEmpty() ? reason : tr("it is not a URI; %1").arg(AcceptedUrlsText()));
    }
    m_form->OpenPath(path.isEmpty() ? uri : path);
    ScheduleRefresh();
    return {};
}

QVariantMap TMprisService::AnnouncedProperties() const {
    return {
        {QStringLiteral("PlaybackStatus"), PlaybackStatus()},
        {QStringLiteral("Metadata"), Metadata()},
        {QStringLiteral("Volume"), Volume()},
        {QStringLiteral("Rate"), Rate()},
        {QStringLiteral("CanGoNext"), CanGoNext()},
        {QStringLiteral("CanGoPrevious"), CanGoPrevious()},
        {QStringLiteral("CanPlay"), CanPlay()},
        {QStringLiteral("CanPause"), CanPause()},
        {QStringLiteral("CanSeek"), CanSeek()},
        {QStringLiteral("Shuffle"), Shuffle()},
        {QStringLiteral("LoopStatus"), LoopStatus()},
    };
}

bool TMprisService::Shuffle() const {
    return m_form->Playback().shuffle();
}

void TMprisService::SetShuffle(bool on) {
    m_form->SetShuffle(on);
}

QString TMprisService::LoopStatus() const {
    const PlaybackController &playback = m_form->Playback();
    if (playback.repeatOne())
        return QStringLiteral("Track");
    return playback.continuousPlay() ? QStringLiteral("Playlist") : QStringLiteral("None");
}

bool TMprisService::SetLoopStatus(const QString &status) {
    const bool track = status == QLatin1String("Track");
    const bool playlist = status == QLatin1String("Playlist");
    if (!track && !playlist && status != QLatin1String("None"))
        return false;
    // Track keeps continuous play as it is: what plays after a repeated item is its own choice.
    m_form->SetRepeatOne(track);
    if (!track)
        m_form->SetContinuousPlay(playlist);
    return true;
}

void TMprisService::ScheduleRefresh() {
    // Queued and coalesced: the signals come from inside the window's and the
    // control's own calls (even their destruction), where nothing may be read.
    if (m_refreshPending || m_busName.isEmpty())
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &TMprisService::Refresh, Qt::QueuedConnection);
}

void TMprisService::Refresh() {
    m_refreshPending = false;
    if (m_busName.isEmpty())
        return;
    // Each status the control went through, in order, then whatever else differs.
    for (const QString &status : std::as_const(m_statusChanges)) {
        if (m_announced.value(QStringLiteral("PlaybackStatus")).toString() == status)
            continue;
        m_announced.insert(QStringLiteral("PlaybackStatus"), status);
        Announce({{QStringLiteral("PlaybackStatus"), status}});
    }
    m_statusChanges.clear();
    const QVariantMap now = AnnouncedProperties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (m_announced.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    m_announced = now;
    if (!changed.isEmpty())
        Announce(changed);
}

void TMprisService::Announce(const QVariantMap &changed) {
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << PlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

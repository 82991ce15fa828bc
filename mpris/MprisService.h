// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusObjectPath;
class TPlayerForm;

// The player on the session bus as an MPRIS2 media player, so that media keys,
// desktop widgets and playerctl can drive it: bus name
// org.mpris.MediaPlayer2.zendrel (org.mpris.MediaPlayer2.zendrel.instance<pid>
// when another player in this session holds it), object /org/mpris/MediaPlayer2,
// the root and the Player interfaces (TMprisRootAdaptor, TMprisPlayerAdaptor).
//
// The program's entry point makes it for the player window, its Qt parent, and
// it lives no longer than that window. Without a session bus it stays off the
// bus and the player runs as before.
//
// This class owns the rules; the adaptors only forward. Commands take the
// player's own roads (the play button's action, PlayNext, PlayPrevious,
// OpenPath) and never open a dialog: a D-Bus caller waits for its reply.
// Failures throw EZendrelError, which the adaptors turn into error replies.
//
// PropertiesChanged is ours to send: every signal of the window or the control
// that may change status, metadata, volume or a Can* flag schedules one
// comparison with what was announced last (the window's 500 ms tick as well,
// which catches changes no signal reports), and the differences go out in one
// signal. Each state change the control reports is announced as a status of
// its own, so a medium that plays and ends before the comparison is still
// seen playing. Position is never announced, as the interface wants; seeks
// are told with Seeked.
//
// Rate is the speed played, within the picture menu's range; SupportedMimeTypes
// are the types the menu entry (zendrel.desktop) names, as built in.
class TMprisService : public QObject {
    Q_OBJECT
public:
    static const QString ServiceName; // org.mpris.MediaPlayer2.zendrel
    static const QString ObjectPath;  // /org/mpris/MediaPlayer2
    static const QString PlayerInterface;
    static const QString NoTrack;

    explicit TMprisService(TPlayerForm *form);
    ~TMprisService() override;

    // The name held on the bus, or "" while off the bus.
    QString BusName() const { return m_busName; }

    // The root interface.
    QStringList SupportedMimeTypes() const;
    void Raise();
    void Quit();

    // The Player interface.
    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    qint64 Position() const; // µs
    double Volume() const;   // 0..1
    void SetVolume(double volume);
    double Rate() const; // 1 is normal
    // Clamped to the range; 0 pauses, as the interface asks.
    void SetRate(double rate);
    double MinimumRate() const;
    double MaximumRate() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool CanSeek() const;
    // Shuffle, and LoopStatus: "Track" is Repeat One, "Playlist" Continuous
    // Play, "None" neither. Written, each takes the menu item's road.
    bool Shuffle() const;
    void SetShuffle(bool on);
    QString LoopStatus() const;
    // False, and nothing changed, for a status the interface does not name.
    bool SetLoopStatus(const QString &status);

    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qint64 offset);
    void SetPosition(const QDBusObjectPath &trackId, qint64 position);
    // Opens a file URI of this computer or a stream's URL; anything else is
    // refused, nothing done, and the answer says why and what is taken.
    // "" when opened.
    QString OpenUri(const QString &uri);

    // Announces what changed since the last announcement.
    void Refresh();

Q_SIGNALS:
    void Seeked(qint64 position);

private:
    void ScheduleRefresh();
    void Announce(const QVariantMap &changed);
    QVariantMap AnnouncedProperties() const;
    QString CurrentItem() const;
    QString TrackId() const;
    void SeekTo(double seconds);

    TPlayerForm *m_form;
    QString m_busName;
    QVariantMap m_announced;
    QStringList m_statusChanges; // reported by the control since the last refresh
    bool m_refreshPending = false;
};

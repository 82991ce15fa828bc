// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <mpv/client.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// One libmpv core, created, initialised and destroyed by this object.
//
// Threading: every member is called on the thread that made the object (the
// GUI thread). libmpv's wake-up callback runs on one of mpv's threads; it only
// queues drain() onto this object's thread. The callback is unset before the
// core is destroyed, and a queued drain dies with the object, so nothing
// reaches a destroyed object.
//
// Events: drain() takes every waiting event, emits eventArrived() for each in
// order and batchDrained() after the last one. A handler may call back into
// this object; a drain requested from inside a handler (a nested event loop)
// is left to the outer one.
//
// Errors: every mpv_* result is checked; a failing call throws EZendrelError
// with mpv_error_string() in its message.
class MpvHandle : public QObject {
    Q_OBJECT
public:
    using Options = QList<QPair<QByteArray, QByteArray>>;

    // Creates a core that reads the user's mpv.conf, initialises it, then sets
    // `options` as properties: set after the config file, they cannot be
    // changed by it.
    explicit MpvHandle(const Options &options, QObject *parent = nullptr);
    ~MpvHandle() override;
    MpvHandle(const MpvHandle &) = delete;
    MpvHandle &operator=(const MpvHandle &) = delete;

    // Creating and initialising a core works (no config file read). True at once
    // when a core of this process has been initialised already.
    static bool probe();

    mpv_handle *handle() const { return m_handle; }

    // Ends `core` on a thread of its own (mpv_terminate_destroy waits for the
    // core's threads); `then` runs on that thread once the core is gone. The
    // object itself goes at once: no event of the core reaches anyone.
    static void destroyInBackground(std::unique_ptr<MpvHandle> core, std::function<void()> then = {});
    // Returns once every core handed to destroyInBackground is gone.
    static void waitForBackgroundDestruction();
    // The message a failing call throws, as the user reads it.
    static QString failure(int result, const char *what, const char *name = nullptr);

    void setString(const char *name, const QByteArray &value);
    void setFlag(const char *name, bool value);
    void setDouble(const char *name, double value);
    // A list-valued option or property, each item as its bytes stand.
    void setStringList(const char *name, const QList<QByteArray> &values);
    std::optional<QList<QByteArray>> getStringList(const char *name) const;

    // Empty when the property has no value now (nothing loaded, no such track).
    std::optional<double> getDouble(const char *name) const;
    std::optional<qint64> getInt(const char *name) const;
    std::optional<bool> getFlag(const char *name) const;
    std::optional<QByteArray> getString(const char *name) const;
    // A structured property (track-list) as maps, lists and plain values; invalid when unavailable.
    QVariant getNode(const char *name) const;

    void command(const QList<QByteArray> &arguments);
    // The picture on show, as decoded (no subtitles, no scaling); null when there is none.
    QImage currentPicture();
    // Replaces whatever is loaded by `path`; returns the play list entry id
    // that the events of this file carry.
    qint64 loadFile(const QByteArray &path);
    void observe(quint64 id, const char *name, mpv_format format);
    // MPV_EVENT_LOG_MESSAGE from `level` on ("no" for none).
    void requestLogMessages(const char *level);
    // The core waits at hook `name` until continueHook() is called with the
    // event's id; MPV_EVENT_HOOK carries `userData` as its reply_userdata.
    void addHook(quint64 userData, const char *name, int priority);
    void continueHook(quint64 hookId);

Q_SIGNALS:
    void eventArrived(const mpv_event &event);
    void batchDrained();

private:
    static void wakeUp(void *self);
    void drain();
    void check(int result, const char *what, const char *name = nullptr) const;
    template<typename T> std::optional<T> getProperty(const char *name, mpv_format format) const;

    mpv_handle *m_handle = nullptr;
    std::atomic<bool> m_drainQueued{false};
    bool m_draining = false;
};

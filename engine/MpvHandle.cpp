// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MpvHandle.h"

#include "foundation/EZendrelError.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QPointer>

#include <clocale>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// mpv parses and prints numbers with the C locale only.
void useCNumbers() {
    std::setlocale(LC_NUMERIC, "C");
}

// libmpv's built-in scripts the player never reaches: no key goes to the
// engine (no stats page, no console) and only existing local files are opened
// (no ytdl hook). Each costs a thread and a Lua state, and mpv_initialize
// waits for all of them. Set before the config file, which may turn them on.
constexpr const char *kUnusedScripts[] = {"ytdl", "load-stats-overlay", "load-osd-console"};

// The switches of mpv's built-in scripts exist only where mpv was built with
// Lua (our Windows build is not): where one is missing there is nothing to
// turn off.
int unlessMissingScriptSwitch(int result, const char *name) {
    static constexpr const char *kSwitches[] = {"ytdl", "load-stats-overlay", "load-osd-console", "load-auto-profiles",
                                                "osc"};
    if (result != MPV_ERROR_OPTION_NOT_FOUND && result != MPV_ERROR_PROPERTY_NOT_FOUND)
        return result;
    for (const char *candidate : kSwitches) {
        if (std::strcmp(candidate, name) == 0)
            return 0;
    }
    return result;
}

// Set once a core of this process has come up: the probe's answer, without a second core.
std::atomic<bool> coreInitialised{false};

QString describe(int result, const char *what, const char *name) {
    QString message = QStringLiteral("Media engine: %1").arg(QString::fromLatin1(what));
    if (name)
        message += QStringLiteral(" \"%1\"").arg(QString::fromLatin1(name));
    return message + QStringLiteral(" failed: ") + QString::fromUtf8(mpv_error_string(result));
}

// The threads ending cores; joined before the process ends (a joinable thread left at exit aborts it).
class Destroyers {
public:
    ~Destroyers() { waitForAll(); }

    void start(std::function<void()> work) {
        const std::lock_guard lock(m_mutex);
        reapFinished();
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_running.push_back({std::thread([work = std::move(work), done] {
                                 work();
                                 *done = true;
                             }),
                             done});
    }

    void waitForAll() {
        std::list<Running> running;
        {
            const std::lock_guard lock(m_mutex);
            running.swap(m_running);
        }
        for (Running &each : running)
            each.thread.join();
    }

private:
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void reapFinished() {
        for (auto it = m_running.begin(); it != m_running.end();) {
            if (*it->done) {
                it->thread.join();
                it = m_running.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_mutex;
    std::list<Running> m_running;
};

Destroyers &destroyers() {
    static Destroyers instance;
    return instance;
}

} // namespace

MpvHandle::MpvHandle(const Options &options, QObject *parent) : QObject(parent) {
    useCNumbers();
    m_handle = mpv_create();
    if (!m_handle)
        throw EZendrelError(QCoreApplication::translate("MpvHandle", "Media engine: cannot create the mpv core"));
    try {
        check(mpv_set_option_string(m_handle, "config", "yes"), "setting option", "config");
        for (const char *name : kUnusedScripts)
            check(unlessMissingScriptSwitch(mpv_set_option_string(m_handle, name, "no"), name), "setting option", name);
        check(mpv_initialize(m_handle), "initialising");
        coreInitialised = true;
        for (const auto &[name, value] : options)
            setString(name.constData(), value);
    } catch (...) {
        mpv_terminate_destroy(m_handle);
        TerminationSignals::Reassert();
        throw;
    }
    // A terminal turned on by the user's mpv.conf and off again by our options
    // leaves SIGINT and SIGTERM at their default action.
    TerminationSignals::Reassert();
    mpv_set_wakeup_callback(m_handle, &MpvHandle::wakeUp, this);
}

MpvHandle::~MpvHandle() {
    if (!m_handle)
        return; // handed to a thread of its own
    // Once this returns the callback cannot run any more: libmpv calls it under
    // the same lock.
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    mpv_terminate_destroy(m_handle);
    TerminationSignals::Reassert(); // a core with a terminal resets them as it goes
}

void MpvHandle::destroyInBackground(std::unique_ptr<MpvHandle> core, std::function<void()> then) {
    if (!core)
        return;
    // As in the destructor: no callback after this, and the handle is no longer the object's.
    mpv_set_wakeup_callback(core->m_handle, nullptr, nullptr);
    mpv_handle *handle = std::exchange(core->m_handle, nullptr);
    core.reset();
    destroyers().start([handle, then = std::move(then)] {
        mpv_terminate_destroy(handle);
        TerminationSignals::Reassert(); // a core with a terminal resets them as it goes
        if (then)
            then();
    });
}

void MpvHandle::waitForBackgroundDestruction() {
    destroyers().waitForAll();
}

QString MpvHandle::failure(int result, const char *what, const char *name) {
    return describe(result, what, name);
}

bool MpvHandle::probe() {
    if (coreInitialised)
        return true;
    useCNumbers();
    mpv_handle *handle = mpv_create();
    if (!handle)
        return false;
    // Only whether a core comes up counts: no script at all.
    bool ok =
        mpv_set_option_string(handle, "config", "no") >= 0 &&
        mpv_set_option_string(handle, "load-scripts", "no") >= 0 &&
        unlessMissingScriptSwitch(mpv_set_option_string(handle, "load-auto-profiles", "no"), "load-auto-profiles") >= 0;
    for (const char *name : kUnusedScripts)
        ok = ok && unlessMissingScriptSwitch(mpv_set_option_string(handle, name, "no"), name) >= 0;
    ok = ok && mpv_initialize(handle) >= 0;
    mpv_terminate_destroy(handle);
    return ok;
}

void MpvHandle::check(int result, const char *what, const char *name) const {
    if (result < 0)
        throw EZendrelError(describe(result, what, name));
}

void MpvHandle::setString(const char *name, const QByteArray &value) {
    check(unlessMissingScriptSwitch(mpv_set_property_string(m_handle, name, value.constData()), name), "setting", name);
}

void MpvHandle::setFlag(const char *name, bool value) {
    int flag = value ? 1 : 0;
    check(mpv_set_property(m_handle, name, MPV_FORMAT_FLAG, &flag), "setting", name);
}

void MpvHandle::setDouble(const char *name, double value) {
    check(mpv_set_property(m_handle, name, MPV_FORMAT_DOUBLE, &value), "setting", name);
}

void MpvHandle::setStringList(const char *name, const QList<QByteArray> &values) {
    std::vector<mpv_node> items(size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        items[size_t(i)].format = MPV_FORMAT_STRING;
        items[size_t(i)].u.string = const_cast<char *>(values[i].constData());
    }
    mpv_node_list list{int(items.size()), items.data(), nullptr};
    mpv_node node{};
    node.format = MPV_FORMAT_NODE_ARRAY;
    node.u.list = &list;
    check(mpv_set_property(m_handle, name, MPV_FORMAT_NODE, &node), "setting", name);
}

namespace {
// Missing values are not failures: they mean "not now".
bool unavailable(int result) {
    return result == MPV_ERROR_PROPERTY_UNAVAILABLE || result == MPV_ERROR_PROPERTY_NOT_FOUND;
}
} // namespace

template<typename T> std::optional<T> MpvHandle::getProperty(const char *name, mpv_format format) const {
    T value{};
    const int result = mpv_get_property(m_handle, name, format, &value);
    if (unavailable(result))
        return std::nullopt;
    check(result, "reading", name);
    return value;
}

std::optional<double> MpvHandle::getDouble(const char *name) const {
    return getProperty<double>(name, MPV_FORMAT_DOUBLE);
}

std::optional<qint64> MpvHandle::getInt(const char *name) const {
    return getProperty<int64_t>(name, MPV_FORMAT_INT64);
}

std::optional<bool> MpvHandle::getFlag(const char *name) const {
    const auto value = getProperty<int>(name, MPV_FORMAT_FLAG);
    return value ? std::optional<bool>(*value != 0) : std::nullopt;
}

std::optional<QByteArray> MpvHandle::getString(const char *name) const {
    char *value = nullptr;
    const int result = mpv_get_property(m_handle, name, MPV_FORMAT_STRING, &value);
    if (unavailable(result))
        return std::nullopt;
    check(result, "reading", name);
    QByteArray text(value);
    mpv_free(value);
    return text;
}

std::optional<QList<QByteArray>> MpvHandle::getStringList(const char *name) const {
    mpv_node node{};
    const int result = mpv_get_property(m_handle, name, MPV_FORMAT_NODE, &node);
    if (unavailable(result))
        return std::nullopt;
    check(result, "reading", name);
    QList<QByteArray> values;
    if (node.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < node.u.list->num; ++i) {
            if (node.u.list->values[i].format == MPV_FORMAT_STRING)
                values.append(QByteArray(node.u.list->values[i].u.string));
        }
    }
    mpv_free_node_contents(&node);
    return values;
}

namespace {
QVariant fromNode(const mpv_node &node) {
    switch (node.format) {
    case MPV_FORMAT_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
        return node.u.flag != 0;
    case MPV_FORMAT_INT64:
        return qint64(node.u.int64);
    case MPV_FORMAT_DOUBLE:
        return node.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node.u.list->num; ++i)
            list.append(fromNode(node.u.list->values[i]));
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node.u.list->num; ++i)
            map.insert(QString::fromUtf8(node.u.list->keys[i]), fromNode(node.u.list->values[i]));
        return map;
    }
    default:
        return {};
    }
}
} // namespace

QVariant MpvHandle::getNode(const char *name) const {
    mpv_node node{};
    const int result = mpv_get_property(m_handle, name, MPV_FORMAT_NODE, &node);
    if (unavailable(result))
        return {};
    check(result, "reading", name);
    QVariant value = fromNode(node);
    mpv_free_node_contents(&node);
    return value;
}

namespace {
std::vector<const char *> argv(const QList<QByteArray> &arguments) {
    std::vector<const char *> list;
    list.reserve(arguments.size() + 1);
    for (const QByteArray &argument : arguments)
        list.push_back(argument.constData());
    list.push_back(nullptr);
    return list;
}
} // namespace

void MpvHandle::command(const QList<QByteArray> &arguments) {
    auto list = argv(arguments);
    check(mpv_command(m_handle, list.data()), "command", arguments.value(0).constData());
}

QImage MpvHandle::currentPicture() {
    const char *arguments[] = {"screenshot-raw", "video", nullptr};
    mpv_node result{};
    if (mpv_command_ret(m_handle, arguments, &result) < 0)
        return {};
    qint64 width = 0, height = 0, stride = 0;
    QByteArray format;
    const mpv_byte_array *data = nullptr;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            const char *key = result.u.list->keys[i];
            const mpv_node &value = result.u.list->values[i];
            if (value.format == MPV_FORMAT_INT64 && qstrcmp(key, "w") == 0)
                width = value.u.int64;
            else if (value.format == MPV_FORMAT_INT64 && qstrcmp(key, "h") == 0)
                height = value.u.int64;
            else if (value.format == MPV_FORMAT_INT64 && qstrcmp(key, "stride") == 0)
                stride = value.u.int64;
            else if (value.format == MPV_FORMAT_STRING && qstrcmp(key, "format") == 0)
                format = value.u.string;
            else if (value.format == MPV_FORMAT_BYTE_ARRAY && qstrcmp(key, "data") == 0)
                data = value.u.ba;
        }
    }
    QImage picture;
    // bgr0 is, byte for byte, what QImage calls RGB32 on a little-endian machine.
    if (format == "bgr0" && data && width > 0 && height > 0 && stride >= width * 4 &&
        qint64(data->size) >= stride * height && Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        picture =
            QImage(static_cast<const uchar *>(data->data), int(width), int(height), int(stride), QImage::Format_RGB32)
                .copy();
    mpv_free_node_contents(&result);
    return picture;
}

qint64 MpvHandle::loadFile(const QByteArray &path) {
    const QList<QByteArray> arguments{"loadfile", path, "replace"};
    auto list = argv(arguments);
    mpv_node result{};
    check(mpv_command_ret(m_handle, list.data(), &result), "command", "loadfile");
    qint64 id = -1;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            const mpv_node &value = result.u.list->values[i];
            if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0 && value.format == MPV_FORMAT_INT64)
                id = value.u.int64;
        }
    }
    mpv_free_node_contents(&result);
    if (id < 0)
        throw EZendrelError(QStringLiteral("Media engine: loadfile gave no play list entry"));
    return id;
}

void MpvHandle::observe(quint64 id, const char *name, mpv_format format) {
    check(mpv_observe_property(m_handle, id, name, format), "observing", name);
}

void MpvHandle::requestLogMessages(const char *level) {
    check(mpv_request_log_messages(m_handle, level), "asking for log messages", level);
}

void MpvHandle::addHook(quint64 userData, const char *name, int priority) {
    check(mpv_hook_add(m_handle, userData, name, priority), "adding hook", name);
}

void MpvHandle::continueHook(quint64 hookId) {
    check(mpv_hook_continue(m_handle, hookId), "continuing hook");
}

void MpvHandle::wakeUp(void *self) {
    // On an mpv thread: no mpv call here, only a queued drain (one at a time).
    auto *handle = static_cast<MpvHandle *>(self);
    if (!handle->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(handle, &MpvHandle::drain, Qt::QueuedConnection);
}

void MpvHandle::drain() {
    m_drainQueued = false;
    if (m_draining)
        return;
    m_draining = true;
    const QPointer<MpvHandle> alive(this);
    for (;;) {
        const mpv_event *event = mpv_wait_event(m_handle, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        Q_EMIT eventArrived(*event);
        if (!alive)
            return; // a handler destroyed the control
    }
    m_draining = false;
    Q_EMIT batchDrained();
}

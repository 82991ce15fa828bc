// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MpvLibrary.h"

#include "engine/MpvFunctions.h"
#include "platform/SharedLibrary.h"

#include <QByteArray>

#include <mpv/client.h>
#include <mpv/render.h>

namespace {

// The library of the client API we are built against: its soname's number
// is the API's major version.
#ifdef Q_OS_WIN
const QByteArray kSoname = "libmpv-" + QByteArray::number(MPV_CLIENT_API_VERSION >> 16) + ".dll";
#else
const QByteArray kSoname = "libmpv.so." + QByteArray::number(MPV_CLIENT_API_VERSION >> 16);
#endif

// One pointer per function of the list, named after it without the prefix.
struct Api {
#define ZENDREL_MPV_POINTER(name) decltype(&mpv_##name) name = nullptr;
    ZENDREL_MPV_FUNCTIONS(ZENDREL_MPV_POINTER)
#undef ZENDREL_MPV_POINTER
};

struct Loaded {
    bool tried = false;
    bool complete = false;
    SharedLibrary library;
    QString error;
    Api api;
};

Loaded &loaded() {
    static Loaded state;
    return state;
}

template<class F> bool resolve(const SharedLibrary &library, F &pointer, const char *name, QString &error) {
    pointer = reinterpret_cast<F>(library.symbol(name));
    if (!pointer && error.isEmpty())
        error = QStringLiteral("%1 lacks %2").arg(QString::fromLatin1(kSoname), QString::fromLatin1(name));
    return pointer != nullptr;
}

// The table, loaded on first use; null when the library is missing or incomplete.
const Api *api() {
    Loaded &state = loaded();
    if (!state.tried) {
        state.tried = true;
        if (!state.library.load(kSoname)) {
            state.error = state.library.error();
        } else {
            Api &a = state.api;
            const SharedLibrary &l = state.library;
            QString &e = state.error;
            bool ok = true;
#define ZENDREL_MPV_RESOLVE(name) ok = resolve(l, a.name, "mpv_" #name, e) && ok;
            ZENDREL_MPV_FUNCTIONS(ZENDREL_MPV_RESOLVE)
#undef ZENDREL_MPV_RESOLVE
            state.complete = ok;
        }
    }
    return state.complete ? &state.api : nullptr;
}

// The functions below are only reached with a handle, which exists only when the table does.
const Api &loadedApi() {
    return *api();
}

} // namespace

bool MpvLibrary::load() {
    return api() != nullptr;
}

QString MpvLibrary::error() {
    api();
    return loaded().error;
}

extern "C" {

const char *mpv_error_string(int error) {
    const Api *a = api();
    return a ? a->error_string(error) : "the media engine library (libmpv) is not available";
}

void mpv_free(void *data) {
    if (data)
        loadedApi().free(data);
}

mpv_handle *mpv_create(void) {
    const Api *a = api();
    return a ? a->create() : nullptr;
}

int mpv_initialize(mpv_handle *ctx) {
    return loadedApi().initialize(ctx);
}

void mpv_terminate_destroy(mpv_handle *ctx) {
    if (ctx)
        loadedApi().terminate_destroy(ctx);
}

void mpv_free_node_contents(mpv_node *node) {
    loadedApi().free_node_contents(node);
}

int mpv_set_option_string(mpv_handle *ctx, const char *name, const char *data) {
    return loadedApi().set_option_string(ctx, name, data);
}

int mpv_command(mpv_handle *ctx, const char **args) {
    return loadedApi().command(ctx, args);
}

int mpv_command_ret(mpv_handle *ctx, const char **args, mpv_node *result) {
    return loadedApi().command_ret(ctx, args, result);
}

int mpv_set_property(mpv_handle *ctx, const char *name, mpv_format format, void *data) {
    return loadedApi().set_property(ctx, name, format, data);
}

int mpv_set_property_string(mpv_handle *ctx, const char *name, const char *data) {
    return loadedApi().set_property_string(ctx, name, data);
}

int mpv_get_property(mpv_handle *ctx, const char *name, mpv_format format, void *data) {
    return loadedApi().get_property(ctx, name, format, data);
}

int mpv_observe_property(mpv_handle *mpv, uint64_t reply_userdata, const char *name, mpv_format format) {
    return loadedApi().observe_property(mpv, reply_userdata, name, format);
}

int mpv_hook_add(mpv_handle *ctx, uint64_t reply_userdata, const char *name, int priority) {
    return loadedApi().hook_add(ctx, reply_userdata, name, priority);
}

int mpv_hook_continue(mpv_handle *ctx, uint64_t id) {
    return loadedApi().hook_continue(ctx, id);
}

mpv_event *mpv_wait_event(mpv_handle *ctx, double timeout) {
    return loadedApi().wait_event(ctx, timeout);
}

int mpv_request_log_messages(mpv_handle *ctx, const char *min_level) {
    return loadedApi().request_log_messages(ctx, min_level);
}

void mpv_set_wakeup_callback(mpv_handle *ctx, void (*cb)(void *d), void *d) {
    loadedApi().set_wakeup_callback(ctx, cb, d);
}

int mpv_render_context_create(mpv_render_context **res, mpv_handle *mpv, mpv_render_param *params) {
    return loadedApi().render_context_create(res, mpv, params);
}

void mpv_render_context_set_update_callback(mpv_render_context *ctx, mpv_render_update_fn callback,
                                            void *callback_ctx) {
    loadedApi().render_context_set_update_callback(ctx, callback, callback_ctx);
}

int mpv_render_context_render(mpv_render_context *ctx, mpv_render_param *params) {
    return loadedApi().render_context_render(ctx, params);
}

uint64_t mpv_render_context_update(mpv_render_context *ctx) {
    return loadedApi().render_context_update(ctx);
}

void mpv_render_context_free(mpv_render_context *ctx) {
    if (ctx)
        loadedApi().render_context_free(ctx);
}

} // extern "C"

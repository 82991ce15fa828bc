// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The libmpv functions the engine binds at run time (MpvLibrary), as
// X(name) for mpv_<name>, once: the table of pointers and its loading come
// from this list, and so does the package's dependency probe, which must
// name every one of them for the libmpv version it asks for. Only a macro:
// no header of libmpv's is included here.
#define ZENDREL_MPV_FUNCTIONS(X)                                                                                       \
    X(error_string)                                                                                                    \
    X(free)                                                                                                            \
    X(create)                                                                                                          \
    X(initialize)                                                                                                      \
    X(terminate_destroy)                                                                                               \
    X(free_node_contents)                                                                                              \
    X(set_option_string)                                                                                               \
    X(command)                                                                                                         \
    X(command_ret)                                                                                                     \
    X(set_property)                                                                                                    \
    X(set_property_string)                                                                                             \
    X(get_property)                                                                                                    \
    X(observe_property)                                                                                                \
    X(hook_add)                                                                                                        \
    X(hook_continue)                                                                                                   \
    X(wait_event)                                                                                                      \
    X(set_wakeup_callback)                                                                                             \
    X(request_log_messages)                                                                                            \
    X(render_context_create)                                                                                           \
    X(render_context_set_update_callback)                                                                              \
    X(render_context_render)                                                                                           \
    X(render_context_update)                                                                                           \
    X(render_context_free)

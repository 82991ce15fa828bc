// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

bool SharedLibrary::load(const QByteArray &soname) {
    if (m_handle)
        return true;
    m_handle = ::dlopen(soname.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_handle) {
        const char *text = ::dlerror();
        m_error = text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
        return false;
    }
    return true;
}

void *SharedLibrary::symbol(const char *name) const {
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

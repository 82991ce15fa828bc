// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GraphicsProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#include <optional>

namespace {

bool softwareRequested() {
    const QByteArray always = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    if (!always.isEmpty() && always != "0" && always.toLower() != "false")
        return true;
    const QByteArray gallium = qgetenv("GALLIUM_DRIVER").toLower();
    return gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swr";
}

// Kernel drivers whose render node draws nothing in hardware.
bool softwareDriver(const QString &node) {
    const QString driver =
        QFileInfo(QStringLiteral("/sys/class/drm/%1/device/driver").arg(node)).symLinkTarget().section(u'/', -1);
    return driver == QLatin1String("vgem") || driver == QLatin1String("vkms");
}

bool hardwareRenderNode() {
    const QStringList nodes = QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System);
    for (const QString &node : nodes) {
        const QByteArray path = QFile::encodeName(QStringLiteral("/dev/dri/") + node);
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue; // no access: GL would fall back to software
        ::close(fd);
        if (!softwareDriver(node))
            return true;
    }
    return false;
}

bool hasExtension(xcb_connection_t *connection, const char *name) {
    const auto cookie = xcb_query_extension(connection, uint16_t(std::strlen(name)), name);
    xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookie, nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

// On X11, only a server that offers direct rendering lets GL use the GPU.
bool displayRendersDirectly() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true; // not X11: the render node decides
    return hasExtension(x11->connection(), "DRI3") || hasExtension(x11->connection(), "DRI2");
}

} // namespace

bool HardwareRenderingAvailable() {
    static const bool available = !softwareRequested() && hardwareRenderNode() && displayRendersDirectly();
    return available;
}

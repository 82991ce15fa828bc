// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpris/MprisRootAdaptor.h"

#include "mpris/MprisService.h"
#include "platform/MediaUrl.h"

TMprisRootAdaptor::TMprisRootAdaptor(TMprisService *service) : QDBusAbstractAdaptor(service), m_service(service) {}

QString TMprisRootAdaptor::identity() const {
    return QStringLiteral("Zendrel");
}

// The installed menu entry, zendrel.desktop.
QString TMprisRootAdaptor::desktopEntry() const {
    return QStringLiteral("zendrel");
}

QStringList TMprisRootAdaptor::supportedUriSchemes() const {
    // Local files, and the streams the engine fetches.
    return QStringList{QStringLiteral("file")} + StreamSchemes();
}

QStringList TMprisRootAdaptor::supportedMimeTypes() const {
    return m_service->SupportedMimeTypes();
}

void TMprisRootAdaptor::Raise() {
    m_service->Raise();
}

void TMprisRootAdaptor::Quit() {
    m_service->Quit();
}

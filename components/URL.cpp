// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/URL.h"

#include "platform/UrlOpener.h"

#include <QPointer>
#include <array>

QString TURL::Prefix(TURLType type) {
    static const std::array<const char *, 9> prefixes = {"file://", "ftp://", "gopher://", "http://", "https://",
                                                         "mailto:", "news:",  "telnet:",   "wais:"};
    const auto index = static_cast<std::size_t>(type);
    return index < prefixes.size() ? QString::fromLatin1(prefixes[index]) : QString();
}

bool TURL::Launch() {
    if (m_url.isEmpty())
        return false;
    // The opener may answer after this launcher is gone.
    return UrlOpener().Open(Address(), [self = QPointer<TURL>(this)](bool opened) {
        if (self)
            Q_EMIT self->Answered(opened);
    });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlayerModule.h"

#include <QDir>
#include <QFileInfo>

PlayerModule::~PlayerModule() {
    unload();
}

bool PlayerModule::load(const QString &fileName, const QStringList &folders, const char *entryName) {
    unload();
    const QString base = programFolder();
    if (base.isEmpty()) {
        m_error = QStringLiteral("cannot find the program's own folder");
        return false;
    }
    QStringList tried;
    for (const QString &folder : folders) {
        const QString path = QDir::cleanPath(base + QLatin1Char('/') + folder + QLatin1Char('/') + fileName);
        if (!QFileInfo::exists(path)) {
            tried.append(QDir::toNativeSeparators(path));
            continue;
        }
        // The first one found is the one: a broken module is reported, not passed over.
        return open(path, fileName, entryName);
    }
    m_error = QStringLiteral("no %1").arg(tried.join(QStringLiteral(" or ")));
    return false;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CoverCache.h"

#include "foundation/LogCategories.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString kPrefix = QStringLiteral("covers-");
const QString kLockSuffix = QStringLiteral(".lock");

// Only the names this cache makes: nothing else in the folder is touched.
bool isOwnName(const QString &name) {
    static const QRegularExpression own(QStringLiteral("^covers-[0-9a-z]+(\\.lock)?$"));
    static const QRegularExpression loose(QStringLiteral("^cover-[0-9a-f]{40}\\.png$"));
    return own.match(name).hasMatch() || loose.match(name).hasMatch();
}

// A folder of covers: its regular files and links, then itself (nothing it names is followed).
void removeCoverFolder(const QString &folder) {
    QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        QFile::remove(entry.filePath());
    if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
        QDir().rmdir(folder);
    else
        QFile::remove(folder);
}

} // namespace

CoverCache::CoverCache() {
    removeStale();
}

CoverCache::~CoverCache() {
    drop();
    if (m_own.isEmpty())
        return;
    removeCoverFolder(m_own);
    // Removed while still held: no other control can take this name meanwhile.
    QFile::remove(m_lock->path());
}

QString CoverCache::Folder() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/zendrel");
}

void CoverCache::removeStale() const {
    const QString folder = Folder();
    const QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!isOwnName(name))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        if (name.startsWith(QLatin1String("cover-"))) {
            QFile::remove(path); // an earlier version's, never removed by it
            continue;
        }
        const QString base = name.endsWith(kLockSuffix) ? path.chopped(kLockSuffix.size()) : path;
        // The lock is made before the folder: a folder without one is a leftover.
        const bool lockStands = QFileInfo::exists(base + kLockSuffix) || QFileInfo(base + kLockSuffix).isSymLink();
        if (!name.endsWith(kLockSuffix) && lockStands)
            continue; // decided by its lock
        FileLock lock(base + kLockSuffix);
        if (lockStands && !lock.lock(0))
            continue; // a running control's
        removeCoverFolder(base);
        QFile::remove(base + kLockSuffix);
    }
}

QString CoverCache::fileFor(const QString &medium) {
    drop();
    if (m_own.isEmpty()) {
        QString why;
        if (!MakePrivateFolder(Folder(), &why)) {
            qCWarning(lcEngine, "cannot make the cover folder %s: %s", qUtf8Printable(Folder()), qUtf8Printable(why));
            return QString();
        }
        // The lock first, so that no start takes the folder for a leftover.
        for (int attempt = 0; attempt < 8 && m_own.isEmpty(); ++attempt) {
            const QString own =
                Folder() + QLatin1Char('/') + kPrefix + QString::number(QRandomGenerator::global()->generate64(), 36);
            if (QFileInfo::exists(own + kLockSuffix) || QFileInfo::exists(own))
                continue;
            auto lock = std::make_unique<FileLock>(own + kLockSuffix);
            if (lock->lock(0, &why) && MakePrivateFolder(own, &why)) {
                m_own = own;
                m_lock = std::move(lock);
            }
        }
        if (m_own.isEmpty()) {
            qCWarning(lcEngine, "cannot make a cover folder in %s: %s", qUtf8Printable(Folder()), qUtf8Printable(why));
            return QString();
        }
    }
    m_current = m_own + QStringLiteral("/cover-") +
                QString::fromLatin1(QCryptographicHash::hash(medium.toUtf8(), QCryptographicHash::Sha1).toHex()) +
                QStringLiteral(".png");
    return m_current;
}

void CoverCache::drop() {
    if (!m_current.isEmpty())
        QFile::remove(m_current);
    m_current.clear();
}

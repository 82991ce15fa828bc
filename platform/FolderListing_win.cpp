// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderListing.h"

#include "platform/FileSystem.h"
#include "platform/PathBytes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

// Names are UTF-16 here: the toolkit's listing loses nothing, and types come with it.
std::optional<QList<TFolderEntry>> ListFolder(const QByteArray &folder, bool followLinks) {
    QDir dir(PathFromBytes(folder));
    if (!dir.exists())
        return std::nullopt;
    QList<TFolderEntry> entries;
    const QFileInfoList infos =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : infos) {
        TFolderEntry entry;
        entry.name = PathToBytes(info.fileName());
        if (info.isSymLink() && !followLinks)
            entry.type = TFolderEntry::Type::Link;
        else if (info.isDir())
            entry.type = TFolderEntry::Type::Directory;
        else if (info.isFile())
            entry.type = TFolderEntry::Type::Regular;
        else
            entry.type = TFolderEntry::Type::Other;
        entries.append(entry);
    }
    return entries;
}

TExistenceTest::TExistenceTest(const QByteArray &folder) : m_folder(folder) {}

TExistenceTest::~TExistenceTest() = default;

bool TExistenceTest::Exists(const QByteArray &path) {
    const QString name = PathFromBytes(path);
    return FileExists(QDir::isAbsolutePath(name) ? name : PathFromBytes(m_folder) + name);
}

bool ScanFolder(const QByteArray &folder, const std::function<bool(QByteArrayView name, TFolderEntry::Type)> &each) {
    const auto entries = ListFolder(folder);
    if (!entries)
        return false;
    for (const TFolderEntry &entry : *entries) {
        if (!each(entry.name, entry.type))
            break;
    }
    return true;
}

std::optional<qint64> FolderStamp(const QByteArray &folder) {
    const QFileInfo info(PathFromBytes(folder));
    if (!info.isDir())
        return std::nullopt;
    return info.lastModified().toMSecsSinceEpoch() * 1000000;
}

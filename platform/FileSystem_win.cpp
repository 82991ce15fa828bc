// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <windows.h>

namespace {

DWORD attributesOf(const QString &path) {
    if (path.isEmpty())
        return INVALID_FILE_ATTRIBUTES;
    return ::GetFileAttributesW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()));
}

} // namespace

bool FileExists(const QString &path) {
    return attributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const QString &path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsRegularFile(const QString &path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_DEVICE);
}

QStringList RegularFileNamesIn(const QString &folder) {
    // Names are UTF-16 here: the toolkit's listing loses nothing.
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
}

bool MakePrivateFolder(const QString &path, QString *error) {
    if (QDir().mkpath(path) && IsDirectory(path))
        return true;
    if (error)
        *error = QStringLiteral("cannot make the folder %1").arg(QDir::toNativeSeparators(path));
    return false;
}

QString CanonicalPath(const QString &path) {
    return QFileInfo(path).canonicalFilePath();
}

QString CurrentFolder() {
    return QDir::currentPath();
}

QString RecoverLossyPath(const QString &path) {
    return path; // names are UTF-16 here, never read lossily
}

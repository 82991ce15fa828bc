// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsRegistry.h"

#include "platform/RegistryKey.h"
#include "platform/WinText.h"

#include <windows.h>

namespace {

using Key = RegistryKey;

// The root key, created when missing; false when it can be neither opened nor made.
bool openRoot(const QString &root, Key &key) {
    return ::RegCreateKeyExW(HKEY_CURRENT_USER, WideText(root), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_READ | KEY_WRITE, nullptr, key.out(), nullptr) == ERROR_SUCCESS ||
           ::RegOpenKeyExW(HKEY_CURRENT_USER, WideText(root), 0, KEY_READ, key.out()) == ERROR_SUCCESS;
}

bool openSection(const Key &root, const QString &section, REGSAM access, Key &key) {
    return ::RegOpenKeyExW(root.get(), WideText(section), 0, access, key.out()) == ERROR_SUCCESS;
}

// Null when absent or of a type the store does not read.
QString readValue(HKEY key, const QString &name) {
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key, WideText(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return QString();
    // Read again while it grows: another process may be writing it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        QByteArray data(qsizetype(size) + 2, '\0');
        DWORD got = size;
        const LONG status =
            ::RegQueryValueExW(key, WideText(name), nullptr, &type, reinterpret_cast<BYTE *>(data.data()), &got);
        if (status == ERROR_MORE_DATA) {
            size = got;
            continue;
        }
        if (status != ERROR_SUCCESS)
            return QString();
        switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            // The stored size may or may not count a terminating NUL.
            qsizetype units = qsizetype(got / 2);
            const auto *text = reinterpret_cast<const char16_t *>(data.constData());
            while (units > 0 && text[units - 1] == 0)
                --units;
            return QString(reinterpret_cast<const QChar *>(text), units);
        }
        case REG_DWORD:
            return got >= 4 ? QString::number(*reinterpret_cast<const quint32 *>(data.constData())) : QString();
        case REG_QWORD:
            return got >= 8 ? QString::number(*reinterpret_cast<const quint64 *>(data.constData())) : QString();
        default:
            return QString();
        }
    }
    return QString();
}

} // namespace

namespace SettingsRegistry {

QString Read(const QString &root, const QString &section, const QString &name) {
    Key rootKey;
    if (!openRoot(root, rootKey))
        return QString();
    Key sectionKey;
    if (!openSection(rootKey, section, KEY_READ, sectionKey))
        return QString();
    return readValue(sectionKey.get(), name);
}

bool SectionExists(const QString &root, const QString &section) {
    Key rootKey;
    Key sectionKey;
    return openRoot(root, rootKey) && openSection(rootKey, section, KEY_READ, sectionKey);
}

WriteResult Write(const QString &root, const QString &section, const QList<QPair<QString, QString>> &values,
                  const QStringList &removed) {
    const QString firstName =
        !values.isEmpty() ? values.first().first : (!removed.isEmpty() ? removed.first() : QString());
    Key rootKey;
    if (!openRoot(root, rootKey))
        return {WriteResult::Status::KeyFailed, firstName};
    Key sectionKey;
    if (!openSection(rootKey, section, KEY_READ | KEY_WRITE, sectionKey)) {
        if (::RegCreateKeyExW(rootKey.get(), WideText(section), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_READ | KEY_WRITE, nullptr, sectionKey.out(), nullptr) != ERROR_SUCCESS)
            return {WriteResult::Status::KeyFailed, firstName};
    }
    for (const auto &[name, value] : values) {
        DWORD type = 0;
        ::RegQueryValueExW(sectionKey.get(), WideText(name), nullptr, &type, nullptr, nullptr);
        const QString stored = readValue(sectionKey.get(), name);
        // The twice-a-second caption costs nothing while it does not change.
        if (type == REG_SZ && !stored.isNull() && stored == value)
            continue;
        const DWORD bytes = DWORD((value.size() + 1) * 2);
        if (::RegSetValueExW(sectionKey.get(), WideText(name), 0, REG_SZ, reinterpret_cast<const BYTE *>(value.utf16()),
                             bytes) != ERROR_SUCCESS)
            return {WriteResult::Status::ValueFailed, name};
    }
    for (const QString &name : removed) {
        const LONG status = ::RegDeleteValueW(sectionKey.get(), WideText(name));
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            return {WriteResult::Status::ValueFailed, name};
    }
    return {};
}

QString Location(const QString &root) {
    return QStringLiteral("HKEY_CURRENT_USER\\") + root;
}

} // namespace SettingsRegistry

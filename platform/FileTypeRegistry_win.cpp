// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileTypeRegistry.h"

#include "platform/RegistryKey.h"
#include "platform/WinText.h"

#include <QDir>
#include <shlobj.h>
#include <windows.h>

// File types in the current user's classes (HKEY_CURRENT_USER\Software\Classes,
// which the system merges into HKEY_CLASSES_ROOT and which a user without
// administrator rights may write):
//   <class>                        default: the description
//   <class>\Shell\open\command     default: "<executable>" "%1"
//   .<ext>                         default: <class>; "<class>.Backup": what it was before
// The earlier openers are kept in the extension keys themselves; the backups
// store of the interface is not used here.
namespace {

const wchar_t kClasses[] = L"Software\\Classes";

using Key = RegistryKey;

bool createKey(HKEY parent, const QString &path, Key &key) {
    return ::RegCreateKeyExW(parent, WideText(path), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                             key.out(), nullptr) == ERROR_SUCCESS;
}

bool openKey(HKEY parent, const QString &path, Key &key) {
    return ::RegOpenKeyExW(parent, WideText(path), 0, KEY_READ | KEY_WRITE, key.out()) == ERROR_SUCCESS;
}

enum class Read { Absent, Text, OtherType };

// A string value (REG_SZ or REG_EXPAND_SZ) of the key.
Read readString(HKEY key, const QString &name, QString *text) {
    DWORD type = 0;
    DWORD size = 0;
    const wchar_t *valueName = name.isEmpty() ? nullptr : WideText(name);
    if (::RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return Read::Absent;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return Read::OtherType;
    std::wstring data(size / 2 + 1, L'\0');
    DWORD got = DWORD(data.size() * 2);
    if (::RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE *>(data.data()), &got) !=
        ERROR_SUCCESS)
        return Read::OtherType;
    data.resize(got / 2);
    while (!data.empty() && data.back() == L'\0')
        data.pop_back();
    *text = QString::fromStdWString(data);
    return Read::Text;
}

bool writeString(HKEY key, const QString &name, const QString &value) {
    return ::RegSetValueExW(key, name.isEmpty() ? nullptr : WideText(name), 0, REG_SZ,
                            reinterpret_cast<const BYTE *>(value.utf16()),
                            DWORD((value.size() + 1) * 2)) == ERROR_SUCCESS;
}

bool isEmptyKey(HKEY key) {
    DWORD subkeys = 0;
    DWORD values = 0;
    return ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                              nullptr, nullptr) == ERROR_SUCCESS &&
           subkeys == 0 && values == 0;
}

class TClassesRegistry final : public TFileTypeRegistry {
public:
    TClassesRegistry(TFileTypeClass fileClass, QString executable)
        : m_class(std::move(fileClass)), m_executable(std::move(executable)) {
        if (m_executable.isEmpty())
            m_executable = ProgramPath();
        m_backupName = m_class.name + QStringLiteral(".Backup");
    }

    bool CreateClass(const QStringList &) override {
        Key classes;
        Key classKey;
        if (!createKey(HKEY_CURRENT_USER, QString::fromWCharArray(kClasses), classes) ||
            !createKey(classes.get(), m_class.name, classKey))
            return false;
        writeString(classKey.get(), {}, m_class.description);
        // Each key of the verb's path opened from the one before; the chain stops at the first that fails.
        Key shell;
        Key open;
        Key command;
        if (createKey(classKey.get(), QStringLiteral("Shell"), shell) &&
            createKey(shell.get(), QStringLiteral("open"), open) &&
            createKey(open.get(), QStringLiteral("command"), command)) {
            // The path between the quotes is what the program takes from its command line.
            const QString line =
                QLatin1Char('"') + QDir::toNativeSeparators(m_executable) + QStringLiteral("\" \"%1\"");
            writeString(command.get(), {}, line);
        }
        return true;
    }

    void TakeExtension(const QString &extension) override {
        Key classes;
        Key key;
        if (!openClasses(classes) || !createKey(classes.get(), extension, key))
            return;
        QString current;
        const Read read = readString(key.get(), {}, &current);
        // Already ours: the backup of the first registration stays.
        if (read != Read::OtherType && !(read == Read::Text && current == m_class.name))
            writeString(key.get(), m_backupName, read == Read::Text ? current : QString());
        writeString(key.get(), {}, m_class.name);
    }

    void DeleteClass() override {
        Key classes;
        if (openClasses(classes))
            ::RegDeleteTreeW(classes.get(), WideText(m_class.name));
    }

    void RestoreExtension(const QString &extension) override {
        Key classes;
        Key key;
        if (!openClasses(classes) || !openKey(classes.get(), extension, key))
            return;
        QString current;
        QString backup;
        // Only an extension that still points at the class and has our backup is handed back.
        if (readString(key.get(), {}, &current) != Read::Text || current != m_class.name ||
            readString(key.get(), m_backupName, &backup) != Read::Text)
            return;
        const bool restored = backup.isEmpty() ? deleteValue(key.get(), {}) : writeString(key.get(), {}, backup);
        if (!restored)
            return;
        deleteValue(key.get(), m_backupName);
        // A key that registering made holds nothing now.
        if (isEmptyKey(key.get())) {
            ::RegCloseKey(*key.out());
            *key.out() = nullptr;
            ::RegDeleteKeyW(classes.get(), WideText(extension));
        }
    }

    bool Flush() override {
        ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
        return true;
    }

    QStringList TypesOf(const QString &extension) const override {
        // The registry keys types by extension.
        return {extension};
    }

private:
    static bool openClasses(Key &classes) {
        return createKey(HKEY_CURRENT_USER, QString::fromWCharArray(kClasses), classes);
    }

    static bool deleteValue(HKEY key, const QString &name) {
        const LONG status = ::RegDeleteValueW(key, name.isEmpty() ? nullptr : WideText(name));
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }

    TFileTypeClass m_class;
    QString m_executable;
    QString m_backupName;
};

} // namespace

std::unique_ptr<TFileTypeRegistry> CreateFileTypeRegistry(TFileTypeClass fileClass, std::unique_ptr<TFileTypeBackups>,
                                                          QString executable) {
    return std::make_unique<TClassesRegistry>(std::move(fileClass), std::move(executable));
}

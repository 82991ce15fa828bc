// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileTypeRegistry.h"

#include "platform/RegistryKey.h"
#include "platform/WinText.h"

#include <QByteArray>
#include <QDir>
#include <cstring>
#include <optional>
#include <shlobj.h>
#include <stdexcept>
#include <windows.h>

// File types in the current user's classes (HKEY_CURRENT_USER\Software\Classes,
// which the system merges into HKEY_CLASSES_ROOT and which a user without
// administrator rights may write):
//   <class>                        default: the description
//   <class>\Shell\open\command     default: "<executable>" "%1"
//   .<ext>                         default: <class>; "<class>.Backup": what it was before
// The earlier openers are kept in the extension keys themselves, with the type
// their value had, and stay there after unregistering; the backups store of
// the interface is not used here.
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

// A value as the registry holds it: its type and its bytes.
struct Value {
    DWORD type = REG_NONE;
    QByteArray data;
};

std::optional<Value> readValue(HKEY key, const QString &name) {
    const wchar_t *valueName = name.isEmpty() ? nullptr : WideText(name);
    Value value;
    DWORD size = 0;
    if (::RegQueryValueExW(key, valueName, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // It may grow between the two calls.
    for (;;) {
        value.data.resize(qsizetype(size));
        const LONG status = ::RegQueryValueExW(key, valueName, nullptr, &value.type,
                                               reinterpret_cast<BYTE *>(value.data.data()), &size);
        if (status == ERROR_SUCCESS) {
            value.data.resize(qsizetype(size));
            return value;
        }
        if (status != ERROR_MORE_DATA)
            return std::nullopt;
    }
}

bool isString(const Value &value) {
    return value.type == REG_SZ || value.type == REG_EXPAND_SZ;
}

QString text(const Value &value) {
    std::wstring data(size_t(value.data.size()) / 2, L'\0');
    memcpy(data.data(), value.data.constData(), data.size() * 2);
    while (!data.empty() && data.back() == L'\0')
        data.pop_back();
    return QString::fromStdWString(data);
}

bool writeValue(HKEY key, const QString &name, const Value &value) {
    return ::RegSetValueExW(key, name.isEmpty() ? nullptr : WideText(name), 0, value.type,
                            reinterpret_cast<const BYTE *>(value.data.constData()),
                            DWORD(value.data.size())) == ERROR_SUCCESS;
}

Value stringValue(const QString &text) {
    return {REG_SZ, QByteArray(reinterpret_cast<const char *>(text.utf16()), (text.size() + 1) * 2)};
}

bool writeString(HKEY key, const QString &name, const QString &text) {
    return writeValue(key, name, stringValue(text));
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
        // A refused write is an error of the whole registration, not a step to skip.
        if (!writeString(classKey.get(), {}, m_class.description))
            throw std::runtime_error("Failed to set data for ''");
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
            if (!writeString(command.get(), {}, line))
                throw std::runtime_error("Failed to set data for ''");
        }
        return true;
    }

    void TakeExtension(const QString &extension) override {
        Key classes;
        Key key;
        if (!openClasses(classes) || !createKey(classes.get(), extension, key))
            return;
        const std::optional<Value> current = readValue(key.get(), {});
        // Already ours: the backup of the first registration stays. Any other value is kept with its type.
        // A backup that could not be written must not leave an older one standing for this value.
        if ((!current || !isOurs(*current)) &&
            !writeValue(key.get(), m_backupName, current ? *current : stringValue(QString())))
            deleteValue(key.get(), m_backupName);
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
        // Only an extension that still points at the class is handed back; another program's choice stays.
        const std::optional<Value> current = readValue(key.get(), {});
        if (!current || !isOurs(*current))
            return;
        const std::optional<Value> backup = readValue(key.get(), m_backupName);
        // Without a backup of ours, the value registering wrote goes rather than name a removed class.
        if (!backup || (isString(*backup) && text(*backup).isEmpty()))
            deleteValue(key.get(), {});
        else
            writeValue(key.get(), {}, *backup);
        // The backup stays, for a later registration to overwrite.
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
    bool isOurs(const Value &value) const { return isString(value) && text(value) == m_class.name; }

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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/RegIniFile.h"

#include "foundation/EZendrelError.h"
#include "platform/HomeDir.h"
#include "platform/PathBytes.h"
#include "settings/IniFile.h"
#ifdef Q_OS_WIN
#include "platform/SettingsRegistry.h"
#endif

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMutex>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// A file changed within this long of being read may change again with the same
// size and times (file times are coarse), so such a read is not reused.
constexpr qint64 kSettledNs = 2'000'000'000;

// The last read of each settings file. The player's tick reads the store twice
// a second; parsing a large file that often would keep the processor busy.
struct CachedRead {
    FileStamp stamp;
    QByteArray bytes;             // as read, until it is parsed
    std::optional<TIniFile> file; // parsed at the first use that needs all of it
};

class ReadCache {
public:
    // The whole file, parsed.
    TIniFile load(const QString &path, ReadStatus *status) {
        const FileStamp before = StampOf(path);
        {
            const QMutexLocker lock(&m_mutex);
            if (CachedRead *hit = find(path, before)) {
                *status = ReadStatus::Ok;
                return parsed(*hit);
            }
        }
        TIniFile file = TIniFile::load(path, status);
        if (*status != ReadStatus::Ok) {
            forget(path);
            return {};
        }
        keep(path, {before, {}, file});
        return file;
    }

    // One value, or a null string. The first read of a file is only searched,
    // so that a later start's one value does not cost a parse of everything.
    QString value(const QString &path, const QString &section, const QString &name) {
        const FileStamp before = StampOf(path);
        {
            const QMutexLocker lock(&m_mutex);
            if (CachedRead *hit = find(path, before))
                return parsed(*hit).value(section, name);
        }
        const FileRead read = ReadRegularFile(path, TIniFile::kMaxFileBytes);
        if (read.status != ReadStatus::Ok) {
            forget(path);
            return QString();
        }
        keep(path, {before, read.bytes, std::nullopt});
        return TIniFile::lookup(read.bytes, section, name);
    }

    // After our own write: what we wrote is what the file holds, as long as the
    // file at the path is still the one we wrote (nobody replaced it since).
    void wrote(const QString &path, const TIniFile &file, const FileStamp &written) {
        const FileStamp now = StampOf(path);
        const QMutexLocker lock(&m_mutex);
        if (now.regular && now.device == written.device && now.inode == written.inode && now.size == written.size &&
            now.modifiedNs == written.modifiedNs)
            m_reads.insert(path, {now, {}, file});
        else
            m_reads.remove(path);
    }

    void forget(const QString &path) {
        const QMutexLocker lock(&m_mutex);
        m_reads.remove(path);
    }

private:
    CachedRead *find(const QString &path, const FileStamp &stamp) {
        if (!stamp.exists || !stamp.regular)
            return nullptr;
        const auto found = m_reads.find(path);
        return found != m_reads.end() && found->stamp == stamp ? &*found : nullptr;
    }

    static const TIniFile &parsed(CachedRead &read) {
        if (!read.file) {
            read.file = TIniFile::parse(read.bytes);
            read.bytes = QByteArray();
        }
        return *read.file;
    }

    // Kept only when the file did not change while it was read and has not
    // changed just now (it could again within the same tick of the file clock).
    void keep(const QString &path, CachedRead read) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
        const bool settled = now - read.stamp.modifiedNs > kSettledNs;
        const bool unchanged = StampOf(path) == read.stamp;
        const QMutexLocker lock(&m_mutex);
        if (settled && unchanged)
            m_reads.insert(path, std::move(read));
        else
            m_reads.remove(path);
    }

    QMutex m_mutex;
    QHash<QString, CachedRead> m_reads;
};

ReadCache &readCache() {
    static ReadCache cache;
    return cache;
}

// What the file holds as it is on disk now; a file that could not be read
// (a FIFO, a device, too large, unreadable) holds nothing.
TIniFile loadStore(const QString &path, ReadStatus *status = nullptr) {
    ReadStatus ignored = ReadStatus::Ok;
    return readCache().load(path, status ? status : &ignored);
}

// Qt's own conversion lets blanks and a sign through, also after "0x".
bool onlyDigits(QStringView text, int base) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [base](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (base == 16 && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
    });
}

[[maybe_unused]] QString configHome() {
    const QString xdg = PathFromBytes(qgetenv("XDG_CONFIG_HOME"));
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    const QString home = HomeDir();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.config");
}

// With no home folder there is no place for the file: the stores live in
// memory for this run (said once), rather than in a folder guessed at.
class MemoryStores {
public:
    template<typename Use> auto use(const QString &fileName, Use use) {
        const QMutexLocker lock(&m_mutex);
        if (!m_told) {
            m_told = true;
            std::fprintf(stderr, "zendrel: no home folder (HOME is unset and the account has none): "
                                 "the settings are kept in memory for this run\n");
        }
        return use(m_stores[fileName]);
    }

private:
    QMutex m_mutex;
    QHash<QString, TIniFile> m_stores;
    bool m_told = false;
};

[[maybe_unused]] MemoryStores &memoryStores() {
    static MemoryStores stores;
    return stores;
}

} // namespace

// Windows keeps the store in the registry, under HKEY_CURRENT_USER\<fileName>;
// the read rules and the errors stay the ones below.
#ifdef Q_OS_WIN
constexpr bool kInRegistry = true;
#else
constexpr bool kInRegistry = false;
#endif

TRegIniFile::TRegIniFile(QString fileName) : m_path(PathFor(fileName)), m_name(std::move(fileName)) {}

QString TRegIniFile::PathFor(const QString &fileName) {
#ifdef Q_OS_WIN
    return SettingsRegistry::Location(fileName);
#else
    const QString folder = configHome();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileName + QStringLiteral(".conf");
#endif
}

QString TRegIniFile::readValue(const QString &section, const QString &name) const {
#ifdef Q_OS_WIN
    return SettingsRegistry::Read(m_name, section, name);
#else
    if (m_path.isEmpty())
        return memoryStores().use(m_name, [&](TIniFile &file) { return file.value(section, name); });
    return readCache().value(m_path, section, name);
#endif
}

int TRegIniFile::ParseInteger(const QString &text, int defaultValue) {
    bool ok = false;
    if (text.size() > 2 && text[0] == QLatin1Char('0') &&
        (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        // Hexadecimal text stands for the 32-bit pattern, as "0xFFFFFFFF" is -1.
        const QStringView digits = QStringView(text).mid(2);
        const qulonglong bits = onlyDigits(digits, 16) ? digits.toULongLong(&ok, 16) : 0;
        if (!ok || bits > 0xFFFFFFFFull)
            return defaultValue;
        return static_cast<int>(static_cast<quint32>(bits));
    }
    const bool hasSign = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'));
    const int value = onlyDigits(QStringView(text).mid(hasSign ? 1 : 0), 10) ? text.toInt(&ok, 10) : 0;
    return ok ? value : defaultValue;
}

QString TRegIniFile::ReadString(const QString &section, const QString &name, const QString &defaultValue) const {
    const QString value = readValue(section, name);
    return value.isNull() ? defaultValue : value;
}

bool TRegIniFile::SectionExists(const QString &section) const {
#ifdef Q_OS_WIN
    return SettingsRegistry::SectionExists(m_name, section);
#endif
    if (m_path.isEmpty())
        return memoryStores().use(m_name, [&](TIniFile &file) { return file.hasSection(section); });
    return loadStore(m_path).hasSection(section);
}

void TRegIniFile::WriteString(const QString &section, const QString &name, const QString &value) const {
    WriteValues(section, {{name, value}});
}

void TRegIniFile::WriteValues(const QString &section, const QList<QPair<QString, QString>> &values,
                              const QStringList &removed) const {
    if constexpr (kInRegistry) {
#ifdef Q_OS_WIN
        const SettingsRegistry::WriteResult result = SettingsRegistry::Write(m_name, section, values, removed);
        using Status = SettingsRegistry::WriteResult::Status;
        if (result.status == Status::KeyFailed)
            throw EZendrelError(QCoreApplication::translate("TRegIniFile", "Failed to create key %1").arg(section));
        if (result.status == Status::ValueFailed)
            throw EZendrelError(
                QCoreApplication::translate("TRegIniFile", "Failed to set data for '%1'").arg(result.name));
#endif
        return;
    }
    if (m_path.isEmpty()) {
        memoryStores().use(m_name, [&](TIniFile &file) {
            for (const auto &[name, value] : values)
                file.setValue(section, name, value);
            for (const QString &name : removed)
                file.remove(section, name);
        });
        return;
    }
    ReadStatus status = ReadStatus::Ok;
    TIniFile file = loadStore(m_path, &status);
    const QString firstName =
        !values.isEmpty() ? values.first().first : (!removed.isEmpty() ? removed.first() : QString());
    // Only a missing file is replaced by one made from nothing: anything else
    // that could not be read would be lost, or is no file to write to.
    if (status != ReadStatus::Ok && status != ReadStatus::Missing)
        throw EZendrelError(QCoreApplication::translate("TRegIniFile", "Failed to set data for '%1'").arg(firstName));
    bool changed = false;
    for (const auto &[name, value] : values)
        changed = changed || file.value(section, name) != value || file.value(section, name).isNull();
    for (const QString &name : removed)
        changed = changed || file.contains(section, name);
    if (!changed)
        return;
    const bool sectionExisted = file.hasSection(section);
    for (const auto &[name, value] : values)
        file.setValue(section, name, value);
    for (const QString &name : removed)
        file.remove(section, name);
    FileStamp written;
    if (file.save(m_path, nullptr, &written)) {
        readCache().wrote(m_path, file, written);
        return;
    }
    readCache().forget(m_path);
    if (!sectionExisted)
        throw EZendrelError(QCoreApplication::translate("TRegIniFile", "Failed to create key %1").arg(section));
    throw EZendrelError(QCoreApplication::translate("TRegIniFile", "Failed to set data for '%1'").arg(firstName));
}

int TRegIniFile::ReadInteger(const QString &section, const QString &name, int defaultValue) const {
    const QString value = readValue(section, name);
    return value.isNull() ? defaultValue : ParseInteger(value, defaultValue);
}

void TRegIniFile::WriteInteger(const QString &section, const QString &name, int value) const {
    WriteString(section, name, QString::number(value));
}

bool TRegIniFile::ReadBool(const QString &section, const QString &name, bool defaultValue) const {
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const QString &section, const QString &name, bool value) const {
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

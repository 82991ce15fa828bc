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
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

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

// One value set (or removed) in a section, waiting to be written.
struct Edit {
    QString section;
    QString name;
    QString value; // null: removed
};

// The file's values with the edits on top; false when it cannot be read (an
// unreadable or special file is never replaced).
bool applyEdits(const QString &path, const QList<Edit> &edits, TIniFile *file, bool *sectionsExisted) {
    ReadStatus status = ReadStatus::Ok;
    *file = loadStore(path, &status);
    *sectionsExisted = true;
    if (status != ReadStatus::Ok && status != ReadStatus::Missing)
        return false;
    for (const Edit &edit : edits) {
        *sectionsExisted = *sectionsExisted && file->hasSection(edit.section);
        if (edit.value.isNull())
            file->remove(edit.section, edit.name);
        else
            file->setValue(edit.section, edit.name, edit.value);
    }
    return true;
}

// Writes made a moment later on a thread of their own: a burst of changes
// (volume steps from a media key) becomes one file write, and no caller waits
// on the disk. A write is made once the edits have rested kQuiet, and never
// later than kLatest after the first of them.
class WriteBehind {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kQuiet = std::chrono::milliseconds(100);
    static constexpr auto kLatest = std::chrono::milliseconds(400);
    // A thread with nothing to write ends after this long; the next change starts one.
    static constexpr auto kIdle = std::chrono::seconds(2);

    WriteBehind() { readCache(); } // made first, so that it outlives this at exit

    ~WriteBehind() {
        flush();
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void setFailureHandler(std::function<void(const QString &)> onFailure) {
        const std::lock_guard lock(m_mutex);
        m_onFailure = std::move(onFailure);
    }

    // What is waiting for `name`: nullopt when nothing, a null string when its removal.
    std::optional<QString> pending(const QString &path, const QString &section, const QString &name) {
        const std::lock_guard lock(m_mutex);
        const auto found = m_pending.constFind(path);
        if (found == m_pending.cend())
            return std::nullopt;
        for (auto edit = found->edits.crbegin(); edit != found->edits.crend(); ++edit) {
            if (edit->section == section && edit->name == name)
                return edit->value;
        }
        return std::nullopt;
    }

    bool setsSection(const QString &path, const QString &section) {
        const std::lock_guard lock(m_mutex);
        const auto found = m_pending.constFind(path);
        return found != m_pending.cend() && std::any_of(found->edits.cbegin(), found->edits.cend(), [&](const Edit &e) {
                   return e.section == section && !e.value.isNull();
               });
    }

    void add(const QString &path, const QList<Edit> &edits) {
        {
            const std::lock_guard lock(m_mutex);
            const Clock::time_point now = Clock::now();
            auto found = m_pending.find(path);
            if (found == m_pending.end())
                found = m_pending.insert(path, Pending{{}, now, now, false});
            else if (found->failed)
                *found = Pending{found->edits, now, now, false}; // a new change tries again
            for (const Edit &edit : edits) {
                found->edits.removeIf([&](const Edit &e) { return e.section == edit.section && e.name == edit.name; });
                found->edits.append(edit);
            }
            found->last = now;
            if (!m_running) {
                if (m_thread.joinable())
                    m_thread.join(); // it has ended: it said so under this lock
                m_running = true;
                m_thread = std::thread([this] { run(); });
            }
        }
        m_wake.notify_all();
    }

    // Everything waiting is written now, on the calling thread (a way out);
    // what fails is reported and dropped.
    void flush() {
        const std::lock_guard order(m_writing);
        QHash<QString, Pending> all;
        {
            const std::lock_guard lock(m_mutex);
            all.swap(m_pending);
        }
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            const QString error = write(it.key(), it->edits);
            if (!error.isEmpty())
                report(error);
        }
    }

private:
    struct Pending {
        QList<Edit> edits;
        Clock::time_point first;
        Clock::time_point last;
        bool failed;
    };

    static Clock::time_point dueAt(const Pending &pending) {
        return std::min(pending.last + kQuiet, pending.first + kLatest);
    }

    void run() {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            std::optional<Clock::time_point> next;
            QString due;
            for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
                if (it->failed)
                    continue;
                const Clock::time_point at = dueAt(*it);
                if (!next || at < *next) {
                    next = at;
                    due = it.key();
                }
            }
            if (!next) {
                // Edits that failed wait for the next change or the way out, not for this thread.
                const bool woken = m_wake.wait_for(lock, kIdle, [this] {
                    return m_stopping || std::any_of(m_pending.cbegin(), m_pending.cend(),
                                                     [](const Pending &p) { return !p.failed; });
                });
                if (!woken)
                    break;
                continue;
            }
            if (*next > Clock::now()) {
                m_wake.wait_until(lock, *next);
                continue;
            }
            lock.unlock();
            writeDue(due);
            lock.lock();
        }
        m_running = false;
    }

    void writeDue(const QString &path) {
        // Edits are taken and written in one order, so an older one never lands over a newer.
        const std::lock_guard order(m_writing);
        QList<Edit> edits;
        {
            const std::lock_guard lock(m_mutex);
            const auto found = m_pending.find(path);
            if (found == m_pending.end() || found->failed)
                return;
            edits = std::move(found->edits);
            m_pending.erase(found);
        }
        const QString error = write(path, edits);
        if (error.isEmpty())
            return;
        {
            // Kept for the next change or the way out, under what came meanwhile.
            const std::lock_guard lock(m_mutex);
            const Clock::time_point now = Clock::now();
            auto found = m_pending.find(path);
            if (found == m_pending.end())
                found = m_pending.insert(path, Pending{{}, now, now, true});
            for (const Edit &edit : found->edits)
                edits.removeIf([&](const Edit &e) { return e.section == edit.section && e.name == edit.name; });
            found->edits = edits + found->edits;
            found->failed = true;
        }
        report(error);
    }

    // The refusal's message, or "" when written.
    QString write(const QString &path, const QList<Edit> &edits) {
        if (edits.isEmpty())
            return QString();
        TIniFile file;
        bool sectionsExisted = true;
        FileStamp written;
        if (applyEdits(path, edits, &file, &sectionsExisted) && file.save(path, nullptr, &written)) {
            readCache().wrote(path, file, written);
            return QString();
        }
        readCache().forget(path);
        if (!sectionsExisted)
            return QCoreApplication::translate("TRegIniFile", "Failed to create key %1").arg(edits.first().section);
        return QCoreApplication::translate("TRegIniFile", "Failed to set data for '%1'").arg(edits.first().name);
    }

    void report(const QString &error) {
        std::function<void(const QString &)> onFailure;
        {
            const std::lock_guard lock(m_mutex);
            onFailure = m_onFailure;
        }
        if (onFailure)
            onFailure(error);
        else
            std::fprintf(stderr, "zendrel: storing a setting: %s\n", qUtf8Printable(error));
    }

    std::mutex m_writing; // held while edits are taken and written
    std::mutex m_mutex;   // the rest
    std::condition_variable m_wake;
    QHash<QString, Pending> m_pending;
    std::function<void(const QString &)> m_onFailure;
    bool m_stopping = false;
    bool m_running = false; // the thread runs and will look at m_pending again
    std::thread m_thread;
};

std::atomic<bool> g_writeBehind{false};

WriteBehind &writeBehind() {
    static WriteBehind writer;
    return writer;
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
    if (g_writeBehind) {
        if (const std::optional<QString> waiting = writeBehind().pending(m_path, section, name))
            return *waiting;
    }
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
    if (g_writeBehind && writeBehind().setsSection(m_path, section))
        return true;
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
    if (g_writeBehind) {
        // Compared with what is on its way, then written a moment later off this thread.
        QList<Edit> edits;
        for (const auto &[name, value] : values) {
            const QString now = writeBehind().pending(m_path, section, name).value_or(file.value(section, name));
            if (now.isNull() || now != value)
                edits.append({section, name, value.isNull() ? QStringLiteral("") : value});
        }
        for (const QString &name : removed) {
            const std::optional<QString> waiting = writeBehind().pending(m_path, section, name);
            if (waiting ? !waiting->isNull() : file.contains(section, name))
                edits.append({section, name, QString()});
        }
        if (!edits.isEmpty())
            writeBehind().add(m_path, edits);
        return;
    }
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

void TRegIniFile::WriteBehind(std::function<void(const QString &message)> onFailure) {
    writeBehind().setFailureHandler(std::move(onFailure));
    g_writeBehind = true;
}

void TRegIniFile::FlushWrites() {
    writeBehind().flush();
}

TRegIniFile::WriteBehindScope::WriteBehindScope(std::function<void(const QString &message)> onFailure) {
    WriteBehind(std::move(onFailure));
}

TRegIniFile::WriteBehindScope::~WriteBehindScope() {
    FlushWrites();
    writeBehind().setFailureHandler(nullptr);
    g_writeBehind = false;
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

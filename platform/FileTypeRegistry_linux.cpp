// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileTypeRegistry.h"

#include "platform/DesktopEntry.h"
#include "platform/MimeAppsList.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace {

// Below the rooms' categories: what this layer swallows on purpose it says here, at warning level.
Q_LOGGING_CATEGORY(lcPlatform, "zendrel.platform", QtInfoMsg)

const QString kMainList = QStringLiteral("mimeapps.list");
constexpr int kToolTimeoutMs = 30000;
// Far beyond any real list or entry; anything larger is not read, so not written.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
// Files the registration writes carry these, so that it never removes or
// replaces one it did not write.
const QByteArray kEntryMarker = QByteArrayLiteral("X-Zendrel-FileTypes=true");
const QByteArray kPackageMarker = QByteArrayLiteral("<!-- Written by Zendrel's file-type registration -->");
// A backup of a type's entry lines, kept exactly; older backups hold only the value.
const QString kLinesPrefix = QStringLiteral("lines:");
// What registering added to a list file as a whole: "absent:" or "present:", then the tail.
const QString kAbsent = QStringLiteral("absent:");
const QString kPresent = QStringLiteral("present:");

QString dataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}
QString configHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Each lower-cased part of XDG_CURRENT_DESKTOP, in order.
QStringList currentDesktops() {
    QStringList desktops;
    for (const QString &part : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops.append(part.toLower());
    return desktops;
}

QString percent(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toPercentEncoding("/=;:+,@"));
}

QString encodeLines(const QList<QByteArray> &lines) {
    QStringList parts;
    for (const QByteArray &line : lines)
        parts.append(percent(line));
    return kLinesPrefix + parts.join(QLatin1Char(' '));
}

std::optional<QList<QByteArray>> decodeLines(const std::optional<QString> &value) {
    if (!value || !value->startsWith(kLinesPrefix))
        return std::nullopt;
    QList<QByteArray> lines;
    for (const QString &part : value->mid(kLinesPrefix.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        lines.append(QByteArray::fromPercentEncoding(part.toLatin1()));
    return lines;
}

bool writeFile(const QString &path, const QByteArray &contents) {
    return QDir().mkpath(QFileInfo(path).absolutePath()) && WriteFileAtomically(path, contents);
}

// Only a regular file of ours, never through a link.
bool removeOwnFile(const QString &path, const QByteArray &marker) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return false;
    const FileRead read = ReadRegularFile(path, kMaxFileBytes);
    return read.status == ReadStatus::Ok && read.bytes.contains(marker) && QFile::remove(path);
}

// Runs a desktop tool where it is installed; its outcome only refreshes caches.
void runTool(const QString &program, const QStringList &arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForStarted()) {
        qCWarning(lcPlatform, "refreshing the desktop's caches: %s does not start", qUtf8Printable(path));
        return;
    }
    if (!process.waitForFinished(kToolTimeoutMs)) {
        qCWarning(lcPlatform, "refreshing the desktop's caches: %s takes too long; stopped", qUtf8Printable(path));
        process.kill();
        process.waitForFinished();
    }
}

// One mimeapps.list of the session, read once, written by Flush when changed.
struct ListFile {
    QString name;
    QString path;
    bool usable = false;  // read whole, or absent, and ours to write
    bool existed = false; // there before this session
    bool hadOurs = false; // named our entry already when read
    QByteArray original;  // as read, to be put back
    TMimeAppsList list;
};

class TDesktopFileTypeRegistry final : public TFileTypeRegistry {
public:
    TDesktopFileTypeRegistry(TFileTypeClass fileClass, std::unique_ptr<TFileTypeBackups> backups, QString executable)
        : m_class(std::move(fileClass)), m_backups(std::move(backups)),
          m_executable(executable.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(executable)),
          m_id(m_class.fileName + QStringLiteral(".desktop")) {}

    bool CreateClass(const QStringList &extensions) override;
    void TakeExtension(const QString &extension) override;
    void DeleteClass() override;
    void RestoreExtension(const QString &extension) override;
    bool Flush() override;
    QStringList TypesOf(const QString &extension) const override;

private:
    QString entryPath() const { return dataHome() + QStringLiteral("/applications/") + m_id; }
    QString packagePath() const {
        return dataHome() + QStringLiteral("/mime/packages/") + m_class.fileName + QStringLiteral(".xml");
    }
    const TFallbackFileType *fallbackFor(const QString &extension) const;
    bool isFallbackType(const QString &type) const;
    bool isOurs(const std::optional<QString> &value) const { return value && TMimeAppsList::FirstId(*value) == m_id; }
    bool namesUs(const QList<QByteArray> &lines) const;
    ListFile &list(const QString &fileName);
    QString backupName(const QString &fileName, const QString &key) const {
        return fileName == kMainList ? key : fileName + QLatin1Char(':') + key;
    }
    static QString recordName(const QString &fileName) { return QLatin1Char('#') + fileName; }
    void takeType(const QString &type);
    void restoreType(const QString &type);
    QByteArray entryContents(const QStringList &types) const;
    QByteArray packageContents() const;
    void writePackage();
    bool flushRegistering();
    void flushUnregistering();
    void refreshEntries();
    void dropEntry();
    void putBack(const ListFile &file);

    TFileTypeClass m_class;
    std::unique_ptr<TFileTypeBackups> m_backups;
    QString m_executable;
    QString m_id;
    bool m_registering = true;
    QSet<QString> m_handledTypes;
    QList<const TFallbackFileType *> m_fallbacksTaken;
    QMap<QString, ListFile> m_lists;
    TFileTypeBackups::Values m_pendingBackups;
    QStringList m_refusedLists; // a desktop's list that names a type and may not be written
    bool m_entryWritten = false;
    std::optional<QByteArray> m_entryBefore; // our entry as an earlier registration left it
};

// The type and the other names the MIME database knows it by: desktop clients
// read an entry under any of them as the type's.
QStringList keysOf(const QString &type) {
    QStringList keys{type};
    for (const QString &alias : QMimeDatabase().mimeTypeForName(type).aliases()) {
        if (!keys.contains(alias))
            keys.append(alias);
    }
    return keys;
}

const TFallbackFileType *TDesktopFileTypeRegistry::fallbackFor(const QString &extension) const {
    for (const TFallbackFileType &fallback : m_class.fallbackTypes) {
        if (fallback.extension.compare(extension, Qt::CaseInsensitive) == 0)
            return &fallback;
    }
    return nullptr;
}

bool TDesktopFileTypeRegistry::isFallbackType(const QString &type) const {
    return std::any_of(m_class.fallbackTypes.cbegin(), m_class.fallbackTypes.cend(),
                       [&type](const TFallbackFileType &fallback) { return fallback.type == type; });
}

bool TDesktopFileTypeRegistry::namesUs(const QList<QByteArray> &lines) const {
    return std::any_of(lines.cbegin(), lines.cend(), [this](const QByteArray &line) {
        return isOurs(QString::fromUtf8(line.mid(line.indexOf('=') + 1)));
    });
}

QStringList TDesktopFileTypeRegistry::TypesOf(const QString &extension) const {
    // Our own package may be installed already; only the system's types count here.
    QStringList types;
    for (const QMimeType &mime : QMimeDatabase().mimeTypesForFileName(QStringLiteral("file") + extension)) {
        if (!isFallbackType(mime.name()) && !types.contains(mime.name()))
            types.append(mime.name());
    }
    if (types.isEmpty()) {
        if (const TFallbackFileType *fallback = fallbackFor(extension))
            types.append(fallback->type);
    }
    return types;
}

QByteArray TDesktopFileTypeRegistry::entryContents(const QStringList &types) const {
    // Hidden from the menu: the menu entry is an install's, and stays as it is.
    QByteArray entry = QByteArrayLiteral("[Desktop Entry]\nType=Application\n");
    entry += "Name=" + DesktopEntryEscapeString(m_class.name).toUtf8() + '\n';
    entry += "Comment=" + DesktopEntryEscapeString(m_class.description).toUtf8() + '\n';
    entry += "Exec=" + DesktopEntryExec(m_executable).toUtf8() + '\n';
    entry += "Icon=zendrel\nTerminal=false\nNoDisplay=true\n";
    entry += "MimeType=" + types.join(QLatin1Char(';')).toUtf8() + ";\n";
    return entry + kEntryMarker + '\n';
}

bool TDesktopFileTypeRegistry::CreateClass(const QStringList &extensions) {
    m_registering = true;
    // Without a defaults file to write, registering would change nothing.
    if (!list(kMainList).usable)
        return false;
    QStringList types;
    for (const QString &extension : extensions) {
        for (const QString &type : TypesOf(extension)) {
            if (!types.contains(type))
                types.append(type);
        }
    }
    const FileRead before = ReadRegularFile(entryPath(), kMaxFileBytes);
    if (before.status == ReadStatus::Ok) {
        if (!before.bytes.contains(kEntryMarker))
            return false; // someone else's file under our name
        m_entryBefore = before.bytes;
    } else if (before.status != ReadStatus::Missing) {
        return false;
    }
    m_entryWritten = writeFile(entryPath(), entryContents(types));
    return m_entryWritten;
}

ListFile &TDesktopFileTypeRegistry::list(const QString &fileName) {
    auto it = m_lists.find(fileName);
    if (it != m_lists.end())
        return *it;
    ListFile file;
    file.name = fileName;
    file.path = configHome() + QLatin1Char('/') + fileName;
    const FileRead read = ReadRegularFile(file.path, kMaxFileBytes);
    if (read.status == ReadStatus::Missing) {
        file.usable = true;
    } else if (read.status == ReadStatus::Ok) {
        // A file we cannot read whole, or may not write, is never written.
        file.usable = QFileInfo(file.path).isWritable();
        file.existed = true;
        file.original = read.bytes;
        file.list = TMimeAppsList(read.bytes);
        file.hadOurs = file.list.Names(m_id);
    }
    return *m_lists.insert(fileName, file);
}

void TDesktopFileTypeRegistry::takeType(const QString &type) {
    const QStringList keys = keysOf(type);
    QStringList fileNames{kMainList};
    for (const QString &desktop : currentDesktops()) {
        const QString name = desktop + QLatin1Char('-') + kMainList;
        // A desktop's own list outranks mimeapps.list; take the type there too where it names it.
        const bool pins = std::any_of(keys.cbegin(), keys.cend(),
                                      [&](const QString &key) { return !list(name).list.EntryLines(key).isEmpty(); });
        if (!fileNames.contains(name) && pins)
            fileNames.append(name);
    }
    for (const QString &fileName : std::as_const(fileNames)) {
        ListFile &file = list(fileName);
        if (!file.usable) {
            // That desktop would go on opening the type with another program.
            if (!m_refusedLists.contains(file.path))
                m_refusedLists.append(file.path);
            continue;
        }
        for (const QString &key : keys) {
            // mimeapps.list gets the type itself; other names are taken where they stand.
            const bool insert = fileName == kMainList && key == type;
            const QList<QByteArray> lines = file.list.EntryLines(key);
            if (lines.isEmpty() && !insert)
                continue;
            // Already ours: the backup from the first registering is the one to keep.
            if (!namesUs(lines))
                m_pendingBackups.append({backupName(fileName, key), encodeLines(lines)});
            file.list.Take(key, m_id, insert);
        }
    }
}

void TDesktopFileTypeRegistry::TakeExtension(const QString &extension) {
    const TFallbackFileType *fallback = fallbackFor(extension);
    for (const QString &type : TypesOf(extension)) {
        if (m_handledTypes.contains(type))
            continue;
        m_handledTypes.insert(type);
        if (fallback && fallback->type == type)
            m_fallbacksTaken.append(fallback);
        takeType(type);
    }
}

void TDesktopFileTypeRegistry::DeleteClass() {
    // The entry goes in Flush, once the defaults no longer point at it.
    m_registering = false;
}

void TDesktopFileTypeRegistry::restoreType(const QString &type) {
    QStringList fileNames{kMainList};
    const QStringList desktopLists =
        QDir(configHome()).entryList({QStringLiteral("*-") + kMainList}, QDir::Files | QDir::Readable, QDir::Name);
    fileNames.append(desktopLists);
    for (const QString &fileName : std::as_const(fileNames)) {
        ListFile &file = list(fileName);
        if (!file.usable)
            continue;
        for (const QString &key : keysOf(type)) {
            const std::optional<QString> backup = m_backups->Read(backupName(fileName, key));
            if (const std::optional<QList<QByteArray>> lines = decodeLines(backup)) {
                file.list.GiveBack(key, *lines, m_id);
                continue;
            }
            if (!isOurs(file.list.Default(key)))
                continue;
            // A backup of the value alone; ours without one points at an entry that is about to go.
            if (backup && !backup->trimmed().isEmpty())
                file.list.SetDefault(key, *backup);
            else
                file.list.GiveBack(key, {}, m_id);
        }
    }
}

void TDesktopFileTypeRegistry::RestoreExtension(const QString &extension) {
    QStringList types = TypesOf(extension);
    // Our fallback type stays ours to restore even where the system has learnt the extension since.
    if (const TFallbackFileType *fallback = fallbackFor(extension); fallback && !types.contains(fallback->type))
        types.append(fallback->type);
    for (const QString &type : std::as_const(types)) {
        if (m_handledTypes.contains(type))
            continue;
        m_handledTypes.insert(type);
        restoreType(type);
    }
}

QByteArray TDesktopFileTypeRegistry::packageContents() const {
    QByteArray xml = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kPackageMarker +
                     "\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const TFallbackFileType *fallback : m_fallbacksTaken) {
        xml += "  <mime-type type=\"" + fallback->type.toHtmlEscaped().toUtf8() + "\">\n";
        xml += "    <comment>" + fallback->comment.toHtmlEscaped().toUtf8() + "</comment>\n";
        if (!fallback->parent.isEmpty())
            xml += "    <sub-class-of type=\"" + fallback->parent.toHtmlEscaped().toUtf8() + "\"/>\n";
        xml += "    <glob pattern=\"*" + fallback->extension.toLower().toHtmlEscaped().toUtf8() + "\"/>\n";
        xml += "  </mime-type>\n";
    }
    return xml + "</mime-info>\n";
}

void TDesktopFileTypeRegistry::writePackage() {
    const QString path = packagePath();
    const bool wanted = m_registering && !m_fallbacksTaken.isEmpty();
    bool changed = false;
    if (wanted) {
        const FileRead current = ReadRegularFile(path, kMaxFileBytes);
        const QByteArray contents = packageContents();
        // An install's package of the same name is left as it is.
        const bool ours = current.status == ReadStatus::Missing ||
                          (current.status == ReadStatus::Ok && current.bytes.contains(kPackageMarker));
        changed = ours && current.bytes != contents && writeFile(path, contents);
        if (ours && current.bytes != contents && !changed)
            qCWarning(lcPlatform, "writing the fallback types to %s failed", qUtf8Printable(path));
    } else {
        changed = removeOwnFile(path, kPackageMarker);
    }
    if (changed)
        runTool(QStringLiteral("update-mime-database"), {dataHome() + QStringLiteral("/mime")});
}

void TDesktopFileTypeRegistry::refreshEntries() {
    const QString applications = dataHome() + QStringLiteral("/applications");
    if (QFileInfo(applications).isDir())
        runTool(QStringLiteral("update-desktop-database"), {applications});
}

// Puts our entry back as the session found it.
void TDesktopFileTypeRegistry::dropEntry() {
    if (!m_entryWritten)
        return;
    const bool put = m_entryBefore ? writeFile(entryPath(), *m_entryBefore) : removeOwnFile(entryPath(), kEntryMarker);
    if (!put)
        qCWarning(lcPlatform, "putting %s back as it was failed", qUtf8Printable(entryPath()));
    m_entryWritten = false;
}

// Puts a list this session wrote back as it was read.
void TDesktopFileTypeRegistry::putBack(const ListFile &file) {
    const bool put = file.existed ? writeFile(file.path, file.original)
                                  : !QFileInfo(file.path).isSymLink() && QFile::remove(file.path);
    if (!put)
        qCWarning(lcPlatform, "putting %s back as it was failed", qUtf8Printable(file.path));
}

bool TDesktopFileTypeRegistry::flushRegistering() {
    // A desktop that would keep opening the types elsewhere makes the registration fail, before anything is written.
    if (!m_refusedLists.isEmpty()) {
        for (const QString &path : std::as_const(m_refusedLists))
            qCWarning(lcPlatform, "%s names the types and cannot be written: nothing was registered",
                      qUtf8Printable(path));
        dropEntry();
        return false;
    }
    TFileTypeBackups::Values backups = m_pendingBackups;
    for (const ListFile &file : std::as_const(m_lists)) {
        // What the first registering added as a whole; a later one keeps that record.
        if (file.usable && file.list.Modified() && !file.hadOurs)
            backups.append(
                {recordName(file.name), (file.existed ? kPresent : kAbsent) + percent(file.list.AddedTail())});
    }
    TFileTypeBackups::Values previous;
    for (const auto &[name, value] : std::as_const(backups))
        previous.append({name, m_backups->Read(name)});
    // The earlier openers are kept before any default changes. A store that
    // refuses them costs the backups only: the types are still taken.
    try {
        m_backups->Write(backups);
    } catch (const std::exception &error) {
        qCWarning(lcPlatform, "keeping the earlier openers: %s", error.what());
    }
    // mimeapps.list first, then the desktops' own; one that cannot be written
    // undoes the others, so that every desktop opens the types as before.
    QList<const ListFile *> order{&list(kMainList)};
    for (const ListFile &file : std::as_const(m_lists)) {
        if (file.name != kMainList)
            order.append(&file);
    }
    QList<const ListFile *> written;
    for (const ListFile *file : std::as_const(order)) {
        if (!file->usable || !file->list.Modified())
            continue;
        if (writeFile(file->path, file->list.Contents())) {
            written.append(file);
            continue;
        }
        qCWarning(lcPlatform, "writing %s failed: nothing was registered", qUtf8Printable(file->path));
        for (const ListFile *done : std::as_const(written))
            putBack(*done);
        try {
            m_backups->Write(previous);
        } catch (const std::exception &error) {
            // Backups of defaults that did not change do no harm.
            qCWarning(lcPlatform, "putting the earlier openers' backups back: %s", error.what());
        }
        dropEntry();
        return false;
    }
    writePackage();
    refreshEntries();
    return true;
}

void TDesktopFileTypeRegistry::flushUnregistering() {
    bool mainWritten = true;
    TFileTypeBackups::Values usedRecords;
    for (ListFile &file : m_lists) {
        if (!file.usable)
            continue;
        const std::optional<QString> record = m_backups->Read(recordName(file.name));
        bool absent = false;
        if (record && (record->startsWith(kAbsent) || record->startsWith(kPresent))) {
            absent = record->startsWith(kAbsent);
            const QString tail = record->mid(absent ? kAbsent.size() : kPresent.size());
            file.list.RemoveTail(QByteArray::fromPercentEncoding(tail.toLatin1()));
        }
        if (!file.list.Modified())
            continue;
        bool written = false;
        // A file registering made holds nothing else now: it goes again.
        if (absent && file.list.Contents().isEmpty())
            written = QFileInfo(file.path).isSymLink() ? false : QFile::remove(file.path);
        else
            written = writeFile(file.path, file.list.Contents());
        if (file.name == kMainList)
            mainWritten = written;
        if (!written)
            qCWarning(lcPlatform, "handing back the defaults in %s failed", qUtf8Printable(file.path));
        // Done with: a record must not outlive the file it describes.
        if (written && record)
            usedRecords.append({recordName(file.name), std::nullopt});
    }
    try {
        m_backups->Write(usedRecords);
    } catch (const std::exception &error) {
        // Kept, it is rewritten by the next registering that changes the file.
        qCWarning(lcPlatform, "dropping the records of lists handed back: %s", error.what());
    }
    // While the defaults still point at the entry, it stays, so that they keep working.
    if (mainWritten)
        removeOwnFile(entryPath(), kEntryMarker);
    writePackage();
    refreshEntries();
}

bool TDesktopFileTypeRegistry::Flush() {
    if (m_registering)
        return flushRegistering();
    flushUnregistering();
    return true;
}

} // namespace

std::unique_ptr<TFileTypeRegistry>
CreateFileTypeRegistry(TFileTypeClass fileClass, std::unique_ptr<TFileTypeBackups> backups, QString executable) {
    return std::make_unique<TDesktopFileTypeRegistry>(std::move(fileClass), std::move(backups), std::move(executable));
}

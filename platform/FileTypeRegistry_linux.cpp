#include "platform/FileTypeRegistry.h"

#include "platform/DesktopEntry.h"
#include "platform/MimeAppsList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace {

const QString kMainList = QStringLiteral("mimeapps.list");
constexpr int kToolTimeoutMs = 30000;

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

bool writeAtomically(const QString &path, const QByteArray &contents) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents);
    return file.commit();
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
    if (!process.waitForStarted())
        return;
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
}

// One mimeapps.list of the session, read once, written by Flush when changed.
struct ListFile {
    QString path;
    bool readable = false;
    TMimeAppsList list;
};

class TDesktopFileTypeRegistry final : public TFileTypeRegistry {
public:
    TDesktopFileTypeRegistry(TFileTypeClass fileClass, std::unique_ptr<TFileTypeBackups> backups, QString executable)
        : m_class(std::move(fileClass)), m_backups(std::move(backups)),
          m_executable(executable.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(executable)),
          m_id(m_class.name.toLower() + QStringLiteral(".desktop")) {}

    bool CreateClass(const QStringList &extensions) override;
    void TakeExtension(const QString &extension) override;
    void DeleteClass() override;
    void RestoreExtension(const QString &extension) override;
    void Flush() override;
    QStringList TypesOf(const QString &extension) const override;

private:
    QString entryPath() const { return dataHome() + QStringLiteral("/applications/") + m_id; }
    QString packagePath() const {
        return dataHome() + QStringLiteral("/mime/packages/") + m_class.name.toLower() + QStringLiteral(".xml");
    }
    const TFallbackFileType *fallbackFor(const QString &extension) const;
    bool isFallbackType(const QString &type) const;
    bool isOurs(const std::optional<QString> &value) const { return value && TMimeAppsList::FirstId(*value) == m_id; }
    ListFile &list(const QString &fileName);
    QString backupName(const QString &fileName, const QString &type) const {
        return fileName == kMainList ? type : fileName + QLatin1Char(':') + type;
    }
    void takeType(const QString &type);
    void restoreType(const QString &type);
    QByteArray entryContents(const QStringList &types) const;
    QByteArray packageContents() const;
    void writePackage();

    TFileTypeClass m_class;
    std::unique_ptr<TFileTypeBackups> m_backups;
    QString m_executable;
    QString m_id;
    bool m_registering = true;
    QSet<QString> m_handledTypes;
    QList<const TFallbackFileType *> m_fallbacksTaken;
    QMap<QString, ListFile> m_lists;
};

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
    QByteArray entry = QByteArrayLiteral("[Desktop Entry]\nType=Application\n");
    entry += "Name=" + DesktopEntryEscapeString(m_class.name).toUtf8() + '\n';
    entry += "Comment=" + DesktopEntryEscapeString(m_class.description).toUtf8() + '\n';
    entry += "Exec=" + DesktopEntryExec(m_executable).toUtf8() + '\n';
    // It shadows an installed entry of the same id: keep its icon and menu place.
    entry += "Icon=zendrel\nCategories=AudioVideo;Audio;Video;Player;\n";
    entry += "MimeType=" + types.join(QLatin1Char(';')).toUtf8() + ";\n";
    return entry;
}

bool TDesktopFileTypeRegistry::CreateClass(const QStringList &extensions) {
    m_registering = true;
    QStringList types;
    for (const QString &extension : extensions) {
        for (const QString &type : TypesOf(extension)) {
            if (!types.contains(type))
                types.append(type);
        }
    }
    return writeAtomically(entryPath(), entryContents(types));
}

ListFile &TDesktopFileTypeRegistry::list(const QString &fileName) {
    auto it = m_lists.find(fileName);
    if (it != m_lists.end())
        return *it;
    ListFile file;
    file.path = configHome() + QLatin1Char('/') + fileName;
    QFile in(file.path);
    if (!in.exists()) {
        file.readable = true;
    } else if (in.open(QIODevice::ReadOnly)) {
        // A file we cannot read whole is never written back.
        const QByteArray contents = in.readAll();
        file.readable = in.error() == QFileDevice::NoError;
        file.list = TMimeAppsList(contents);
    }
    return *m_lists.insert(fileName, file);
}

void TDesktopFileTypeRegistry::takeType(const QString &type) {
    QStringList fileNames{kMainList};
    for (const QString &desktop : currentDesktops()) {
        const QString name = desktop + QLatin1Char('-') + kMainList;
        // A desktop's own list outranks mimeapps.list; take the type there too where it pins it.
        if (!fileNames.contains(name) && list(name).list.Default(type))
            fileNames.append(name);
    }
    for (const QString &fileName : std::as_const(fileNames)) {
        ListFile &file = list(fileName);
        if (!file.readable)
            continue;
        const std::optional<QString> current = file.list.Default(type);
        // Already ours: the backup from the first registering is the one to keep.
        if (!isOurs(current)) {
            try {
                m_backups->Write(backupName(fileName, type), current.value_or(QString()));
            } catch (const std::exception &) {
                // Without a backup the type is still taken, and given up on unregistering.
            }
        }
        file.list.SetDefault(type, m_id);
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
    m_registering = false;
    QFile::remove(entryPath());
}

void TDesktopFileTypeRegistry::restoreType(const QString &type) {
    QStringList fileNames{kMainList};
    const QStringList desktopLists =
        QDir(configHome()).entryList({QStringLiteral("*-") + kMainList}, QDir::Files | QDir::Readable, QDir::Name);
    fileNames.append(desktopLists);
    for (const QString &fileName : std::as_const(fileNames)) {
        ListFile &file = list(fileName);
        if (!file.readable || !isOurs(file.list.Default(type)))
            continue;
        const std::optional<QString> backup = m_backups->Read(backupName(fileName, type));
        // Ours without a backup points at an entry that is about to go: drop it.
        if (backup && !backup->trimmed().isEmpty())
            file.list.SetDefault(type, *backup);
        else
            file.list.RemoveDefault(type);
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
    QByteArray xml = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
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
        changed = writeAtomically(path, packageContents());
    } else if (QFile::exists(path)) {
        changed = QFile::remove(path);
    }
    if (changed)
        runTool(QStringLiteral("update-mime-database"), {dataHome() + QStringLiteral("/mime")});
}

void TDesktopFileTypeRegistry::Flush() {
    writePackage();
    for (const ListFile &file : std::as_const(m_lists)) {
        if (file.readable && file.list.Modified())
            writeAtomically(file.path, file.list.Contents());
    }
    const QString applications = dataHome() + QStringLiteral("/applications");
    if (QFileInfo(applications).isDir())
        runTool(QStringLiteral("update-desktop-database"), {applications});
}

} // namespace

std::unique_ptr<TFileTypeRegistry>
CreateFileTypeRegistry(TFileTypeClass fileClass, std::unique_ptr<TFileTypeBackups> backups, QString executable) {
    return std::make_unique<TDesktopFileTypeRegistry>(std::move(fileClass), std::move(backups), std::move(executable));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/FileTypes.h"

#include "foundation/EZendrelError.h"
#include "foundation/LogCategories.h"
#include "settings/IniFile.h"
#include "settings/RegIniFile.h"
#include "settings/ZendrelSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

const QStringList FileTypeExtensions = {
    QStringLiteral(".mp1"), QStringLiteral(".mp2"),  QStringLiteral(".mp3"), QStringLiteral(".mpg"),
    QStringLiteral(".mpa"), QStringLiteral(".mpeg"), QStringLiteral(".avi"), QStringLiteral(".mov"),
    QStringLiteral(".qt"),  QStringLiteral(".wav"),  QStringLiteral(".mid"), QStringLiteral(".midi"),
    QStringLiteral(".rmi"), QStringLiteral(".aiff"), QStringLiteral(".aif"), QStringLiteral(".au"),
    QStringLiteral(".m3u"), QStringLiteral(".lst"),
};

const QStringList CurrentFileTypeExtensions = {
    QStringLiteral(".mp4"), QStringLiteral(".m4a"),  QStringLiteral(".m4v"),  QStringLiteral(".mkv"),
    QStringLiteral(".mka"), QStringLiteral(".webm"), QStringLiteral(".ogg"),  QStringLiteral(".oga"),
    QStringLiteral(".ogv"), QStringLiteral(".opus"), QStringLiteral(".flac"), QStringLiteral(".aac"),
    QStringLiteral(".wma"), QStringLiteral(".wmv"),  QStringLiteral(".3gp"),
};

QStringList RegisteredFileTypeExtensions() {
    return FileTypeExtensions + CurrentFileTypeExtensions;
}

namespace {

const QString kFileName = QStringLiteral("zendrel-filetypes");

// The earlier openers, kept with the registration's own files (beside its
// hidden entry, under the data folder), so that they outlive the settings
// file: a settings "reset" must not cost the user their earlier openers.
// Backups an earlier version kept in the settings store are read until this
// file exists, and carried over into it by its first write.
class TDataFileBackups final : public TFileTypeBackups {
public:
    std::optional<QString> Read(const QString &name) const override {
        ReadStatus status = ReadStatus::Ok;
        const TIniFile file = TIniFile::load(path(), &status);
        if (status == ReadStatus::Missing) {
            // Never a stored value: the store's values are single lines.
            const QString missing = QStringLiteral("\n");
            const QString value = TRegIniFile().ReadString(TZendrelSettings::BackupSection, name, missing);
            return value == missing ? std::nullopt : std::optional<QString>(value);
        }
        if (!file.contains(TZendrelSettings::BackupSection, name))
            return std::nullopt;
        return file.value(TZendrelSettings::BackupSection, name);
    }
    void Write(const Values &values) override {
        if (values.isEmpty())
            return;
        const QString target = path();
        ReadStatus status = ReadStatus::Ok;
        TIniFile file = TIniFile::load(target, &status);
        if (status == ReadStatus::Missing) {
            // First write: what an earlier version kept in the settings store comes along.
            const TIniFile settings = TIniFile::load(TRegIniFile::PathFor(QStringLiteral("Orvanta Software")));
            for (const TIniFile::Section &section : settings.sections()) {
                if (section.name != TZendrelSettings::BackupSection)
                    continue;
                for (const auto &[name, value] : section.values)
                    file.setValue(section.name, name, value);
            }
        } else if (status != ReadStatus::Ok) {
            throw EZendrelError(
                QCoreApplication::translate("TRegIniFile", "Failed to set data for '%1'").arg(values.first().first));
        }
        for (const auto &[name, value] : values) {
            if (value)
                file.setValue(TZendrelSettings::BackupSection, name, *value);
            else
                file.remove(TZendrelSettings::BackupSection, name);
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !file.save(target))
            throw EZendrelError(
                QCoreApplication::translate("TRegIniFile", "Failed to set data for '%1'").arg(values.first().first));
    }

    static QString path() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               QStringLiteral("/applications/") + kFileName + QStringLiteral(".backup");
    }
};

TFileTypeClass zendrelClass() {
    return {QStringLiteral("Zendrel"),
            QStringLiteral("Zendrel File Types"),
            kFileName,
            {
                {QStringLiteral(".mp1"), QStringLiteral("audio/x-zendrel-mp1"), QStringLiteral("audio/mpeg"),
                 QStringLiteral("MPEG-1 Layer 1 audio")},
                {QStringLiteral(".mpa"), QStringLiteral("audio/x-zendrel-mpa"), QStringLiteral("audio/mpeg"),
                 QStringLiteral("MPEG audio")},
                {QStringLiteral(".rmi"), QStringLiteral("audio/x-zendrel-rmi"), QStringLiteral("audio/midi"),
                 QStringLiteral("RIFF MIDI music")},
                {QStringLiteral(".lst"), QStringLiteral("audio/x-zendrel-playlist"), QStringLiteral("text/plain"),
                 QStringLiteral("Zendrel play list")},
            }};
}

} // namespace

std::unique_ptr<TFileTypeRegistry> CreateZendrelFileTypeRegistry(const QString &executable) {
    return CreateFileTypeRegistry(zendrelClass(), std::make_unique<TDataFileBackups>(), executable);
}

bool RegisterFileTypes(TFileTypeRegistry &registry) {
    const QStringList extensions = RegisteredFileTypeExtensions();
    if (!registry.CreateClass(extensions))
        return false;
    // An extension that cannot be taken is skipped; the others go on.
    for (const QString &extension : extensions) {
        const QByteArray doing = "taking " + extension.toUtf8();
        TryOrWarn(lcAbout, doing.constData(), [&] { registry.TakeExtension(extension); });
    }
    return registry.Flush();
}

void UnregisterFileTypes(TFileTypeRegistry &registry) {
    registry.DeleteClass();
    // An extension that cannot be handed back is left as it is; the others go on.
    for (const QString &extension : RegisteredFileTypeExtensions()) {
        const QByteArray doing = "handing back " + extension.toUtf8();
        TryOrWarn(lcAbout, doing.constData(), [&] { registry.RestoreExtension(extension); });
    }
    registry.Flush();
}

bool RegisterFileTypes() {
    return RegisterFileTypes(*CreateZendrelFileTypeRegistry());
}

void UnregisterFileTypes() {
    UnregisterFileTypes(*CreateZendrelFileTypeRegistry());
}

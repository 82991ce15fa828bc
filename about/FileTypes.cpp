// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/FileTypes.h"

#include "foundation/LogCategories.h"
#include "settings/RegIniFile.h"
#include "settings/ZendrelSettings.h"

const QStringList FileTypeExtensions = {
    QStringLiteral(".mp1"), QStringLiteral(".mp2"),  QStringLiteral(".mp3"), QStringLiteral(".mpg"),
    QStringLiteral(".mpa"), QStringLiteral(".mpeg"), QStringLiteral(".avi"), QStringLiteral(".mov"),
    QStringLiteral(".qt"),  QStringLiteral(".wav"),  QStringLiteral(".mid"), QStringLiteral(".midi"),
    QStringLiteral(".rmi"), QStringLiteral(".aiff"), QStringLiteral(".aif"), QStringLiteral(".au"),
    QStringLiteral(".m3u"), QStringLiteral(".lst"),
};

namespace {

// Never a stored value: the store's values are single lines.
const QString kMissing = QStringLiteral("\n");

class TSettingsBackups final : public TFileTypeBackups {
public:
    std::optional<QString> Read(const QString &name) const override {
        const QString value = TRegIniFile().ReadString(TZendrelSettings::BackupSection, name, kMissing);
        return value == kMissing ? std::nullopt : std::optional<QString>(value);
    }
    void Write(const Values &values) override {
        QList<QPair<QString, QString>> written;
        QStringList removed;
        for (const auto &[name, value] : values) {
            if (value)
                written.append({name, *value});
            else
                removed.append(name);
        }
        TRegIniFile().WriteValues(TZendrelSettings::BackupSection, written, removed);
    }
};

TFileTypeClass zendrelClass() {
    return {QStringLiteral("Zendrel"),
            QStringLiteral("Zendrel File Types"),
            QStringLiteral("zendrel-filetypes"),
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
    return CreateFileTypeRegistry(zendrelClass(), std::make_unique<TSettingsBackups>(), executable);
}

bool RegisterFileTypes(TFileTypeRegistry &registry) {
    if (!registry.CreateClass(FileTypeExtensions))
        return false;
    // An extension that cannot be taken is skipped; the others go on.
    for (const QString &extension : FileTypeExtensions) {
        const QByteArray doing = "taking " + extension.toUtf8();
        TryOrWarn(lcAbout, doing.constData(), [&] { registry.TakeExtension(extension); });
    }
    return registry.Flush();
}

void UnregisterFileTypes(TFileTypeRegistry &registry) {
    registry.DeleteClass();
    // An extension that cannot be handed back is left as it is; the others go on.
    for (const QString &extension : FileTypeExtensions) {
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

QStringList FileTypeMimeTypes() {
    QStringList types;
    const auto registry = CreateZendrelFileTypeRegistry();
    for (const QString &extension : FileTypeExtensions) {
        for (const QString &type : registry->TypesOf(extension)) {
            if (!types.contains(type))
                types.append(type);
        }
    }
    return types;
}

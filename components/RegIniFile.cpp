#include "components/RegIniFile.h"

#include "components/IniFile.h"
#include "foundation/EZendrelError.h"

#include <QDir>

namespace {

QString configHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

TRegIniFile::TRegIniFile(QString fileName) : m_path(PathFor(fileName)) {}

QString TRegIniFile::PathFor(const QString &fileName) {
    return configHome() + QLatin1Char('/') + fileName + QStringLiteral(".conf");
}

int TRegIniFile::ParseInteger(const QString &text, int defaultValue) {
    bool ok = false;
    int value = 0;
    if (text.size() > 2 && text[0] == QLatin1Char('0') &&
        (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        // Hexadecimal text stands for the 32-bit pattern, as "0xFFFFFFFF" is -1.
        const qulonglong bits = QStringView(text).mid(2).toULongLong(&ok, 16);
        if (!ok || bits > 0xFFFFFFFFull)
            return defaultValue;
        value = static_cast<int>(static_cast<quint32>(bits));
    } else {
        value = text.toInt(&ok, 10);
        if (!ok || text.trimmed() != text)
            return defaultValue;
    }
    return value;
}

QString TRegIniFile::ReadString(const QString &section, const QString &name, const QString &defaultValue) const {
    const QString value = TIniFile::load(m_path).value(section, name);
    return value.isNull() ? defaultValue : value;
}

bool TRegIniFile::SectionExists(const QString &section) const {
    return TIniFile::load(m_path).hasSection(section);
}

void TRegIniFile::WriteString(const QString &section, const QString &name, const QString &value) const {
    WriteValues(section, {{name, value}});
}

void TRegIniFile::WriteValues(const QString &section, const QList<QPair<QString, QString>> &values,
                              const QStringList &removed) const {
    TIniFile file = TIniFile::load(m_path);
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
    if (file.save(m_path))
        return;
    if (!sectionExisted)
        throw EZendrelError(QStringLiteral("Failed to create key %1").arg(section));
    throw EZendrelError(
        QStringLiteral("Failed to set data for '%1'").arg(values.isEmpty() ? QString() : values.first().first));
}

int TRegIniFile::ReadInteger(const QString &section, const QString &name, int defaultValue) const {
    const QString value = TIniFile::load(m_path).value(section, name);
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

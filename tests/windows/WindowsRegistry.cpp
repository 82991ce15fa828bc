// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/windows/WindowsRegistry.h"

#include <QProcess>
#include <QRegularExpression>

namespace WindowsRegistry {

Result Reg(const QStringList &arguments) {
    QProcess reg;
    reg.setProcessChannelMode(QProcess::MergedChannels);
    reg.start(QStringLiteral("reg.exe"), arguments);
    Result result;
    if (!reg.waitForFinished(30000)) {
        reg.kill();
        reg.waitForFinished();
        return result;
    }
    result.exitCode = reg.exitStatus() == QProcess::NormalExit ? reg.exitCode() : -1;
    result.output = QString::fromLocal8Bit(reg.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

QString Query(const QString &key, bool recursive) {
    QStringList arguments{QStringLiteral("query"), key};
    if (recursive)
        arguments << QStringLiteral("/s");
    const Result result = Reg(arguments);
    return result.exitCode == 0 ? result.output : QString();
}

bool Exists(const QString &key) {
    return Reg({QStringLiteral("query"), key}).exitCode == 0;
}

QStringList Value(const QString &key, const QString &name) {
    const Result result = name.isEmpty() ? Reg({QStringLiteral("query"), key, QStringLiteral("/ve")})
                                         : Reg({QStringLiteral("query"), key, QStringLiteral("/v"), name});
    if (result.exitCode != 0)
        return {};
    // "    <name>    REG_SZ    <data>"; the default value shows as "(Default)" or an empty name.
    static const QRegularExpression line(QStringLiteral("^\\s+(.*?)\\s{4}(REG_\\w+)(?:\\s{4}(.*))?$"),
                                         QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(result.output); match.hasNext();) {
        const auto found = match.next();
        const QString shown = found.captured(1);
        const bool isDefault = shown.startsWith(QLatin1Char('(')) || shown.isEmpty();
        // reg shows a missing default value as one that is "(value not set)".
        if (name.isEmpty() && isDefault && found.captured(3) == QLatin1String("(value not set)"))
            return {};
        if (name.isEmpty() ? isDefault : shown.compare(name, Qt::CaseInsensitive) == 0)
            return {found.captured(2), found.captured(3)};
    }
    return {};
}

bool Delete(const QString &key) {
    return !Exists(key) || Reg({QStringLiteral("delete"), key, QStringLiteral("/f")}).exitCode == 0;
}

bool AddValue(const QString &key, const QString &name, const QString &type, const QString &data) {
    QStringList arguments{QStringLiteral("add"), key};
    if (name.isEmpty())
        arguments << QStringLiteral("/ve");
    else
        arguments << QStringLiteral("/v") << name;
    arguments << QStringLiteral("/t") << type << QStringLiteral("/d") << data << QStringLiteral("/f");
    return Reg(arguments).exitCode == 0;
}

bool AddString(const QString &key, const QString &name, const QString &data) {
    return AddValue(key, name, QStringLiteral("REG_SZ"), data);
}

} // namespace WindowsRegistry

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/DesktopTools.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace DesktopTools {

Result run(const QString &program, const QStringList &arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Result result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

bool launch(const QString &entry, const QString &file) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("gio"), {QStringLiteral("launch"), entry, file});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString xdgDefault(const QString &type) {
    return run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type}).output.trimmed();
}

QString gioDefault(const QString &type) {
    const QString output = run(QStringLiteral("gio"), {QStringLiteral("mime"), type}).output;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Default application for")))
            return line.mid(line.lastIndexOf(QLatin1String(": ")) + 2).trimmed();
    }
    return {};
}

QString gioContentType(const QString &path) {
    const QString output = run(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("-a"),
                                                       QStringLiteral("standard::content-type"), path})
                               .output;
    const QString key = QStringLiteral("standard::content-type: ");
    const qsizetype at = output.indexOf(key);
    return at < 0 ? QString() : output.mid(at + key.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool writeApplication(const QString &path, const QString &name, const QString &program) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + program.toUtf8() + " %f\n");
    return file.flush();
}

} // namespace DesktopTools

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PlayerProcess.h"

#include "tests/support/TestWorld.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

namespace PlayerProcess {

QString binary() {
    return qEnvironmentVariable("ZENDREL_BINARY");
}

QProcessEnvironment environment(const TestWorld &world, bool offscreen) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : world.environment()) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    if (offscreen)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

QProcess *start(const TestWorld &world, const QStringList &arguments, const QString &workingDirectory, QObject *parent,
                bool offscreen) {
    auto *process = new QProcess(parent);
    process->setProcessEnvironment(environment(world, offscreen));
    process->setWorkingDirectory(workingDirectory.isEmpty() ? world.files() : workingDirectory);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(binary(), arguments);
    return process;
}

QString socketPath(const TestWorld &world) {
    return world.runtimeDir() + QStringLiteral("/ZendrelCommandLineMessage");
}

bool waitUntilRunning(const TestWorld &world, QProcess *process, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (process->state() == QProcess::NotRunning)
            return false;
        // A socket left by a killed instance refuses connections; a live one takes them.
        if (!world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")).isEmpty()) {
            QLocalSocket probe;
            probe.connectToServer(socketPath(world));
            if (probe.waitForConnected(200))
                return true;
        }
        process->waitForFinished(20);
    }
    return false;
}

bool stop(QProcess *process, int timeoutMs) {
    if (process->state() == QProcess::NotRunning)
        return true;
    process->terminate();
    return process->waitForFinished(timeoutMs);
}

QStringList namedCaptions(const TestWorld &world, QProcess *player, qsizetype items, bool *rested) {
    QStringList named;
    QString last;
    if (rested)
        *rested = false;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && player->state() == QProcess::Running) {
        const QString caption = world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption"));
        if (caption != last && caption != QLatin1String("Zendrel") && !caption.isEmpty())
            named.append(caption);
        last = caption;
        if (named.size() == items && caption == QLatin1String("Zendrel")) {
            if (rested)
                *rested = true;
            break;
        }
        player->waitForFinished(50);
    }
    return named;
}

} // namespace PlayerProcess

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PrivateDesktop.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

namespace {

QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr) {
    QProcess process;
    process.start(program, arguments);
    const bool done = process.waitForFinished(10000);
    if (exitCode)
        *exitCode = done && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Polls a condition of another process (no event loop runs yet) for up to ten seconds.
template<typename Condition> bool waitFor(Condition condition) {
    const QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

std::unique_ptr<QProcess> PrivateDesktop::start(const QString &program, const QStringList &arguments) {
    auto process = std::make_unique<QProcess>();
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    if (!process->waitForStarted())
        m_why = program + QStringLiteral(" did not start");
    return process;
}

PrivateDesktop::PrivateDesktop() {
    for (const char *tool : {"Xvfb", "openbox", "trayer", "xprop", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_why = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
            return;
        }
    }
    // The server tells the display it took on a pipe of ours.
    m_server = std::make_unique<QProcess>();
    m_server->setStandardErrorFile(QProcess::nullDevice());
    m_server->start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("exec Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x1024x24")});
    QByteArray display;
    if (!m_server->waitForStarted() || !waitFor([&] {
            m_server->waitForReadyRead(50);
            display += m_server->readAllStandardOutput();
            return display.endsWith('\n') || m_server->state() != QProcess::Running;
        }) ||
        display.trimmed().isEmpty()) {
        m_why = QStringLiteral("no X server of our own");
        return;
    }
    qputenv("DISPLAY", ":" + display.trimmed());
    m_windowManager = start(QStringLiteral("openbox"), {});
    const auto managed = [] {
        int code = -1;
        const QString said =
            run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &code);
        return code == 0 && said.contains(QLatin1String("window id"));
    };
    if (!isValid() || !waitFor(managed)) {
        m_why = QStringLiteral("openbox did not take the screen");
        return;
    }
    m_tray = start(QStringLiteral("trayer"),
                   {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                    QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"),
                    QStringLiteral("100"), QStringLiteral("--height"), QStringLiteral("24")});
    const auto trayOwned = [] {
        int code = -1;
        run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("trayer")},
            &code);
        return code == 0;
    };
    if (!isValid() || !waitFor(trayOwned))
        m_why = QStringLiteral("trayer did not start");
}

PrivateDesktop::~PrivateDesktop() {
    for (auto *process : {m_tray.get(), m_windowManager.get(), m_server.get()}) {
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished();
        }
    }
}

bool PrivateDesktop::moveWindow(quintptr window, int x, int y) {
    int code = -1;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowmove"), QString::number(window), QString::number(x), QString::number(y)}, &code);
    return code == 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UrlOpener.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace {

// How long xdg-open may take to tell that nothing opens the address. Still
// running after that, it is running the program it found: on a desktop it
// does not know, xdg-open waits for that program to end.
constexpr int kAnswerWithinMs = 3000;

class TDesktopUrlOpener final : public TUrlOpener {
public:
    bool Open(const QString &address) override {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (program.isEmpty() || address.isEmpty())
            return false;
        auto process = std::make_unique<QProcess>();
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        // The text is one argument, exactly as given: no URL parsing, no shell.
        process->start(program, {address});
        if (!process->waitForStarted())
            return false;
        if (process->waitForFinished(kAnswerWithinMs))
            return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        // Still running the program it found: the application keeps it until it ends.
        QObject *owner = QCoreApplication::instance();
        if (!owner)
            return false;
        QProcess *running = process.release();
        running->setParent(owner);
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        return true;
    }
};

TDesktopUrlOpener desktopOpener;
TUrlOpener *currentOpener = nullptr;

} // namespace

TUrlOpener &UrlOpener() {
    return currentOpener ? *currentOpener : desktopOpener;
}

void SetUrlOpener(TUrlOpener *opener) {
    currentOpener = opener;
}

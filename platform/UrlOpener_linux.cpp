// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UrlOpener.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace {

// How long xdg-open may take to tell that nothing opens the address. Still
// running after that, it is running the program it found: on a desktop it
// does not know, xdg-open waits for that program to end.
constexpr int kAnswerWithinMs = 3000;

class TDesktopUrlOpener final : public TUrlOpener {
public:
    bool Open(const QString &address, std::function<void(bool)> answered) override {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        QObject *owner = QCoreApplication::instance();
        if (program.isEmpty() || address.isEmpty() || !owner)
            return false;
        // The application keeps it until it ends, however long the program it runs lives.
        auto *process = new QProcess(owner);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        // One answer at most, whichever comes first.
        auto pending = std::make_shared<std::function<void(bool)>>(std::move(answered));
        const auto tell = [pending](bool opened) {
            if (!*pending)
                return;
            const std::function<void(bool)> answer = std::move(*pending);
            *pending = nullptr;
            answer(opened);
        };
        QObject::connect(process, &QProcess::finished, process, [process, tell](int code, QProcess::ExitStatus status) {
            process->deleteLater();
            tell(status == QProcess::NormalExit && code == 0);
        });
        QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            process->deleteLater();
            tell(false);
        });
        QTimer::singleShot(kAnswerWithinMs, process, [tell] { tell(true); });
        // The text is one argument, exactly as given: no URL parsing, no shell.
        process->start(program, {address});
        return true;
    }
};

TDesktopUrlOpener desktopOpener;
} // namespace

TUrlOpener &DesktopUrlOpener() {
    return desktopOpener;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point: one player per user. The first start becomes the instance
// and loads the player module; a later start hands its command line to the
// running player and ends without a window, on Qt Core and Network alone.
#include "app/PlayerMain.h"
#include "handoff/CommandLine.h"
#include "handoff/HandOffClient.h"
#include "handoff/HandOffServer.h"
#include "platform/InstanceLock.h"
#include "platform/PlayerModule.h"
#include "settings/ZendrelSettings.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {

const QString kWindowClass = QStringLiteral("TPlayerForm");

static_assert(std::is_same_v<PlayerModule::Entry, decltype(&zendrel_player_main)>);

int runLaterStart(int argc, char **argv) {
    SetCommandLineFromArguments(argc, argv);
    // Without arguments too: the running player then comes forward.
    QCoreApplication app(argc, argv);
    const auto readCaption = [] { return TZendrelSettings().Caption(); };
    const HandOffText handOff = CommandLineHandOffText();
    const auto outcome = HandOffClient::Send(HandOffServer::DefaultSocketPath(), kWindowClass, readCaption,
                                             handOff.text, handOff.exactPath);
    if (outcome != HandOffClient::Outcome::Opened)
        std::fprintf(stderr, "zendrel: %s\n", HandOffClient::Describe(outcome));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    InstanceLock lock(QStringLiteral("ZendrelOrvanta"));
    switch (lock.tryAcquire()) {
    case InstanceLock::Result::Acquired:
        break;
    case InstanceLock::Result::HeldByOther:
        return runLaterStart(argc, argv);
    case InstanceLock::Result::Failed:
        // Neither instance nor later start could work: say so rather than end in silence.
        std::fprintf(stderr, "zendrel: cannot take the instance lock %s: %s\n", qPrintable(lock.path()),
                     qPrintable(lock.errorString()));
        return EXIT_FAILURE;
    }

    // Next to the program in the build tree; in its own folder under the library folder when installed.
    PlayerModule player;
    if (!player.load(QStringLiteral(ZENDREL_PLAYER_MODULE),
                     {QStringLiteral("."), QStringLiteral(ZENDREL_PLAYER_MODULE_INSTALLED_DIR)}, kPlayerEntryName)) {
        std::fprintf(stderr, "zendrel: cannot load the player: %s\n", qPrintable(player.error()));
        return EXIT_FAILURE;
    }
    const int result = player.entry()(argc, argv);
    lock.release();
    return result;
}

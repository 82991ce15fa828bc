// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point: one player per user. The first start becomes the instance
// and loads the player module; a later start hands its command line to the
// running player and ends without a window, on Qt Core and Network alone.
#include "app/PlayerMain.h"
#include "handoff/CommandLine.h"
#include "handoff/HandOffClient.h"
#include "handoff/HandOffServer.h"
#include "platform/HeapMemory.h"
#include "platform/HomeDir.h"
#include "platform/InstanceLock.h"
#include "platform/PlayerModule.h"
#include "platform/RuntimeDir.h"
#include "settings/ZendrelSettings.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {

const QString kWindowClass = QStringLiteral("TPlayerForm");

static_assert(std::is_same_v<PlayerModule::Entry, decltype(&zendrel_player_main)>);

// Both starts take the same amount of arguments: what a later start could not hand over, a first start refuses too.
bool argumentsFit() {
    const HandOffText handOff = CommandLineHandOffText();
    return HandOffProtocol::encode({kWindowClass, QString(), handOff.text, handOff.exactPath}).size() <=
           HandOffProtocol::kMaxRequestBytes - 4096; // room for the caption
}

int runLaterStart(char **argv) {
    // Only the program's name: every argument is a path, never an option of the toolkit's.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    // Without arguments too: the running player then comes forward.
    const auto readCaption = [] { return TZendrelSettings().Caption(); };
    const HandOffText handOff = CommandLineHandOffText();
    const auto outcome = HandOffClient::Send(HandOffServer::DefaultSocketPath(), kWindowClass, readCaption,
                                             handOff.text, handOff.exactPath);
    if (outcome == HandOffClient::Outcome::Opened)
        return 0;
    // A file manager or a script must be able to tell that the files did not arrive.
    std::fprintf(stderr, "zendrel: %s\n", HandOffClient::Describe(outcome));
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char **argv) {
    LimitHeapArenas(); // the heap fixes its arena count at its first thread: before anything starts one
    // Before anything else can create or change the runtime folder: every start decides from the same facts.
    PinHomeDir();
    PinRuntimeDir();
    SetCommandLineFromArguments(argc, argv);
    if (!argumentsFit()) {
        std::fprintf(stderr, "zendrel: the arguments are over %d MiB; nothing was opened\n",
                     int(HandOffProtocol::kMaxRequestBytes >> 20));
        return EXIT_FAILURE;
    }
    InstanceLock lock(QStringLiteral("ZendrelOrvanta"));
    switch (lock.tryAcquire()) {
    case InstanceLock::Result::Acquired:
        break;
    case InstanceLock::Result::HeldByOther:
        return runLaterStart(argv);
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

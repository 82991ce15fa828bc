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

// A URL the player refuses is said here, whichever start this is; the player says it too.
bool sayRefusedArguments() {
    const QList<RefusedArgument> refused = RefusedArguments(CommandLinePath);
    for (const RefusedArgument &one : refused)
        std::fprintf(stderr, "zendrel: cannot open \"%s\": %s\n", qUtf8Printable(one.argument),
                     qUtf8Printable(one.reason));
    return !refused.isEmpty();
}

// Where this process shows its windows, as a later start tells it: the Wayland or X display it was started on.
QByteArray displayNote() {
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray x11 = qgetenv("DISPLAY");
    return !wayland.isEmpty() ? "Wayland display " + wayland
           : !x11.isEmpty()   ? "X display " + x11
                              : QByteArray("no display");
}

int runLaterStart(char **argv, bool refused, const QByteArray &holderDisplay) {
    // Only the program's name: every argument is a path, never an option of the toolkit's.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    // Without arguments too: the running player then comes forward.
    const auto readCaption = [] { return TZendrelSettings().Caption(); };
    const HandOffText handOff = CommandLineHandOffText();
    const auto outcome = HandOffClient::Send(HandOffServer::DefaultSocketPath(), kWindowClass, readCaption,
                                             handOff.text, handOff.exactPath);
    if (outcome == HandOffClient::Outcome::Opened) {
        // One player per user: started from another display (its own session bus too), the
        // paths still went to the running player, whose windows are on its display, not here.
        if (!holderDisplay.isEmpty() && holderDisplay != displayNote())
            std::fprintf(stderr, "zendrel: handed over to the player already running for this user, on %s\n",
                         holderDisplay.constData());
        return refused ? EXIT_FAILURE : 0;
    }
    // A file manager or a script must be able to tell that the files did not arrive.
    std::fprintf(stderr, "zendrel: %s\n", HandOffClient::Describe(outcome));
    return EXIT_FAILURE;
}

// Plain text for a terminal; the keys are those the player window and its editor answer.
const char *const kUsage =
    QT_TRANSLATE_NOOP("Launcher", "Usage: zendrel [path...]\n"
                                  "       zendrel --help | --version\n"
                                  "\n"
                                  "Plays audio and video files, folders and play lists (.m3u, .m3u8, .lst) and\n"
                                  "streams by URL. Only one player runs per user: a later start hands its paths\n"
                                  "to the running player and ends.\n"
                                  "\n"
                                  "Every argument is a path, also one that begins with a dash; only a lone\n"
                                  "--help or --version is an option. A file of that name opens as ./--help,\n"
                                  "or after --.\n"
                                  "\n"
                                  "Keys in the player window:\n"
                                  "  O  open file          P  play/pause          E  edit the play list\n"
                                  "  < or ,  previous      > or .  next           A  about\n"
                                  "  H  hide to the tray   M  minimise            F11  full screen\n"
                                  "  Left/Right  seek 5 s  Up/Down  volume        Shift+F10  the picture's menu\n"
                                  "  Alt+Down or F4  a toolbar button's menu\n"
                                  "\n"
                                  "See zendrel(1) for the files it writes.\n");

// Next to the program in the build tree; in its own folder under the library folder when installed.
int runPlayerModule(int argc, char **argv) {
    PlayerModule player;
    if (!player.load(QStringLiteral(ZENDREL_PLAYER_MODULE),
                     {QStringLiteral("."), QStringLiteral(ZENDREL_PLAYER_MODULE_INSTALLED_DIR)}, kPlayerEntryName)) {
        std::fprintf(stderr, "zendrel: cannot load the player: %s\n", qPrintable(player.error()));
        return EXIT_FAILURE;
    }
    return player.entry()(argc, argv);
}

} // namespace

int main(int argc, char **argv) {
    LimitHeapArenas(); // the heap fixes its arena count at its first thread: before anything starts one
    // Answered here, before any lock, display or running player is reached.
    switch (RequestFromArguments(argc, argv)) {
    case CommandLineRequest::Help:
        std::fputs(QCoreApplication::translate("Launcher", kUsage).toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : EXIT_FAILURE;
    case CommandLineRequest::Version:
        std::printf("zendrel %s.%d\n", ZENDREL_VERSION_TEXT, ZENDREL_BUILD_NUMBER);
        return std::fflush(stdout) == 0 ? 0 : EXIT_FAILURE;
    case CommandLineRequest::Open:
        break;
    }
    // Before anything else can create or change the runtime folder: every start decides from the same facts.
    PinHomeDir();
    PinRuntimeDir();
    // The uninstaller's call needs no instance: it runs beside a player, or without one.
    if (argc == 2 && qstrcmp(argv[1], kUnregisterFileTypesArgument) == 0)
        return runPlayerModule(argc, argv);
    SetCommandLineFromArguments(argc, argv);
    if (!argumentsFit()) {
        std::fprintf(stderr, "zendrel: the arguments are over %d MiB; nothing was opened\n",
                     int(HandOffProtocol::kMaxRequestBytes >> 20));
        return EXIT_FAILURE;
    }
    const bool refused = sayRefusedArguments();
    InstanceLock lock(QStringLiteral("ZendrelOrvanta"));
    switch (lock.tryAcquire()) {
    case InstanceLock::Result::Acquired:
        if (!lock.setHolderNote(displayNote()))
            std::fprintf(stderr, "zendrel: cannot note the display in %s: %s\n", qPrintable(lock.path()),
                         qPrintable(lock.errorString()));
        break;
    case InstanceLock::Result::HeldByOther:
        return runLaterStart(argv, refused, lock.holderNote().trimmed());
    case InstanceLock::Result::Failed:
        // Neither instance nor later start could work: say so rather than end in silence.
        std::fprintf(stderr, "zendrel: cannot take the instance lock %s: %s\n", qPrintable(lock.path()),
                     qPrintable(lock.errorString()));
        return EXIT_FAILURE;
    }

    const int result = runPlayerModule(argc, argv);
    lock.release();
    return result;
}

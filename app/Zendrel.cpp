// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point: one player per user. The first start becomes the instance
// and loads the player module; a later start hands its command line to the
// running player and ends without a window, on Qt Core and Network alone.
#include "app/PlayerMain.h"
#include "foundation/TranslationLoader.h"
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
#include <optional>
#include <type_traits>

namespace {

const QString kWindowClass = QStringLiteral("TPlayerForm");

// What the launcher tells the user, in the user's language, as one line on stderr.
void say(const QString &text) {
    std::fprintf(stderr, "zendrel: %s\n", text.toLocal8Bit().constData());
}

QString launcherText(const char *source) {
    return QCoreApplication::translate("Launcher", source);
}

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
        say(launcherText(QT_TRANSLATE_NOOP("Launcher", "cannot open \"%1\": %2")).arg(one.argument, one.reason));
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

int runLaterStart(bool refused, const QByteArray &holderDisplay) {
    // Without arguments too: the running player then comes forward.
    const auto readCaption = [] { return TZendrelSettings().Caption(); };
    const HandOffText handOff = CommandLineHandOffText();
    const auto outcome = HandOffClient::Send(HandOffServer::DefaultSocketPath(), kWindowClass, readCaption,
                                             handOff.text, handOff.exactPath);
    if (outcome == HandOffClient::Outcome::Opened) {
        // One player per user: started from another display (its own session bus too), the
        // paths still went to the running player, whose windows are on its display, not here.
        if (!holderDisplay.isEmpty() && holderDisplay != displayNote())
            say(launcherText(
                    QT_TRANSLATE_NOOP("Launcher", "handed over to the player already running for this user, on %1"))
                    .arg(QString::fromLocal8Bit(holderDisplay)));
        return refused ? EXIT_FAILURE : 0;
    }
    // A file manager or a script must be able to tell that the files did not arrive.
    say(QCoreApplication::translate("HandOffClient", HandOffClient::Describe(outcome)));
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
        say(launcherText(QT_TRANSLATE_NOOP("Launcher", "cannot load the player: %1")).arg(player.error()));
        return EXIT_FAILURE;
    }
    return player.entry()(argc, argv);
}

} // namespace

int main(int argc, char **argv) {
    LimitHeapArenas(); // the heap fixes its arena count at its first thread: before anything starts one
    // Only the program's name: every argument is a path, never an option of the toolkit's. The
    // launcher's own, for its messages in the user's language; a first start ends it before the
    // player makes the player's.
    int qtArgc = 1;
    std::optional<QCoreApplication> app(std::in_place, qtArgc, argv);
    // Ours alone: the launcher shows no dialog of Qt's, and every later start reads its catalogue.
    TranslationLoader::install(*app, QLocale::system(), TranslationLoader::Toolkit::Left);
    // Answered here, before any lock, display or running player is reached.
    switch (RequestFromArguments(argc, argv)) {
    case CommandLineRequest::Help:
        std::fputs(launcherText(kUsage).toLocal8Bit().constData(), stdout);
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
    if (argc == 2 && qstrcmp(argv[1], kUnregisterFileTypesArgument) == 0) {
        app.reset();
        return runPlayerModule(argc, argv);
    }
    SetCommandLineFromArguments(argc, argv);
    if (!argumentsFit()) {
        say(launcherText(QT_TRANSLATE_NOOP("Launcher", "the arguments are over %1 MiB; nothing was opened"))
                .arg(int(HandOffProtocol::kMaxRequestBytes >> 20)));
        return EXIT_FAILURE;
    }
    const bool refused = sayRefusedArguments();
    InstanceLock lock(QStringLiteral("ZendrelOrvanta"));
    switch (lock.tryAcquire()) {
    case InstanceLock::Result::Acquired:
        if (!lock.setHolderNote(displayNote()))
            say(launcherText(QT_TRANSLATE_NOOP("Launcher", "cannot note the display in %1: %2"))
                    .arg(lock.path(), lock.errorString()));
        break;
    case InstanceLock::Result::HeldByOther:
        return runLaterStart(refused, lock.holderNote().trimmed());
    case InstanceLock::Result::Failed:
        // Neither instance nor later start could work: say so rather than end in silence.
        say(launcherText(QT_TRANSLATE_NOOP("Launcher", "cannot take the instance lock %1: %2"))
                .arg(lock.path(), lock.errorString()));
        return EXIT_FAILURE;
    }

    app.reset(); // the player makes an application object of its own
    const int result = runPlayerModule(argc, argv);
    lock.release();
    return result;
}

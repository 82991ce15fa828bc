// The first instance: the player's windows, and the running side of the hand-off.
#include "app/PlayerMain.h"

#include "about/frmAbout.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/HandOffServer.h"
#include "components/WindowMessages.h"
#include "platform/TerminationSignals.h"
#include "player/ZendrelForm.h"
#include "playlist/frmPLEditor.h"

#include <QApplication>
#include <clocale>
#include <cstdio>

namespace {

// The running side of the hand-off: act only for our window's class and caption.
HandOffProtocol::Reply deliverHandOff(const HandOffRequest &request) {
    if (!PlayerForm || request.windowClass != QLatin1String(PlayerForm->metaObject()->className()) ||
        request.caption != PlayerForm->Caption())
        return HandOffProtocol::Reply::Mismatch;
    if (request.text.isEmpty()) {
        // A start without files (the menu entry, a dock icon) asks for the player itself.
        PlayerForm->BringToFront();
        return HandOffProtocol::Reply::Opened;
    }
    const quint16 atom = GlobalAddAtom(request.text);
    if (atom == 0)
        return HandOffProtocol::Reply::Refused;
    PlayerForm->Perform(CommandLineMessage, atom, request.exactPath ? kHandOffExactPath : 0);
    return HandOffProtocol::Reply::Opened;
}

int runFirstInstance(int argc, char **argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // libmpv needs it, after the application object
    TApplication application;
    try {
        application.SetTitle(QStringLiteral("Zendrel"));
        TerminationSignals signalsToExit;
        QObject::connect(&signalsToExit, &TerminationSignals::terminationRequested, &application,
                         [&application] { application.Terminate(); });
        HandOffServer server(deliverHandOff);
        if (!server.listen(HandOffServer::DefaultSocketPath()))
            std::fprintf(stderr, "zendrel: cannot listen for later starts\n");
        TPlayerForm player;
        TformPLEditor editor(&player);
        TAboutForm about;
        application.Run();
    } catch (const EZendrelError &error) {
        application.ShowException(error.message());
    }
    return 0;
}

} // namespace

int zendrel_player_main(int argc, char **argv) {
    // The module's globals are its own, not the launcher's.
    SetCommandLineFromArguments(argc, argv);
    CommandLineMessage = RegisterWindowMessage(QStringLiteral("ZendrelCommandLineMessage"));
    return runFirstInstance(argc, argv);
}

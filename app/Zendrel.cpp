// The entry point: one player per user. The first start becomes the
// instance; a later start hands its command line to the running player and
// ends without a window.
#include "about/frmAbout.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/HandOffClient.h"
#include "app/HandOffServer.h"
#include "components/RegIniFile.h"
#include "components/WindowMessages.h"
#include "platform/InstanceLock.h"
#include "platform/TerminationSignals.h"
#include "player/ZendrelForm.h"
#include "playlist/frmPLEditor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <clocale>
#include <cstdio>

namespace {

const QString kWindowClass = QStringLiteral("TPlayerForm");

// The running side of the hand-off: act only for our window's class and caption.
HandOffProtocol::Reply deliverHandOff(const HandOffRequest &request) {
    if (!PlayerForm || request.windowClass != QLatin1String(PlayerForm->metaObject()->className()) ||
        request.caption != PlayerForm->windowTitle())
        return HandOffProtocol::Reply::Mismatch;
    if (request.text.isEmpty())
        return HandOffProtocol::Reply::Opened;
    const quint16 atom = GlobalAddAtom(request.text);
    if (atom == 0)
        return HandOffProtocol::Reply::Refused;
    PlayerForm->Perform(CommandLineMessage, atom, request.exactPath ? kHandOffExactPath : 0);
    return HandOffProtocol::Reply::Opened;
}

int runLaterStart(int argc, char **argv) {
    if (CommandLine.isEmpty())
        return 0;
    QCoreApplication app(argc, argv);
    const auto readCaption = [] {
        return TRegIniFile().ReadString(QStringLiteral("Zendrel"), QStringLiteral("Caption"),
                                        QStringLiteral("Zendrel"));
    };
    const bool exact = !CommandLinePath.isEmpty();
    const auto outcome = HandOffClient::Send(HandOffServer::DefaultSocketPath(), kWindowClass, readCaption,
                                             exact ? CommandLinePath : CommandLine, exact);
    if (outcome != HandOffClient::Outcome::Opened)
        std::fprintf(stderr, "zendrel: %s\n", HandOffClient::Describe(outcome));
    return 0;
}

int runFirstInstance(int argc, char **argv) {
    // The picture moves between the window and full screen without losing its GL context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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

int main(int argc, char **argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    const QString workingDirectory = QDir::currentPath();
    CommandLine = BuildCommandLine(arguments, workingDirectory);
    CommandLinePath = ExactPathArgument(arguments, workingDirectory);
    CommandLineMessage = RegisterWindowMessage(QStringLiteral("ZendrelCommandLineMessage"));

    InstanceLock lock(QStringLiteral("ZendrelOrvanta"));
    if (!lock.tryAcquire())
        return runLaterStart(argc, argv);
    const int result = runFirstInstance(argc, argv);
    lock.release();
    return result;
}

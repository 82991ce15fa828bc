// SPDX-License-Identifier: GPL-3.0-or-later
// The first instance: the player's windows, and the running side of the hand-off.
#include "app/PlayerMain.h"

#include "about/FileTypes.h"
#include "about/frmAbout.h"
#include "components/WindowMessages.h"
#include "engine/ActiveMovie.h"
#include "foundation/Application.h"
#include "foundation/TranslationLoader.h"
#include "handoff/CommandLine.h"
#include "handoff/HandOffServer.h"
#ifndef Q_OS_WIN
#include "mpris/MprisService.h"
#endif
#include "platform/PathBytes.h"
#include "platform/TerminationSignals.h"
#include "player/ZendrelForm.h"
#include "playlist/frmPLEditor.h"
#include "settings/ZendrelSettings.h"

#include <QApplication>
#include <QThreadPool>
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

// A caption that the store could not take must not lose a later start's file:
// the caption the store now holds is the one a later start reads and sends.
bool isOurCaption(const QString &caption) {
    if (caption == PlayerForm->Caption())
        return true;
    bool stored = false;
    TryOrWarn(lcApp, "reading the stored caption", [&] { stored = caption == TZendrelSettings().Caption(); });
    return stored;
}

} // namespace

// The running side of the hand-off: act only for our window's class and caption.
HandOffProtocol::Reply acceptHandOff(const HandOffRequest &request) {
    if (!PlayerForm || request.windowClass != QLatin1String(PlayerForm->metaObject()->className()) ||
        !isOurCaption(request.caption))
        return HandOffProtocol::Reply::Mismatch;
    return HandOffProtocol::Reply::Opened;
}

// Runs from the event loop, after the sender has its answer.
void deliverHandOff(const HandOffRequest &request) {
    if (!PlayerForm)
        return;
    if (request.text.isEmpty()) {
        // A start without files (the menu entry, a dock icon) asks for the player itself.
        PlayerForm->BringToFront();
        return;
    }
    PlayerForm->SendHandOff(request.text, request.exactPath);
}

namespace {

// Requests that were taken but will not be opened now: said, so no file vanishes without a word.
void namePendingRequests(const HandOffServer &server) {
    const QList<HandOffRequest> pending = server.pendingRequests();
    if (pending.isEmpty())
        return;
    std::fprintf(stderr, "zendrel: ending with %d accepted request(s) not opened:\n", int(pending.size()));
    constexpr qsizetype kNamed = 10;
    for (qsizetype i = 0; i < qMin(pending.size(), kNamed); ++i) {
        const HandOffRequest &request = pending[i];
        const QStringList paths = request.exactPath ? SplitExactPaths(request.text) : QStringList{request.text};
        QByteArray line = PathToBytes(paths.first());
        if (paths.size() > 1)
            line += " (and " + QByteArray::number(paths.size() - 1) + " more)";
        std::fprintf(stderr, "zendrel:   %s\n", line.constData());
    }
    if (pending.size() > kNamed)
        std::fprintf(stderr, "zendrel:   ... and %d more\n", int(pending.size() - kNamed));
}

int runFirstInstance(char **argv) {
    TActiveMovie::PrepareApplication();
    // Only the program's name: every argument is a path, never an option of the toolkit's.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // Qt's raster painting fills large areas on the global pool, whose idle threads
    // stay 30 s: a stopped player keeps none after 2 s. Four ticks of the status
    // light at least, so a window that repaints on the tick keeps its threads.
    QThreadPool::globalInstance()->setExpiryTimeout(2000);
    // The name a desktop shows for the program (the tray item's title), not the file's "zendrel".
    // Only the name: a display name would be added to every window's title.
    QCoreApplication::setApplicationName(ProductCaption);
    std::setlocale(LC_NUMERIC, "C"); // libmpv needs it, after the application object
    TranslationLoader::install(app);
    TApplication application;
    // Settings are written off the GUI thread; every way out ends here, and what waits is written then.
    const TRegIniFile::WriteBehindScope writeBehind([&application](const QString &message) {
        if (QThread::currentThread() == application.thread())
            application.ReportStoreFailure(message);
        else
            QMetaObject::invokeMethod(&application,
                                      [&application, message] { application.ReportStoreFailure(message); });
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [] { TRegIniFile::FlushWrites(); });
    return application.RunProgram([&application] {
        application.SetTitle(QStringLiteral("Zendrel"));
        TerminationSignals signalsToExit;
        QObject::connect(&signalsToExit, &TerminationSignals::terminationRequested, &application,
                         [&application] { application.Terminate(); });
        HandOffServer server(acceptHandOff, deliverHandOff);
        if (!server.listen(HandOffServer::DefaultSocketPath()))
            std::fprintf(stderr, "zendrel: cannot listen for later starts: %s\n", qPrintable(server.errorString()));
        TPlayerForm player;
#ifndef Q_OS_WIN
        // On the session bus for media keys and desktop widgets; without a bus it stays off.
        TMprisService mpris(&player);
#endif
        TformPLEditor editor(&player);
        TAboutForm about;
        application.Run();
        namePendingRequests(server);
    });
}

int unregisterFileTypes(char **argv) {
    int qtArgc = 1;
    QCoreApplication application(qtArgc, argv);
    try {
        UnregisterFileTypes();
        TZendrelSettings().SetFileTypesAreRegistered(false);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "zendrel: cannot give back the file types: %s\n", error.what());
        return EXIT_FAILURE;
    }
}

} // namespace

int zendrel_player_main(int argc, char **argv) {
    if (argc == 2 && qstrcmp(argv[1], kUnregisterFileTypesArgument) == 0)
        return unregisterFileTypes(argv);
    // The module's globals are its own, not the launcher's.
    SetCommandLineFromArguments(argc, argv);
    CommandLineMessage = RegisterWindowMessage(QStringLiteral("ZendrelCommandLineMessage"));
    return runFirstInstance(argv);
}

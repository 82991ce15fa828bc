// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/MRUManager.h"
#include "components/WindowMessages.h"
#include "foundation/EZendrelError.h"
#include "handoff/CommandLine.h"
#include "platform/PathBytes.h"
#include "player/FileNameList.h"
#include "playlist/frmPLEditor.h"
#include "settings/RegIniFile.h"
#include "tests/support/DropEvents.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PlayerFixture.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QUdpSocket>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString stored(PlayerFixture &f, const char *name) {
    return f.world->storedValue(QStringLiteral("Zendrel"), QString::fromLatin1(name));
}

// An HTTP server on 127.0.0.1 that answers as a broken or hostile one would,
// by the path asked for; anything else is not found.
class HostileHttpServer {
public:
    // "/to-socket" sends the client to a raw socket on `socketPort` that would listen.
    explicit HostileHttpServer(quint16 socketPort) : m_socketPort(socketPort) {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }
    bool isListening() const { return m_server.isListening(); }
    QString url(const QString &path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    QList<QByteArray> requests() const { return m_requests; }

private:
    void answer(QTcpSocket *socket) {
        if (socket->property("asked").toBool() || !socket->canReadLine())
            return;
        socket->setProperty("asked", true);
        const QByteArray path = socket->readLine().split(' ').value(1);
        m_requests.append(path);
        QByteArray head;
        if (path.startsWith("/loop/"))
            head = "302 Found\r\nLocation: /loop/" + QByteArray::number(path.mid(6).toInt() + 1);
        else if (path == "/to-socket")
            head = "302 Found\r\nLocation: tcp://127.0.0.1:" + QByteArray::number(m_socketPort) + "?listen=1";
        else if (path == "/forbidden")
            head = "403 Forbidden";
        else if (path == "/broken")
            head = "500 Internal Server Error";
        else if (path == "/silent")
            return; // holds the connection and says nothing
        else
            head = "404 Not Found";
        socket->write("HTTP/1.1 " + head + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    quint16 m_socketPort;
    QList<QByteArray> m_requests;
};

} // namespace

class TestOpening : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openDialogRoad();
    void cancelledDialogChangesNothing();
    void openDialogTakesSeveralInTheOrderChosen();
    void streamPlaysAsItStands_data();
    void streamPlaysAsItStands();
    void streamThatFailsSaysWhyInThePanel_data();
    void streamThatFailsSaysWhyInThePanel();
    void openUrlOffersTheClipboardAndRefusesOtherText();
    void refusedUrlOnEveryRoad_data();
    void refusedUrlOnEveryRoad();
    void dialogInAFolderThatIsNotUtf8();
    void openDialogSelectsSeveralByControlClick();
    void dialogNameThatIsNotUtf8();
    void recentEntryReopensAndMovesToTop();
    void dropPlaysAsList_data();
    void dropPlaysAsList();
    void severalHandedOffPathsPlayAsOneList();
    void folderOpensItsMediaInNaturalOrder();
    void folderWithoutMediaReachesTheControlsError_data();
    void folderWithoutMediaReachesTheControlsError();
    void bringToFrontShowsHiddenOrMinimised();
    void handOffMessageOpensQuotedPath();
    void upperCaseExtensionIsAList();
    void missingMediaFileIsRecordedNotOpened();
    void unreadableListReportsAndKeepsState();
    void unreadableListAmongOthersIsLeftOut_data();
    void unreadableListAmongOthersIsLeftOut();
    void nestedListPlaysInOrder();
    void selectingRowFromCodeRunsNothing();
    void fileNameListLeavesTheKeysAlone();
    void fileNameListCutsLongNamesAndShowsThePath();
    void fileNameListDropDownScrolls();
    void folderTakesDiscAndBroadcastFiles();
    void openDialogShowsEachLabelOnceAndFilters_data();
    void openDialogShowsEachLabelOnceAndFilters();
};

void TestOpening::openDialogRoad() {
    PlayerFixture f;
    const QString wav = f.makeItems(1).first();
    TRegIniFile().WriteString(QStringLiteral("Zendrel"), QStringLiteral("OpenDir"), f.world->root() + QLatin1Char('/'));
    f.dialogs->openAnswers.enqueue({wav});
    f.form->ToolbarButton971Click();
    const TFileRequest request = f.dialogs->openRequests.first();
    QCOMPARE(request.title, QStringLiteral("Open File"));
    QCOMPARE(request.directory, f.world->root() + QLatin1Char('/'));
    QCOMPARE(request.selectedFilter, 0);
    QCOMPARE(request.filters.size(), 8);
    QCOMPARE(request.filters[0].description, QStringLiteral("All Active Movie and play list files"));
    QCOMPARE(request.filters[7].masks, QStringLiteral("*"));
    QCOMPARE(f.rows(), QStringList{QStringLiteral("a.wav")});
    QCOMPARE(stored(f, "OpenDir"), f.world->files() + QLatin1Char('/'));
    QCOMPARE(stored(f, "Recent0"), wav);
    QTRY_VERIFY(f.form->Playback().mediaOpen());
}

// The dialog gives a name that is not UTF-8 with U+FFFD in it; the file's own bytes are opened.
void TestOpening::dialogNameThatIsNotUtf8() {
    PlayerFixture f;
    const QString wav = TestMedia::makeWav(f.world->files() + QStringLiteral("/item.wav"), 0.3);
    const QByteArray raw = QFile::encodeName(f.world->files()) + "/caf\xe9.wav";
    QVERIFY(::rename(QFile::encodeName(wav).constData(), raw.constData()) == 0);
    f.dialogs->openAnswers.enqueue({QString::fromUtf8(raw)});
    f.form->ToolbarButton971Click();
    QCOMPARE(f.part<TMRUManager>("MRUManager")->Strings().first(), PathFromBytes(raw));
    QCOMPARE(f.rows(), QStringList{QStringLiteral("caf\uFFFD.wav")});
    QTRY_COMPARE(f.movie()->FileName(), PathFromBytes(raw));
    QTRY_VERIFY(f.form->Playback().mediaOpen());
}

void TestOpening::cancelledDialogChangesNothing() {
    PlayerFixture f;
    f.form->ToolbarButton971Click(); // no answer scripted: cancelled
    QCOMPARE(f.dialogs->openRequests.size(), 1);
    QVERIFY(stored(f, "OpenDir").isEmpty());
    QVERIFY(stored(f, "Recent0").isEmpty());
    QVERIFY(f.rows().isEmpty());
}

void TestOpening::openDialogTakesSeveralInTheOrderChosen() {
    PlayerFixture f;
    const QStringList items = f.makeItems(3); // a, b, c
    f.dialogs->openAnswers.enqueue({items[2], items[0], items[1]});
    f.form->ToolbarButton971Click();
    QVERIFY(f.dialogs->openRequests.first().multiSelect);
    QCOMPARE(f.rows(), (QStringList{"c.wav", "a.wav", "b.wav"}));
    QCOMPARE(f.form->PlayList().Items(), (QStringList{items[2], items[0], items[1]}));
    QCOMPARE(f.part<TMRUManager>("MRUManager")->Strings(), (QStringList{items[1], items[0], items[2]}));
    QCOMPARE(stored(f, "OpenDir"), f.world->files() + QLatin1Char('/'));
}

// Qt's own dialog, asked as the player asks: a Control-click adds to the
// selection instead of replacing it, and the files come back in the order picked.
void TestOpening::openDialogSelectsSeveralByControlClick() {
    PlayerFixture f;
    const QStringList items = f.makeItems(3);
    f.form->ToolbarButton971Click(); // cancelled: only the request is wanted
    TFileRequest request = f.dialogs->openRequests.first();
    request.directory = f.world->files();
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *view = dialog ? dialog->findChild<QListView *>(QStringLiteral("listView")) : nullptr;
        if (!view)
            return;
        QAbstractItemModel *model = view->model();
        const auto indexOf = [&](const QString &name) {
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                const QModelIndex index = model->index(r, 0, view->rootIndex());
                if (index.data().toString() == name)
                    return index;
            }
            return QModelIndex();
        };
        QDeadlineTimer deadline(5000);
        while ((!indexOf("c.wav").isValid() || !indexOf("a.wav").isValid()) && !deadline.hasExpired())
            QTest::qWait(20);
        for (const auto &[name, modifier] : {std::pair{"c.wav", Qt::NoModifier}, {"a.wav", Qt::ControlModifier}}) {
            const QModelIndex index = indexOf(QLatin1String(name));
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifier, view->visualRect(index).center());
        }
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, reached virtually
    });
    QCOMPARE(TQtDialogs().getOpenFileNames(nullptr, request), (QStringList{items[2], items[0]}));
}

void TestOpening::streamPlaysAsItStands_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("opened") << "open";
    QTest::newRow("handed off") << "hand-off";
    QTest::newRow("dropped") << "drop";
    QTest::newRow("a line of a play list") << "list";
    QTest::newRow("Open URL") << "dialog";
}

// A local server's clip by each road: the engine gets the URL exactly, the
// window names it by its last path part, the recent list keeps the URL.
void TestOpening::streamPlaysAsItStands() {
    QFETCH(QString, road);
    PlayerFixture f({true, false}, false); // timed: it still plays while the caption is read
    TestMedia::makeWav(f.world->files() + QStringLiteral("/a b.wav"), 20);
    LocalHttpServer server(f.world->files());
    QVERIFY2(server.isRunning(), "python3 -m http.server did not start");
    const QString url = server.url(QStringLiteral("a%20b.wav?x=1"));
    if (road == QLatin1String("open")) {
        f.form->OpenPath(url);
    } else if (road == QLatin1String("hand-off")) {
        f.form->Perform(CommandLineMessage, GlobalAddAtom(url), kHandOffExactPath);
    } else if (road == QLatin1String("drop")) {
        QVERIFY(DropFilesOn(f.form.get(), {url}));
    } else if (road == QLatin1String("list")) {
        f.form->OpenPath(f.makeList(QStringLiteral("streams.m3u"), {url, QStringLiteral("missing.wav")}));
    } else {
        f.dialogs->textAnswers.enqueue(QStringLiteral("  ") + url + QStringLiteral(" "));
        f.part<QMenu>("MRUPopup")->actions().first()->trigger();
        QCOMPARE(f.dialogs->textRequests.size(), 1);
        QCOMPARE(f.dialogs->textRequests.first().title, QStringLiteral("Open URL"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(f.form->Playback().mediaOpen(), 10000);
    QCOMPARE(f.movie()->FileName(), url);
    QCOMPARE(f.movie()->EnginePath(), url);
    QTRY_VERIFY(server.requests().contains(QStringLiteral("GET /a%20b.wav?x=1 HTTP/1.1")));
    QCOMPARE(f.rows(), QStringList{"a b.wav"});
    QTRY_COMPARE(f.form->Caption(), QStringLiteral("a b.wav - Zendrel"));
    QCOMPARE(f.part<TMRUManager>("MRUManager")->Strings().first(),
             road == QLatin1String("list") ? f.world->files() + QStringLiteral("/streams.m3u") : url);
    // The window goes while it plays: the application's title must not name it for the next case.
    Application->SetTitle(ProductCaption);
}

void TestOpening::streamThatFailsSaysWhyInThePanel_data() {
    QTest::addColumn<QString>("url"); // %h: the hostile server; %p: a port nobody listens on
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing on the server") << "%h/nothing.wav"
                                           << "not found on the server";
    QTest::newRow("forbidden") << "%h/forbidden"
                               << "access denied by the server (error 403)";
    QTest::newRow("server error") << "%h/broken"
                                  << "the server failed (error 500)";
    QTest::newRow("redirects without end") << "%h/loop/0"
                                           << "too many redirects";
    QTest::newRow("redirected to a socket that would listen") << "%h/to-socket"
                                                              << "redirected to an address that is not played";
    QTest::newRow("nobody listens") << "http://127.0.0.1:%p/clip.wav"
                                    << "the server refused the connection";
    QTest::newRow("takes the connection, never answers") << "%h/silent"
                                                         << "the server did not answer";
    // Options in a URL of a streamed scheme never make the engine a server.
    QTest::newRow("http asked to listen") << "http://127.0.0.1:%p/a.wav?listen=1"
                                          << "the server refused the connection";
    QTest::newRow("rtsp asked to listen") << "rtsp://127.0.0.1:%p/live?listen&rtsp_flags=listen"
                                          << "the server refused the connection";
    QTest::newRow("rtmp asked to listen") << "rtmp://127.0.0.1:%p/app/key?listen=1"
                                          << "the server refused the connection";
}

// The reason a person can act on, not the engine's "loading failed"; while
// the server has not answered, the panel says it is connecting.
void TestOpening::streamThatFailsSaysWhyInThePanel() {
    QFETCH(QString, url);
    QFETCH(QString, reason);
    PlayerFixture f;
    // The engine's own wait for an answer, short: the same option a user sets.
    QFile conf(f.world->mpvHome() + QStringLiteral("/mpv.conf"));
    QVERIFY(conf.open(QIODevice::Append) && conf.write("network-timeout=3\n") > 0);
    conf.close();
    quint16 port = 0;
    {
        QTcpServer free; // a port that was free a moment ago
        QVERIFY(free.listen(QHostAddress::LocalHost));
        port = free.serverPort();
    }
    HostileHttpServer server(port);
    QVERIFY(server.isListening());
    url.replace(QStringLiteral("%h"), server.url(QString())).replace(QStringLiteral("%p"), QString::number(port));
    QSignalSpy errors(f.movie(), &TActiveMovie::OnError);
    f.form->OpenPath(url);
    if (url.endsWith(QLatin1String("/silent"))) {
        QTRY_VERIFY(server.requests().contains(QByteArray("/silent")));
        QCOMPARE(f.movie()->Message(), QStringLiteral("Connecting\u2026"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 15000);
    QCOMPARE(f.movie()->ErrorText(), QStringLiteral("Cannot play: ") + reason);
    QCOMPARE(f.movie()->Message(), f.movie()->ErrorText());
    QCOMPARE(f.dialogs->messages.size(), 0); // the panel says it, no box
    QCOMPARE(f.part<TMRUManager>("MRUManager")->Strings().first(), url);
    QTcpServer nobodyElse; // binds only if the engine does not hold the port
    QVERIFY2(nobodyElse.listen(QHostAddress::LocalHost, port), "the engine listens on the port");
}

void TestOpening::openUrlOffersTheClipboardAndRefusesOtherText() {
    PlayerFixture f;
    QAction *openUrl = f.part<QMenu>("MRUPopup")->actions().first();
    QCOMPARE(openUrl->text(), QStringLiteral("Open &URL\u2026"));
    QGuiApplication::clipboard()->setText(QStringLiteral(" https://example.org/live.m3u8 "));
    openUrl->trigger(); // cancelled
    QCOMPARE(f.dialogs->textRequests.last().initial, QStringLiteral("https://example.org/live.m3u8"));
    QGuiApplication::clipboard()->setText(QStringLiteral("some words"));
    f.dialogs->textAnswers.enqueue(QStringLiteral("no url"));
    openUrl->trigger();
    QCOMPARE(f.dialogs->textRequests.last().initial, QString());
    QCOMPARE(f.dialogs->messages.size(), 1);
    QVERIFY(f.dialogs->messages.first().text.startsWith(
        QStringLiteral("Cannot open \"no url\": not a URL; Zendrel plays http, https")));
    QVERIFY(f.part<TMRUManager>("MRUManager")->Strings().isEmpty());
}

void TestOpening::refusedUrlOnEveryRoad_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("url"); // %1: a free port
    QTest::addColumn<QString>("reason");
    const QString socket = QStringLiteral("tcp URLs are not played; Zendrel plays http, https, ftp, ");
    QTest::newRow("opened: a socket that would listen") << "open"
                                                        << "tcp://127.0.0.1:%1?listen=1" << socket;
    QTest::newRow("handed off: a socket that would listen") << "hand-off"
                                                            << "tcp://127.0.0.1:%1?listen=1" << socket;
    QTest::newRow("handed off: udp binds every interface") << "hand-off"
                                                           << "udp://127.0.0.1:%1"
                                                           << "udp URLs are not played";
    QTest::newRow("a list line: a socket that would listen") << "list"
                                                             << "tcp://127.0.0.1:%1?listen=1"
                                                             << "";
    QTest::newRow("Open URL: srt as a listener") << "dialog"
                                                 << "srt://127.0.0.1:%1?mode=listener"
                                                 << "srt URLs are not played";
    QTest::newRow("a recent entry from before: a socket") << "recent"
                                                          << "tcp://127.0.0.1:%1?listen=1" << socket;
    QTest::newRow("handed off: a descriptor") << "hand-off"
                                              << "fd://0"
                                              << "fd URLs are not played";
    QTest::newRow("handed off: a file of another computer") << "hand-off"
                                                            << "file://otherhost/tmp/a.wav"
                                                            << "a file on another computer (otherhost)";
    QTest::newRow("handed off: a decoded NUL") << "hand-off"
                                               << "file:///tmp/a.wav%00/tmp/secret.wav"
                                               << "it holds a NUL character";
    QTest::newRow("handed off among others: left out, said") << "several"
                                                             << "tcp://127.0.0.1:%1?listen=1" << socket;
}

// A URL that would make the engine bind a port, or reach what it must not,
// is refused on every road with its reason and never enters the recent list;
// the engine never gets it (the port stays free).
void TestOpening::refusedUrlOnEveryRoad() {
    QFETCH(QString, road);
    QFETCH(QString, url);
    QFETCH(QString, reason);
    PlayerFixture f;
    const QString wav = f.makeItems(1).first();
    quint16 port = 0;
    {
        QTcpServer free;
        QVERIFY(free.listen(QHostAddress::LocalHost));
        port = free.serverPort();
    }
    url.replace(QStringLiteral("%1"), QString::number(port)); // arg() would take "%00" for a place too
    QString thrown; // OpenPath throws; the roads from outside show it in the box
    if (road == QLatin1String("open")) {
        try {
            f.form->OpenPath(url);
        } catch (const EZendrelError &error) {
            thrown = error.message();
        }
    } else if (road == QLatin1String("hand-off")) {
        f.form->Perform(CommandLineMessage, GlobalAddAtom(url), kHandOffExactPath);
    } else if (road == QLatin1String("several")) {
        f.form->Perform(CommandLineMessage, GlobalAddAtom(url + QChar(0) + wav), kHandOffExactPath);
    } else if (road == QLatin1String("list")) {
        f.form->OpenPath(f.makeList(QStringLiteral("socket.m3u"), {url}));
    } else if (road == QLatin1String("dialog")) {
        f.dialogs->textAnswers.enqueue(url);
        f.part<QMenu>("MRUPopup")->actions().first()->trigger();
    } else {
        f.part<TMRUManager>("MRUManager")->Add(url); // kept by an older version
        QMenu *reopen = nullptr;
        for (QAction *action : f.part<QMenu>("MRUPopup")->actions())
            reopen = action->menu() ? action->menu() : reopen;
        QVERIFY(reopen && !reopen->actions().isEmpty());
        reopen->actions().first()->trigger();
    }
    const QStringList recent = f.part<TMRUManager>("MRUManager")->Strings();
    if (road == QLatin1String("several")) {
        QCOMPARE(f.movie()->NoteText(), QStringLiteral("Left out: Cannot open \"") + url +
                                            QStringLiteral("\": tcp URLs are not played; Zendrel plays http, https, "
                                                           "ftp, rtsp, rtsps, rtmp, rtmpe, rtmps, rtmpt, rtmpte, "
                                                           "rtmpts, mms, mmsh, mmst and file URLs on this computer"));
        QCOMPARE(recent, QStringList{wav});
    } else if (road == QLatin1String("list")) {
        QCOMPARE(f.rows(), QStringList()); // a line that names nothing playable, as a missing one
        QCOMPARE(recent, QStringList{f.world->files() + QStringLiteral("/socket.m3u")});
    } else {
        // A hand-off says it in the panel, so the next start's files are not held up by a box.
        const bool handedOff = road == QLatin1String("hand-off");
        QCOMPARE(f.dialogs->messages.size(), handedOff || !thrown.isEmpty() ? 0 : 1);
        const QString text = handedOff          ? f.movie()->NoteText()
                             : thrown.isEmpty() ? f.dialogs->messages.first().text
                                                : thrown;
        const QString start = handedOff ? QStringLiteral("Cannot open: ")
                                        : QStringLiteral("Cannot open \"") + url + QStringLiteral("\": ");
        QVERIFY2(text.startsWith(start) && text.contains(reason), qPrintable(text));
        if (road != QLatin1String("recent"))
            QVERIFY2(!recent.contains(url), qPrintable(recent.join(QLatin1Char(' '))));
    }
    // Something good opened after it: whatever the engine was given has had its turn.
    f.form->OpenPath(wav);
    QTRY_VERIFY(f.form->Playback().mediaOpen());
    QCOMPARE(f.movie()->FileName(), wav);
    QTcpServer nobodyElse; // binds only if the engine does not hold the port
    QVERIFY2(nobodyElse.listen(QHostAddress::LocalHost, port), "the engine took the port");
    QUdpSocket nobodyElseUdp;
    QVERIFY2(nobodyElseUdp.bind(QHostAddress::AnyIPv4, port, QUdpSocket::DontShareAddress), "the engine took the port");
}

// In a working folder whose name is not UTF-8 the dialog answers "./a1.wav":
// the recent list and "OpenDir" keep full paths all the same.
void TestOpening::dialogInAFolderThatIsNotUtf8() {
    PlayerFixture f;
    const QString made = f.world->files() + QStringLiteral("/folder");
    QVERIFY(QDir().mkpath(made) && !TestMedia::makeWav(made + QStringLiteral("/a1.wav"), 0.3).isEmpty());
    const QByteArray folder = QFile::encodeName(f.world->files()) + "/caf\xe9";
    QVERIFY(::rename(QFile::encodeName(made).constData(), folder.constData()) == 0);
    const QString before = QDir::currentPath();
    QVERIFY(::chdir(folder.constData()) == 0);
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    f.dialogs->openAnswers.enqueue({QStringLiteral("./a1.wav")});
    f.form->ToolbarButton971Click();
    const QString wav = PathFromBytes(folder + "/a1.wav");
    QCOMPARE(stored(f, "Recent0"), wav);
    QCOMPARE(PathToBytes(stored(f, "OpenDir")), folder + '/');
    QTRY_COMPARE(f.movie()->FileName(), wav);
}

void TestOpening::recentEntryReopensAndMovesToTop() {
    PlayerFixture f;
    const QStringList items = f.makeItems(3);
    for (const QString &item : items)
        f.form->OpenPath(item);
    QCOMPARE(f.part<TMRUManager>("MRUManager")->Strings(), (QStringList{items[2], items[1], items[0]}));
    QMenu *reopen = nullptr;
    for (QAction *action : f.part<QMenu>("MRUPopup")->actions())
        reopen = action->menu() ? action->menu() : reopen;
    QVERIFY(reopen && reopen->isEnabled());
    reopen->actions().at(2)->trigger(); // the oldest, items[0]
    QCOMPARE(f.part<TMRUManager>("MRUManager")->Strings(), (QStringList{items[0], items[2], items[1]}));
    QTRY_COMPARE(f.movie()->FileName(), items[0]);
}

void TestOpening::dropPlaysAsList_data() {
    QTest::addColumn<QStringList>("dropped"); // names in the files folder, in the drop's order
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("items"); // 0: a single medium, no list
    QTest::newRow("three files, in the dropped order")
        << QStringList{"c.wav", "a.wav", "b.wav"} << QStringList{"c.wav", "a.wav", "b.wav"} << 3;
    QTest::newRow("one file, as a single medium") << QStringList{"b.wav"} << QStringList{"b.wav"} << 0;
    QTest::newRow("a file and a folder") << QStringList{"c.wav", "sub"} << QStringList{"c.wav", "inner.wav"} << 2;
    QTest::newRow("a folder alone") << QStringList{"sub"} << QStringList{"inner.wav"} << 1;
}

void TestOpening::dropPlaysAsList() {
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, rows);
    QFETCH(int, items);
    PlayerFixture f;
    f.makeItems(3);
    QVERIFY(QDir().mkpath(f.world->files() + QStringLiteral("/sub")));
    TestMedia::makeWav(f.world->files() + QStringLiteral("/sub/inner.wav"), 0.3);
    QStringList paths;
    for (const QString &name : dropped)
        paths << f.world->files() + QLatin1Char('/') + name;
    QStringList opened;
    connect(f.movie(), &TActiveMovie::OnOpenComplete, this,
            [&] { opened.append(ExtractNamePart(f.movie()->FileName())); });
    f.form->show();
    QVERIFY(DropFilesOn(f.form.get(), paths));
    QTRY_COMPARE(f.rows(), rows);
    QCOMPARE(f.form->PlayList().Count(), items);
    QStringList recent = paths;
    std::reverse(recent.begin(), recent.end());
    QCOMPARE(f.part<TMRUManager>("MRUManager")->Strings(), recent);
    // A list plays through from its first item; a single medium is just opened.
    QTRY_COMPARE(opened, items == 0 ? QStringList{rows.first()} : rows);
}

void TestOpening::severalHandedOffPathsPlayAsOneList() {
    PlayerFixture f;
    const QStringList items = f.makeItems(3);
    const QString quoted = TestMedia::makeWav(f.world->files() + QStringLiteral("/say \"hi\" x.wav"), 0.3);
    const QStringList given{items[2], quoted, items[0]};
    QStringList opened;
    connect(f.movie(), &TActiveMovie::OnOpenComplete, this, [&] { opened.append(f.movie()->FileName()); });
    f.form->Perform(CommandLineMessage, GlobalAddAtom(given.join(QChar(0))), kHandOffExactPath);
    QCOMPARE(f.rows(), (QStringList{"c.wav", "say \"hi\" x.wav", "a.wav"}));
    QCOMPARE(f.form->PlayList().Items(), given);
    QTRY_COMPARE(opened, given);
    opened.clear();
    // A list of lines with no list file: the editor shows them and Confirm works as for any list.
    TformPLEditor editor(f.form.get());
    editor.EditPlayList(f.form->PlayList());
    QCOMPARE(editor.CurrentEditFileName(), QString());
    QCOMPARE(editor.BufferLines(), given);
    editor.MemoEdit()->moveCursor(QTextCursor::Start);
    editor.ToolbarButton977Click(); // delete the first line
    editor.ToolbarButton975Click();
    QCOMPARE(f.rows(), (QStringList{"say \"hi\" x.wav", "a.wav"}));
    QTRY_COMPARE(opened, (QStringList{quoted, items[0]}));
}

void TestOpening::folderOpensItsMediaInNaturalOrder() {
    PlayerFixture f;
    const QString folder = f.world->files() + QStringLiteral("/album");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    for (const char *name : {"10 ten.wav", "2 two.wav", "1 one.WAV", ".hidden.wav", "sub/3 three.wav"})
        TestMedia::makeWav(folder + QLatin1Char('/') + QLatin1String(name), 0.3);
    TestMedia::makeFile(folder + QStringLiteral("/notes.txt"), "not media\n");
    TestMedia::makeFile(folder + QStringLiteral("/x list.m3u8"), "2 two.wav\n");
    // Read as a play list, a pipe would never end: it is no file of the folder's.
    QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {folder + QStringLiteral("/pipe.m3u")}), 0);
    QStringList opened;
    connect(f.movie(), &TActiveMovie::OnOpenComplete, this, [&] { opened.append(f.movie()->FileName()); });
    f.form->OpenPath(folder);
    QCOMPARE(f.rows(), (QStringList{"1 one.WAV", "2 two.wav", "10 ten.wav", "2 two.wav"}));
    QCOMPARE(f.form->PlayList().ListFileName, QString());
    QCOMPARE(f.part<TMRUManager>("MRUManager")->Strings().first(), folder);
    QTRY_VERIFY(!opened.isEmpty());
    QCOMPARE(opened.first(), folder + QStringLiteral("/1 one.WAV"));
}

void TestOpening::folderWithoutMediaReachesTheControlsError_data() {
    QTest::addColumn<QStringList>("files");
    QTest::newRow("empty folder") << QStringList{};
    QTest::newRow("no media in it") << QStringList{"notes.txt", ".hidden.wav", "sub/a.wav"};
}

void TestOpening::folderWithoutMediaReachesTheControlsError() {
    QFETCH(QStringList, files);
    PlayerFixture f;
    const QString folder = f.world->files() + QStringLiteral("/nothing");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    for (const QString &name : files)
        TestMedia::makeWav(folder + QLatin1Char('/') + name, 0.3);
    QSignalSpy errors(f.movie(), &TActiveMovie::OnError);
    f.form->OpenPath(folder);
    QTRY_COMPARE(errors.size(), 1);
    QVERIFY(!errors.first().at(1).toString().isEmpty());
    QVERIFY(!f.form->Playback().mediaOpen());
    QCOMPARE(f.form->PlayList().Count(), 0);
    QCOMPARE(f.part<TMRUManager>("MRUManager")->Strings().first(), folder);
}

void TestOpening::bringToFrontShowsHiddenOrMinimised() {
    PlayerFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    f.form->hide();
    f.form->BringToFront();
    QVERIFY(f.form->isVisible());
    QTRY_VERIFY(f.form->isActiveWindow());
    f.form->showMinimized();
    QTRY_VERIFY(f.form->isMinimized());
    f.form->BringToFront();
    QTRY_VERIFY(!f.form->isMinimized());
    QVERIFY(f.form->isVisible());
}

void TestOpening::handOffMessageOpensQuotedPath() {
    PlayerFixture f;
    const QString wav = TestMedia::makeWav(f.world->files() + QStringLiteral("/with space.wav"), 0.3);
    const int atomsBefore = GlobalAtomCount();
    const quint16 atom = GlobalAddAtom(QLatin1Char('"') + wav + QStringLiteral("\" ignored words"));
    f.form->Perform(CommandLineMessage, atom, 0);
    QCOMPARE(GlobalAtomCount(), atomsBefore);
    QCOMPARE(stored(f, "Recent0"), wav);
    QTRY_COMPARE(f.movie()->FileName(), wav);
    // A message that is not the hand-off is left alone.
    f.form->Perform(CommandLineMessage + 1, GlobalAddAtom(QStringLiteral("/x.wav")), 0);
    QCOMPARE(stored(f, "Recent0"), wav);
}

void TestOpening::upperCaseExtensionIsAList() {
    PlayerFixture f;
    f.makeItems(2);
    f.form->OpenPath(f.makeList(QStringLiteral("UPPER.M3U"), {"a.wav", "b.wav"}));
    QCOMPARE(f.rows(), (QStringList{QStringLiteral("a.wav"), QStringLiteral("b.wav")}));
    QCOMPARE(f.form->PlayList().Count(), 2);
}

void TestOpening::missingMediaFileIsRecordedNotOpened() {
    PlayerFixture f;
    const QString wav = f.makeItems(1).first();
    f.form->OpenPath(wav);
    QTRY_VERIFY(f.form->Playback().mediaOpen());
    const QString missing = f.world->files() + QStringLiteral("/missing.mp3");
    f.form->OpenPath(missing);
    QCOMPARE(stored(f, "Recent0"), missing);
    QCOMPARE(f.movie()->NoteText(), QStringLiteral("Cannot find: missing.mp3"));
    QCOMPARE(f.movie()->FileName(), wav);
    QCOMPARE(f.rows(), QStringList{QStringLiteral("a.wav")});
    QVERIFY(f.form->Playback().mediaOpen());
}

void TestOpening::unreadableListReportsAndKeepsState() {
    PlayerFixture f;
    f.makeItems(2);
    f.form->OpenPath(f.makeList(QStringLiteral("good.m3u"), {"a.wav", "b.wav"}));
    // Opened on its own, a list that cannot be read (a pipe, read whole, would never end) gets the box.
    const QString folderList = f.world->files() + QStringLiteral("/pipe.m3u");
    QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {folderList}), 0);
    f.dialogs->openAnswers.enqueue({folderList});
    // Through the open button, so the error reaches the exception box.
    QMetaObject::invokeMethod(f.form.get(), [&] { Application->Guard([&] { f.form->ToolbarButton971Click(); }); });
    QCOMPARE(f.dialogs->messages.size(), 1);
    QCOMPARE(f.dialogs->messages.first().text, QStringLiteral("Cannot open file %1.").arg(folderList));
    QCOMPARE(f.dialogs->messages.first().caption, QStringLiteral("Zendrel"));
    QCOMPARE(f.dialogs->messages.first().icon, QMessageBox::Critical);
    QCOMPARE(f.rows(), (QStringList{QStringLiteral("a.wav"), QStringLiteral("b.wav")}));
    QCOMPARE(f.form->PlayList().Count(), 2);
    QCOMPARE(f.form->PlayList().ListFileName, folderList);
    QVERIFY(stored(f, "OpenDir").isEmpty());
    QVERIFY(f.part<TMRUManager>("MRUManager")->Strings().first() != folderList);
}

void TestOpening::unreadableListAmongOthersIsLeftOut_data() {
    QTest::addColumn<QStringList>("given"); // under the files folder
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("leftOut"); // the list the panel names, or none
    QTest::newRow("a folder and a folder named like a list")
        << QStringList{"plain", "list.m3u"} << QStringList{"p1.wav", "l1.wav"} << QString();
    QTest::newRow("a folder named like a list, alone") << QStringList{"list.m3u"} << QStringList{"l1.wav"} << QString();
    QTest::newRow("a file and a list that is a pipe")
        << QStringList{"plain/p1.wav", "pipe.m3u"} << QStringList{"p1.wav"} << "pipe.m3u";
    QTest::newRow("a folder holding a list too large to read")
        << QStringList{"mixed"} << QStringList{"m1.wav", "m2.wav"} << "mixed/huge.m3u";
}

// Opened together with other paths or in a folder, a list that cannot be read is left out,
// with its reason in the display panel and no box; the rest plays in order.
void TestOpening::unreadableListAmongOthersIsLeftOut() {
    QFETCH(QStringList, given);
    QFETCH(QStringList, rows);
    QFETCH(QString, leftOut);
    PlayerFixture f;
    const QString files = f.world->files();
    for (const char *folder : {"/plain", "/list.m3u", "/mixed"})
        QVERIFY(QDir().mkpath(files + QLatin1String(folder)));
    for (const char *name : {"/plain/p1.wav", "/list.m3u/l1.wav", "/mixed/m1.wav", "/mixed/m2.wav"})
        QVERIFY(!TestMedia::makeWav(files + QLatin1String(name), 0.3).isEmpty());
    QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {files + QStringLiteral("/pipe.m3u")}), 0);
    QFile huge(files + QStringLiteral("/mixed/huge.m3u"));
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(65) << 20)); // sparse, over the bound
    huge.close();
    QStringList paths;
    for (const QString &name : given)
        paths << files + QLatin1Char('/') + name;
    QStringList opened;
    connect(f.movie(), &TActiveMovie::OnOpenComplete, this,
            [&] { opened.append(ExtractNamePart(f.movie()->FileName())); });
    f.form->Perform(CommandLineMessage, GlobalAddAtom(paths.join(QChar(0))), kHandOffExactPath);
    QCOMPARE(f.dialogs->messages.size(), 0);
    QCOMPARE(f.rows(), rows);
    if (leftOut.isEmpty())
        QCOMPARE(f.movie()->NoteText(), QString());
    else
        QCOMPARE(f.movie()->NoteText(), QStringLiteral("Left out: Cannot open file %1/%2").arg(files, leftOut));
    QTRY_COMPARE(opened, rows);
}

void TestOpening::nestedListPlaysInOrder() {
    PlayerFixture f;
    const QStringList items = f.makeItems(2);
    QVERIFY(QDir().mkpath(f.world->files() + QStringLiteral("/sub")));
    const QString inner = TestMedia::makeWav(f.world->files() + QStringLiteral("/sub/inner.wav"), 0.3);
    TestMedia::makeFile(f.world->files() + QStringLiteral("/sub/nested.lst"), "inner.wav\r\n");
    QStringList opened;
    connect(f.movie(), &TActiveMovie::OnOpenComplete, this, [&] { opened.append(f.movie()->FileName()); });
    f.form->OpenPath(f.makeList(QStringLiteral("outer.m3u"), {"a.wav", "sub/nested.lst", "b.wav"}));
    QCOMPARE(f.rows(), (QStringList{QStringLiteral("a.wav"), QStringLiteral("inner.wav"), QStringLiteral("b.wav")}));
    QTRY_COMPARE(opened, (QStringList{items[0], inner, items[1]}));
}

void TestOpening::selectingRowFromCodeRunsNothing() {
    PlayerFixture f({true, false}, false);
    const QStringList items = f.makeItems(3, 20);
    f.form->OpenPath(f.makeList(QStringLiteral("three.m3u"), {"a.wav", "b.wav", "c.wav"}));
    QTRY_VERIFY(f.form->Playback().mediaOpen());
    f.part<QComboBox>("CBFileName")->setCurrentIndex(2);
    QCOMPARE(f.form->Playback().currentIndex(), 0);
    QVERIFY(!f.form->Playback().opening());
    QCOMPARE(f.movie()->FileName(), items[0]);
}

// Real mouse, key and wheel events on the list in a shown window.
void TestOpening::fileNameListLeavesTheKeysAlone() {
    PlayerFixture f({true, false}, false);
    const QStringList items = f.makeItems(3, 20);
    f.form->OpenPath(f.makeList(QStringLiteral("three.m3u"), {"a.wav", "b.wav", "c.wav"}));
    f.form->show();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QComboBox *list = f.part<QComboBox>("CBFileName");

    // A row chosen with the mouse plays, and the window's keys go on working.
    QTest::mouseClick(list, Qt::LeftButton);
    QTRY_VERIFY(list->view()->isVisible());
    const QRect row = list->view()->visualRect(list->model()->index(2, 0));
    // Moved onto the row first, as a hand does: the popup takes no release right after it opened.
    QTest::mouseMove(list->view()->viewport(), row.center());
    QTRY_COMPARE(list->view()->currentIndex().row(), 2);
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, row.center());
    QTRY_COMPARE(f.movie()->FileName(), items[2]);
    QTRY_VERIFY(!list->view()->isVisible());
    QVERIFY(!list->hasFocus());
    QTest::keyClick(f.form->windowHandle(), Qt::Key_O, Qt::NoModifier);
    QCOMPARE(f.dialogs->openRequests.size(), 1);

    // The wheel over it scrolls the window's way, not the list, until it has the focus.
    const auto wheel = [list] {
        const QPointF at = QRectF(list->rect()).center();
        QWheelEvent event(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list, &event);
    };
    list->setCurrentIndex(0);
    wheel();
    QCOMPARE(list->currentIndex(), 0);
    // Tab still reaches it; then the wheel steps through the rows.
    for (int i = 0; i < 20 && !list->hasFocus(); ++i)
        QTest::keyClick(f.form->windowHandle(), Qt::Key_Tab, Qt::NoModifier);
    QVERIFY(list->hasFocus());
    wheel();
    QCOMPARE(list->currentIndex(), 1);
}

void TestOpening::fileNameListCutsLongNamesAndShowsThePath() {
    PlayerFixture f;
    const QString longName = QStringLiteral("A rather long name of a recording that cannot fit - part 1.wav");
    const QString path = TestMedia::makeWav(f.world->files() + QLatin1Char('/') + longName, 0.3);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    auto *list = qobject_cast<TFileNameList *>(f.part<QComboBox>("CBFileName"));
    QVERIFY(list);
    const auto askForTip = [list] {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), list->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(list, &help);
    };
    f.form->OpenPath(path);
    askForTip();
    QTRY_COMPARE(QToolTip::text(), path);
    const QString shown = list->DisplayText();
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(longName.startsWith(shown.chopped(1)));
    QVERIFY(list->fontMetrics().horizontalAdvance(shown) < list->width());
    // A short name is shown whole, and a list's rows carry their paths too.
    f.makeItems(2);
    const QString listFile = f.makeList(QStringLiteral("two.m3u"), {"a.wav", "b.wav"});
    f.form->OpenPath(listFile);
    QCOMPARE(list->DisplayText(), QStringLiteral("a.wav"));
    askForTip();
    QTRY_COMPARE(QToolTip::text(), f.world->files() + QStringLiteral("/a.wav"));
    QCOMPARE(list->itemData(1, Qt::ToolTipRole).toString(), f.world->files() + QStringLiteral("/b.wav"));
}

// Fifty songs: the drop-down shows a screenful of them at most, and scrolls.
void TestOpening::fileNameListDropDownScrolls() {
    PlayerFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    auto *list = qobject_cast<TFileNameList *>(f.part<QComboBox>("CBFileName"));
    QStringList paths;
    for (int i = 1; i <= 50; ++i)
        paths.append(f.world->files() + QStringLiteral("/song %1.wav").arg(i));
    list->SetPaths(paths, 0);
    list->showPopup();
    QAbstractItemView *view = list->view();
    QTRY_VERIFY(view->isVisible());
    const int row = view->sizeHintForRow(0);
    QVERIFY(row > 0);
    QVERIFY2(view->window()->height() <= 21 * row,
             qPrintable(QStringLiteral("%1 px for rows of %2").arg(view->window()->height()).arg(row)));
    QVERIFY(view->verticalScrollBar()->isVisible());
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    list->hidePopup();
}

void TestOpening::folderTakesDiscAndBroadcastFiles() {
    PlayerFixture f;
    const QString folder = f.world->files() + QStringLiteral("/recordings");
    QVERIFY(QDir().mkpath(folder));
    for (const char *name : {"a.vob", "b.ts", "c.m2ts", "d.MTS"})
        TestMedia::makeWav(folder + QLatin1Char('/') + QLatin1String(name), 0.3);
    f.form->OpenPath(folder);
    QCOMPARE(f.rows(), (QStringList{"a.vob", "b.ts", "c.m2ts", "d.MTS"}));
    // The open dialog's first entry and its video entry offer them too.
    for (const int entry : {0, 3}) {
        const QStringList masks = MediaFileFilters().at(entry).maskList();
        for (const char *mask : {"*.vob", "*.ts", "*.m2ts", "*.mts"})
            QVERIFY2(masks.contains(QLatin1String(mask)), mask);
    }
}

void TestOpening::openDialogShowsEachLabelOnceAndFilters_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("listed"); // of a.mp4 b.FLAC c.m3u8 d.txt e.wav f.lst g.mkv h.opus
    QTest::newRow("1") << 0 << QStringList{"a.mp4", "b.FLAC", "c.m3u8", "e.wav", "f.lst", "g.mkv", "h.opus"};
    QTest::newRow("2") << 1 << QStringList{"c.m3u8", "f.lst"};
    QTest::newRow("3") << 2 << QStringList{"b.FLAC", "e.wav", "h.opus"};
    QTest::newRow("4") << 3 << QStringList{"a.mp4", "g.mkv"};
    QTest::newRow("5") << 4 << QStringList{};
    QTest::newRow("6") << 5 << QStringList{};
    QTest::newRow("7") << 6 << QStringList{};
    QTest::newRow("8") << 7 << QStringList{"a.mp4", "b.FLAC", "c.m3u8", "d.txt", "e.wav", "f.lst", "g.mkv", "h.opus"};
}

// Qt's own file dialog, as the player shows it: the labels it lists and the files each one lets through.
void TestOpening::openDialogShowsEachLabelOnceAndFilters() {
    QFETCH(int, entry);
    QFETCH(QStringList, listed);
    ensureApplication();
    QTemporaryDir dir;
    for (const char *name : {"a.mp4", "b.FLAC", "c.m3u8", "d.txt", "e.wav", "f.lst", "g.mkv", "h.opus"})
        TestMedia::makeFile(dir.filePath(QLatin1String(name)), "x");
    TFileRequest request;
    request.title = QStringLiteral("Open File");
    request.directory = dir.path();
    request.filters = MediaFileFilters();
    request.selectedFilter = entry;
    QStringList labels;
    QStringList shown;
    int current = -1;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
        if (types && view) {
            for (int i = 0; i < types->count(); ++i)
                labels << types->itemText(i);
            current = types->currentIndex();
            QAbstractItemModel *model = view->model();
            const auto enabledNames = [&] {
                QStringList names;
                for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                    const QModelIndex index = model->index(r, 0, view->rootIndex());
                    if (model->flags(index) & Qt::ItemIsEnabled)
                        names << index.data().toString();
                }
                names.sort();
                return names;
            };
            QDeadlineTimer deadline(5000);
            while (enabledNames() != listed && !deadline.hasExpired())
                QTest::qWait(20);
            shown = enabledNames();
        }
        dialog->reject();
    });
    QVERIFY(TQtDialogs().getOpenFileNames(nullptr, request).isEmpty());
    QCOMPARE(labels, (QStringList{"All Active Movie and play list files", "Play list files (*.m3u;*.lst)",
                                  "All audio files", "All video files", "MPEG files", "Quick Time files",
                                  "Video For Windows files", "All files"}));
    QCOMPARE(shown, listed);
    QCOMPARE(current, entry);
}

QTEST_MAIN(TestOpening)
#include "tst_opening.moc"

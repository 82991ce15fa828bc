// SPDX-License-Identifier: GPL-3.0-or-later
#include "handoff/CommandLine.h"
#include "platform/MediaUrl.h"

#include <QDir>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quoteRule_data();
    void quoteRule();
    void builtFromArguments_data();
    void builtFromArguments();
    void urlsFromOutside_data();
    void urlsFromOutside();
};

void TestCommandLine::quoteRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::newRow("quoted path with spaces") << R"("/media/My Songs/a b.mp3")"
                                             << "/media/My Songs/a b.mp3";
    QTest::newRow("quoted path then words") << R"("/m/a b.mp3" --extra words)"
                                            << "/m/a b.mp3";
    QTest::newRow("two unquoted paths stay one") << "/m/a.mp3 /m/b.mp3"
                                                 << "/m/a.mp3 /m/b.mp3";
    QTest::newRow("opening quote without closing") << R"("/m/open ended.mp3)"
                                                   << "/m/open ended.mp3";
    QTest::newRow("empty text") << ""
                                << "";
    QTest::newRow("quote inside a path cuts it") << R"(/m/say "hi".mp3)"
                                                 << "hi";
    QTest::newRow("no quote, spaces kept") << "/m/a b c.wav"
                                           << "/m/a b c.wav";
}

void TestCommandLine::quoteRule() {
    QFETCH(QString, text);
    QFETCH(QString, path);
    QCOMPARE(StripCommandLineQuotes(text), path);
}

// What a later start sends, and what the receiver's rule makes of it.
void TestCommandLine::builtFromArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("exactPath");
    QTest::addColumn<QString>("refusal"); // a part of why the player refuses it; "" when it opens it
    QTest::newRow("none") << QStringList{} << ""
                          << ""
                          << "";
    QTest::newRow("absolute") << QStringList{"/m/a.mp3"} << "/m/a.mp3"
                              << "/m/a.mp3"
                              << "";
    QTest::newRow("relative made absolute") << QStringList{"sub/a.mp3"} << "/cwd/sub/a.mp3"
                                            << "/cwd/sub/a.mp3"
                                            << "";
    QTest::newRow("dot segment cleaned") << QStringList{"./a.mp3"} << "/cwd/a.mp3"
                                         << "/cwd/a.mp3"
                                         << "";
    QTest::newRow("parent segment cleaned") << QStringList{"../m/a.mp3"} << "/m/a.mp3"
                                            << "/m/a.mp3"
                                            << "";
    QTest::newRow("segments inside cleaned") << QStringList{"sub/./x/../a.mp3"} << "/cwd/sub/a.mp3"
                                             << "/cwd/sub/a.mp3"
                                             << "";
    QTest::newRow("space quoted") << QStringList{"/m/a b.mp3"} << R"("/m/a b.mp3")"
                                  << "/m/a b.mp3"
                                  << "";
    QTest::newRow("leading dash") << QStringList{"-x.mp3"} << "/cwd/-x.mp3"
                                  << "/cwd/-x.mp3"
                                  << "";
    QTest::newRow("double quote in name") << QStringList{R"(/m/say "hi".mp3)"} << R"("/m/say "hi".mp3")"
                                          << R"(/m/say "hi".mp3)"
                                          << "";
    QTest::newRow("several arguments, each exact")
        << QStringList{"/m/a.mp3", "rel/b c.mp3", R"(/m/"q".mp3)"} << R"(/m/a.mp3 "/cwd/rel/b c.mp3" /m/"q".mp3)"
        << QStringLiteral("/m/a.mp3%1/cwd/rel/b c.mp3%1/m/\"q\".mp3").arg(QChar(0)) << "";
    QTest::newRow("address kept") << QStringList{"http://host/a.mp3"} << "http://host/a.mp3"
                                  << "http://host/a.mp3"
                                  << "";
    QTest::newRow("address with escapes and a query kept")
        << QStringList{"HTTPS://127.0.0.1:8000/a%20b.mp4?x=1&y"} << "HTTPS://127.0.0.1:8000/a%20b.mp4?x=1&y"
        << "HTTPS://127.0.0.1:8000/a%20b.mp4?x=1&y"
        << "";
    QTest::newRow("file address: its path, escapes decoded")
        << QStringList{"file:///m/a%20b%23%25.mp3"} << R"("/m/a b#%.mp3")"
        << "/m/a b#%.mp3"
        << "";
    QTest::newRow("file address on localhost") << QStringList{"file://localhost/m/%C3%BC.mp3"} << "/m/ü.mp3"
                                               << "/m/ü.mp3"
                                               << "";
    QTest::newRow("file address of another host kept") << QStringList{"file://far/m/a.mp3"} << "file://far/m/a.mp3"
                                                       << "file://far/m/a.mp3"
                                                       << "another computer (far)";
    QTest::newRow("a relative name holding :// is a path") << QStringList{"sub/a://b.mp3"} << "/cwd/sub/a:/b.mp3"
                                                           << "/cwd/sub/a:/b.mp3"
                                                           << "";
    // A decoded NUL would end the path early, or split the exact text in two.
    QTest::newRow("file address holding a NUL: kept whole, refused")
        << QStringList{"file:///m/a.wav%00/m/secret.wav"} << "file:///m/a.wav%00/m/secret.wav"
        << "file:///m/a.wav%00/m/secret.wav"
        << "NUL";
    // Taken against no folder: the running player's is not the caller's.
    QTest::newRow("relative file address refused") << QStringList{"file:rel.mp3"} << "file:rel.mp3"
                                                   << "file:rel.mp3"
                                                   << "full path";
    QTest::newRow("a scheme without slashes is a URL") << QStringList{"javascript:alert(1)"} << "javascript:alert(1)"
                                                       << "javascript:alert(1)"
                                                       << "javascript URLs are not played";
    QTest::newRow("a raw socket that listens")
        << QStringList{"tcp://127.0.0.1:18991?listen=1"} << "tcp://127.0.0.1:18991?listen=1"
        << "tcp://127.0.0.1:18991?listen=1"
        << "tcp URLs are not played";
    QTest::newRow("refused among others: the others stay")
        << QStringList{"fd://0", "/m/a.mp3"} << "fd://0 /m/a.mp3" << QStringLiteral("fd://0%1/m/a.mp3").arg(QChar(0))
        << "fd URLs are not played";
}

// Paths as the host writes them ("\" on Windows); addresses stay as they are,
// each argument on its own (a command line of several, an exact text of several).
static QString hostForm(const QString &text) {
    QString form;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char(' ') && text[i] != QChar(0))
            continue;
        const QString part = text.mid(start, i - start);
        form += part.contains(QStringLiteral("://")) ? part : QDir::toNativeSeparators(part);
        if (i < text.size())
            form += text[i];
        start = i + 1;
    }
    return form;
}

void TestCommandLine::builtFromArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, commandLine);
    QFETCH(QString, exactPath);
    QFETCH(QString, refusal);
    commandLine = hostForm(commandLine);
    exactPath = hostForm(exactPath);
    QCOMPARE(BuildCommandLine(arguments, QStringLiteral("/cwd")), commandLine);
    QCOMPARE(ExactPathArgument(arguments, QStringLiteral("/cwd")), exactPath);
    if (arguments.size() == 1 && !arguments.first().contains(QLatin1Char('"')))
        QCOMPARE(StripCommandLineQuotes(commandLine), exactPath);
    // The receiver gets the arguments back, one path each.
    if (!arguments.isEmpty())
        QCOMPARE(SplitExactPaths(exactPath).size(), arguments.size());
    const QList<RefusedArgument> refused = RefusedArguments(exactPath);
    if (refusal.isEmpty()) {
        QVERIFY2(refused.isEmpty(), qPrintable(refused.value(0).reason));
    } else {
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().argument, arguments.first());
        QVERIFY2(refused.first().reason.contains(refusal), qPrintable(refused.first().reason));
    }
}

// What a URL from outside may name: a stream a person plays as a client, or a
// file of this computer; never a socket the engine would bind, nor our own
// descriptors and files by a side road.
void TestCommandLine::urlsFromOutside_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("streamed");
    QTest::addColumn<QString>("refusal"); // a part of why; "" when taken
    for (const char *url : {"http://h/a.mp3", "HTTPS://h/a.m3u8?x=1", "ftp://h/a.mp3", "rtsp://h:554/live",
                            "rtsps://h/live", "rtmp://h/app/key", "rtmpe://h/app", "rtmps://h/app", "rtmpt://h/app",
                            "rtmpte://h/app", "rtmpts://h/app", "mms://h/a", "mmsh://h/a", "mmst://h/a"})
        QTest::newRow(url) << QString::fromLatin1(url) << true << "";
    QTest::newRow("a local file URL") << "file:///m/a.mp3" << false << "";
    QTest::newRow("a path") << "/m/tcp://x" << false << "";
    const QString played = QStringLiteral("URLs are not played; Zendrel plays http, https, ftp");
    for (const char *url : {"tcp://127.0.0.1:18991?listen=1",
                            "udp://127.0.0.1:18992",
                            "udplite://127.0.0.1:1",
                            "rtp://127.0.0.1:1",
                            "srtp://127.0.0.1:1",
                            "srt://127.0.0.1:1?mode=listener",
                            "tls://127.0.0.1:1?listen=1",
                            "unix:///tmp/s",
                            "sctp://127.0.0.1:1?listen=1",
                            "fd://0",
                            "edl://a.mp3",
                            "lavf://tcp://127.0.0.1:1?listen=1",
                            "ffmpeg://udp://127.0.0.1:1",
                            "hls+http://h/a.m3u8",
                            "concat:/a.mp3|/b.mp3",
                            "data:audio/wav;base64,AA",
                            "javascript:alert(1)",
                            "memory://abc",
                            "ytdl://x",
                            "smb://h/s/a.mp3",
                            "sftp://h/a.mp3"})
        QTest::newRow(url) << QString::fromLatin1(url) << false << played;
    QTest::newRow("file URL of another computer") << "file://otherhost/m/a.mp3" << false << "another computer";
    QTest::newRow("file URL holding a NUL") << "file:///m/secret.mp3%00.txt" << false << "NUL";
}

void TestCommandLine::urlsFromOutside() {
    QFETCH(QString, url);
    QFETCH(bool, streamed);
    QFETCH(QString, refusal);
    QCOMPARE(IsStreamUrl(url), streamed);
    const QString reason = UrlRefusal(url);
    if (refusal.isEmpty())
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    else
        QVERIFY2(reason.contains(refusal), qPrintable(reason));
    if (streamed)
        QVERIFY(StreamSchemes().contains(url.section(QLatin1Char(':'), 0, 0).toLower()));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

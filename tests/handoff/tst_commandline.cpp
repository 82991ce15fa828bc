// SPDX-License-Identifier: GPL-3.0-or-later
#include "handoff/CommandLine.h"

#include <QDir>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quoteRule_data();
    void quoteRule();
    void builtFromArguments_data();
    void builtFromArguments();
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
    QTest::newRow("none") << QStringList{} << ""
                          << "";
    QTest::newRow("absolute") << QStringList{"/m/a.mp3"} << "/m/a.mp3"
                              << "/m/a.mp3";
    QTest::newRow("relative made absolute") << QStringList{"sub/a.mp3"} << "/cwd/sub/a.mp3"
                                            << "/cwd/sub/a.mp3";
    QTest::newRow("dot segment cleaned") << QStringList{"./a.mp3"} << "/cwd/a.mp3"
                                         << "/cwd/a.mp3";
    QTest::newRow("parent segment cleaned") << QStringList{"../m/a.mp3"} << "/m/a.mp3"
                                            << "/m/a.mp3";
    QTest::newRow("segments inside cleaned") << QStringList{"sub/./x/../a.mp3"} << "/cwd/sub/a.mp3"
                                             << "/cwd/sub/a.mp3";
    QTest::newRow("space quoted") << QStringList{"/m/a b.mp3"} << R"("/m/a b.mp3")"
                                  << "/m/a b.mp3";
    QTest::newRow("leading dash") << QStringList{"-x.mp3"} << "/cwd/-x.mp3"
                                  << "/cwd/-x.mp3";
    QTest::newRow("double quote in name") << QStringList{R"(/m/say "hi".mp3)"} << R"("/m/say "hi".mp3")"
                                          << R"(/m/say "hi".mp3)";
    QTest::newRow("several arguments, each exact")
        << QStringList{"/m/a.mp3", "rel/b c.mp3", R"(/m/"q".mp3)"} << R"(/m/a.mp3 "/cwd/rel/b c.mp3" /m/"q".mp3)"
        << QStringLiteral("/m/a.mp3%1/cwd/rel/b c.mp3%1/m/\"q\".mp3").arg(QChar(0));
    QTest::newRow("address kept") << QStringList{"http://host/a.mp3"} << "http://host/a.mp3"
                                  << "http://host/a.mp3";
    QTest::newRow("address with escapes and a query kept")
        << QStringList{"HTTPS://127.0.0.1:8000/a%20b.mp4?x=1&y"} << "HTTPS://127.0.0.1:8000/a%20b.mp4?x=1&y"
        << "HTTPS://127.0.0.1:8000/a%20b.mp4?x=1&y";
    QTest::newRow("file address: its path, escapes decoded")
        << QStringList{"file:///m/a%20b%23%25.mp3"} << R"("/m/a b#%.mp3")"
        << "/m/a b#%.mp3";
    QTest::newRow("file address on localhost") << QStringList{"file://localhost/m/%C3%BC.mp3"} << "/m/ü.mp3"
                                               << "/m/ü.mp3";
    QTest::newRow("file address of another host kept") << QStringList{"file://far/m/a.mp3"} << "file://far/m/a.mp3"
                                                       << "file://far/m/a.mp3";
    QTest::newRow("a relative name holding :// is a path") << QStringList{"sub/a://b.mp3"} << "/cwd/sub/a:/b.mp3"
                                                           << "/cwd/sub/a:/b.mp3";
}

// Paths as the host writes them ("\" on Windows); addresses stay as they are.
static QString hostForm(const QString &text) {
    return text.contains(QStringLiteral("://")) ? text : QDir::toNativeSeparators(text);
}

void TestCommandLine::builtFromArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, commandLine);
    QFETCH(QString, exactPath);
    commandLine = hostForm(commandLine);
    exactPath = hostForm(exactPath);
    QCOMPARE(BuildCommandLine(arguments, QStringLiteral("/cwd")), commandLine);
    QCOMPARE(ExactPathArgument(arguments, QStringLiteral("/cwd")), exactPath);
    if (arguments.size() == 1 && !arguments.first().contains(QLatin1Char('"')))
        QCOMPARE(StripCommandLineQuotes(commandLine), exactPath);
    // The receiver gets the arguments back, one path each.
    if (!arguments.isEmpty())
        QCOMPARE(SplitExactPaths(exactPath).size(), arguments.size());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

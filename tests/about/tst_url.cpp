// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/URL.h"
#include "platform/UrlOpener.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// Records what would be handed to the desktop.
class RecordingOpener : public TUrlOpener {
public:
    QStringList addresses;
    bool result = true;
    std::function<void(bool)> answer;
    bool Open(const QString &address, std::function<void(bool)> answered) override {
        addresses.append(address);
        answer = std::move(answered);
        return result;
    }
};

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool makeExecutable(const QString &path, const QByteArray &script) {
    return !TestMedia::makeFile(path, script).isEmpty() &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

class TestUrl : public QObject {
    Q_OBJECT
    RecordingOpener m_opener;

private Q_SLOTS:
    void init() {
        m_opener = RecordingOpener();
        SetUrlOpener(&m_opener);
    }
    void cleanup() {
        SetUrlOpener(nullptr);
        for (const char *name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "BROWSER"})
            qunsetenv(name);
    }

    void defaults() {
        const TURL url;
        QCOMPARE(url.URLType(), utHttp);
        QVERIFY(url.URL().isEmpty());
    }

    void handsOnPrefixAndAddress_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        const QString host = QStringLiteral("zendrel.example.org/");
        QTest::newRow("utFile") << 0 << QStringLiteral("/tmp/a b.txt") << QStringLiteral("file:///tmp/a b.txt");
        QTest::newRow("utFtp") << 1 << host << QStringLiteral("ftp://zendrel.example.org/");
        QTest::newRow("utGopher") << 2 << host << QStringLiteral("gopher://zendrel.example.org/");
        QTest::newRow("utHttp") << 3 << host << QStringLiteral("http://zendrel.example.org/");
        QTest::newRow("utHttps") << 4 << host << QStringLiteral("https://zendrel.example.org/");
        QTest::newRow("utMailto") << 5 << QStringLiteral("zendrel@example.org")
                                  << QStringLiteral("mailto:zendrel@example.org");
        QTest::newRow("utNews") << 6 << QStringLiteral("comp.os") << QStringLiteral("news:comp.os");
        QTest::newRow("utTelnet") << 7 << host << QStringLiteral("telnet:zendrel.example.org/");
        QTest::newRow("utWais") << 8 << host << QStringLiteral("wais:zendrel.example.org/");
        QTest::newRow("scheme stands twice") << 3 << QStringLiteral("http://zendrel.example.org/")
                                             << QStringLiteral("http://http://zendrel.example.org/");
        QTest::newRow("outside the enumeration: no prefix") << 9 << host << host;
        const QString longPath = QStringLiteral("zendrel.example.org/") + QString(120, QLatin1Char('x'));
        QTest::newRow("longer than 79 characters, whole") << 3 << longPath << QStringLiteral("http://") + longPath;
    }
    void handsOnPrefixAndAddress() {
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(QString, expected);
        TURL launcher;
        launcher.SetURLType(static_cast<TURLType>(type));
        launcher.SetURL(url);
        QVERIFY(launcher.Launch());
        QCOMPARE(m_opener.addresses, QStringList{expected});
    }

    void defaultKindIsHttp() {
        TURL launcher;
        launcher.SetURL(QStringLiteral("mpv.io/installation/"));
        QVERIFY(launcher.Launch());
        QCOMPARE(m_opener.addresses, QStringList{QStringLiteral("http://mpv.io/installation/")});
    }

    void emptyUrlCallsNothing_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("utHttp") << 3;
        QTest::newRow("utMailto") << 5;
    }
    void emptyUrlCallsNothing() {
        QFETCH(int, type);
        TURL launcher;
        launcher.SetURLType(static_cast<TURLType>(type));
        QVERIFY(!launcher.Launch());
        QVERIFY(m_opener.addresses.isEmpty());
    }

    // The desktop's own opener (xdg-open) in a private world: the handler it finds
    // receives the text exactly, and an address nothing opens is answered false.
    void desktopOpenerHandsOnTheTextWhole_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("received"); // what the handler got; empty when none ran
        QTest::newRow("scheme stands twice") << 3 << QStringLiteral("http://zendrel.example.org/") << true
                                             << QStringLiteral("http://http://zendrel.example.org/");
        QTest::newRow("blanks stay blanks") << 3 << QStringLiteral("zendrel.example.org/a b?q=%41") << true
                                            << QStringLiteral("http://zendrel.example.org/a b?q=%41");
        QTest::newRow("mail address") << 5 << QStringLiteral("zendrel@example.org") << true
                                      << QStringLiteral("mailto:zendrel@example.org");
        QTest::newRow("no opener for gopher") << 2 << QStringLiteral("x/") << false << QString();
        QTest::newRow("unknown scheme") << 9 << QStringLiteral("nosuchscheme:x") << false << QString();
    }
    void desktopOpenerHandsOnTheTextWhole() {
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(bool, opened);
        QFETCH(QString, received);
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
            QSKIP("xdg-open is not installed");
        SetUrlOpener(nullptr);
        TestWorld world;
        QVERIFY(world.isValid());
        // Only this world's handlers: no desktop to delegate to, no browser to fall back on.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(world.root() + QStringLiteral("/share")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(world.root() + QStringLiteral("/xdg")));
        qunsetenv("XDG_CURRENT_DESKTOP");
        qputenv("BROWSER", "false");
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("DISPLAY", ":zendrel-none"); // xdg-open asks its handlers only with a display

        const QString log = world.files() + QStringLiteral("/received.txt");
        const QString handler = world.files() + QStringLiteral("/handler");
        QVERIFY(makeExecutable(handler, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log.toUtf8() + "'\n"));
        QVERIFY(
            !TestMedia::makeFile(world.dataHome() + QStringLiteral("/applications/handler.desktop"),
                                 "[Desktop Entry]\nType=Application\nName=Handler\nExec=" + handler.toUtf8() + " %u\n")
                 .isEmpty());
        QVERIFY(!TestMedia::makeFile(world.configHome() + QStringLiteral("/mimeapps.list"),
                                     "[Default Applications]\nx-scheme-handler/http=handler.desktop\n"
                                     "x-scheme-handler/mailto=handler.desktop\n")
                     .isEmpty());

        TURL launcher;
        launcher.SetURLType(static_cast<TURLType>(type));
        launcher.SetURL(url);
        QSignalSpy answers(&launcher, &TURL::Answered);
        QVERIFY(launcher.Launch());
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers[0][0].toBool(), opened);
        if (received.isEmpty())
            QVERIFY(!QFile::exists(log));
        else
            QTRY_COMPARE(readFile(log), received.toUtf8() + '\n');
    }

    // xdg-open that runs a browser in the foreground: the launch does not wait
    // for it, so the program's own events go on meanwhile. This one ends well
    // only when the program's event loop answers it while it runs; else it
    // says "no method" after 2 s.
    void launchNeverWaitsForTheOpener() {
        SetUrlOpener(nullptr);
        TestWorld world;
        QVERIFY(world.isValid());
        const QString bin = world.root() + QStringLiteral("/bin");
        const QString go = world.files() + QStringLiteral("/go");
        QVERIFY(makeExecutable(bin + QStringLiteral("/xdg-open"),
                               "#!/bin/sh\ni=0\nwhile [ $i -lt 40 ]; do\n  [ -e '" + go.toUtf8() +
                                   "' ] && exit 0\n  sleep 0.05\n  i=$((i + 1))\ndone\nexit 3\n"));
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);
        TURL launcher;
        launcher.SetURL(QStringLiteral("zendrel.example.org/"));
        QSignalSpy answers(&launcher, &TURL::Answered);
        QTimer::singleShot(0, &launcher, [&] { TestMedia::makeFile(go, QByteArray()); });
        QVERIFY(launcher.Launch());
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers[0][0].toBool(), true);
    }

    void launcherGoneBeforeTheAnswer() {
        auto launcher = std::make_unique<TURL>();
        launcher->SetURL(QStringLiteral("zendrel.example.org/"));
        QVERIFY(launcher->Launch());
        launcher.reset();
        QVERIFY(m_opener.answer);
        m_opener.answer(true); // nothing left to tell: no crash
    }

    void refusalIsFalse() {
        m_opener.result = false;
        TURL launcher;
        launcher.SetURL(QStringLiteral("zendrel.example.org/"));
        QVERIFY(!launcher.Launch());
        QCOMPARE(m_opener.addresses.size(), 1);
    }
};

QTEST_MAIN(TestUrl)
#include "tst_url.moc"

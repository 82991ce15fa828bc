#include "about/FileTypes.h"
#include "components/RegIniFile.h"
#include "platform/DesktopEntry.h"
#include "tests/about/DesktopTools.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <sys/wait.h>

using namespace DesktopTools;

namespace {

// The registration's own entry; an installed menu entry is zendrel.desktop.
const QString kOurs = QStringLiteral("zendrel-filetypes.desktop");

// What each extension stands for on this machine (shared-mime-info 2.2), ours for the four it lacks.
const QList<QPair<QString, QStringList>> kExtensionTypes = {
    {".mp1", {"audio/x-zendrel-mp1"}},
    {".mp2", {"audio/mp2", "video/mpeg"}},
    {".mp3", {"audio/mpeg"}},
    {".mpg", {"video/mpeg"}},
    {".mpa", {"audio/x-zendrel-mpa"}},
    {".mpeg", {"video/mpeg"}},
    {".avi", {"video/x-msvideo"}},
    {".mov", {"video/quicktime"}},
    {".qt", {"video/quicktime"}},
    {".wav", {"audio/x-wav"}},
    {".mid", {"audio/midi"}},
    {".midi", {"audio/midi"}},
    {".rmi", {"audio/x-zendrel-rmi"}},
    {".aiff", {"audio/x-aiff"}},
    {".aif", {"audio/x-aiff"}},
    {".au", {"audio/basic"}},
    {".m3u", {"audio/x-mpegurl", "application/vnd.apple.mpegurl"}},
    {".lst", {"audio/x-zendrel-playlist"}},
};

QStringList allTypes() {
    QStringList types;
    for (const auto &[extension, forExtension] : kExtensionTypes)
        for (const QString &type : forExtension)
            if (!types.contains(type))
                types.append(type);
    return types;
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

class TestFileTypes : public QObject {
    Q_OBJECT
    std::unique_ptr<TestWorld> m_world;

    QString applications() const { return m_world->dataHome() + QStringLiteral("/applications"); }
    QString entry() const { return applications() + QLatin1Char('/') + kOurs; }
    QString package() const { return m_world->dataHome() + QStringLiteral("/mime/packages/zendrel-filetypes.xml"); }
    QString mimeapps() const { return m_world->configHome() + QStringLiteral("/mimeapps.list"); }

    // Another player that owns audio/mpeg and video/mpeg before we come.
    void setOtherDefaults() {
        QVERIFY(writeApplication(applications() + QStringLiteral("/other.desktop"), QStringLiteral("Other")));
        QCOMPARE(run(QStringLiteral("xdg-mime"), {"default", "other.desktop", "audio/mpeg", "video/mpeg"}).exitCode, 0);
        QCOMPARE(xdgDefault(QStringLiteral("audio/mpeg")), QStringLiteral("other.desktop"));
        QCOMPARE(gioDefault(QStringLiteral("video/mpeg")), QStringLiteral("other.desktop"));
    }

    void verifyAllOurs() {
        for (const QString &type : allTypes()) {
            QCOMPARE(xdgDefault(type), kOurs);
            QCOMPARE(gioDefault(type), kOurs);
        }
    }

    // Each extension's file is seen as one of its types, whose default is ours.
    void verifyFilesOpenWithUs() {
        for (const auto &[extension, types] : kExtensionTypes) {
            const QString sample = m_world->files() + QStringLiteral("/sample") + extension;
            QVERIFY(writeFile(sample, "zendrel sample\n"));
            const QString type = gioContentType(sample);
            QVERIFY2(types.contains(type), qPrintable(extension + QStringLiteral(" is ") + type));
            QCOMPARE(gioDefault(type), kOurs);
        }
    }

    // Stops the player started for our world (found by its runtime folder) and reaps it: gio has
    // ended, so as the subreaper this process is its parent now.
    void stopPlayerOfWorld(const QString &binary) {
        const QString marker = QStringLiteral("XDG_RUNTIME_DIR=") + m_world->runtimeDir();
        const QString target = QFileInfo(binary).canonicalFilePath();
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            if (pid.toInt() <= 0 || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != target)
                continue;
            const QList<QByteArray> environment = readFile(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0');
            if (!environment.contains(marker.toUtf8()))
                continue;
            const pid_t player = pid.toInt();
            QCOMPARE(::kill(player, SIGTERM), 0);
            bool reaped = false; // the condition is evaluated once more after it held
            QTRY_VERIFY_WITH_TIMEOUT(reaped || (reaped = ::waitpid(player, nullptr, WNOHANG) == player), 15000);
        }
    }

private Q_SLOTS:
    void initTestCase() {
        // Programs that gio starts outlive it; they become our children so that we can reap them.
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void init() {
        m_world = std::make_unique<TestWorld>();
        QVERIFY(m_world->isValid());
        // The system's MIME database and applications are seen; its config folders are not.
        qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_world->root() + QStringLiteral("/xdg")));
        qunsetenv("XDG_CURRENT_DESKTOP");
        QVERIFY(QDir().mkpath(applications()));
    }
    void cleanup() {
        qunsetenv("XDG_CURRENT_DESKTOP");
        m_world.reset();
    }

    void registersAndHandsBack() {
        setOtherDefaults();
        const QStringList types = allTypes();
        QStringList xdgBefore, gioBefore;
        for (const QString &type : types) {
            xdgBefore.append(xdgDefault(type));
            gioBefore.append(gioDefault(type));
        }

        QVERIFY(RegisterFileTypes());
        verifyAllOurs();
        verifyFilesOpenWithUs();
        const Result validation = run(QStringLiteral("desktop-file-validate"), {entry()});
        QVERIFY2(validation.exitCode == 0 && !validation.output.contains(QLatin1String("error")),
                 qPrintable(validation.output));
        const QByteArray contents = readFile(entry());
        QVERIFY(contents.contains("\nName=Zendrel\n"));
        QVERIFY(contents.contains("\nComment=Zendrel File Types\n"));
        const QString mimeLine =
            QString::fromUtf8(contents).section(QStringLiteral("\nMimeType="), 1).section('\n', 0, 0);
        QStringList written = mimeLine.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList expectedTypes = types;
        written.sort();
        expectedTypes.sort();
        QCOMPARE(written, expectedTypes);

        UnregisterFileTypes();
        QCOMPARE(xdgDefault(QStringLiteral("audio/mpeg")), QStringLiteral("other.desktop"));
        QCOMPARE(gioDefault(QStringLiteral("audio/mpeg")), QStringLiteral("other.desktop"));
        QCOMPARE(xdgDefault(QStringLiteral("video/mpeg")), QStringLiteral("other.desktop"));
        QCOMPARE(gioDefault(QStringLiteral("video/mpeg")), QStringLiteral("other.desktop"));
        for (qsizetype i = 0; i < types.size(); ++i) {
            QCOMPARE(xdgDefault(types[i]), xdgBefore[i]);
            QCOMPARE(gioDefault(types[i]), gioBefore[i]);
        }
        QVERIFY(!QFile::exists(entry()));
        QVERIFY(!QFile::exists(package()));
        QCOMPARE(gioContentType(m_world->files() + QStringLiteral("/sample.lst")), QStringLiteral("text/plain"));
    }

    void registeringTwiceKeepsTheEarlierOpener() {
        setOtherDefaults();
        QVERIFY(RegisterFileTypes());
        QVERIFY(RegisterFileTypes());
        verifyAllOurs();
        UnregisterFileTypes();
        QCOMPARE(xdgDefault(QStringLiteral("audio/mpeg")), QStringLiteral("other.desktop"));
        QCOMPARE(gioDefault(QStringLiteral("video/mpeg")), QStringLiteral("other.desktop"));
        QVERIFY(!hasDefaultEntry(QStringLiteral("audio/x-wav")));
    }

    // A type someone else took while we were registered stays theirs.
    void unregisteringLeavesOthersChoices() {
        setOtherDefaults();
        QVERIFY(writeApplication(applications() + QStringLiteral("/third.desktop"), QStringLiteral("Third")));
        QVERIFY(RegisterFileTypes());
        QCOMPARE(run(QStringLiteral("xdg-mime"), {"default", "third.desktop", "audio/x-wav"}).exitCode, 0);
        UnregisterFileTypes();
        QCOMPARE(gioDefault(QStringLiteral("audio/x-wav")), QStringLiteral("third.desktop"));
        QCOMPARE(gioDefault(QStringLiteral("audio/mpeg")), QStringLiteral("other.desktop"));
    }

    void refusedRegistrationWritesNothing() {
        QVERIFY(QDir(applications()).removeRecursively());
        QVERIFY(writeFile(applications(), "a file where the folder should be\n"));
        QVERIFY(!RegisterFileTypes());
        QVERIFY(!QFile::exists(mimeapps()));
        QVERIFY(!QFile::exists(package()));
        QVERIFY(!TRegIniFile().SectionExists(QStringLiteral("Zendrel.Backup")));
        QCOMPARE(readFile(applications()), QByteArray("a file where the folder should be\n"));
    }

    void foreignLinesStayByteForByte() {
        QVERIFY(writeApplication(applications() + QStringLiteral("/other.desktop"), QStringLiteral("Other")));
        const QByteArray original = "# Settings of someone's own\n"
                                    "[Added Associations]\n"
                                    "audio/mpeg=other.desktop;\n"
                                    "text/plain=vim.desktop;\n"
                                    "\n"
                                    "[Default Applications]\n"
                                    "text/plain=vim.desktop\n"
                                    "audio/mpeg=other.desktop\n"
                                    "# the user's note\n"
                                    "x-scheme-handler/http = firefox.desktop\n"
                                    "\n"
                                    "[Removed Associations]\n"
                                    "image/png=display-im6.q16.desktop;\n";
        QVERIFY(writeFile(mimeapps(), original));
        QVERIFY(RegisterFileTypes());
        QCOMPARE(gioDefault(QStringLiteral("audio/mpeg")), kOurs);
        // Without our entries the file is the original without its audio/mpeg default.
        QList<QByteArray> kept;
        for (const QByteArray &line : readFile(mimeapps()).split('\n')) {
            const bool ours =
                line.endsWith("=" + kOurs.toUtf8()) && allTypes().contains(QString::fromUtf8(line.split('=')[0]));
            if (!ours)
                kept.append(line);
        }
        QByteArray expected = original;
        expected.replace("text/plain=vim.desktop\naudio/mpeg=other.desktop\n", "text/plain=vim.desktop\n");
        QCOMPARE(kept.join('\n'), expected);
        UnregisterFileTypes();
        QCOMPARE(readFile(mimeapps()), original);
    }

    void desktopListDoesNotDefeatUs() {
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        setOtherDefaults();
        QVERIFY(writeApplication(applications() + QStringLiteral("/pinned.desktop"), QStringLiteral("Pinned")));
        const QString gnomeList = m_world->configHome() + QStringLiteral("/gnome-mimeapps.list");
        const QByteArray pinned = "# GNOME's own\n[Default Applications]\naudio/mpeg=pinned.desktop\n";
        QVERIFY(writeFile(gnomeList, pinned));
        QCOMPARE(gioDefault(QStringLiteral("audio/mpeg")), QStringLiteral("pinned.desktop"));

        QVERIFY(RegisterFileTypes());
        QCOMPARE(gioDefault(QStringLiteral("audio/mpeg")), kOurs);
        QCOMPARE(xdgDefault(QStringLiteral("audio/mpeg")), kOurs);
        QCOMPARE(gioDefault(QStringLiteral("video/mpeg")), kOurs);

        UnregisterFileTypes();
        QCOMPARE(gioDefault(QStringLiteral("audio/mpeg")), QStringLiteral("pinned.desktop"));
        QCOMPARE(readFile(gnomeList), pinned);
        qunsetenv("XDG_CURRENT_DESKTOP");
        QCOMPARE(gioDefault(QStringLiteral("audio/mpeg")), QStringLiteral("other.desktop"));
    }

    // The entry's Exec, as a launcher reads it, starts the program with the file's path whole.
    void entryLaunchesTheProgram_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain path") << QStringLiteral("bin");
        QTest::newRow("spaces") << QStringLiteral("my player");
        QTest::newRow("double quote") << QStringLiteral("say \"hi\"");
        QTest::newRow("dollar") << QStringLiteral("$HOME");
        QTest::newRow("backslash") << QStringLiteral("back\\slash");
        QTest::newRow("backtick") << QStringLiteral("tick`tock");
    }
    void entryLaunchesTheProgram() {
        QFETCH(QString, folder);
        const QString output = m_world->root() + QStringLiteral("/arguments.txt");
        const QString program = m_world->root() + QLatin1Char('/') + folder + QStringLiteral("/player");
        QVERIFY(writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + output.toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(CreateZendrelFileTypeRegistry(program)->CreateClass(FileTypeExtensions));
        const Result validation = run(QStringLiteral("desktop-file-validate"), {entry()});
        QVERIFY2(validation.exitCode == 0 && !validation.output.contains(QLatin1String("error")),
                 qPrintable(validation.output));

        const QString media = m_world->files() + QStringLiteral("/a file with  spaces.wav");
        QVERIFY(writeFile(media, "RIFF"));
        QVERIFY(launch(entry(), media));
        QTRY_COMPARE(readFile(output), media.toUtf8() + '\n');
    }

    void playerReceivesTheFileWhole() {
        const QString binary = qEnvironmentVariable("ZENDREL_BINARY");
        if (binary.isEmpty() || !QFileInfo(binary).isExecutable())
            QSKIP("the player binary is not built yet");
        QVERIFY(RegisterFileTypes(*CreateZendrelFileTypeRegistry(QFileInfo(binary).absoluteFilePath())));
        const QString media = TestMedia::makeWav(m_world->files() + QStringLiteral("/My Song (live) #2.wav"), 2.0);
        QVERIFY(!media.isEmpty());
        QVERIFY(launch(entry(), media));
        QTRY_COMPARE_WITH_TIMEOUT(m_world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")), media,
                                  20000);
        stopPlayerOfWorld(binary);
    }

private:
    bool hasDefaultEntry(const QString &type) const {
        for (const QByteArray &line : readFile(mimeapps()).split('\n'))
            if (line.startsWith(type.toUtf8() + '='))
                return true;
        return false;
    }
};

QTEST_GUILESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/FileTypes.h"
#include "platform/DesktopEntry.h"
#include "settings/RegIniFile.h"
#include "tests/support/DesktopTools.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// Today's formats, taken after those; what they stand for here.
const QList<QPair<QString, QStringList>> kCurrentExtensionTypes = {
    {".mp4", {"video/mp4"}},
    {".m4a", {"audio/mp4"}},
    {".m4v", {"video/mp4"}},
    {".mkv", {"video/x-matroska"}},
    {".mka", {"audio/x-matroska"}},
    {".webm", {"video/webm"}},
    {".ogg",
     {"audio/ogg", "audio/x-flac+ogg", "audio/x-speex+ogg", "audio/x-vorbis+ogg", "video/ogg", "video/x-theora+ogg"}},
    {".oga", {"audio/ogg", "audio/x-flac+ogg", "audio/x-speex+ogg", "audio/x-vorbis+ogg"}},
    {".ogv", {"video/ogg"}},
    {".opus", {"audio/ogg", "audio/x-opus+ogg"}},
    {".flac", {"audio/flac"}},
    {".aac", {"audio/aac"}},
    {".wma", {"audio/x-ms-wma"}},
    {".wmv", {"video/x-ms-wmv"}},
    {".3gp", {"video/3gpp"}},
};

QStringList allTypes() {
    QStringList types;
    for (const auto &[extension, forExtension] : kExtensionTypes + kCurrentExtensionTypes)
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

// A file's bytes, or nullopt when nothing is there.
std::optional<QByteArray> snapshot(const QString &path) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return readFile(path);
}

// A tiny file system mounted over a folder, to be filled up; unmounted when it goes.
class FullDisk {
public:
    explicit FullDisk(const QString &folder) : m_folder(folder) {
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=16k") == 0;
    }
    ~FullDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    void fill() const {
        QFile filler(m_folder + QStringLiteral("/filler"));
        if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            while (filler.write(QByteArray(512, 'x')) > 0) {
            }
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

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
        for (const auto &[extension, types] : kExtensionTypes + kCurrentExtensionTypes) {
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

    // Another player owns today's formats; registering takes them too, and
    // unregistering gives each back with the defaults file byte for byte.
    void takesTodaysFormats_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("type");
        QTest::newRow("mkv") << ".mkv"
                             << "video/x-matroska";
        QTest::newRow("mp4") << ".mp4"
                             << "video/mp4";
        QTest::newRow("webm") << ".webm"
                              << "video/webm";
        QTest::newRow("flac") << ".flac"
                              << "audio/flac";
        QTest::newRow("ogg") << ".ogg"
                             << "audio/ogg";
        QTest::newRow("m4a") << ".m4a"
                             << "audio/mp4";
    }
    void takesTodaysFormats() {
        QFETCH(QString, extension);
        QFETCH(QString, type);
        QVERIFY(writeApplication(applications() + QStringLiteral("/other.desktop"), QStringLiteral("Other")));
        QVERIFY(writeFile(mimeapps(), "[Default Applications]\n" + type.toUtf8() + "=other.desktop;\n"));
        const std::optional<QByteArray> before = snapshot(mimeapps());
        QCOMPARE(gioDefault(type), QStringLiteral("other.desktop"));
        QVERIFY(CreateZendrelFileTypeRegistry()->TypesOf(extension).contains(type));

        QVERIFY(RegisterFileTypes());
        QCOMPARE(gioDefault(type), kOurs);
        QCOMPARE(xdgDefault(type), kOurs);
        // The classic types are taken as before.
        QCOMPARE(gioDefault(QStringLiteral("audio/mpeg")), kOurs);

        UnregisterFileTypes();
        QCOMPARE(gioDefault(type), QStringLiteral("other.desktop"));
        QCOMPARE(snapshot(mimeapps()), before);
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

    // The earlier openers live with the registration's files: a settings file
    // deleted in between costs nothing, and backups an earlier version kept in
    // the settings file still bring the openers back.
    void backupsOutliveTheSettingsFile_data() {
        QTest::addColumn<QString>("between");
        QTest::newRow("settings file deleted, registered again") << QStringLiteral("reset");
        QTest::newRow("backups in the settings file, as an earlier version kept them") << QStringLiteral("legacy");
    }
    void backupsOutliveTheSettingsFile() {
        QFETCH(QString, between);
        const QByteArray before("[Default Applications]\naudio/mpeg=vlc.desktop;mpv.desktop;\n");
        QVERIFY(writeFile(mimeapps(), before));
        QVERIFY(RegisterFileTypes());
        QCOMPARE(xdgDefault(QStringLiteral("audio/mpeg")), kOurs);
        const QString settings = TRegIniFile::PathFor(QStringLiteral("Orvanta Software"));
        const QString backups = applications() + QStringLiteral("/zendrel-filetypes.backup");
        if (between == QLatin1String("reset")) {
            QFile::remove(settings);
            QVERIFY(!QFile::exists(settings));
            QVERIFY(RegisterFileTypes());
        } else {
            // The same values, where an earlier version kept them.
            QVERIFY(QFile::exists(backups));
            const QByteArray kept = readFile(backups);
            QVERIFY(kept.contains("[Zendrel.Backup]"));
            QVERIFY(writeFile(settings, readFile(settings) + "\n" + kept));
            QVERIFY(QFile::remove(backups));
        }
        UnregisterFileTypes();
        QCOMPARE(readFile(mimeapps()), before);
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

    // An install in the user's own prefix (README) or the system's: registering
    // and unregistering leave its menu entry and MIME package exactly as they
    // are, and its types stay known.
    void installIsNeverTouched_data() {
        QTest::addColumn<bool>("perUser");
        QTest::newRow("~/.local install") << true;
        QTest::newRow("system install") << false;
    }
    void installIsNeverTouched() {
        QFETCH(bool, perUser);
        const QString source = qEnvironmentVariable("ZENDREL_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        const QString share = perUser ? m_world->dataHome() : m_world->root() + QStringLiteral("/usr/share");
        if (!perUser)
            qputenv("XDG_DATA_DIRS", QFile::encodeName(share) + ":/usr/local/share:/usr/share");
        const QString menuEntry = share + QStringLiteral("/applications/zendrel.desktop");
        const QString installedPackage = share + QStringLiteral("/mime/packages/zendrel.xml");
        QVERIFY(writeFile(menuEntry, readFile(source + QStringLiteral("/resources/zendrel.desktop"))));
        QVERIFY(writeFile(installedPackage, readFile(source + QStringLiteral("/resources/mime/zendrel.xml"))));
        QCOMPARE(run(QStringLiteral("update-mime-database"), {share + QStringLiteral("/mime")}).exitCode, 0);
        const QByteArray entryBytes = readFile(menuEntry);
        const QByteArray packageBytes = readFile(installedPackage);
        const QString list = m_world->files() + QStringLiteral("/list.lst");
        QVERIFY(writeFile(list, "a.mp3\n"));
        QCOMPARE(gioContentType(list), QStringLiteral("audio/x-zendrel-playlist"));

        QVERIFY(RegisterFileTypes());
        verifyAllOurs();
        QCOMPARE(readFile(menuEntry), entryBytes);
        QCOMPARE(readFile(installedPackage), packageBytes);
        // Nothing of ours stands in front of a system's menu entry either.
        QVERIFY(!QFile::exists(m_world->dataHome() + QStringLiteral("/applications/zendrel.desktop")) || perUser);

        UnregisterFileTypes();
        QCOMPARE(readFile(menuEntry), entryBytes);
        QCOMPARE(readFile(installedPackage), packageBytes);
        QVERIFY(!QFile::exists(entry()));
        QVERIFY(!QFile::exists(package()));
        QCOMPARE(gioContentType(list), QStringLiteral("audio/x-zendrel-playlist"));
    }

    // Earlier defaults stored under alias names (as xdg-mime and older desktops
    // write them) are taken too, so every reader and a launch by type agree.
    void aliasKeysAreTaken_data() {
        QTest::addColumn<bool>("desktopList");
        QTest::newRow("mimeapps.list") << false;
        QTest::newRow("desktop-specific list") << true;
    }
    void aliasKeysAreTaken() {
        QFETCH(bool, desktopList);
        QVERIFY(writeApplication(applications() + QStringLiteral("/other.desktop"), QStringLiteral("Other")));
        if (desktopList) {
            qputenv("XDG_CURRENT_DESKTOP", "GNOME");
            QVERIFY(writeFile(m_world->configHome() + QStringLiteral("/gnome-mimeapps.list"),
                              "[Default Applications]\naudio/mp3=other.desktop\naudio/wav=other.desktop\n"));
        } else {
            QCOMPARE(run(QStringLiteral("xdg-mime"), {"default", "other.desktop", "audio/mp3", "audio/wav"}).exitCode,
                     0);
        }
        QCOMPARE(gioDefault(QStringLiteral("audio/mpeg")), QStringLiteral("other.desktop"));
        const auto lists = [this] {
            return QList<std::optional<QByteArray>>{
                snapshot(mimeapps()), snapshot(m_world->configHome() + QStringLiteral("/gnome-mimeapps.list"))};
        };
        const auto before = lists();

        const QString output = m_world->root() + QStringLiteral("/opened.txt");
        const QString program = m_world->root() + QStringLiteral("/bin/player");
        QVERIFY(writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + output.toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(RegisterFileTypes(*CreateZendrelFileTypeRegistry(program)));
        QStringList opened;
        for (const QString &type : {QStringLiteral("audio/mpeg"), QStringLiteral("audio/x-wav")}) {
            QCOMPARE(gioDefault(type), kOurs);
            QCOMPARE(xdgDefault(type), kOurs);
        }
        for (const QString &name : {QStringLiteral("a.mp3"), QStringLiteral("a.wav")}) {
            const QString media = m_world->files() + QLatin1Char('/') + name;
            QVERIFY(writeFile(media, "zendrel sample\n"));
            QCOMPARE(run(QStringLiteral("gio"), {QStringLiteral("open"), media}).exitCode, 0);
            opened.append(media);
            QTRY_COMPARE(readFile(output), opened.join(QLatin1Char('\n')).toUtf8() + '\n');
        }

        UnregisterFileTypes(*CreateZendrelFileTypeRegistry(program));
        QCOMPARE(lists(), before);
        QCOMPARE(gioDefault(QStringLiteral("audio/mpeg")), QStringLiteral("other.desktop"));
    }

    // Register then Unregister with nothing else changed: each list comes back
    // with exactly its former bytes, or is absent again.
    void listsComeBackByteForByte_data() {
        QTest::addColumn<std::optional<QByteArray>>("main");
        QTest::addColumn<std::optional<QByteArray>>("gnome");
        const auto bytes = [](const char *text) { return std::optional<QByteArray>(QByteArray(text)); };
        const std::optional<QByteArray> none;
        QTest::newRow("blanks around =") << bytes("[Default Applications]\nvideo/mpeg = other.desktop;\n") << none;
        QTest::newRow("tabs around =") << bytes("[Default Applications]\nvideo/mpeg\t=\tother.desktop;\n") << none;
        QTest::newRow("trailing blanks") << bytes("[Default Applications]  \naudio/mpeg=other.desktop \t\n") << none;
        QTest::newRow("CRLF") << bytes("[Default Applications]\r\naudio/mpeg=other.desktop\r\nimage/png=v.desktop\r\n")
                              << none;
        QTest::newRow("no final line break") << bytes("[Default Applications]\naudio/mpeg=other.desktop") << none;
        QTest::newRow("CRLF, no final line break") << bytes("[Default Applications]\r\nimage/png=v.desktop") << none;
        QTest::newRow("no group before") << bytes("[Added Associations]\naudio/mpeg=other.desktop;\n") << none;
        QTest::newRow("no group, no final line break") << bytes("# mine\n[Added Associations]\nimage/png=v;") << none;
        QTest::newRow("empty file") << bytes("") << none;
        QTest::newRow("no file") << none << none;
        QTest::newRow("duplicate keys") << bytes("[Default Applications]\naudio/mpeg=a.desktop\nvideo/mpeg=x\n"
                                                 "audio/mpeg=other.desktop\n")
                                        << none;
        QTest::newRow("empty type=") << bytes("[Default Applications]\naudio/mpeg=\nvideo/mpeg=\n") << none;
        QTest::newRow("alias keys") << bytes("[Default Applications]\naudio/mp3=other.desktop\naudio/wav=o;\n") << none;
        QTest::newRow("desktop list") << none
                                      << bytes("[Default Applications]\r\n audio/mpeg = other.desktop \r\n"
                                               "audio/x-mp3=o\r\nvideo/mpeg=other.desktop");
    }
    void listsComeBackByteForByte() {
        QFETCH(std::optional<QByteArray>, main);
        QFETCH(std::optional<QByteArray>, gnome);
        QVERIFY(writeApplication(applications() + QStringLiteral("/other.desktop"), QStringLiteral("Other")));
        const QString gnomeList = m_world->configHome() + QStringLiteral("/gnome-mimeapps.list");
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        if (main)
            QVERIFY(writeFile(mimeapps(), *main));
        if (gnome)
            QVERIFY(writeFile(gnomeList, *gnome));

        QVERIFY(RegisterFileTypes());
        QCOMPARE(gioDefault(QStringLiteral("audio/mpeg")), kOurs);
        UnregisterFileTypes();
        QCOMPARE(snapshot(mimeapps()), main);
        QCOMPARE(snapshot(gnomeList), gnome);
    }

    // A defaults file that cannot be written at all: registering fails and
    // leaves nothing behind, as when the entry cannot be written.
    void unwritableDefaultsRefuse_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("link to a device") << QStringLiteral("device");
        QTest::newRow("full disk") << QStringLiteral("full");
        QTest::newRow("link into a full disk") << QStringLiteral("linked");
        QTest::newRow("entry's folder full") << QStringLiteral("entry");
        // The current desktop's own list names a type: it outranks mimeapps.list, so it must be written too.
        QTest::newRow("desktop's list on a full disk") << QStringLiteral("desktop full");
        QTest::newRow("desktop's list read-only") << QStringLiteral("desktop read-only");
    }
    void unwritableDefaultsRefuse() {
        QFETCH(QString, obstacle);
        setOtherDefaults();
        std::unique_ptr<FullDisk> disk;
        const QString gnomeList = m_world->configHome() + QStringLiteral("/gnome-mimeapps.list");
        if (obstacle.startsWith(QLatin1String("desktop"))) {
            qputenv("XDG_CURRENT_DESKTOP", "GNOME");
            const QString folder = m_world->root() + QStringLiteral("/desktop");
            disk = std::make_unique<FullDisk>(folder);
            if (!disk->mounted())
                QSKIP("mounting a small tmpfs needs root");
            QVERIFY(writeFile(folder + QStringLiteral("/gnome-mimeapps.list"),
                              "[Default Applications]\naudio/mpeg=pinned.desktop\n"));
            if (obstacle == QLatin1String("desktop full"))
                disk->fill();
            else
                QCOMPARE(
                    ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr),
                    0);
            QVERIFY(QFile::link(folder + QStringLiteral("/gnome-mimeapps.list"), gnomeList));
        } else if (obstacle == QLatin1String("folder")) {
            QVERIFY(QFile::remove(mimeapps()));
            QVERIFY(QDir().mkpath(mimeapps()));
        } else if (obstacle == QLatin1String("fifo")) {
            QVERIFY(QFile::remove(mimeapps()));
            QCOMPARE(::mkfifo(QFile::encodeName(mimeapps()).constData(), 0600), 0);
        } else if (obstacle == QLatin1String("device")) {
            // A private null device: code that wrongly writes through the link replaces only this one.
            const QString device = m_world->root() + QStringLiteral("/null");
            if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
            QVERIFY(QFile::remove(mimeapps()));
            QVERIFY(QFile::link(device, mimeapps()));
        } else if (obstacle == QLatin1String("linked")) {
            // The settings are kept, the defaults are not: what was kept is taken back.
            const QByteArray before = readFile(mimeapps());
            const QString target = m_world->root() + QStringLiteral("/full/mimeapps.list");
            disk = std::make_unique<FullDisk>(m_world->root() + QStringLiteral("/full"));
            if (!disk->mounted())
                QSKIP("mounting a small tmpfs needs root");
            QVERIFY(writeFile(target, before));
            disk->fill();
            QVERIFY(QFile::remove(mimeapps()));
            QVERIFY(QFile::link(target, mimeapps()));
        } else if (obstacle == QLatin1String("entry")) {
            disk = std::make_unique<FullDisk>(applications());
            if (!disk->mounted())
                QSKIP("mounting a small tmpfs needs root");
            disk->fill();
        } else {
            // The settings store shares the folder, so it cannot keep backups either.
            const QByteArray before = readFile(mimeapps());
            disk = std::make_unique<FullDisk>(m_world->configHome());
            if (!disk->mounted())
                QSKIP("mounting a small tmpfs needs root");
            QVERIFY(writeFile(mimeapps(), before));
            disk->fill();
            QVERIFY(!writeFile(m_world->configHome() + QStringLiteral("/probe"), QByteArray(600, 'x')));
        }
        const std::optional<QByteArray> listBefore =
            QFileInfo(mimeapps()).isFile() ? snapshot(mimeapps()) : std::nullopt;
        const std::optional<QByteArray> gnomeBefore = snapshot(gnomeList);

        QVERIFY(!RegisterFileTypes());
        QVERIFY(!QFile::exists(entry()));
        QVERIFY(!QFile::exists(package()));
        for (const QString &name : {QStringLiteral("audio/mpeg"), QStringLiteral("#mimeapps.list")})
            QCOMPARE(TRegIniFile().ReadString(QStringLiteral("Zendrel.Backup"), name, QStringLiteral("none")),
                     QStringLiteral("none"));
        if (listBefore)
            QCOMPARE(snapshot(mimeapps()), listBefore);
        QCOMPARE(snapshot(gnomeList), gnomeBefore);
        // No earlier opener is kept for a change that was not made.
        for (const QByteArray &line :
             readFile(applications() + QStringLiteral("/zendrel-filetypes.backup")).split('\n'))
            QVERIFY2(!line.contains('='), line.constData());
        if (obstacle == QLatin1String("device") || obstacle == QLatin1String("linked"))
            QVERIFY(QFileInfo(mimeapps()).isSymLink());
        if (obstacle.startsWith(QLatin1String("desktop"))) {
            QVERIFY(QFileInfo(gnomeList).isSymLink());
            QCOMPARE(gioDefault(QStringLiteral("video/mpeg")), QStringLiteral("other.desktop"));
        }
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

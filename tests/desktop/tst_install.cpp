// SPDX-License-Identifier: GPL-3.0-or-later
// `cmake --install` into a staging prefix, and the staged files as the
// desktop's own tools see them.
#include "about/FileTypes.h"
#include "foundation/Dialogs.h"
#include "tests/support/DesktopTools.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of a key in the [Desktop Entry] group, as written.
QString entryValue(const QString &path, const QString &key) {
    for (const QByteArray &line : contents(path).split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(key + QLatin1Char('=')))
            return text.mid(key.size() + 1);
    }
    return {};
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void installedTree_data();
    void installedTree();
    void stagedProgramRuns();
    void desktopEntry();
    void entryNamesEveryRegisteredType();
    void entryNamesEveryTypeTheOpenDialogLists();
    void mimePackageTypesTheFiles_data();
    void mimePackageTypesTheFiles();
    void defaultApplicationInAStagedWorld_data();
    void defaultApplicationInAStagedWorld();

private:
    QString staged(const QString &relative) const { return m_prefix.path() + QLatin1Char('/') + relative; }
    QString entry() const { return staged(QStringLiteral("share/applications/zendrel.desktop")); }
    // The staged install as the only place applications and types come from, besides the system's.
    void useStagedData() const;

    QTemporaryDir m_prefix;
    QString m_source;
};

void TestInstall::initTestCase() {
    QVERIFY(m_prefix.isValid());
    m_source = qEnvironmentVariable("ZENDREL_SOURCE_DIR");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(qEnvironmentVariable("ZENDREL_CMAKE"),
                  {QStringLiteral("--install"), qEnvironmentVariable("ZENDREL_BUILD_DIR"), QStringLiteral("--prefix"),
                   m_prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, install.readAll().constData());
    // The desktop's tools read these; nothing of the session's desktop may change what they pick.
    for (const char *name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "XDG_CONFIG_DIRS"})
        qunsetenv(name);
}

void TestInstall::useStagedData() const {
    qputenv("XDG_DATA_DIRS", QFile::encodeName(staged(QStringLiteral("share"))) + ":/usr/local/share:/usr/share");
    // The clients skip an entry whose program they cannot find.
    qputenv("PATH", QFile::encodeName(staged(QStringLiteral("bin"))) + ':' + qgetenv("PATH"));
}

void TestInstall::installedTree_data() {
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("source"); // "" for a file built, not copied
    QTest::addColumn<int>("size");       // of a PNG icon, else 0
    QTest::newRow("program") << "bin/zendrel"
                             << "" << 0;
    QTest::newRow("menu entry") << "share/applications/zendrel.desktop"
                                << "resources/zendrel.desktop" << 0;
    QTest::newRow("MIME package") << "share/mime/packages/zendrel.xml"
                                  << "resources/mime/zendrel.xml" << 0;
    QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/zendrel.svg"
                                   << "resources/icons/hicolor/scalable/apps/zendrel.svg" << 0;
    for (int size : {16, 32, 48, 256}) {
        const QString relative = QStringLiteral("share/icons/hicolor/%1x%1/apps/zendrel.png").arg(size);
        QTest::newRow(qPrintable(QStringLiteral("%1 px icon").arg(size)))
            << relative << QStringLiteral("resources/icons/") + relative.mid(12) << size;
    }
    QTest::newRow("software centre description") << "share/metainfo/org.example.zendrel.metainfo.xml"
                                                 << "" << 0;
    QTest::newRow("manual page") << "share/man/man1/zendrel.1.gz"
                                 << "" << 0;
    // Refreshed by the install, so the staged types and associations are live at once.
    QTest::newRow("MIME database") << "share/mime/mime.cache"
                                   << "" << 0;
    QTest::newRow("desktop entry cache") << "share/applications/mimeinfo.cache"
                                         << "" << 0;
}

void TestInstall::installedTree() {
    QFETCH(QString, installed);
    QFETCH(QString, source);
    QFETCH(int, size);
    const QString path = staged(installed);
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    if (!source.isEmpty())
        QCOMPARE(contents(path), contents(m_source + QLatin1Char('/') + source));
    if (size > 0)
        QCOMPARE(QImage(path).size(), QSize(size, size));
    if (installed == QLatin1String("bin/zendrel"))
        QVERIFY(QFileInfo(path).isExecutable());
}

void TestInstall::stagedProgramRuns() {
    // Started from the staged tree, with no build tree beside it, the program finds its player there.
    TestWorld world;
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/staged.wav"), 0.3);
    const auto start = [&](const QStringList &arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(PlayerProcess::environment(world));
        process->setWorkingDirectory(world.files());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(staged(QStringLiteral("bin/zendrel")), arguments);
        return process;
    };
    const std::unique_ptr<QProcess> instance = start({});
    QVERIFY(PlayerProcess::waitUntilRunning(world, instance.get()));
    const std::unique_ptr<QProcess> later = start({wav});
    QVERIFY(later->waitForFinished(20000));
    QCOMPARE(later->exitCode(), 0);
    // Taken at once, opened right after.
    QTRY_COMPARE_WITH_TIMEOUT(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")), wav, 10000);
    QVERIFY(PlayerProcess::stop(instance.get()));
    QCOMPARE(instance->exitStatus(), QProcess::NormalExit);
    QCOMPARE(instance->exitCode(), 0);
}

void TestInstall::desktopEntry() {
    const DesktopTools::Result validation = DesktopTools::run(QStringLiteral("desktop-file-validate"), {entry()});
    QVERIFY2(validation.exitCode == 0 && validation.output.isEmpty(), qPrintable(validation.output));
    QCOMPARE(entryValue(entry(), QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entryValue(entry(), QStringLiteral("Name")), QStringLiteral("Zendrel"));
    // Several files of one selection arrive as one start, which plays them as a list.
    QCOMPARE(entryValue(entry(), QStringLiteral("Exec")), QStringLiteral("zendrel %F"));
    QCOMPARE(entryValue(entry(), QStringLiteral("Icon")), QStringLiteral("zendrel"));
    QCOMPARE(entryValue(entry(), QStringLiteral("Categories")), QStringLiteral("AudioVideo;Audio;Video;Player;"));
    QVERIFY(!entryValue(entry(), QStringLiteral("GenericName")).isEmpty());
    QVERIFY(!entryValue(entry(), QStringLiteral("Comment")).isEmpty());
}

void TestInstall::entryNamesEveryRegisteredType() {
    // The installed entry opens whatever the about window registers it for, and
    // the installed package defines the same types of ours that it writes per user.
    const QStringList entryTypes =
        entryValue(entry(), QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QByteArray package = contents(staged(QStringLiteral("share/mime/packages/zendrel.xml")));
    const auto registry = CreateZendrelFileTypeRegistry();
    for (const QString &extension : RegisteredFileTypeExtensions()) {
        const QStringList types = registry->TypesOf(extension);
        QVERIFY2(!types.isEmpty(), qPrintable(extension));
        for (const QString &type : types) {
            QVERIFY2(entryTypes.contains(type), qPrintable(extension + ": " + type));
            if (type.startsWith(QLatin1String("audio/x-zendrel-"))) {
                QVERIFY2(package.contains("type=\"" + type.toUtf8() + '"'), qPrintable(type));
                QVERIFY2(package.contains("pattern=\"*" + extension.toUtf8() + '"'), qPrintable(extension));
            }
        }
    }
}

// "Open With" offers the player for whatever its open dialog offers to open.
void TestInstall::entryNamesEveryTypeTheOpenDialogLists() {
    const QStringList entryTypes =
        entryValue(entry(), QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QMimeDatabase mime;
    const QStringList masks = MediaFileFilters().first().maskList();
    QVERIFY(masks.contains(QStringLiteral("*.mp4")) && masks.contains(QStringLiteral("*.flac")));
    for (const QString &mask : masks) {
        // An extension of several kinds (".ts" is also a translation file) needs one of them named.
        const QList<QMimeType> types = mime.mimeTypesForFileName(QStringLiteral("x") + mask.mid(1));
        if (types.isEmpty())
            continue; // no type on this system (ours come from the package)
        QStringList names;
        for (const QMimeType &type : types)
            names += QStringList{type.name()} + type.aliases();
        bool named = false;
        for (const QString &name : names)
            named = named || entryTypes.contains(name);
        QVERIFY2(named, qPrintable(mask + QStringLiteral(": ") + names.join(QLatin1Char(' '))));
    }
}

void TestInstall::mimePackageTypesTheFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");
    QTest::newRow(".lst") << "songs.lst" << QByteArray("a.wav\r\nb.wav\r\n") << "audio/x-zendrel-playlist";
    QTest::newRow(".mp1") << "x.mp1" << QByteArray(64, '\x5a') << "audio/x-zendrel-mp1";
    QTest::newRow(".mpa") << "x.mpa" << QByteArray(64, '\x5a') << "audio/x-zendrel-mpa";
    QTest::newRow(".rmi") << "x.rmi" << QByteArray(64, '\x5a') << "audio/x-zendrel-rmi";
}

void TestInstall::mimePackageTypesTheFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);
    TestWorld world;
    const QString path = TestMedia::makeFile(world.files() + QLatin1Char('/') + name, bytes);
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    QVERIFY(DesktopTools::gioContentType(path) != type); // the system alone does not know it
    useStagedData();
    QCOMPARE(DesktopTools::gioContentType(path), type);
    qputenv("XDG_DATA_DIRS", dataDirs);
}

void TestInstall::defaultApplicationInAStagedWorld_data() {
    QTest::addColumn<QString>("type");
    QTest::newRow("a system type") << "audio/mpeg";
    QTest::newRow("a type of our package") << "audio/x-zendrel-playlist";
}

void TestInstall::defaultApplicationInAStagedWorld() {
    QFETCH(QString, type);
    TestWorld world; // private HOME, XDG_CONFIG_HOME, XDG_DATA_HOME
    useStagedData();
    // Another player is the user's default first.
    const QString applications = world.dataHome() + QStringLiteral("/applications");
    QVERIFY(QDir().mkpath(applications));
    QVERIFY(DesktopTools::writeApplication(applications + QStringLiteral("/other.desktop"), QStringLiteral("Other")));
    const auto makeDefault = [&](const QString &id) {
        return DesktopTools::run(QStringLiteral("xdg-mime"), {QStringLiteral("default"), id, type});
    };
    QCOMPARE(makeDefault(QStringLiteral("other.desktop")).exitCode, 0);
    QCOMPARE(DesktopTools::xdgDefault(type), QStringLiteral("other.desktop"));

    const DesktopTools::Result made = makeDefault(QStringLiteral("zendrel.desktop"));
    QVERIFY2(made.exitCode == 0, qPrintable(made.output));
    QCOMPARE(DesktopTools::xdgDefault(type), QStringLiteral("zendrel.desktop"));
    QCOMPARE(DesktopTools::gioDefault(type), QStringLiteral("zendrel.desktop"));
    // Written to the world's own list, nowhere else.
    QVERIFY(contents(world.configHome() + QStringLiteral("/mimeapps.list")).contains("zendrel.desktop"));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package that scripts/package makes: what it holds, how Debian's
// checkers judge it, and a real install, run and purge in a throw-away root.
#include "tests/support/DesktopTools.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

using DesktopTools::run;
using Run = DesktopTools::Result;

// Every path under a root, relative to it, except what dpkg keeps for itself.
QStringList treeOf(const QString &root) {
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(root).relativeFilePath(it.next());
        if (!relative.startsWith(QLatin1String("var/lib/dpkg")))
            paths.append(relative);
    }
    paths.sort();
    return paths;
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void holdsTheProgramAndItsDesktopFiles();
    void controlHasNoScriptsAndDependsOnWhatItLoads();
    void checkedAsDebianChecks_data();
    void checkedAsDebianChecks();
    void installsRunsAndPurgesCleanly();

private:
    QString m_deb;
    QTemporaryDir m_extracted;
};

void TestPackage::initTestCase() {
    const QDir dir(qEnvironmentVariable("ZENDREL_PACKAGE_DIR"));
    const QStringList debs = dir.entryList({QStringLiteral("zendrel_*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_deb = dir.filePath(debs.first());
    QVERIFY2(QFileInfo(m_deb).fileName().contains(
                 QRegularExpression(QStringLiteral("^zendrel_[0-9][^_]*_[a-z0-9]+\\.deb$"))),
             qPrintable(m_deb));
    QVERIFY(m_extracted.isValid());
    const Run extract = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_extracted.path()});
    QVERIFY2(extract.exitCode == 0, qPrintable(extract.output));
}

void TestPackage::holdsTheProgramAndItsDesktopFiles() {
    const Run architecture = run(QStringLiteral("dpkg-architecture"), {QStringLiteral("-qDEB_HOST_MULTIARCH")});
    QCOMPARE(architecture.exitCode, 0);
    const QString multiarch = architecture.output.trimmed();
    QStringList files;
    QDirIterator it(m_extracted.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(m_extracted.path()).relativeFilePath(it.next()));
    files.sort();
    QStringList expected{
        QStringLiteral("usr/bin/zendrel"),
        QStringLiteral("usr/lib/%1/zendrel/libzendrel-player.so").arg(multiarch),
        QStringLiteral("usr/share/applications/zendrel.desktop"),
        QStringLiteral("usr/share/doc/zendrel/changelog.gz"),
        QStringLiteral("usr/share/doc/zendrel/copyright"),
        QStringLiteral("usr/share/icons/hicolor/16x16/apps/zendrel.png"),
        QStringLiteral("usr/share/icons/hicolor/256x256/apps/zendrel.png"),
        QStringLiteral("usr/share/icons/hicolor/32x32/apps/zendrel.png"),
        QStringLiteral("usr/share/icons/hicolor/48x48/apps/zendrel.png"),
        QStringLiteral("usr/share/icons/hicolor/scalable/apps/zendrel.svg"),
        QStringLiteral("usr/share/man/man1/zendrel.1.gz"),
        QStringLiteral("usr/share/metainfo/org.example.zendrel.metainfo.xml"),
        QStringLiteral("usr/share/mime/packages/zendrel.xml"),
    };
    expected.sort();
    // Exactly these: no cache of the desktop's (the triggers make those), nothing of the build.
    QCOMPARE(files, expected);
    QVERIFY(QFileInfo(m_extracted.filePath(QStringLiteral("usr/bin/zendrel"))).isExecutable());

    // The manual page reads as one, with its sections.
    const Run manual =
        run(QStringLiteral("man"), {QStringLiteral("-l"), QStringLiteral("-Tutf8"),
                                    m_extracted.filePath(QStringLiteral("usr/share/man/man1/zendrel.1.gz"))});
    QCOMPARE(manual.exitCode, 0);
    const QString text = QString(manual.output).remove(QRegularExpression(QStringLiteral(".\\x08"))); // overstrikes
    for (const char *section : {"SYNOPSIS", "FILES", "ENVIRONMENT", "Orvanta Software.conf", "XDG_RUNTIME_DIR"})
        QVERIFY2(text.contains(QLatin1String(section)), qPrintable(text));
}

void TestPackage::controlHasNoScriptsAndDependsOnWhatItLoads() {
    QTemporaryDir control;
    QVERIFY(control.isValid());
    const Run extract = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), m_deb, control.path()});
    QVERIFY2(extract.exitCode == 0, qPrintable(extract.output));
    // Debian's own file triggers refresh the caches; the package brings no script.
    QCOMPARE(QDir(control.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("control"), QStringLiteral("md5sums")}));

    const auto field = [&](const char *name) {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QLatin1String(name)}).output.trimmed();
    };
    const QString depends = field("Depends");
    // From the linked libraries, and libmpv, which the player loads at run time.
    for (const char *package : {"libc6 (", "libqt6core6 (", "libqt6network6 (", "libqt6widgets6 (",
                                "libqt6openglwidgets6 (", "libqt6dbus6 (", "libmpv2 ("})
        QVERIFY2(depends.contains(QLatin1String(package)), qPrintable(package + (": " + depends)));
    QVERIFY2(field("Recommends").split(QStringLiteral(", ")).contains(QStringLiteral("qt6-wayland")),
             qPrintable(field("Recommends")));
    QCOMPARE(field("Package"), QStringLiteral("zendrel"));
    QVERIFY(!field("Version").isEmpty());
}

void TestPackage::checkedAsDebianChecks_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // "@" stands for the extracted package's root
    QTest::newRow("lintian") << "lintian" << QStringList{QStringLiteral("--tag-display-limit"), QStringLiteral("0")};
    QTest::newRow("appstreamcli") << "appstreamcli"
                                  << QStringList{
                                         QStringLiteral("validate"), QStringLiteral("--no-net"),
                                         QStringLiteral("@/usr/share/metainfo/org.example.zendrel.metainfo.xml")};
    QTest::newRow("desktop-file-validate")
        << "desktop-file-validate" << QStringList{QStringLiteral("@/usr/share/applications/zendrel.desktop")};
}

void TestPackage::checkedAsDebianChecks() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    for (QString &argument : arguments)
        if (argument.startsWith(QLatin1Char('@')))
            argument = m_extracted.path() + argument.mid(1);
    if (program == QLatin1String("lintian"))
        arguments.append(m_deb);
    const Run check = run(program, arguments);
    // lintian fails on errors only; its warnings show in the output.
    QVERIFY2(check.exitCode == 0, qPrintable(check.output));
    QVERIFY2(!check.output.contains(QRegularExpression(QStringLiteral("^E: "), QRegularExpression::MultilineOption)),
             qPrintable(check.output));
    qInfo("%s: %s", qPrintable(program), qPrintable(check.output.trimmed()));
}

void TestPackage::installsRunsAndPurgesCleanly() {
    if (run(QStringLiteral("id"), {QStringLiteral("-u")}).output.trimmed() != QLatin1String("0"))
        QSKIP("dpkg installs only as root (CI runs as root)");
    // A root with no files but the system's package database, so dpkg checks the
    // dependencies against what is installed, whose libraries the program then uses.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString admin = root.filePath(QStringLiteral("var/lib/dpkg"));
    QVERIFY(QDir().mkpath(admin + QStringLiteral("/updates")));
    const Run copy = run(QStringLiteral("cp"),
                         {QStringLiteral("-a"), QStringLiteral("/var/lib/dpkg/status"),
                          QStringLiteral("/var/lib/dpkg/info"), QStringLiteral("/var/lib/dpkg/triggers"), admin});
    QVERIFY2(copy.exitCode == 0, qPrintable(copy.output));
    const QStringList before = treeOf(root.path());
    // The triggers are recorded, not run: their scripts would run inside the empty root.
    const QStringList dpkg{QStringLiteral("--root=") + root.path(), QStringLiteral("--no-triggers")};
    const Run install = run(QStringLiteral("dpkg"), dpkg + QStringList{QStringLiteral("--install"), m_deb});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));

    // The package's state in the root's database; "" when it has none.
    const auto status = [&](const QString &package) {
        const Run query =
            run(QStringLiteral("dpkg-query"),
                {QStringLiteral("--admindir=") + admin, QStringLiteral("-W"), QStringLiteral("-f=${Status}"), package});
        return query.exitCode == 0 ? query.output : QString();
    };
    QCOMPARE(status(QStringLiteral("zendrel")), QStringLiteral("install ok installed"));
    // Installing woke the caches' own triggers.
    for (const QString &cache : {QStringLiteral("desktop-file-utils"), QStringLiteral("hicolor-icon-theme"),
                                 QStringLiteral("shared-mime-info")})
        QCOMPARE(status(cache), QStringLiteral("install ok triggers-pending"));

    {
        TestWorld world({true, false}); // timed null audio: the sample lasts its length
        const QString first = TestMedia::makeWav(world.files() + QStringLiteral("/first.wav"), 1.5);
        const QString second = TestMedia::makeWav(world.files() + QStringLiteral("/second.wav"), 30);
        const QString program = root.filePath(QStringLiteral("usr/bin/zendrel"));
        const auto start = [&](const QStringList &arguments) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(PlayerProcess::environment(world));
            process->setWorkingDirectory(world.files());
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(program, arguments);
            return process;
        };
        const auto caption = [&] { return world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")); };
        const std::unique_ptr<QProcess> player = start({first});
        QTRY_COMPARE_WITH_TIMEOUT(caption(), QStringLiteral("first.wav - Zendrel"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(caption(), QStringLiteral("Zendrel"), 20000); // played to its end
        QCOMPARE(player->state(), QProcess::Running);

        const std::unique_ptr<QProcess> later = start({second});
        QVERIFY(later->waitForFinished(20000));
        QCOMPARE(later->exitStatus(), QProcess::NormalExit);
        QCOMPARE(later->exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(caption(), QStringLiteral("second.wav - Zendrel"), 20000);
        QVERIFY(PlayerProcess::stop(player.get()));
        QCOMPARE(player->exitStatus(), QProcess::NormalExit);
        QCOMPARE(player->exitCode(), 0);
    }

    const Run purge =
        run(QStringLiteral("dpkg"), dpkg + QStringList{QStringLiteral("--purge"), QStringLiteral("zendrel")});
    QVERIFY2(purge.exitCode == 0, qPrintable(purge.output));
    QCOMPARE(treeOf(root.path()), before);
    QVERIFY(QDir(admin + QStringLiteral("/info")).entryList({QStringLiteral("zendrel.*")}, QDir::Files).isEmpty());
    QVERIFY(status(QStringLiteral("zendrel")).isEmpty());
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The installer as a user without administrator rights runs it, silently: the
// program lands in the user's own programs folder with a Start-menu entry and
// an uninstall entry, starts and plays; uninstalling removes all of it, gives
// the file types back and keeps the settings.
#include "about/FileTypes.h"
#include "settings/RegIniFile.h"
#include "tests/windows/WaveFile.h"
#include "tests/windows/WindowsRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace Reg = WindowsRegistry;

namespace {

const QString kStore = QStringLiteral("HKCU\\Orvanta Software");
const QString kUninstallKey = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zendrel");
const QString kMp3 = QStringLiteral("HKCU\\Software\\Classes\\.mp3");

QString installFolder() {
    return QDir::toNativeSeparators(qEnvironmentVariable("LOCALAPPDATA") + QStringLiteral("/Programs/Zendrel"));
}

QString shortcut() {
    return qEnvironmentVariable("APPDATA") + QStringLiteral("/Microsoft/Windows/Start Menu/Programs/Zendrel.lnk");
}

} // namespace

class TstWinInstaller : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void installStartUninstall() {
        const QString installer = qEnvironmentVariable("ZENDREL_INSTALLER");
        QVERIFY2(QFile::exists(installer), qPrintable(installer));
        QVERIFY(Reg::Delete(kUninstallKey));
        QVERIFY(Reg::Delete(kStore));
        QVERIFY(Reg::Delete(kMp3));
        QVERIFY(Reg::AddString(kMp3, {}, QStringLiteral("Other.mp3")));
        QVERIFY(!QFile::exists(installFolder()));

        QCOMPARE(QProcess::execute(installer, {QStringLiteral("/S")}), 0);
        const QString folder = installFolder();
        const QString program = folder + QStringLiteral("\\zendrel.exe");
        for (const QString &file :
             {program, folder + QStringLiteral("\\libzendrel-player.dll"), folder + QStringLiteral("\\libmpv-2.dll"),
              folder + QStringLiteral("\\platforms\\qwindows.dll"), folder + QStringLiteral("\\licences\\SOURCES.txt"),
              folder + QStringLiteral("\\uninstall.exe"), shortcut()})
            QVERIFY2(QFile::exists(file), qPrintable(file));
        const QList<QPair<QString, QStringList>> entry = {
            {QStringLiteral("DisplayName"), {"REG_SZ", "Zendrel"}},
            {QStringLiteral("DisplayVersion"), {"REG_SZ", ZENDREL_VERSION_TEXT}},
            {QStringLiteral("Publisher"), {"REG_SZ", "Orvanta Software"}},
            {QStringLiteral("DisplayIcon"), {"REG_SZ", program + QStringLiteral(",0")}},
            {QStringLiteral("QuietUninstallString"),
             {"REG_SZ", QLatin1Char('"') + folder + QStringLiteral("\\uninstall.exe\" /S")}},
        };
        for (const auto &[name, value] : entry)
            QCOMPARE(Reg::Value(kUninstallKey, name), value);
        const QStringList size = Reg::Value(kUninstallKey, QStringLiteral("EstimatedSize"));
        QCOMPARE(size.value(0), QStringLiteral("REG_DWORD"));
        QVERIFY2(size.value(1).toUInt(nullptr, 16) > 1024, qPrintable(size.value(1))); // KiB

        // The installed program plays, and the user registers the file types.
        QTemporaryDir media;
        QVERIFY(media.isValid());
        QVERIFY(QDir(media.path()).mkpath(QStringLiteral("mpv")));
        QFile conf(media.filePath(QStringLiteral("mpv/mpv.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly) && conf.write("ao=null\n") > 0);
        conf.close();
        QFile wav(media.filePath(QStringLiteral("a.wav")));
        QVERIFY(wav.open(QIODevice::WriteOnly) && wav.write(WaveFile(30, 0)) > 0);
        wav.close();
        QProcess player;
        const auto stopPlayer = qScopeGuard([&player] {
            player.kill();
            player.waitForFinished(30000);
        });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MPV_HOME"), QDir::toNativeSeparators(media.filePath(QStringLiteral("mpv"))));
        player.setProcessEnvironment(environment);
        player.start(program, {QDir::toNativeSeparators(wav.fileName())});
        QVERIFY2(player.waitForStarted(), qPrintable(player.errorString()));
        const auto caption = [] {
            return TRegIniFile().ReadString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QString());
        };
        QTRY_COMPARE_WITH_TIMEOUT(caption(), QStringLiteral("a.wav - Zendrel"), 60000);
        // While it runs its files cannot go: a silent uninstaller (run in place, so
        // that its exit code is its own) refuses and leaves everything as it was.
        QCOMPARE(QProcess::execute(folder + QStringLiteral("\\uninstall.exe"),
                                   {QStringLiteral("/S"), QStringLiteral("_?=") + folder}),
                 2);
        QVERIFY(Reg::Exists(kUninstallKey));
        QVERIFY(QFile::exists(program));
        QVERIFY(QFile::exists(shortcut()));
        player.kill();
        QVERIFY(player.waitForFinished(30000));
        QVERIFY(RegisterFileTypes(*CreateZendrelFileTypeRegistry(program)));
        TRegIniFile().WriteBool(QStringLiteral("Zendrel"), QStringLiteral("FileTypesAreRegistered"), true);
        QCOMPARE(Reg::Value(kMp3, {}), QStringList({"REG_SZ", "Zendrel"}));

        // The uninstaller hands itself to a copy in the temporary folder and returns at once.
        QCOMPARE(QProcess::execute(folder + QStringLiteral("\\uninstall.exe"), {QStringLiteral("/S")}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!Reg::Exists(kUninstallKey), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(folder), 30000);
        QVERIFY(!QFile::exists(shortcut()));
        QCOMPARE(Reg::Value(kMp3, {}), QStringList({"REG_SZ", "Other.mp3"}));
        QVERIFY(!Reg::Exists(QStringLiteral("HKCU\\Software\\Classes\\Zendrel")));
        // The settings stay, the registration's record with them.
        QCOMPARE(caption(), QStringLiteral("a.wav - Zendrel"));
        QCOMPARE(Reg::Value(kStore + QStringLiteral("\\Zendrel"), QStringLiteral("FileTypesAreRegistered")),
                 QStringList({"REG_SZ", "0"}));
    }
};

QTEST_GUILESS_MAIN(TstWinInstaller)
#include "tst_wininstaller.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// zendrel.exe from outside: the first start plays its file, a later start hands
// its file over and ends, and the first plays that one.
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
#include <cmath>

namespace {

const QString kStore = QStringLiteral("HKCU\\Orvanta Software");

QString caption() {
    return TRegIniFile().ReadString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QString());
}

} // namespace

class TstWinPlayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Names outside the ANSI code page, as Explorer and Open With pass them.
    void laterStartHandsOver_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("later");
        QTest::addColumn<bool>("slashes"); // the paths given as "C:/…"
        QTest::newRow("ascii") << QStringLiteral("a.wav") << QStringLiteral("b.wav") << false;
        QTest::newRow("any name") << QStringLiteral("caf\u00e9.wav") << QStringLiteral("\u266b \u65e5\u672c.wav")
                                  << false;
        QTest::newRow("slashes") << QStringLiteral("c.wav") << QStringLiteral("d.wav") << true;
    }
    void laterStartHandsOver() {
        QFETCH(QString, first);
        QFETCH(QString, later);
        QFETCH(bool, slashes);
        const QString program = qEnvironmentVariable("ZENDREL_BINARY");
        QVERIFY(QFile::exists(program));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto argument = [&](const QString &name) {
            return slashes ? dir.filePath(name) : QDir::toNativeSeparators(dir.filePath(name));
        };
        // mpv's own configuration: no sound device is needed.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("mpv")));
        QFile conf(dir.filePath(QStringLiteral("mpv/mpv.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly) && conf.write("ao=null\n") > 0);
        conf.close();
        for (const QString &name : {first, later}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(WaveFile(60, name == first ? 440 : 660)) > 0);
        }
        QVERIFY(WindowsRegistry::Delete(kStore));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MPV_HOME"), QDir::toNativeSeparators(dir.filePath(QStringLiteral("mpv"))));
        QProcess firstStart;
        const auto stopFirst = qScopeGuard([&firstStart] {
            firstStart.kill();
            firstStart.waitForFinished(30000);
        });
        firstStart.setProcessEnvironment(environment);
        firstStart.start(program, {argument(first)});
        QVERIFY2(firstStart.waitForStarted(), qPrintable(firstStart.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(caption(), first + QStringLiteral(" - Zendrel"), 60000);

        QProcess laterStart;
        laterStart.setProcessEnvironment(environment);
        laterStart.start(program, {argument(later)});
        QVERIFY(laterStart.waitForFinished(60000));
        QCOMPARE(laterStart.exitStatus(), QProcess::NormalExit);
        QCOMPARE(laterStart.exitCode(), 0);
        QCOMPARE(firstStart.state(), QProcess::Running);
        QTRY_COMPARE_WITH_TIMEOUT(caption(), later + QStringLiteral(" - Zendrel"), 30000);
        // The recent list keeps each path whole, in the host's form.
        const TRegIniFile store;
        QTRY_COMPARE_WITH_TIMEOUT(store.ReadString(QStringLiteral("Zendrel"), QStringLiteral("Recent0"), QString()),
                                  QDir::toNativeSeparators(dir.filePath(later)), 30000);
        QCOMPARE(store.ReadString(QStringLiteral("Zendrel"), QStringLiteral("Recent1"), QString()),
                 QDir::toNativeSeparators(dir.filePath(first)));
        qInfo().noquote() << "store after the run:\n" << WindowsRegistry::Query(kStore, true);
    }
};

QTEST_GUILESS_MAIN(TstWinPlayer)
#include "tst_winplayer.moc"

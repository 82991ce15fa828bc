// SPDX-License-Identifier: GPL-3.0-or-later
// zendrel.exe from outside: the first start plays its file, a later start hands
// its file over and ends, and the first plays that one.
#include "settings/RegIniFile.h"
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

// A mono 16-bit PCM tone.
QByteArray wave(double seconds, double frequency) {
    const int rate = 8000;
    const int samples = int(seconds * rate);
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * frequency * i / rate)), data.data() + 2 * i);
    QByteArray header(44, '\0');
    char *h = header.data();
    memcpy(h, "RIFF", 4);
    qToLittleEndian<quint32>(36 + data.size(), h + 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);
    qToLittleEndian<quint16>(1, h + 22);
    qToLittleEndian<quint32>(rate, h + 24);
    qToLittleEndian<quint32>(rate * 2, h + 28);
    qToLittleEndian<quint16>(2, h + 32);
    qToLittleEndian<quint16>(16, h + 34);
    memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(data.size(), h + 40);
    return header + data;
}

QString caption() {
    return TRegIniFile().ReadString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QString());
}

} // namespace

class TstWinPlayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void laterStartHandsOver() {
        const QString program = qEnvironmentVariable("ZENDREL_BINARY");
        QVERIFY(QFile::exists(program));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // mpv's own configuration: no sound device is needed.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("mpv")));
        QFile conf(dir.filePath(QStringLiteral("mpv/mpv.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly) && conf.write("ao=null\n") > 0);
        conf.close();
        for (const QString &name : {QStringLiteral("a.wav"), QStringLiteral("b.wav")}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(wave(60, name.startsWith(QLatin1Char('a')) ? 440 : 660)) > 0);
        }
        QVERIFY(WindowsRegistry::Delete(kStore));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MPV_HOME"), QDir::toNativeSeparators(dir.filePath(QStringLiteral("mpv"))));
        QProcess first;
        const auto stopFirst = qScopeGuard([&first] {
            first.kill();
            first.waitForFinished(30000);
        });
        first.setProcessEnvironment(environment);
        first.start(program, {QDir::toNativeSeparators(dir.filePath(QStringLiteral("a.wav")))});
        QVERIFY2(first.waitForStarted(), qPrintable(first.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(caption(), QStringLiteral("a.wav - Zendrel"), 60000);

        QProcess later;
        later.setProcessEnvironment(environment);
        later.start(program, {QDir::toNativeSeparators(dir.filePath(QStringLiteral("b.wav")))});
        QVERIFY(later.waitForFinished(60000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QTRY_COMPARE_WITH_TIMEOUT(caption(), QStringLiteral("b.wav - Zendrel"), 30000);
        qInfo().noquote() << "store after the run:\n" << WindowsRegistry::Query(kStore, true);
    }
};

QTEST_GUILESS_MAIN(TstWinPlayer)
#include "tst_winplayer.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store killed mid-write, hundreds of times: a child writes whole
// generations of values in a loop and is killed (SIGKILL) at a random moment;
// each time the file must still read, with every value of one generation, the
// last one the child finished or the one it was writing.
#include "settings/IniFile.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>
#include <QThread>

namespace {

// The generation every value of the file belongs to, or -1 when they disagree or the file does not read.
int generationOf(const QString &path) {
    const QSettings settings(path, QSettings::IniFormat);
    const TIniFile file = TIniFile::load(path);
    const QString section = QStringLiteral("Zendrel");
    const QString tag = file.value(section, QStringLiteral("Generation"));
    bool ok = false;
    const int generation = tag.toInt(&ok);
    if (settings.status() != QSettings::NoError || !ok ||
        settings.value(QStringLiteral("Zendrel/Generation")).toString() != tag)
        return -1;
    const QString caption = tag + QStringLiteral(" - Zendrel ") + QString(2048, QLatin1Char('c'));
    if (file.value(section, QStringLiteral("Caption")) != caption ||
        settings.value(QStringLiteral("Zendrel/Caption")).toString() != caption)
        return -1;
    for (int i = 0; i < 15; ++i) {
        const QString name = QStringLiteral("Recent%1").arg(i);
        const QString recent = QStringLiteral("/media/%1/track %2.wav").arg(tag).arg(i);
        if (file.value(section, name) != recent || settings.value(section + QLatin1Char('/') + name) != recent)
            return -1;
    }
    return generation;
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedWritersLeaveWholeFiles();
};

void TestCrashSafety::killedWritersLeaveWholeFiles() {
    TestWorld world;
    const QString writer = qEnvironmentVariable("ZENDREL_SETTINGS_GENERATIONS");
    QVERIFY2(QFile::exists(writer), "settings_generations not built");
    QRandomGenerator *random = QRandomGenerator::global();
    const int kills = 300;
    int torn = 0;
    int finished = 0; // the last generation a child reported as written
    for (int i = 0; i < kills; ++i) {
        QProcess child;
        child.start(writer);
        QVERIFY(child.waitForStarted(5000));
        // Let it finish a few writes (or none), then kill it a random moment into the next.
        const int writes = int(random->bounded(0, 6));
        for (int seen = 0; seen < writes;) {
            QVERIFY2(child.waitForReadyRead(10000), qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));
            while (child.canReadLine()) {
                finished = child.readLine().trimmed().toInt();
                ++seen;
            }
        }
        // The moment of the kill is what the test varies, from at once to a few writes' time.
        QThread::usleep(random->bounded(0, 3000));
        child.kill();
        QVERIFY(child.waitForFinished(5000));
        while (child.canReadLine())
            finished = child.readLine().trimmed().toInt();
        if (finished == 0 && !QFile::exists(world.settingsPath()))
            continue; // killed before its first write was done: nothing to read yet
        const int generation = generationOf(world.settingsPath());
        if (generation != finished && generation != finished + 1) {
            ++torn;
            qWarning("kill %d: the file holds generation %d after %d was written", i, generation, finished);
        }
        finished = qMax(finished, generation);
    }
    const QStringList leftovers =
        QDir(world.configHome()).entryList({QStringLiteral("Orvanta Software.conf.*")}, QDir::Files | QDir::Hidden);
    qInfo("%d kills, %d torn files, %d generations written, %d temporary files left behind", kills, torn, finished,
          int(leftovers.size()));
    QCOMPARE(torn, 0);
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/ResumePositions.h"
#include "platform/SafeFile.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TestResumePositions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileFollowsTheStateFolder_data();
    void fileFollowsTheStateFolder();
    void positionsSurviveARestartPerExactKey();
    void keepsTheLastFiveHundred();
    void savesOnlyWhatChanged();
    void badFileIsIgnoredAndReplaced_data();
    void badFileIsIgnoredAndReplaced();
};

void TestResumePositions::fileFollowsTheStateFolder_data() {
    QTest::addColumn<QString>("stateHome"); // "-": unset
    QTest::addColumn<QString>("expected");  // under the world's root
    QTest::newRow("set") << "/elsewhere"
                         << "/elsewhere/zendrel/positions";
    QTest::newRow("unset") << "-"
                           << "@/home/.local/state/zendrel/positions";
    QTest::newRow("relative, so ignored") << "state"
                                          << "@/home/.local/state/zendrel/positions";
}

void TestResumePositions::fileFollowsTheStateFolder() {
    QFETCH(QString, stateHome);
    QFETCH(QString, expected);
    TestWorld world;
    if (stateHome == QLatin1String("-"))
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", stateHome.toUtf8());
    QCOMPARE(ResumePositions::DefaultPath(), expected.replace(QLatin1Char('@'), world.root()));
}

void TestResumePositions::positionsSurviveARestartPerExactKey() {
    TestWorld world;
    const QStringList keys{QStringLiteral("/m/film.mkv"), QStringLiteral("/m/Film.mkv"),
                           QStringLiteral("/m/tab\there\nand line %41.mp4"), QStringLiteral("/m/ünï cödé.ogg"),
                           QStringLiteral("http://127.0.0.1:8000/a%20b.mp4?x=1")};
    {
        ResumePositions positions;
        for (int i = 0; i < keys.size(); ++i)
            positions.remember(keys[i], 60.5 + i);
        positions.remember(keys[0], 3626.25); // again: the newer one counts
        QVERIFY(positions.save());
    }
    QVERIFY(QFileInfo(world.stateHome() + QStringLiteral("/zendrel/positions")).isFile());
    ResumePositions restarted;
    QCOMPARE(restarted.position(keys[0]), 3626.25);
    for (int i = 1; i < keys.size(); ++i)
        QCOMPARE(restarted.position(keys[i]), 60.5 + i);
    QCOMPARE(restarted.position(QStringLiteral("/m/FILM.mkv")), -1.0);
    restarted.forget(keys[1]);
    QVERIFY(restarted.save());
    QCOMPARE(ResumePositions().position(keys[1]), -1.0);
    QCOMPARE(ResumePositions().position(keys[2]), 62.5);
}

void TestResumePositions::keepsTheLastFiveHundred() {
    TestWorld world;
    {
        ResumePositions positions;
        for (int i = 0; i <= ResumePositions::Capacity; ++i)
            positions.remember(QStringLiteral("/m/%1.mp4").arg(i), 100 + i);
        QVERIFY(positions.save());
    }
    ResumePositions restarted;
    QCOMPARE(restarted.position(QStringLiteral("/m/0.mp4")), -1.0);
    QCOMPARE(restarted.position(QStringLiteral("/m/1.mp4")), 101.0);
    QCOMPARE(restarted.position(QStringLiteral("/m/500.mp4")), 600.0);
}

void TestResumePositions::savesOnlyWhatChanged() {
    TestWorld world;
    ResumePositions positions;
    positions.remember(QStringLiteral("/m/a.mp4"), 70);
    QVERIFY(positions.save());
    const FileStamp first = StampOf(positions.filePath());
    QVERIFY(first.regular);
    positions.remember(QStringLiteral("/m/a.mp4"), 70); // as it stands
    positions.forget(QStringLiteral("/m/never.mp4"));
    QVERIFY(positions.save());
    QCOMPARE(StampOf(positions.filePath()), first);
}

void TestResumePositions::badFileIsIgnoredAndReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("damaged: not ours") << "foreign";
    QTest::newRow("damaged: a bad line") << "badline";
    QTest::newRow("damaged: a negative position") << "negative";
    QTest::newRow("huge") << "huge";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a link to the null device") << "device";
}

void TestResumePositions::badFileIsIgnoredAndReplaced() {
    QFETCH(QString, kind);
    TestWorld world;
    const QString path = ResumePositions::DefaultPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray header = "# Zendrel resume positions 1\n";
    if (kind == QLatin1String("foreign"))
        TestMedia::makeFile(path, "[General]\nx=1\n");
    else if (kind == QLatin1String("badline"))
        TestMedia::makeFile(path, header + "61000\t%2Fm%2Fa.mp4\nnot a line\n");
    else if (kind == QLatin1String("negative"))
        TestMedia::makeFile(path, header + "-5\t%2Fm%2Fa.mp4\n");
    else if (kind == QLatin1String("huge"))
        TestMedia::makeFile(path, header + "61000\t%2Fm%2Fa.mp4\n" + QByteArray(ResumePositions::MaxFileBytes, 'x'));
    else if (kind == QLatin1String("fifo"))
        QVERIFY(!SpecialFiles::makeFifo(path).isEmpty());
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));

    ResumePositions positions;
    // A FIFO without a writer would block a plain read: this one must not.
    double before = 0;
    QVERIFY(SpecialFiles::FinishesInTime([&] { before = positions.position(QStringLiteral("/m/a.mp4")); }, path));
    QCOMPARE(before, -1.0);
    QVERIFY(positions.save()); // replaced, though nothing was added
    QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
    QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists());
    positions.remember(QStringLiteral("/m/b.mp4"), 75);
    QVERIFY(positions.save());
    QCOMPARE(ResumePositions().position(QStringLiteral("/m/b.mp4")), 75.0);
}

QTEST_GUILESS_MAIN(TestResumePositions)
#include "tst_resumepositions.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/ResumePositions.h"
#include "platform/SafeFile.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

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
    void historyIsPrivate();
    void playersSharingTheFileMerge();
    void concurrentSavesLoseNothing();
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
    QTest::newRow("a link to a file of the user's") << "link";
    QTest::newRow("damaged, with one set aside before") << "again";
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
    else if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(TestMedia::makeFile(world.files() + QStringLiteral("/precious"), "precious data\n"), path));
    const QByteArray older = "set aside by an earlier run\n";
    if (kind == QLatin1String("again")) {
        TestMedia::makeFile(path, "\x01\x02 not positions\n");
        TestMedia::makeFile(path + QStringLiteral(".unreadable"), older);
    }
    // What stands there now, before the store looks at it.
    const bool link = QFileInfo(path).isSymLink();
    const QString linkTarget = QFileInfo(path).symLinkTarget();
    const qint64 size = QFileInfo(path).size();
    const QByteArray bytes = QFileInfo(path).isFile() && size < 100 ? contents(path) : QByteArray();

    ResumePositions positions;
    // A FIFO without a writer would block a plain read: this one must not.
    double before = 0;
    QVERIFY(SpecialFiles::FinishesInTime([&] { before = positions.position(QStringLiteral("/m/a.mp4")); }, path));
    QCOMPARE(before, -1.0);
    QVERIFY(positions.save()); // replaced, though nothing was added
    QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
    QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists());
    // What stood there is kept aside, byte for byte, never written over.
    const QString aside = path + (kind == QLatin1String("again") ? ".unreadable-2" : ".unreadable");
    QCOMPARE(QFileInfo(aside).isSymLink(), link);
    if (link)
        QCOMPARE(QFileInfo(aside).symLinkTarget(), linkTarget);
    else if (kind == QLatin1String("fifo"))
        QVERIFY(!QFileInfo(aside).isFile() && QFileInfo::exists(aside));
    else
        QCOMPARE(QFileInfo(aside).size(), size);
    if (!bytes.isEmpty())
        QCOMPARE(contents(aside), bytes);
    if (kind == QLatin1String("again"))
        QCOMPARE(contents(path + QStringLiteral(".unreadable")), older);
    if (kind == QLatin1String("link"))
        QCOMPARE(contents(linkTarget), QByteArray("precious data\n"));
    positions.remember(QStringLiteral("/m/b.mp4"), 75);
    QVERIFY(positions.save());
    QCOMPARE(ResumePositions().position(QStringLiteral("/m/b.mp4")), 75.0);
}

// The history names every medium watched: none of it is for other users,
// whatever the umask, in folders the store makes and in the file.
void TestResumePositions::historyIsPrivate() {
    TestWorld world;
    const QString state = world.root() + QStringLiteral("/new/state");
    qputenv("XDG_STATE_HOME", state.toUtf8());
    const mode_t umaskBefore = ::umask(0);
    const auto restore = qScopeGuard([&] { ::umask(umaskBefore); });
    ResumePositions positions;
    positions.remember(QStringLiteral("/m/a.mp4"), 70);
    QVERIFY(positions.save());
    const auto mode = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    for (const QString &folder : {world.root() + QStringLiteral("/new"), state, state + QStringLiteral("/zendrel")})
        QCOMPARE(mode(folder), 0700);
    QCOMPARE(mode(positions.filePath()), 0600);
    QCOMPARE(mode(positions.lockPath()), 0600);
}

// Two players on one state folder: each save reads what the other wrote,
// applies its own changes to it and loses none of the other's.
void TestResumePositions::playersSharingTheFileMerge() {
    TestWorld world;
    ResumePositions first;
    ResumePositions second;
    first.remember(QStringLiteral("/m/kept.mp4"), 61);
    first.remember(QStringLiteral("/m/gone.mp4"), 62);
    QVERIFY(first.save());
    QCOMPARE(second.position(QStringLiteral("/m/gone.mp4")), 62.0); // read as saved
    second.remember(QStringLiteral("/m/second.mp4"), 90);
    first.remember(QStringLiteral("/m/first.mp4"), 80);
    first.forget(QStringLiteral("/m/gone.mp4"));
    QVERIFY(first.save());
    QVERIFY(second.save());
    ResumePositions restarted;
    QCOMPARE(restarted.position(QStringLiteral("/m/first.mp4")), 80.0);
    QCOMPARE(restarted.position(QStringLiteral("/m/second.mp4")), 90.0);
    QCOMPARE(restarted.position(QStringLiteral("/m/kept.mp4")), 61.0);
    QCOMPARE(restarted.position(QStringLiteral("/m/gone.mp4")), -1.0);
    // The second player sees the first's changes without a restart.
    QCOMPARE(second.position(QStringLiteral("/m/first.mp4")), 80.0);
    QCOMPARE(second.position(QStringLiteral("/m/gone.mp4")), -1.0);
}

// Saves racing each other (each its own store, as each player is) are one at a time.
void TestResumePositions::concurrentSavesLoseNothing() {
    TestWorld world;
    constexpr int kPlayers = 4;
    constexpr int kSaves = 40;
    std::vector<std::thread> players;
    std::atomic<int> failures = 0;
    for (int p = 0; p < kPlayers; ++p) {
        players.emplace_back([p, &failures] {
            ResumePositions positions;
            for (int i = 0; i < kSaves; ++i) {
                positions.remember(QStringLiteral("/m/%1-%2.mp4").arg(p).arg(i), 60 + i);
                if (!positions.save())
                    ++failures;
            }
        });
    }
    for (std::thread &player : players)
        player.join();
    QCOMPARE(failures.load(), 0);
    ResumePositions restarted;
    for (int p = 0; p < kPlayers; ++p) {
        for (int i = 0; i < kSaves; ++i)
            QVERIFY2(restarted.position(QStringLiteral("/m/%1-%2.mp4").arg(p).arg(i)) == 60 + i,
                     qPrintable(QStringLiteral("%1-%2 lost").arg(p).arg(i)));
    }
}

QTEST_GUILESS_MAIN(TestResumePositions)
#include "tst_resumepositions.moc"

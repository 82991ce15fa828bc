// SPDX-License-Identifier: GPL-3.0-or-later
// The cover cache holds the current cover of each running control and
// nothing of a player that has ended.
#include "engine/CoverCache.h"
#include "platform/FileLock.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

class TestCoverCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holdsOnlyTheCurrentCover();
    void startRemovesWhatEndedPlayersLeft();
};

void TestCoverCache::holdsOnlyTheCurrentCover() {
    TestWorld world;
    QString folder;
    {
        CoverCache cache;
        const QString first = cache.fileFor(QStringLiteral("/m/a.mp3"));
        QVERIFY(first.startsWith(CoverCache::Folder() + QStringLiteral("/covers-")));
        folder = QFileInfo(first).path();
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
        TestMedia::makeFile(first, "first cover");
        const QString second = cache.fileFor(QStringLiteral("/m/b.mp3"));
        QVERIFY(second != first);
        TestMedia::makeFile(second, "second cover");
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(second).fileName()});
        cache.drop();
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
        TestMedia::makeFile(cache.fileFor(QStringLiteral("/m/c.mp3")), "third cover");
    }
    // The control's end takes its folder and lock with it.
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QDir(CoverCache::Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestCoverCache::startRemovesWhatEndedPlayersLeft() {
    TestWorld world;
    const QString cache = CoverCache::Folder();
    QVERIFY(QDir().mkpath(cache));
    // A player that crashed: its lock is free.
    QVERIFY(QDir().mkpath(cache + QStringLiteral("/covers-crashed")));
    TestMedia::makeFile(cache + QStringLiteral("/covers-crashed.lock"), "");
    TestMedia::makeFile(cache + QStringLiteral("/covers-crashed/cover-1.png"), QByteArray(3200, 'x'));
    // A folder whose lock went missing, and covers of an earlier version, loose in the folder.
    QVERIFY(QDir().mkpath(cache + QStringLiteral("/covers-nolock")));
    const QString loose = cache + QStringLiteral("/cover-") + QString(40, QLatin1Char('a')) + QStringLiteral(".png");
    TestMedia::makeFile(loose, "old");
    // A player still running holds its lock: its cover stays.
    QVERIFY(QDir().mkpath(cache + QStringLiteral("/covers-running")));
    FileLock running(cache + QStringLiteral("/covers-running.lock"));
    QVERIFY(running.lock(0));
    TestMedia::makeFile(cache + QStringLiteral("/covers-running/cover-2.png"), "shown now");
    // Nothing else of the user's is touched.
    TestMedia::makeFile(cache + QStringLiteral("/notes.txt"), "mine");

    CoverCache started;
    QStringList left = QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, (QStringList{"covers-running", "covers-running.lock", "notes.txt"}));
    QVERIFY(QFileInfo(cache + QStringLiteral("/covers-running/cover-2.png")).isFile());
}

QTEST_GUILESS_MAIN(TestCoverCache)
#include "tst_covercache.moc"

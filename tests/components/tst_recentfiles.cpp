// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/MRUManager.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

class TestRecentFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void orderAndMoveToTop();
    void sixteenthPushesOutOldest();
    void survivesRestartAndRebuildsMenu();
    void readsTheListAnEarlierRunStored();
    void entryClickReportsPath();
    void pathBeyondTheSystemLimitIsNotKept_data();
    void pathBeyondTheSystemLimitIsNotKept();
};

void TestRecentFiles::orderAndMoveToTop() {
    TestWorld world;
    TMRUManager mru(nullptr, QStringLiteral("Zendrel"));
    for (const char *path : {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3", "/m/4.mp3", "/m/5.mp3"})
        mru.Add(QString::fromLatin1(path));
    QCOMPARE(mru.Strings().first(), QStringLiteral("/m/5.mp3"));
    // The fifth entry moves to the top without a duplicate.
    mru.Add(QStringLiteral("/m/1.mp3"));
    QCOMPARE(mru.Strings(), (QStringList{"/m/1.mp3", "/m/5.mp3", "/m/4.mp3", "/m/3.mp3", "/m/2.mp3"}));
    // Paths that differ by case name different files here: both stay.
    mru.Add(QStringLiteral("/M/1.MP3"));
    QCOMPARE(mru.Strings(), (QStringList{"/M/1.MP3", "/m/1.mp3", "/m/5.mp3", "/m/4.mp3", "/m/3.mp3", "/m/2.mp3"}));
}

void TestRecentFiles::sixteenthPushesOutOldest() {
    TestWorld world;
    TMRUManager mru(nullptr, QStringLiteral("Zendrel"));
    for (int i = 1; i <= 16; ++i)
        mru.Add(QStringLiteral("/m/%1.mp3").arg(i));
    QCOMPARE(mru.Strings().size(), 15);
    QCOMPARE(mru.Strings().first(), QStringLiteral("/m/16.mp3"));
    QCOMPARE(mru.Strings().last(), QStringLiteral("/m/2.mp3"));
}

void TestRecentFiles::survivesRestartAndRebuildsMenu() {
    TestWorld world;
    QMenu reopen;
    {
        TMRUManager mru(nullptr, QStringLiteral("Zendrel"));
        mru.SetRecentMenu(&reopen);
        QVERIFY(!reopen.isEnabled());
        mru.Add(QStringLiteral("/m/a & b.mp3"));
        mru.Add(QStringLiteral("/m/c.wav"));
        QVERIFY(reopen.isEnabled());
    }
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")), QStringLiteral("/m/c.wav"));
    QMenu again;
    TMRUManager restarted(nullptr, QStringLiteral("Zendrel"));
    restarted.SetRecentMenu(&again);
    restarted.LoadFromIni();
    QCOMPARE(restarted.Strings(), (QStringList{"/m/c.wav", "/m/a & b.mp3"}));
    QCOMPARE(again.actions().size(), 2);
    QVERIFY(again.isEnabled());
    restarted.Clear();
    QVERIFY(!again.isEnabled());
}

// The value names are what stored files hold: an earlier run's list reads back.
void TestRecentFiles::readsTheListAnEarlierRunStored() {
    TestWorld world;
    TestMedia::makeFile(world.settingsPath(), "[Zendrel]\nRecentCount=2\nRecent0=/m/older.wav\n"
                                              "Recent1=/m/oldest.mp3\nRecent2=/m/past the count.wav\n");
    TMRUManager mru(nullptr, QStringLiteral("Zendrel"));
    mru.LoadFromIni();
    QCOMPARE(mru.Strings(), (QStringList{"/m/older.wav", "/m/oldest.mp3"}));
    mru.Add(QStringLiteral("/m/new.wav"));
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("RecentCount")), QStringLiteral("3"));
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")), QStringLiteral("/m/new.wav"));
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent2")), QStringLiteral("/m/oldest.mp3"));
}

void TestRecentFiles::entryClickReportsPath() {
    TestWorld world;
    QMenu reopen;
    TMRUManager mru(nullptr, QStringLiteral("Zendrel"));
    mru.SetRecentMenu(&reopen);
    mru.Add(QStringLiteral("/m/a & b.mp3"));
    mru.Add(QStringLiteral("/m/c.wav"));
    QSignalSpy clicks(&mru, &TMRUManager::Click);
    reopen.actions().at(1)->trigger();
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.first().first().toString(), QStringLiteral("/m/a & b.mp3"));
}

// The system opens no path of 4096 bytes or more (PATH_MAX counts the final NUL).
void TestRecentFiles::pathBeyondTheSystemLimitIsNotKept_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("kept");
    QTest::newRow("4095 bytes") << QLatin1Char('/') + QString(4094, QLatin1Char('a')) << true;
    QTest::newRow("4096 bytes") << QLatin1Char('/') + QString(4095, QLatin1Char('a')) << false;
    QTest::newRow("2048 characters, 4097 bytes encoded") << QLatin1Char('/') + QString(2048, QChar(0xe9)) << false;
    QTest::newRow("0.9 MiB") << QLatin1Char('/') + QString(900 * 1024, QLatin1Char('x')) << false;
}

void TestRecentFiles::pathBeyondTheSystemLimitIsNotKept() {
    QFETCH(QString, path);
    QFETCH(bool, kept);
    TestWorld world;
    {
        TMRUManager mru(nullptr, QStringLiteral("Zendrel"));
        mru.Add(QStringLiteral("/m/a.wav"));
        mru.Add(path);
        const QStringList expected = kept ? QStringList{path, "/m/a.wav"} : QStringList{"/m/a.wav"};
        QCOMPARE(mru.Strings(), expected);
    }
    TMRUManager restarted(nullptr, QStringLiteral("Zendrel"));
    restarted.LoadFromIni();
    QCOMPARE(restarted.Strings().size(), kept ? 2 : 1);
    QCOMPARE(QFileInfo(world.settingsPath()).size() > 4096, kept);
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"

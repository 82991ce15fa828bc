// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/RegIniFile.h"
#include "settings/ZendrelSettings.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTest>
#include <sys/inotify.h>
#include <unistd.h>

// Watches a folder for files renamed into it under one name: each is an
// atomic write of that file.
class RenameCounter {
public:
    RenameCounter(const QString &folder, QString name) : m_name(std::move(name)) {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
    }
    ~RenameCounter() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isValid() const { return m_fd >= 0; }
    int count() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return m_count;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len && QFile::decodeName(event->name) == m_name)
                    ++m_count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd = -1;
    int m_count = 0;
    QString m_name;
};

// What the writer reports, from its own thread.
class Failures {
public:
    void add(const QString &message) {
        const QMutexLocker lock(&m_mutex);
        m_messages << message;
    }
    QStringList messages() {
        const QMutexLocker lock(&m_mutex);
        return m_messages;
    }

private:
    QMutex m_mutex;
    QStringList m_messages;
};

class TestWriteBehind : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void burstIsOneWriteOffTheCallersThread();
    void failedWriteKeepsTheFileAndIsTriedAgain();
    void scopeEndWritesWhatWaits();
    void idleWriterEndsAndComesBack();
};

int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Twenty volume steps from a media key: no file write on the caller's thread,
// at most two in all, and the last value on disk.
void TestWriteBehind::burstIsOneWriteOffTheCallersThread() {
    TestWorld world;
    const TZendrelSettings settings;
    settings.SetVolume(50);
    RenameCounter renames(QFileInfo(world.settingsPath()).path(), QFileInfo(world.settingsPath()).fileName());
    QVERIFY(renames.isValid());
    const TRegIniFile::WriteBehindScope scope([](const QString &) {});
    for (int step = 1; step <= 20; ++step)
        settings.SetVolume(50 + step);
    QCOMPARE(renames.count(), 0);
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Volume")), QStringLiteral("50"));
    // This process reads what is on its way.
    QCOMPARE(settings.Volume(), 70);
    QTRY_COMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Volume")), QStringLiteral("70"));
    QVERIFY2(renames.count() <= 2, qPrintable(QString::number(renames.count())));
}

// A full disk: the old file stays whole, the failure is told, and the value
// is written with the next change once there is room.
void TestWriteBehind::failedWriteKeepsTheFileAndIsTriedAgain() {
    TestWorld world;
    const TZendrelSettings settings;
    TinyDisk disk(world.configHome());
    if (!disk.isMounted())
        QSKIP(qPrintable(QStringLiteral("no tiny disk: ") + disk.why()));
    settings.SetVolume(50);
    settings.SetCaption(QStringLiteral("old - Zendrel"));
    QVERIFY(disk.fill());
    Failures failures;
    const TRegIniFile::WriteBehindScope scope([&failures](const QString &message) { failures.add(message); });
    settings.SetVolume(60);
    QTRY_COMPARE(failures.messages(), QStringList{QStringLiteral("Failed to set data for 'Volume'")});
    bool parsed = false;
    QCOMPARE(
        world.storedValues(QStringLiteral("Zendrel"), {QStringLiteral("Volume"), QStringLiteral("Caption")}, &parsed),
        (QStringList{QStringLiteral("50"), QStringLiteral("old - Zendrel")}));
    QVERIFY(parsed);
    QCOMPARE(settings.Volume(), 60);
    QVERIFY(QFile::remove(world.configHome() + QStringLiteral("/filler")));
    settings.SetCaption(QStringLiteral("new - Zendrel"));
    QTRY_COMPARE(world.storedValues(QStringLiteral("Zendrel"), {QStringLiteral("Volume"), QStringLiteral("Caption")}),
                 (QStringList{QStringLiteral("60"), QStringLiteral("new - Zendrel")}));
    QCOMPARE(failures.messages().size(), 1);
}

// The way out (the scope's end) writes at once what still waits, and writes
// are made at once again after it.
void TestWriteBehind::scopeEndWritesWhatWaits() {
    TestWorld world;
    const TZendrelSettings settings;
    {
        const TRegIniFile::WriteBehindScope scope([](const QString &) {});
        settings.SetVolume(33);
        settings.SetWindowPlace(QStringLiteral("Zendrel"), QPoint(10, 20));
    }
    QCOMPARE(world.storedValues(QStringLiteral("Zendrel"),
                                {QStringLiteral("Volume"), QStringLiteral("Left"), QStringLiteral("Top")}),
             (QStringList{QStringLiteral("33"), QStringLiteral("10"), QStringLiteral("20")}));
    settings.SetVolume(34);
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Volume")), QStringLiteral("34"));
}

// The writer's thread does not stay for a store nobody changes, and the next
// change is written all the same.
void TestWriteBehind::idleWriterEndsAndComesBack() {
    TestWorld world;
    const TZendrelSettings settings;
    const TRegIniFile::WriteBehindScope scope([](const QString &) {});
    settings.SetVolume(41);
    const int writing = threadCount(); // the writer's among them
    QTRY_COMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Volume")), QStringLiteral("41"));
    QTRY_COMPARE(threadCount(), writing - 1);
    settings.SetVolume(42);
    QTRY_COMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Volume")), QStringLiteral("42"));
}

QTEST_GUILESS_MAIN(TestWriteBehind)
#include "tst_writebehind.moc"

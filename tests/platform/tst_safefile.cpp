// SPDX-License-Identifier: GPL-3.0-or-later
// The one way files from outside are read and replaced: whatever stands at the
// path (a FIFO, a device, a folder, a link, a huge file, a full disk), a read
// never blocks and is bounded, and a write replaces a regular file whole or
// leaves everything as it was.
#include "platform/SafeFile.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(ReadStatus)

namespace {

constexpr qint64 kBound = 1000;

enum class Kind { Regular, Missing, Special, Folder };

Kind kindOf(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        return Kind::Missing;
    if (info.isDir())
        return Kind::Folder;
    return info.isFile() ? Kind::Regular : Kind::Special;
}

// Makes what the row names at dir/target; "" when it cannot be made here.
QString make(const QString &setup, const QString &dir) {
    const QString path = dir + QStringLiteral("/target");
    if (setup == QLatin1String("regular"))
        return TestMedia::makeFile(path, "old bytes");
    if (setup == QLatin1String("at the bound"))
        return TestMedia::makeFile(path, QByteArray(kBound, 'b'));
    if (setup == QLatin1String("too large")) {
        // Sparse: as large as it says, without the disk space.
        QFile file(TestMedia::makeFile(path, "old bytes"));
        return file.resize(kBound + 1) ? path : QString();
    }
    if (setup == QLatin1String("missing"))
        return path;
    if (setup.startsWith(QLatin1String("/dev/")))
        return setup; // read only: a faulty write must not be able to touch the system's node
    if (setup == QLatin1String("fifo"))
        return SpecialFiles::makeFifo(path);
    if (setup == QLatin1String("device"))
        return QFileInfo(dir).ownerId() == 0 ? SpecialFiles::makeNullDevice(path) : QString();
    if (setup == QLatin1String("folder"))
        return QDir().mkpath(path) ? path : QString();
    if (setup == QLatin1String("link to regular")) {
        TestMedia::makeFile(dir + QStringLiteral("/real"), "old bytes");
        return QFile::link(QStringLiteral("real"), path) ? path : QString();
    }
    if (setup == QLatin1String("link to device")) {
        // Not root: the system's node, which this user cannot replace anyway.
        const QString device = QFileInfo(dir).ownerId() == 0
                                   ? SpecialFiles::makeNullDevice(dir + QStringLiteral("/null"))
                                   : QStringLiteral("/dev/null");
        return !device.isEmpty() && QFile::link(device, path) ? path : QString();
    }
    if (setup == QLatin1String("link to /dev/zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path) ? path : QString();
    if (setup == QLatin1String("link to fifo")) {
        SpecialFiles::makeFifo(dir + QStringLiteral("/fifo"));
        return QFile::link(QStringLiteral("fifo"), path) ? path : QString();
    }
    if (setup == QLatin1String("long name"))
        return TestMedia::makeFile(dir + QLatin1Char('/') + QString(250, QLatin1Char('n')), "old bytes");
    if (setup == QLatin1String("dangling link"))
        return QFile::link(QStringLiteral("absent"), path) ? path : QString();
    return QString();
}

} // namespace

class TestSafeFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readAndReplace_data();
    void readAndReplace();
    void fullDiskLeavesOldFile();
};

void TestSafeFile::readAndReplace_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<ReadStatus>("read");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("written"); // where the new bytes land, relative to the folder

    QTest::newRow("regular file") << "regular" << ReadStatus::Ok << true << "target";
    QTest::newRow("exactly the bound") << "at the bound" << ReadStatus::Ok << true << "target";
    QTest::newRow("too large") << "too large" << ReadStatus::TooLarge << true << "target";
    QTest::newRow("nothing there") << "missing" << ReadStatus::Missing << true << "target";
    QTest::newRow("FIFO") << "fifo" << ReadStatus::NotRegular << false << "";
    QTest::newRow("character device") << "device" << ReadStatus::NotRegular << false << "";
    QTest::newRow("/dev/null") << "/dev/null" << ReadStatus::NotRegular << false << "";
    QTest::newRow("/dev/zero") << "/dev/zero" << ReadStatus::NotRegular << false << "";
    QTest::newRow("folder") << "folder" << ReadStatus::NotRegular << false << "";
    QTest::newRow("link to a regular file: stays a link") << "link to regular" << ReadStatus::Ok << true << "real";
    QTest::newRow("link to a device") << "link to device" << ReadStatus::NotRegular << false << "";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero" << ReadStatus::NotRegular << false << "";
    QTest::newRow("link to a FIFO") << "link to fifo" << ReadStatus::NotRegular << false << "";
    QTest::newRow("dangling link: its target is made") << "dangling link" << ReadStatus::Missing << true << "absent";
    QTest::newRow("name of 250 bytes") << "long name" << ReadStatus::Ok << true << QString(250, QLatin1Char('n'));
}

void TestSafeFile::readAndReplace() {
    QFETCH(QString, setup);
    QFETCH(ReadStatus, read);
    QFETCH(bool, replaced);
    QFETCH(QString, written);
    QTemporaryDir dir;
    const QString path = make(setup, dir.path());
    if (path.isEmpty())
        QSKIP("cannot be made here (mknod needs root)");
    const bool wasLink = QFileInfo(path).isSymLink();
    const QString linkTarget = QFileInfo(path).symLinkTarget();
    const Kind before = kindOf(path);

    FileRead result;
    QVERIFY2(SpecialFiles::FinishesInTime([&] { result = ReadRegularFile(path, kBound); }, path), "the read blocked");
    QCOMPARE(result.status, read);
    if (read == ReadStatus::Ok)
        QCOMPARE(result.bytes, setup == QLatin1String("at the bound") ? QByteArray(kBound, 'b') : "old bytes");
    else
        QVERIFY(result.bytes.isEmpty());

    if (setup.startsWith(QLatin1String("/dev/")))
        return;

    QString error;
    bool ok = false;
    QVERIFY2(SpecialFiles::FinishesInTime([&] { ok = WriteFileAtomically(path, "new bytes", &error); }, path),
             "the write blocked");
    QCOMPARE(ok, replaced);
    QCOMPARE(error.isEmpty(), replaced);
    // A link stays the link it was, whatever happened behind it.
    QCOMPARE(QFileInfo(path).isSymLink(), wasLink);
    QCOMPARE(QFileInfo(path).symLinkTarget(), linkTarget);
    if (replaced) {
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new bytes"));
    } else {
        QCOMPARE(kindOf(path), before);
        if (wasLink)
            QCOMPARE(kindOf(linkTarget), Kind::Special);
    }
    // No temporary file is left beside it.
    const QStringList left = QDir(dir.path()).entryList(QDir::Hidden | QDir::Files | QDir::System);
    for (const QString &name : left)
        QVERIFY2(!name.endsWith(QLatin1String(".new")), qPrintable(name));
}

void TestSafeFile::fullDiskLeavesOldFile() {
    QTemporaryDir dir;
    TinyDisk disk(dir.filePath(QStringLiteral("disk")));
    if (!disk.isMounted())
        QSKIP(qPrintable(QStringLiteral("no tiny disk: ") + disk.why()));
    const QString path = dir.filePath(QStringLiteral("disk/file"));
    const QByteArray old(137, 'o');
    QVERIFY(!TestMedia::makeFile(path, old).isEmpty());
    QVERIFY(disk.fill());
    QString error;
    QVERIFY(!WriteFileAtomically(path, QByteArray(600, 'n'), &error));
    QVERIFY2(error.contains(QLatin1String("space")), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("disk"))).entryList(QDir::Hidden | QDir::Files).size(), 2);
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"

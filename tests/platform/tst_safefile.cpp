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
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <unistd.h>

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

constexpr int kNobody = 65534;
constexpr int kAudio = 29; // a group nobody is not in

bool isRoot(const QString &dir) {
    return QFileInfo(dir).ownerId() == 0;
}

// A tool's output; null when it is not installed or failed.
QString tool(const QString &program, const QStringList &arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    // Empty but not null: the tool ran.
    return QStringLiteral("") + QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The access list without the comment lines that name the file and its owner.
QString aclOf(const QString &path) {
    const QString all = tool(QStringLiteral("getfacl"), {QStringLiteral("-cp"), path});
    return all.isNull() ? QString() : all.trimmed();
}

// This binary again, as nobody (with `groups` as its other groups), writing
// "new bytes" to the path; its exit code and what it said.
QPair<int, QString> writeAsNobody(const QString &path, const QString &groups) {
    QProcess process;
    QStringList arguments{QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody)};
    arguments << (groups.isEmpty() ? QStringLiteral("--clear-groups") : QStringLiteral("--groups=") + groups);
    arguments << QCoreApplication::applicationFilePath() << QStringLiteral("--write") << path;
    process.start(QStringLiteral("setpriv"), arguments);
    if (!process.waitForFinished())
        return {-1, QStringLiteral("did not finish")};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError())};
}

} // namespace

class TestSafeFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readAndReplace_data();
    void readAndReplace();
    void fullDiskLeavesOldFile();
    void keepsWhatTheUserSet_data();
    void keepsWhatTheUserSet();
    void folderIsSyncedAfterTheRename();
    void inPlaceWhereNoFileCanBeMadeBeside_data();
    void inPlaceWhereNoFileCanBeMadeBeside();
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

// What the user set on a file survives its replacement: owner and group, mode,
// access list, extended attributes; a file the writer may not write is refused.
// What the writer may not give the new file is said, except an owner it may
// not give away.
void TestSafeFile::keepsWhatTheUserSet_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("warning"); // what another user's writer says; empty: nothing

    QTest::newRow("mode 0640") << "mode" << true << QString();
    QTest::newRow("access list u:nobody:rw") << "acl" << true << QString();
    QTest::newRow("user attribute") << "xattr" << true << QString();
    QTest::newRow("another user's file, group audio, written by root") << "owner" << true << QString();
    QTest::newRow("root's file of group audio, written by a member") << "group" << true << QString();
    QTest::newRow("root's file of group audio, written by a non-member")
        << "foreign group" << true
        << QStringLiteral("its group could not be kept (group %1 in place of %2)").arg(kNobody).arg(kAudio);
    QTest::newRow("read-only file of the writer's own") << "read-only" << false << QString();
}

void TestSafeFile::keepsWhatTheUserSet() {
    QFETCH(QString, setup);
    QFETCH(bool, replaced);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    const bool root = isRoot(dir.path());
    const bool foreignGroup = setup == QLatin1String("foreign group");
    const bool asNobody = setup == QLatin1String("group") || foreignGroup || setup == QLatin1String("read-only");
    if ((setup == QLatin1String("owner") || asNobody) && !root)
        QSKIP("needs root to act as another user");
    if (asNobody && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("needs setpriv to act as another user");
    const QString path = TestMedia::makeFile(dir.filePath(QStringLiteral("target")), "old bytes");
    QVERIFY(!path.isEmpty());
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    if (setup == QLatin1String("acl")) {
        QVERIFY(QFile::setPermissions(path, mode | QFile::ReadOther));
        if (tool(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:nobody:rw"), path}).isNull())
            QSKIP("no setfacl (package acl), or no access lists on this file system");
    } else if (setup == QLatin1String("xattr")) {
        if (tool(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.zendrel"),
                                              QStringLiteral("-v"), QStringLiteral("kept"), path})
                .isNull())
            QSKIP("no setfattr (package attr), or no user attributes on this file system");
    } else if (setup == QLatin1String("owner")) {
        QVERIFY(::chown(QFile::encodeName(path).constData(), kNobody, kAudio) == 0);
    } else if (setup == QLatin1String("group") || foreignGroup) {
        // nobody may write the folder and the file, and belongs to audio (or not).
        mode |= QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QVERIFY(::chown(QFile::encodeName(path).constData(), 0, kAudio) == 0);
        QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
    } else if (setup == QLatin1String("read-only")) {
        // Frozen by its owner in a folder the owner may write.
        mode = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0);
        QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), kNobody, kNobody) == 0);
    }
    if (setup != QLatin1String("acl"))
        QVERIFY(QFile::setPermissions(path, mode));
    const QFileInfo before(path);
    const auto permissions = before.permissions();
    const uint owner = before.ownerId();
    const uint group = before.groupId();
    const QString acl = aclOf(path);
    const QString attribute = tool(QStringLiteral("getfattr"), {QStringLiteral("-d"), path});

    QString error;
    bool ok = false;
    if (asNobody) {
        const auto [code, said] =
            writeAsNobody(path, setup == QLatin1String("group") ? QString::number(kAudio) : QString());
        ok = code == 0;
        error = said;
        QVERIFY2(code == 0 || code == 1, qPrintable(said));
    } else {
        ok = WriteFileAtomically(path, "new bytes", &error);
    }
    QCOMPARE(ok, replaced);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), replaced ? QByteArray("new bytes") : QByteArray("old bytes"));
    if (!replaced) {
        QVERIFY2(error.contains(QLatin1String("Permission denied")), qPrintable(error));
        return;
    }
    // Nothing else said: the owner nobody may not keep is no loss to warn of.
    if (warning.isEmpty())
        QVERIFY2(error.isEmpty(), qPrintable(error));
    else
        QVERIFY2(error.contains(warning) && !error.contains(QLatin1String("owner")), qPrintable(error));
    const QFileInfo after(path);
    QCOMPARE(after.permissions(), permissions);
    QCOMPARE(after.groupId(), foreignGroup ? uint(kNobody) : group);
    QCOMPARE(after.ownerId(), setup == QLatin1String("group") || foreignGroup ? uint(kNobody) : owner);
    QCOMPARE(aclOf(path), acl);
    if (setup == QLatin1String("acl"))
        QVERIFY2(acl.contains(QLatin1String("user:nobody:rw-")), qPrintable(acl));
    QCOMPARE(tool(QStringLiteral("getfattr"), {QStringLiteral("-d"), path}), attribute);
    if (setup == QLatin1String("xattr"))
        QVERIFY2(attribute.contains(QLatin1String("user.zendrel=\"kept\"")), qPrintable(attribute));
}

// The new name must survive a power loss: the folder is flushed once the
// rename is done (seen from outside, in the system calls of a child).
void TestSafeFile::folderIsSyncedAfterTheRename() {
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("needs strace (package strace)");
    QTemporaryDir dir;
    const QString path = TestMedia::makeFile(dir.filePath(QStringLiteral("target")), "old bytes");
    const QString log = dir.filePath(QStringLiteral("calls"));
    QProcess process;
    // A sanitized build's leak check cannot run under a tracer.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("strace"),
                  {QStringLiteral("-y"), QStringLiteral("-e"),
                   QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2"), QStringLiteral("-o"), log,
                   QCoreApplication::applicationFilePath(), QStringLiteral("--write"), path});
    QVERIFY(process.waitForFinished());
    if (process.exitCode() != 0 && !QFile::exists(log))
        QSKIP("strace cannot trace here");
    QCOMPARE(process.exitCode(), 0);
    QFile calls(log);
    QVERIFY(calls.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = calls.readAll().split('\n');
    qsizetype renamed = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith("rename") && lines[i].contains(QFile::encodeName(path) + "\")"))
            renamed = i;
    }
    QVERIFY2(renamed >= 0, calls.fileName().toUtf8());
    bool synced = false;
    for (qsizetype i = renamed + 1; i < lines.size(); ++i)
        synced = synced || lines[i].contains("<" + QFile::encodeName(dir.path()) + ">)");
    QVERIFY2(synced, lines.join('\n').constData());
}

// A file the writer may write, in a folder where no new file can be made
// beside it, is written in place; when that runs out of room, the old bytes
// are put back.
void TestSafeFile::inPlaceWhereNoFileCanBeMadeBeside_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("written");

    QTest::newRow("folder not the writer's: shorter") << "folder" << QByteArray("new") << true;
    QTest::newRow("folder not the writer's: longer") << "folder" << QByteArray(300, 'n') << true;
    QTest::newRow("no inode left") << "inodes" << QByteArray(300, 'n') << true;
    QTest::newRow("no inode and no block left") << "full" << QByteArray(64 * 1024, 'n') << false;
    QTest::newRow("read-only file in that folder") << "read-only" << QByteArray("new") << false;
}

void TestSafeFile::inPlaceWhereNoFileCanBeMadeBeside() {
    QFETCH(QString, setup);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const bool root = isRoot(dir.path());
    const QByteArray old(137, 'o');
    QString path = dir.filePath(QStringLiteral("list.m3u"));
    std::unique_ptr<TinyDisk> disk;
    const bool folderRow = setup == QLatin1String("folder") || setup == QLatin1String("read-only");
    if (folderRow) {
        QVERIFY(!TestMedia::makeFile(path, old).isEmpty());
        QVERIFY(QFile::setPermissions(path, setup == QLatin1String("folder") ? QFile::Permissions(0x6666)
                                                                             : QFile::Permissions(0x4444)));
        if (root) {
            if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("needs setpriv to act as another user");
        } else {
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        }
    }
    const auto writable = qScopeGuard([&] { QFile::setPermissions(dir.path(), QFile::Permissions(0x7700)); });
    if (!folderRow) {
        disk = std::make_unique<TinyDisk>(dir.filePath(QStringLiteral("disk")), 16, 4);
        if (!disk->isMounted())
            QSKIP(qPrintable(QStringLiteral("no tiny disk: ") + disk->why()));
        path = dir.filePath(QStringLiteral("disk/list.m3u"));
        QVERIFY(!TestMedia::makeFile(path, old).isEmpty());
        // The filler takes an inode of its own.
        if (setup == QLatin1String("full"))
            QVERIFY(disk->fill());
        QVERIFY(disk->fillInodes());
    }
    QString error;
    bool ok = false;
    if (folderRow && root) {
        // Root may write any folder: nobody writes it, in root's folder.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7755)));
        QProcess process;
        process.start(QStringLiteral("setpriv"),
                      {QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                       QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                       QStringLiteral("--write-in-place"), path, QString::fromLatin1(bytes)});
        QVERIFY(process.waitForFinished());
        ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        error = QString::fromLocal8Bit(process.readAllStandardOutput());
    } else {
        ok = WriteFileAtomicallyOrInPlace(path, bytes, &error);
        // The atomic write alone refuses it.
        QString atomicError;
        if (ok)
            QVERIFY(!WriteFileAtomically(path, bytes, &atomicError));
    }
    QVERIFY2(ok == written, qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), written ? bytes : old);
    QCOMPARE(error.isEmpty(), written);
}

int main(int argc, char **argv) {
    // A child run as another user: writes and tells how it went.
    if (argc >= 3 && (qstrcmp(argv[1], "--write") == 0 || qstrcmp(argv[1], "--write-in-place") == 0)) {
        QString error;
        const QString path = QFile::decodeName(argv[2]);
        const bool ok = qstrcmp(argv[1], "--write") == 0
                            ? WriteFileAtomically(path, "new bytes", &error)
                            : WriteFileAtomicallyOrInPlace(path, QByteArray(argc > 3 ? argv[3] : ""), &error);
        std::fputs(error.toLocal8Bit().constData(), stdout);
        return ok ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    TestSafeFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_safefile.moc"

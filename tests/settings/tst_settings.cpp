// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/EZendrelError.h"
#include "settings/RegIniFile.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <pwd.h>
#include <unistd.h>

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void homeUnsetUsesTheAccountsHome();
    void readRules_data();
    void readRules();
    void firstRunReadsDefaults();
    void readCreatesNoSectionWriteDoes();
    void equalValueIsNotRewritten();
    void refusedWriteRaises_data();
    void refusedWriteRaises();
    void readOnlyFileIsRefused();
    void killedWriterLeavesReadableFile();
    void readSeesTheFileAsItIsNow_data();
    void readSeesTheFileAsItIsNow();
};

// Text stored -> value read, for the three kinds, with the caller's default;
// a write of another value keeps it.
// Without HOME the store is not put under "/" (as root, a file at the root of
// the file system) but in the account's home folder from the password database.
void TestSettings::homeUnsetUsesTheAccountsHome() {
    TestWorld world;
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    const QString path = TRegIniFile::PathFor(QStringLiteral("Orvanta Software"));
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    const passwd *account = ::getpwuid(::geteuid());
    QVERIFY(account && account->pw_dir && account->pw_dir[0] == '/');
    QCOMPARE(path, QFile::decodeName(account->pw_dir) + QStringLiteral("/.config/Orvanta Software.conf"));
}

void TestSettings::readRules_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("stored"); // invalid: no value stored
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("byteOrderMark");  // the file begins with UTF-8's
    QTest::addColumn<QByteArray>("fileText"); // the file as written by hand, in place of `stored`

    const auto row = [](const char *tag, const char *kind, const QVariant &stored, const QVariant &defaultValue,
                        const QVariant &expected, bool byteOrderMark = false, const QByteArray &fileText = {}) {
        QTest::newRow(tag) << QString::fromLatin1(kind) << stored << defaultValue << expected << byteOrderMark
                           << fileText;
    };
    row("absent string -> default", "string", QVariant(), QVariant("Zendrel"), QVariant("Zendrel"));
    row("string as stored", "string", QVariant("Song - Zendrel"), QVariant("x"), QVariant("Song - Zendrel"));
    row("empty string is a value", "string", QVariant(""), QVariant("x"), QVariant(""));
    row("decimal", "int", QVariant("42"), QVariant(0), QVariant(42));
    row("negative decimal", "int", QVariant("-7"), QVariant(0), QVariant(-7));
    row("0x3 is hexadecimal", "int", QVariant("0x3"), QVariant(0), QVariant(3));
    row("0X1f upper prefix", "int", QVariant("0X1f"), QVariant(0), QVariant(31));
    row("0x alone is no number", "int", QVariant("0x"), QVariant(9), QVariant(9));
    row("not a number -> default", "int", QVariant("abc"), QVariant(0), QVariant(0));
    row("trailing garbage -> default", "int", QVariant("12ab"), QVariant(5), QVariant(5));
    row("absent int -> default", "int", QVariant(), QVariant(11), QVariant(11));
    row("+5 is a signed decimal", "int", QVariant("+5"), QVariant(0), QVariant(5));
    row("-0 is zero", "int", QVariant("-0"), QVariant(9), QVariant(0));
    row("a sign alone is no number", "int", QVariant("-"), QVariant(9), QVariant(9));
    row("two signs are no number", "int", QVariant("+-5"), QVariant(9), QVariant(9));
    row("leading blank -> default", "int", QVariant(" 5"), QVariant(9), QVariant(9));
    row("trailing blank -> default", "int", QVariant("5 "), QVariant(9), QVariant(9));
    row("0x+1: no sign after 0x", "int", QVariant("0x+1"), QVariant(9), QVariant(9));
    row("0x-1: no sign after 0x", "int", QVariant("0x-1"), QVariant(9), QVariant(9));
    row("0x 1: no blank after 0x", "int", QVariant("0x 1"), QVariant(9), QVariant(9));
    row("0xFFFFFFFF is the pattern of -1", "int", QVariant("0xFFFFFFFF"), QVariant(0), QVariant(-1));
    row("0x100000000 is past 32 bits", "int", QVariant("0x100000000"), QVariant(9), QVariant(9));
    row("past the 32-bit range -> default", "int", QVariant("2147483648"), QVariant(9), QVariant(9));
    row("lowest 32-bit value", "int", QVariant("-2147483648"), QVariant(0), QVariant(int(-2147483647 - 1)));
    row("260 keeps its value", "int", QVariant("260"), QVariant(0), QVariant(260));
    row("bool 1", "bool", QVariant("1"), QVariant(false), QVariant(true));
    row("bool 0", "bool", QVariant("0"), QVariant(true), QVariant(false));
    row("bool 2 is true", "bool", QVariant("2"), QVariant(false), QVariant(true));
    row("bool non-number -> default true", "bool", QVariant("yes"), QVariant(true), QVariant(true));
    row("bool non-number -> default false", "bool", QVariant("yes"), QVariant(false), QVariant(false));
    row("bool absent", "bool", QVariant(), QVariant(true), QVariant(true));
    row("file with a byte order mark", "string", QVariant("/x"), QVariant("default"), QVariant("/x"), true);
    // Edited by hand or merged badly: the last of a repeated name counts, as other readers take it.
    row("repeated key: the last counts", "string", QVariant("last"), QVariant("x"), QVariant("last"), false,
        "[Zendrel]\nValue=first\nValue=last\n");
    row("repeated int key: the last counts", "int", QVariant("2"), QVariant(0), QVariant(2), false,
        "[Zendrel]\nValue=1\nOther=0\nValue=2\n");
    row("repeated section: its last key counts", "string", QVariant("last"), QVariant("x"), QVariant("last"), false,
        "[Zendrel]\nValue=first\n[Elsewhere]\nValue=no\n[Zendrel]\nValue=last\n");
}

void TestSettings::readRules() {
    QFETCH(QString, kind);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, expected);
    QFETCH(bool, byteOrderMark);
    QFETCH(QByteArray, fileText);
    TestWorld world;
    const QString section = QStringLiteral("Zendrel");
    if (!fileText.isEmpty()) {
        QVERIFY(!TestMedia::makeFile(world.settingsPath(), fileText).isEmpty());
    } else if (stored.isValid()) {
        {
            QSettings raw(world.settingsPath(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("Zendrel/Value"), stored.toString());
        }
        if (byteOrderMark) {
            QFile file(world.settingsPath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = "\xef\xbb\xbf" + file.readAll();
            file.close();
            QVERIFY(!TestMedia::makeFile(world.settingsPath(), text).isEmpty());
            QCOMPARE(QSettings(world.settingsPath(), QSettings::IniFormat).value(QStringLiteral("Zendrel/Value")),
                     stored);
        }
    }
    const TRegIniFile store;
    const auto check = [&] {
        if (kind == QLatin1String("string"))
            QCOMPARE(store.ReadString(section, QStringLiteral("Value"), defaultValue.toString()), expected.toString());
        else if (kind == QLatin1String("int"))
            QCOMPARE(store.ReadInteger(section, QStringLiteral("Value"), defaultValue.toInt()), expected.toInt());
        else
            QCOMPARE(store.ReadBool(section, QStringLiteral("Value"), defaultValue.toBool()), expected.toBool());
    };
    check();
    store.WriteString(section, QStringLiteral("Other"), QStringLiteral("1"));
    check();
    if (stored.isValid())
        QCOMPARE(world.storedValue(section, QStringLiteral("Value")), stored.toString());
}

void TestSettings::firstRunReadsDefaults() {
    TestWorld world;
    const TRegIniFile store;
    const QString z = QStringLiteral("Zendrel");
    QCOMPARE(store.ReadString(z, QStringLiteral("Caption"), QStringLiteral("Zendrel")), QStringLiteral("Zendrel"));
    QCOMPARE(store.ReadString(z, QStringLiteral("OpenDir"), QString()), QString());
    QCOMPARE(store.ReadBool(z, QStringLiteral("IsHighPriority"), false), false);
    QCOMPARE(store.ReadInteger(z, QStringLiteral("MovieWindowSize"), 0), 0);
    QVERIFY(!QFile::exists(world.settingsPath()));
}

void TestSettings::readCreatesNoSectionWriteDoes() {
    TestWorld world;
    const TRegIniFile store;
    store.ReadString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QString());
    QVERIFY(!store.SectionExists(QStringLiteral("Zendrel")));
    store.WriteBool(QStringLiteral("Zendrel"), QStringLiteral("IsHighPriority"), true);
    QVERIFY(store.SectionExists(QStringLiteral("Zendrel")));
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("IsHighPriority")), QStringLiteral("1"));
    store.WriteInteger(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize"), -3);
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize")), QStringLiteral("-3"));
}

void TestSettings::equalValueIsNotRewritten() {
    TestWorld world;
    const TRegIniFile store;
    store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("Zendrel"));
    {
        QFile file(world.settingsPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(1000), QFileDevice::FileModificationTime));
    }
    const QDateTime before = QFileInfo(world.settingsPath()).lastModified();
    store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("Zendrel"));
    QCOMPARE(QFileInfo(world.settingsPath()).lastModified(), before);
    store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("a - Zendrel"));
    QVERIFY(QFileInfo(world.settingsPath()).lastModified() != before);
}

// Whatever refuses the write, the Part's error is raised and what stood at
// the path is left exactly as it was; a file that cannot be read reads as
// empty, without blocking.
void TestSettings::refusedWriteRaises_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("readable"); // the old caption still reads

    QTest::newRow("new section") << "file for folder"
                                 << "Failed to create key Zendrel" << false;
    QTest::newRow("existing section") << "read-only"
                                      << "Failed to set data for 'Caption'" << true;
    QTest::newRow("full disk") << "full disk"
                               << "Failed to set data for 'Caption'" << true;
    QTest::newRow("full disk, new section") << "full disk, other section"
                                            << "Failed to create key Zendrel" << false;
    QTest::newRow("settings file is a FIFO") << "fifo"
                                             << "Failed to set data for 'Caption'" << false;
    QTest::newRow("link to a device") << "link to device"
                                      << "Failed to set data for 'Caption'" << false;
    QTest::newRow("link to /dev/zero") << "link to /dev/zero"
                                       << "Failed to set data for 'Caption'" << false;
    QTest::newRow("folder at the file's path") << "folder"
                                               << "Failed to set data for 'Caption'" << false;
}

void TestSettings::refusedWriteRaises() {
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(bool, readable);
    TestWorld world;
    const bool root = QFileInfo(world.root()).ownerId() == 0;
    const QString folder = world.root() + QStringLiteral("/config");
    const QString path = TRegIniFile::PathFor(QStringLiteral("Orvanta Software"));
    const auto seed = [](const QString &section) {
        TRegIniFile().WriteString(section, QStringLiteral("Caption"), QStringLiteral("old - Zendrel"));
    };
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    std::unique_ptr<TinyDisk> disk;
    if (setup == QLatin1String("file for folder")) {
        // A regular file stands where the config folder should be.
        QVERIFY(!TestMedia::makeFile(folder, "not a folder").isEmpty());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/inner")));
    } else if (setup == QLatin1String("read-only")) {
        // File modes refuse the write; root ignores them.
        if (root)
            QSKIP("root ignores file modes; the other rows cover the refusal");
        QVERIFY(QDir().mkpath(folder));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
        seed(QStringLiteral("Zendrel"));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(TRegIniFile().filePath(), QFileDevice::ReadOwner);
    } else if (setup.startsWith(QLatin1String("full disk"))) {
        disk = std::make_unique<TinyDisk>(world.configHome());
        if (!disk->isMounted())
            QSKIP(qPrintable(QStringLiteral("no tiny disk: ") + disk->why()));
        seed(setup.endsWith(QLatin1String("other section")) ? QStringLiteral("Other") : QStringLiteral("Zendrel"));
        QVERIFY(disk->fill());
    } else if (setup == QLatin1String("fifo")) {
        QVERIFY(!SpecialFiles::makeFifo(path).isEmpty());
    } else if (setup == QLatin1String("link to device")) {
        // As root a private node: the system's must not be at stake.
        const QString device =
            root ? SpecialFiles::makeNullDevice(world.root() + QStringLiteral("/null")) : QStringLiteral("/dev/null");
        QVERIFY(!device.isEmpty());
        QVERIFY(QFile::link(device, path));
    } else if (setup == QLatin1String("link to /dev/zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (setup == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    }
    const QString filePath = TRegIniFile().filePath();
    const QFileInfo before(filePath);
    QByteArray bytesBefore;
    if (before.isFile()) {
        QFile file(filePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bytesBefore = file.readAll();
    }

    const TRegIniFile store;
    QString caption;
    QVERIFY2(SpecialFiles::FinishesInTime(
                 [&] { caption = store.ReadString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), "none"); },
                 filePath),
             "the read blocked");
    QCOMPARE(caption, readable ? QStringLiteral("old - Zendrel") : QStringLiteral("none"));
    QString raised;
    QVERIFY2(SpecialFiles::FinishesInTime(
                 [&] {
                     try {
                         store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"),
                                           QStringLiteral("x - Zendrel"));
                     } catch (const EZendrelError &error) {
                         raised = error.message();
                     }
                 },
                 filePath),
             "the write blocked");
    QCOMPARE(raised, message);

    const QFileInfo after(filePath);
    QCOMPARE(after.exists(), before.exists());
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.isDir(), before.isDir());
    if (before.isSymLink())
        QVERIFY(!QFileInfo(before.symLinkTarget()).isFile()); // the device was not replaced
    if (before.isFile()) {
        QFile file(filePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytesBefore);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A settings file its owner made read-only (to freeze it) is not replaced,
// though its folder may be written: the write is refused as one to the file is.
void TestSettings::readOnlyFileIsRefused() {
    TestWorld world;
    const TRegIniFile store;
    store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("old - Zendrel"));
    const QString path = store.filePath();
    const auto frozen = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(path, frozen));
    QString message;
    if (QFileInfo(world.root()).ownerId() == 0) {
        // Root may write any file: the world's own user, nobody, tries it.
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("needs setpriv to act as another user");
        QCOMPARE(QProcess::execute(QStringLiteral("chown"),
                                   {QStringLiteral("-R"), QStringLiteral("65534:65534"), world.root()}),
                 0);
        QProcess writer;
        writer.start(QStringLiteral("setpriv"),
                     {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                      QStringLiteral("--clear-groups"), qEnvironmentVariable("ZENDREL_SETTINGS_WRITER"),
                      QStringLiteral("--once"), QStringLiteral("new - Zendrel")});
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitCode(), 1);
        message = QString::fromLocal8Bit(writer.readAllStandardOutput());
    } else {
        try {
            store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("new - Zendrel"));
        } catch (const EZendrelError &error) {
            message = error.message();
        }
    }
    QCOMPARE(message, QStringLiteral("Failed to set data for 'Caption'"));
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")), QStringLiteral("old - Zendrel"));
    // Owner, group and others; the "user" bits say what this process may do.
    QCOMPARE(QFile::permissions(path) & QFileDevice::Permissions(0x7077), frozen);
}

void TestSettings::killedWriterLeavesReadableFile() {
    TestWorld world;
    const QString writer = qEnvironmentVariable("ZENDREL_SETTINGS_WRITER");
    QVERIFY2(QFile::exists(writer), "settings_writer not built");
    TRegIniFile().WriteValues(QStringLiteral("Zendrel"), {{QStringLiteral("Generation"), QStringLiteral("old")}});
    int torn = 0;
    const int kills = 60;
    for (int i = 0; i < kills; ++i) {
        QProcess child;
        child.start(writer);
        // The child reports each finished write; kill it after a random number of them, mid-way through the next.
        const int writes = int(QRandomGenerator::global()->bounded(1, 8));
        for (int seen = 0; seen < writes;) {
            QVERIFY2(
                child.waitForReadyRead(5000),
                qPrintable(
                    QStringLiteral("kill %1: %2").arg(i).arg(QString::fromLocal8Bit(child.readAllStandardError()))));
            seen += int(child.readAll().count('\n'));
        }
        child.kill();
        QVERIFY(child.waitForFinished(5000));
        bool parsed = false;
        const QString generation = world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Generation"), &parsed);
        const QString caption = world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption"));
        const bool whole = parsed && (generation == QLatin1String("old") || generation == QLatin1String("new")) &&
                           (caption.isEmpty() || caption.startsWith(generation));
        torn += whole ? 0 : 1;
    }
    QCOMPARE(torn, 0);
}

// What the store read is reused only while the file is the same one; every
// change behind its back shows at the next read. The file is made to look old,
// so that its first read is kept.
void TestSettings::readSeesTheFileAsItIsNow_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("replaced whole, same size and time") << "replaced"
                                                        << "b - Zendrel";
    QTest::newRow("removed") << "removed"
                             << "none";
    QTest::newRow("replaced by a FIFO") << "fifo"
                                        << "none";
    QTest::newRow("written by the store") << "store"
                                          << "c - Zendrel";
}

void TestSettings::readSeesTheFileAsItIsNow() {
    QFETCH(QString, change);
    QFETCH(QString, expected);
    TestWorld world;
    const TRegIniFile store;
    const QString z = QStringLiteral("Zendrel");
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1000);
    const auto makeOld = [&](const QString &path, const QByteArray &text) {
        QFile file(TestMedia::makeFile(path, text));
        return file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime);
    };
    QVERIFY(QDir().mkpath(world.configHome()));
    QVERIFY(makeOld(store.filePath(), "[Zendrel]\nCaption=\"a - Zendrel\"\n"));
    QCOMPARE(store.ReadString(z, QStringLiteral("Caption"), QStringLiteral("none")), QStringLiteral("a - Zendrel"));
    if (change == QLatin1String("replaced")) {
        const QString aside = world.root() + QStringLiteral("/aside.conf");
        QVERIFY(makeOld(aside, "[Zendrel]\nCaption=\"b - Zendrel\"\n"));
        QVERIFY(QFile::remove(store.filePath()));
        QVERIFY(QFile::rename(aside, store.filePath()));
    } else if (change == QLatin1String("removed")) {
        QVERIFY(QFile::remove(store.filePath()));
    } else if (change == QLatin1String("fifo")) {
        QVERIFY(QFile::remove(store.filePath()));
        QVERIFY(!SpecialFiles::makeFifo(store.filePath()).isEmpty());
    } else {
        store.WriteString(z, QStringLiteral("Caption"), QStringLiteral("c - Zendrel"));
    }
    QString caption;
    QVERIFY2(SpecialFiles::FinishesInTime(
                 [&] { caption = store.ReadString(z, QStringLiteral("Caption"), QStringLiteral("none")); },
                 store.filePath()),
             "the read blocked");
    QCOMPARE(caption, expected);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
